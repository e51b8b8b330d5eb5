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

    // Only two channels of state are kept; the owner passes mono or stereo buffers.
    const int channels = juce::jmin (buffer.getNumChannels(), numStateChannels);
    const int n = buffer.getNumSamples();
    for (int ch = 0; ch < channels; ++ch)
    {
        auto* x = buffer.getWritePointer (ch);
        float z1 = s1[ch], z2 = s2[ch];
        for (int i = 0; i < n; ++i)
        {
            const float v = x[i] - z2;
            x[i] = a1 * v - ak * z1;
            const float newZ2 = 2.0f * (a3 * v + a2 * z1 + z2) - z2;
            const float newZ1 = 2.0f * (a2 * v + a1 * z1) - z1;
            z1 = newZ1;
            z2 = newZ2;
        }
        s1[ch] = z1;
        s2[ch] = z2;
    }
}
