#include "FactoryAudition.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace factory
{
namespace
{
constexpr double chordSeconds = 1.2, releaseSeconds = 0.5, stepSeconds = 0.2, tailSeconds = 0.5;
constexpr int phraseNotes[] = { 60, 63, 67, 70, 72 };
constexpr int chordNotes[] = { 48, 55, 60, 64 };

int samplesFor (double seconds) { return (int) (seconds * auditionRate); }
int phraseStart() { return samplesFor (chordSeconds + releaseSeconds); }
} // namespace

juce::AudioBuffer<float> renderAudition (ZIRKAudioProcessor& processor)
{
    const int total = phraseStart() + samplesFor (stepSeconds * 5 + tailSeconds);
    juce::AudioBuffer<float> out (2, total);
    out.clear();

    // Note events as (sample, message), sorted by time.
    std::vector<std::pair<int, juce::MidiMessage>> events;
    for (int n : chordNotes)
    {
        events.push_back ({ 0, juce::MidiMessage::noteOn (1, n, (juce::uint8) 100) });
        events.push_back ({ samplesFor (chordSeconds), juce::MidiMessage::noteOff (1, n) });
    }
    for (int i = 0; i < 5; ++i)
    {
        const int on = phraseStart() + samplesFor (stepSeconds * i);
        events.push_back ({ on, juce::MidiMessage::noteOn (1, phraseNotes[i], (juce::uint8) (90 + 6 * i)) });
        events.push_back ({ on + samplesFor (stepSeconds * 0.8), juce::MidiMessage::noteOff (1, phraseNotes[i]) });
    }
    std::stable_sort (events.begin(), events.end(), [] (auto& a, auto& b) { return a.first < b.first; });

    processor.setPlayConfigDetails (0, 2, auditionRate, auditionBlock);
    processor.prepareToPlay (auditionRate, auditionBlock);
    juce::AudioBuffer<float> block (2, auditionBlock);
    size_t next = 0;
    for (int start = 0; start < total; start += auditionBlock)
    {
        const int n = std::min (auditionBlock, total - start);
        block.setSize (2, n, false, false, true);
        block.clear();
        juce::MidiBuffer midi;
        while (next < events.size() && events[next].first < start + n)
        {
            midi.addEvent (events[next].second, events[next].first - start);
            ++next;
        }
        processor.processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, start, block, c, 0, n);
    }
    processor.releaseResources();
    return out;
}

float peakOf (const juce::AudioBuffer<float>& audio)
{
    float peak = 0.0f;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        peak = std::max (peak, audio.getMagnitude (c, 0, audio.getNumSamples()));
    return peak;
}

bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (c, i)))
                return false;
    return true;
}

Fingerprint fingerprintOf (const juce::AudioBuffer<float>& audio)
{
    constexpr int order = 12, size = 1 << order, bands = 24;
    juce::dsp::FFT fft (order);
    juce::dsp::WindowingFunction<float> window (size, juce::dsp::WindowingFunction<float>::hann);
    Fingerprint print {};

    const int halves[2][2] = { { 0, phraseStart() }, { phraseStart(), audio.getNumSamples() } };
    for (int h = 0; h < 2; ++h)
    {
        std::array<double, bands> energy {};
        std::vector<float> frame ((size_t) size * 2);
        for (int start = halves[h][0]; start + size <= halves[h][1]; start += size / 2)
        {
            std::fill (frame.begin(), frame.end(), 0.0f);
            for (int i = 0; i < size; ++i)
                frame[(size_t) i] = 0.5f * (audio.getSample (0, start + i) + audio.getSample (1, start + i));
            window.multiplyWithWindowingTable (frame.data(), (size_t) size);
            fft.performFrequencyOnlyForwardTransform (frame.data());
            for (int bin = 1; bin < size / 2; ++bin)
            {
                const double hz = bin * auditionRate / size;
                const int band = (int) std::floor (bands * std::log (hz / 60.0) / std::log (16000.0 / 60.0));
                if (band >= 0 && band < bands)
                    energy[(size_t) band] += (double) frame[(size_t) bin] * frame[(size_t) bin];
            }
        }
        double loudest = 1.0e-20;
        for (auto e : energy)
            loudest = std::max (loudest, e);
        for (int b = 0; b < bands; ++b)
            print[(size_t) (h * bands + b)] = (float) std::max (-80.0, 10.0 * std::log10 (energy[(size_t) b] / loudest + 1.0e-12));
    }
    return print;
}

float spectralDistance (const Fingerprint& a, const Fingerprint& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs (a[i] - b[i]);
    return (float) (sum / (double) a.size());
}
} // namespace factory
