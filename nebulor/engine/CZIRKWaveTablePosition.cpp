#include "CZIRKWaveTablePosition.h"

#include <algorithm>

CZIRKWaveTablePosition::CZIRKWaveTablePosition()
    : naiveTable ((size_t) cycleLength, 0.0f),
      naiveTableWtfx ((size_t) cycleLength, 0.0f),
      naiveTableWtfxDisplay ((size_t) cycleLength, 0.0f),
      naiveTableFD ((size_t) cycleLength, std::complex<float> {})
{
    wavetableFreqsWtfx.reserve ((size_t) maxBands);
}

CZIRKWaveTableFreq& CZIRKWaveTablePosition::nextWtfxCacheSlot()
{
    if ((size_t) numWtfxFreqs < wavetableFreqsWtfx.size())
        return wavetableFreqsWtfx[(size_t) numWtfxFreqs++];
    wavetableFreqsWtfx.emplace_back();
    numWtfxFreqs = (int) wavetableFreqsWtfx.size();
    return wavetableFreqsWtfx.back();
}

void CZIRKWaveTablePosition::copyGeneratedFrom (const CZIRKWaveTablePosition& other)
{
    dirty = other.dirty;
    numWaveTableFreqs = other.numWaveTableFreqs;
    numWtfxFreqs = other.numWtfxFreqs;
    wavetableFreqs = other.wavetableFreqs;
    wavetableFreqsWtfx.assign (other.wavetableFreqsWtfx.begin(),
                               other.wavetableFreqsWtfx.begin()
                                   + (std::ptrdiff_t) std::min ((size_t) std::max (other.numWtfxFreqs, 0),
                                                                other.wavetableFreqsWtfx.size()));
    wtfxProbes = other.wtfxProbes;
}
