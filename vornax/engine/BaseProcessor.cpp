/*
 * Runs the shared frame around a derived processor's audio code. Construction hands the parameter
 * layout to the tree, caches the on/off value from it and sizes one buffer, detector and level per
 * input port. prepareProcessing calls the derived prepare and resets the metering, and
 * processAudioBlock then sends each block to processAudio or processAudioBypassed. Metered levels
 * go out through atomics, so a reader needs no lock.
 */
#include "vornax/engine/BaseProcessor.h"

BaseProcessor::BaseProcessor (const juce::String& processorName, juce::AudioProcessorValueTreeState::ParameterLayout layout)
    : BaseProcessor (processorName, std::move (layout), { PortType::Audio }, { PortType::Audio })
{
}

BaseProcessor::BaseProcessor (const juce::String& processorName,
                              juce::AudioProcessorValueTreeState::ParameterLayout layout,
                              std::vector<PortType> inputs,
                              std::vector<PortType> outputs)
    : JuceProcWrapper (processorName),
      vts (*this, nullptr, "Parameters", std::move (layout)),
      inputPorts (std::move (inputs)),
      outputPorts (std::move (outputs))
{
    onOffParam = vts.getRawParameterValue ("on_off");
    inputBuffers.resize (inputPorts.size());
    levelDetectors.resize (inputPorts.size());
    // std::atomic can be neither copied nor moved, so each level sits behind its own pointer and
    // the vector can still grow.
    for (size_t i = 0; i < inputPorts.size(); ++i)
        inputLevels.push_back (std::make_unique<std::atomic<float>> (-100.0f));
}

BaseProcessor::~BaseProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout BaseProcessor::createBaseParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (makeOnOffParameter());
    return layout;
}

std::unique_ptr<juce::AudioParameterBool> BaseProcessor::makeOnOffParameter()
{
    // The ID must stay equal to the string the constructor looks up; the default of true starts a
    // processor switched on.
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "on_off", 1 }, "On/Off", true);
}

juce::String BaseProcessor::getPortName (int portIndex, bool isInput) const
{
    const auto& ports = isInput ? inputPorts : outputPorts;
    juce::String word;
    if (juce::isPositiveAndBelow (portIndex, (int) ports.size()))
    {
        switch (ports[(size_t) portIndex])
        {
            case PortType::Audio: word = "Audio"; break;
            case PortType::Modulation: word = "Modulation"; break;
            case PortType::Level: word = "Level"; break;
        }
    }
    return word + (isInput ? " Input" : " Output");
}

void BaseProcessor::prepareProcessing (double sampleRate, int samplesPerBlock)
{
    prepare (sampleRate, samplesPerBlock);

    for (auto& buffer : inputBuffers)
    {
        buffer.setSize (2, juce::jmax (1, samplesPerBlock));
        buffer.clear();
    }
    for (size_t i = 0; i < levelDetectors.size(); ++i)
    {
        levelDetectors[i].setParameters (15.0f, 150.0f);
        levelDetectors[i].prepare (sampleRate);
        inputLevels[i]->store (-100.0f);
    }
}

void BaseProcessor::processAudioBlock (juce::AudioBuffer<float>& buffer)
{
    // Metering comes first because the processing below may overwrite the buffer in place.
    if (meteringEnabled)
        measureInputLevels (buffer);

    // The raw value of a bool parameter is 0.0 for off. A tree without the switch leaves the
    // pointer null and counts as on.
    if (onOffParam != nullptr && onOffParam->load() == 0.0f)
        processAudioBypassed (buffer);
    else
        processAudio (buffer);
}

void BaseProcessor::measureInputLevels (const juce::AudioBuffer<float>& buffer)
{
    for (size_t port = 0; port < inputPorts.size(); ++port)
    {
        const auto& source = inputPorts.size() == 1 ? buffer : inputBuffers[port];
        const int n = source.getNumSamples();
        if (n == 0 || source.getNumChannels() == 0)
            continue;

        double levelSum = 0.0;
        for (int ch = 0; ch < source.getNumChannels(); ++ch)
        {
            double sum = 0.0;
            const auto* x = source.getReadPointer (ch);
            for (int i = 0; i < n; ++i)
                sum += (double) x[i] * (double) x[i];
            const double rms = std::sqrt (sum / n);
            const double level = rms > 0.0 ? 20.0 * std::log10 (rms) : -100.0;
            levelSum += juce::jmax (-100.0, level);
        }
        // Channels are averaged in decibels, not in power: a constant 0.5 on the left (-6.02 dB)
        // and a silent right (-100 dB) give about -53 dB.
        const auto blockLevel = (float) (levelSum / source.getNumChannels());

        float out = blockLevel;
        // The detector is stepped once per sample with the same block value, so its smoothing
        // advances by the block's length whatever the block size.
        for (int i = 0; i < n; ++i)
            out = levelDetectors[port].processSample (blockLevel);
        inputLevels[port]->exchange (out);
    }
}
