/*
 * Supplies the smallest concrete juce::AudioProcessor: its overrides have empty bodies or return
 * fixed neutral values, so a buffer given to processBlock comes back unchanged and the state calls
 * neither write nor read anything.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace testsupport
{
// A processor that does nothing: the owner a parameter tree of a test's own needs.
struct BareAudioProcessor : juce::AudioProcessor
{
    // Empty BusesProperties declare no buses, so the processor has no input or output channels.
    BareAudioProcessor() : AudioProcessor (BusesProperties()) {}
    using AudioProcessor::processBlock;
    const juce::String getName() const override { return "host"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    // JUCE expects at least one program, as some hosts cope badly with zero; index 0 is then the
    // only one.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace testsupport
