/*
 * Runs one feedback comb per channel, with a delay of one period of the chosen frequency. For each
 * sample processBlock glides the controls, sets the delay and applies the drive, then
 * processStereoSample reads, feeds back and mixes. Both delay lines get the same delay and are
 * reset together. init must come before audio, since it registers the parameters and sizes the
 * buffers.
 */
#include "nebulor/effects/CZIRKCombFilterEffect.h"

#include "nebulor/engine/CZIRKSettings.h"

CZIRKCombFilterEffect::CZIRKCombFilterEffect (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree,
                                              CZIRKSettings* settings, int busIndex)
    : CZIRKBusEffect (host, tree, settings, busIndex, "COMB FILTER", "m_bCombOnOff")
{
}

bool CZIRKCombFilterEffect::init()
{
    initParameters();
    // One second at the rate known now: the longest comb period is 20 ms at any rate we run,
    // oversampled or not.
    m_left.resizeBuffer (sampleRate);
    m_right.resizeBuffer (sampleRate);
    // The reset is requested after resizing, so that it applies to the buffers at their new size.
    m_left.requestReset();
    m_right.requestReset();
    restartFadeIn();
    return true;
}

void CZIRKCombFilterEffect::initParameters()
{

    addOnOffParameter (&m_pOnOff, "Comb filter on / off (chain effect, not per vocie)");
    addParameter (&m_pDryWet, "m_fCombDryWet", "Comb filter mix in (dry - wet)", "DryWet", 1, ZIRKEffectDest::combDryWet,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 100.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pFrequency, "m_fCombFrequOffset", "Comb frequency (Hz)", "Frequency", 2, ZIRKEffectDest::combFrequency,
                  juce::NormalisableRange<float> (40.0f, 18000.0f, 0.001f, 0.3f), 440.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pDrive, "m_fCombDrive", "Comb filter drive in dB - pre gain (0 - full, >0 overdrive)", "Drive", 3, ZIRKEffectDest::combDrive,
                  juce::NormalisableRange<float> (-20.0f, 20.0f), 0.0f,
                  floatValueToText, textToFloatValue);
    // Level sets how strongly the comb feeds back, not its loudness, which is the task of the gain
    // below.
    addParameter (&m_pLevel, "m_fCombLevel", "Comb filter level", "Level", 4, ZIRKEffectDest::combLevel,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 95.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pGain, "m_fCombGain", "Comb filter output gain", "Gain", 5, ZIRKEffectDest::combGain,
                  juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                  floatValueToText, textToFloatValue);
}

// Uses the sampleRate member and ignores the rate argument. The buffers are not resized here; only
// init does that.
void CZIRKCombFilterEffect::prepareToPlay (double, int blockSize)
{
    samplesPerBlock = blockSize;
    for (auto* line : { &m_left, &m_right })
    {
        line->resetGain();
        line->setSampleRate (sampleRate);
        line->requestReset();
    }
    // At 0.15 seconds the ramps take about 7200 samples at 48 kHz, which lets the pitch of the
    // comb slide to a new frequency.
    for (auto* s : { &m_frequency, &m_dryWet, &m_gain, &m_drive, &m_level })
        s->reset ((double) sampleRate, 0.15);
    // Start at the live values rather than gliding in from zero.
    if (m_pOnOff != nullptr)
    {
        m_frequency.setCurrentAndTargetValue (m_pFrequency->load());
        m_dryWet.setCurrentAndTargetValue (m_pDryWet->load());
        m_gain.setCurrentAndTargetValue (m_pGain->load());
        m_drive.setCurrentAndTargetValue (m_pDrive->load());
        m_level.setCurrentAndTargetValue (m_pLevel->load());
    }
    restartFadeIn();
}

// Takes samples that already carry the drive, so the drive also shapes the dry part of the mix.
// Both delayed values are read before either line is written, because the write needs them for its
// feedback.
void CZIRKCombFilterEffect::processStereoSample (float xL, float xR, float& yL, float& yR)
{
    const float rL = m_left.readInterpolated();
    // When read and write positions coincide, the value read is not used as an echo: feedback is
    // muted here, and the wet signal below falls back to the input.
    const float feedbackL = m_left.readsAtWritePosition() ? 0.0f : rL;
    const float rR = m_right.readInterpolated();
    const float feedbackR = m_right.readsAtWritePosition() ? 0.0f : rR;

    m_level.setTargetValue (modulatedValue (m_settings, m_pLevel, ZIRKEffectDest::combLevel, m_modContext));
    const float level = m_level.getNextValue();
    m_dryWet.setTargetValue (modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::combDryWet, m_modContext));
    const float mix = m_dryWet.getNextValue();

    // The factor is 1 / 101, so the exponent falls from 1 at level 0 to about 0.0099 at level 100
    // without reaching zero; level 95 gives about 0.059.
    const float t = m_feedbackPow (1.0f - level * 0.00990099f);
    m_left.writeSample (xL + t * feedbackL);
    m_right.writeSample (xR + t * feedbackR);
    const float wetL = m_left.readsAtWritePosition() ? xL : rL;
    const float wetR = m_right.readsAtWritePosition() ? xR : rR;

    // Reaches about 1 with a fade counter of 2000 and a mix of 100, which leaves only the wet
    // signal.
    const float B = (float) fadeCounter.load() * mix * 5.0000003e-6f;
    yL = (1.0f - B) * xL + B * wetL;
    yR = (1.0f - B) * xR + B * wetR;

    // NaN fails each comparison and therefore lands here too. One bad channel resets both lines,
    // as the restarted fade covers both.
    if (! (yL > -10.0f && yL < 10.0f) || ! (yR > -10.0f && yR < 10.0f))
    {
        m_left.requestReset();
        m_right.requestReset();
        restartFadeIn();
    }
}

void CZIRKCombFilterEffect::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (isFullyOff() || m_pOnOff == nullptr || buffer.getNumChannels() < 2)
        return;
    juce::ScopedNoDenormals noDenormals;
    m_modContext.voiceNo = modulationVoice();
    m_modContext.sampleIndex = 0;

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);

    for (int i = 0; i < numSamples; ++i)
    {
        // Stepped once per sample and before the mix, which reads the fade counter.
        stepOnOffFade();
        // When oversampled, four samples share one modulation index, as modulation counts at the
        // base rate.
        m_modContext.sampleIndex = oversampled ? i / 4 : i;

        m_frequency.setTargetValue (modulatedValue (m_settings, m_pFrequency, ZIRKEffectDest::combFrequency, m_modContext));
        const float f = m_frequency.getNextValue();
        m_drive.setTargetValue (modulatedValue (m_settings, m_pDrive, ZIRKEffectDest::combDrive, m_modContext));
        const float d = m_drive.getNextValue();
        m_gain.setTargetValue (modulatedValue (m_settings, m_pGain, ZIRKEffectDest::combGain, m_modContext));
        const float a = m_gain.getNextValue();

        // One period in milliseconds: 440 Hz gives about 2.27 ms. The floor of 50 Hz caps the
        // delay at 20 ms, so settings from 40 to 50 Hz give the same comb.
        const float delayMs = 1000.0f / juce::jmax (f, 50.0f);
        // Checking the left line is enough, because both lines are given the same delay here.
        if (delayMs != m_left.getDelayMs())
        {
            m_left.setDelayMs (delayMs);
            m_right.setDelayMs (delayMs);
        }

        // Decibels divided by 20 give the exponent of an amplitude gain: 20 dB becomes 1, and 0 dB
        // becomes 0, for a gain of 1.
        const float w = (float) m_drivePow ((double) d * 0.05);
        float yL, yR;
        processStereoSample (left[i] * w, right[i] * w, yL, yR);
        // The gain is a percentage and comes after the feedback loop, so changing it never alters
        // how long the comb rings.
        left[i] = a * yL * 0.01f;
        right[i] = a * yR * 0.01f;
    }
}
