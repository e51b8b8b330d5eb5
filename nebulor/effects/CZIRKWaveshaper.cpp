/*
 * Distorts a stereo signal with a selectable transfer curve, filters it before or after that
 * curve, and crossfades the result with the input. processBlock hands the sample loop three
 * callbacks; the main one, processStereoSample, steps the smoothers, updates the filters and
 * shapes both channels. Two curves are read from tables built once and shared by all instances,
 * the other two are computed directly. The parameters are created in a late stage, and until then
 * preparation uses fixed cutoffs and processing returns at once.
 */
#include "nebulor/effects/CZIRKWaveshaper.h"

#include "nebulor/effects/ZIRKEffectConverters.h"
#include "nebulor/engine/CZIRKSettings.h"

CZIRKWaveshaper::CZIRKWaveshaper (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree,
                                  CZIRKSettings* settings, int busIndex)
    : CZIRKBusEffect (host, tree, settings, busIndex, "WAVESHAPER", "m_bWaveshaperOnOff")
{
}

const juce::StringArray& CZIRKWaveshaper::getTypeNames()
{
    // The position in this list is the value that shape switches on, with 0 falling to its default
    // branch, so the order must match the cases there.
    static const juce::StringArray names { "HardClip", "Asym", "Sinus", "Tanh" };
    return names;
}

const juce::StringArray& CZIRKWaveshaper::getEqPositionNames()
{
    // processStereoSample tests these positions as numbers: 0 filters ahead of the curve, 1 behind
    // it.
    static const juce::StringArray names { "Pre", "Post" };
    return names;
}

bool CZIRKWaveshaper::init()
{
    for (int c = 0; c < 2; ++c)
    {
        m_highPass[c].clearState();
        m_lowPass[c].clearState();
    }
    // No parameter is read here, since they are created in initCompatibilityParameters5. The two
    // cutoffs equal the parameter defaults, the widest band on offer.
    setHighPass (50.0f);
    setLowPass (18000.0f);
    reset();
    return true;
}

// The waveshaper came last: its whole set is created after every other parameter.
void CZIRKWaveshaper::initCompatibilityParameters5()
{
    initParameters();
}

void CZIRKWaveshaper::initParameters()
{
    const juce::NormalisableRange<float> filterRange (50.0f, 18000.0f, 0.001f, 0.3f);
    const juce::NormalisableRange<float> gain (0.0f, 200.0f);

    addOnOffParameter (&m_pOnOff, "Waveshaper effect on / off");
    addParameter (&m_pDryWet, "m_fWaveshaperDryWet", "Waveshaper dry / wet (no effect - full effect)", "DryWet", 1, ZIRKEffectDest::waveshaperDryWet,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 10.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pType, "m_uWaveshaperType", "Waveshaper type", "Type", 2, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (0.0f, 3.0f, 1.0f), 0.0f,
                  [] (float value) { return effectListIndexToText (getTypeNames(), value); },
                  [] (const juce::String& text) { return textToEffectListIndex (getTypeNames(), text); });
    addParameter (&m_pPreGain, "m_fWaveshaperPreGain", "Waveshaper pre-gain", "PreGain", 3, ZIRKEffectDest::waveshaperPreGain, gain, 100.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pLowCut, "m_fWaveshaperLowcut", "Waveshaper lowcut frequency", "Lowcut", 4, ZIRKEffectDest::waveshaperLowcut,
                  filterRange, 50.0f, floatValueToText, textToFloatValue);
    addParameter (&m_pHighCut, "m_fWaveshaperHighcut", "Waveshaper highcut frequency", "Highcut", 5, ZIRKEffectDest::waveshaperHighcut,
                  filterRange, 18000.0f, floatValueToText, textToFloatValue);
    addParameter (&m_pPrePostEq, "m_uWaveshaperPrePostEq", "Waveshaper pre / post EQ", "EQ", 6, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), 0.0f,
                  [] (float value) { return effectListIndexToText (getEqPositionNames(), value); },
                  [] (const juce::String& text) { return textToEffectListIndex (getEqPositionNames(), text); });
    addParameter (&m_pDrive, "m_fWaveshaperDrive", "Waveshaper drive (pre gain before waveshaping)", "Drive", 7, ZIRKEffectDest::waveshaperDrive,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 30.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pGain, "m_fWaveshaperGain", "Waveshaper output gain", "Gain", 8, ZIRKEffectDest::waveshaperGain, gain, 100.0f,
                  floatValueToText, textToFloatValue);
}

namespace
{
constexpr double sqrt2 = 1.4142135623730951;
constexpr int tableSize = 1024;

// Both tables have input zero at index 512. The lookup scale sets how many entries one unit of
// input spans: 32 for asym, which thus covers about -16 to 16, and 256 for sine, which covers -2
// to 2.
struct ShaperTables
{
    float asym[tableSize];
    float sine[tableSize];

    ShaperTables()
    {
        for (int k = 0; k < tableSize; ++k)
        {
            const double x = (k - 512) / 32.0 + 0.5;
            // The subtracted constant is the value of the fraction at x = 0.5, so silence at k =
            // 512 maps to zero. Upwards the curve levels off near 0.51, while downwards it keeps
            // growing, to about -22.7 at k = 0.
            asym[k] = (float) ((std::exp (x) - std::exp (-1.2 * x)) / (std::exp (x) + std::exp (-x)) - 0.4877103173146575);
            // The table holds one full cycle. An input of 1 lands on index 768, the peak of 1; an
            // input of 2 wraps round to zero, so louder input folds back instead of clipping.
            sine[k] = (float) std::sin ((k - 512) * juce::MathConstants<double>::twoPi / tableSize);
        }
    }
};

// Built on the first call; C++ lets just one thread run the initialisation of a local static while
// others wait.
const ShaperTables& shaperTables()
{
    static const ShaperTables tables;
    return tables;
}

float lookup (const float* table, float a, float scale, bool wrap)
{
    float u = a * scale + 512.0f;
    // Only NaN differs from itself; it is sent to the centre entry, where both curves are zero.
    if (! (u == u))
        u = 512.0f;
    // Converting a float beyond the range of int is undefined, so the position is limited before
    // the cast.
    u = juce::jlimit (-1.0e7f, 1.0e7f, u);
    // Rounding to the nearest entry puts t between -0.5 and 0.5. For u = 513.6, j is 514 and t
    // about -0.4, and the line through entries 514 and 515 is extended back to u.
    int j = (int) std::nearbyint (u);
    const float t = u - (float) j;
    // Wrapping masks the index, which also works for negatives: -1 becomes 1023. Otherwise j stops
    // at 1022, so that j + 1 is still the last entry and does not wrap to the first.
    if (wrap)
        j = juce::jlimit (-32768, 32767, j) & (tableSize - 1);
    else
        j = juce::jlimit (0, tableSize - 2, j);
    return table[(j + 1) & (tableSize - 1)] * t + table[j & (tableSize - 1)] * (1.0f - t);
}

float shape (int type, float a)
{
    switch (type)
    {
        case 1: return lookup (shaperTables().asym, a, 32.0f, false);
        case 2: return lookup (shaperTables().sine, a, 256.0f, true);
        case 3:
        {
            // A rational approximation of tanh that avoids the exponentials. It reaches exactly 1
            // at a = 3 (3 * 36 / 108) and would then grow further, hence the limit on the next
            // line.
            const float s = a * (a * a + 27.0f) / (9.0f * a * a + 27.0f);
            return juce::jmax (juce::jmin (s, 1.0f), -1.0f);
        }
        default: return juce::jlimit (-1.0f, 1.0f, a);
    }
}

} // namespace

void CZIRKWaveshaper::setHighPass (float frequency)
{
    // Builds the tables now, as init comes through here, so that the first shaped sample does not
    // have to compute them on the audio thread.
    shaperTables();
    const double K = CZIRKBiQuad::cornerTan (frequency, sampleRate);
    m_highPass[0].setSecondOrderHighPass (K, sqrt2 * K);
    m_highPass[1].copyCoefficients (m_highPass[0]);
}

void CZIRKWaveshaper::setLowPass (float frequency)
{
    const double K = CZIRKBiQuad::cornerTan (frequency, sampleRate);
    m_lowPass[0].setSecondOrderLowPass (K, sqrt2 * K);
    m_lowPass[1].copyCoefficients (m_lowPass[0]);
}

void CZIRKWaveshaper::reset()
{
    for (int c = 0; c < 2; ++c)
    {
        m_highPass[c].clearState();
        m_lowPass[c].clearState();
    }
    restartFadeIn();
}

void CZIRKWaveshaper::prepareToPlay (double, int blockSize)
{
    samplesPerBlock = blockSize;
    for (auto* smoother : { &m_dryWet, &m_drive, &m_highCut, &m_lowCut, &m_gain, &m_preGain })
        smoother->reset ((double) sampleRate, 0.02);
    // The filters start from the current cutoffs, so values set before preparing are heard.
    if (m_pOnOff != nullptr)
    {
        m_dryWet.setCurrentAndTargetValue (m_pDryWet->load());
        m_drive.setCurrentAndTargetValue (m_pDrive->load());
        m_highCut.setCurrentAndTargetValue (m_pHighCut->load());
        m_lowCut.setCurrentAndTargetValue (m_pLowCut->load());
        m_gain.setCurrentAndTargetValue (m_pGain->load());
        m_preGain.setCurrentAndTargetValue (m_pPreGain->load());
        // Needed because processStereoSample sets the filters only while a cutoff ramps, and the
        // smoothers have just been loaded as settled.
        setHighPass (m_lowCut.getCurrentValue());
        setLowPass (m_highCut.getCurrentValue());
    }
    else
    {
        setHighPass (50.0f);
        setLowPass (18000.0f);
    }
    reset();
}

// Steps the smoothers once per stereo pair, so both channels get the same settings. It must run
// once per sample for the ramps to keep their length.
void CZIRKWaveshaper::processStereoSample (float inL, float inR, float& yL, float& yR)
{
    m_dryWet.setTargetValue (modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::waveshaperDryWet, m_modContext));
    const float m = m_dryWet.getNextValue();
    m_drive.setTargetValue (modulatedValue (m_settings, m_pDrive, ZIRKEffectDest::waveshaperDrive, m_modContext));
    const float r = m_drive.getNextValue();
    m_preGain.setTargetValue (modulatedValue (m_settings, m_pPreGain, ZIRKEffectDest::waveshaperPreGain, m_modContext));
    const float p = m_preGain.getNextValue();
    m_lowCut.setTargetValue (modulatedValue (m_settings, m_pLowCut, ZIRKEffectDest::waveshaperLowcut, m_modContext));
    if (m_lowCut.isSmoothing())
        setHighPass (m_lowCut.getNextValue());
    m_highCut.setTargetValue (modulatedValue (m_settings, m_pHighCut, ZIRKEffectDest::waveshaperHighcut, m_modContext));
    if (m_highCut.isSmoothing())
        setLowPass (m_highCut.getNextValue());

    const float in[2] = { inL, inR };
    const int eqPosition = (int) m_pPrePostEq->load();
    const int type = (int) m_pType->load();
    // As a power of ten, drive 0 gives a gain of 1, 30 about 2.3 and 100 about 15.8, which makes
    // equal steps of the control equal steps in decibels.
    const float d = m_drivePow (0.012f * r);
    // Wet share from fade count and percent: a count of 2000 with a setting of 10 gives 0.1. As
    // the fade starts from zero, the effect enters from the plain input.
    const float w = (float) fadeCounter.load() * m * 0.000005f;
    float out[2];

    for (int c = 0; c < 2; ++c)
    {
        float x = p * in[c] * 0.01f;
        if (eqPosition == 0)
            x = m_lowPass[c].processSample (m_highPass[c].processSample (x));
        float s = shape (type, d * x);
        if (eqPosition == 1)
            s = m_lowPass[c].processSample (m_highPass[c].processSample (s));
        // The dry part uses the raw input, so pre-gain, drive and filters colour only the wet
        // part.
        out[c] = (1.0f - w) * in[c] + w * s;
    }
    yL = out[0];
    yR = out[1];
}

void CZIRKWaveshaper::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    // A missing on/off pointer means the parameters do not exist yet. In these cases the buffer
    // passes through unchanged.
    if (isFullyOff() || m_pOnOff == nullptr || buffer.getNumChannels() < 2)
        return;
    processStereoWithOutputGain (
        buffer, numSamples, m_modContext,
        [this] (float inL, float inR, float& yL, float& yR) { processStereoSample (inL, inR, yL, yR); },
        [this]
        {
            // The output gain has its own callback because it applies after the dry and wet mix,
            // on the parameter's scale where 100 is the default.
            m_gain.setTargetValue (modulatedValue (m_settings, m_pGain, ZIRKEffectDest::waveshaperGain, m_modContext));
            return m_gain.getNextValue();
        },
        [this] { reset(); });
}
