/*
 * Lets the user type a magnitude and a phase for one frequency bin and hands the changed spectrum
 * to the wavetable editor as a job. Return and Escape are turned into clicks on OK and Cancel, so
 * keyboard and mouse share the path through buttonClicked. OK runs apply, which edits a copy of
 * the current position's bins and leaves writing the table to the job.
 */
#include "nebulor/editor/ZIRKManualFreqdomainValueEditor.h"

#include <cmath>

#include "nebulor/editor/ZIRKFreqDomainViewport.h"
#include "nebulor/editor/ZIRKValueEditorParts.h"
#include "nebulor/editor/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

ZIRKManualFreqdomainValueEditor::ZIRKManualFreqdomainValueEditor (ZIRKAudioProcessor* p, ZIRKWaveTableEditorComponent* c,
                                                                  int b)
    : processor (p), editorComponent (c), bin (b)
{
    using namespace ZIRKValueEditorParts;
    magnitudeEditor = makeTextEditor (*this, *this, "c_textEditorMagnitude");
    okButton = makeButton (*this, *this, "c_OK", "OK");
    cancelButton = makeButton (*this, *this, "c_Cancel", "Cancel");
    // Makes Escape work when the focus is not in a text field; inside one,
    // textEditorEscapeKeyPressed does the same.
    cancelButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    phaseEditor = makeTextEditor (*this, *this, "c_textEditorPhase");
    magnitudeLabel = makeLabel (*this, "Magnitude");
    phaseLabel = makeLabel (*this, "Phase");
    setSize (300, 60);
}

ZIRKManualFreqdomainValueEditor::~ZIRKManualFreqdomainValueEditor()
{
    magnitudeEditor.reset();
    okButton.reset();
    cancelButton.reset();
    phaseEditor.reset();
    magnitudeLabel.reset();
    phaseLabel.reset();
}

void ZIRKManualFreqdomainValueEditor::setMagnitudeText (const juce::String& text)
{
    ZIRKValueEditorParts::putTextAtEnd (*this, *magnitudeEditor, text);
}

void ZIRKManualFreqdomainValueEditor::setPhaseText (const juce::String& text)
{
    ZIRKValueEditorParts::putTextAtEnd (*this, *phaseEditor, text);
}

// Works in three steps: check the inputs and find the table, copy the position's spectrum and
// change one bin in the copy, then pass the copy on. Each failed check returns before anything has
// been changed.
bool ZIRKManualFreqdomainValueEditor::apply()
{
    if (bin < 0 || bin >= CZIRKWaveTable::cycleLength || processor == nullptr || editorComponent == nullptr)
        return false;
    // Text that is not a number reads as 0, and values outside the range are clamped: "1.7"
    // becomes 1, "-0.2" becomes 0.
    const float magnitude = juce::jlimit (0.0f, 1.0f, magnitudeEditor->getText().getFloatValue());
    const float phase = juce::jlimit (0.0f, 1.0f, phaseEditor->getText().getFloatValue());
    auto* bank = editorComponent->getEditedOscillatorBank();
    auto table = bank != nullptr ? bank->getWavetable() : nullptr;
    if (table == nullptr || table->getNumPositions() == 0)
        return false;

    // The editor's position is clamped to the table's range, so a stale one beyond the end falls
    // on the last position. The table has at least one position here, which keeps the upper limit
    // from going negative.
    const int position = juce::jlimit (0, table->getNumPositions() - 1, editorComponent->getWtPos());
    std::vector<std::complex<float>> bins;
    {
        // The lock is held just for the copy; the edit below works on private data and does not
        // keep other users of the table waiting.
        const juce::ScopedLock sl (table->getLock());
        bins = table->getFreqDomainBuffer (position);
    }
    // Brings the copy to full cycle length, with added bins set to zero, so the index checked at
    // the top is valid even if the stored buffer is shorter.
    bins.resize ((size_t) CZIRKWaveTable::cycleLength);
    // A reference into the copy, so the assignments below change bins directly; it must not be
    // used once bins has been moved into the list.
    auto& z = bins[(size_t) bin];
    z = ZIRKFreqDomainViewport::setBinLevel (magnitude, z);
    // Maps the typed 0..1 linearly to -pi..pi: 0 gives -pi, 0.5 gives 0 and 0.75 gives pi / 2.
    const float angle = phase * 2.0f * juce::MathConstants<float>::pi - juce::MathConstants<float>::pi;
    // Keeps the length that setBinLevel produced and replaces just the angle. If that length is 0,
    // the phase has no effect.
    z = std::polar (std::abs (z), angle);

    ZIRKWaveTableEditorComponent::FreqDomainBinList list;
    list.push_back ({ position, std::move (bins) });
    return editorComponent->startFreqDomainJob (std::move (list), processor->getWTEditorBinMode() == 0);
}

void ZIRKManualFreqdomainValueEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    okButton->triggerClick();
}

void ZIRKManualFreqdomainValueEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    cancelButton->triggerClick();
}

void ZIRKManualFreqdomainValueEditor::buttonClicked (juce::Button* button)
{
    // The result is not used: the box closes below whether or not a job was started.
    if (button == okButton.get())
        apply();
    if (button == okButton.get() || button == cancelButton.get())
        ZIRKValueEditorParts::closeCallOut (*this);
}

void ZIRKManualFreqdomainValueEditor::resized()
{
    using ZIRKValueEditorParts::place;
    place (*magnitudeEditor, *this, 0.3f, 0.1f, 0.3f, 0.3f);
    place (*okButton, *this, 0.64f, 0.5333f, 0.1667f, 0.25f);
    place (*cancelButton, *this, 0.8267f, 0.5333f, 0.1667f, 0.25f);
    place (*phaseEditor, *this, 0.3f, 0.5333f, 0.3f, 0.3f);
    place (*magnitudeLabel, *this, 0.0267f, 0.0667f, 0.2667f, 0.4f);
    place (*phaseLabel, *this, 0.0267f, 0.4667f, 0.2667f, 0.4f);
}

void ZIRKManualFreqdomainValueEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (ZIRKValueEditorParts::background));
}
