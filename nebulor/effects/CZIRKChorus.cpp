/*
 * Builds a stereo chorus from three modulated delays: left and right inputs feed their own delay,
 * and their average feeds the middle one, which is heard on both sides. Smoothed rate and depth
 * are compared with the values last handed to the modules, and updateModules passes on any
 * difference. The rate comes either from its parameter or, when synced, from updateTiming. During
 * silence advanceSilently moves the same smoothers and LFOs without processing audio, so its
 * stepping has to match processBlock.
 */
#include "nebulor/effects/CZIRKChorus.h"

#include "nebulor/effects/CZIRKStereoDelay.h"
#include "nebulor/engine/ZIRKNameTables.h"
#include "nebulor/engine/CZIRKSettings.h"

// The three ids in braces are registered again in initParameters; a rename has to change both
// places.
CZIRKChorus::CZIRKChorus (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree,
                          CZIRKSettings* settings, int busIndex)
    : CZIRKSyncedEffect (host, tree, settings, busIndex, "CHORUS", "m_bChorusOnOff",
                         { "m_fChorusRate_hz", "m_bChorusSynch", "m_uChorusTimeBeats" }),
      m_left (settings), m_middle (settings), m_right (settings)
{
}

// Parameters come first, since updateTiming returns at once while m_pOnOff is null.
bool CZIRKChorus::init()
{
    initParameters();
    for (auto* module : { &m_left, &m_middle, &m_right })
        module->update();
    updateTiming();
    reset();
    return true;
}

void CZIRKChorus::initParameters()
{
    const juce::NormalisableRange<float> onOff (0.0f, 1.0f, 1.0f);

    addOnOffParameter (&m_pOnOff, "Chrorus effect on / off");
    addParameter (&m_pDryWet, "m_fChorusDryWet", "Chorus dry / wet (no effect - full effect)", "DryWet", 1, ZIRKEffectDest::chorusDryWet,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 100.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pDepth, "m_fChorusDepth", "Chorus depth", "Depth", 2, ZIRKEffectDest::chorusDepth,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 100.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pSync, "m_bChorusSynch", "Chorus sync to DAW", "Sync", 3, ZIRKEffectDest::none, onOff, 0.0f,
                  onOffToText, textToOnOff, stepped);
    // The value is an index into timeBeatsNames, so its upper limit follows the length of that
    // table; updateTiming casts it back to int.
    addParameter (&m_pTimeBeats, "m_uChorusTimeBeats", "Chorus time in beats when synced to DAW", "DAW", 4, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f), 10.0f,
                  timeBeatsToText, textToTimeBeats, stepped);
    // With a skew of 0.3 the middle of the control lies near 1 Hz, leaving half of its travel to
    // slower sweeps.
    addParameter (&m_pRate, "m_fChorusRate_hz",
                  "Chorus frequency in hz (is spread amog the 6 chorus oscillators - left, mid, right in stereo)",
                  "Frequency", 5, ZIRKEffectDest::chorusRate, juce::NormalisableRange<float> (0.0f, 10.0f, 0.0001f, 0.3f), 0.1f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pGain, "m_fChorusGain", "Chorus output gain", "Gain", 6, ZIRKEffectDest::chorusGain,
                  juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                  floatValueToText, textToFloatValue);
}

// Hands the values in use to all three modules. It runs on every sample of a glide, so anything
// added here is paid for at audio rate.
void CZIRKChorus::updateModules()
{
    const float r = m_rateInUse;
    const float d = m_depthInUse;
    m_left.setDepth (d);
    m_middle.setDepth (d);
    m_right.setDepth (d);
    // The small offsets keep the sweeps from staying in step: at 0.1 Hz the modules run at 0.1,
    // 0.11 and 0.12 Hz, so left and right drift through a full cycle against each other in 50
    // seconds.
    m_left.setLFORate (r);
    m_middle.setLFORate (r + 0.01f);
    m_right.setLFORate (r + 0.02f);
    // Feedback follows depth: a depth of 100 gives 50 percent at the sides and about 33 in the
    // middle.
    m_left.setFeedbackPercent (d * 0.5f);
    m_right.setFeedbackPercent (d * 0.5f);
    m_middle.setFeedbackPercent (d * 0.33333334f);
    for (auto* module : { &m_left, &m_middle, &m_right })
    {
        module->setMode (CModDelayModule::chorus);
        // Only the right sweep is inverted, so that the two sides move against each other and
        // widen the image.
        module->setLFOInverted (module == &m_right);
        module->startLFO();
        // Comes last, once the module has its depth, rate, feedback and mode.
        module->updateDelayLine();
    }
}

void CZIRKChorus::reset()
{
    for (auto* module : { &m_left, &m_middle, &m_right })
        module->prepare (sampleRate, oversampled);
    // These are starting values, not the live ones. The first processed sample compares its
    // smoothed rate and depth with them and retunes the modules on any difference.
    m_rateInUse = m_depthInUse = m_dryWetFraction = 1.0f;
    restartFadeIn();
    updateModules();
}

// As the rate argument is ignored, the sampleRate member must already hold the new rate.
void CZIRKChorus::prepareToPlay (double, int blockSize)
{
    samplesPerBlock = blockSize;
    for (auto* module : { &m_left, &m_middle, &m_right })
        module->prepare (sampleRate, oversampled);
    // The ramp lengths must be set before the live values below, because reset fixes how many
    // samples a later glide takes.
    for (auto* s : { &m_rate, &m_depth, &m_dryWet, &m_gain })
        s->reset ((double) sampleRate, 0.02);
    if (m_pOnOff != nullptr)
    {
        // Start at the live values rather than ramping in from zero.
        m_rate.setCurrentAndTargetValue (m_pRate->load());
        m_depth.setCurrentAndTargetValue (m_pDepth->load());
        m_dryWet.setCurrentAndTargetValue (m_pDryWet->load());
        m_gain.setCurrentAndTargetValue (m_pGain->load());
        // The request can be dropped because the timing is brought up to date on the next line.
        m_timingUpdateRequested = false;
        updateTiming();
    }
    updateModules();
    reset();
}

// Sets only the target of the rate smoother; the modules follow when a sample is next processed or
// skipped. Free-running, the target is the rate parameter, which processBlock then replaces with
// the modulated value on each sample.
void CZIRKChorus::updateTiming()
{
    if (m_pOnOff == nullptr)
        return;
    if (m_pSync->load() == 0.0f)
    {
        m_rate.setTargetValue (m_pRate->load());
        return;
    }
    double rate = 0.0;
    // When no synced rate can be given, the smoother keeps its present value and target.
    if (! CZIRKStereoDelay::syncedRateHz (m_bpm.load(), (int) m_pTimeBeats->load(), rate))
        return;
    // The glide to a synced rate starts from 1 Hz each time, whatever rate was running before.
    m_rate.setCurrentAndTargetValue (1.0f);
    m_rate.setTargetValue ((float) rate);
}

void CZIRKChorus::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (isFullyOff() || m_pOnOff == nullptr || buffer.getNumChannels() < 2)
        return;
    juce::ScopedNoDenormals noDenormals;

    // Reading and clearing in one step means that a request arriving during the update stays set
    // for the next block.
    if (m_timingUpdateRequested.exchange (false))
        updateTiming();

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    // Read once for the whole block, so switching sync takes hold at a block boundary.
    const bool synced = m_pSync->load() != 0.0f;
    ZIRKModulationContext context;
    context.voiceNo = modulationVoice();

    for (int i = 0; i < numSamples; ++i)
    {
        stepOnOffFade();
        bool changed = false;
        context.sampleIndex = oversampled ? i / 4 : i;

        if (! synced)
            m_rate.setTargetValue (modulatedValue (m_settings, m_pRate, ZIRKEffectDest::chorusRate, context));
        // Deliberate: while rate or depth glide their smoothers step twice a sample (once to
        // compare, once to take), so a glide takes about half its nominal time, as it always has.
        if (m_rate.getNextValue() != m_rateInUse)
        {
            m_rateInUse = m_rate.getNextValue();
            changed = true;
        }
        m_depth.setTargetValue (modulatedValue (m_settings, m_pDepth, ZIRKEffectDest::chorusDepth, context));
        if (m_depth.getNextValue() != m_depthInUse)
        {
            m_depthInUse = m_depth.getNextValue();
            changed = true;
        }
        m_dryWet.setTargetValue (modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::chorusDryWet, context));
        m_dryWetFraction = m_dryWet.getNextValue() * 0.01f;
        m_gain.setTargetValue (modulatedValue (m_settings, m_pGain, ZIRKEffectDest::chorusGain, context));
        m_currentGain = m_gain.getNextValue();

        // A glide that has just ended still sets changed, so the modules also receive its final
        // value.
        if (changed || m_rate.isSmoothing() || m_depth.isSmoothing())
            updateModules();

        const float inL = left[i];
        const float inR = right[i];
        // The mean, not the sum, keeps the middle feed at the level of one channel when both carry
        // the same signal.
        const float m = 0.5f * (inL + inR);
        float l, c, r;
        m_left.processSample (&inL, &l);
        m_middle.processSample (&m, &c);
        m_right.processSample (&inR, &r);

        // A fade counter of 2000 times 0.0005 gives 1, so q then equals the dry/wet fraction.
        const float q = (float) fadeCounter.load() * 0.0005f * m_dryWetFraction;
        // Fully wet, a side is 0.8 of its own delay plus 0.1 of the middle one; at q = 0 it is the
        // input times the gain.
        left[i] = ((0.1f * c + 0.8f * l) * q + (1.0f - q) * inL) * m_currentGain * 0.01f;
        right[i] = ((0.1f * c + 0.8f * r) * q + (1.0f - q) * inR) * m_currentGain * 0.01f;
    }
}

// Keeps the sweeps and glides where they would be had the silent stretch been processed, so that
// sound returns at the right point of the modulation. With zero samples it returns before taking a
// pending timing request, which then waits for the next call.
void CZIRKChorus::advanceSilently (int numSamples)
{
    if (isFullyOff() || m_pOnOff == nullptr || numSamples <= 0)
        return;
    if (m_timingUpdateRequested.exchange (false))
        updateTiming();

    // The modulated values as the block's first sample reads them, held over the silence.
    ZIRKModulationContext context;
    context.voiceNo = modulationVoice();
    context.sampleIndex = 0;
    if (m_pSync->load() == 0.0f)
        m_rate.setTargetValue (modulatedValue (m_settings, m_pRate, ZIRKEffectDest::chorusRate, context));
    m_depth.setTargetValue (modulatedValue (m_settings, m_pDepth, ZIRKEffectDest::chorusDepth, context));
    m_dryWet.setTargetValue (modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::chorusDryWet, context));
    // Mix and gain do not affect the modules, so their ramps can be advanced in a single jump.
    m_dryWet.skip (numSamples);
    m_dryWetFraction = m_dryWet.getCurrentValue() * 0.01f;
    m_gain.setTargetValue (modulatedValue (m_settings, m_pGain, ZIRKEffectDest::chorusGain, context));
    m_gain.skip (numSamples);
    m_currentGain = m_gain.getCurrentValue();

    // While rate or depth glide, the modules retune on every sample, as in processBlock.
    int i = 0;
    // Goes sample by sample only while something moves. With 512 samples and nothing gliding, the
    // first pass is already steady, and the other 511 are covered by the single advance at the
    // end.
    while (i < numSamples)
    {
        bool changed = false;
        // Two steps a sample while gliding, as in processBlock.
        if (m_rate.getNextValue() != m_rateInUse)
        {
            m_rateInUse = m_rate.getNextValue();
            changed = true;
        }
        if (m_depth.getNextValue() != m_depthInUse)
        {
            m_depthInUse = m_depth.getNextValue();
            changed = true;
        }
        // Judged after both smoothers have stepped, so the last sample of a glide still counts as
        // unsteady and retunes the modules.
        const bool steady = ! changed && ! m_rate.isSmoothing() && ! m_depth.isSmoothing();
        if (! steady)
            updateModules();
        for (auto* module : { &m_left, &m_middle, &m_right })
            module->advanceLFO (1);
        ++i;
        if (steady)
            break;
    }
    // Covers what the loop left over, which is zero samples when a glide fills the whole stretch.
    for (auto* module : { &m_left, &m_middle, &m_right })
        module->advanceLFO (numSamples - i);
}
