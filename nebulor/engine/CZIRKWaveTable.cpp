/*
 * Holds a wavetable as a list of 2048-sample cycles and turns each cycle into bands, copies
 * limited to ever fewer harmonics, with or without an effect applied. An edit replaces a cycle,
 * marks its position dirty and goes through updatePosition to generateWaveTableFreqs, which takes
 * the spectrum and either builds the bands or stores them marked for a later build.
 * createWaveTableFreqHeld does that build, from the stored spectrum or from a small ring of effect
 * spectra, and effect bands are kept in a store of built bands obtained from the host. A
 * position's effect cache and its band list exchange sample memory by swapping, so a loan must be
 * returned before a band is overwritten. Code that runs while rendering takes prepared buffers and
 * goes without a band when none is left. Effect spectra are keyed by list index, so edits that
 * move positions must forget them first.
 */
#include "CZIRKWaveTable.h"

#include "ZIRKHexSampleText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <immintrin.h>

namespace
{
constexpr int N = CZIRKWaveTable::cycleLength;
// Sets where a band's range ends: a band of c harmonics reaches up to 2/(3c), so 100 harmonics
// give about 0.00667 and a single harmonic gives 0.667.
constexpr double twoThirds = 0.6666666666666666;

// An effect spectrum's bins scaled by 1/N and silenced below a power of 1e-9, four bins at a
// time where the processor has AVX2 (the same float scaling and double power as the scalar loop
// after it). Returns how many bins it did.
#if defined(__GNUC__) && defined(__x86_64__)
__attribute__ ((target ("avx2"))) int scaleAndFloorBinsAvx2Impl (std::complex<float>* bins, int count) noexcept
{
    // An array of std::complex<float> may be read as plain floats, real and imaginary parts
    // alternating, so bin k starts at float 2k and one 256-bit register holds four bins.
    auto* f = reinterpret_cast<float*> (bins);
    const __m256 scale = _mm256_set1_ps (0.00048828125f);
    const __m256d floorPower = _mm256_set1_pd (1e-9);
    int k = 0;
    for (; k + 4 <= count; k += 4)
    {
        const __m256 v = _mm256_mul_ps (_mm256_loadu_ps (f + 2 * k), scale);
        const __m256d lo = _mm256_cvtps_pd (_mm256_castps256_ps128 (v));
        const __m256d hi = _mm256_cvtps_pd (_mm256_extractf128_ps (v, 1));
        // Powers of bins 0, 2, 1, 3, put back in order; each bin's 64-bit mask covers its two floats.
        const __m256d power = _mm256_permute4x64_pd (_mm256_hadd_pd (_mm256_mul_pd (lo, lo), _mm256_mul_pd (hi, hi)), 0xD8);
        // The limit is a power, so it falls at a magnitude of about 3.16e-5 after scaling: 2e-5
        // (power 4e-10) is silenced, 4e-5 (1.6e-9) stays. The ordered compare is false for NaN, so
        // a NaN bin passes through just as it does with the scalar `<`.
        const __m256 silent = _mm256_castpd_ps (_mm256_cmp_pd (power, floorPower, _CMP_LT_OQ));
        _mm256_storeu_ps (f + 2 * k, _mm256_andnot_ps (silent, v));
    }
    return k;
}
#endif

// The effect spectrum made for a position, effect and amount, or -1. Every build and every read
// of a built band asks, mostly for one of a few spectra: all keys are compared at once, so the
// answer costs no branch on where it lies.
template <typename Keys>
int findEffectSpectrumScalar (const Keys& keys, int position, int type, float amount) noexcept
{
    // Amounts are compared exactly. A NaN amount equals nothing, so it is not found again and
    // makes a new spectrum each time it is asked for.
    for (int i = 0; i < Keys::count; ++i)
        if (keys.position[i] == position && keys.type[i] == type && keys.amount[i] == amount)
            return i;
    return -1;
}

#if defined(__GNUC__) && defined(__x86_64__)
template <typename Keys>
__attribute__ ((target ("avx2"))) int findEffectSpectrumAvx2 (const Keys& keys, int position, int type, float amount) noexcept
{
    // The loop reads eight keys at a time with no scalar remainder, so a count that is not a
    // multiple of eight would leave the last keys unread.
    static_assert (Keys::count % 8 == 0);
    const __m256i p = _mm256_set1_epi32 (position), t = _mm256_set1_epi32 (type);
    const __m256 a = _mm256_set1_ps (amount);
    // One bit per key, with group g shifted up by 8g. The 32-bit word therefore has room for four
    // groups, which is 32 keys.
    uint32_t bits = 0;
    for (int g = 0; g < Keys::count / 8; ++g)
    {
        const auto samePosition = _mm256_cmpeq_epi32 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (keys.position + 8 * g)), p);
        const auto sameType = _mm256_cmpeq_epi32 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (keys.type + 8 * g)), t);
        const auto sameAmount = _mm256_cmp_ps (_mm256_loadu_ps (keys.amount + 8 * g), a, _CMP_EQ_OQ);
        const auto all = _mm256_and_ps (_mm256_castsi256_ps (_mm256_and_si256 (samePosition, sameType)), sameAmount);
        bits |= (uint32_t) _mm256_movemask_ps (all) << (8 * g);
    }
    // Counting trailing zeros gives the lowest matching index, the same one the scalar search
    // returns. It is undefined for zero, hence the test before it.
    return bits != 0 ? __builtin_ctz (bits) : -1;
}
#endif

template <typename Keys>
int findEffectSpectrum (const Keys& keys, int position, int type, float amount) noexcept
{
#if defined(__GNUC__) && defined(__x86_64__)
    // The processor is asked once, at the first call; later calls only read the flag.
    static const bool avx2 = __builtin_cpu_supports ("avx2");
    if (avx2)
        return findEffectSpectrumAvx2 (keys, position, type, amount);
#endif
    return findEffectSpectrumScalar (keys, position, type, amount);
}

// Without AVX2 this reports 0 bins done, so the caller's scalar loop starts at bin 0 and does them
// all. With it, that loop has only the last few bins left. A caller must carry on from the
// returned index.
int scaleAndFloorBinsAvx2 (std::complex<float>* bins, int count) noexcept
{
#if defined(__GNUC__) && defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports ("avx2");
    if (avx2)
        return scaleAndFloorBinsAvx2Impl (bins, count);
#endif
    juce::ignoreUnused (bins, count);
    return 0;
}

// Also false for an empty list, so callers need no separate test for one.
bool validIndex (const std::vector<CZIRKWaveTablePosition>& list, int i) noexcept
{
    return i >= 0 && (size_t) i < list.size();
}
} // namespace

//==============================================================================
CZIRKWaveTable::CZIRKWaveTable (Host& h)
    : host (h),
      builtBands (h.shareBuiltBands()),
      workTable ((size_t) N, 0.0f),
      workSpectrum ((size_t) N),
      fftIn ((size_t) N),
      synthTable ((size_t) N, 0.0f),
      synthBins (ZIRKRealFFT::allocateComplex()),
      synthOut (ZIRKRealFFT::allocateReal()),
      effectCycles (ZIRKRealFFT::allocateRealBlocks (numEffectSpectra)),
      effectBins (ZIRKRealFFT::allocateComplexBlocks (numEffectSpectra))
{
    // Spectra are written whole before they are read: their pages become resident only when used.
    for (int i = 0; i < numEffectSpectra; ++i)
    {
        // Each slot is a slice of one large allocation. Cycles and bins have different strides, so
        // the two offsets are worked out separately.
        effectSpectra[i].cycle = effectCycles.get() + (size_t) i * ZIRKRealFFT::size;
        effectSpectra[i].bins = effectBins.get() + (size_t) i * ZIRKRealFFT::complexBlockStride;
    }
    // 16^i; a running product would overflow int on its last step.
    for (int i = 0; i < 8; ++i)
        hexDigitWeights[i] = 1 << (4 * i);
    // Clearing also sets the effect spectrum keys to -1, without which a lookup could match a slot
    // that was never filled.
    clearPositions();
    prepareBlockBuffers (16);
    id = host.takeNextWavetableId();
}

// Delegates to the main constructor, so the copy gets its own scratch buffers, lock and id and
// uses the same host; copyFrom then brings the contents over. The id is not among what copyFrom
// copies.
CZIRKWaveTable::CZIRKWaveTable (const CZIRKWaveTable& other) : CZIRKWaveTable (other.host)
{
    copyFrom (other);
}

CZIRKWaveTable::~CZIRKWaveTable() = default;

// Copies cycles, spectra and selection but no bands. Only this table's lock is taken, so the
// caller has to keep `other` unchanged meanwhile. The name and the counter are set after
// clearPositions, which resets both.
void CZIRKWaveTable::copyFrom (const CZIRKWaveTable& other)
{
    const juce::ScopedLock sl (lock);
    clearPositions();
    name = other.name;
    positions.reserve (other.positions.size());
    for (const auto& src : other.positions)
    {
        CZIRKWaveTablePosition rec;
        rec.naiveTable = src.naiveTable;
        rec.naiveTableFD = src.naiveTableFD;
        rec.wtPos = src.wtPos;
        rec.maxHarmonics = src.maxHarmonics;
        rec.isInitial = src.isInitial;
        // The record arrives without bands, so it is marked dirty for the next updatePosition to
        // generate them.
        rec.dirty = true;
        positions.push_back (std::move (rec));
    }
    numPositions = (int) positions.size();
    changeCounter = other.changeCounter.load();
    multiSelect = other.multiSelect;
    selectionStart = other.selectionStart;
    selectionEnd = other.selectionEnd;
    selectedPosition = other.selectedPosition;
}

std::shared_ptr<CZIRKWaveTable> CZIRKWaveTable::getClonedInstance (bool clearWtfx, bool copyGenerated) const
{
    // The plain copy has no generated data. Clearing comes last, so no effect data remains even
    // when the generated tables were copied just before.
    auto copy = std::make_shared<CZIRKWaveTable> (*this);
    if (copyGenerated)
        copy->copyFreqTablesFrom (*this);
    if (clearWtfx)
        copy->clearWtfxCaches();
    return copy;
}

void CZIRKWaveTable::copyFreqTablesFrom (const CZIRKWaveTable& other)
{
    const juce::ScopedLock sl (lock);
    const auto count = std::min (positions.size(), other.positions.size());
    for (size_t i = 0; i < count; ++i)
        positions[i].copyGeneratedFrom (other.positions[i]);
}

//==============================================================================
CZIRKWaveTablePosition CZIRKWaveTable::makeRecord()
{
    // The counter tells that something changed, not how many edits were made: adding one position
    // raises it here, in storeBand and again in addPosition.
    ++changeCounter;
    return {};
}

// Keeps wtPos equal to the list index. isConsistent and readFromValueTree both reject a table
// where the two differ, so insertions, removals and swaps end with this call.
void CZIRKWaveTable::renumber()
{
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i].wtPos = (int) i;
}

void CZIRKWaveTable::addSilentBand (CZIRKWaveTablePosition& record)
{
    // A band with no harmonics that spans the range 0 to 1, the same one generateWaveTableFreqs
    // stores for a cycle whose spectrum is empty. workTable is zero-filled at construction.
    storeBand (record, N, workTable, 0.0f, 1.0f, 0, false, false, 0.0f, 0, false, record.naiveTableWtfx);
}

void CZIRKWaveTable::addPosition()
{
    // At maxPositions the call does nothing. Appending moves no existing index, so unlike an
    // insertion it can leave the effect spectra in place.
    const juce::ScopedLock sl (lock);
    if ((int) positions.size() >= maxPositions)
        return;
    auto rec = makeRecord();
    rec.wtPos = (int) positions.size();
    addSilentBand (rec);
    positions.push_back (std::move (rec));
    numPositions = (int) positions.size();
    ++changeCounter;
}

void CZIRKWaveTable::addPositions (int n)
{
    // juce's critical section can be entered again by the thread that holds it, so addPosition may
    // lock once more inside the loop and the whole batch appears as one change.
    const juce::ScopedLock sl (lock);
    for (int i = 0; i < n; ++i)
        addPosition();
}

void CZIRKWaveTable::insertEmptyPosition (int after)
{
    const juce::ScopedLock sl (lock);
    // Every later position moves up by one, and a spectrum kept under its old index would then be
    // found for a different cycle.
    forgetEffectSpectra();
    if ((int) positions.size() >= maxPositions)
        return;
    auto rec = makeRecord();
    addSilentBand (rec);
    // `after` may lie outside the list. With four positions, -1 inserts at the front and 9 becomes
    // 10, is limited to 4 and appends.
    const auto at = (size_t) juce::jlimit (0, (int) positions.size(), after + 1);
    positions.insert (positions.begin() + (std::ptrdiff_t) at, std::move (rec));
    numPositions = (int) positions.size();
    renumber();
    ++changeCounter;
}

void CZIRKWaveTable::duplicatePosition (int from, int to)
{
    const juce::ScopedLock sl (lock);
    forgetEffectSpectra();
    if ((int) positions.size() >= maxPositions || ! validIndex (positions, from))
        return;
    // The copy is taken before the insertion, because inserting may move the records and would
    // leave a reference to the original pointing elsewhere.
    CZIRKWaveTablePosition copy = positions[(size_t) from];
    const auto at = (size_t) juce::jlimit (0, (int) positions.size(), to);
    positions.insert (positions.begin() + (std::ptrdiff_t) at, std::move (copy));
    numPositions = (int) positions.size();
    renumber();
    ++changeCounter;
}

void CZIRKWaveTable::copyPositionTo (int from, int to, CZIRKWaveTable& target) const
{
    if (! validIndex (positions, from))
        return;
    // Copied into a local first, so the source may also be the target table. Only the target's
    // lock is taken, so the caller keeps this table's list from changing during the copy.
    CZIRKWaveTablePosition copy = positions[(size_t) from];
    const juce::ScopedLock sl (target.lock);
    target.forgetEffectSpectra();
    if ((int) target.positions.size() >= maxPositions)
        return;
    const auto at = (size_t) juce::jlimit (0, (int) target.positions.size(), to);
    target.positions.insert (target.positions.begin() + (std::ptrdiff_t) at, std::move (copy));
    target.numPositions = (int) target.positions.size();
    target.renumber();
    ++target.changeCounter;
}

void CZIRKWaveTable::prepareAppendedCopy (int from)
{
    const juce::ScopedLock sl (lock);
    // Set back before the checks, so a call that returns early leaves no older copy that
    // appendPreparedCopy could still accept.
    preparedCopyFrom = -1;
    if (! validIndex (positions, from) || (int) positions.size() >= maxPositions)
        return;
    // All the memory an append needs is allocated here: list room for the maximum number of
    // positions, so the later push_back moves nothing, and then the record itself. The record is a
    // snapshot, so edits made to the position after this call are not in it.
    positions.reserve ((size_t) maxPositions);
    preparedCopy = positions[(size_t) from];
    // Copying a vector brings its elements but not its spare capacity, so room for the effect
    // cache has to be reserved again.
    preparedCopy.wavetableFreqsWtfx.reserve ((size_t) maxBands);
    preparedCopyFrom = from;
}

// The half of the pair that neither waits nor allocates. It gives up when another thread holds the
// lock, when the prepared copy is of another position, or when the list has no reserved room.
// After such a failure the prepared copy stays, so the call can be repeated.
bool CZIRKWaveTable::appendPreparedCopy (int from) noexcept
{
    const juce::ScopedTryLock sl (lock);
    if (! sl.isLocked() || preparedCopyFrom != from || from < 0
        || positions.size() >= std::min ((size_t) maxPositions, positions.capacity()))
        return false;
    forgetEffectSpectra();
    positions.push_back (std::move (preparedCopy));
    // The record has been moved out, so a second append needs a new prepareAppendedCopy.
    preparedCopyFrom = -1;
    numPositions = (int) positions.size();
    renumber();
    ++changeCounter;
    return true;
}

void CZIRKWaveTable::insertPosition (int index, const CZIRKWaveTablePosition& record)
{
    const juce::ScopedLock sl (lock);
    forgetEffectSpectra();
    // The limit is only asserted here, where the other insertions return early, so callers check
    // for room first.
    jassert ((int) positions.size() < maxPositions);
    const auto at = (size_t) juce::jlimit (0, (int) positions.size(), index);
    positions.insert (positions.begin() + (std::ptrdiff_t) at, record);
    numPositions = (int) positions.size();
    renumber();
    ++changeCounter;
}

void CZIRKWaveTable::deletePosition (int index)
{
    const juce::ScopedLock sl (lock);
    forgetEffectSpectra();
    if (index >= 0 && index <= (int) positions.size() - 1)
    {
        positions.erase (positions.begin() + index);
        numPositions = (int) positions.size();
        ++changeCounter;
    }
    // Numbering and selection are put right even when the index was out of range and nothing was
    // erased.
    renumber();
    const int count = (int) positions.size();
    if (count > 0)
    {
        // A selection that pointed past the end moves to the last position: after one of four is
        // deleted, index 3 becomes 2.
        selectedPosition = juce::jlimit (0, count - 1, selectedPosition);
        selectionStart = juce::jlimit (0, count - 1, selectionStart);
        selectionEnd = juce::jlimit (0, count - 1, selectionEnd);
    }
    else
    {
        selectedPosition = selectionStart = selectionEnd = 0;
        multiSelect = false;
    }
}

void CZIRKWaveTable::exchangePositions (int a, int b)
{
    const juce::ScopedLock sl (lock);
    if (a == b || ! validIndex (positions, a) || ! validIndex (positions, b))
        return;
    forgetEffectSpectra();
    std::swap (positions[(size_t) a], positions[(size_t) b]);
    renumber();
    ++changeCounter;
}

// Restarts the change counter at 0 and empties the name, so a caller that loads new contents sets
// both afterwards, as copyFrom and setFromSampleArrays do with the name.
void CZIRKWaveTable::clearPositions()
{
    const juce::ScopedLock sl (lock);
    forgetEffectSpectra();
    numPositions = 0;
    positions.clear();
    changeCounter = 0;
    name.clear();
    bandIndexCache[0] = bandIndexCache[1] = 0;
}

// An index out of range asserts and falls back to position 0, which needs at least one position in
// the list. Code that writes through the reference must call markPositionChanged afterwards, or
// the bands keep playing the old cycle.
std::vector<float>& CZIRKWaveTable::getNaiveTable (int position)
{
    if (! validIndex (positions, position))
    {
        jassertfalse;
        position = 0;
    }
    return positions[(size_t) position].naiveTable;
}

std::vector<std::complex<float>>& CZIRKWaveTable::getFreqDomainBuffer (int position)
{
    if (! validIndex (positions, position))
    {
        jassertfalse;
        position = 0;
    }
    return positions[(size_t) position].naiveTableFD;
}

// On failure `record` is left as it was. The pointer lasts only until a position is inserted or
// removed, since both can move the records.
bool CZIRKWaveTable::getPosition (int position, CZIRKWaveTablePosition*& record)
{
    if (position < 0 || (size_t) position + 1 > positions.size())
        return false;
    record = &positions[(size_t) position];
    return true;
}

//==============================================================================
void CZIRKWaveTable::setSelection (int start, int end)
{
    // Start and end are limited at one side each and not swapped, so callers pass them in order.
    // With eight positions, -2 and 20 select 0 to 7. If both limits meet, the result is a single
    // position and not a range.
    const int count = numPositions.load();
    const int s = std::max (start, 0);
    const int e = std::min (end, count - 1);
    if (s == e)
    {
        multiSelect = false;
        selectedPosition = s;
        return;
    }
    multiSelect = true;
    selectionStart = s;
    selectionEnd = e;
    if (selectedPosition < s)
        selectedPosition = s;
    else if (selectedPosition > e)
        selectedPosition = e;
}

void CZIRKWaveTable::extendSelectionTo (int p)
{
    // The selected position is the anchor: with 5 selected, extending to 2 gives 2 to 5 and
    // extending to 9 gives 5 to 9, as far as the list reaches.
    const int count = numPositions.load();
    multiSelect = true;
    selectionStart = std::min (p, selectedPosition);
    selectionEnd = std::min (std::max (p, selectedPosition), count - 1);
    if (selectedPosition < selectionStart)
        selectedPosition = selectionStart;
    else if (selectedPosition > selectionEnd)
        selectedPosition = selectionEnd;
}

int CZIRKWaveTable::selectAll()
{
    const int count = numPositions.load();
    multiSelect = true;
    selectionStart = 0;
    selectionEnd = count - 1;
    return count - 1;
}

int CZIRKWaveTable::selectSinglePosition (int p)
{
    const int count = numPositions.load();
    multiSelect = false;
    selectionStart = selectionEnd = 0;
    // The value returned below is the last index of the list, not the one selected here.
    selectedPosition = p < 0 ? 0 : std::min (p, count - 1);
    return count - 1;
}

void CZIRKWaveTable::clearSelection()
{
    // The selected position itself is kept; only the range is dropped.
    multiSelect = false;
    selectionStart = selectionEnd = 0;
}

//==============================================================================
void CZIRKWaveTable::computeSpectrum (const float* cycle, std::complex<float>* spectrum)
{
    // The cycle goes into the imaginary part, which makes the spectrum anti-Hermitian: S[N-k] =
    // -conj S[k]. createWaveTableFreqHeld relies on this layout when it combines bins k and N-k,
    // so the two must change together.
    auto* in = fftIn.data();
    for (int i = 0; i < N; ++i)
        in[i] = { 0.0f, cycle[i] };
    host.performFFT (in, spectrum, true);
    for (int k = 0; k < N; ++k)
    {
        auto v = spectrum[k] * 0.00048828125f;
        const double re = v.real(), im = v.imag();
        const double mag2 = re * re + im * im;
        // A weak bin becomes its magnitude as a real number. Its mirror bin gets the same value,
        // so conj S[k] - S[N-k] is zero and the bin adds nothing to a band. It can still count as
        // a harmonic: a magnitude of 1e-5 is above the 1e-6 that findMaxHarmonics looks for.
        if (mag2 < 1e-9)
            v = { (float) std::sqrt (mag2), 0.0f };
        spectrum[k] = v;
    }
    // The constant part and the bin at half the length are dropped, so a cycle with an offset
    // gives bands without one.
    spectrum[0] = {};
    spectrum[1024] = {};
}

// Searches down from the top and reads only bins 1 to 1024, so it also works for a spectrum whose
// upper half is empty. A result of 0 means that no harmonic reaches the threshold, and the caller
// stores one silent band.
int CZIRKWaveTable::findMaxHarmonics (const std::vector<std::complex<float>>& spectrum) noexcept
{
    for (int k = 1024; k >= 1; --k)
        if (std::abs (spectrum[(size_t) k].real()) + std::abs (spectrum[(size_t) k].imag()) >= 1e-6f)
            return k;
    return 0;
}

// An effect build overwrites rangeBottom and rangeTop with limits that fit the pitch played. The
// orig pair still holds the values from storeBand, and this brings them back.
void CZIRKWaveTable::resetBandRanges (CZIRKWaveTablePosition& record) noexcept
{
    for (auto& band : record.wavetableFreqs)
    {
        band.rangeBottom = band.origRangeBottom;
        band.rangeTop = band.origRangeTop;
    }
}

void CZIRKWaveTable::updatePosition (int position, bool buildNow, int wtMode)
{
    const juce::ScopedLock sl (lock);
    if (! validIndex (positions, position))
        return;
    // A position that is not dirty keeps its bands. With buildNow false the bands get their ranges
    // and harmonic counts now and their samples later.
    if (positions[(size_t) position].dirty)
        generateWaveTableFreqs (position, buildNow, wtMode);
    positions[(size_t) position].dirty = false;
    positions[(size_t) position].isInitial = false;
}

void CZIRKWaveTable::tryUpdatePosition (int position, int wtMode) noexcept
{
    // If another thread holds the lock the position simply stays dirty, and a later call can bring
    // it up to date.
    const juce::ScopedTryLock sl (lock);
    if (sl.isLocked())
        updatePosition (position, false, wtMode);
}

void CZIRKWaveTable::generateWaveTableFreqs (int position, bool buildNow, int wtMode)
{
    const juce::ScopedLock sl (lock);
    if (! validIndex (positions, position))
    {
        jassertfalse;
        return;
    }
    auto& rec = positions[(size_t) position];
    forgetEffectSpectra (position);
    // Marked stale, the old bands become free slots that storeBand refills in order, which keeps
    // their memory. If the new cycle needs fewer bands, the rest stay stale. The count starts from
    // zero and rises again as slots are filled.
    for (auto& band : rec.wavetableFreqs)
        band.stale = true;
    rec.numWaveTableFreqs = 0;
    rec.clearWtfxCache();

    computeSpectrum (rec.naiveTable.data(), rec.naiveTableFD.data());
    rec.maxHarmonics = findMaxHarmonics (rec.naiveTableFD);
    rec.isInitial = false;

    if (rec.maxHarmonics == 0)
    {
        storeBand (rec, N, workTable, 0.0f, 1.0f, 0, false, false, 0.0f, 0, false, rec.naiveTableWtfx);
    }
    else
    {
        static const std::vector<float> noTable;
        int c = rec.maxHarmonics;
        float bottom = 0.0f;
        auto top = (float) (twoThirds / c);
        while (c != 0)
        {
            if (buildNow)
                createWaveTableFreq (position, N, bottom, top, c, false, 0, wtMode, 0.0f, 0, 0.0f);
            else
                storeBand (rec, N, noTable, bottom, top, c, false, true, 0.0f, 0, false, rec.naiveTableWtfx);

            // Each band keeps four fifths of the harmonics of the one before, rounded down, and
            // starts where that one ended. From 1024 harmonics the first ends at about 0.000651,
            // the next has 819 and ends at 0.000814, then come 655, 524 and so on down to 1: 27
            // bands in all.
            const auto f = (int) ((double) c * 0.8);
            bottom = top;
            top = f > 0 ? (float) (twoThirds / f) : 1.0f;
            c = (f == c) ? 0 : f;
        }
    }
    ++changeCounter;
}

void CZIRKWaveTable::storeBand (CZIRKWaveTablePosition& rec, int length, const std::vector<float>& table,
                                float rangeBottom, float rangeTop, int harmonics, bool stale, bool regenerate,
                                float wtfxAmount, int wtfxType, bool toWtfxCache, const std::vector<float>& sourceTable)
{
    auto fill = [&] (CZIRKWaveTableFreq& band, bool cacheEntry)
    {
        // A list band may be holding samples swapped out of a cache entry. They go back before
        // anything is written, or the entry would be left with the wrong ones.
        if (! cacheEntry)
            returnLentTable (rec, band);
        // The caller may pass the band's own table, in which case there is nothing to copy.
        // Otherwise the band first leaves any shared slot, since it would go on reading from
        // there.
        if (&band.table != &table)
        {
            band.unshare();
            copyBandData (band.table, table.data(), table.size());
        }
        band.holdsSilence = false;
        // A band left for later is built on the audio thread: give it its memory now, up to a
        // budget per table (a full 256-position table would take some 55 MB; beyond the budget
        // bands get their memory when first played).
        const auto bytes = (size_t) length * sizeof (float);
        if (! cacheEntry && band.table.capacity() < (size_t) length && reservedBandBytes + bytes <= bandReserveBudget)
        {
            band.table.reserve ((size_t) length);
            reservedBandBytes += bytes;
        }
        band.tableLength = length;
        band.rangeBottom = band.origRangeBottom = rangeBottom;
        band.rangeTop = band.origRangeTop = rangeTop;
        band.numHarmonics = harmonics;
        band.stale = stale;
        band.regenerate = regenerate;
        band.wtfxValue = wtfxAmount;
        band.wtfxType = wtfxType;
        band.isWtfxCacheEntry = cacheEntry;
        // Only a cache entry's source is ever read back (a cache hit restores it for display);
        // the list bands do not keep one, which saves 8 KB per band.
        band.sourcePendingType = 0;
        if (! cacheEntry)
            band.sourceTable.clear();
        else if (&band.sourceTable != &sourceTable)
            copyBandData (band.sourceTable, sourceTable.data(), sourceTable.size());
    };

    if (! toWtfxCache)
    {
        // The first stale slot is reused before the list grows. Only a band stored as not stale
        // counts as filled, and the order of the slots stays the order in which bands are stored.
        for (auto& band : rec.wavetableFreqs)
        {
            if (band.stale)
            {
                fill (band, false);
                if (! stale)
                    ++rec.numWaveTableFreqs;
                ++changeCounter;
                return;
            }
        }
        // When no slot is stale and the count has reached maxBands, the new band is dropped.
        if (rec.numWaveTableFreqs < maxBands)
        {
            rec.wavetableFreqs.emplace_back();
            fill (rec.wavetableFreqs.back(), false);
            ++rec.numWaveTableFreqs;
        }
    }
    else
    {
        // While rendering, a new cache entry needs record room and band memory prepared off the
        // audio thread; without them the band is simply not cached.
        auto& cache = rec.wavetableFreqsWtfx;
        // Slots past numWtfxFreqs are left from a cache that was cleared, and they can be filled
        // again without growing the vector. A new slot needs two spare buffers, one for the band
        // and one for its source cycle.
        const bool reuse = (size_t) rec.numWtfxFreqs < cache.size();
        if (! reuse && rendering && (cache.size() >= cache.capacity() || spareBands.available() < 2))
            return;
        auto& entry = rec.nextWtfxCacheSlot();
        fill (entry, true);
        rec.noteWtfxEntry (entry);
    }
    ++changeCounter;
}

void CZIRKWaveTable::copyBandData (std::vector<float>& into, const float* data, size_t size)
{
    // While rendering, a vector that is too small takes a prepared buffer and is never grown by
    // allocation. With no buffer left it ends up empty, so callers that need samples check the
    // size afterwards. When not rendering, assign may allocate.
    if (into.capacity() < size && rendering && ! spareBands.take (into))
    {
        into.clear();
        return;
    }
    into.assign (data, data + size);
}

// Ends a loan made by restoreCachedBand. A loan swaps the samples of a list band and a cache entry
// and links the two by index, lentFrom in the band and lentTo in the entry; swapping again
// restores both. If the entry is gone or no longer marked as lent, only the band's side of the
// link is cleared.
void CZIRKWaveTable::returnLentTable (CZIRKWaveTablePosition& rec, CZIRKWaveTableFreq& band) noexcept
{
    const int e = band.lentFrom;
    if (e < 0)
        return;
    band.lentFrom = -1;
    band.holdsSilence = false;
    if ((size_t) e < rec.wavetableFreqsWtfx.size())
    {
        auto& entry = rec.wavetableFreqsWtfx[(size_t) e];
        if (entry.lentTo >= 0)
        {
            entry.swapSamples (band);
            entry.lentTo = -1;
        }
    }
}

void CZIRKWaveTable::restoreCachedBand (CZIRKWaveTablePosition& rec, int bandIndex, int entryIndex)
{
    auto& band = rec.wavetableFreqs[(size_t) bandIndex];
    auto& entry = rec.wavetableFreqsWtfx[(size_t) entryIndex];
    // The band gives back whatever it holds first. If that came from this same entry, the entry is
    // whole again before its lentTo is tested below.
    returnLentTable (rec, band);
    // Every field but the source table: only cache entries keep one, and copying it would need
    // memory a list band does not have.
    band.stale = entry.stale;
    band.rangeTop = entry.rangeTop;
    band.rangeBottom = entry.rangeBottom;
    band.origRangeTop = entry.origRangeTop;
    band.origRangeBottom = entry.origRangeBottom;
    band.tableLength = entry.tableLength;
    band.numHarmonics = entry.numHarmonics;
    band.wtfxValue = entry.wtfxValue;
    band.wtfxType = entry.wtfxType;
    if (entry.lentTo >= 0 && (size_t) entry.lentTo < rec.wavetableFreqs.size())
    {
        // Another band holds the entry's table: copy it from there.
        copyBandSamples (band, rec.wavetableFreqs[(size_t) entry.lentTo]);
    }
    else if (entry.table.size() == (size_t) N && band.table.size() == (size_t) N)
    {
        // Swapping avoids copying a whole cycle on each cache hit. Both tables must be full
        // length, because the entry keeps the band's old memory during the loan and isConsistent
        // requires a full table in each used entry.
        band.swapSamples (entry);
        band.lentFrom = entryIndex;
        entry.lentTo = bandIndex;
    }
    else
    {
        copyBandSamples (band, entry);
    }
    band.regenerate = entry.regenerate;
    band.isWtfxCacheEntry = entry.isWtfxCacheEntry;
    band.holdsSilence = false;
    band.sourceTable.clear();
    band.sourcePendingType = 0;
}

void CZIRKWaveTable::prepareEffectMemory (bool effectOn)
{
    // A cache entry takes up to two buffers, so a full cache takes 2 * maxBands and this amount
    // covers two of them. Topping up may allocate, so it does not belong on the audio thread.
    spareBands.topUp (effectOn ? 4 * maxBands : baseSpareBands);
}

void CZIRKWaveTable::addWaveTableFreq (int position, int length, const std::vector<float>& table, float rangeBottom,
                                       float rangeTop, int harmonics, bool stale, bool regenerate, float wtfxAmount,
                                       int wtfxType, bool toWtfxCache, const std::vector<float>& sourceTable)
{
    const juce::ScopedLock sl (lock);
    if (! validIndex (positions, position))
    {
        jassertfalse;
        return;
    }
    storeBand (positions[(size_t) position], length, table, rangeBottom, rangeTop, harmonics, stale, regenerate,
               wtfxAmount, wtfxType, toWtfxCache, sourceTable);
}

void CZIRKWaveTable::setWaveTableFreq (int position, int bandIndex, int length, const std::vector<float>& table,
                                       float rangeBottom, float rangeTop, int harmonics, bool stale, float wtfxAmount,
                                       int wtfxType)
{
    const juce::ScopedLock sl (lock);
    if (! validIndex (positions, position) || bandIndex < 0
        || (size_t) bandIndex >= positions[(size_t) position].wavetableFreqs.size())
    {
        jassertfalse;
        return;
    }
    auto& band = positions[(size_t) position].wavetableFreqs[(size_t) bandIndex];
    // Only an effect band takes the range passed in. A plain band returns to the range it was
    // stored with, whatever the arguments say.
    if (wtfxType != 0)
    {
        band.rangeBottom = rangeBottom;
        band.rangeTop = rangeTop;
    }
    else
    {
        band.rangeBottom = band.origRangeBottom;
        band.rangeTop = band.origRangeTop;
    }
    auto& rec = positions[(size_t) position];
    if (&band.table != &table)
    {
        returnLentTable (rec, band);
        band.unshare();
        // Unlike copyBandData, this may allocate even while rendering.
        band.table.assign (table.begin(), table.end());
    }
    else if (band.lentFrom >= 0 && (size_t) band.lentFrom < rec.wavetableFreqsWtfx.size())
    {
        // The band keeps the table it was given; the entry it held gets its own copy.
        auto& entry = rec.wavetableFreqsWtfx[(size_t) band.lentFrom];
        entry.unshare();
        entry.table.assign (band.samples(), band.samples() + band.table.size());
        entry.lentTo = -1;
        band.lentFrom = -1;
    }
    band.tableLength = length;
    band.numHarmonics = harmonics;
    band.stale = stale;
    band.regenerate = false;
    band.wtfxValue = wtfxAmount;
    band.wtfxType = wtfxType;
    band.holdsSilence = false;
    ++changeCounter;
}

const CZIRKWaveTable::EffectSpectrum& CZIRKWaveTable::effectSpectrum (const CZIRKWaveTablePosition& rec, int position,
                                                                      int type, float amount) noexcept
{
    const int found = findEffectSpectrum (spectrumKeys, position, type, amount);
    if (found >= 0)
        return effectSpectra[found];

    // Slots are reused in turn, the oldest first. The returned reference therefore holds only
    // until enough further misses have come round to its slot, and callers use it at once.
    const int index = nextEffectSpectrum;
    auto& slot = effectSpectra[index];
    nextEffectSpectrum = (nextEffectSpectrum + 1) % numEffectSpectra;
    ++effectTransforms;
    spectrumKeys.position[index] = position;
    spectrumKeys.type[index] = type;
    spectrumKeys.amount[index] = amount;

    // Effects that only move, scale or mix the cycle's samples keep a silent cycle silent (an
    // empty bank that is switched on).
    slot.silent = keepsSilence (type) && std::all_of (rec.naiveTable.begin(), rec.naiveTable.begin() + N,
                                                       [] (float x) { return x == 0.0f; });
    // A silent slot gets neither hashes nor a transform. Callers must test `silent` before they
    // make a key from the slot, or they would use the hashes of an earlier cycle.
    if (slot.silent)
    {
        std::fill (slot.cycle, slot.cycle + N, 0.0f);
        std::fill (slot.bins, slot.bins + ZIRKRealFFT::numBins, std::complex<float> {});
        slot.topBin = 0;
        return slot;
    }
    std::copy (rec.naiveTable.begin(), rec.naiveTable.begin() + N, slot.cycle);
    if (auto fn = getWtfxFunction (type))
        fn (slot.cycle, amount);
    // The hash covers the samples after the effect, so positions, effects or amounts that end in
    // the same cycle find the same built bands.
    ZIRKBuiltBands::hashCycle (slot.cycle, slot.hashA, slot.hashB);
    realFFT.forward (slot.cycle, slot.bins);

    // The same bins the position's spectrum convention gives, in the real transform's terms:
    // X/N, with bins whose power is below 1e-9 silenced (the convention turns both halves of
    // such a bin into equal real values, which cancel in synthesis).
    auto* bins = slot.bins;
    int k = scaleAndFloorBinsAvx2 (bins, ZIRKRealFFT::numBins);
    for (; k < ZIRKRealFFT::numBins; ++k)
    {
        const auto v = bins[k] * 0.00048828125f;
        const double re = v.real(), im = v.imag();
        bins[k] = re * re + im * im < 1e-9 ? std::complex<float> {} : v;
    }
    bins[0] = {};
    bins[N / 2] = {};
    slot.topBin = 0;
    for (int b = N / 2 - 1; b > 0 && slot.topBin == 0; --b)
    {
        uint64_t bits;
        // Both floats of a bin are tested at once as 64 bits. A negative zero counts as content,
        // which can only raise topBin and so cuts no harmonic off. With no content at all topBin
        // stays 0.
        std::memcpy (&bits, bins + b, sizeof (bits));
        if (bits != 0)
            slot.topBin = b;
    }
    return slot;
}

// Lists the effect types that turn an all-zero cycle into an all-zero cycle. A type left out is
// merely transformed in full. A type listed by mistake would be muted on an empty cycle even if it
// makes sound from nothing, so a new effect belongs here only when zeros give zeros.
bool CZIRKWaveTable::keepsSilence (int type) noexcept
{
    // Bend, bloat, distort, hard sync, PWM, FM (each pattern), flip, mirror, smooth, window.
    return (type >= 1 && type <= 16) || type == 27 || type == 28;
}

// A negative position forgets all spectra. The key becomes -1, which no valid position matches;
// the cycle and bins stay in memory until the slot is reused.
void CZIRKWaveTable::forgetEffectSpectra (int position) noexcept
{
    for (int i = 0; i < numEffectSpectra; ++i)
        if (position < 0 || spectrumKeys.position[i] == position)
            spectrumKeys.position[i] = -1;
}

// Fills `out` (memory from ZIRKRealFFT::allocateReal) with the band of the first `harmonics` harmonics, weighted by the mode, where
// coefficient(k) is bin k of the Hermitian half spectrum (not normalised) of the cycle; `plain`,
// when given, holds those bins as they are.
template <typename Coefficient>
void CZIRKWaveTable::synthesiseBand (int n, int wtMode, float* out, Coefficient&& coefficient,
                                     const std::complex<float>* plain) noexcept
{
    auto* bins = synthBins.get();
    // Only the bins no case writes are cleared (the inverse transform overwrites its input).
    bins[0] = {};
    // Mode 1 leaves out the top harmonic from 11 harmonics upwards: 100 asked for gives 99. The
    // clearing below begins after the last bin written, so it has to use this number and not n.
    const int written = wtMode == 1 && n >= 11 ? n - 1 : n;
    std::fill (bins + written + 1, bins + ZIRKRealFFT::numBins, std::complex<float> {});
    switch (wtMode)
    {
        case 0:
            if (plain != nullptr)
                std::memcpy (static_cast<void*> (bins + 1), plain + 1, sizeof (std::complex<float>) * (size_t) n);
            else
                for (int k = 1; k <= n; ++k)
                    bins[k] = coefficient (k);
            break;
        case 1:
        {
            const int nn = written;
            for (int k = 1; k <= nn; ++k)
            {
                float g = 1.0f;
                // The lowest 30 percent pass unchanged and the rest fall off as 1/(x² + 1). For 99
                // harmonics the fall starts at harmonic 30; at harmonic 99 the whole distance is
                // 69, x is about 1.99 and the weight about 0.20.
                if ((float) k > 0.3f * (float) nn)
                {
                    const float x = (2.857143f / (float) nn) * (float) (int) ((float) k - 0.3f * (float) nn);
                    g = 1.0f / (x * x + 1.0f);
                }
                bins[k] = coefficient (k) * g;
            }
            break;
        }
        case 2:
            // A straight fall from 1 at the first harmonic to 1/n at the last: with four harmonics
            // the weights are 1, 0.75, 0.5 and 0.25. With n = 0 the loop does not run, so nothing
            // is divided by zero.
            for (int k = 1; k <= n; ++k)
                bins[k] = coefficient (k) * (1.0f - (float) (k - 1) / (float) n);
            break;
        default:
            jassertfalse;
            std::fill (bins + 1, bins + written + 1, std::complex<float> {});
            break;
    }
    realFFT.inverse (bins, out);
}

void CZIRKWaveTable::createWaveTableFreq (int position, int length, float rangeBottom, float rangeTop, int harmonics,
                                          bool inPlace, int bandIndex, int wtMode, float wtfxAmount, int wtfxType,
                                          float phaseIncrement)
{
    const juce::ScopedLock sl (lock);
    createWaveTableFreqHeld (position, length, rangeBottom, rangeTop, harmonics, inPlace, bandIndex, wtMode, wtfxAmount,
                             wtfxType, phaseIncrement);
}

// Builds one band; the caller already holds the lock. With inPlace the result goes into the band
// at bandIndex, otherwise through storeBand into a stale or new slot. With inPlace and an index
// outside the list nothing is stored.
void CZIRKWaveTable::createWaveTableFreqHeld (int position, int length, float rangeBottom, float rangeTop, int harmonics,
                                              bool inPlace, int bandIndex, int wtMode, float wtfxAmount, int wtfxType,
                                              float phaseIncrement)
{
    if (! validIndex (positions, position) || length != N)
    {
        jassertfalse;
        return;
    }
    auto& rec = positions[(size_t) position];
    const int t = wtfxType == CZIRKWaveTableEffects::fmFromNextType ? 0 : wtfxType;

    int n = harmonics;
    float top = rangeTop;
    const float* built = nullptr;
    int builtSlot = -1;
    bool silentBuild = false;
    if (t <= 0)
    {
        // With no effect in use, getNaiveTableWithWtfx must not return the display copy of an
        // earlier one.
        rec.wtfxTableValid = false;
        // The stored spectrum S (any symmetry: the editor may give one half only). The table is
        // the imaginary part of the forward transform of S, which is the real transform of the
        // Hermitian half i·(conj S[k] - S[N-k]) / 2.
        const auto* S = rec.naiveTableFD.data();
        synthesiseBand (juce::jlimit (0, 1024, n), wtMode, synthOut.get(), [S] (int k)
        {
            // The mask keeps the mirror index inside the table and needs N to be a power of two.
            // When the upper half is empty only conj S[k] is left and the factor 0.5 halves the
            // harmonic, which is why setFreqDomainTables doubles its bins beforehand.
            const auto d = std::conj (S[k]) - S[(N - k) & (N - 1)];
            return std::complex<float> (-0.5f * d.imag(), 0.5f * d.real());
        });
    }
    else
    {
        const auto& fx = effectSpectrum (rec, position, t, wtfxAmount);
        // The cycle behind this band is only named here, by type and amount. fillPendingWtfxCycle
        // makes it when the cache or the display needs the samples.
        rec.wtfxPendingType = t;
        rec.wtfxPendingAmount = wtfxAmount;
        rec.wtfxTableChanged = true;
        rec.wtfxTableValid = true;
        top = effectBandTop (rangeBottom, rangeTop, phaseIncrement);
        // The number of harmonics follows the pitch being played and not the argument. The band's
        // numHarmonics below still records the argument.
        n = harmonicsBelow (top);
        // The effect's spectrum is anti-Hermitian (S[k] = i·conj X[k] / N), so the half needed is X / N.
        silentBuild = fx.silent;
        if (! silentBuild)
        {
            noteEffectDemand (position, t, wtfxAmount, juce::jlimit (0, 1024, n), wtMode);
            built = effectBand (fx, juce::jlimit (0, 1024, n), wtMode, builtSlot);
        }
    }

    const bool toBand = inPlace && bandIndex >= 0 && (size_t) bandIndex < rec.wavetableFreqs.size();
    if (toBand && silentBuild)
    {
        // Silence rebuilt into a band that holds it: nothing to write.
        auto& band = rec.wavetableFreqs[(size_t) bandIndex];
        // A band with samples on loan does not qualify, because the loan has to be returned by the
        // normal path further down.
        if (band.holdsSilence && band.lentFrom < 0 && band.table.size() == (size_t) length)
        {
            band.rangeBottom = rangeBottom;
            band.rangeTop = top;
            band.tableLength = length;
            band.numHarmonics = harmonics;
            band.stale = false;
            band.regenerate = false;
            band.wtfxValue = wtfxAmount;
            band.wtfxType = t;
            // The normal path raises the counter twice, once for the band and once at the end, so
            // the shortcut adds the same.
            changeCounter += 2;
            return;
        }
    }
    if (silentBuild)
        std::fill (synthOut.get(), synthOut.get() + N, 0.0f);

    const float* table = built != nullptr ? built : synthOut.get();
    // A result that begins with NaN is stored as stale, so it does not pass for a finished band.
    const bool isStale = std::isnan (table[0]);

    if (toBand)
    {
        auto& band = rec.wavetableFreqs[(size_t) bandIndex];
        if (t != 0)
        {
            band.rangeBottom = rangeBottom;
            band.rangeTop = top;
        }
        else
        {
            band.rangeBottom = band.origRangeBottom;
            band.rangeTop = band.origRangeTop;
        }
        returnLentTable (rec, band);
        // A build that has a slot in the store is shared and not copied. One that landed in the
        // scratch table must be copied, as the next build overwrites it.
        if (builtSlot >= 0)
            shareBuiltBand (band, builtSlot, (size_t) length);
        else
        {
            band.unshare();
            copyBandData (band.table, table, (size_t) length);
        }
        band.tableLength = length;
        band.numHarmonics = harmonics;
        band.stale = isStale;
        band.regenerate = false;
        band.wtfxValue = wtfxAmount;
        band.wtfxType = t;
        // The copy can end up empty when no spare buffer was left, and then the band must not
        // claim to hold silence.
        band.holdsSilence = silentBuild && band.table.size() == (size_t) length;
        ++changeCounter;
    }
    else if (! inPlace)
    {
        synthTable.assign (table, table + length);
        storeBand (rec, length, synthTable, rangeBottom, rangeTop, harmonics, isStale, false, wtfxAmount, t, false,
                   rec.naiveTableWtfx);
    }
    ++changeCounter;
}

int CZIRKWaveTable::EffectDemand::find (int key, uint32_t& bucket) const noexcept
{
    // Takes the top ten bits of the product, giving a bucket from 0 to 1023. Buckets hold the
    // key's index plus one so that 0 can mean empty. On a miss `bucket` is left at the free place,
    // where noteEffectDemand stores the new key. There are fewer keys than buckets, so the search
    // meets an empty one and ends.
    bucket = ((uint32_t) key * 2654435761u) >> 22;
    static_assert (numBuckets == 1024 && capacity < numBuckets);
    for (int e; (e = buckets[bucket]) != 0; bucket = (bucket + 1) & (numBuckets - 1))
        if (keys[e - 1] == key)
            return e - 1;
    return -1;
}

void CZIRKWaveTable::takeEffectAmount (int type, float amount) noexcept
{
    for (const auto& d : demands)
        if (d.started != 0 && d.type == type && d.amount == amount)
            return;
    // Two records are kept, the newest amount and the one before it. The one started earlier is
    // reused, and an unused record (started 0) goes first. An amount that is already tracked keeps
    // the demands gathered for it.
    auto& d = demands[0].started <= demands[1].started ? demands[0] : demands[1];
    d.type = type;
    d.amount = amount;
    d.started = ++demandsStarted;
    d.count = 0;
    std::fill (std::begin (d.buckets), std::end (d.buckets), (int16_t) 0);
}

void CZIRKWaveTable::noteEffectDemand (int position, int type, float amount, int harmonics, int wtMode) noexcept
{
    if (position < 0 || position >= maxPositions || wtMode < 0 || wtMode > 3 || harmonics < 0 || harmonics > 2047)
        return;
    for (auto& d : demands)
    {
        if (d.started == 0 || d.type != type || ! (d.amount == amount))
            continue;
        // Packs the request into one integer: harmonics in the low 11 bits, the mode in the next
        // two, the position above. Position 3, mode 1 and 50 harmonics give 24576 + 2048 + 50 =
        // 26674. The range test at the top keeps the fields from running into each other.
        const int key = (position << 13) | (wtMode << 11) | harmonics;
        uint32_t bucket = 0;
        // A repeated request is noted once. One that no longer fits is dropped, and its band is
        // then built when it is asked for.
        if (d.find (key, bucket) >= 0 || d.count >= EffectDemand::capacity)
            return;
        d.keys[d.count++] = key;
        d.buckets[bucket] = (int16_t) d.count;
        return;
    }
}

// Builds, in small shares per call, the bands likely to be needed once `amount` is taken at
// `deadline`. The guess is the list of bands requested at the newest amount so far. Whatever is
// not ready by then is built on request, so stopping early affects only the cost.
void CZIRKWaveTable::buildEffectAhead (int type, float amount, int64_t deadline, int64_t callStart, int callLength) noexcept
{
    constexpr int done = std::numeric_limits<int>::max();
    if (type <= 0 || type == CZIRKWaveTableEffects::fmFromNextType || callLength <= 0 || deadline <= callStart)
        return;
    if (deadline != ahead.deadline)
    {
        // Voices that follow one modulation guess alike; the first guess for an update counts.
        if (deadline < ahead.deadline)
            return;
        ahead.type = type;
        ahead.amount = amount;
        ahead.deadline = deadline;
        ahead.call = -1;
        const int newest = demands[0].started >= demands[1].started ? 0 : 1;
        ahead.source = newest;
        ahead.sourceStarted = demands[newest].started;
        // There is a reason to build only if the newest demands are for this effect at a different
        // amount. At the same amount the requests themselves have already led to the builds.
        const bool worth = demands[newest].started != 0 && demands[newest].type == type && ! (demands[newest].amount == amount);
        ahead.cursor = worth ? 0 : done;
    }
    if (ahead.cursor == done)
        return;
    const auto& d = demands[ahead.source];
    const auto& before = demands[1 - ahead.source];
    // takeEffectAmount has reused the record since the guess was made, so the cursor no longer
    // fits its list.
    if (d.started != ahead.sourceStarted)
    {
        ahead.cursor = done;
        return;
    }
    // An even share of what is left in each call before the one the amount is taken in.
    if (ahead.call != callStart)
    {
        ahead.call = callStart;
        // Whole calls left before the deadline, at least one; the budget is the remaining work
        // divided by that and rounded up. With 1024 samples to go, calls of 256 and 10 requests
        // left, this call handles (10 + 3) / 4 = 3. It is set once per callStart, so voices in the
        // same call share it.
        const int64_t calls = std::max<int64_t> (1, (deadline - callStart) / callLength);
        ahead.budget = (int) (((int64_t) (d.count - ahead.cursor) + calls - 1) / calls);
    }
    if (ahead.budget <= 0 || ahead.cursor >= d.count)
        return;
    // Never waits for an editor. The cursor and the budget have not moved yet, so the next attempt
    // goes on from the same place.
    const juce::ScopedTryLock tableLock (lock);
    if (! tableLock.isLocked())
        return;
    auto& built = *builtBands;
    const bool filtered = before.started != 0 && before.type == type;
    while (ahead.budget > 0 && ahead.cursor < d.count)
    {
        const int key = d.keys[ahead.cursor++];
        --ahead.budget;
        // Only what was asked for at the amount before too: a voice whose cycle outlasts an
        // update skips amounts, and its bands would mostly be built for nothing.
        uint32_t bucket = 0;
        if (filtered && before.find (key, bucket) < 0)
            continue;
        const int position = key >> 13, wtMode = (key >> 11) & 3, harmonics = key & 2047;
        if (! validIndex (positions, position))
            continue;
        const auto& rec = positions[(size_t) position];
        // A dirty position still awaits its new bands, so work on its effect now would mostly be
        // thrown away.
        if (rec.dirty || rec.naiveTable.size() < (size_t) N)
            continue;
        const auto& fx = effectSpectrum (rec, position, type, amount);
        if (fx.silent || built.findSlot (builtBandKey (fx, harmonics, wtMode)) >= 0)
            continue;
        // With every slot held, a build would have nowhere to stay.
        if (built.getNumPinned() >= built.getNumSlots())
        {
            ahead.cursor = done;
            return;
        }
        int slot = -1;
        // The pointer and the slot are not needed here. The samples stay in the store, where
        // effectBand finds them by key when a voice asks.
        effectBand (fx, harmonics, wtMode, slot);
    }
}

// Identifies a band by its content and not by its position. In mode 0 a cycle whose top bin is 40
// gets one key for limits of 300 and 500, both cut to 40. The other modes weight the bins by the
// limit itself, so there it stays as given.
ZIRKBuiltBands::Key CZIRKWaveTable::builtBandKey (const EffectSpectrum& fx, int harmonics, int wtMode) noexcept
{
    // Without roll-off a band reads its bins as they are: the bins above the spectrum's top one
    // are all zero, so every limit above it makes the same transform and the same samples.
    if (wtMode == 0)
        harmonics = std::min (harmonics, fx.topBin);
    return { fx.hashA, fx.hashB, harmonics, wtMode };
}

// Returns samples that are already in the store, or builds them. With `slot` at -1 the pointer is
// to synthOut, which holds only until the next build, so the caller has to copy it at once.
const float* CZIRKWaveTable::effectBand (const EffectSpectrum& fx, int harmonics, int wtMode, int& slot) noexcept
{
    auto& built = *builtBands;
    const auto key = builtBandKey (fx, harmonics, wtMode);
    harmonics = key.harmonics;
    slot = built.findSlot (key);
    if (slot >= 0)
        return built.samplesOf (slot);

    // With every slot held by a band, the build goes to the scratch table and is copied.
    const auto* H = fx.bins;
    slot = built.storeSlot (key);
    auto* out = slot >= 0 ? const_cast<float*> (built.samplesOf (slot)) : synthOut.get();
    synthesiseBand (harmonics, wtMode, out, [H] (int k) { return H[k]; }, H);
    return out;
}

void CZIRKWaveTable::shareBuiltBand (CZIRKWaveTableFreq& band, int slot, size_t size) noexcept
{
    // The memory a copy would take, so the bands fill the prepared memory as copies did.
    if (band.table.capacity() < size && rendering && ! spareBands.take (band.table))
    {
        band.unshare();
        band.table.clear();
        return;
    }
    // The samples come from the shared slot, but the table still needs its full size because size
    // checks elsewhere decide by it whether a band has samples.
    band.table.resize (size);
    band.share (*builtBands, slot);
}

void CZIRKWaveTable::copyBandSamples (CZIRKWaveTableFreq& into, const CZIRKWaveTableFreq& from)
{
    // A shared source has its samples in the slot and not in its table, so the target shares the
    // slot too. Copying the table would bring over old contents.
    if (from.isShared())
    {
        shareBuiltBand (into, from.getSharedSlot(), from.table.size());
        return;
    }
    into.unshare();
    copyBandData (into.table, from.table.data(), from.table.size());
}

void CZIRKWaveTable::handBandToWtfxCache (CZIRKWaveTablePosition& record, int bandIndex, bool sourceReplacedNext)
{
    if (bandIndex < 0 || (size_t) bandIndex >= record.wavetableFreqs.size())
        return;
    // A full cache keeps what it holds and takes no more. Clearing it would make what plays next
    // depend on when it filled, which follows how the host's blocks interleave the voices' reads.
    if (record.numWtfxFreqs >= maxBands)
        return;

    // The same entry cacheFreqForWtfx makes, with the band's table (and the position's effect
    // cycle, when the rebuild replaces it) handed over instead of copied: the rebuild refills
    // them from the slot's old memory.
    auto& cache = record.wavetableFreqsWtfx;
    const bool reuse = (size_t) record.numWtfxFreqs < cache.size();
    if (! reuse && rendering && (cache.size() >= cache.capacity() || spareBands.available() < 2))
        return;
    auto& band = record.wavetableFreqs[(size_t) bandIndex];
    auto& entry = record.nextWtfxCacheSlot();
    entry.sourcePendingType = record.wtfxPendingType;
    entry.sourcePendingAmount = record.wtfxPendingAmount;
    // Swapping needs samples that belong to the band and an entry with enough memory to hand back.
    // Otherwise the samples are copied or shared and the band keeps its own.
    if (band.lentFrom < 0 && entry.table.capacity() >= (size_t) N && band.table.size() == (size_t) N)
    {
        entry.swapSamples (band);
        // The band now holds the entry's old memory, so the shortcut for silent builds must not
        // take it for zeros.
        band.holdsSilence = false;
    }
    else
        copyBandSamples (entry, band);
    // Comes after the copy above, because returning a loan takes the samples out of the band.
    // After a swap there is no loan and this does nothing.
    returnLentTable (record, band);
    entry.tableLength = band.tableLength;
    entry.rangeBottom = entry.origRangeBottom = band.rangeBottom;
    entry.rangeTop = entry.origRangeTop = band.rangeTop;
    entry.numHarmonics = band.numHarmonics;
    entry.stale = band.stale;
    entry.regenerate = band.regenerate;
    entry.wtfxValue = band.wtfxValue;
    entry.wtfxType = band.wtfxType;
    entry.isWtfxCacheEntry = true;
    record.noteWtfxEntry (entry);
    if (record.wtfxPendingType > 0)
    {
        // The entry's source is named, not copied; it still takes the memory a copy would, so
        // the cache fills exactly as far as the prepared memory lets it.
        if (entry.sourceTable.capacity() < (size_t) N && rendering)
            spareBands.take (entry.sourceTable);
    }
    else if (sourceReplacedNext && entry.sourceTable.capacity() >= (size_t) N && record.naiveTableWtfx.size() == (size_t) N)
        entry.sourceTable.swap (record.naiveTableWtfx);
    else
        copyBandData (entry.sourceTable, record.naiveTableWtfx.data(), record.naiveTableWtfx.size());
    ++changeCounter;
}

void CZIRKWaveTable::fillPendingWtfxCycle (CZIRKWaveTablePosition& rec) noexcept
{
    const int type = rec.wtfxPendingType;
    if (type <= 0)
        return;
    // Cleared first, so the cycle is made once per build and not again at the next call.
    rec.wtfxPendingType = 0;
    if (rec.naiveTableWtfx.capacity() < (size_t) N && rendering && ! spareBands.take (rec.naiveTableWtfx))
        return;
    // As the effect spectrum made it: the cycle through the effect, or silence it keeps.
    rec.naiveTableWtfx.resize ((size_t) N);
    std::copy (rec.naiveTable.begin(), rec.naiveTable.begin() + N, rec.naiveTableWtfx.begin());
    const bool silent = keepsSilence (type) && std::all_of (rec.naiveTable.begin(), rec.naiveTable.begin() + N,
                                                            [] (float x) { return x == 0.0f; });
    if (! silent)
        if (auto fn = getWtfxFunction (type))
            fn (rec.naiveTableWtfx.data(), rec.wtfxPendingAmount);
}

void CZIRKWaveTable::cacheFreqForWtfx (CZIRKWaveTablePosition& record, int bandIndex)
{
    if (bandIndex < 0 || (size_t) bandIndex >= record.wavetableFreqs.size())
        return;
    const juce::ScopedLock sl (lock);
    // A full cache keeps what it holds and takes no more. Clearing it would make what plays next
    // depend on when it filled, which follows how the host's blocks interleave the voices' reads.
    if (record.numWtfxFreqs >= maxBands)
        return;
    // The cache entry gets a real copy of the effect cycle, so a cycle that is only named so far
    // has to be made first.
    fillPendingWtfxCycle (record);
    auto& band = record.wavetableFreqs[(size_t) bandIndex];
    // storeBand copies from the band's own table, so a shared band must have its samples there
    // first.
    band.materialise();
    storeBand (record, band.tableLength, band.table, band.rangeBottom, band.rangeTop, band.numHarmonics, band.stale,
               band.regenerate, band.wtfxValue, band.wtfxType, true, record.naiveTableWtfx);
}

// Twice the phase increment is the top, unless that lies below the band's range; then the range's
// own top is kept. With an increment of 1/256 the top is 0.0078125 for a band starting at 0.005,
// while a band starting at 0.01 keeps its own.
float CZIRKWaveTable::effectBandTop (float rangeBottom, float rangeTop, float inc) noexcept
{
    return (2.0f * inc < rangeBottom) ? rangeTop : 2.0f * inc;
}

// The reciprocal of the top, rounded down: 0.0078125 gives 128. It is limited to 1024 while still
// a float, because converting a huge reciprocal to int would be undefined. A top of zero or less
// gives all 1024.
int CZIRKWaveTable::harmonicsBelow (float top) noexcept
{
    return juce::jlimit (0, 1024, top > 0.0f ? (int) std::min (1024.0f, 1.0f / top) : 1024);
}

// True unless amount and type both match and the band is not marked for regeneration. A deferred
// band carries that mark, so it is built at first use even if its values already match.
bool CZIRKWaveTable::freqNeedsWtfxUpdate (const CZIRKWaveTableFreq& band, float amount, int type) noexcept
{
    const int t = type == CZIRKWaveTableEffects::fmFromNextType ? 0 : type;
    return ! (juce::approximatelyEqual (amount, band.wtfxValue) && t == band.wtfxType && ! band.regenerate);
}

// Marks the list bands only and builds nothing, so the cost is spread over the later reads. The
// effect caches are not touched.
void CZIRKWaveTable::invalidateFreqTables()
{
    for (auto& rec : positions)
        for (auto& band : rec.wavetableFreqs)
            band.regenerate = true;
}

bool CZIRKWaveTable::isConsistent() const
{
    // An empty table also counts as inconsistent, which is one reason why loading zero positions
    // reports failure.
    if (positions.empty() || (int) positions.size() != numPositions.load())
        return false;
    for (size_t i = 0; i < positions.size(); ++i)
    {
        const auto& rec = positions[i];
        if (rec.wtPos != (int) i)
            return false;
        if (rec.numWtfxFreqs < 0 || (size_t) rec.numWtfxFreqs > rec.wavetableFreqsWtfx.size())
            return false;
        for (int b = 0; b < rec.numWtfxFreqs; ++b)
            if (rec.wavetableFreqsWtfx[(size_t) b].table.size() != (size_t) N)
                return false;
    }
    return true;
}

//==============================================================================
void CZIRKWaveTable::prepareChangedPositions()
{
    // Room for a full effect cache in every position (copied records come without it).
    for (auto& rec : positions)
        rec.wavetableFreqsWtfx.reserve ((size_t) maxBands);

    spareBands.topUp (baseSpareBands);

    // Deferred bands do not depend on the wavetable mode; the mode only shapes a band once built.
    for (int p = 0; p < (int) positions.size(); ++p)
        if (positions[(size_t) p].dirty)
            updatePosition (p, false, 0);
}


//==============================================================================
void CZIRKWaveTable::setNaiveTable (int position, std::vector<float> table, bool buildNow, int wtMode)
{
    const juce::ScopedLock sl (lock);
    if (! validIndex (positions, position))
    {
        jassertfalse;
        return;
    }
    // A short cycle is padded with zeros and a long one cut, as the transform reads N samples
    // whatever was passed.
    table.resize ((size_t) N, 0.0f);
    positions[(size_t) position].naiveTable = std::move (table);
    markPositionChanged (position, buildNow, wtMode);
}

void CZIRKWaveTable::markPositionChanged (int position, bool buildNow, int wtMode)
{
    const juce::ScopedLock sl (lock);
    if (! validIndex (positions, position))
    {
        jassertfalse;
        return;
    }
    auto& rec = positions[(size_t) position];
    rec.dirty = true;
    rec.isInitial = false;
    ++changeCounter;
    // The bands are marked before updatePosition runs, because that is where they are refilled.
    // With buildNow false they keep the regenerate mark and get their samples at first use.
    for (auto& band : rec.wavetableFreqs)
    {
        band.stale = true;
        band.regenerate = true;
    }
    updatePosition (position, buildNow, wtMode);
}

void CZIRKWaveTable::setFreqDomainTables (int position, std::vector<std::complex<float>>& spectrum, bool buildNow,
                                          bool clip, int wtMode)
{
    const juce::ScopedLock sl (lock);
    spectrum.resize ((size_t) N);
    // Changes the caller's vector. Only the lower half is kept, so it is doubled to make up for
    // the upper half that synthesis would otherwise add.
    for (int k = 1; k < 1024; ++k)
        spectrum[(size_t) k] *= 2.0f;
    for (int k = 1024; k < N; ++k)
        spectrum[(size_t) k] = {};

    if (! validIndex (positions, position))
        return;
    auto& rec = positions[(size_t) position];
    rec.naiveTableFD = spectrum;
    rec.isInitial = false;
    rec.maxHarmonics = findMaxHarmonics (rec.naiveTableFD);

    const int h = rec.maxHarmonics;
    const auto top = h > 0 ? (float) (twoThirds / h) : 1.0f;
    const bool hasBands = ! rec.wavetableFreqs.empty();
    // Band 0 serves as a workspace: the spectrum is turned into a cycle there and read back below.
    // setNaiveTable then derives the final spectrum and all bands from the normalised or clipped
    // cycle, so the spectrum stored above is only temporary.
    createWaveTableFreq (position, N, 0.0f, top, h, hasBands, 0, wtMode, 0.0f, 0, 0.0f);

    auto& rec2 = positions[(size_t) position];
    std::vector<float> cycle ((size_t) N, 0.0f);
    if (! rec2.wavetableFreqs.empty())
    {
        const auto& first = rec2.wavetableFreqs[0];
        cycle.assign (first.samples(), first.samples() + first.table.size());
    }
    cycle.resize ((size_t) N, 0.0f);

    if (clip)
    {
        for (auto& s : cycle)
            s = std::isnan (s) ? -1.0f : juce::jlimit (-1.0f, 1.0f, s);
    }
    else
    {
        float peak = 0.0f;
        for (auto s : cycle)
            peak = std::max (peak, std::abs (s));
        // Quiet cycles are raised as well as loud ones lowered: a peak of 0.25 multiplies
        // everything by 4. A silent cycle is left alone, which avoids dividing by zero.
        if (peak != 0.0f)
            for (auto& s : cycle)
                s *= 1.0f / peak;
    }
    setNaiveTable (position, std::move (cycle), buildNow, wtMode);
}

bool CZIRKWaveTable::setFromSampleArrays (const SampleSource& source, int wtMode)
{
    const juce::ScopedLock sl (lock);
    clearPositions();
    const int cycles = juce::jlimit (0, maxPositions, source.numCycles);
    addPositions (cycles);
    for (int i = 0; i < cycles; ++i)
        setNaiveTable (i, extractCycle (source, i), true, wtMode);
    // Set last because clearPositions has emptied the name. Cycles beyond maxPositions have been
    // dropped without a failure being reported.
    name = source.name;
    return true;
}

std::vector<float> CZIRKWaveTable::extractCycle (const SampleSource& source, int i)
{
    std::vector<float> cycle ((size_t) N, 0.0f);
    if (i >= 0 && i < source.numCycles)
    {
        const size_t from = (size_t) i * (size_t) N;
        // Stops at the end of the samples and leaves the rest zero. With 5000 samples, cycle 2
        // starts at 4096, gets 904 samples and ends in silence.
        for (size_t k = 0; k < (size_t) N && from + k < source.samples.size(); ++k)
            cycle[k] = source.samples[from + k];
    }
    return cycle;
}

void CZIRKWaveTable::generateWaveform (float* table, int type)
{
    switch (type)
    {
        case 0:
            for (int n = 0; n < N; ++n)
                table[n] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * n / 2048.0);
            break;
        case 1:
            for (int n = 0; n < N; ++n)
            {
                // The factor is 1/2047. The ramp climbs from 0 to about 0.9995 at sample 1023,
                // drops to about -0.9995 at 1024 and returns to 0 at 2047, so the cycle starts and
                // ends at zero.
                const float v = 2.0f * (float) n * 0.0004885198f;
                table[n] = n < 1024 ? v : v - 2.0f;
            }
            break;
        case 2:
            for (int n = 0; n < N; ++n)
            {
                // The quarter-cycle shift makes the triangle start at zero: sample 0 gives 0,
                // sample 512 gives 1 and sample 1536 gives -1.
                const int m = (n + 512) % N;
                table[n] = (float) (1024 - std::abs (m - 1024)) * 0.001953125f - 1.0f;
            }
            break;
        case 3:
            for (int n = 0; n < N; ++n)
                table[n] = n < 1024 ? 1.0f : -1.0f;
            break;
        case 5:
            // A ramp from 0 to just under 1 in the first half, then the negative half of a sine in
            // the second.
            for (int n = 0; n < N; ++n)
                table[n] = n <= 1023 ? (float) n * 0.00048828125f * 2.0f
                                     : (float) std::sin ((double) n * 0.0030679615757712823);
            break;
        default:
            break;
    }
}

void CZIRKWaveTable::squeezeCycleInto (const float* x, float* out, float amount) noexcept
{
    // Amount 0 uses about the full 2048 samples. Amount 128 gives about 1028: the cycle is read
    // through once at about 1.99 samples per step in the first 1027 samples and the rest is
    // silent. Amounts of 257 and more leave no width, so the output is all zero.
    const float w = (257.0f - amount) * 7.9688716f;
    const auto width = (int) w;
    const float step = 2048.0f / w;
    for (int n = 0; n < N; ++n)
    {
        if (n < width)
        {
            const float p = (float) n * step;
            const int i = (int) p;
            const float f = p - (float) i;
            // Both indices wrap, so the last step blends the end of the cycle into its first
            // sample.
            out[n] = (1.0f - f) * x[i & (N - 1)] + f * x[(i + 1) & (N - 1)];
        }
        else
        {
            out[n] = 0.0f;
        }
    }
}

void CZIRKWaveTable::stretchCycleInto (const float* x, float* out, float amount) noexcept
{
    // The cycle is treated as going on from its start up to this length, and the longer piece is
    // fitted into N samples. Amount 255 gives about 2304, which is the cycle plus its first
    // eighth.
    const float L = amount * 1.0039216f + 2048.0f;
    const auto len = (int) L;
    // The extended sequence repeats the cycle, so it is flat exactly when the cycle is.
    bool flat = true;
    for (int i = 1; i < N && flat; ++i)
        flat = ! (x[i] != x[i - 1]);
    // A constant cycle gives silence, not its constant value. The length test keeps the remainders
    // below from dividing by zero with a large negative amount.
    if (flat || len <= 0)
    {
        std::fill (out, out + N, 0.0f);
        return;
    }
    const float step = L * 0.0004885198f;
    for (int n = 0; n < N; ++n)
    {
        const float p = (float) n * step;
        const int i = (int) p;
        const float f = p - (float) i;
        const int a = (i % len) % N;
        const int b = ((i + 1) % len) % N;
        out[n] = (1.0f - f) * x[a] + f * x[b];
    }
}

std::vector<float> CZIRKWaveTable::squeezeCycle (const std::vector<float>& cycle, float amount)
{
    std::vector<float> in (cycle), out ((size_t) N, 0.0f);
    // The helpers read N samples whatever the input size, so the copy is brought to that length
    // first.
    in.resize ((size_t) N, 0.0f);
    squeezeCycleInto (in.data(), out.data(), amount);
    return out;
}

std::vector<float> CZIRKWaveTable::stretchCycle (const std::vector<float>& cycle, float amount)
{
    std::vector<float> in (cycle), out ((size_t) N, 0.0f);
    in.resize ((size_t) N, 0.0f);
    stretchCycleInto (in.data(), out.data(), amount);
    return out;
}

std::vector<float> CZIRKWaveTable::getNaiveTableSqueezed (int step, int position, float scale) const
{
    if (! validIndex (positions, position))
        return std::vector<float> ((size_t) N, 0.0f);
    return squeezeCycle (positions[(size_t) position].naiveTable, (float) step * scale);
}

std::vector<float> CZIRKWaveTable::getNaiveTableStretched (int step, int position, float scale) const
{
    if (! validIndex (positions, position))
        return std::vector<float> ((size_t) N, 0.0f);
    return stretchCycle (positions[(size_t) position].naiveTable, (float) step * scale);
}

//==============================================================================
const std::vector<float>& CZIRKWaveTable::getNaiveTableWithWtfx (int position, int type, float amount, bool force)
{
    if (! validIndex (positions, position))
    {
        jassertfalse;
        return positions.empty() ? workTable : positions[0].naiveTable;
    }
    auto& rec = positions[(size_t) position];
    // Once an effect build has marked the table valid, the display copy is returned whatever type
    // and amount are passed. `force` makes it anew from the arguments. The reference points into
    // the record and changes with the next refresh.
    if (rec.wtfxTableValid && ! force && rec.naiveTableWtfxDisplay.size() == (size_t) N)
        return rec.naiveTableWtfxDisplay;
    if (type == 0 || type == CZIRKWaveTableEffects::fmFromNextType)
        return rec.naiveTable;
    rec.naiveTableWtfxDisplay.assign (rec.naiveTable.begin(), rec.naiveTable.end());
    if (auto fn = getWtfxFunction (type))
        fn (rec.naiveTableWtfxDisplay.data(), amount);
    return rec.naiveTableWtfxDisplay;
}

int CZIRKWaveTable::copyWtfxTablesForDisplay()
{
    for (auto& rec : positions)
    {
        if (rec.wtfxTableChanged)
        {
            busy = 1;
            // The build may have only named its effect cycle, so it is made here before the
            // display copy is taken.
            fillPendingWtfxCycle (rec);
            rec.naiveTableWtfxDisplay.assign (rec.naiveTableWtfx.begin(), rec.naiveTableWtfx.end());
            rec.wtfxTableChanged = false;
            busy = 0;
        }
    }
    return numPositions.load();
}

void CZIRKWaveTable::clearWtfxCaches()
{
    const juce::ScopedLock sl (lock);
    for (auto& rec : positions)
    {
        rec.clearWtfxCache();
        rec.wtfxTableValid = false;
        rec.wtfxTableChanged = false;
        // Without this a later fillPendingWtfxCycle would recreate the cycle that is being
        // cleared.
        rec.wtfxPendingType = 0;
        rec.naiveTableWtfx.clear();
        rec.naiveTableWtfxDisplay.clear();
    }
}

//==============================================================================
void CZIRKWaveTable::writeToValueTree (juce::ValueTree& element)
{
    const juce::ScopedLock sl (lock);
    element.removeAllChildren (nullptr);
    element.removeAllProperties (nullptr);
    element.setProperty ("waveTableName", name, nullptr);
    element.setProperty ("numPositions", numPositions.load(), nullptr);
    for (size_t i = 0; i < positions.size(); ++i)
    {
        const auto& rec = positions[i];
        juce::ValueTree child ("waveTablePosition" + juce::String ((int) i));
        child.setProperty ("isInitial", rec.isInitial, nullptr);
        // An initial position is written without samples, and readFromValueTree then keeps a new
        // record's default cycle for it. Bands are not stored either; they are generated again
        // from the cycles on loading.
        if (! rec.isInitial)
            child.setProperty ("naiveTable", ZIRKHexSampleText::encode (rec.naiveTable.data(), N), nullptr);
        child.setProperty ("maxHarmonics", rec.maxHarmonics, nullptr);
        child.setProperty ("numWaveTableFreqs", rec.numWaveTableFreqs, nullptr);
        child.setProperty ("wtPos", rec.wtPos, nullptr);
        element.appendChild (child, nullptr);
    }
    cachedElement = element.createCopy();
}

bool CZIRKWaveTable::readFromValueTree (const juce::ValueTree& element, int wtMode)
{
    const juce::ScopedLock sl (lock);

    // A stored count beyond the model's limit is refused before anything is allocated.
    const int count = (int) element.getProperty ("numPositions", 0);
    // Refused before clearPositions, so the table keeps its present contents.
    if (count > maxPositions)
        return false;

    busy = 1;
    clearPositions();
    name = element.getProperty ("waveTableName").toString();
    positions.clear();
    changeCounter = 0;
    numPositions = 0;

    auto fail = [this]
    {
        // After a failure the table keeps the records read so far. The count has to match them and
        // busy has to be lowered, since both were changed above.
        numPositions = (int) positions.size();
        busy = 0;
        return false;
    };

    for (int i = 0; i < count; ++i)
    {
        const auto child = element.getChildWithName ("waveTablePosition" + juce::String (i));
        auto rec = makeRecord();
        rec.dirty = true;
        rec.isInitial = (bool) child.getProperty ("isInitial", false);
        if (! rec.isInitial
            && ! ZIRKHexSampleText::decodeWaveTable (child.getProperty ("naiveTable").toString(), rec.naiveTable.data(), N))
            return fail();
        rec.maxHarmonics = (int) child.getProperty ("maxHarmonics", 0);
        rec.numWaveTableFreqs = (int) child.getProperty ("numWaveTableFreqs", 0);
        rec.wtPos = (int) child.getProperty ("wtPos", 0);
        positions.push_back (std::move (rec));
        numPositions = (int) positions.size();
    }

    for (int i = 0; i < count; ++i)
    {
        if (positions[(size_t) i].wtPos != i)
            return fail();
        // Runs once all records are in place. It recomputes the spectrum, the harmonics and the
        // bands from the cycle, so the stored counts hold only until here, and it leaves building
        // the samples to the first use.
        markPositionChanged (i, false, wtMode);
    }
    busy = 0;
    return count > 0 && (int) positions.size() == count && isConsistent();
}
