/*
 * Edits stereo audio in the frequency domain with overlapping frames. processFrames() collects
 * input in a ring and, once per hop, windows the latest frame, has transformSpectrum() alter it
 * and adds the result into an output ring that is read sample by sample. An LFO moves the band of
 * bins that is kept. Parameters pass through smoothers, whose values are copied to the members
 * that transformSpectrum() reads. init() creates the parameters before prepareToPlay() can load
 * them, and advanceSilently() moves the same state on without audio.
 */
#include "nebulor/effects/CZIRKAtomizer.h"

#include "nebulor/effects/CZIRKStereoDelay.h"
#include "nebulor/engine/ZIRKNameTables.h"
#include "nebulor/engine/CZIRKSettings.h"

CZIRKAtomizer::CZIRKAtomizer (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree,
                              CZIRKSettings* settings, int busIndex)
    : CZIRKSyncedEffect (host, tree, settings, busIndex, "ATOMIZER", "m_bAtomizerOnOff",
                         { "m_fAtomizerLFOFreq", "m_bAtomizerSynch", "m_uAtomizerTimeBeats" }, "m_uAtomizerLFOWave")
{
}

bool CZIRKAtomizer::init()
{
    // This has to run first, because it fills in the parameter pointer that is loaded for the LFO
    // below.
    initParameters();
    restartFadeIn();
    m_lfo.reset();
    // Waveform 2 is a starting value that prepareToPlay() replaces with the chosen one.
    m_lfo.setParameters (sampleRate, 2);
    retuneLFO (m_pLfoFrequency->load());
    return true;
}

void CZIRKAtomizer::initParameters()
{
    const juce::NormalisableRange<float> onOff (0.0f, 1.0f, 1.0f);
    const juce::NormalisableRange<float> percent (0.0f, 100.0f);

    addOnOffParameter (&m_pOnOff, "Atomizer effect on / off");
    addParameter (&m_pDryWet, "m_fAtomizerDryWet", "Atomizer filter mix in (dry - wet)", "DryWet", 1, ZIRKEffectDest::atomizerDryWet,
                  percent, 100.0f, floatValueToText, textToFloatValue);
    addParameter (&m_pLowCut, "m_fAtomizerLowcut", "Atomizer lowcut", "Lowcut", 2, ZIRKEffectDest::atomizerLowcut,
                  percent, 0.0f, floatValueToText, textToFloatValue);
    addParameter (&m_pHighCut, "m_fAtomizerHighcut", "Atomizer highcut", "Hicut", 3, ZIRKEffectDest::atomizerHighcut,
                  percent, 100.0f, floatValueToText, textToFloatValue);
    addParameter (&m_pHarmonics, "m_fAtomizerHarmonics", "Atomizer harmonics", "Harmonics", 4, ZIRKEffectDest::atomizerHarmonics,
                  percent, 0.0f, floatValueToText, textToFloatValue);
    addParameter (&m_pEmphasis, "m_fAtomizerEmphasis", "Atomizer emphasis", "Emphasis", 5, ZIRKEffectDest::atomizerEmphasis,
                  percent, 0.0f, floatValueToText, textToFloatValue);
    addParameter (&m_pDephase, "m_fAtomizerDephase", "Atomizer dephase", "Dephase", 6, ZIRKEffectDest::atomizerDephase,
                  percent, 0.0f, floatValueToText, textToFloatValue);
    addParameter (&m_pLfoWave, "m_uAtomizerLFOWave", "Atomizer LFO waveform", "LFOwave", 7, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (0.0f, (float) (lfoWaveNames.size() - 1), 1.0f), 0.0f,
                  lfoWaveToText, textToLfoWave);
    addParameter (&m_pSync, "m_bAtomizerSynch", "Atomizer sync to DAW", "Sync", 8, ZIRKEffectDest::none, onOff, 0.0f,
                  onOffToText, textToOnOff, stepped);
    addParameter (&m_pTimeBeats, "m_uAtomizerTimeBeats", "Atomizer time in beats when synced to DAW", "DAW", 9, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f), 10.0f,
                  timeBeatsToText, textToTimeBeats, stepped);
    addParameter (&m_pLfoFrequency, "m_fAtomizerLFOFreq", "Atomizer LFO frequency (Hz)", "Frequency", 10, ZIRKEffectDest::atomizerLfoFreq,
                  juce::NormalisableRange<float> (0.0f, 20.0f), 1.0f,
                  floatValueToText, textToFloatValue);
    // 100 is unity gain and 200 doubles the level, as processFrames() multiplies by 0.01.
    addParameter (&m_pGain, "m_fAtomizerGain", "Atomizer output gain", "Gain", 11, ZIRKEffectDest::atomizerGain,
                  juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                  floatValueToText, textToFloatValue);
}

void CZIRKAtomizer::retuneLFO (float frequency)
{
    m_lfo.start (frequency);
}

// Sets the LFO rate target from the frequency parameter, or from host tempo and beat value when
// synced. When no synced rate can be worked out, the previous target stays in force.
void CZIRKAtomizer::updateTiming()
{
    if (m_pOnOff == nullptr)
        return;
    if (m_pSync->load() == 0.0f)
    {
        m_lfoFrequency.setTargetValue (m_pLfoFrequency->load());
        return;
    }
    double rate = 0.0;
    if (! CZIRKStereoDelay::syncedRateHz (m_bpm.load(), (int) m_pTimeBeats->load(), rate))
        return;
    // Restarting the ramp at 1 Hz makes isSmoothing() true for a rate other than 1, and
    // processFrames() retunes the LFO only while it is. Setting an unchanged target alone would
    // start no ramp.
    m_lfoFrequency.setCurrentAndTargetValue (1.0f);
    m_lfoFrequency.setTargetValue ((float) rate);
}

// The rate argument is unused: the sampleRate member must already be set, since the ramp lengths
// are counted from it.
void CZIRKAtomizer::prepareToPlay (double, int blockSize)
{
    numChannels = 2;
    samplesPerBlock = blockSize;
    m_lfoFrequency.reset ((double) sampleRate, 0.001);
    for (auto* s : { &m_dryWet, &m_lowCut, &m_highCut, &m_harmonicsSmoother, &m_emphasisSmoother, &m_dephaseSmoother, &m_gain })
        s->reset ((double) sampleRate, 0.02);
    setupFrame (frameLength);

    if (m_pOnOff != nullptr)
    {
        // Start at the live values rather than ramping in from zero.
        m_lfoFrequency.setCurrentAndTargetValue (m_pLfoFrequency->load());
        m_dryWet.setCurrentAndTargetValue (m_pDryWet->load());
        m_lowCut.setCurrentAndTargetValue (m_lowCutValue = m_pLowCut->load());
        m_highCut.setCurrentAndTargetValue (m_highCutValue = m_pHighCut->load());
        m_harmonicsSmoother.setCurrentAndTargetValue (m_harmonics = m_pHarmonics->load());
        m_emphasisSmoother.setCurrentAndTargetValue (m_emphasis = m_pEmphasis->load());
        m_dephaseSmoother.setCurrentAndTargetValue (m_dephase = m_pDephase->load());
        m_gain.setCurrentAndTargetValue (m_outputGain = m_pGain->load());
        // Seeds the held gain, so the level is right even before the first control cell starts.
        m_cellGain = m_outputGain;
        // The flag is lowered before the work, so a request raised meanwhile is kept for the next
        // block.
        m_timingUpdateRequested = false;
        updateTiming();
        m_waveChangeRequested = false;
        m_lfo.setParameters (sampleRate, (int) m_pLfoWave->load());
        retuneLFO (m_pLfoFrequency->load());
    }
    restartFadeIn();
}

// Splits each bin into magnitude and phase, edits them and rebuilds the bin with its mirror. The
// result replaces timeFrame in place.
void CZIRKAtomizer::transformSpectrum()
{
    fft->perform (timeFrame.data(), spectrum.data(), false);

    const int N = frameSize;
    // An LFO value of -1..1 maps to 0..0.01 of the bin count, so a cut in percent times d is a bin
    // number. With N = 1024, value 0 and cuts of 20 and 100, d is 2.565 and the bins are 51 and
    // 256; at value 1 they become 102 and about 513.
    const float d = (m_lfoValue * 0.005f + 0.005f) * ((float) N * 0.5f + 1.0f);
    const int lowBin = (int) (d * m_lowCutValue);
    const int highBin = (int) (d * m_highCutValue);
    // m and l add up to 1 and blend the cosine and sine of the phase towards a constant 1. At
    // dephase 100 the phase no longer matters; at emphasis 100 r is 0 and removes the imaginary
    // part.
    const float m = (100.0f - m_dephase) * 0.01f;
    const float l = m_dephase * 0.01f;
    const float r = (100.0f - m_emphasis) * 0.01f;

    for (int i = 0; i <= N / 2; ++i)
    {
        const auto bin = spectrum[(size_t) i];
        float A = std::sqrt (bin.real() * bin.real() + bin.imag() * bin.imag());
        const float p = std::atan2 (bin.imag(), bin.real());
        if (i < lowBin || i > highBin)
            A = 0.0f;
        // The tilt grows linearly with frequency: at harmonics 100 the top bin is scaled by 21 and
        // the middle one by 11.
        A = A * (1.0f + ((float) i / ((float) N * 0.5f)) * m_harmonics * 0.2f);
        const float re = (std::cos (p) * m + l) * A;
        spectrum[(size_t) i] = { re, (std::sin (p) * m + l) * A * r };
        // Bins 0 and N / 2 have no separate mirror. The negated phase makes the mirror a conjugate
        // at dephase 0; at higher dephase the inverse can gain an imaginary part, which
        // processFrames() ignores.
        if (i > 0 && i < N / 2)
            spectrum[(size_t) (N - i)] = { re, (std::sin (-p) * m + l) * A * r };
    }

    fft->perform (spectrum.data(), timeFrame.data(), true);
}

// Needs two channels and a nonzero frame size, which processBlock() checks. Ring positions are
// stored back after the loop, so the next block carries on at the same point.
void CZIRKAtomizer::processFrames (juce::AudioBuffer<float>& buffer, int n)
{
    currentInputWritePosition = inputWritePosition;
    currentOutputWritePosition = outputWritePosition;
    currentOutputReadPosition = outputReadPosition;
    currentSamplesSinceLastFrame = samplesSinceLastFrame;

    float* io[2] = { buffer.getWritePointer (0), buffer.getWritePointer (1) };
    float* in[2] = { inputBuffer.getWritePointer (0), inputBuffer.getWritePointer (1) };
    float* out[2] = { outputBuffer.getWritePointer (0), outputBuffer.getWritePointer (1) };
    const bool synced = m_pSync->load() != 0.0f;
    const int N = frameSize;

    for (int i = 0; i < n; ++i)
    {
        stepOnOffFade();
        // Oversampled audio has four samples per modulation step: samples 4 to 7 read index 1.
        m_modContext.sampleIndex = oversampled ? i / 4 : i;

        m_dryWet.setTargetValue (modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::atomizerDryWet, m_modContext));
        const float W = m_dryWet.getNextValue();
        m_dephaseSmoother.setTargetValue (modulatedValue (m_settings, m_pDephase, ZIRKEffectDest::atomizerDephase, m_modContext));
        m_dephase = m_dephaseSmoother.getNextValue();
        m_emphasisSmoother.setTargetValue (modulatedValue (m_settings, m_pEmphasis, ZIRKEffectDest::atomizerEmphasis, m_modContext));
        m_emphasis = m_emphasisSmoother.getNextValue();
        m_harmonicsSmoother.setTargetValue (modulatedValue (m_settings, m_pHarmonics, ZIRKEffectDest::atomizerHarmonics, m_modContext));
        m_harmonics = m_harmonicsSmoother.getNextValue();
        m_highCut.setTargetValue (modulatedValue (m_settings, m_pHighCut, ZIRKEffectDest::atomizerHighcut, m_modContext));
        m_highCutValue = m_highCut.getNextValue();
        m_lowCut.setTargetValue (modulatedValue (m_settings, m_pLowCut, ZIRKEffectDest::atomizerLowcut, m_modContext));
        m_lowCutValue = m_lowCut.getNextValue();
        m_gain.setTargetValue (modulatedValue (m_settings, m_pGain, ZIRKEffectDest::atomizerGain, m_modContext));
        m_outputGain = m_gain.getNextValue();
        // The output gain moves once per control cell (it moved once per block before).
        if (startsControlCell (i))
            m_cellGain = m_outputGain;
        const float factor = m_cellGain * 0.01f;

        // Under sync the target belongs to updateTiming() and must not be overwritten.
        if (! synced)
            m_lfoFrequency.setTargetValue (modulatedValue (m_settings, m_pLfoFrequency, ZIRKEffectDest::atomizerLfoFreq, m_modContext));
        if (m_lfoFrequency.isSmoothing())
            retuneLFO (m_lfoFrequency.getNextValue());
        m_lfoValue = m_lfo.getNextSample();

        float y[2];
        for (int c = 0; c < 2; ++c)
        {
            in[c][currentInputWritePosition] = io[c][i];
            y[c] = out[c][currentOutputReadPosition];
            // Cleared after reading: later frames are added into this slot, so an old value would
            // sound again.
            out[c][currentOutputReadPosition] = 0.0f;
        }
        if (++currentInputWritePosition >= inputLength)
            currentInputWritePosition = 0;
        if (++currentOutputReadPosition >= outputLength)
            currentOutputReadPosition = 0;

        if (++currentSamplesSinceLastFrame >= hopSize)
        {
            currentSamplesSinceLastFrame = 0;
            // The write position has already advanced, so it points to the oldest input sample and
            // the frame is read in time order. Wrapping by N requires both rings to be N samples
            // long. The channels take turns with the one timeFrame and spectrum.
            for (int c = 0; c < 2; ++c)
            {
                for (int k = 0; k < N; ++k)
                    timeFrame[(size_t) k] = { in[c][(currentInputWritePosition + k) % N] * window[(size_t) k], 0.0f };
                transformSpectrum();
                for (int k = 0; k < N; ++k)
                    out[c][(currentOutputWritePosition + k) % N] += timeFrame[(size_t) k].real() * windowScale;
            }
            // Successive frames start one hop apart, so they overlap when the hop is shorter than
            // N. The wrap to 0 keeps the grid exact if outputLength is a multiple of hopSize.
            currentOutputWritePosition += hopSize;
            if (currentOutputWritePosition >= outputLength)
                currentOutputWritePosition = 0;
        }

        // w is 1 when fade and mix multiply to 200000: a fade of 2000 with mix 100 gives all wet,
        // with mix 50 half.
        const float w = (float) fadeCounter.load() * W * 0.0000050000003f;
        for (int c = 0; c < 2; ++c)
        {
            io[c][i] = (1.0f - w) * io[c][i] + w * y[c];
            if (factor != 1.0f)
                io[c][i] *= factor;
        }
    }

    inputWritePosition = currentInputWritePosition;
    outputWritePosition = currentOutputWritePosition;
    outputReadPosition = currentOutputReadPosition;
    samplesSinceLastFrame = currentSamplesSinceLastFrame;
}

void CZIRKAtomizer::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    // A frame size of 0 would make the ring index divide by zero, and a mono buffer has no second
    // channel to fetch.
    if (isFullyOff() || m_pOnOff == nullptr || buffer.getNumChannels() < 2 || frameSize == 0)
        return;
    juce::ScopedNoDenormals noDenormals;
    m_modContext.voiceNo = modulationVoice();
    m_modContext.sampleIndex = 0;
    applyRequestedChanges();

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    processFrames (buffer, numSamples);
}

// Called at the start of a block, both for audio and for silence. exchange() reads and clears in
// one step, so a request raised during the update waits for the next block.
void CZIRKAtomizer::applyRequestedChanges()
{
    if (m_timingUpdateRequested.exchange (false))
        updateTiming();
    if (m_waveChangeRequested.exchange (false))
    {
        m_lfo.setParameters (sampleRate, (int) m_pLfoWave->load());
        retuneLFO (m_pLfoFrequency->load());
    }
}

// Moves smoothers, LFO and ring positions on by numSamples without running a transform. hopSize is
// tested because it is a divisor below.
void CZIRKAtomizer::advanceSilently (int numSamples)
{
    if (isFullyOff() || m_pOnOff == nullptr || frameSize == 0 || hopSize <= 0 || numSamples <= 0)
        return;
    m_modContext.voiceNo = modulationVoice();
    m_modContext.sampleIndex = 0;
    applyRequestedChanges();

    // The modulated values as the block's first sample reads them, held over the silence.
    const std::pair<juce::SmoothedValue<float>*, float*> smoothers[] = {
        { &m_dryWet, nullptr }, { &m_dephaseSmoother, &m_dephase }, { &m_emphasisSmoother, &m_emphasis },
        { &m_harmonicsSmoother, &m_harmonics }, { &m_highCut, &m_highCutValue }, { &m_lowCut, &m_lowCutValue },
        { &m_gain, &m_outputGain }
    };
    // The order must match the smoothers table, since the two are paired by position.
    const float targets[] = {
        modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::atomizerDryWet, m_modContext), modulatedValue (m_settings, m_pDephase, ZIRKEffectDest::atomizerDephase, m_modContext),
        modulatedValue (m_settings, m_pEmphasis, ZIRKEffectDest::atomizerEmphasis, m_modContext), modulatedValue (m_settings, m_pHarmonics, ZIRKEffectDest::atomizerHarmonics, m_modContext),
        modulatedValue (m_settings, m_pHighCut, ZIRKEffectDest::atomizerHighcut, m_modContext), modulatedValue (m_settings, m_pLowCut, ZIRKEffectDest::atomizerLowcut, m_modContext),
        modulatedValue (m_settings, m_pGain, ZIRKEffectDest::atomizerGain, m_modContext)
    };
    for (size_t k = 0; k < std::size (targets); ++k)
    {
        smoothers[k].first->setTargetValue (targets[k]);
        smoothers[k].first->skip (numSamples);
        // The dry/wet mix has no member copy: processFrames() takes it straight from its smoother.
        if (smoothers[k].second != nullptr)
            *smoothers[k].second = smoothers[k].first->getCurrentValue();
    }
    m_cellGain = m_outputGain;

    if (m_pSync->load() == 0.0f)
        m_lfoFrequency.setTargetValue (modulatedValue (m_settings, m_pLfoFrequency, ZIRKEffectDest::atomizerLfoFreq, m_modContext));
    // While the rate ramps, each sample has its own frequency, so the LFO is stepped singly; the
    // rest goes in one call. With a 44-step ramp and 512 samples that is 44 steps, then 468.
    int i = 0;
    for (; i < numSamples && m_lfoFrequency.isSmoothing(); ++i)
    {
        retuneLFO (m_lfoFrequency.getNextValue());
        m_lfoValue = m_lfo.getNextSample();
    }
    m_lfo.advance (numSamples - i);

    // The rings hold silence; the frame grid moves on as the running effect's would.
    inputWritePosition = (int) ((inputWritePosition + (juce::int64) numSamples) % inputLength);
    outputReadPosition = (int) ((outputReadPosition + (juce::int64) numSamples) % outputLength);
    // With 100 samples since the last frame, a hop of 256 and 512 new samples, due is 612: two
    // frames pass and 100 samples are left over.
    const juce::int64 due = samplesSinceLastFrame + (juce::int64) numSamples;
    for (juce::int64 frames = due / hopSize; frames > 0; --frames)
    {
        outputWritePosition += hopSize;
        if (outputWritePosition >= outputLength)
            outputWritePosition = 0;
    }
    samplesSinceLastFrame = (int) (due % hopSize);
}
