// What the wavetable editor component does for the controls of the editor view and its header.
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"

#include <algorithm>
#include <cmath>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/controls/ZIRKComboBox.h"
#include "nebulor/editor/shell/ZIRKConcertinaPanel.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/shell/ZIRKFileChooser.h"
#include "nebulor/editor/wavetable/ZIRKFreqDomainViewport.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/wavetable/ZIRKPositionViewport.h"
#include "nebulor/editor/wavetable/ZIRKSamplerEditorComponentHeader.h"
#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorView.h"
#include "nebulor/processor/ZIRKFolders.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorViewHeader.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

// Returns the owning pointer and keeps a typed, borrowed one beside it. waveTableEditorView is
// assigned after the view's own constructor has finished, so the getters below return null for
// callbacks that arrive during construction. The borrowed pointer is valid just as long as
// editorView holds the view.
std::unique_ptr<juce::Component> ZIRKWaveTableEditorComponent::makeEditorView()
{
    auto view = std::make_unique<ZIRKWaveTableEditorView> (editor, processor, this);
    view->setName ("c_waveTableEditorView");
    waveTableEditorView = view.get();
    return view;
}

ZIRKWaveTableEditorViewHeader* ZIRKWaveTableEditorComponent::getEditorHeader() const noexcept
{
    return waveTableEditorView != nullptr ? waveTableEditorView->header.get() : nullptr;
}

ZIRKOscilloscope* ZIRKWaveTableEditorComponent::getEditorOscilloscope() const noexcept
{
    return waveTableEditorView != nullptr ? waveTableEditorView->oscilloscope.get() : nullptr;
}

// Searches by newness: the changed table, then the soft changed one, then the one the voices play.
// The result is null without a processor or when the bank has none of the three. Code that builds
// on the latest edit needs this order; getWavetable alone would miss an edit still waiting to be
// taken over.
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

// The viewport knows its content as a plain component, so the cast gives null when it shows
// nothing or another type. Callers treat that like a missing view.
ZIRKFreqDomainViewport* ZIRKWaveTableEditorComponent::getFreqDomainViewport() const noexcept
{
    if (waveTableEditorView == nullptr)
        return nullptr;
    return dynamic_cast<ZIRKFreqDomainViewport*> (waveTableEditorView->viewportFreqDomain->getViewedComponent());
}

ZIRKPositionViewport* ZIRKWaveTableEditorComponent::getPositionViewport() const noexcept
{
    if (waveTableEditorView == nullptr)
        return nullptr;
    return dynamic_cast<ZIRKPositionViewport*> (waveTableEditorView->viewportPositions->getViewedComponent());
}

// The slider value is cut to a whole number: 3.7 becomes 3. collectLoadedWavetable calls this
// alone after a load and leaves the other zooms as they are.
void ZIRKWaveTableEditorComponent::applyPositionStripZoom()
{
    if (auto* header = getEditorHeader())
        if (auto* strip = getPositionViewport())
            strip->setZoom ((int) header->m_iWTEditorZoom->getValue());
}

// Values go from the sliders to the views, not back. One slider drives both the frequency view and
// the position strip, while the sampler has its own. Each pair is tested apart, so a missing view
// does not keep the others from their zoom.
void ZIRKWaveTableEditorComponent::applyEditorZooms()
{
    if (auto* header = getEditorHeader())
        if (auto* freq = getFreqDomainViewport())
            freq->setZoom ((int) header->m_iWTEditorZoom->getValue());
    applyPositionStripZoom();
    if (auto* sampleHeader = getSampleEditorHeader())
        if (auto* sampler = getSamplerViewport())
            sampler->setZoomFactor ((int) sampleHeader->wavScaleSlider->getValue());
}

// An empty range stands for no oscilloscope as well as for no selection, so callers test isEmpty
// before they start a job on samples. juce::Range raises an end that lies before the start to the
// start, so the length cannot be negative.
juce::Range<int> ZIRKWaveTableEditorComponent::getEditorSampleSelection() const
{
    auto* oscilloscope = getEditorOscilloscope();
    if (oscilloscope == nullptr)
        return {};
    return { oscilloscope->getSampleSelectionStart(), oscilloscope->getSampleSelectionEnd() };
}

// The refresh timer passes false for force, which takes the setChanged path of the oscilloscope
// instead of updateContent.
void ZIRKWaveTableEditorComponent::refreshEditorViews (bool force)
{
    auto* header = getEditorHeader();
    if (header == nullptr)
        return;
    if (auto table = getNewestEditedWavetable())
        showNameInField (*header->c_wtName, wtNameReported, table->getWaveTableName(), true);
    if (auto* freq = getFreqDomainViewport())
        freq->requestViewportRedraw();
    if (auto* strip = getPositionViewport())
        strip->requestRedraw();
    // The view needs no null test here: a header was found above, and getEditorHeader reaches one
    // only through waveTableEditorView.
    auto& oscilloscope = *waveTableEditorView->oscilloscope;
    if (force)
        oscilloscope.updateContent (true);
    else
        oscilloscope.setChanged();
    header->updateModeComboBoxes();
}

// The parameter "reported" holds the text last shown or reported. Say both read "Saw", the user
// types "Saw2" and a refresh comes first: the texts differ, so the field is left alone. The change
// report then stores "Saw2" and names the tables, and the next refresh finds the two equal again.
void ZIRKWaveTableEditorComponent::showNameInField (juce::TextEditor& field, juce::String& reported,
                                                    const juce::String& name, bool notify)
{
    // A text editor reports a change later, from the message loop: overwriting it before then
    // would lose what was just typed (the report would carry the old name back).
    if (field.getText() != reported)
        return;
    reported = name;
    field.setText (name, notify);
}

// Sent without notification, since sliderValueChanged would otherwise take each reset for a knob
// move and start a transform job.
void ZIRKWaveTableEditorComponent::resetHeaderKnobs()
{
    if (auto* header = getEditorHeader())
        for (auto* knob : header->getTransformKnobs())
            knob->setValue (knob->getDefaultValue(), juce::dontSendNotification);
}

// The two amounts return to 100 silently, but the toggles notify: one that was on runs
// headerButtonClicked, which clears the display flag or the snap member. A toggle that is already
// off reports nothing.
void ZIRKWaveTableEditorComponent::resetHeaderState()
{
    if (auto* header = getEditorHeader())
    {
        header->c_genMax->setValue (100.0, juce::dontSendNotification);
        header->c_applyMax->setValue (100.0, juce::dontSendNotification);
        header->c_soloSelection->setToggleState (false, juce::sendNotification);
        header->c_snap->setToggleState (false, juce::sendNotification);
    }
}

// startAutoUpdate calls this and stopAutoUpdate its counterpart below. A timer added here must be
// stopped there too, or it would run on after auto update has ended.
void ZIRKWaveTableEditorComponent::startEditorViewTimers()
{
    if (auto* oscilloscope = getEditorOscilloscope())
        oscilloscope->startAutoUpdate (true);
    if (auto* freq = getFreqDomainViewport())
        freq->startAutoUpdate();
    if (auto* strip = getPositionViewport())
        strip->startAutoUpdate();
}

void ZIRKWaveTableEditorComponent::stopEditorViewTimers()
{
    if (auto* oscilloscope = getEditorOscilloscope())
        oscilloscope->stopAutoUpdate();
    if (auto* freq = getFreqDomainViewport())
        freq->stopAutoUpdate();
    if (auto* strip = getPositionViewport())
        strip->stopAutoUpdate();
}

void ZIRKWaveTableEditorComponent::layoutEditorViewControls()
{
    auto* header = getEditorHeader();
    if (header == nullptr)
        return;
    auto& zoom = *header->m_iWTEditorZoom;
    // The value box takes 45 percent of the width, cut to whole pixels: 75 pixels give 33.75, so
    // 33. The comparison below has to use this cut value, or the box would count as changed on
    // every layout.
    const int boxWidth = (int) (0.45 * zoom.getWidth());
    // Setting the style rebuilds the value box: only a changed style is set.
    if (zoom.getTextBoxPosition() != juce::Slider::TextBoxLeft || zoom.isTextBoxEditable()
        || zoom.getTextBoxWidth() != boxWidth || zoom.getTextBoxHeight() != zoom.getHeight())
        zoom.setTextBoxStyle (juce::Slider::TextBoxLeft, true, boxWidth, zoom.getHeight());
    header->refreshNameFieldFont();
    applyEditorZooms();
}

// Works as a toggle whose state is read from the main component, so either maximize button
// restores the area, whichever one enlarged it. The argument matters only when maximizing, where
// it picks the panel that fills the area.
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

// Needs an existing header, which buttonClicked checks before the call. True means the button was
// handled here. False means it belongs elsewhere, or that next or previous found no file to go to;
// buttonClicked tells these two cases apart by looking at the button again.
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
    {
        waveTableEditorView->oscilloscope->selectWholeCycle (false);
        selectAll();
    }
    else if (button == h.c_iconAddPos.get())
        addPositionBehindSelection();
    else if (button == h.c_iconCopy.get())
        copySelection();
    else if (button == h.c_iconPaste.get())
        insertClipboard (false, false);
    else if (button == h.c_iconDuplicate.get())
        duplicateSelection();
    else if (button == h.c_iconThinOut.get())
        deleteSelection (true);
    else if (button == h.c_iconDelPos.get())
        deleteSelection (false);
    else if (button == h.c_iconClearWT.get())
        clearWavetable();
    else if (button == h.c_iconRecordWT.get())
    {
        if (isWTRecording())
            stopWTRecording();
        else
            startWTRecording();
    }
    else if (button == h.c_iconSave.get())
        chooseWavetableFile (true);
    else if (button == h.c_iconLoadWT.get())
        chooseWavetableFile (false);
    else if (button == h.c_WTableNext.get() || button == h.c_WTablePrevious.get())
        return loadNeighbourWavetableFile (button == h.c_WTableNext.get());
    else if (button == h.c_iconNormalize.get())
        startEditorJob (12, 0.0, {});
    else if (button == h.c_iconApply.get())
        applyOption();
    else if (button == h.c_iconGenerate.get())
        generateOption();
    else
    {
        // The shapes, reverse, invert and the connections work on the cycle's selected samples.
        const std::pair<juce::Button*, int> selectionJobs[] = {
            { h.c_iconSine.get(), 32 },     { h.c_iconHalfSine.get(), 36 },   { h.c_iconTriangle.get(), 38 },
            { h.c_iconZeros.get(), 33 },    { h.c_iconSaw.get(), 34 },        { h.c_iconSquare.get(), 37 },
            { h.c_iconRamp.get(), 39 },     { h.c_iconRandom.get(), 40 },     { h.c_iconSinc.get(), 35 },
            { h.c_iconSampleHold.get(), 45 }, { h.c_iconReverse.get(), 42 },  { h.c_iconInvert.get(), 41 },
            { h.c_iconArcConnect.get(), 43 }, { h.c_iconRampConnect.get(), 44 },
        };
        // An empty sample selection starts no job, yet the button still counts as handled and is
        // not passed on to the sample header.
        for (auto& [control, mode] : selectionJobs)
            if (button == control)
            {
                const auto samples = getEditorSampleSelection();
                if (! samples.isEmpty())
                    startEditorJob (mode, 0.0, samples);
                return true;
            }
        return false;
    }
    return true;
}

// For jobs with one amount and perhaps a sample range; the remaining amounts are passed as 0. An
// empty range made with {} arrives as start 0 and end 0.
void ZIRKWaveTableEditorComponent::startEditorJob (int mode, double x, juce::Range<int> samples)
{
    startApplyOrGenerate (mode, x, samples.getStart(), samples.getEnd(), 0.0f, 0.0f, {}, true);
}

// The rows of the table stand in the order of the combo box entries, so both must change together.
// Entry 2 is { 15, true, true }: it needs a filled copy buffer and passes the value of c_applyMax.
// Entry 1, mode 14, needs the buffer too but passes 0. Entry 6 starts mode 12, the same one as the
// normalize button.
void ZIRKWaveTableEditorComponent::applyOption()
{
    auto& h = *getEditorHeader();
    const int index = h.c_applyOptions->getSelectedItemIndex();
    if (index < 0)
        return;
    struct Option
    {
        int mode;
        bool needsClipboard, withAmount;
    };
    const Option options[] = { { 16, false, true }, { 14, true, false }, { 15, true, true }, { 46, true, false },
                               { 47, false, false }, { 48, false, false }, { 12, false, false }, { 13, false, false } };
    if (index >= (int) std::size (options))
        return;
    const auto& option = options[index];
    if (option.needsClipboard)
    {
        // The local pointer keeps the copied table alive between the null test and the count, even
        // if another one is stored meanwhile.
        auto clipboard = getCopyPasteWavetable();
        if (clipboard == nullptr || clipboard->getNumPositions() < 1)
        {
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, "Nothing copied",
                                                    "The wavetable copy buffer is empty. Use copy function before.",
                                                    "Continue", this);
            return;
        }
    }
    startEditorJob (option.mode, option.withAmount ? h.c_applyMax->getValue() : 0.0, {});
}

// The first three entries are out of sequence: 0, 1 and 2 give modes 19, 17 and 18. From entry 3
// on the mode is the index plus 17, so entry 14 gives 31.
void ZIRKWaveTableEditorComponent::generateOption()
{
    auto& h = *getEditorHeader();
    const int index = h.c_generationOptions->getSelectedItemIndex();
    const int modes[] = { 19, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31 };
    if (index < 0 || index >= (int) std::size (modes))
        return;
    // Entry 11, mode 28, is the one generator here that is given a sample range. Without a
    // selection it gets 0 to cycleLength - 1; the other entries pass an empty range.
    constexpr int lowpassSoft = 11;
    auto samples = index == lowpassSoft ? getEditorSampleSelection() : juce::Range<int>();
    if (index == lowpassSoft && samples.isEmpty())
        samples = { 0, ZIRKOscilloscope::cycleLength - 1 };
    startEditorJob (modes[index], h.c_genMax->getValue(), samples);
}

// Returns at once; the answer arrives in the callback. The chooser is a member because it must
// outlive this call, and opening another dialog replaces it. The component may be deleted before
// the user answers, in which case the SafePointer reads as null.
void ZIRKWaveTableEditorComponent::chooseWavetableFile (bool save)
{
    if (processor == nullptr)
        return;
    // This setting can be something other than an absolute path, which juce::File does not accept.
    // For saving, such a value is replaced by an empty File.
    const juce::String root = processor->getWavetableRootFolder();
    juce::Component::SafePointer<ZIRKWaveTableEditorComponent> safe (this);
    if (save)
    {
        // Saved tables go to the user's folder, never among the factory ones.
        const auto location = juce::File::isAbsolutePath (root) ? juce::File (root) : juce::File();
        // The table as the editor shows it when the button was clicked (an edit the audio thread
        // has not taken over yet included).
        auto table = getNewestEditedWavetable();
        editorFileChooser = std::make_shared<ZIRKFileChooser> (
            "Please specify name and location of the WAV wavetable file you want to save ...", location, "*.wav");
        editorFileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                            | juce::FileBrowserComponent::warnAboutOverwriting,
                                        [safe, table] (const ZIRKFileChooser& chooser)
                                        {
                                            // The callback's copy of the pointer keeps the table
                                            // alive while the dialog is open, even if the bank has
                                            // moved on to another one.
                                            const auto file = chooser.getResult();
                                            // A cancelled dialog writes nothing.
                                            if (safe != nullptr && table != nullptr && file != juce::File())
                                                safe->saveWavetableFileAsync (file, table);
                                        });
        return;
    }
    editorFileChooser = std::make_shared<ZIRKFileChooser> (
        "Please select the WAV / AIFF file you want to load as wavetable ...",
        ZIRKFolders::contentDialogFolder (root, ZIRKFolders::tablesFolderName), "*.wav;*.aiff");
    editorFileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                    [safe] (const ZIRKFileChooser& chooser)
                                    {
                                        if (safe != nullptr)
                                            safe->loadWavetableFileAsync (chooser.getResult());
                                    });
}

// False, for a missing processor or no file, makes buttonClicked leave knobs and views alone. True
// says that a load was started, not that it has finished.
bool ZIRKWaveTableEditorComponent::loadNeighbourWavetableFile (bool next)
{
    if (processor == nullptr)
        return false;
    // The name the editor shows: a table just loaded counts even before the audio thread took it.
    auto table = getNewestEditedWavetable();
    // Relative entries are left out. The order of the list is kept, because the search below walks
    // the folders in that order.
    juce::Array<juce::File> folders;
    for (auto& path : ZIRKFolders::contentFolderList (processor->getWavetableRootFolder(), ZIRKFolders::tablesFolderName))
        if (juce::File::isAbsolutePath (path))
            folders.add (juce::File (path));
    const auto file = findNeighbourWavetableFile (folders, table != nullptr ? table->getWaveTableName() : juce::String(), next);
    // No file at all: not even the knobs are reset.
    if (file == juce::File())
        return false;
    loadWavetableFileAsync (file);
    return true;
}

// The editor header is asked first and the sample header only when nothing matched there.
// Afterwards the knobs return to their defaults and the active knob is cleared, so the next knob
// move takes a new snapshot that includes what the button changed.
void ZIRKWaveTableEditorComponent::buttonClicked (juce::Button* button)
{
    // The header's first bank switch reports while the view is still being built.
    if (waveTableEditorView == nullptr)
        return;
    bool matched = false;
    if (auto* header = getEditorHeader())
    {
        matched = headerButtonClicked (button);
        // Next and previous without a file to go to leave everything as it was.
        if (! matched && (button == header->c_WTableNext.get() || button == header->c_WTablePrevious.get()))
            return;
    }
    if (! matched && getSampleEditorHeader() != nullptr)
        sampleHeaderButtonClicked (button);
    resetEditSliders();
    requestRefresh();
}

bool ZIRKWaveTableEditorComponent::sampleHeaderButtonClicked (juce::Button* button)
{
    auto& h = *getSampleEditorHeader();
    if (button == h.iconLoadWav.get())
        chooseSampleFile();
    else if (button == h.iconToEditor.get())
        resampleSelectionToPositions (0, nullptr);
    else if (button == h.iconZeroLoop.get())
        findZeroLoop();
    else if (button == h.iconClearWav.get())
    {
        if (processor != nullptr)
            processor->getEngine().getPoly().clearSamplerSoundChanged();
    }
    else if (button == h.iconNormalizeWav.get())
        normalizeSampleSelection();
    else if (button == h.iconMaximizeSampler.get())
        maximizeOrRestore (true);
    else
        return false;
    return true;
}

void ZIRKWaveTableEditorComponent::chooseSampleFile()
{
    if (processor == nullptr)
        return;
    // The setting may list several folders ("a;b", parts in quotes), the factory noises follow.
    const auto location = ZIRKFolders::contentDialogFolder (processor->getWavRootFolder(), ZIRKFolders::noisesFolderName);
    juce::Component::SafePointer<ZIRKWaveTableEditorComponent> safe (this);
    editorFileChooser = std::make_shared<ZIRKFileChooser> (
        "Please select the WAV / AIFF file you want to load to the sampler ...", location, "*.wav;*.aiff");
    editorFileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                    [safe] (const ZIRKFileChooser& chooser)
                                    {
                                        // Null when the component was deleted while the dialog was
                                        // open. The checks come before anything else is touched,
                                        // and a null sound later ends the callback with the
                                        // sampler unchanged.
                                        auto* self = safe.getComponent();
                                        if (self == nullptr || self->processor == nullptr)
                                            return;
                                        auto sound = self->loadSampleFile (chooser.getResult().getFullPathName());
                                        auto* synthSound = self->processor->getEngine().getPoly().getSynthSound();
                                        if (sound == nullptr || synthSound == nullptr)
                                            return;
                                        // Handed over before selectAll, so that the selection is
                                        // made on the new sound and not on the former one.
                                        synthSound->addSamplerSoundChanged (sound.get());
                                        if (auto* view = self->getSamplerViewport())
                                            view->selectAll();
                                        self->requestRefresh();
                                    });
}

// Scales the selected part so that its loudest sample reaches 1.0. One gain serves all channels
// and keeps their balance: peaks of 0.25 and 0.1 give a gain of 4 and end at 1.0 and 0.4. A peak
// above 1.0 is brought down by the same formula.
void ZIRKWaveTableEditorComponent::normalizeSampleSelection()
{
    auto* view = getSamplerViewport();
    auto* synthSound = processor != nullptr ? processor->getEngine().getPoly().getSynthSound() : nullptr;
    if (view == nullptr || synthSound == nullptr || getCurSamplerSound() == nullptr)
        return;
    const int selectionStart = view->getSelectionStart(), selectionEnd = view->getSelectionEnd();
    synthSound->editChangedSamplerSound ([&] (ZIRKSamplerSound& sound)
    {
        if (auto* audio = sound.getAudioDataPending())
        {
            // [start, end) inside the sample.
            const int start = juce::jlimit (0, audio->getNumSamples(), selectionStart);
            // Limited from start upward, so the length cannot become negative. With 1000 samples,
            // a selection of 800 to 1200 becomes 800 to 1000, and 1100 to 1200 becomes 1000 to
            // 1000, which is empty.
            const int end = juce::jlimit (start, audio->getNumSamples(), selectionEnd);
            float peak = 0.0f;
            for (int c = 0; c < audio->getNumChannels(); ++c)
                peak = juce::jmax (peak, audio->getMagnitude (c, start, end - start));
            // A silent or empty stretch has a peak of 0 and keeps its samples; 1 / peak would
            // divide by zero.
            if (peak > 0.0f)
                for (int c = 0; c < audio->getNumChannels(); ++c)
                    audio->applyGain (c, start, end - start, 1.0f / peak);
        }
        sound.setAudioChanged();
    });
}

// The zoom sliders return early and leave activeTransformKnob as it is, so zooming between two
// moves of one knob does not end its run. Another slider that gets past them becomes the active
// one, and the next transform knob then starts from a new snapshot.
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
            // The place of the knob in getTransformKnobs is the job mode: the third knob starts
            // mode 2. Reordering that list would change what the knobs do.
            const int mode = (int) (found - knobs.begin());
            // On these two knobs 1.0 reaches the job as 0.999 and -1.0 as -0.999; the others pass
            // their value unchanged.
            const bool scaled = slider == header->c_Bend.get() || slider == header->c_Bloat.get();
            const auto samples = getEditorSampleSelection();
            if (! samples.isEmpty())
                startEditorJob (mode, slider->getValue() * (scaled ? 0.999 : 1.0), samples);
        }
        else if (slider == header->m_iWTEditorZoom.get())
        {
            applyEditorZooms();
            return;
        }
    }

    if (auto* sampleHeader = getSampleEditorHeader(); sampleHeader != nullptr && slider == sampleHeader->wavScaleSlider.get())
    {
        if (auto* sampler = getSamplerViewport())
            sampler->setZoomFactor ((int) slider->getValue());
        return;
    }
    if (activeTransformKnob == nullptr)
        resetEditSliders();
    activeTransformKnob = slider;
    if (auto* freq = getFreqDomainViewport())
        freq->requestViewportRedraw();
    if (auto* strip = getPositionViewport())
        strip->requestRedraw();
    if (auto* oscilloscope = getEditorOscilloscope())
        oscilloscope->setChanged();
    if (auto* sampler = getSamplerViewport())
        sampler->requestRender();
}

// Both name fields report here. Storing the reported text is what lets showNameInField write to
// the field again; until then it takes the field for one being edited.
void ZIRKWaveTableEditorComponent::textEditorTextChanged (juce::TextEditor& field)
{
    if (auto* sampleHeader = getSampleEditorHeader(); sampleHeader != nullptr && &field == sampleHeader->wavName.get())
    {
        wavNameReported = field.getText();
        if (processor != nullptr)
        {
            auto& poly = processor->getEngine().getPoly();
            for (auto sound : { poly.getSamplerSoundChanged(), poly.getSamplerSound() })
                if (sound != nullptr)
                    sound->setName (field.getText());
        }
        return;
    }
    auto* header = getEditorHeader();
    if (header == nullptr || &field != header->c_wtName.get())
        return;
    const auto name = field.getText();
    wtNameReported = name;
    // Every table the bank may show next carries the name: the refresh reads the newest of them.
    if (auto* bank = getEditedOscillatorBank())
        for (auto table : { bank->getWavetable(), bank->getSoftChangedWavetable(), bank->getChangedWavetable() })
            if (table != nullptr)
                table->setWaveTableName (name);
    // The base is a clone of its own, so it needs the name as well, or a transform built on it
    // would bring back the old one.
    if (auto base = getGeneratorBaseWavetable())
        base->setWaveTableName (name);
}

juce::File ZIRKWaveTableEditorComponent::findNeighbourWavetableFile (const juce::File& folder,
                                                                     const juce::String& tableName, bool next)
{
    return findNeighbourWavetableFile (juce::Array<juce::File> { folder }, tableName, next);
}

// File names are compared with their extension, ignoring case: "saw.wav" matches Saw.WAV, "saw"
// does not. With A.wav, B.wav and C.wav, next from C gives index 3 % 3 = 0, so A, and previous
// from A gives C. A name that matches nothing acts like the first file: next gives B, previous
// gives C.
juce::File ZIRKWaveTableEditorComponent::findNeighbourWavetableFile (const juce::Array<juce::File>& folders,
                                                                     const juce::String& tableName, bool next)
{
    // One list: each folder's files in name order, the folders in their given order.
    juce::Array<juce::File> files;
    for (auto& folder : folders)
    {
        juce::Array<juce::File> inFolder;
        if (folder.isDirectory())
            for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
            {
                const auto& file = entry.getFile();
                if (file.hasFileExtension ("wav") || file.hasFileExtension ("aiff"))
                    inFolder.add (file);
            }
        // Directory iteration promises no order, so the files are sorted here. Sorting each folder
        // before it is appended keeps the folders apart; one sort over the whole list would mix
        // them.
        std::sort (inFolder.begin(), inFolder.end(), [] (const juce::File& a, const juce::File& b)
                   { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });
        files.addArray (inFolder);
    }
    if (files.isEmpty())
        return {};

    const int n = files.size();
    auto matches = [&] (int i) { return files.getReference (i).getFileName().equalsIgnoreCase (tableName); };
    if (next)
    {
        for (int i = 0; i < n; ++i)
            if (matches (i))
                return files[(i + 1) % n];
        // With a single file 1 % 1 is 0, so that file is returned instead of an index past the
        // end.
        return files[1 % n];
    }
    // Starts at 1 because nothing lies before index 0: a match there falls through to the last
    // file, which closes the circle.
    for (int i = 1; i < n; ++i)
        if (matches (i))
            return files[i - 1];
    return files[n - 1];
}
