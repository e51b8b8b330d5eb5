#pragma once

// A processor played as a host plays it: parameters set from the test's thread, blocks rendered
// on a thread of their own, the stereo output kept.
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "platform/Random15.h"
#include "tools/plughost/TransportPlayHead.h"

namespace playrig
{
struct Note
{
    int note;
    double on;  // seconds
    double off; // seconds; negative: held to the end
    int velocity = 100;
    int channel = 1;
};

// Any other MIDI message, sent at its sample of the render.
struct Event
{
    int64_t sample;
    juce::MidiMessage message;
};

struct Player
{
    explicit Player (double r = 48000.0, int b = 256) : rate (r), block (b), processor (std::make_unique<ZIRKAudioProcessor>())
    {
        processor->setRateAndBufferSizeDetails (rate, block);
        processor->prepareToPlay (rate, block);
    }

    juce::RangedAudioParameter* parameter (const juce::String& id)
    {
        return processor->getParameterTree().getParameter (id);
    }

    // A plain (unnormalised) value, as the host's automation would send it.
    void set (const juce::String& id, float value)
    {
        auto* p = parameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    float get (const juce::String& id) { return processor->getParameterTree().getRawParameterValue (id)->load(); }

    // A playing 120 bpm transport, for what syncs to the host tempo.
    void useTransport()
    {
        transport = std::make_unique<plughost::TransportPlayHead> (rate);
        processor->setPlayHead (transport.get());
    }

    juce::AudioBuffer<float> play (const std::vector<Note>& notes, double seconds)
    {
        const int total = (int) std::lround (seconds * rate);
        juce::AudioBuffer<float> out (2, total);
        out.clear();
        // Unison phases and drift draw from the instance's generator: the same start for every render.
        processor->getEngine().getSettings().voiceRandom.seed (1);
        std::thread audio ([&] {
            juce::AudioBuffer<float> buffer (2, block);
            juce::MidiBuffer midi;
            for (int start = 0; start < total; start += block)
            {
                const int n = juce::jmin (block, total - start);
                midi.clear();
                for (const auto& e : notes)
                {
                    const auto on = (int64_t) std::lround (e.on * rate) - start;
                    const auto off = e.off < 0.0 ? (int64_t) -1 : (int64_t) std::lround (e.off * rate) - start;
                    if (on >= 0 && on < n)
                        midi.addEvent (juce::MidiMessage::noteOn (e.channel, e.note, (juce::uint8) e.velocity), (int) on);
                    if (off >= 0 && off < n)
                        midi.addEvent (juce::MidiMessage::noteOff (e.channel, e.note), (int) off);
                }
                for (const auto& e : events)
                    if (e.sample >= start && e.sample < start + n)
                        midi.addEvent (e.message, (int) (e.sample - start));
                buffer.setSize (2, n, false, false, true);
                buffer.clear();
                if (transport != nullptr)
                    transport->samplePosition = start;
                processor->processBlock (buffer, midi);
                for (int c = 0; c < 2; ++c)
                    out.copyFrom (c, start, buffer, c, 0, n);
            }
        });
        audio.join();
        return out;
    }

    double rate;
    int block;
    std::vector<Event> events;
    std::unique_ptr<plughost::TransportPlayHead> transport;
    std::unique_ptr<ZIRKAudioProcessor> processor;
};

inline float peakDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float peak = 0.0f;
    const int n = juce::jmin (a.getNumSamples(), b.getNumSamples());
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i)
            peak = juce::jmax (peak, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return peak;
}

inline float rms (const juce::AudioBuffer<float>& a, double from, double to, double rate)
{
    const int s = (int) (from * rate), e = juce::jmin (a.getNumSamples(), (int) (to * rate));
    if (e <= s)
        return 0.0f;
    return a.getRMSLevel (0, s, e - s);
}
} // namespace playrig
