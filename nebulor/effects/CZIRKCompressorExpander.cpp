/*
 * Measures the level of each channel in dB, derives a gain reduction from threshold and ratio,
 * smooths it with attack and release, and mixes the result with the dry signal. init creates the
 * parameters, whose value pointers prepareToPlay and processBlock then read; prepareToPlay sizes
 * the ramps and clears the detectors. Between blocks only the envelope, the smoothed reduction,
 * the control smoothers and the on/off fade carry over. Everything runs at the sampleRate member,
 * which has to be set before preparing.
 */
#include "nebulor/effects/CZIRKCompressorExpander.h"

#include "nebulor/effects/ZIRKEffectConverters.h"
#include "nebulor/engine/CZIRKSettings.h"

CZIRKCompressorExpander::CZIRKCompressorExpander (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree,
                                                  CZIRKSettings* settings, int busIndex)
    : CZIRKBusEffect (host, tree, settings, busIndex, "LIMITER / GATE", "m_bLimiterOffOn")
{
}

// The position in this list is the parameter's value: processBlock takes 1 as the gate and
// anything else as the limiter. Reordering the names would change what each one selects.
const juce::StringArray& CZIRKCompressorExpander::getModeNames()
{
    static const juce::StringArray names { "Limiter", "Noise gate" };
    return names;
}

bool CZIRKCompressorExpander::init()
{
    initParameters();
    restartFadeIn();
    return true;
}

void CZIRKCompressorExpander::initParameters()
{
    auto dbToText = [] (float value) { return valueWithUnitToText (value, " dB"); };
    auto textToDb = [] (const juce::String& text) { return textWithUnitToValue (text, " dB"); };
    auto msToText = [] (float value) { return valueWithUnitToText (value, " ms"); };
    auto textToMs = [] (const juce::String& text) { return textWithUnitToValue (text, " ms"); };

    addOnOffParameter (&m_pOnOff, "Limiter on / off");
    addParameter (&m_pDryWet, "m_fLimiterDryWet", "Limiter dry / wet (no effect - full effect)", "DryWet", 1, ZIRKEffectDest::limiterDryWet,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 100.0f,
                  floatValueToText, textToFloatValue);
    // Mode, attack and release are only read through their value pointers: no listener.
    addParameter (&m_pMode, "m_uLimiterMode", "Limiter mode", "Mode", 2, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), 0.0f,
                  [] (float value) { return effectListIndexToText (getModeNames(), value); },
                  [] (const juce::String& text) { return textToEffectListIndex (getModeNames(), text); },
                  stepped.withoutListener());
    addParameter (&m_pThreshold, "m_fLimiterThreshold", "Limiter threshold (dB)", "Threshold", 3, ZIRKEffectDest::limiterThreshold,
                  juce::NormalisableRange<float> (-60.0f, 0.0f), -24.0f,
                  dbToText, textToDb);
    addParameter (&m_pRatio, "m_fLimiterRatio", "Limiter ratio", "Ratio :1", 4, ZIRKEffectDest::limiterRatio,
                  juce::NormalisableRange<float> (1.0f, 100.0f), 50.0f,
                  ratioToText, textToRatio);
    addParameter (&m_pAttack, "m_fLimiterAttack", "Limiter attack (ms)", "Attack", 5, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (0.1f, 100.0f), 2.0f,
                  msToText, textToMs, continuous.withoutListener());
    addParameter (&m_pRelease, "m_fLimiterRelease", "Limiter release (ms)", "Release", 6, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (10.0f, 1000.0f), 300.0f,
                  msToText, textToMs, continuous.withoutListener());
    addParameter (&m_pMakeupGain, "m_fLimiterMakeupGain", "Limiter makeup gain (dB)", "Gain", 7, ZIRKEffectDest::limiterMakeupGain,
                  juce::NormalisableRange<float> (-12.0f, 12.0f), 0.0f,
                  dbToText, textToDb);
}

// The rate argument is ignored in favour of the sampleRate member, which already includes any
// oversampling. At 44100 Hz the 20 ms ramps last 882 samples.
void CZIRKCompressorExpander::prepareToPlay (double, int blockSize)
{
    samplesPerBlock = blockSize;
    for (auto* smoother : { &m_dryWet, &m_threshold, &m_makeupGain, &m_ratio })
        smoother->reset ((double) sampleRate, 0.02);
    // Start at the live values rather than ramping up from zero.
    if (m_pOnOff != nullptr)
    {
        // The on/off pointer stands for the whole set: initParameters fills it first and the
        // others in the same call, so one null test covers all of these loads.
        m_dryWet.setCurrentAndTargetValue (m_pDryWet->load());
        m_threshold.setCurrentAndTargetValue (m_pThreshold->load());
        m_makeupGain.setCurrentAndTargetValue (m_pMakeupGain->load());
        m_ratio.setCurrentAndTargetValue (m_pRatio->load());
    }
    m_inverseRate = 1.0f / (float) sampleRate;
    m_inverseE = 0.36787945f;
    for (int c = 0; c < 2; ++c)
        m_envelope[c] = m_previousReduction[c] = 0.0f;
}

// Gives the one-pole coefficient exp (-1 / (rate * seconds)), so a step covers about 63% of its
// way in the given time. For 2 ms at 44100 Hz that is exp (-1 / 88.2), about 0.989. Zero seconds
// would divide by zero and returns 0 instead, which makes the smoothing follow its input at once.
float CZIRKCompressorExpander::timeCoefficient (float seconds) const
{
    if (seconds == 0.0f)
        return 0.0f;
    return std::pow (m_inverseE, m_inverseRate / seconds);
}

void CZIRKCompressorExpander::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    // isFullyOff needs both off flags, so blocks still run during a fade in either direction.
    if (isFullyOff() || m_pOnOff == nullptr)
        return;
    juce::ScopedNoDenormals noDenormals;
    m_modContext.voiceNo = modulationVoice();
    m_modContext.sampleIndex = 0;

    const bool gate = (int) m_pMode->load() == 1;
    // Attack and release are converted from ms to seconds once per block, which keeps the std::pow
    // calls out of the sample loop; a change is heard from the next block on.
    const float alphaA = timeCoefficient (m_pAttack->load() * 0.001f);
    const float alphaR = timeCoefficient (m_pRelease->load() * 0.001f);
    const int channels = juce::jmin (2, buffer.getNumChannels());
    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    float* data[2] = { buffer.getWritePointer (0), channels > 1 ? buffer.getWritePointer (1) : nullptr };
    const float gateAverage = 1.0f - 0.9999f;

    for (int i = 0; i < numSamples; ++i)
    {
        stepOnOffFade();
        m_modContext.sampleIndex = i;

        // Targets are set for each sample because modulation can move them within a block. Setting
        // an unchanged target does not restart a smoother's ramp.
        m_dryWet.setTargetValue (modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::limiterDryWet, m_modContext));
        m_threshold.setTargetValue (modulatedValue (m_settings, m_pThreshold, ZIRKEffectDest::limiterThreshold, m_modContext));
        m_ratio.setTargetValue (modulatedValue (m_settings, m_pRatio, ZIRKEffectDest::limiterRatio, m_modContext));
        m_makeupGain.setTargetValue (modulatedValue (m_settings, m_pMakeupGain, ZIRKEffectDest::limiterMakeupGain, m_modContext));
        const float W = m_dryWet.getNextValue();
        const float T = m_threshold.getNextValue();
        const float Q = m_ratio.getNextValue();
        const float G = m_makeupGain.getNextValue();
        // Fade and dry/wet combine into one weight: 2000 steps * 0.0005 gives 1, and W is a
        // percentage. Halfway through the fade with W at 50 the weight is 0.25.
        const float w = (float) fadeCounter.load() * 0.0005f * W * 0.01f;

        for (int c = 0; c < channels; ++c)
        {
            const float x = data[c][i];
            const float p = x * x;
            // The gate averages power over roughly 10000 samples, so it does not chatter on single
            // zero crossings; the limiter takes the instantaneous power and leaves all smoothing
            // to the reduction below.
            m_envelope[c] = gate ? 0.9999f * m_envelope[c] + gateAverage * p : p;
            // The envelope is a power, hence 10 * log10 and not 20. Powers up to 0.000001 read as
            // -60 dB, which also keeps zero out of the logarithm.
            const float L = m_envelope[c] > 0.000001f ? 10.0f * std::log10 (m_envelope[c]) : -60.0f;
            const float previous = m_previousReduction[c];
            float s;
            if (! gate)
            {
                // Above the threshold the excess is divided by the ratio. With T -24, Q 50 and L
                // -4 the output level is -23.6 dB, so r is 19.6 dB; below the threshold r is 0.
                const float y = L >= T ? T + (L - T) / Q : L;
                const float r = L - y;
                s = r > previous ? alphaA * previous + (1.0f - alphaA) * r
                                 : alphaR * previous + (1.0f - alphaR) * r;
            }
            else
            {
                // Below the threshold the shortfall is multiplied by the ratio. With T -24, Q 50
                // and L -30 the target is -324 dB, a reduction of 294 dB, which is practically
                // silence.
                const float y = L > T ? L : T + (L - T) * Q;
                const float r = L - y;
                // The times swap roles against the limiter: a growing reduction closes the gate at
                // the release time, a shrinking one opens it at the attack time.
                s = r >= previous ? alphaR * previous + (1.0f - alphaR) * r
                                  : alphaA * previous + (1.0f - alphaA) * r;
            }
            m_previousReduction[c] = s;
            // Makeup gain and reduction are both in dB, so they are subtracted before the single
            // conversion to a factor. The dry part of the mix gets neither.
            const float gain = std::pow (10.0f, (G - s) * 0.05f);
            data[c][i] = w * (x * gain) + (1.0f - w) * x;
        }
    }
}
