/*
 * Removes DC with a two-state highpass whose corner is a parameter. prepare takes the sample rate
 * and clears the states; processAudio then reads the corner once per block, recomputes the
 * coefficients and filters in place, carrying s1 and s2 over to the next block.
 */
#include "vornax/engine/DCBlocker.h"

namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout createDcBlockerLayout()
{
    auto layout = BaseProcessor::createBaseParameterLayout();
    layout.add (std::make_unique<chowdsp::FreqHzParameter> (juce::ParameterID { "freq", 1 }, "Frequency",
                                                             juce::NormalisableRange<float> { 5.0f, 50.0f }, 30.0f));
    return layout;
}
} // namespace

DCBlocker::DCBlocker()
    : BaseProcessor ("DC Blocker", createDcBlockerLayout())
{
    // The cast matches the type the layout created under this ID; processAudio relies on the
    // pointer being set.
    freqParam = dynamic_cast<chowdsp::FreqHzParameter*> (vts.getParameter ("freq"));
}

void DCBlocker::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    reset();
    calcCoefs (fc);
}

void DCBlocker::reset() noexcept
{
    std::fill (std::begin (s1), std::end (s1), 0.0f);
    std::fill (std::begin (s2), std::end (s2), 0.0f);
}

void DCBlocker::calcCoefs (float cutoff) noexcept
{
    // The tangent prewarps the corner so that it lands on the requested frequency: 30 Hz at 44100
    // Hz gives g = 0.00214 and a1 = 0.997.
    g = std::tan (cutoff * 3.1415927f / (float) sampleRate);
    const float d = 1.0f + g * (g + k);
    a1 = 1.0f / d;
    a2 = g / d;
    a3 = g * a2;
    ak = (g + k) / d;
}

void DCBlocker::processAudio (juce::AudioBuffer<float>& buffer)
{
    fc = freqParam->getCurrentValue();
    calcCoefs (fc);

    // Only two channels of state are kept; the owner passes mono or stereo buffers. Each
    // channel's step waits on its own previous one, so a stereo buffer runs both channels in
    // one loop, where their steps overlap.
    const int channels = juce::jmin (buffer.getNumChannels(), numStateChannels);
    const int n = buffer.getNumSamples();
    auto step = [this] (float x, float& z1, float& z2) noexcept
    {
        // v is the input less the lowpass state. With a constant input x the states settle at z1 =
        // 0 and z2 = x, so v and the output become 0.
        const float v = x - z2;
        const float y = a1 * v - ak * z1;
        const float newZ2 = 2.0f * (a3 * v + a2 * z1 + z2) - z2;
        const float newZ1 = 2.0f * (a2 * v + a1 * z1) - z1;
        z1 = newZ1;
        z2 = newZ2;
        return y;
    };

    if (channels == 2)
    {
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);
        float l1 = s1[0], l2 = s2[0], r1 = s1[1], r2 = s2[1];
        for (int i = 0; i < n; ++i)
        {
            left[i] = step (left[i], l1, l2);
            right[i] = step (right[i], r1, r2);
        }
        s1[0] = l1, s2[0] = l2, s1[1] = r1, s2[1] = r2;
        return;
    }

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* x = buffer.getWritePointer (ch);
        float z1 = s1[ch], z2 = s2[ch];
        for (int i = 0; i < n; ++i)
            x[i] = step (x[i], z1, z2);
        s1[ch] = z1;
        s2[ch] = z2;
    }
}
