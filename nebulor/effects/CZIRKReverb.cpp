/*
 * Adds reverberation to a stereo buffer, either from a comb and all-pass network or from the
 * plate, as the mode parameter selects. Parameter callbacks merely raise flags for the network,
 * and processBlock acts on them at the start of the next block. Within a block the smoothed
 * parameters land in the m_current values, which updateNetwork passes on to both networks. Buffers
 * are sized in init and prepareToPlay, so the sample loop works on storage that already exists.
 */
#include "nebulor/effects/CZIRKReverb.h"

#include "nebulor/effects/ZIRKEffectConverters.h"
#include "nebulor/engine/CZIRKSettings.h"

CZIRKReverb::CZIRKReverb (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree,
                          CZIRKSettings* settings, int busIndex)
    : CZIRKBusEffect (host, tree, settings, busIndex, "REVERB", "m_bReverbOnOff")
{
}

const juce::StringArray& CZIRKReverb::getModeNames()
{
    // The index is the mode parameter's value: processBlock takes 0 for the first name and
    // everything else for the second.
    static const juce::StringArray names { "Room", "Plate" };
    return names;
}

void CZIRKReverb::handleParameterChange (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bReverbOnOff"))
    {
        if (newValue == 1.0f)
        {
            // Raised before switchOn, so the first block that runs with the effect on already
            // finds the request and starts from cleared delays.
            m_resetRequested = true;
            switchOn();
        }
        else
        {
            switchOff();
        }
    }
    else if (parameterID.startsWith ("m_uReverbMode"))
    {
        m_networkUpdateRequested = true;
    }
    // On the audio thread the host's timer prepares it instead.
    if (m_processor == nullptr || ! m_processor->isOnAudioThread())
        prepareSelectionMemory();
}

// Makes the plate's memory only when the effect is on with the plate selected. It can allocate and
// take a lock, so it must stay off the audio thread. Repeated calls are cheap, because
// prepareMemory returns at once when the memory exists.
void CZIRKReverb::prepareSelectionMemory()
{
    // Both pointers are null until initParameters has run.
    if (m_pOnOff != nullptr && m_pMode != nullptr && m_pOnOff->load() > 0.5f && m_pMode->load() != 0.0f)
        m_plate.prepareMemory();
}

bool CZIRKReverb::init()
{
    // The parameters come first, then the buffers get their size, and only then does reset clear
    // them.
    initParameters();
    prepareNetworkBuffers();
    reset();
    return true;
}

void CZIRKReverb::initParameters()
{
    const juce::NormalisableRange<float> percent (0.0f, 100.0f);

    addOnOffParameter (&m_pOnOff, "Reverb on / off");
    addParameter (&m_pDryWet, "m_fReverbDryWet", "Reverb dry / wet (no effect - full effect)", "DryWet", 1, ZIRKEffectDest::reverbDryWet,
                  percent, 10.0f, floatValueToText, textToFloatValue);
    // The step of 1 leaves just the values 0 and 1; the default of 1 selects the plate.
    addParameter (&m_pMode, "m_uReverbMode", "Mode", "Mode", 2, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), 1.0f,
                  [] (float value) { return effectListIndexToText (getModeNames(), value); },
                  [] (const juce::String& text) { return textToEffectListIndex (getModeNames(), text); },
                  stepped);
    addParameter (&m_pLowCut, "m_fReverbLowcut", "Reverb lowcut frequency", "Lowcut", 3, ZIRKEffectDest::reverbLowcut,
                  juce::NormalisableRange<float> (50.0f, 18000.0f, 0.001f, 0.3f), 100.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pPreDelay, "m_fReverbPredelay", "Reverb predelay (ms)", "Predelay", 5, ZIRKEffectDest::reverbPredelay,
                  juce::NormalisableRange<float> (0.0f, 1000.0f), 100.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pSize, "m_fReverbSize", "Reverb size - 0 is small room , 100 is plate / cathedral", "Size", 6, ZIRKEffectDest::reverbSize,
                  percent, 100.0f, floatValueToText, textToFloatValue);
    addParameter (&m_pDamping, "m_fReverbDamping", "Reverb damping", "Damping", 7, ZIRKEffectDest::reverbDamping,
                  percent, 10.0f, floatValueToText, textToFloatValue);
    // Each network reads this number its own way: the combs take it as a decay and the plate
    // multiplies it down to a loop factor.
    addParameter (&m_pFeedback, "m_fReverbFeedback", "Reverb feedback", "Feedback", 8, ZIRKEffectDest::reverbFeedback,
                  juce::NormalisableRange<float> (0.0f, 5000.0f), 2000.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pGain, "m_fReverbGain", "Reverb output gain", "Gain", 9, ZIRKEffectDest::reverbGain,
                  juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                  floatValueToText, textToFloatValue);
}

// The highcut came with a later version, so it stands behind the first parameter stages
// in the host's list while keeping its place (4) in the effect's own order.
void CZIRKReverb::initCompatibilityParameters()
{
    // m_pHighCut stays null until this has run, which is why its readers test it and fall back to
    // 18000 Hz.
    addParameter (&m_pHighCut, "m_fReverbHighcut", "Reverb highcut frequency",
                  "Highcut", 4, ZIRKEffectDest::reverbHighcut, juce::NormalisableRange<float> (50.0f, 18000.0f, 0.001f, 0.3f), 18000.0f,
                  floatValueToText, textToFloatValue);
}

namespace
{
// The first four feed the left channel and the last four the right. All lie below the 100 ms that
// prepareNetworkBuffers reserves for a comb, and a longer time would need that raised.
constexpr float combDelaysMs[8] = { 31.71f, 37.11f, 40.23f, 44.14f, 30.47f, 33.98f, 41.41f, 42.58f };

} // namespace

void CZIRKReverb::setHighPass (float frequency)
{
    const double K = CZIRKBiQuad::cornerTan (frequency, sampleRate);
    // The factor is very nearly the square root of two, the damping at which a second-order
    // section passes its corner without a resonant peak.
    const double c = 1.4144271226587684 * K;
    m_highPassMono.setSecondOrderHighPass (K, c);
    // One design serves all three filters. The mono one works for the room and the pair for the
    // plate, so a change of mode finds the right corner already set.
    m_highPassLeft.copyCoefficients (m_highPassMono);
    m_highPassRight.copyCoefficients (m_highPassMono);
}

void CZIRKReverb::setLowPass (float frequency)
{
    const double K = CZIRKBiQuad::cornerTan (frequency, sampleRate);
    const double c = 1.4144271226587684 * K;
    m_lowPassMono.setSecondOrderLowPass (K, c);
    m_lowPassLeft.copyCoefficients (m_lowPassMono);
    m_lowPassRight.copyCoefficients (m_lowPassMono);
}

void CZIRKReverb::prepareNetworkBuffers()
{
    m_preDelay.setSampleRate (sampleRate);
    // Two seconds, twice the longest pre-delay the parameter allows.
    m_preDelay.resizeBuffer ((int) (sampleRate * 2.0));
    // 100 ms, or 4800 samples at 48 kHz; the longest time set on these lines is 44.14 ms.
    const int shortLength = (int) (sampleRate * 0.1);
    for (auto* line : { &m_allPass1, &m_allPass2, &m_outputAllPassLeft, &m_outputAllPassRight })
    {
        line->setSampleRate (sampleRate);
        line->resizeBuffer (shortLength);
    }
    for (auto& comb : m_combs)
    {
        comb.setSampleRate (sampleRate);
        comb.resizeBuffer (shortLength);
    }
}

// Also called from processBlock when a reset is pending, so nothing in here may allocate.
void CZIRKReverb::reset()
{
    m_inputLowpass.reset();
    m_dampingLeft.reset();
    m_dampingRight.reset();
    m_preDelay.reset();
    for (auto* line : { &m_allPass1, &m_allPass2, &m_outputAllPassLeft, &m_outputAllPassRight })
        line->reset();
    for (auto& comb : m_combs)
        comb.reset();
    m_plate.reset();
    // Index 5 is the tank size, held at full here. The Size parameter does not reach it: it acts
    // through the plate's blend and the wet level instead.
    m_plate.setParameter (5, 1.0f);
    for (auto* f : { &m_highPassMono, &m_highPassLeft, &m_highPassRight, &m_lowPassMono, &m_lowPassLeft, &m_lowPassRight })
        f->clearState();
    restartFadeIn();
}

// The rate argument is left unnamed; everything here uses the sampleRate member, which has to be
// current before the call.
void CZIRKReverb::prepareToPlay (double, int blockSize)
{
    samplesPerBlock = blockSize;
    // Ramps of 20 ms, or 960 samples at 48 kHz.
    for (auto* s : { &m_gainSmoother, &m_dryWetSmoother, &m_feedbackSmoother, &m_sizeSmoother,
                     &m_preDelaySmoother, &m_lowCutSmoother, &m_highCutSmoother, &m_dampingSmoother })
        s->reset ((double) sampleRate, 0.02);

    if (m_pOnOff != nullptr)
    {
        // Every smoother starts at its live value, so nothing ramps in from zero.
        m_gainSmoother.setCurrentAndTargetValue (m_pGain->load());
        m_dryWetSmoother.setCurrentAndTargetValue (m_pDryWet->load());
        m_lowCutSmoother.setCurrentAndTargetValue (m_pLowCut->load());
        if (m_pHighCut != nullptr)
            m_highCutSmoother.setCurrentAndTargetValue (m_pHighCut->load());
        m_sizeSmoother.setCurrentAndTargetValue (m_pSize->load());
        m_preDelaySmoother.setCurrentAndTargetValue (m_pPreDelay->load());
        m_dampingSmoother.setCurrentAndTargetValue (m_pDamping->load());
        m_feedbackSmoother.setCurrentAndTargetValue (m_pFeedback->load());
        // updateNetwork reads these copies and not the smoothers, so they need their live values
        // before the call at the end.
        m_currentSize = m_pSize->load();
        m_currentPreDelay = m_pPreDelay->load();
        m_currentDamping = m_pDamping->load();
        m_currentFeedback = m_pFeedback->load();
        // processBlock designs the filters only while their smoothers move. With the smoothers
        // starting at rest, the first design has to happen here.
        setHighPass (m_pLowCut->load());
        setLowPass (m_pHighCut != nullptr ? m_pHighCut->load() : 18000.0f);
    }

    prepareNetworkBuffers();
    // A host may deliver the reverb's switch on the audio thread, where nothing is allocated, and
    // play on before the timer could prepare the plate: it is made here, where a host prepares.
    m_plate.prepareMemory();
    // A request still pending is dropped, as the full reset follows directly.
    m_resetRequested = false;
    reset();

    m_plate.sampleRate = (float) sampleRate;
    // About one millisecond between cutoff updates: 44 samples at 44.1 kHz.
    m_plate.updateInterval = (int) ((float) sampleRate * 0.001f);
    // The reset just above still used the plate's earlier rate, so its lengths are worked out
    // again now that the new one is set.
    m_plate.reset();
    // Nothing later in this class changes this one, so the plate's input filter stays at its upper
    // limit. The damping and pre-delay settings below are replaced by updateNetwork before any
    // audio runs.
    m_plate.inputCutoffSetting = 1.0f;
    m_plate.dampingSetting = 0.1f;
    m_plate.outputGain = 1.0f;
    m_plate.firstStageCoefficient = 1.0f;
    m_plate.preDelaySetting = 0.1f;

    updateNetwork();
}

// Hands the current values to both networks whichever is selected, so the idle one is up to date
// when the mode changes.
void CZIRKReverb::updateNetwork()
{
    // From percent to 0..1.
    m_dampingCoefficient = m_currentDamping * 0.01f;

    m_preDelay.setDelayMs (m_currentPreDelay);
    m_preDelay.setGainDb (0.0f);
    m_allPass1.setDelayMs (13.28f);
    m_allPass1.setFeedback (0.7f);
    m_allPass2.setDelayMs (28.13f);
    m_allPass2.setFeedback (-0.7f);
    m_outputAllPassLeft.setDelayMs (9.38f);
    m_outputAllPassLeft.setFeedback (-0.6f);
    m_outputAllPassRight.setDelayMs (11.0f);
    m_outputAllPassRight.setFeedback (0.6f);
    for (int k = 0; k < 8; ++k)
    {
        m_combs[k].setDelayMs (combDelaysMs[k]);
        m_combs[k].setFeedbackFromDecay (m_currentFeedback);
    }

    m_dampingLeft.setCoefficient (m_dampingCoefficient);
    m_dampingRight.setCoefficient (m_dampingCoefficient);
    m_inputLowpass.setCoefficient (0.5f);

    // Reversed, because the plate reads the setting as a cutoff: damping 10 gives 0.9, which
    // processSample turns into 16660 Hz, and more damping gives a lower one.
    m_plate.dampingSetting = 1.0f - m_dampingCoefficient;
    // Milliseconds to units of 0.2 s: 100 ms becomes 0.5, and the top of 1000 ms becomes 5, one
    // second.
    m_plate.preDelaySetting = m_currentPreDelay * 0.005f;
    m_plate.blendTarget = m_currentSize * 0.01f;
    // The default of 2000 gives 0.304 and the maximum of 5000 gives 0.76. Staying below 1 keeps
    // the tank's loop from growing.
    m_plate.decay = m_currentFeedback * 0.000152f;
}

void CZIRKReverb::processRoomSample (float inL, float inR, float m, float& yL, float& yR)
{
    // Runs ahead of the test for off, so the filters keep following the input while the delay
    // network stands still and the dry signal passes.
    float x = m_lowPassMono.processSample (m_highPassMono.processSample (0.5f * (inL + inR)));
    if (isOff.load())
    {
        yL = inL;
        yR = inR;
        return;
    }

    float p, a, l;
    m_preDelay.processSample (&x, &p);
    m_allPass1.processSample (&p, &a);
    // Works in place, with a as both input and output.
    m_allPass2.processSample (&a, &a);
    m_inputLowpass.processSample (&a, &l);

    float c[8];
    // The combs run side by side on the same input; none hears another.
    for (int k = 0; k < 8; ++k)
        m_combs[k].processSample (&l, &c[k]);

    // Alternating signs make whatever the four combs have in common cancel: four equal outputs sum
    // to 0.
    float sL = 0.25f * c[0] - 0.25f * c[1] + 0.25f * c[2] - 0.25f * c[3];
    float sR = 0.25f * c[4] - 0.25f * c[5] + 0.25f * c[6] - 0.25f * c[7];
    float dL, dR, wL, wR;
    m_dampingLeft.processSample (&sL, &dL);
    m_dampingRight.processSample (&sR, &dR);
    m_outputAllPassLeft.processSample (&dL, &wL);
    m_outputAllPassRight.processSample (&dR, &wR);

    // Only the wet part is scaled; the dry signal is added at full level whatever m is. With m and
    // size at 100 the wet gain is 0.0005 per count of fadeCounter, the later 0.01 included, so a
    // count of 2000 would give 1.
    const float scale = (float) fadeCounter.load() * m * 5.0000003e-6f * m_currentSize;
    yL = inL + scale * (wL * 0.01f);
    yR = inR + scale * (wR * 0.01f);
}

void CZIRKReverb::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    // m_pOnOff stands for all the parameter pointers: without it, none has been registered and the
    // loop would read through null.
    if (isFullyOff() || m_pOnOff == nullptr || buffer.getNumChannels() < 2)
        return;
    juce::ScopedNoDenormals noDenormals;
    m_modContext.voiceNo = modulationVoice();
    m_modContext.sampleIndex = 0;

    // exchange takes the request and clears it in one step, so one raised while this block runs is
    // kept for the next.
    if (m_resetRequested.exchange (false))
        reset();
    if (m_networkUpdateRequested.exchange (false))
        updateNetwork();

    // The caller's count may exceed the buffer, and the loop writes through raw pointers.
    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);

    for (int i = 0; i < numSamples; ++i)
    {
        // Advances the fade first, so this sample's wet level already uses the new count.
        stepOnOffFade();
        // With oversampling, four audio samples share one modulation index: 0 to 3 read index 0
        // and 4 to 7 read index 1.
        m_modContext.sampleIndex = oversampled ? i / 4 : i;

        // Setting an unchanged target leaves a ramp alone, so it can be done on every sample. A
        // target that modulation keeps moving starts a fresh 20 ms ramp each time.
        m_gainSmoother.setTargetValue (modulatedValue (m_settings, m_pGain, ZIRKEffectDest::reverbGain, m_modContext));
        const float g = m_gainSmoother.getNextValue();
        m_dryWetSmoother.setTargetValue (modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::reverbDryWet, m_modContext));
        const float m = m_dryWetSmoother.getNextValue();

        m_lowCutSmoother.setTargetValue (modulatedValue (m_settings, m_pLowCut, ZIRKEffectDest::reverbLowcut, m_modContext));
        // Tested before the next value is taken, so the ramp's last step, which lands on the
        // target, still reaches the filters. At rest the tangent is not computed at all.
        if (m_lowCutSmoother.isSmoothing())
            setHighPass (m_lowCutSmoother.getNextValue());
        const float highCut = m_pHighCut != nullptr ? modulatedValue (m_settings, m_pHighCut, ZIRKEffectDest::reverbHighcut, m_modContext)
                                                    : 18000.0f;
        m_highCutSmoother.setTargetValue (highCut);
        if (m_highCutSmoother.isSmoothing())
            setLowPass (m_highCutSmoother.getNextValue());

        m_feedbackSmoother.setTargetValue (modulatedValue (m_settings, m_pFeedback, ZIRKEffectDest::reverbFeedback, m_modContext));
        m_currentFeedback = m_feedbackSmoother.getNextValue();
        m_sizeSmoother.setTargetValue (modulatedValue (m_settings, m_pSize, ZIRKEffectDest::reverbSize, m_modContext));
        // Used twice: by updateNetwork for the plate's blend, and directly in the wet level of
        // either mode.
        m_currentSize = m_sizeSmoother.getNextValue();
        m_preDelaySmoother.setTargetValue (modulatedValue (m_settings, m_pPreDelay, ZIRKEffectDest::reverbPredelay, m_modContext));
        m_currentPreDelay = m_preDelaySmoother.getNextValue();
        m_dampingSmoother.setTargetValue (modulatedValue (m_settings, m_pDamping, ZIRKEffectDest::reverbDamping, m_modContext));
        m_currentDamping = m_dampingSmoother.getNextValue();

        if (m_feedbackSmoother.isSmoothing() || m_sizeSmoother.isSmoothing()
            || m_preDelaySmoother.isSmoothing() || m_dampingSmoother.isSmoothing())
            updateNetwork();

        float yL, yR;
        // Read for each sample, so a switch can fall inside a block. The network left behind is
        // not run and keeps its contents.
        if (m_pMode->load() == 0.0f)
        {
            processRoomSample (left[i], right[i], m, yL, yR);
        }
        else
        {
            // Unlike the room, the plate gets each channel filtered separately, so left and right
            // reach it as a stereo pair.
            const float in[2] = { m_lowPassLeft.processSample (m_highPassLeft.processSample (left[i])),
                                  m_lowPassRight.processSample (m_highPassRight.processSample (right[i])) };
            float out[2];
            m_plate.processSample (in, out);
            // The constant is the room's with its later 0.01 folded in, so both modes give the
            // same wet gain for the same settings. Before the plate has its memory out is zero,
            // and the dry signal passes alone.
            const float scale = (float) fadeCounter.load() * m * 5e-8f * m_currentSize;
            yL = left[i] + scale * out[0];
            yR = right[i] + scale * out[1];
        }

        // Gain is in percent and acts on dry and wet together: 100 leaves the level as it is and
        // 200 doubles it.
        left[i] = yL * g * 0.01f;
        right[i] = yR * g * 0.01f;
    }
}
