/*
 * Creates four oscillator panels and a sampler and noise panel, stacks them by fixed fractions of
 * the height and passes oscilloscope requests on to the oscillators.
 */
#include "nebulor/editor/panels/ZIRKGeneratorsComponent.h"

#include "nebulor/editor/panels/ZIRKOscillatorComponent.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/panels/ZIRKSamplerNoiseComponent.h"

ZIRKGeneratorsComponent::ZIRKGeneratorsComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : editor (e), processor (p)
{
    const char* names[] = { "oscillatorAComponent", "oscillatorBComponent", "oscillatorCComponent", "oscillatorDComponent" };
    for (size_t i = 0; i < oscillators.size(); ++i)
    {
        oscillators[i] = std::make_unique<ZIRKOscillatorComponent> (editor, processor);
        addAndMakeVisible (*oscillators[i]);
        oscillators[i]->setName (names[i]);
    }
    samplerNoise = std::make_unique<ZIRKSamplerNoiseComponent> (editor, processor);
    addAndMakeVisible (*samplerNoise);
    samplerNoise->setName ("samplerNoiseComponent");

    const char* suffixes[] = { "OscA", "OscB", "OscC", "OscD" };
    // The suffix ties each panel to its bank, so names, suffixes and oscillators must keep the
    // same order.
    for (size_t i = 0; i < oscillators.size(); ++i)
        oscillators[i]->bindToBank (suffixes[i]);
    setOpaque (true);
}

ZIRKGeneratorsComponent::~ZIRKGeneratorsComponent()
{
    for (auto& o : oscillators)
        o.reset();
    samplerNoise.reset();
}

ZIRKOscillatorComponent& ZIRKGeneratorsComponent::getOscillator (int bank) const
{
    // A bank out of range is clamped: -1 gives the first panel and 7 the last.
    return *oscillators[(size_t) juce::jlimit (0, 3, bank)];
}

void ZIRKGeneratorsComponent::refreshOscilloscopes()
{
    for (auto& o : oscillators)
        o->refreshOscilloscope();
}

void ZIRKGeneratorsComponent::invalidateOscilloscopes()
{
    for (auto& o : oscillators)
        o->invalidateOscilloscope();
}

void ZIRKGeneratorsComponent::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // The tops are 0.1997 apart but the panels 0.1981 high, which leaves a thin line of background
    // between them, about two pixels at a height of 1000.
    const float tops[] = { 0.0f, 0.1997f, 0.3994f, 0.5991f };
    for (size_t i = 0; i < oscillators.size(); ++i)
        oscillators[i]->setBounds (0, ZIRKPanelParts::near (tops[i] * H), ZIRKPanelParts::near (W),
                                   ZIRKPanelParts::near (0.1981f * H));
    // 0.7987 + 0.2028 is slightly more than 1, so this panel covers the bottom edge.
    samplerNoise->setBounds (0, ZIRKPanelParts::near (0.7987f * H), ZIRKPanelParts::near (W),
                             ZIRKPanelParts::near (0.2028f * H));
}

void ZIRKGeneratorsComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
}
