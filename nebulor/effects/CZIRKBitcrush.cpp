/*
 * Crushes stereo audio one sample at a time: each channel is high-passed, rounded to a coarse
 * grid, held for a stretch of samples and then mixed with its untouched input. The parameters must
 * be registered by init before any audio is processed, and prepareToPlay then sets the ramps and
 * the first filter corner. Both channels share one hold counter, so they capture together. Output
 * that runs out of range clears the filter and hold state and restarts the fade-in.
 */
#include "nebulor/effects/CZIRKBitcrush.h"

#include "nebulor/engine/CZIRKSettings.h"
#include "platform/Clock.h"

CZIRKBitcrush::CZIRKBitcrush (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree,
                              CZIRKSettings* settings, int busIndex)
    : CZIRKBusEffect (host, tree, settings, busIndex, "BITCRUSH", "m_bBitcrushOnOff")
{
}

bool CZIRKBitcrush::init()
{
    // Registration comes first, because the parameter pointers stay null until then and
    // processBlock uses m_pOnOff to tell whether it may run.
    initParameters();
    reset();
    // The clock seam, as the oscillators' seeds: a pinned clock renders the same jitter.
    m_random.setSeed ((juce::int64) (platform::Clock::nowMs() / 1000));
    return true;
}

void CZIRKBitcrush::initParameters()
{

    addOnOffParameter (&m_pOnOff, "Bitcrush effect on / off");
    addParameter (&m_pDryWet, "m_fBitcrushDryWet", "Bitcrush dry / wet (no effect - full effect)", "DryWet", 1, ZIRKEffectDest::bitcrushDryWet,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 60.0f,
                  floatValueToText, textToFloatValue);
    // The skew of 0.3 gives the low corners most of the control's travel: its middle lies near
    // 1790 Hz, not near 9000 Hz.
    addParameter (&m_pLowCut, "m_fBitcrushLowcut", "Bitcrush lowcut frequency", "Lowcut", 2, ZIRKEffectDest::bitcrushLowcut,
                  juce::NormalisableRange<float> (5.0f, 18000.0f, 0.001f, 0.3f), 50.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pBitDepth, "m_fBitcrushBitdepth", "Bitcrush bitdepth", "Bitdepth", 3, ZIRKEffectDest::bitcrushBitdepth,
                  juce::NormalisableRange<float> (2.6f, 32.0f, 0.001f, 0.3f), 4.0f,
                  floatValueToText, textToFloatValue);
    // A skew above 1 spreads out the top of the range, where holds are short: the middle of the
    // control lies near 83.
    addParameter (&m_pBitRate, "m_fBitcrushBitrate", "Bitcrush bitrate", "Bitrate", 4, ZIRKEffectDest::bitcrushBitrate,
                  juce::NormalisableRange<float> (0.0f, 100.0f, 1.0f, 3.8f), 100.0f,
                  floatValueToText, textToFloatValue, stepped);
    addParameter (&m_pJitter, "m_fBitcrushJitter", "Bitcrush jitter", "Jitter", 5, ZIRKEffectDest::bitcrushJitter,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 0.0f,
                  floatValueToText, textToFloatValue);
    // The gain is only read through its value pointer.
    addParameter (&m_pGain, "m_fBitcrushGain", "Bitcrush output gain", "Gain", 6, ZIRKEffectDest::bitcrushGain,
                  juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                  floatValueToText, textToFloatValue, continuous.withoutListener());
}

namespace
{
// Second-order high-pass with Q held as the float 0.707; the corner stays below half the rate.
void setHighPassCoefficients (CBiQuad& f, double frequency, double rate)
{
    // The tangent below grows without bound as the corner nears half the rate, so the clamp keeps
    // K finite.
    frequency = juce::jlimit (0.0, rate * 0.49, frequency);
    const double K = std::tan (juce::MathConstants<double>::pi * frequency / rate);
    // This is K divided by Q, the damping term of the bilinear transform.
    const double c = 1.4144271226587684 * K;
    // Dividing by the leading denominator term lets the filter run without a separate a0.
    const double n = 1.0 / (1.0 + c + K * K);
    f.b0 = n;
    // The three b coefficients add up to zero, which is what blocks DC.
    f.b1 = -2.0 * n;
    f.b2 = n;
    f.a1 = 2.0 * (K * K - 1.0) * n;
    f.a2 = (1.0 - c + K * K) * n;
}

// Rounds x to a grid with spacing 1 / steps that has a level at -1. With 15 steps, 0.5 becomes
// 22.5, rounds to 23 and returns as about 0.533. Input beyond -1 to 1 isn't clamped but lands on
// the same grid carried further. Steps must not be zero, as it is a divisor.
float quantize (float x, float steps)
{
    const float u = (x + 1.0f) * steps;
    // Rounds to the nearest integer, with halves going away from zero on either side.
    const float r = u > 0.0f ? std::floor (u + 0.5f) : std::ceil (u - 0.5f);
    return (1.0f / steps) * r - 1.0f;
}
} // namespace

// The coefficients are worked out once and copied, so both channels keep the same corner while
// each filter keeps its own history.
void CZIRKBitcrush::setHighPass (float frequency)
{
    setHighPassCoefficients (m_highPassL, frequency, sampleRate);
    m_highPassR.copyCoefficients (m_highPassL);
}

// A counter of zero makes the next sample a capture, which overwrites the held values before they
// are used; they need no clearing here.
void CZIRKBitcrush::reset()
{
    m_holdCounter = 0;
    m_holdLength = 0;
    m_highPassL.clearState();
    m_highPassR.clearState();
    restartFadeIn();
}

// The rate argument is ignored: the ramps and the filter use the sampleRate member, which must be
// up to date before this call.
void CZIRKBitcrush::prepareToPlay (double, int blockSize)
{
    samplesPerBlock = blockSize;
    reset();
    for (auto* smoother : { &m_dryWet, &m_lowCut, &m_bitDepth, &m_jitter })
        smoother->reset ((double) sampleRate, 0.02);
    // Start at the live values: a corner ramping up from 0 Hz would pass DC for 20 ms.
    if (m_pOnOff != nullptr)
    {
        m_dryWet.setCurrentAndTargetValue (m_pDryWet->load());
        m_lowCut.setCurrentAndTargetValue (m_pLowCut->load());
        m_bitDepth.setCurrentAndTargetValue (m_pBitDepth->load());
        m_jitter.setCurrentAndTargetValue (m_pJitter->load());
        // Needed here because processBlock recomputes the coefficients only while the corner
        // glides; a corner that never moves would otherwise never reach the filters.
        setHighPass (m_lowCut.getCurrentValue());
    }
}

void CZIRKBitcrush::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    // Returning early leaves the buffer as it came, so the dry signal passes on unchanged.
    if (isFullyOff() || m_pOnOff == nullptr || buffer.getNumChannels() < 2)
        return;
    juce::ScopedNoDenormals noDenormals;
    m_modContext.voiceNo = modulationVoice();
    m_modContext.sampleIndex = 0;

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    // Scales hold lengths with the sample rate so that they last the same time at any rate: s is
    // about 1 at 44100 Hz and about 4.35 at 192000 Hz.
    const float s = (float) sampleRate * 0.0000226757f;

    for (int i = 0; i < numSamples; ++i)
    {
        stepOnOffFade();
        // Modulation is indexed at the base rate, so four oversampled samples share one index:
        // samples 4 to 7 all read index 1.
        m_modContext.sampleIndex = oversampled ? i / 4 : i;

        m_dryWet.setTargetValue (modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::bitcrushDryWet, m_modContext));
        const float m = m_dryWet.getNextValue();
        m_bitDepth.setTargetValue (modulatedValue (m_settings, m_pBitDepth, ZIRKEffectDest::bitcrushBitdepth, m_modContext));
        const float d = m_bitDepth.getNextValue();
        m_jitter.setTargetValue (modulatedValue (m_settings, m_pJitter, ZIRKEffectDest::bitcrushJitter, m_modContext));
        const float j = m_jitter.getNextValue();
        m_lowCut.setTargetValue (modulatedValue (m_settings, m_pLowCut, ZIRKEffectDest::bitcrushLowcut, m_modContext));
        // The tangent is only paid for while the corner moves; at rest the last coefficients stay
        // valid.
        if (m_lowCut.isSmoothing())
            setHighPass (m_lowCut.getNextValue());
        // Bit rate and gain are taken without smoothing; a new bit rate shows only at the next
        // capture, because the hold length is fixed there.
        const float b = modulatedValue (m_settings, m_pBitRate, ZIRKEffectDest::bitcrushBitrate, m_modContext);
        const float g = modulatedValue (m_settings, m_pGain, ZIRKEffectDest::bitcrushGain, m_modContext);

        // The filters run on every sample, even while an older value is held, so that their
        // history has no gaps.
        const float hL = m_highPassL.processSample (left[i]);
        const float hR = m_highPassR.processSample (right[i]);

        const float I = m_levelsPow (d);
        const float J = I > 1.0f ? std::floor (I - 0.5f) : std::ceil (I - 1.5f);
        float qL = quantize (hL, J);
        float qR = quantize (hR, J);

        if (m_holdCounter == 0)
        {
            // With b at 90 and a rate of 192000 Hz this is 43 samples. At b = 100 it is zero, and
            // without jitter the counter then never leaves 0, so every sample passes unheld.
            m_holdLength = (int) ((100.0f - b) * s);
            m_heldL = qL;
            m_heldR = qR;
            if (j > 0.0f)
            {
                // The lower bound of 1 keeps the modulo below from dividing by zero. With j at 50
                // and a rate of 192000 Hz the spread is 223.
                const int spread = juce::jmax (1, (int) std::ceil ((j + 1.0f) * s));
                // nextInt64 is signed, so a spread of 223 adds anything from -222 to 222: jitter
                // can shorten a hold as well as lengthen it. A total of zero or less simply
                // captures again on the next sample.
                m_holdLength += (int) (m_random.nextInt64() % spread);
            }
        }
        // The counter climbs to the hold length and then returns to 0, so a length of 43 puts 44
        // samples between captures.
        m_holdCounter = m_holdCounter < m_holdLength ? m_holdCounter + 1 : 0;
        if (m_holdCounter < m_holdLength)
        {
            qL = m_heldL;
            qR = m_heldR;
        }

        // The factor brings the weight to about 1 when the fade counter is 2000 and the mix is
        // 100; at half the mix it is about 0.5.
        const float w = (float) fadeCounter.load() * m * 5.0000003e-6f;
        float yL = (1.0f - w) * left[i] + w * qL;
        float yR = w * qR + (1.0f - w) * right[i];

        for (float* y : { &yL, &yR })
        {
            // Written as a negated comparison so that NaN is caught too. The reset is what keeps a
            // bad value from circulating in the filter history.
            if (! (*y > -10.0f))
            {
                *y = -10.0f;
                reset();
            }
            else if (*y >= 10.0f)
            {
                *y = 10.0f;
                reset();
            }
        }

        // The gain is a percentage applied after the mix, so it scales dry and wet alike: 200
        // doubles both.
        left[i] = yL * g * 0.01f;
        right[i] = yR * g * 0.01f;
    }
}
