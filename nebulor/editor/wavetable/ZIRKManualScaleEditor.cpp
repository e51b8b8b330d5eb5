#include "nebulor/editor/wavetable/ZIRKManualScaleEditor.h"

#include "nebulor/editor/shell/ZIRKEditorAccess.h"
#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
const ZIRKManualTwoValueEditor::Form scaleForm {
    "c_cycles", "c_samples", "Chop after #samples", "Scale into #cycles", 400, 60, false,
    { { 0.38f, 0.5f, 0.3f, 0.3f },
      { 0.72f, 0.5333f, 0.125f, 0.25f },
      { 0.86f, 0.5333f, 0.125f, 0.25f },
      { 0.38f, 0.1333f, 0.3f, 0.3f },
      { 0.02f, 0.1833f, 0.375f, 0.2f },
      { 0.02f, 0.5667f, 0.375f, 0.2f } }
};
} // namespace

ZIRKManualScaleEditor::ZIRKManualScaleEditor (ZIRKAudioProcessor* p, ZIRKWaveTableEditorComponent* c, ZIRKSamplerViewport* v)
    : ZIRKManualTwoValueEditor (scaleForm), processor (p), samplerViewport (v), editorComponent (c)
{
}

bool ZIRKManualScaleEditor::apply()
{
    const int cycles = getCyclesEditor().getText().getIntValue();
    const int samples = getSamplesEditor().getText().getIntValue();
    if (editorComponent == nullptr || samplerViewport == nullptr)
        return false;
    auto sound = editorComponent->getCurSamplerSound();
    auto* audio = sound != nullptr ? sound->getAudioDataPending() : nullptr;
    if (audio == nullptr || audio->getNumSamples() <= 0)
        return false;
    if (samplerViewport->getSelectionStart() < 0 || samplerViewport->getSelectionEnd() < 0)
        samplerViewport->selectAll();
    if (cycles < 1 || cycles > CZIRKWaveTable::maxPositions)
        return false;
    auto* bank = editorComponent->getEditedOscillatorBank();
    if (bank == nullptr)
        return false;

    // A selection reaching past the sample reads only what the sample has.
    const int length = audio->getNumSamples();
    const int start = juce::jlimit (0, length - 1, std::min (samplerViewport->getSelectionStart(), samplerViewport->getSelectionEnd()));
    const int end = juce::jlimit (start, length - 1, std::max (samplerViewport->getSelectionStart(), samplerViewport->getSelectionEnd()));
    bank->beginBackgroundEdit();
    if (auto table = bank->getEditableWavetable (false, false))
    {
        table->clearPositions();
        editorComponent->resampleIntoPositions (*table, 0, cycles, audio->getReadPointer (0) + start, end - start + 1, samples);
        editorComponent->updateAll (false);
        bank->setWavetable (table);
    }
    bank->endBackgroundEdit();
    return true;
}
