// What the wavetable editor component does for the controls of the editor view and its header.
#include "nebulor/editor/ZIRKWaveTableEditorComponent.h"

#include <algorithm>

#include "nebulor/editor/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/ZIRKConcertinaPanel.h"
#include "nebulor/editor/ZIRKDrawableButton.h"
#include "nebulor/editor/ZIRKNebulorComponent.h"
#include "nebulor/editor/ZIRKOscilloscope.h"
#include "nebulor/editor/ZIRKParameterSlider.h"
#include "nebulor/editor/ZIRKSlider.h"
#include "nebulor/editor/ZIRKWaveTableEditorView.h"
#include "nebulor/editor/ZIRKWaveTableEditorViewHeader.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

// The caller owns the view; the pointer kept here does not, and is good only while that view
// lives. It is set after the view's constructor has returned, so callbacks that arrive during
// construction still find it unchanged.
std::unique_ptr<juce::Component> ZIRKWaveTableEditorComponent::makeEditorView()
{
    auto view = std::make_unique<ZIRKWaveTableEditorView> (editor, processor, this);
    view->setName ("c_waveTableEditorView");
    waveTableEditorView = view.get();
    return view;
}

// Null while there is no view. The methods below use this as their test, and a header that is not
// null also proves that waveTableEditorView may be dereferenced.
ZIRKWaveTableEditorViewHeader* ZIRKWaveTableEditorComponent::getEditorHeader() const noexcept
{
    return waveTableEditorView != nullptr ? waveTableEditorView->header.get() : nullptr;
}

ZIRKOscilloscope* ZIRKWaveTableEditorComponent::getEditorOscilloscope() const noexcept
{
    return waveTableEditorView != nullptr ? waveTableEditorView->oscilloscope.get() : nullptr;
}

// Looks for the table in a fixed order: the changed one, then the soft-changed one, then the one
// the bank holds. The result is null if there is no bank or none of the three exists.
ZIRKWaveTableEditorComponent::WaveTablePtr ZIRKWaveTableEditorComponent::getNewestEditedWavetable() const
{
    auto* bank = getEditedOscillatorBank();
    if (bank == nullptr)
        return {};
    auto table = bank->getChangedWavetable();
    if (table == nullptr)
        table = bank->getSoftChangedWavetable();
    if (table == nullptr)
        table = bank->getWavetable();
    return table;
}

juce::Range<int> ZIRKWaveTableEditorComponent::getEditorSampleSelection() const
{
    auto* oscilloscope = getEditorOscilloscope();
    if (oscilloscope == nullptr)
        return {};
    // juce::Range does not allow an end before its start: a selection stored as 300 to 100 becomes
    // the empty range at 300.
    return { oscilloscope->getSampleSelectionStart(), oscilloscope->getSampleSelectionEnd() };
}

void ZIRKWaveTableEditorComponent::refreshEditorViews (bool force)
{
    auto* header = getEditorHeader();
    if (header == nullptr)
        return;
    // The text is set with its change message on, so a listener hears of a name that differs from
    // the one shown.
    if (auto table = getNewestEditedWavetable())
        header->c_wtName->setText (table->getWaveTableName(), true);
    auto& oscilloscope = *waveTableEditorView->oscilloscope;
    // A forced refresh updates the oscilloscope at once; otherwise it is only marked as changed.
    if (force)
        oscilloscope.updateContent (true);
    else
        oscilloscope.setChanged();
    header->updateModeComboBoxes();
}

void ZIRKWaveTableEditorComponent::resetHeaderKnobs()
{
    // The knobs move silently: a notification would reach sliderValueChanged and count as a new
    // transform.
    if (auto* header = getEditorHeader())
        for (auto* knob : header->getTransformKnobs())
            knob->setValue (knob->getDefaultValue(), juce::dontSendNotification);
}

void ZIRKWaveTableEditorComponent::resetHeaderState()
{
    if (auto* header = getEditorHeader())
    {
        // The two sliders are set silently, but the switches must notify: their click handler is
        // what clears the bank's display flag and the snap field. A switch that is already off
        // sends nothing.
        header->c_genMax->setValue (100.0, juce::dontSendNotification);
        header->c_applyMax->setValue (100.0, juce::dontSendNotification);
        header->c_soloSelection->setToggleState (false, juce::sendNotification);
        header->c_snap->setToggleState (false, juce::sendNotification);
    }
}

void ZIRKWaveTableEditorComponent::startEditorViewTimers()
{
    if (auto* oscilloscope = getEditorOscilloscope())
        oscilloscope->startAutoUpdate (true);
}

void ZIRKWaveTableEditorComponent::stopEditorViewTimers()
{
    if (auto* oscilloscope = getEditorOscilloscope())
        oscilloscope->stopAutoUpdate();
}

void ZIRKWaveTableEditorComponent::layoutEditorViewControls()
{
    auto* header = getEditorHeader();
    if (header == nullptr)
        return;
    auto& zoom = *header->m_iWTEditorZoom;
    // Cut down to whole pixels: a zoom slider 150 wide gets a value box of 67, not 67.5.
    const int boxWidth = (int) (0.45 * zoom.getWidth());
    // Setting the style rebuilds the value box: only a changed style is set.
    if (zoom.getTextBoxPosition() != juce::Slider::TextBoxLeft || zoom.isTextBoxEditable()
        || zoom.getTextBoxWidth() != boxWidth || zoom.getTextBoxHeight() != zoom.getHeight())
        zoom.setTextBoxStyle (juce::Slider::TextBoxLeft, true, boxWidth, zoom.getHeight());
    header->refreshNameFieldFont();
}

// One button serves both directions, and the main component's state decides which. The argument
// matters only when maximizing; restoring always goes back to the split layout.
void ZIRKWaveTableEditorComponent::maximizeOrRestore (bool sampler)
{
    auto* main = editor != nullptr ? editor->getMainComponent() : nullptr;
    if (main == nullptr)
        return;
    if (main->isTabAreaMaximized())
    {
        main->restoreTabArea();
        concertina->mode = ZIRKConcertinaPanel::split;
        concertina->updateLayout (true);
    }
    else
    {
        main->maximizeTabArea();
        concertina->setMaximized (sampler);
    }
}

// Needs a header, which buttonClicked checks before it calls. Returns true if the button was one
// of those handled here.
bool ZIRKWaveTableEditorComponent::headerButtonClicked (juce::Button* button)
{
    auto& h = *getEditorHeader();
    const juce::Button* banks[] = { h.c_oscA.get(), h.c_oscB.get(), h.c_oscC.get(), h.c_oscD.get() };
    for (int i = 0; i < 4; ++i)
        if (button == banks[i])
        {
            // The radio group also reports the switch it turns off.
            if (button->getToggleState())
                selectOscBank (i);
            return true;
        }

    // The solo state is kept in the edited bank, not in this component, so the bank is also told
    // that its picture has changed.
    if (button == h.c_soloSelection.get())
    {
        if (auto* bank = getEditedOscillatorBank())
        {
            bank->setDisplayFlag (button->getToggleState());
            bank->raiseOscilloscopeChanged();
        }
    }
    else if (button == h.c_snap.get())
        snap = button->getToggleState();
    else if (button == h.c_stretch.get())
        stretch = button->getToggleState();
    else if (button == h.c_iconMaximizeEditor.get())
        maximizeOrRestore (false);
    else if (button == h.c_iconSelectAll.get())
        waveTableEditorView->oscilloscope->selectWholeCycle (false);
    else
        return false;
    return true;
}

void ZIRKWaveTableEditorComponent::buttonClicked (juce::Button* button)
{
    // The header's first bank switch reports while the view is still being built.
    if (waveTableEditorView == nullptr)
        return;
    if (getEditorHeader() != nullptr)
        headerButtonClicked (button);
    // Done after a click on any button, even one that headerButtonClicked did not recognise, since
    // its result is not used.
    resetEditSliders();
    refreshPending = true;
}

// Keeps track of which slider is being moved, so that a transform starts from a fixed snapshot and
// does not pile up on its own result. Moving knob A twice takes one snapshot; moving B next takes
// another, and so does going back to A.
void ZIRKWaveTableEditorComponent::sliderValueChanged (juce::Slider* slider)
{
    if (auto* header = getEditorHeader())
    {
        const auto knobs = header->getTransformKnobs();
        const auto found = std::find (knobs.begin(), knobs.end(), slider);
        if (found != knobs.end())
        {
            // Every move of the same knob transforms the same snapshot.
            if (slider != activeTransformKnob)
                snapshotGeneratorBaseWavetable();
        }
        else if (slider == header->m_iWTEditorZoom.get())
            return;
    }

    if (activeTransformKnob == nullptr)
        resetEditSliders();
    // Set after the reset above, so the reset cannot clear it again.
    activeTransformKnob = slider;
    if (auto* oscilloscope = getEditorOscilloscope())
        oscilloscope->setChanged();
}

void ZIRKWaveTableEditorComponent::textEditorTextChanged (juce::TextEditor& field)
{
    auto* header = getEditorHeader();
    if (header == nullptr || &field != header->c_wtName.get())
        return;
    const auto name = field.getText();
    // Every table the bank may show next carries the name: the refresh reads the newest of them.
    if (auto* bank = getEditedOscillatorBank())
        for (auto table : { bank->getWavetable(), bank->getSoftChangedWavetable(), bank->getChangedWavetable() })
            if (table != nullptr)
                table->setWaveTableName (name);
    // The generator's base table is held apart from the bank's three, so it is renamed separately,
    // and even when there is no bank.
    if (auto base = getGeneratorBaseWavetable())
        base->setWaveTableName (name);
}

// Steps to the wavetable file before or after the named one, in the folder and its subfolders,
// wrapping round at both ends. With a, b and c, the next after c is a and the one before a is c. A
// folder without matching files gives an empty File, and a single file is its own neighbour.
juce::File ZIRKWaveTableEditorComponent::findNeighbourWavetableFile (const juce::File& folder,
                                                                     const juce::String& tableName, bool next)
{
    juce::Array<juce::File> files;
    if (folder.isDirectory())
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
        {
            const auto& file = entry.getFile();
            if (file.hasFileExtension ("wav") || file.hasFileExtension ("aiff"))
                files.add (file);
        }
    if (files.isEmpty())
        return {};
    // A directory walk promises no order, so the files are sorted by full path, ignoring case, to
    // make stepping repeatable.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });

    const int n = files.size();
    // The whole file name is compared, extension included, so a table called "x" does not match
    // "x.wav".
    auto matches = [&] (int i) { return files.getReference (i).getFileName().equalsIgnoreCase (tableName); };
    if (next)
    {
        for (int i = 0; i < n; ++i)
            if (matches (i))
                return files[(i + 1) % n];
        // An unknown name is treated as if it were the first file, so the second is returned; the
        // modulo keeps this in range when there is only one.
        return files[1 % n];
    }
    // Starts at 1 because entry 0 has none before it: a match there falls through to the last
    // file, as does an unknown name.
    for (int i = 1; i < n; ++i)
        if (matches (i))
            return files[i - 1];
    return files[n - 1];
}
