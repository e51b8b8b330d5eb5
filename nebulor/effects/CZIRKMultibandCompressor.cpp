/*
 * Splits the stereo signal into low, mid and high bands, compresses each with its own threshold,
 * ratio, makeup gain, attack and release, and sums them again. processBlock cuts the host block
 * into chunks that fit the buffers sized by prepareToPlay. For each chunk, processChunk filters
 * the bands, has computeBandGain fill a gain curve per band, applies it and fades the sum.
 * Crossover frequencies move only where a control cell starts, so samples before that point must
 * be filtered with the old coefficients first. Filter states, detectors and smoothers carry over
 * from chunk to chunk.
 */
#include "nebulor/effects/CZIRKMultibandCompressor.h"

#include "nebulor/effects/ZIRKEffectConverters.h"
#include "nebulor/engine/CZIRKSettings.h"

CZIRKMultibandCompressor::CZIRKMultibandCompressor (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree,
                                                    CZIRKSettings* settings, int busIndex)
    : CZIRKBusEffect (host, tree, settings, busIndex, "COMPRESSOR", "m_bMBCompOffOn")
{
    // Holds the addresses of the member pointers, not their values: the pointers are still null
    // here, and initParameters fills them later. That is why the bands dereference twice.
    std::atomic<float>** values[3][5] = {
        { &m_pThresholdLow, &m_pRatioLow, &m_pGainLow, &m_pAttackLow, &m_pReleaseLow },
        { &m_pThresholdMid, &m_pRatioMid, &m_pGainMid, &m_pAttackMid, &m_pReleaseMid },
        { &m_pThresholdHigh, &m_pRatioHigh, &m_pGainHigh, &m_pAttackHigh, &m_pReleaseHigh },
    };
    for (int b = 0; b < 3; ++b)
    {
        m_bands[b].thresholdValue = values[b][0];
        m_bands[b].ratioValue = values[b][1];
        m_bands[b].gainValue = values[b][2];
        m_bands[b].attackValue = values[b][3];
        m_bands[b].releaseValue = values[b][4];
    }
}

bool CZIRKMultibandCompressor::init()
{
    initParameters();
    restartFadeIn();
    return true;
}

void CZIRKMultibandCompressor::initParameters()
{
    const juce::NormalisableRange<float> threshold (-60.0f, -0.0001f);
    // The skew of 0.3 gives low ratios most of the travel: the middle of the control is about
    // 10.8:1. The minimum of 1 also keeps the division in computeBandGain away from zero.
    const juce::NormalisableRange<float> ratio (1.0f, 100.0f, 0.000001f, 0.3f);
    const juce::NormalisableRange<float> attack (0.1f, 80.0f);
    const juce::NormalisableRange<float> release (0.1f, 1000.0f);
    const juce::NormalisableRange<float> gain (0.0f, 40.0f);

    auto hzToText = [] (float value) { return valueWithUnitToText (value, " Hz"); };
    auto dbToText = [] (float value) { return valueWithUnitToText (value, " dB"); };
    auto ratioToUnitText = [] (float value) { return valueWithUnitToText (value, " :1"); };
    auto msToText = [] (float value) { return valueWithUnitToText (value, " ms"); };

    addOnOffParameter (&m_pOnOff, "Compressor on / off");
    // The low crossover ends at 4000 Hz and the high one starts at 5000 Hz, so the two parameter
    // settings cannot cross.
    addParameter (&m_pLowCrossover, "m_fMBCompFcLow", "Compressor low band cut frequency (hz)", "Lo(Hz)", 1, ZIRKEffectDest::compressorLowCrossover,
                  juce::NormalisableRange<float> (50.0f, 4000.0f), 1500.0f,
                  hzToText, textToFloatValue);
    addParameter (&m_pHighCrossover, "m_fMBCompFcHigh", "Compressor high band cut frequency (hz)", "Hi(Hz)", 2, ZIRKEffectDest::compressorHighCrossover,
                  juce::NormalisableRange<float> (5000.0f, 10000.0f), 6700.0f,
                  hzToText, textToFloatValue);

    // Attack and release are only read through their value pointers: no listener.
    addParameter (&m_pThresholdLow, "m_fMBCompThresholdLB", "Compressor threshold low band (dB)", "Thres", 3, ZIRKEffectDest::compressorThresholdLB,
                  threshold, -40.0f, dbToText, textToFloatValue);
    addParameter (&m_pRatioLow, "m_fMBCompRatioLB", "Compressor ratio low band (:1)", "Ratio", 4, ZIRKEffectDest::compressorRatioLB,
                  ratio, 40.0f, ratioToUnitText, textToFloatValue);
    addParameter (&m_pAttackLow, "m_fMBCompAttackLB", "Attack low band (ms)", "Atk", 5, ZIRKEffectDest::none,
                  attack, 4.0f, msToText, textToFloatValue, continuous.withoutListener());
    addParameter (&m_pReleaseLow, "m_fMBCompReleaseLB", "Release low band (ms)", "Rel", 6, ZIRKEffectDest::none,
                  release, 4.0f, msToText, textToFloatValue, continuous.withoutListener());
    addParameter (&m_pGainLow, "m_fMBCompGainLB", "Compressor gain low band (dB)", "LowGain", 7, ZIRKEffectDest::compressorGainLB,
                  gain, 14.0f, dbToText, textToFloatValue);

    addParameter (&m_pThresholdMid, "m_fMBCompThresholdMB", "Compressor threshold mid band (dB)", "Thres", 8, ZIRKEffectDest::compressorThresholdMB,
                  threshold, -10.0f, dbToText, textToFloatValue);
    addParameter (&m_pRatioMid, "m_fMBCompRatioMB", "Compressor ratio mid band (:1)", "Ratio", 9, ZIRKEffectDest::compressorRatioMB,
                  ratio, 25.0f, ratioToUnitText, textToFloatValue);
    addParameter (&m_pAttackMid, "m_fMBCompAttackMB", "Attack mid band (ms)", "Atk", 10, ZIRKEffectDest::none,
                  attack, 4.0f, msToText, textToFloatValue, continuous.withoutListener());
    addParameter (&m_pReleaseMid, "m_fMBCompReleaseMB", "Release mid band (ms)", "Rel", 11, ZIRKEffectDest::none,
                  release, 4.0f, msToText, textToFloatValue, continuous.withoutListener());
    addParameter (&m_pGainMid, "m_fMBCompGainMB", "Compressor gain mid band (dB)", "MidGain", 12, ZIRKEffectDest::compressorGainMB,
                  gain, 8.0f, dbToText, textToFloatValue);

    addParameter (&m_pThresholdHigh, "m_fMBCompThresholdHB", "Compressor threshold high band (dB)", "Thres", 13, ZIRKEffectDest::compressorThresholdHB,
                  threshold, -40.0f, dbToText, textToFloatValue);
    addParameter (&m_pRatioHigh, "m_fMBCompRatioHB", "Compressor ratio high band (:1)", "Ratio", 14, ZIRKEffectDest::compressorRatioHB,
                  ratio, 55.0f, ratioToUnitText, textToFloatValue);
    addParameter (&m_pAttackHigh, "m_fMBCompAttackHB", "Attack high band (ms)", "Atk", 15, ZIRKEffectDest::none,
                  attack, 4.0f, msToText, textToFloatValue, continuous.withoutListener());
    addParameter (&m_pReleaseHigh, "m_fMBCompReleaseHB", "Release high band (ms)", "Rel", 16, ZIRKEffectDest::none,
                  release, 4.0f, msToText, textToFloatValue, continuous.withoutListener());
    addParameter (&m_pGainHigh, "m_fMBCompGainHB", "Compressor gain high band (dB)", "HighGain", 17, ZIRKEffectDest::compressorGainHB,
                  gain, 10.0f, dbToText, textToFloatValue);
}

namespace
{
// The square root of 2, the damping term of a second-order Butterworth section in both coefficient
// formulas below.
constexpr double butterworthQ = 1.4142135623730951;

// tan() of a frequency at or above half the rate has no meaning; stay just below it.
double limitBelowNyquist (double frequency, double rate)
{
    // At a rate of 8000 a 6700 Hz crossover becomes 3920 Hz. The lower limit of 1 Hz keeps 1 / tan
    // finite in setLowPass.
    return juce::jlimit (1.0, rate * 0.49, frequency);
}
} // namespace

// Second-order Butterworth low-pass by the bilinear transform. The four feed-forward parts sum to
// 4c, as does the denominator at 0 Hz, so the lows pass at gain 1.
void CZIRKMultibandCompressor::Section::setLowPass (double frequency, double rate)
{
    const double n = 1.0 / std::tan (juce::MathConstants<double>::pi * limitBelowNyquist (frequency, rate) / rate);
    const double c = 1.0 / (1.0 + butterworthQ * n + n * n);
    b0 = (float) c;
    b1 = (float) (2.0 * c);
    b2 = (float) c;
    a1 = (float) (2.0 * c * (1.0 - n * n));
    a2 = (float) (c * (1.0 - butterworthQ * n + n * n));
}

// The mirrored form: n is the tangent itself rather than its inverse, and b1 is negative, so the
// feed-forward parts cancel at 0 Hz.
void CZIRKMultibandCompressor::Section::setHighPass (double frequency, double rate)
{
    const double n = std::tan (juce::MathConstants<double>::pi * limitBelowNyquist (frequency, rate) / rate);
    const double c = 1.0 / (1.0 + butterworthQ * n + n * n);
    b0 = (float) c;
    b1 = (float) (-2.0 * c);
    b2 = (float) c;
    a1 = (float) (2.0 * c * (n * n - 1.0));
    a2 = (float) (c * (1.0 - butterworthQ * n + n * n));
}

// Filters in place and clears tiny states at control cell ends only, so the result does not depend
// on where a run is cut. With n = 100, toFirstCellEnd = 20 and cell = 32 the inner loop stops at
// 20, 52, 84 and 100.
void CZIRKMultibandCompressor::Section::processSamplesGuarded (float* samples, int n, int toFirstCellEnd, int cell)
{
    for (int i = 0, end = juce::jmin (n, toFirstCellEnd); i < n; end = juce::jmin (n, end + cell))
    {
        for (; i < end; ++i)
        {
            const float x = samples[i];
            float y = b0 * x + s1;
            // Zeroed before y enters the states; otherwise one NaN would stay in the recursion for
            // good.
            if (std::isnan (y))
                y = 0.0f;
            samples[i] = y;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
        }
        // The run ended inside a cell, so the states are left as they are for the next run to
        // continue. In the example above this happens at 100.
        if (i < toFirstCellEnd || (i - toFirstCellEnd) % cell != 0)
            break;
        if (std::abs (s1) < 1.0e-8f) s1 = 0.0f;
        if (std::abs (s2) < 1.0e-8f) s2 = 0.0f;
    }
}

// Groups 0 and 1 are the two sides of the low crossover: low-pass for the low band, high-pass for
// the mid band. They must change together, or the bands would overlap or leave a gap.
void CZIRKMultibandCompressor::setLowCrossoverCoefficients (double frequency)
{
    for (int k = 0; k < 4; ++k)
    {
        m_sections[0][k].setLowPass (frequency, sampleRate);
        m_sections[1][k].setHighPass (frequency, sampleRate);
    }
}

// Group 2 closes the mid band at the top and group 3 opens the high band at the same frequency.
void CZIRKMultibandCompressor::setHighCrossoverCoefficients (double frequency)
{
    for (int k = 0; k < 4; ++k)
    {
        m_sections[3][k].setHighPass (frequency, sampleRate);
        m_sections[2][k].setLowPass (frequency, sampleRate);
    }
}

void CZIRKMultibandCompressor::updateLowCrossover()
{
    // getNextValue also moves the ramp on by one sample, which stepCrossovers allows for.
    setLowCrossoverCoefficients (m_lowCrossover.getNextValue());
}

void CZIRKMultibandCompressor::updateHighCrossover()
{
    setHighCrossoverCoefficients (m_highCrossover.getNextValue());
}

void CZIRKMultibandCompressor::prepareToPlay (double, int blockSize)
{
    samplesPerBlock = blockSize;
    const double rate = sampleRate;
    m_lowCrossover.reset (rate, 0.02);
    m_highCrossover.reset (rate, 0.02);

    // Blocks longer than maxChunk are split in processBlock, so the buffers need only one chunk; a
    // block size of 0 still gets room for one sample.
    const int capacity = juce::jlimit (1, maxChunk, blockSize);
    // Left and right for each band, in the order low, mid, high.
    m_bandBuffers.setSize (6, capacity, false, false, true);
    m_detectorInput.assign ((size_t) capacity, 0.0f);

    for (auto& band : m_bands)
    {
        for (auto* smoother : { &band.threshold, &band.ratio, &band.gain })
            smoother->reset (rate, 0.02);
        // The inner pointer is null as long as no parameters have been added.
        if (*band.thresholdValue != nullptr)
        {
            band.threshold.setCurrentAndTargetValue ((*band.thresholdValue)->load());
            band.ratio.setCurrentAndTargetValue ((*band.ratioValue)->load());
            band.gain.setCurrentAndTargetValue ((*band.gainValue)->load());
        }
        band.gains.assign ((size_t) capacity, 0.0f);
        // 0 dB of gain reduction, so compression builds up from nothing.
        band.detector = 0.0f;
    }

    restartFadeIn();

    // The crossovers start where they are set: a ramp up from 0 Hz would pass the whole signal
    // through the high band for the first 20 ms after every preparation.
    if (m_pLowCrossover != nullptr)
    {
        m_lowCrossover.setCurrentAndTargetValue (m_pLowCrossover->load());
        m_highCrossover.setCurrentAndTargetValue (m_pHighCrossover->load());
    }
    updateLowCrossover();
    updateHighCrossover();
}

// Turns the detector signal d into one gain factor per sample in band.gains. The smoothing works
// on the gain reduction in dB, not on the level, and band.detector carries it between calls.
void CZIRKMultibandCompressor::computeBandGain (Band& band, const float* d, int n)
{
    const double s = (double) sampleRate * 0.001;
    // Share of the old value kept per sample: 4 ms at 48000 Hz is 192 samples, giving exp(-1 /
    // 192), about 0.995. The 0.1 ms minimum of the ranges keeps the divisor above 0.
    const float alphaA = (float) std::exp (-1.0 / ((double) (*band.attackValue)->load() * s));
    const float alphaR = (float) std::exp (-1.0 / ((double) (*band.releaseValue)->load() * s));
    // Threshold, ratio and makeup destinations of the low, mid and high band.
    static constexpr int destinations[3][3] = { { ZIRKEffectDest::compressorThresholdLB, ZIRKEffectDest::compressorRatioLB, ZIRKEffectDest::compressorGainLB },
                                                { ZIRKEffectDest::compressorThresholdMB, ZIRKEffectDest::compressorRatioMB, ZIRKEffectDest::compressorGainMB },
                                                { ZIRKEffectDest::compressorThresholdHB, ZIRKEffectDest::compressorRatioHB, ZIRKEffectDest::compressorGainHB } };
    // The band's number comes from its address, so the argument must be an element of m_bands and
    // not a copy.
    const auto& dest = destinations[juce::jlimit (0, 2, (int) (&band - m_bands))];
    // The caller sets sampleIndex to the chunk's place in the block, so modulation is read at the
    // right sample in later chunks too.
    const int firstFrame = m_modContext.sampleIndex;

    for (int i = 0; i < n; ++i)
    {
        m_modContext.sampleIndex = firstFrame + i;
        band.threshold.setTargetValue (modulatedValue (m_settings, *band.thresholdValue, dest[0], m_modContext));
        band.ratio.setTargetValue (modulatedValue (m_settings, *band.ratioValue, dest[1], m_modContext));
        band.gain.setTargetValue (modulatedValue (m_settings, *band.gainValue, dest[2], m_modContext));
        const float T = band.threshold.getNextValue();
        const float Q = band.ratio.getNextValue();
        const float G = band.gain.getNextValue();

        const float x = std::abs (d[i]);
        // Floored at -120 dB, since the logarithm of 0 is minus infinity.
        const float xG = x >= 0.000001f ? 20.0f * std::log10 (x) : -120.0f;
        // Above the threshold only 1 / Q of the excess remains: with T = -40, Q = 40 and a level
        // of -20 dB, yG is -39.5 and the reduction xL is 19.5 dB.
        const float yG = xG >= T ? T + (xG - T) / Q : xG;
        const float xL = xG - yG;
        const float y = band.detector;
        // Attack applies while the reduction has to grow, release while it shrinks.
        const float yL = xL > y ? alphaA * y + (1.0f - alphaA) * xL : alphaR * y + (1.0f - alphaR) * xL;
        // Makeup minus reduction, from dB to a factor: G = 14 and a settled 19.5 dB give -5.5 dB,
        // about 0.53.
        band.gains[(size_t) i] = (float) std::pow (10.0, ((double) G - (double) yL) * 0.05);
        band.detector = yL;
    }
}

// Only moves the targets and reports whether either crossover is ramping. The coefficients stay
// untouched, so the caller can still filter the pending samples with them.
bool CZIRKMultibandCompressor::readCrossoverTargets (int sampleIndex)
{
    m_modContext.sampleIndex = sampleIndex;
    m_lowCrossover.setTargetValue (modulatedValue (m_settings, m_pLowCrossover, ZIRKEffectDest::compressorLowCrossover, m_modContext));
    m_highCrossover.setTargetValue (modulatedValue (m_settings, m_pHighCrossover, ZIRKEffectDest::compressorHighCrossover, m_modContext));
    return m_lowCrossover.isSmoothing() || m_highCrossover.isSmoothing();
}

void CZIRKMultibandCompressor::stepCrossovers()
{
    // Crossovers move once per control cell while ramping (once per block before) and land
    // exactly on the target.
    const int cell = controlCellLength();
    if (m_lowCrossover.isSmoothing())
    {
        updateLowCrossover();
        // updateLowCrossover used one ramp step, so this completes the cell. If the ramp ends
        // within it, the coefficients are set once more from the target; no later cell would
        // correct them, because isSmoothing is then false.
        m_lowCrossover.skip (cell - 1);
        if (! m_lowCrossover.isSmoothing())
            setLowCrossoverCoefficients (m_lowCrossover.getTargetValue());
    }
    if (m_highCrossover.isSmoothing())
    {
        updateHighCrossover();
        m_highCrossover.skip (cell - 1);
        if (! m_highCrossover.isSmoothing())
            setHighCrossoverCoefficients (m_highCrossover.getTargetValue());
    }
}

// Runs n samples from block position from through all four section groups with the present
// coefficients.
void CZIRKMultibandCompressor::processSections (int from, int n, int chunkStart)
{
    // Happens when a crossover moves right at the start of a chunk and nothing is pending.
    if (n <= 0)
        return;
    const int cell = controlCellLength();
    const int toFirstCellEnd = cell - cellOffset (from);
    // from counts within the host block, but the band buffers start at the chunk.
    const int k = from - chunkStart;
    // The mid channels appear twice because groups 1 and 2 run over them in turn, high-pass then
    // low-pass, which makes the band.
    float* const runs[4][2] = { { m_bandBuffers.getWritePointer (0) + k, m_bandBuffers.getWritePointer (1) + k },
                                { m_bandBuffers.getWritePointer (2) + k, m_bandBuffers.getWritePointer (3) + k },
                                { m_bandBuffers.getWritePointer (2) + k, m_bandBuffers.getWritePointer (3) + k },
                                { m_bandBuffers.getWritePointer (4) + k, m_bandBuffers.getWritePointer (5) + k } };
    for (int group = 0; group < 4; ++group)
        for (int ch = 0; ch < 2; ++ch)
        {
            // Two equal sections in series per channel give a fourth-order slope, with each side 6
            // dB down at the crossover.
            m_sections[group][2 * ch].processSamplesGuarded (runs[group][ch], n, toFirstCellEnd, cell);
            m_sections[group][2 * ch + 1].processSamplesGuarded (runs[group][ch], n, toFirstCellEnd, cell);
        }
}

void CZIRKMultibandCompressor::processChunk (float* left, float* right, int n, int chunkStart)
{
    float* lowL = m_bandBuffers.getWritePointer (0);
    float* lowR = m_bandBuffers.getWritePointer (1);
    float* midL = m_bandBuffers.getWritePointer (2);
    float* midR = m_bandBuffers.getWritePointer (3);
    float* highL = m_bandBuffers.getWritePointer (4);
    float* highR = m_bandBuffers.getWritePointer (5);
    for (float* dest : { lowL, midL, highL })
        juce::FloatVectorOperations::copy (dest, left, n);
    for (float* dest : { lowR, midR, highR })
        juce::FloatVectorOperations::copy (dest, right, n);

    // The crossovers' coefficients change only where a cell starts: the sections run in one pass
    // over the cells that keep them.
    int pending = chunkStart;
    // With a chunk of 256 and a crossover moving at sample 64, samples 0 to 63 are filtered first,
    // then the coefficients step, and the rest waits for the next change or the call after the
    // loop.
    forEachControlCell (chunkStart, n, [&] (int start, int, bool startsCell)
    {
        if (startsCell && readCrossoverTargets (start))
        {
            processSections (pending, start - pending, chunkStart);
            pending = start;
            stepCrossovers();
        }
    });
    processSections (pending, chunkStart + n - pending, chunkStart);

    float* bandChannels[3][2] = { { lowL, lowR }, { midL, midR }, { highL, highR } };
    for (int b = 0; b < 3; ++b)
    {
        float* d = m_detectorInput.data();
        // Both channels share one detector, the mean of left and right, and so get the same gain;
        // the stereo balance within a band is kept.
        for (int i = 0; i < n; ++i)
            d[i] = 0.5f * bandChannels[b][0][i] + 0.5f * bandChannels[b][1][i];
        // Set again for each band, as both the crossover reads and computeBandGain leave the index
        // elsewhere.
        m_modContext.sampleIndex = chunkStart;
        computeBandGain (m_bands[b], d, n);
        juce::FloatVectorOperations::multiply (bandChannels[b][0], m_bands[b].gains.data(), n);
        juce::FloatVectorOperations::multiply (bandChannels[b][1], m_bands[b].gains.data(), n);
    }

    // The fade's gain sample by sample: a ramp over the chunk would stretch a fade that ends
    // inside it over the whole chunk, so the fade would last as long as the host's block.
    for (int i = 0; i < n; ++i)
    {
        // The whole output is scaled, so the effect fades in from silence and not from the dry
        // signal; a counter of 1000 gives half level.
        const float g = (float) fadeCounter.load() * 0.0005f;
        stepOnOffFade();
        left[i] = (lowL[i] + midL[i] + highL[i]) * g;
        right[i] = (lowR[i] + midR[i] + highR[i]) * g;
    }
}

void CZIRKMultibandCompressor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (isFullyOff() || m_pOnOff == nullptr || buffer.getNumChannels() < 2)
        return;
    juce::ScopedNoDenormals noDenormals;
    m_modContext.voiceNo = modulationVoice();
    m_modContext.sampleIndex = 0;

    // Switching off is immediate: the fade only runs while the parameter says on.
    if (m_pOnOff->load() != 1.0f)
        return;

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    // Zero until prepareToPlay has run; without the return below, the loop would never advance.
    const int capacity = m_bandBuffers.getNumSamples();
    if (capacity == 0)
        return;
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    // With a capacity of 256, a block of 1000 runs as 256, 256, 256 and 232 samples. start is
    // passed along so that modulation and control cells keep their place in the block.
    for (int start = 0; start < numSamples; start += capacity)
        processChunk (left + start, right + start, juce::jmin (capacity, numSamples - start), start);
}
