#pragma once

#include <atomic>

#include <juce_audio_processors/juce_audio_processors.h>

// One slot of the modulation matrix. It keeps no values of its own: it points at the live
// values of its five parameters, so slots are saved, automated and undone as parameters.
class ZIRKModMatrixSlot
{
public:
    // Points the members at the parameters of slot number n (1..16); false when the tree
    // holds none of them (the slot then stays unbound and reads as empty).
    bool bind (juce::AudioProcessorValueTreeState& tree, int n);
    void unbind() noexcept;
    bool isBound() const noexcept { return value != nullptr && curve != nullptr && source != nullptr
                                            && destination != nullptr && polarity != nullptr; }

    float getValue() const noexcept { return value != nullptr ? value->load() : 0.0f; }
    float getCurve() const noexcept { return curve != nullptr ? curve->load() : 0.0f; }
    int getSource() const noexcept { return source != nullptr ? (int) source->load() : 0; }
    int getDestination() const noexcept { return destination != nullptr ? (int) destination->load() : 0; }
    int getPolarity() const noexcept { return polarity != nullptr ? (int) polarity->load() : 1; }

    static juce::String valueId (int n) { return "m_fModMatVal" + juce::String (n); }
    static juce::String curveId (int n) { return "m_fModMatCurve" + juce::String (n); }
    static juce::String sourceId (int n) { return "m_uModMatSrce" + juce::String (n); }
    static juce::String destinationId (int n) { return "m_uModMatDest" + juce::String (n); }
    static juce::String polarityId (int n) { return "m_uModMatPolarity" + juce::String (n); }

    std::atomic<float>* value = nullptr;
    std::atomic<float>* curve = nullptr;
    std::atomic<float>* source = nullptr;
    std::atomic<float>* destination = nullptr;
    std::atomic<float>* polarity = nullptr;
};
