/*
 * Turns the sampler's selection into a new set of wavetable positions, using a typed number of
 * cycles and a typed number of source samples for each. The keyboard handlers trigger the buttons,
 * and buttonClicked runs apply for OK and then closes the box. apply does its checks first and
 * opens the background edit on the oscillator bank only when there is audio, a valid count and a
 * bank to write to.
 */
#include "nebulor/editor/ZIRKManualScaleEditor.h"

#include "nebulor/editor/ZIRKEditorAccess.h"
#include "nebulor/editor/ZIRKSamplerViewport.h"
#include "nebulor/editor/ZIRKValueEditorParts.h"
#include "nebulor/editor/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

ZIRKManualScaleEditor::ZIRKManualScaleEditor (ZIRKAudioProcessor* p, ZIRKWaveTableEditorComponent* c, ZIRKSamplerViewport* v)
    : processor (p), samplerViewport (v), editorComponent (c)
{
    using namespace ZIRKValueEditorParts;
    cyclesEditor = makeTextEditor (*this, *this, "c_cycles");
    okButton = makeButton (*this, *this, "c_OK", "OK");
    cancelButton = makeButton (*this, *this, "c_Cancel", "Cancel");
    // Covers Escape while the focus is outside the text fields, which have their own handler for
    // it.
    cancelButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    samplesEditor = makeTextEditor (*this, *this, "c_samples");
    samplesLabel = makeLabel (*this, "Chop after #samples");
    cyclesLabel = makeLabel (*this, "Scale into #cycles");
    setSize (400, 60);
}

ZIRKManualScaleEditor::~ZIRKManualScaleEditor()
{
    cyclesEditor.reset();
    okButton.reset();
    cancelButton.reset();
    samplesEditor.reset();
    samplesLabel.reset();
    cyclesLabel.reset();
}

void ZIRKManualScaleEditor::setCyclesText (const juce::String& text)
{
    ZIRKValueEditorParts::putTextAtEnd (*this, *cyclesEditor, text);
}

void ZIRKManualScaleEditor::setSamplesText (const juce::String& text)
{
    ZIRKValueEditorParts::putTextAtEnd (*this, *samplesEditor, text);
}

// Returns false before the table is touched if the sample, the cycle count or the bank is
// unusable. The work runs directly in this call, not as a job as in the frequency bin form.
bool ZIRKManualScaleEditor::apply()
{
    // Text without a leading number reads as 0, which the range check on cycles below rejects.
    const int cycles = cyclesEditor->getText().getIntValue();
    const int samples = samplesEditor->getText().getIntValue();
    if (editorComponent == nullptr || samplerViewport == nullptr)
        return false;
    auto sound = editorComponent->getCurSamplerSound();
    auto* audio = sound != nullptr ? sound->getAudioDataPending() : nullptr;
    // An empty sample must stop here, since length - 1 serves as an upper limit below and would be
    // negative.
    if (audio == nullptr || audio->getNumSamples() <= 0)
        return false;
    // A negative end marks a missing selection, and the whole sample is taken instead. This
    // changes the viewport's visible selection too, and it happens before the cycle count is
    // checked.
    if (samplerViewport->getSelectionStart() < 0 || samplerViewport->getSelectionEnd() < 0)
        samplerViewport->selectAll();
    if (cycles < 1 || cycles > CZIRKWaveTable::maxPositions)
        return false;
    auto* bank = editorComponent->getEditedOscillatorBank();
    if (bank == nullptr)
        return false;

    // A selection reaching past the sample reads only what the sample has.
    const int length = audio->getNumSamples();
    // The ends may come in either order and may lie past the sample. With 1000 samples and a
    // selection from 1200 to 300, start becomes 300 and end 999.
    const int start = juce::jlimit (0, length - 1, std::min (samplerViewport->getSelectionStart(), samplerViewport->getSelectionEnd()));
    const int end = juce::jlimit (start, length - 1, std::max (samplerViewport->getSelectionStart(), samplerViewport->getSelectionEnd()));
    // From here on there is no early return, so the matching endBackgroundEdit is reached even
    // when no editable table is obtained.
    bank->beginBackgroundEdit();
    if (auto table = bank->getEditableWavetable (false, false))
    {
        // The old positions are dropped first, because the new ones are written from position 0
        // and should not mix with what was there.
        table->clearPositions();
        // Reads channel 0 only. Both ends are inclusive, hence the + 1: 300 to 999 passes 700
        // samples.
        editorComponent->resampleIntoPositions (*table, 0, cycles, audio->getReadPointer (0) + start, end - start + 1, samples);
        editorComponent->updateAll (false);
        // Hands the filled table to the bank while the background edit is still open, so the bank
        // gets it only after its positions have been written.
        bank->setWavetable (table);
    }
    bank->endBackgroundEdit();
    return true;
}

void ZIRKManualScaleEditor::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Return confirms from the cycles field alone; in the samples field it does nothing, whereas
    // Escape cancels from both.
    if (&editor == cyclesEditor.get())
        okButton->triggerClick();
}

void ZIRKManualScaleEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    cancelButton->triggerClick();
}

void ZIRKManualScaleEditor::buttonClicked (juce::Button* button)
{
    if (button == okButton.get())
        apply();
    // The box closes on either button, even when apply returned false.
    if (button == okButton.get() || button == cancelButton.get())
        ZIRKValueEditorParts::closeCallOut (*this);
}

void ZIRKManualScaleEditor::resized()
{
    using ZIRKValueEditorParts::place;
    place (*cyclesEditor, *this, 0.38f, 0.5f, 0.3f, 0.3f);
    place (*okButton, *this, 0.72f, 0.5333f, 0.125f, 0.25f);
    place (*cancelButton, *this, 0.86f, 0.5333f, 0.125f, 0.25f);
    place (*samplesEditor, *this, 0.38f, 0.1333f, 0.3f, 0.3f);
    place (*samplesLabel, *this, 0.02f, 0.1833f, 0.375f, 0.2f);
    place (*cyclesLabel, *this, 0.02f, 0.5667f, 0.375f, 0.2f);
}

void ZIRKManualScaleEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (ZIRKValueEditorParts::background));
}
