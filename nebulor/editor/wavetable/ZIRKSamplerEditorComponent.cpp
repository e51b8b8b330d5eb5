/*
 * Lays out the lower panel of the wavetable editor, with a header strip on top and a horizontally
 * scrolling sample view below it. The constructor builds the viewport and its content before the
 * header, and each layout pass reads the header's zoom box to size the view. The panel keeps no
 * zoom of its own.
 */
#include "nebulor/editor/wavetable/ZIRKSamplerEditorComponent.h"

#include <cmath>

#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/editor/wavetable/ZIRKSamplerEditorComponentHeader.h"
#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

ZIRKSamplerEditorComponent::ZIRKSamplerEditorComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p,
                                                        ZIRKWaveTableEditorComponent* c)
    : editor (e), processor (p), editorComponent (c)
{
    setName ("c_samplerEditorComponent");
    viewport = std::make_unique<ZIRKViewport> ("c_viewportWAVLoop");
    addAndMakeVisible (*viewport);
    ZIRKViewport::configureHorizontal (*viewport);
    // The true flag makes the viewport the owner of the sample view, so the raw new has no
    // matching delete here.
    viewport->setViewedComponent (new ZIRKSamplerViewport(), true);

    header = std::make_unique<ZIRKSamplerEditorComponentHeader> (editor, processor, editorComponent);
    addAndMakeVisible (*header);
    header->setName ("c_samplerHeaderComponent");
    setComponentID ("SamplerEditor");

    if (processor != nullptr)
        zirkBindParameterControls (*this, *processor, editor, ZIRKSamplerEditorComponentHeader::locationCode);
    setOpaque (true);
}

ZIRKSamplerEditorComponent::~ZIRKSamplerEditorComponent()
{
    header.reset();
    viewport.reset();
}

ZIRKSamplerViewport* ZIRKSamplerEditorComponent::getSamplerViewport() const noexcept
{
    return viewport != nullptr ? dynamic_cast<ZIRKSamplerViewport*> (viewport->getViewedComponent()) : nullptr;
}

void ZIRKSamplerEditorComponent::resized()
{
    const double W = getWidth(), H = getHeight();
    // The strip is measured on the whole editor's height, not the panel's: at 1000 it is 34.782,
    // so the header gets 35 pixels and a panel 400 high leaves 365 for the view.
    const double E = editorComponent != nullptr ? editorComponent->getHeight() : H;
    const double strip = 0.034782 * E;
    header->setBounds (0, 0, (int) W, (int) std::nearbyint (strip));
    viewport->setBounds (0, (int) std::nearbyint (strip), (int) W, (int) std::trunc (juce::jmax (H - strip, 0.0)));
    if (auto* view = getSamplerViewport())
    {
        // The view's width is a multiple of the viewport's, so the zoom is applied again once the
        // viewport has its new bounds.
        const int zoom = (int) std::trunc (header->wavScaleSlider->getValue());
        view->setZoomFactor (zoom);
    }
    const float scaleHeight = processor != nullptr ? processor->getPluginScaleHeight() : 1.0f;
    viewport->setScrollBarThickness (juce::jmax (1, (int) std::trunc (10.0f * scaleHeight)));
}

void ZIRKSamplerEditorComponent::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    auto r = [] (float v) { return (float) std::nearbyint (v); };
    // Both gradient colours are translucent; this solid fill keeps the promise made by setOpaque.
    g.fillAll (juce::Colour (0xff323e44));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x4fa2a7b5), r (-0.04f * W), r (-0.0154f * H),
                                             juce::Colour (0xbd141618), r (0.9467f * W), r (1.0615f * H), false));
    g.fillRect (getLocalBounds());
}
