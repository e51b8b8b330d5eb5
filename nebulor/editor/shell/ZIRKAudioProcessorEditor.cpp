/*
 * Owns the plug-in window and brings its contents up to date by polling. Other code leaves
 * requests as flags on the processor; the refresh timer serves and clears them, while a faster
 * timer applies controller moves to plain sliders. Both timers share one callback, which first
 * lets some warm-up ticks pass and then attaches the main component, so the constructor only
 * prepares it. When the processor's view rest object reports rest, the fast timer stops and the
 * other slows down, until a wake restores both. Sizes the user drags are stored in the processor
 * and set the drawing scale.
 */
#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"

#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/presets/ZIRKPresetComponent.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

ZIRKAudioProcessorEditor::ZIRKAudioProcessorEditor (ZIRKAudioProcessor& owner)
    : AudioProcessorEditor (owner), processor (&owner), registry (&owner, this)
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        // The display's usable area can only lower the size limits, never raise them.
        maximumWidth = juce::jmin (maximumWidth, display->userArea.getWidth());
        maximumHeight = juce::jmin (maximumHeight, display->userArea.getHeight());
    }

    // While this is set, resized() leaves the main component alone. The setBounds call further
    // down already triggers resized(), before the component has been added to the window.
    initialising = true;
    mainComponent = std::make_unique<ZIRKNebulorComponent> (this, processor);
    mainComponent->setVisible (false);

    setResizable (true, true);

    // A stored width or height of 0 counts as no stored size. It must be replaced before the
    // opening bounds are worked out from the height.
    if (processor->getPluginWidth() == 0 || processor->getPluginHeight() == 0)
        processor->setPluginSize (ZIRKAudioProcessor::defaultPluginWidth, ZIRKAudioProcessor::defaultPluginHeight);

    tooltipWindow.setLookAndFeel (getCurrentTheme());

    const double aspect = (double) ZIRKAudioProcessor::defaultPluginWidth / (double) ZIRKAudioProcessor::defaultPluginHeight;
    boundsConstrainer.setFixedAspectRatio (aspect);
    // On a display smaller than the minimum size the minimum wins, so the upper limit never falls
    // below the lower one.
    boundsConstrainer.setSizeLimits (minimumWidth, minimumHeight, juce::jmax (minimumWidth, maximumWidth),
                                     juce::jmax (minimumHeight, maximumHeight));
    setConstrainer (&boundsConstrainer);

    setOpaque (true);
    const int height = processor->getPluginHeight();
    // Only the stored height is used and the width follows from the aspect ratio: at a ratio of
    // 1.5, a height of 800 opens 1200 wide.
    setBounds (getX(), getY(), (int) ((double) height * aspect), height);

    startTimer (refreshTimer, refreshIntervalMs);
    startTimer (sliderMoveTimer, 10);

    auto& rest = processor->getViewRest();
    // Controllers mapped to plain sliders come with blocks only; while resting the window's own
    // clock looks every 250 ms.
    rest.onRest = [this]
    {
        stopTimer (sliderMoveTimer);
        startTimer (refreshTimer, restingRefreshIntervalMs);
    };
    rest.onWake = [this]
    {
        // The idle count starts again, so the slider timer runs a full second at 10 ms before it
        // may slow down.
        idleSliderMoveTicks = 0;
        startTimer (sliderMoveTimer, 10);
        startTimer (refreshTimer, refreshIntervalMs);
    };
    rest.addTooltip (&tooltipWindow);
    rest.watchPointerOver (this);
    processor->getParameterTree().state.addListener (this);
}

ZIRKAudioProcessorEditor::~ZIRKAudioProcessorEditor()
{
    // The flag lives in the processor, which outlasts this window. Clearing it makes the next
    // editor go through its first-time attach in timerCallback.
    processor->clearUIInitialised();
    processor->setEditorShowing (false);
    // This only detaches the children. The main component is still owned by its pointer and is
    // destroyed further down, once the timers, the listener and the rest callbacks can no longer
    // reach it.
    for (int i = getNumChildComponents(); --i >= 0;)
        removeChildComponent (i);
    stopTimer (refreshTimer);
    stopTimer (sliderMoveTimer);
    processor->getParameterTree().state.removeListener (this);
    auto& rest = processor->getViewRest();
    // Both callbacks capture this editor, and the rest object belongs to the processor, so they
    // must not stay behind.
    rest.onRest = nullptr;
    rest.onWake = nullptr;
    setLookAndFeel (nullptr);
    tooltipWindow.setLookAndFeel (nullptr);
    mainComponent.reset();
    rest.watchPointerOver (nullptr);
    rest.addTooltip (nullptr);
}

void ZIRKAudioProcessorEditor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    // Any property change in the parameter state ends the rest, so the display follows it at the
    // normal rate again.
    processor->getViewRest().wake();
}

// These are the requests serveRefreshRequests tests on their own. Preset tree and preset list
// requests are missing here because they are served only as part of a UI update.
bool ZIRKAudioProcessorEditor::hasRefreshRequests() const
{
    const auto& p = *processor;
    return p.isUIUpdateRequested() || p.isEditorReloadRequested() || p.isPresetDisplayRefreshRequested()
        || p.isLoadFailedAlertRequested();
}

ZIRKLookAndFeel* ZIRKAudioProcessorEditor::getCurrentTheme() const
{
    return processor->getCurrentZIRKLookAndFeel();
}

juce::Colour ZIRKAudioProcessorEditor::themeColour (const ZIRKLookAndFeel* theme, int colourId)
{
    // Callers may pass a null theme and get a mid grey.
    return theme != nullptr ? theme->findZIRKColour (colourId) : juce::Colour (0xff808080);
}

void ZIRKAudioProcessorEditor::setActiveLookAndFeel (int skin)
{
    clearLookAndFeelCaches();
    const int count = processor->getNumThemes();
    // A negative index selects the first theme and one past the end the last: with five themes, 9
    // becomes 4.
    processor->setSkinIndex (skin < 0 ? 0 : juce::jmin (skin, count - 1));

    auto* theme = getCurrentTheme();
    // Setting a look and feel notifies the whole component tree, so it is skipped when the theme
    // is already in use. A null theme is always passed on, which returns the component to the
    // inherited or default one.
    if (&getLookAndFeel() != theme || theme == nullptr)
        setLookAndFeel (theme);
    if (&tooltipWindow.getLookAndFeel() != theme || theme == nullptr)
        tooltipWindow.setLookAndFeel (theme);
    if (mainComponent != nullptr && (&mainComponent->getLookAndFeel() != theme || theme == nullptr))
        mainComponent->setLookAndFeel (theme);
}

void ZIRKAudioProcessorEditor::clearLookAndFeelCaches()
{
    processor->clearLookAndFeelCaches();
}

// Searches depth first: a child's name is tested, then everything below it, and only then the next
// sibling. With duplicate names the first one met in that order is returned, and null when there
// is none.
juce::Component* ZIRKAudioProcessorEditor::findDescendantByName (juce::Component* root, const juce::String& name)
{
    if (root == nullptr)
        return nullptr;
    for (auto* child : root->getChildren())
    {
        if (child->getName() == name)
            return child;
        if (child->getNumChildComponents() > 0)
            if (auto* found = findDescendantByName (child, name))
                return found;
    }
    return nullptr;
}

juce::String ZIRKAudioProcessorEditor::getHeaderErrorText() const
{
    if (! processor->isErrorSet())
        return {};
    return "Error: " + ZIRKAudioProcessor::getErrorMessage (processor->getErrorCode());
}

juce::String ZIRKAudioProcessorEditor::getMessageText() const
{
    const auto error = getHeaderErrorText();
    // An error takes the place of the idle text for as long as it is set.
    return error.isNotEmpty() ? error : processor->getIdleText();
}

void ZIRKAudioProcessorEditor::resized()
{
    // Drawing scales with the stored plug-in size, not with the window's current one.
    if (auto* theme = getCurrentTheme())
        theme->setScaleFactors (processor->getPluginScaleWidth(), processor->getPluginScaleHeight());
    clearLookAndFeelCaches();

    // Only a drag by the user changes the stored size. Resizing from the constructor or the first
    // timer pass leaves the settings file untouched.
    if (userResizing)
    {
        processor->setPluginSize (getWidth(), getHeight());
        processor->writeSettingsToFile();
    }

    if (mainComponent != nullptr && ! initialising)
        mainComponent->setBounds (mainComponent->getX(), mainComponent->getY(), getWidth(), getHeight());
}

void ZIRKAudioProcessorEditor::timerCallback (int timerID)
{
    // Ticks of both timers count towards the warm-up.
    if (warmUpTicks < warmUpTickCount)
    {
        ++warmUpTicks;
        return;
    }

    if (! processor->isUIInitialised())
    {
        if (mainComponent == nullptr)
            return;
        addChildComponent (*mainComponent);
        if (auto* version = dynamic_cast<juce::Label*> (findDescendantByName (mainComponent.get(), "c_LabelVersion")))
            version->setText (processor->getVersionString(), juce::sendNotification);
        // The flag has to fall before resized() is called, or the main component would get no
        // bounds. It is made visible only after it has them.
        initialising = false;
        resized();
        mainComponent->setVisible (true);
        processor->setUIInitialised();
    }

    if (! mainComponent->initCompleted.load())
        return;

    // A hidden window serves nothing; requests stay set on the processor until it is visible
    // again.
    if (! isVisible())
    {
        processor->setEditorShowing (false);
        return;
    }
    processor->setEditorShowing (true);

    if (timerID == sliderMoveTimer)
    {
        serveSliderMove();
        return;
    }
    // The rest object looks before the requests are served, because serving clears the very flags
    // it is told about.
    processor->getViewRest().look (processor->keyboardHandover.getBlockCount(), hasRefreshRequests());
    serveRefreshRequests();
}

void ZIRKAudioProcessorEditor::serveSliderMove()
{
    // Controllers mapped to plain sliders come rarely: after a second without one the timer
    // looks every 50 ms instead of every 10 ms, and returns to 10 ms with the next move.
    if (! processor->isMidiControlTargetPending())
    {
        if (++idleSliderMoveTicks == 100 && getTimerInterval (sliderMoveTimer) == 10)
            startTimer (sliderMoveTimer, 50);
        return;
    }
    idleSliderMoveTicks = 0;
    if (getTimerInterval (sliderMoveTimer) != 10)
        startTimer (sliderMoveTimer, 10);

    const auto name = processor->getMidiControlTargetId();
    if (name.isNotEmpty())
    {
        // Only plain sliders move here; parameter-bound ones follow their parameter.
        auto* slider = dynamic_cast<ZIRKSlider*> (findDescendantByName (mainComponent.get(), name));
        // The name search returns any kind of component, so the cast and the matching component id
        // both have to hold before a value is set.
        if (slider != nullptr && slider->getComponentID() == name)
        {
            const double start = slider->getMinimum(), end = slider->getMaximum();
            const double amount = juce::jlimit (0.0, 1.0, (double) processor->getMidiControlTargetValue());
            // Maps 0 to 1 onto the slider's range: 0.25 on a slider from -10 to 10 gives -5.
            // Should the maximum lie below the minimum, the span becomes 0 and the slider goes to
            // its start.
            slider->setValue (start + (juce::jmax (end, start) - start) * amount, juce::sendNotificationAsync);
        }
    }
    // Cleared even when no slider matched; otherwise the target would stay pending and hold the
    // timer at 10 ms.
    processor->clearMidiControlTarget();
}

void ZIRKAudioProcessorEditor::repaintControlOfDestination (int destination)
{
    const auto id = processor->getParameterIDForModDestination (destination);
    if (id.isEmpty())
        return;
    // A control that is not showing needs no repaint, as it is drawn when it appears.
    if (auto* control = registry.getParameterControl (id).control; control != nullptr && control->isShowing())
        control->repaint();
}

void ZIRKAudioProcessorEditor::serveRefreshRequests()
{
    auto& p = *processor;
    if (auto* label = dynamic_cast<juce::Label*> (findDescendantByName (mainComponent.get(), "c_headerMessage")))
        label->setText (getMessageText(), juce::sendNotification);

    // A reload comes first, so that the steps below work on the rebuilt interface.
    if (p.isEditorReloadRequested())
    {
        mainComponent->reinitialiseUI();
        p.clearEditorReloadRequest();
    }

    if (p.isPresetDisplayRefreshRequested())
    {
        mainComponent->updateMatrixDisplays();
        mainComponent->updateHeaderPresetText();
        registry.clearHighlights();
        p.clearPresetDisplayRefreshRequest();
        // Raises a full UI update, which the next block serves in this same pass. The order of the
        // two blocks matters for that.
        p.requestUIUpdate (true, true, true, -1, -1);
    }

    if (p.isUIUpdateRequested())
    {
        // Read again after each step: a step's own edits may raise the request anew, and the
        // steps after it serve those values.
        if (p.getUIUpdateRequest().all)
            mainComponent->updateAll();
        if (p.getUIUpdateRequest().matrix)
            mainComponent->updateMatrixDisplays();
        if (const auto update = p.getUIUpdateRequest(); update.parameterControls)
        {
            // Two values of -1 mean that all visible controls are repainted. Otherwise only the
            // controls of the named destinations are, which keeps a single modulation edit cheap.
            const int first = update.modDestination1, second = update.modDestination2;
            if (first == -1 && second == -1)
                registry.repaintVisibleControls();
            else
            {
                repaintControlOfDestination (first);
                repaintControlOfDestination (second);
            }
        }
        if (auto* browser = mainComponent->getOpenPresetBrowser())
        {
            if (p.isPresetTreeRefreshRequested())
                browser->refreshTreeIfChanged();
            if (p.isPresetListReloadRequested())
                browser->reloadAndRefresh();
        }
        // Both requests end here whether or not a browser was open to serve them.
        p.clearPresetTreeRefreshRequest();
        p.clearPresetListReloadRequest();
        p.clearUIUpdateRequest();
    }

    if (p.isLoadFailedAlertRequested())
    {
        // The box is asynchronous and the timer keeps running, so the request is cleared to get
        // one box per failure.
        p.clearLoadFailedAlertRequest();
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, TRANS ("Load preset failed"),
                                                TRANS ("Invalid data structure."), TRANS ("Continue"), this);
    }

    if (auto* voices = dynamic_cast<juce::Label*> (findDescendantByName (mainComponent.get(), "c_voices")))
    {
        auto& synth = p.getEngine().getPoly().getSynthesiser();
        voices->setText (juce::String (synth.soundingVoiceCount.load()) + "/" + juce::String (synth.soundingSourceCount.load()),
                         juce::dontSendNotification);
    }
}

void ZIRKAudioProcessorEditor::ZIRKComponentBoundsConstrainer::resizeStart()
{
    // The snapshot is entered before the flag is set, so it is in place when the first resize step
    // of the drag arrives.
    if (editor->mainComponent != nullptr)
        editor->mainComponent->enterResizeSnapshot();
    editor->userResizing = true;
}

void ZIRKAudioProcessorEditor::ZIRKComponentBoundsConstrainer::resizeEnd()
{
    if (editor->mainComponent != nullptr)
        editor->mainComponent->leaveResizeSnapshot();
    // The flag falls first, so the closing resized() does not store the size again. That call is
    // still needed: each drag step sets the theme's scale before it stores its new size, and only
    // this last pass scales by the final one.
    editor->userResizing = false;
    editor->resized();
}
