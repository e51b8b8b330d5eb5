/*
 * Defines the contract between a processor and its owner. The owner calls prepareProcessing and
 * then processAudioBlock, which are not virtual; they do the shared metering and switching and
 * reach the derived class through prepare, processAudio and processAudioBypassed.
 */
#pragma once

#include "platform/chowdsp/LevelDetector.h"
#include "vornax/engine/JuceProcWrapper.h"

#include <atomic>
#include <memory>
#include <vector>

enum class PortType : int32_t
{
    Audio = 0,
    Modulation = 1,
    Level = 2
};

// Common base of the overdrive's processors: its own parameter tree with an on/off switch,
// port descriptions, and the two entry points through which an owner drives it.
class BaseProcessor : public JuceProcWrapper
{
public:
    BaseProcessor (const juce::String& name, juce::AudioProcessorValueTreeState::ParameterLayout layout);
    BaseProcessor (const juce::String& name,
                   juce::AudioProcessorValueTreeState::ParameterLayout layout,
                   std::vector<PortType> inputs,
                   std::vector<PortType> outputs);
    ~BaseProcessor() override;

    virtual int getProcessorType() const = 0;
    virtual void processorHook() {}
    virtual juce::String getPortName (int portIndex, bool isInput) const;
    virtual void prepare (double sampleRate, int samplesPerBlock) = 0;
    virtual void releaseHook() {}
    virtual void processAudio (juce::AudioBuffer<float>& buffer) = 0;
    // Empty by default, so a switched-off processor passes its input through unchanged, since
    // processing is in place.
    virtual void processAudioBypassed (juce::AudioBuffer<float>&) {}

    // Owner's entry points: before any audio, and once per block (in place).
    void prepareProcessing (double sampleRate, int samplesPerBlock);
    void processAudioBlock (juce::AudioBuffer<float>& buffer);

    // A derived class starts from this layout and adds its own parameters, so that the
    // constructor's on_off lookup succeeds.
    static juce::AudioProcessorValueTreeState::ParameterLayout createBaseParameterLayout();
    static std::unique_ptr<juce::AudioParameterBool> makeOnOffParameter();

    int getNumInputs() const noexcept { return (int) inputPorts.size(); }
    int getNumOutputs() const noexcept { return (int) outputPorts.size(); }
    // The index is not range-checked; it must lie in 0 to getNumInputs() - 1.
    float getInputLevelDb (int port) const noexcept { return inputLevels[(size_t) port]->load(); }

    juce::AudioProcessorValueTreeState vts;
    // While this is false the levels keep their last value, which is -100 after preparation.
    bool meteringEnabled = false;

protected:
    // Points into vts, which owns the value.
    std::atomic<float>* onOffParam = nullptr;

private:
    void measureInputLevels (const juce::AudioBuffer<float>& buffer);

    std::vector<PortType> inputPorts, outputPorts;
    std::vector<juce::AudioBuffer<float>> inputBuffers;
    std::vector<chowdsp::LevelDetector<float>> levelDetectors;
    std::vector<std::unique_ptr<std::atomic<float>>> inputLevels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseProcessor)
};
