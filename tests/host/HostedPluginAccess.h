#pragma once

// What a test reads of a hosted instrument the way a host sees it: a parameter by the
// instrument's own id, and the instrument's XML inside the state the host saves.
#include <cstring>
#include <memory>

#include "PlugHost.h"

namespace hostaccess
{
// VST3 hands parameters over under a hash of their id.
inline juce::AudioProcessorParameter* hostedParameter (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    const juce::String vstId ((juce::uint32) id.hashCode() & 0x7fffffffu);
    for (auto* p : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID() == vstId)
                return p;
    return nullptr;
}

// The instrument's own state XML within the host's saved component state; null when absent.
inline std::unique_ptr<juce::XmlElement> instrumentStateXml (juce::AudioPluginInstance& plugin)
{
    const auto state = plughost::saveState (plugin);
    auto outer = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (outer == nullptr || outer->getChildByName ("IComponent") == nullptr)
        return {};
    juce::MemoryBlock component;
    component.fromBase64Encoding (outer->getChildByName ("IComponent")->getAllSubText());
    const auto* bytes = static_cast<const char*> (component.getData());
    for (size_t i = 0; i + 4 <= component.getSize(); ++i)
        if (std::memcmp (bytes + i, "VC2!", 4) == 0)
            return juce::AudioProcessor::getXmlFromBinary (bytes + i, (int) (component.getSize() - i));
    return {};
}
} // namespace hostaccess
