#pragma once

// Drives single effects of a real processor in-process with exact test signals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "nebulor/effects/CZIRKFXBus.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace effecttest
{
struct Rig
{
    std::unique_ptr<ZIRKAudioProcessor> processor = std::make_unique<ZIRKAudioProcessor>();

    CZIRKEffect& effect (int number, int busIndex = 0)
    {
        return *processor->getEngine().getFXBus (busIndex).getEffect (number);
    }

    void set (const juce::String& id, float value)
    {
        auto* p = processor->getParameterTree().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Prepares at the given host rate; oversampled effects run at four times it.
    static void prepare (CZIRKEffect& fx, int hostRate, bool oversampled, int block)
    {
        fx.setOversampling (hostRate, oversampled);
        fx.prepareToPlay (oversampled ? hostRate * 4 : hostRate, block);
        // What the message thread prepares once a selection needs memory (the plate's lines):
        // this thread may have rendered as the audio thread in an earlier test.
        fx.prepareSelectionMemory();
    }

    // Processes the effect until its fade-in has finished (4000 samples of the given signal).
    static void settleFade (CZIRKEffect& fx, float level = 0.0f)
    {
        juce::AudioBuffer<float> b (2, 4000);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (b.getWritePointer (c), level, 4000);
        juce::MidiBuffer midi;
        fx.processBlock (b, midi, 4000);
    }

    static void run (CZIRKEffect& fx, juce::AudioBuffer<float>& b)
    {
        juce::MidiBuffer midi;
        fx.processBlock (b, midi, b.getNumSamples());
    }
};

inline juce::AudioBuffer<float> constant (int n, float left, float right)
{
    juce::AudioBuffer<float> b (2, n);
    juce::FloatVectorOperations::fill (b.getWritePointer (0), left, n);
    juce::FloatVectorOperations::fill (b.getWritePointer (1), right, n);
    return b;
}

inline juce::AudioBuffer<float> sine (int n, double frequency, double rate, float amplitude)
{
    juce::AudioBuffer<float> b (2, n);
    for (int i = 0; i < n; ++i)
    {
        const float v = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate);
        b.setSample (0, i, v);
        b.setSample (1, i, v);
    }
    return b;
}

inline double rms (const juce::AudioBuffer<float>& b, int channel, int start, int end)
{
    double sum = 0.0;
    for (int i = start; i < end; ++i)
        sum += (double) b.getSample (channel, i) * b.getSample (channel, i);
    return std::sqrt (sum / juce::jmax (1, end - start));
}

inline bool allFinite (const juce::AudioBuffer<float>& b, float limit)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (c, i)) || std::abs (b.getSample (c, i)) > limit)
                return false;
    return true;
}
} // namespace effecttest
