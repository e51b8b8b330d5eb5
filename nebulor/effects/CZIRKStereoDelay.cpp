/*
 * Filters the stereo input, feeds it into two delay lines that feed each other or themselves, and
 * adds their output to the untouched dry signal. Parameter callbacks raise atomic flags for resets
 * and timing changes, which processBlock takes up before its sample loop. Both the free and the
 * tempo-synced time end in updateTiming, which sets the two line lengths. prepareToPlay must run
 * before audio, since it sizes the lines and loads the smoothers and filters.
 */
#include "nebulor/effects/CZIRKStereoDelay.h"

#include "nebulor/effects/ZIRKEffectConverters.h"
#include "nebulor/engine/ZIRKNameTables.h"
#include "nebulor/engine/CZIRKSettings.h"

CZIRKStereoDelay::CZIRKStereoDelay (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree,
                                    CZIRKSettings* settings, int busIndex)
    : CZIRKSyncedEffect (host, tree, settings, busIndex, "STEREO DELAY", "m_bDelayOnOff",
                         { "m_uDelayMode", "m_bDelaySynch", "m_fDelayTime", "m_uDelayTimeBeats" })
{
}

const juce::StringArray& CZIRKStereoDelay::getModeNames()
{
    static const juce::StringArray names { "PingPong", "Cross", "Straight" };
    return names;
}

void CZIRKStereoDelay::handleParameterChange (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bDelayOnOff"))
    {
        if (newValue == 1.0f)
        {
            // Raised before switchOn, so that a block starting after the switch finds the reset
            // pending and does not play echoes left from the last use.
            m_resetRequested = true;
            switchOn();
        }
        else
        {
            switchOff();
        }
    }
    else if (isTimingParameter (parameterID))
    {
        m_timingUpdateRequested = true;
    }
}

bool CZIRKStereoDelay::init()
{
    initParameters();
    m_line1.setSampleRate (sampleRate);
    m_line2.setSampleRate (sampleRate);
    reset();
    m_currentDryWet = m_currentFeedback = m_currentDelayTime = 1.0f;
    return true;
}

void CZIRKStereoDelay::initParameters()
{
    const juce::NormalisableRange<float> onOff (0.0f, 1.0f, 1.0f);

    addOnOffParameter (&m_pOnOff, "Delay on / off");
    addParameter (&m_pDryWet, "m_fDelayWet", "Delay dry / wet (no effect - full effect)", "DryWet", 1, ZIRKEffectDest::delayWet,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 20.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pMode, "m_uDelayMode", "Delay mode", "Mode", 2, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (0.0f, 2.0f, 1.0f), 0.0f,
                  [] (float value) { return effectListIndexToText (getModeNames(), value); },
                  [] (const juce::String& text) { return textToEffectListIndex (getModeNames(), text); },
                  stepped);
    // The skew of 0.3 gives low frequencies more of the control's travel: the halfway position is
    // 50 + 17950 * 0.5^(1/0.3), about 1831 Hz.
    addParameter (&m_pLowCut, "m_fDelayLowcut", "Delay lowcut frequency", "Lowcut", 3, ZIRKEffectDest::delayLowcut,
                  juce::NormalisableRange<float> (50.0f, 18000.0f, 0.001f, 0.3f), 50.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pFeedback, "m_fDelayFeedback", "Delay feedback", "Feedback", 5, ZIRKEffectDest::delayFeedback,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 40.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pSync, "m_bDelaySynch", "Delay sync to DAW", "Sync", 6, ZIRKEffectDest::none, onOff, 0.0f,
                  onOffToText, textToOnOff, stepped);
    // The value is an index into the name list and into the factors of getTimeBeatsFactor, so both
    // must keep the same order. Default 10 picks factor 1.0, which is 500 ms at 120 bpm.
    addParameter (&m_pTimeBeats, "m_uDelayTimeBeats", "Delay time in beats when synced to DAW", "DAW", 7, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f), 10.0f,
                  timeBeatsToText, textToTimeBeats, stepped);
    addParameter (&m_pTime, "m_fDelayTime", "Delay time in ms", "Time", 8, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (0.0f, 5000.0f), 300.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pGain, "m_fDelayGain", "Delay output gain", "Gain", 9, ZIRKEffectDest::delayGain,
                  juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                  floatValueToText, textToFloatValue);
}

// The highcut came with a later version, so it stands behind the first parameter stages
// in the host's list while keeping its place (4) in the effect's own order.
void CZIRKStereoDelay::initCompatibilityParameters()
{
    addParameter (&m_pHighCut, "m_fDelayHighcut", "Delay highcut frequency",
                  "Highcut", 4, ZIRKEffectDest::delayHighcut, juce::NormalisableRange<float> (50.0f, 18000.0f, 0.001f, 0.3f), 18000.0f,
                  floatValueToText, textToFloatValue);
}

double CZIRKStereoDelay::getTimeBeatsFactor (int timeDivision)
{
    // "1/256" ... "64", in the order of the time-division list.
    static constexpr double factors[] = { 1.0 / 256, 1.0 / 128, 1.0 / 64, 1.0 / 32, 1.0 / 16, 1.0 / 9, 1.0 / 8,
                                          1.0 / 4,   1.0 / 3,   1.0 / 2,  1.0,      1.5,      2.0,      3.0,
                                          4.0,       8.0,       16.0,     32.0,     64.0 };
    // An index outside the table is held to its ends, so -1 gives 1/256 and 19 gives 64.
    return factors[juce::jlimit (0, (int) std::size (factors) - 1, timeDivision)];
}

void CZIRKStereoDelay::setHighPass (float frequency)
{
    const double K = CZIRKBiQuad::cornerTan (frequency, sampleRate);
    // The factor is the square root of 2 to seven decimals, the damping of a second-order
    // Butterworth filter, which has no peak at the corner.
    const double c = 1.4142135865763297 * K;
    m_highPassL.setSecondOrderHighPass (K, c);
    m_highPassR.copyCoefficients (m_highPassL);
}

void CZIRKStereoDelay::setLowPass (float frequency)
{
    const double K = CZIRKBiQuad::cornerTan (frequency, sampleRate);
    const double c = 1.4142135865763297 * K;
    m_lowPassL.setSecondOrderLowPass (K, c);
    m_lowPassR.copyCoefficients (m_lowPassL);
}

void CZIRKStereoDelay::reset()
{
    m_line1.reset();
    m_line2.reset();
    for (auto* f : { &m_highPassL, &m_highPassR, &m_lowPassL, &m_lowPassR })
        f->clearState();
    restartFadeIn();
}

double CZIRKStereoDelay::modeRatio() const
{
    const float mode = m_pMode != nullptr ? m_pMode->load() : 0.0f;
    return mode == 1.0f ? 0.8 : mode == 2.0f ? 0.0 : 0.5;
}

void CZIRKStereoDelay::prepareToPlay (double, int blockSize)
{
    samplesPerBlock = blockSize;
    for (auto* line : { &m_line1, &m_line2 })
    {
        line->setSampleRate (sampleRate);
        // Five seconds of samples, 240000 at 48 kHz, to match the 5000 ms ceiling in updateTiming
        // and in the time parameter. Raise these limits together.
        line->resizeBuffer ((int) (sampleRate * 5.0));
        line->setFeedback (0.1f);
    }
    m_resetRequested = false;
    reset();

    // The delay time glides over half a second because moving the read position shifts the pitch
    // of the echoes; the other settings need just 20 ms to avoid clicks.
    m_delayTime.reset ((double) sampleRate, 0.5);
    for (auto* s : { &m_dryWet, &m_gain, &m_feedback, &m_lowCut, &m_highCut })
        s->reset ((double) sampleRate, 0.02);

    if (m_pOnOff == nullptr)
        return;
    // Start at the live values rather than ramping in from zero.
    m_lowCut.setCurrentAndTargetValue (m_pLowCut->load());
    m_highCut.setCurrentAndTargetValue (m_pHighCut != nullptr ? m_pHighCut->load() : 18000.0f);
    // processBlock recomputes the filters only while a cutoff is ramping. These smoothers start
    // settled, so without this first setting the filters would keep their old coefficients.
    setHighPass (m_lowCut.getCurrentValue());
    setLowPass (m_highCut.getCurrentValue());
    m_dryWet.setCurrentAndTargetValue (m_pDryWet->load());
    m_gain.setCurrentAndTargetValue (m_pGain->load());
    m_cellGain = m_pGain->load();
    m_feedback.setCurrentAndTargetValue (m_pFeedback->load());
    m_currentDryWet = m_pDryWet->load();
    m_currentFeedback = m_pFeedback->load();
    m_delayTime.setCurrentAndTargetValue (m_pTime->load());
    // Has to be set before updateTiming below, which reads it when sync is off. A pending timing
    // request can be dropped because that call does its work.
    m_currentDelayTime = m_pTime->load();
    m_timingUpdateRequested = false;
    updateTiming();
}

bool CZIRKStereoDelay::syncedTimeMs (double bpm, int timeDivision, double& timeMs)
{
    if (bpm == 0.0)
        return false;
    if (bpm < 3.0)
        bpm = 120.0;
    // The factor counts beats of 60000 / bpm ms: at 120 bpm, division 7 is 0.25 * 500 = 125 ms. On
    // a false return timeMs is left as it was.
    timeMs = getTimeBeatsFactor (timeDivision) * 60000.0 / bpm;
    return true;
}

bool CZIRKStereoDelay::syncedRateHz (double bpm, int timeDivision, double& rateHz)
{
    double period = 0.0;
    if (! syncedTimeMs (bpm, timeDivision, period))
        return false;
    // The limits keep the divisor away from zero and the rate from about 0.01 to 10000 Hz. A
    // period of 500 ms gives about 2 Hz; 64 beats at 3 bpm last 1280000 ms and are held to 100000.
    rateHz = 999.99994 / juce::jlimit (0.1, 100000.0, period);
    return true;
}

void CZIRKStereoDelay::updateTiming()
{
    if (m_pOnOff == nullptr)
        return;
    double t;
    if (m_pSync->load() != 0.0f)
    {
        // With an unknown tempo the lines keep the lengths they have.
        if (! syncedTimeMs (m_bpm.load(), (int) m_pTimeBeats->load(), t))
            return;
    }
    else
    {
        t = m_currentDelayTime;
    }
    // Long synced divisions exceed the buffer: 64 beats at 120 bpm would be 32000 ms and are cut
    // to 5000.
    t = juce::jlimit (0.1, 5000.0, t);
    const double q = modeRatio();
    m_line1.setDelayMs (t);
    m_line2.setDelayMs (q > 0.0 ? t * q : t);
}

void CZIRKStereoDelay::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (isFullyOff() || m_pOnOff == nullptr || buffer.getNumChannels() < 2)
        return;
    juce::ScopedNoDenormals noDenormals;
    m_modContext.voiceNo = modulationVoice();
    m_modContext.sampleIndex = 0;

    // exchange reads and clears the flag in one step, so a request raised by another thread at
    // this moment is either taken now or kept for the next block.
    if (m_resetRequested.exchange (false))
        reset();
    m_delayTime.setTargetValue (m_pTime->load());
    if (m_timingUpdateRequested.exchange (false))
        updateTiming();

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    const int mode = (int) m_pMode->load();

    for (int i = 0; i < numSamples; ++i)
    {
        stepOnOffFade();
        // Modulation is indexed at the base rate, so four oversampled samples share one index: i =
        // 0 to 3 read 0, i = 4 to 7 read 1.
        m_modContext.sampleIndex = oversampled ? i / 4 : i;

        if (m_delayTime.isSmoothing())
        {
            m_currentDelayTime = m_delayTime.getNextValue();
            if (m_delayTime.isSmoothing())
                updateTiming();
        }
        m_currentDelayTime = m_delayTime.getCurrentValue();

        m_feedback.setTargetValue (modulatedValue (m_settings, m_pFeedback, ZIRKEffectDest::delayFeedback, m_modContext));
        m_currentFeedback = m_feedback.getNextValue();
        m_dryWet.setTargetValue (modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::delayWet, m_modContext));
        m_currentDryWet = m_dryWet.getNextValue();
        m_gain.setTargetValue (modulatedValue (m_settings, m_pGain, ZIRKEffectDest::delayGain, m_modContext));
        // Stepped on each sample, even though the value is used only at a cell start, so the ramp
        // still lasts its 20 ms.
        const float g = m_gain.getNextValue();
        // The output gain moves once per control cell (it moved once per block before).
        if (startsControlCell (i))
            m_cellGain = g;
        const float factor = m_cellGain * 0.01f;
        m_lowCut.setTargetValue (modulatedValue (m_settings, m_pLowCut, ZIRKEffectDest::delayLowcut, m_modContext));
        // New coefficients cost a tangent, so they are computed only during a ramp. Its last step
        // returns the target itself, which leaves the filter on the final cutoff.
        if (m_lowCut.isSmoothing())
            setHighPass (m_lowCut.getNextValue());
        const float highCut = m_pHighCut != nullptr ? modulatedValue (m_settings, m_pHighCut, ZIRKEffectDest::delayHighcut, m_modContext)
                                                    : 18000.0f;
        m_highCut.setTargetValue (highCut);
        if (m_highCut.isSmoothing())
            setLowPass (m_highCut.getNextValue());

        // The filters act on what enters the lines, not on the feedback or the dry signal, so
        // repeats are not filtered again on each pass.
        const double fL = m_lowPassL.processSample (m_highPassL.processSample (left[i]));
        const double fR = m_lowPassR.processSample (m_highPassR.processSample (right[i]));
        // Both lines are read before either is written below, so the crossed feedback treats the
        // two sides alike.
        const double a = m_line1.readInterpolated();
        const double b = m_line2.readInterpolated();
        const double F = m_currentFeedback * 0.01;

        double x1 = 0.0, x2 = 0.0;
        switch (mode)
        {
            case 0: x1 = fL + F * b; x2 = fR + F * a; break;
            case 1: x1 = fR + F * b; x2 = fL + F * a; break;
            case 2: x1 = fL + F * a; x2 = fR + F * b; break;
            default: break;
        }

        double o1, o2;
        m_line1.processSample (&x1, &o1);
        m_line2.processSample (&x2, &o2);

        // The scale covers both the fade and the percent of the wet amount: a count of 2000 gives
        // 0.01, so a wet setting of 20 adds the echo at 0.2. The dry signal is not reduced.
        const float fade = (float) fadeCounter.load() * 5.0000003e-6f;
        left[i] = left[i] + fade * (float) (o1 * m_currentDryWet);
        right[i] = right[i] + fade * (float) (o2 * m_currentDryWet);
        if (factor != 1.0f)
        {
            left[i] *= factor;
            right[i] *= factor;
        }
    }
}
