/*
 * Distorts a stereo signal by attenuating its lows, driving it through an exponential shaper and
 * attenuating the highs afterwards. processBlock hands each sample pair to processStereoSample
 * through the base class helper, which also steps the fade, applies the output gain and calls
 * reset when the output leaves its range. The two emphasis filters depend only on the sample rate
 * and are computed when preparing; the high-pass follows the smoothed lowcut while running. Each
 * channel has its own filter state but shares the coefficients.
 */
#include "nebulor/effects/CZIRKDistortion.h"

#include "nebulor/engine/CZIRKSettings.h"

CZIRKDistortion::CZIRKDistortion (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree,
                                  CZIRKSettings* settings, int busIndex)
    : CZIRKBusEffect (host, tree, settings, busIndex, "DISTORTION", "m_bDistortionOnOff")
{
}

bool CZIRKDistortion::init()
{
    // The parameters come first because setHighPass below reads the lowcut through a pointer that
    // is null until they exist.
    initParameters();
    for (int c = 0; c < 2; ++c)
    {
        m_preEmphasis[c].clearState();
        m_deEmphasis[c].clearState();
        m_highPass[c].clearState();
    }
    setFixedFilters();
    setHighPass (m_pLowCut->load());
    reset();
    return true;
}

void CZIRKDistortion::initParameters()
{
    const juce::NormalisableRange<float> gain (0.0f, 200.0f);

    addOnOffParameter (&m_pOnOff, "Distortion effect on / off");
    addParameter (&m_pDryWet, "m_fDistDryWet", "Distortion dry / wet (no effect - full effect)", "DryWet", 1, ZIRKEffectDest::distortionDryWet,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 10.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pPreGain, "m_fDistPreGain", "Distortion pre-gain", "PreGain", 2, ZIRKEffectDest::distortionPreGain, gain, 100.0f,
                  floatValueToText, textToFloatValue);
    // The skew of 0.3 gives low frequencies more of the control's travel: the middle position is
    // 50 + 17950 * 0.5^(1 / 0.3), about 1830 Hz.
    addParameter (&m_pLowCut, "m_fDistLowcut", "Distortion lowcut frequency", "Lowcut", 3, ZIRKEffectDest::distortionLowcut,
                  juce::NormalisableRange<float> (50.0f, 18000.0f, 0.001f, 0.3f), 50.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pDrive, "m_fDistDrive", "Distortion drive (pre gain before waveshaping)", "Drive", 4, ZIRKEffectDest::distortionDrive,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 30.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pFuzz, "m_fDistFuzz", "Distortion fuzz level", "Fuzz", 5, ZIRKEffectDest::distortionFuzz,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 10.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pGain, "m_fDistGain", "Distortion output gain", "Gain", 6, ZIRKEffectDest::distortionGain, gain, 100.0f,
                  floatValueToText, textToFloatValue);
}

namespace
{
constexpr double sqrt2 = 1.4142135623730951;
constexpr double sqrt20 = 4.47213595499958;

} // namespace

// Must run again whenever sampleRate changes, since K depends on it. Dividing by d scales the
// leading denominator coefficient to 1.
void CZIRKDistortion::setFixedFilters()
{
    const double rate = sampleRate;
    {
        const double K = CZIRKBiQuad::cornerTan (800.0, rate);
        const double d = 1.0 + sqrt20 * K + 10.0 * K * K;
        auto& f = m_preEmphasis[0];
        // Read as H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2), the coefficients sum
        // to 4K^2 over 40K^2 at DC, a gain of 0.1, and to 4 over 4 at Nyquist, a gain of 1. Lows
        // therefore reach the shaper 20 dB down.
        f.b0 = (1.0 + sqrt2 * K + K * K) / d;
        f.b1 = 2.0 * (K * K - 1.0) / d;
        f.b2 = (1.0 - sqrt2 * K + K * K) / d;
        f.a1 = 2.0 * (10.0 * K * K - 1.0) / d;
        f.a2 = (1.0 - sqrt20 * K + 10.0 * K * K) / d;
        m_preEmphasis[1].copyCoefficients (f);
    }
    {
        const double K = CZIRKBiQuad::cornerTan (2000.0, rate);
        const double d = 10.0 + sqrt20 * K + K * K;
        auto& f = m_deEmphasis[0];
        // The opposite tilt: under the same reading the gain is 1 at DC and 4 / 40 = 0.1 at
        // Nyquist, which takes down the harmonics the shaper adds.
        f.b0 = (1.0 + sqrt2 * K + K * K) / d;
        f.b1 = 2.0 * (K * K - 1.0) / d;
        f.b2 = (1.0 - sqrt2 * K + K * K) / d;
        f.a1 = 2.0 * (K * K - 10.0) / d;
        f.a2 = (10.0 - sqrt20 * K + K * K) / d;
        m_deEmphasis[1].copyCoefficients (f);
    }
}

void CZIRKDistortion::setHighPass (float frequency)
{
    const double K = CZIRKBiQuad::cornerTan (frequency, sampleRate);
    m_highPass[0].setSecondOrderHighPass (K, sqrt2 * K);
    m_highPass[1].copyCoefficients (m_highPass[0]);
}

// Clears the filter memories but keeps coefficients and smoothers. An effect that was fully on
// then fades in again, which covers the jump in the filter output.
void CZIRKDistortion::reset()
{
    for (int c = 0; c < 2; ++c)
    {
        m_preEmphasis[c].clearState();
        m_deEmphasis[c].clearState();
        m_highPass[c].clearState();
    }
    restartFadeIn();
}

void CZIRKDistortion::prepareToPlay (double, int blockSize)
{
    samplesPerBlock = blockSize;
    setFixedFilters();
    for (auto* smoother : { &m_dryWet, &m_drive, &m_fuzz, &m_lowCut, &m_gain, &m_preGain })
        smoother->reset ((double) sampleRate, 0.02);
    // The filters start from the current lowcut, so a value set before preparing is heard.
    if (m_pOnOff != nullptr)
    {
        m_dryWet.setCurrentAndTargetValue (m_pDryWet->load());
        m_drive.setCurrentAndTargetValue (m_pDrive->load());
        m_fuzz.setCurrentAndTargetValue (m_pFuzz->load());
        m_lowCut.setCurrentAndTargetValue (m_pLowCut->load());
        m_gain.setCurrentAndTargetValue (m_pGain->load());
        m_preGain.setCurrentAndTargetValue (m_pPreGain->load());
        setHighPass (m_lowCut.getCurrentValue());
    }
    reset();
}

void CZIRKDistortion::processStereoSample (float inL, float inR, float& yL, float& yR)
{
    m_dryWet.setTargetValue (modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::distortionDryWet, m_modContext));
    const float m = m_dryWet.getNextValue();
    m_drive.setTargetValue (modulatedValue (m_settings, m_pDrive, ZIRKEffectDest::distortionDrive, m_modContext));
    const float r = m_drive.getNextValue();
    m_fuzz.setTargetValue (modulatedValue (m_settings, m_pFuzz, ZIRKEffectDest::distortionFuzz, m_modContext));
    const float z = m_fuzz.getNextValue();
    m_preGain.setTargetValue (modulatedValue (m_settings, m_pPreGain, ZIRKEffectDest::distortionPreGain, m_modContext));
    const float p = m_preGain.getNextValue();
    m_lowCut.setTargetValue (modulatedValue (m_settings, m_pLowCut, ZIRKEffectDest::distortionLowcut, m_modContext));
    // The target has to be set before this test, as that is what starts a ramp. Once the ramp ends
    // the coefficients stay as they are, sparing their calculation for each sample.
    if (m_lowCut.isSmoothing())
        setHighPass (m_lowCut.getNextValue());

    // Drive 0 to 100 becomes a factor of 1 to 11, and the default 30 gives 4. Fuzz is the
    // exponent's steepness, kept at 1 or more so that fuzz 0 still shapes the signal.
    const float v = 1.0f + 0.1f * r;
    const float k = z + 1.0f;
    // 2000 fade steps * 100 percent * 0.000005 gives a full weight of 1; the default dry/wet of 10
    // gives 0.1.
    const float w = (float) fadeCounter.load() * m * 0.000005f;
    const float in[2] = { inL, inR };
    float out[2];

    for (int c = 0; c < 2; ++c)
    {
        const float t = m_preEmphasis[c].processSample (p * in[c] * 0.01f);
        float a = m_highPass[c].processSample (t) * v;
        // This bounds the positive side only; negative peaks are bounded after the shaper.
        a = juce::jmin (a, 1.0f);

        float s = 0.0f;
        // Zero is left out because a / magnitude would be 0 / 0; s then stays 0.
        if (a != 0.0f && ! std::isnan (a))
        {
            const float magnitude = std::abs (a);
            // The bracket is negative for any nonzero input, so the wet signal comes out inverted.
            // With k = 11, a = 0.1 gives 0.06 * (1 - e^1.1), about -0.12; from about 0.26 upwards
            // the result passes -1 and is clipped below. An overflowing power becomes infinite and
            // ends at the same limit.
            s = 0.06f * (a / magnitude) * (1.0f - std::pow (2.7182817f, k * magnitude));
        }
        s = std::isnan (s) ? 0.0f : juce::jlimit (-1.0f, 1.0f, s);

        const float wet = m_deEmphasis[c].processSample (s);
        out[c] = (1.0f - w) * in[c] + w * wet;
    }
    yL = out[0];
    yR = out[1];
}

void CZIRKDistortion::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    // The helper takes write pointers for channels 0 and 1, so a mono buffer is left unchanged.
    if (isFullyOff() || m_pOnOff == nullptr || buffer.getNumChannels() < 2)
        return;
    processStereoWithOutputGain (
        buffer, numSamples, m_modContext,
        [this] (float inL, float inR, float& yL, float& yR) { processStereoSample (inL, inR, yL, yR); },
        [this]
        {
            // Gain is a percentage applied after the dry/wet mix, so it scales the dry signal as
            // well.
            m_gain.setTargetValue (modulatedValue (m_settings, m_pGain, ZIRKEffectDest::distortionGain, m_modContext));
            return m_gain.getNextValue();
        },
        [this] { reset(); });
}
