// The wavetable editor component's side of the sample editor: where its view and header are,
// and what the editor's refresh tells them.
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"

#include "nebulor/editor/wavetable/ZIRKSamplerEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKSamplerEditorComponentHeader.h"
#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

// Gives null when sampleEditor is empty or holds some other kind of component, because
// dynamic_cast passes a null pointer through. Both methods below test the result for that reason.
ZIRKSamplerViewport* ZIRKWaveTableEditorComponent::getSamplerViewport() const
{
    auto* area = dynamic_cast<ZIRKSamplerEditorComponent*> (sampleEditor.get());
    return area != nullptr ? area->getSamplerViewport() : nullptr;
}

ZIRKSamplerEditorComponentHeader* ZIRKWaveTableEditorComponent::getSampleEditorHeader() const
{
    auto* area = dynamic_cast<ZIRKSamplerEditorComponent*> (sampleEditor.get());
    return area != nullptr ? area->getHeader() : nullptr;
}

// Does nothing unless both the view and its header can be reached, so it has to be called once the
// sample editor exists.
void ZIRKWaveTableEditorComponent::connectSampleEditor()
{
    auto* view = getSamplerViewport();
    auto* header = getSampleEditorHeader();
    if (view == nullptr || header == nullptr)
        return;
    // The view gets its references before its timer starts, so no tick can run without them.
    view->setReferences (processor, editor, this);
    view->startTimer (ZIRKSamplerViewport::intervalMs);
    view->setZoomFactor ((int) header->wavScaleSlider->getValue());
    view->updateSelectionInfo();
}

void ZIRKWaveTableEditorComponent::refreshSampleEditor()
{
    if (auto* view = getSamplerViewport())
        view->requestRender();
    if (auto* header = getSampleEditorHeader())
    {
        auto sound = getCurSamplerSound();
        // Without a current sound the name handed on is an empty string.
        const auto name = sound != nullptr ? sound->getName() : juce::String();
        showNameInField (*header->wavName, wavNameReported, name, false);
    }
}
