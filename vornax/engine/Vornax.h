/*
 * Declares a JUCE instrument without audio inputs that takes and produces MIDI. The host calls
 * prepareToPlay before processBlock, and the two state methods exchange a binary chunk whose root
 * element is named by stateRootTag.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The processor of the Vornax bass-line synthesizer: one stereo output, MIDI in and out.
class Vornax : public juce::AudioProcessor
{
public:
    Vornax();
    ~Vornax() override;

    const juce::String getName() const override { return "Vornax"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    // One unnamed program that can't be changed: JUCE expects a count of at least one even where
    // programs aren't used.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Written by getStateInformation and checked by setStateInformation, so both must use this
    // same tag.
    static constexpr const char* stateRootTag = "APVTS";

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vornax)
};
