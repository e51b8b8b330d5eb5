/*
 * Builds the wavetable editor from its two panels, keeps its tables and modes, and carries loads
 * and refreshes into the views. An edit through changeWavetable takes an editable table from a
 * bank, changes it and sets it back, while the transform knobs work from a cloned base table. The
 * shared table pointers are read and written atomically because other threads hold them too. A
 * loader leaves a table or a failure flag behind, which a timer collects. A refresh request only
 * sets a flag; the refresh timer does the work once the editor is showing.
 */
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"

#include <cmath>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKConcertinaPanel.h"
#include "nebulor/editor/wavetable/ZIRKFreqDomainViewport.h"
#include "nebulor/editor/wavetable/ZIRKPositionViewport.h"
#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/wavetable/ZIRKSamplerEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorViewHeader.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
// An editing area that this build does not draw yet: the place it takes in the concertina.
class EditingArea : public juce::Component
{
public:
    explicit EditingArea (const juce::String& name) { setName (name); }
};

// Worker threads and the audio thread hold copies of these pointers.
template <typename T>
std::shared_ptr<T> loadShared (const std::shared_ptr<T>& slot)
{
    // The caller gets an owning copy, so its table lives on even if another thread stores a new
    // one right afterwards.
    return std::atomic_load (&slot);
}

template <typename T>
void storeShared (std::shared_ptr<T>& slot, std::shared_ptr<T> value)
{
    std::atomic_store (&slot, std::move (value));
}
} // namespace

ZIRKWaveTableEditorComponent::ZIRKWaveTableEditorComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : editor (e), processor (p)
{
    concertina = std::make_unique<ZIRKConcertinaPanel> (processor, true);
    addAndMakeVisible (*concertina);
    concertina->setName ("c_concertinaEditor");

    // A silent one-position table until a bank is selected.
    if (processor != nullptr)
    {
        auto silent = std::make_shared<CZIRKWaveTable> (processor->getEngine().getSettings());
        silent->addPosition();
        silent->clearSelection();
        storeShared (generatorBaseWavetable, silent->getClonedInstance (false, false));
    }

    setComponentID ("WTEditor");

    // The editor view reads the sample editor while it is built: the sample editor comes first.
    sampleEditor = std::make_unique<ZIRKSamplerEditorComponent> (editor, processor, this);
    editorView = makeEditorView();
    // The concertina receives plain pointers; this component stays the owner of both views.
    concertina->addPanels (editorView.get(), sampleEditor.get(), 0.8f, true, true, true);

    connectSampleEditor();
    applyEditorZooms();
    // Promises JUCE that paint covers every pixel, which paint keeps by filling with a solid
    // colour first.
    setOpaque (true);
    refreshRest.set (processor != nullptr ? &processor->getViewRest() : nullptr, refreshClock);
    refreshClock.startTimer (50);
    // Calls resized at once, so the concertina and the editor view must exist by now.
    setSize (800, 575);

    // Comes last because it uses the header and, if bank 0 has a table, replaces the silent base
    // with a clone of it.
    selectOscBank (0);
}

// The order counts: the liveness is revoked and recording stopped while everything else still
// exists, and the concertina goes before the two views because it was given plain pointers to
// them.
ZIRKWaveTableEditorComponent::~ZIRKWaveTableEditorComponent()
{
    jobLiveness.revoke();
    stopWTRecording();
    storeShared (generatorBaseWavetable, {});
    storeShared (copyPasteWavetable, {});
    storeShared (loadedWavetable, {});
    refreshClock.stopTimer();
    stopTimer (loadTimer);
    stopTimer (recordTimer);
    concertina.reset();
    editorView.reset();
    sampleEditor.reset();
}

// The end call stands outside the test because each begin needs its end, also when the bank gives
// no table. The callback changes the table in place, and setWavetable then returns it to the bank.
void ZIRKWaveTableEditorComponent::changeWavetable (CZIRKOscillatorBank& bank, bool forceCopy, bool copyGenerated,
                                                    const std::function<void (CZIRKWaveTable&)>& change)
{
    bank.beginBackgroundEdit();
    if (auto table = bank.getEditableWavetable (forceCopy, copyGenerated))
    {
        change (*table);
        bank.setWavetable (table);
    }
    bank.endBackgroundEdit();
}

void ZIRKWaveTableEditorComponent::changeEditedWavetable (const std::function<void (CZIRKWaveTable&)>& change, bool forceCopy)
{
    if (auto* bank = getEditedOscillatorBank())
        changeWavetable (*bank, forceCopy, true, change);
}

CZIRKOscillatorBank* ZIRKWaveTableEditorComponent::getEditedOscillatorBank() const
{
    return processor != nullptr ? &processor->getEngine().getPoly().getOscillatorBank (editedBank) : nullptr;
}

ZIRKWaveTableEditorComponent::WaveTablePtr ZIRKWaveTableEditorComponent::getGeneratorBaseWavetable() const
{
    return loadShared (generatorBaseWavetable);
}

ZIRKWaveTableEditorComponent::WaveTablePtr ZIRKWaveTableEditorComponent::getCopyPasteWavetable() const
{
    return loadShared (copyPasteWavetable);
}

void ZIRKWaveTableEditorComponent::setCopyPasteWavetable (WaveTablePtr table)
{
    storeShared (copyPasteWavetable, std::move (table));
}

ZIRKSamplerSound::Ptr ZIRKWaveTableEditorComponent::getCurSamplerSound() const
{
    return processor != nullptr ? processor->getEngine().getPoly().getSamplerSoundChanged() : nullptr;
}

int ZIRKWaveTableEditorComponent::getWtPos() const
{
    auto* bank = getEditedOscillatorBank();
    auto table = bank != nullptr ? bank->getWavetable() : nullptr;
    return table != nullptr ? table->getSelectedPosition() : 0;
}

// Starts a new run of knob moves. The base has to be a clone: the bank's table can change with
// later edits, while the base must stay as it was for the whole run.
void ZIRKWaveTableEditorComponent::snapshotGeneratorBaseWavetable()
{
    activeTransformKnob = nullptr;
    // An edit not yet taken over by the audio thread belongs to the base, or the next
    // transform would overwrite it.
    if (auto table = getNewestEditedWavetable())
        storeShared (generatorBaseWavetable, table->getClonedInstance (false, false));
}

void ZIRKWaveTableEditorComponent::resetEditSliders()
{
    resetHeaderKnobs();
    activeTransformKnob = nullptr;
}

void ZIRKWaveTableEditorComponent::updateAll (bool force)
{
    refreshEditorViews (force);
    refreshSampleEditor();
    updateSelectionView();
}

// Positions count from 0 inside and from 1 in the label: first 0, last 3 and count 16 give
// "1-4/16", and the single position 4 gives "5-5/16".
juce::String ZIRKWaveTableEditorComponent::formatPositionLabel (int first, int last, int count)
{
    return juce::String (first + 1) + "-" + juce::String (last + 1) + "/" + juce::String (count);
}

void ZIRKWaveTableEditorComponent::updateSelectionView()
{
    auto* bank = getEditedOscillatorBank();
    auto table = bank != nullptr ? bank->getWavetable() : nullptr;
    if (table == nullptr)
        return;
    const int count = table->getNumPositions();
    if (table->isMultiSelect())
        positionLabelText = formatPositionLabel (table->getSelectionStart(), table->getSelectionEnd(), count);
    else
        positionLabelText = formatPositionLabel (table->getSelectedPosition(), table->getSelectedPosition(), count);
    if (auto* header = getEditorHeader()) header->c_positionLabel->setText (positionLabelText, juce::dontSendNotification);
}

// Recording is stopped while editedBank still names the bank being left. The number is limited to
// 0 to 3, so 7 selects bank 3.
void ZIRKWaveTableEditorComponent::selectOscBank (int bank)
{
    if (processor == nullptr)
        return;
    stopWTRecording();
    editedBank = juce::jlimit (0, 3, bank);
    auto& oscillatorBank = processor->getEngine().getPoly().getOscillatorBank (editedBank);
    if (auto table = oscillatorBank.getWavetable())
    {
        // Only the selection of the table the voices play: no undo step, no hand-over.
        table->selectSinglePosition (0);
        storeShared (generatorBaseWavetable, table->getClonedInstance (false, false));
    }

    if (auto* header = getEditorHeader()) header->c_soloSelection->setToggleState (false, juce::sendNotification);
    // The oscillator panels show which bank is edited.
    for (int i = 0; i < 4; ++i)
        processor->getEngine().getPoly().getOscillatorBank (i).raiseOscilloscopeChanged();
    resetEditSliders();
}

// The parent decides whether the editor shows; without one, its window does. JUCE expects a
// component to be showing when it grabs the focus, so a hidden editor starts its timers without
// taking it.
void ZIRKWaveTableEditorComponent::startAutoUpdate()
{
    bool showing = false;
    if (auto* parent = getParentComponent())
        showing = parent->isShowing();
    else if (auto* peer = getPeer())
        showing = ! peer->isMinimised();
    if (showing)
        grabKeyboardFocus();
    startEditorViewTimers();
    autoUpdating = true;
}

void ZIRKWaveTableEditorComponent::stopAutoUpdate()
{
    stopEditorViewTimers();
    autoUpdating = false;
}

void ZIRKWaveTableEditorComponent::resetEditorState()
{
    if (auto* bank = getEditedOscillatorBank())
        if (auto table = bank->getWavetable())
            table->selectSinglePosition (0);
    snap = false;
    if (auto* view = getSamplerViewport())
    {
        view->updateSelectionInfo();
        if (autoUpdating)
            view->startTimer (ZIRKSamplerViewport::intervalMs);
    }
    // The views' timers run only while the editor's tab shows.
    if (autoUpdating)
    {
        if (auto* freq = getFreqDomainViewport())
            freq->startAutoUpdate();
        if (auto* strip = getPositionViewport())
            strip->startAutoUpdate();
    }
    resetHeaderState();
    requestRefresh();
}

// The first argument refers to the processor's own field, so the new mode counts at once. The
// settings file is written only for a real change and only after the processor is initialised.
bool ZIRKWaveTableEditorComponent::storeMode (int& stored, int value, const char* key)
{
    juce::ignoreUnused (key);
    if (stored == value)
        return false;
    stored = value;
    if (processor != nullptr && processor->isInitialised())
        processor->writeSettingsToFileAsync();
    return true;
}

void ZIRKWaveTableEditorComponent::setDrawMode (int mode)
{
    if (processor != nullptr)
        storeMode (processor->wtEditorMode (ZIRKAudioProcessor::WTEditorMode::draw), mode, "WTEditorDrawMode");
}

void ZIRKWaveTableEditorComponent::setGridMode (int mode)
{
    if (processor != nullptr)
        storeMode (processor->wtEditorMode (ZIRKAudioProcessor::WTEditorMode::grid), mode, "WTEditorGridMode");
}

// Limited to 0 and 1: a mode of 3 is stored as 1, and -1 as 0.
void ZIRKWaveTableEditorComponent::setBinMode (int mode)
{
    if (processor != nullptr)
        storeMode (processor->wtEditorMode (ZIRKAudioProcessor::WTEditorMode::bin), juce::jlimit (0, 1, mode),
                   "WTEditorBinMode");
}

void ZIRKWaveTableEditorComponent::setBinEditMode (int mode)
{
    if (processor != nullptr)
        storeMode (processor->wtEditorMode (ZIRKAudioProcessor::WTEditorMode::binEdit), juce::jlimit (0, 5, mode),
                   "WTEditorBinEditMode");
}

void ZIRKWaveTableEditorComponent::setLoadedWavetable (WaveTablePtr table)
{
    storeShared (loadedWavetable, std::move (table));
}

void ZIRKWaveTableEditorComponent::setLoadFailed()
{
    loadFailed = true;
}

void ZIRKWaveTableEditorComponent::startLoadCollection()
{
    startTimer (loadTimer, 200);
}

void ZIRKWaveTableEditorComponent::collectLoadedWavetable()
{
    // Reads and clears the flag in one step, so one failure shows one message even though the
    // timer polls.
    if (loadFailed.exchange (false))
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, "Failed",
                                                "The wavetable file has an invalid structure. Use a WAV file mith max 256 "
                                                "chunks of 2048 mono samples.",
                                                "Continue", this);
        stopTimer (loadTimer);
        requestRefresh();
        applyPositionStripZoom();
    }

    if (auto table = loadShared (loadedWavetable))
    {
        // To the bank edited now, which need not be the one edited when the load began.
        if (auto* bank = getEditedOscillatorBank())
        {
            bank->beginBackgroundEdit();
            bank->setWavetable (table);
            bank->endBackgroundEdit();
        }
        requestRefresh();
        applyPositionStripZoom();
        // Without this stop, each further tick would set the same table on the bank again and undo
        // edits made since.
        stopTimer (loadTimer);
    }
}

void ZIRKWaveTableEditorComponent::timerCallback (int timerID)
{
    if (timerID == refreshTimer)
    {
        // While the editor is hidden the flag stays set, so the update is made up for on a tick
        // after it shows again.
        if (refreshPending && isShowing())
        {
            updateAll (false);
            refreshPending = false;
        }
    }
    else if (timerID == loadTimer)
        collectLoadedWavetable();
    else if (timerID == recordTimer)
        recordTimerTick();
}

// Several requests between two ticks end in one update. The flag is set before the wake call, so a
// tick that follows finds it.
void ZIRKWaveTableEditorComponent::requestRefresh()
{
    refreshPending = true;
    if (processor != nullptr)
        processor->getViewRest().wake();
}

void ZIRKWaveTableEditorComponent::visibilityChanged()
{
    if (! isVisible())
        return;
    applyEditorZooms();
    if (auto* oscilloscope = getEditorOscilloscope()) oscilloscope->selectWholeCycle (true);
    resetEditSliders();
    requestRefresh();
}

void ZIRKWaveTableEditorComponent::resized()
{
    concertina->setBounds (0, 0, getWidth(), getHeight());
    layoutEditorViewControls();
}

void ZIRKWaveTableEditorComponent::paint (juce::Graphics& g)
{
    // This solid colour is needed under the gradient, whose two colours are translucent. At 800 by
    // 575 the gradient runs from (-32, -9) to (757, 610), each coordinate rounded to a whole
    // number.
    g.fillAll (juce::Colour (0xff323e44));
    const float w = (float) getWidth(), h = (float) getHeight();
    auto r = [] (float v) { return (float) std::nearbyint (v); };
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x4fa2a7b5), r (-0.04f * w), r (-0.0154f * h),
                                             juce::Colour (0xbd141618), r (0.9467f * w), r (1.0615f * h), false));
    g.fillRect (getLocalBounds());
}
