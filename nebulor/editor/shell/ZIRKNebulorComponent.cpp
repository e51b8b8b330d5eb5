/*
 * Assembles the main surface of the editor and connects keys, mouse wheel and refresh requests to
 * its parts. A top strip holds logo, header and master voicing; below it the outer concertina
 * holds the inner one (generators and tabs) and the keyboard. This object owns all these parts,
 * while the containers only point to them, so it can rebuild the side panel on each layout and
 * must control the order of destruction. Keys go first to preset stepping, then to the wavetable
 * editor, focus movement and the on-screen keyboard. During a snapshot resize a stretched picture
 * replaces the live children until leaveResizeSnapshot lays them out again.
 */
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/shell/ZIRKHeaderComponent.h"
#include "nebulor/editor/presets/ZIRKPresetEditorComponent.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKConcertinaPanel.h"
#include "nebulor/editor/panels/ZIRKFXComponent.h"
#include "nebulor/editor/panels/ZIRKGeneratorsComponent.h"
#include "nebulor/editor/panels/ZIRKKeyboardComponent.h"
#include "nebulor/editor/shell/ZIRKLogoComponent.h"
#include "nebulor/editor/modulation/ZIRKSidePanelComponent.h"
#include "nebulor/editor/modulation/ZIRKSidePanelHeader.h"
#include "nebulor/editor/modulation/ZIRKDragSource.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/editor/shell/ZIRKTabbedComponent.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/panels/ZIRKMasterVoicingComponent.h"
#include "nebulor/editor/modulation/ZIRKArpComponent.h"
#include "nebulor/editor/modulation/ZIRKARPEditorPane.h"
#include "nebulor/editor/modulation/ZIRKLFOMsegComponent.h"
#include "nebulor/editor/modulation/ZIRKMatrixComponent.h"
#include "nebulor/editor/modulation/ZIRKStepSeqEditorPane.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// Position and size round separately, so the right edge is not the rounded sum: x 10.4 and width
// 5.4 give 10 and 5, an edge at 15, although the exact edge is 15.8.
juce::Rectangle<int> roundedRect (float x, float y, float w, float h)
{
    // Nearest integer, ties to even, as the layout fractions are meant.
    auto r = [] (float v) { return (int) std::nearbyint (v); };
    return { r (x), r (y), r (w), r (h) };
}

std::unique_ptr<juce::SidePanel> makeSidePanel (float width)
{
    // The final false puts the panel on the right-hand edge.
    return std::make_unique<juce::SidePanel> ("Modulation Sources", (int) std::nearbyint (width), false);
}
} // namespace

//==============================================================================
ZIRKNebulorComponent::ZIRKNebulorComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : editor (e), processor (p)
{
    // Starts the clock for the 50 ms wheel limit in mouseWheelMove.
    lastWheelTime = juce::Time::currentTimeMillis();
    setName ("NebulorComponent");
    auto* theme = editor != nullptr ? editor->getCurrentTheme() : nullptr;

    masterVoicingComponent = std::make_unique<ZIRKMasterVoicingComponent> (editor, processor);
    masterVoicingComponent->setName ("masterVoicingComponent");
    addAndMakeVisible (*masterVoicingComponent);

    headerComponent = std::make_unique<ZIRKHeaderComponent> (editor, processor);
    outerConcertina = std::make_unique<ZIRKConcertinaPanel> (processor, true);
    logoComponent = std::make_unique<ZIRKLogoComponent> (editor, processor);
    logoComponent->setName ("logoComponent");
    addAndMakeVisible (*headerComponent);
    addAndMakeVisible (*outerConcertina);
    addAndMakeVisible (*logoComponent);
    outerConcertina->setName ("c_concertinaPanel");

    // Added after the concertina so that it lies in front when it slides in.
    sidePanel = makeSidePanel (144.0f);
    addAndMakeVisible (*sidePanel);
    sidePanel->setExplicitFocusOrder (1);
    sidePanel->setName ("c_sidePanel");

    sidePanelContent = std::make_unique<ZIRKSidePanelComponent> (editor, processor);
    sidePanelContent->setName ("c_sidePanelContent");
    sidePanelHeader = std::make_unique<ZIRKSidePanelHeader> (this);
    sidePanelHeader->setName ("c_sidePanelHeader");
    sidePanelContent->setLookAndFeel (theme);
    sidePanelHeader->setLookAndFeel (theme);
    // The last false in this call and the next keeps ownership here. resized() destroys the panel
    // and gives the same header and content to a new one, which would fail if the panel deleted
    // them.
    sidePanel->setTitleBarComponent (sidePanelHeader.get(), false, false);
    sidePanel->setContent (sidePanelContent.get(), false);

    innerConcertina = std::make_unique<ZIRKConcertinaPanel> (processor, false);
    tabbedComponent = std::make_unique<ZIRKTabbedComponent> (editor, processor);
    lastWheelTime = juce::Time::currentTimeMillis();
    keyboardComponent = std::make_unique<ZIRKKeyboardComponent> (editor, processor);
    keyboardComponent->setLookAndFeel (theme);
    generatorsComponent = std::make_unique<ZIRKGeneratorsComponent> (editor, processor);
    generatorsComponent->setName ("c_generators");

    // The nesting is built from the inside out: generators and tabs go into the inner concertina,
    // which then becomes the first panel of the outer one, with the keyboard second.
    innerConcertina->addPanels (generatorsComponent.get(), tabbedComponent.get(), 0.37465f, true, false, false);
    innerConcertina->setOpaque (false);
    outerConcertina->addPanels (innerConcertina.get(), keyboardComponent.get(), 0.89339f, false, true, false);
    outerConcertina->setOpaque (false);

    // Without a parent yet this listens to itself; the editor forwards its keys here.
    getTopLevelComponent()->addKeyListener (this);

    // Called by hand once the tabs exist, because any earlier call returns at the null check
    // without colouring them.
    lookAndFeelChanged();
    setOpaque (true);

    if (processor != nullptr)
        processor->requestUIFullRefresh();
    // Raised as the last step here and lowered as the first step of the destructor, so it is true
    // only while all the children exist.
    initCompleted = true;
}

ZIRKNebulorComponent::~ZIRKNebulorComponent()
{
    initCompleted = false;
    // Matches the constructor's addKeyListener, which registered this component with itself.
    removeKeyListener (this);
    // Comes before the loop below: a change of look here can run lookAndFeelChanged, which may put
    // the theme back on the keyboard, and the loop then clears it.
    setLookAndFeel (nullptr);

    // Concertinas and the side panel never own their content: each goes once, here.
    for (auto* c : { generatorsComponent.get(), (juce::Component*) sidePanelHeader.get(), (juce::Component*) tabbedComponent.get(),
                     (juce::Component*) keyboardComponent.get(), (juce::Component*) outerConcertina.get(),
                     (juce::Component*) innerConcertina.get() })
        if (c != nullptr)
            c->setLookAndFeel (nullptr);
    // The panel goes before its title bar and content, since it still points to both.
    sidePanel.reset();
    generatorsComponent.reset();
    sidePanelHeader.reset();
    tabbedComponent.reset();
    keyboardComponent.reset();
    outerConcertina.reset();
    innerConcertina.reset();
    masterVoicingComponent.reset();
    headerComponent.reset();
    logoComponent.reset();
    sidePanelContent.reset();
}

// Lays out by fractions of the current size. At 1000 by 600 the logo spans 0 to 298, the header
// 299 to 528 and the voicing panel 530 to 1000, all 56 high; the concertina starts at 57 and ends
// at 600.
void ZIRKNebulorComponent::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    if (snapshotMode)
    {
        // The children are hidden in this mode, so only the picture is stretched to the new size.
        // A zero width or height is skipped because no valid image can have it.
        if (snapshotImage.isValid() && getWidth() > 0 && getHeight() > 0)
            snapshotImage = snapshotImage.rescaled (getWidth(), getHeight(), juce::Graphics::highResamplingQuality);
        return;
    }

    masterVoicingComponent->setBounds (roundedRect (w * 0.5296f, 0.0f, w * 0.4704f, h * 0.0927f));
    headerComponent->setBounds (roundedRect (w * 0.2993f, 0.0f, w * 0.2289f, h * 0.0927f));
    outerConcertina->setBounds (roundedRect (0.0f, h * 0.0951f, w, h * 0.9049f));
    logoComponent->setBounds (roundedRect (0.0f, 0.0f, w * 0.2979f, h * 0.0927f));

    // A new side panel each time: a slid-in one goes hidden again with any resize.
    sidePanel = makeSidePanel (w * 0.1014f);
    // Header and content outlive the panel that was just replaced and are attached to the new one.
    // Everything the constructor set on the first panel is lost with it, so whatever must survive
    // a resize has to be set again here.
    sidePanel->setContent (sidePanelContent.get(), false);
    sidePanel->setTitleBarComponent (sidePanelHeader.get(), false, false);
    sidePanel->setTitleBarHeight ((int) std::nearbyint (h * 0.03f));
    // A fresh panel has no look of its own, so the theme is assigned on every layout.
    sidePanel->setLookAndFeel (editor != nullptr ? editor->getCurrentTheme() : nullptr);
    sidePanel->setName ("c_sidePanel");
    addAndMakeVisible (*sidePanel);

    // Read only after the outer concertina has its bounds, because the tabs sit inside it and
    // their width depends on them. The depth is 3.5 percent of that width, cut to a whole number:
    // 990 gives 34.65, so 34.
    const int depth = (int) ((float) tabbedComponent->getWidth() * 0.035f);
    if (depth != tabbedComponent->getTabBarDepth())
        tabbedComponent->setTabBarDepth (depth);
}

void ZIRKNebulorComponent::paint (juce::Graphics& g)
{
    if (snapshotMode)
    {
        if (snapshotImage.isValid())
            g.drawImageAt (snapshotImage, 0, 0);
        return;
    }

    // Moving to another display: nudge the editor's size so host and window recompute it.
    if (isShowing() && editor != nullptr)
    {
        const auto& displays = juce::Desktop::getInstance().getDisplays();
        const auto screen = getScreenBounds();
        const auto* main = displays.getDisplayForRect (screen);
        const auto* corner = displays.getDisplayForPoint (screen.getBottomRight());
        // Both lookups must name the same display, so nothing happens while the window's corner is
        // still on another one. Displays are told apart by their top-left position.
        if (main != nullptr && corner != nullptr && main->totalArea.getPosition() == corner->totalArea.getPosition())
        {
            const auto position = main->totalArea.getPosition();
            // The value (-1, -1) means no display has been recorded yet; the first one is only
            // remembered, without a nudge.
            if (lastDisplayPosition == juce::Point<int> (-1, -1))
                lastDisplayPosition = position;
            else if (position != lastDisplayPosition)
            {
                // Stored before the timers start, so that further paints on the new display do not
                // queue the same nudge again.
                lastDisplayPosition = position;
                juce::Component::SafePointer<ZIRKAudioProcessorEditor> safe (editor);
                // The size is captured once, before either timer fires, so the second callback
                // returns to the exact starting size: 800 becomes 802 after 10 ms and 800 again
                // after 100 ms. Running later keeps the resize out of the paint call, and the safe
                // pointer covers an editor closed in the meantime.
                const int ew = editor->getWidth(), eh = editor->getHeight();
                juce::Timer::callAfterDelay (10, [safe, ew, eh]
                {
                    if (safe != nullptr)
                        safe->setBoundsConstrained ({ 0, 0, ew + 2, eh });
                });
                juce::Timer::callAfterDelay (100, [safe, ew, eh]
                {
                    if (safe != nullptr)
                        safe->setBoundsConstrained ({ 0, 0, ew, eh });
                });
            }
        }
    }

    // The component is declared opaque, so nothing behind it gets drawn; without this fill, gaps
    // between the children would show leftover pixels.
    g.fillAll (juce::Colour (0xff000000));
}

// Pushes the current theme into the parts that hold colours or a look of their own. It runs as the
// toolkit's callback and is also called directly by the constructor and reinitialiseUI.
void ZIRKNebulorComponent::lookAndFeelChanged()
{
    // The callback can arrive before the tabs are built or after the destructor has released them.
    if (tabbedComponent == nullptr)
        return;
    auto* theme = editor != nullptr ? editor->getCurrentTheme() : nullptr;
    auto& bar = tabbedComponent->getTabbedButtonBar();
    bar.setColour (juce::TabbedComponent::outlineColourId, juce::Colour (0x00000000));
    bar.setColour (juce::TabbedButtonBar::frontOutlineColourId, juce::Colour (0x00000000));
    tabbedComponent->setColour (juce::TabbedComponent::outlineColourId, juce::Colour (0x00000000));
    // Tab i takes the colour id tabWTEditorColourId + i, so the ids must stay consecutive and in
    // tab order: tab 2 uses the base id plus 2. The limit of 7 stops the loop from running into
    // other ids if more tabs are added.
    for (int i = 0; i < 7 && i < bar.getNumTabs(); ++i)
    {
        const auto colour = ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::tabWTEditorColourId + i);
        if (bar.getTabBackgroundColour (i) != colour)
            bar.setTabBackgroundColour (i, colour);
    }
    bar.setColour (juce::TabbedButtonBar::tabTextColourId,
                   ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::tabTextColourId));
    bar.setColour (juce::TabbedButtonBar::frontTextColourId,
                   ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::tabFrontTextColourId));

    // getLookAndFeel also reports an inherited look, so a component that already gets the theme
    // from its parent is left alone. With no theme, each keeps what it has.
    for (auto* c : { (juce::Component*) sidePanelContent.get(), (juce::Component*) sidePanel.get(), (juce::Component*) keyboardComponent.get() })
        if (c != nullptr && &c->getLookAndFeel() != theme && theme != nullptr)
            c->setLookAndFeel (theme);

    // Called directly so that the effects page recolours even when its own look pointer has not
    // changed.
    if (auto* fx = dynamic_cast<ZIRKFXComponent*> (tabbedComponent->getBuiltPage (ZIRKTabbedComponent::fxPage)))
        fx->lookAndFeelChanged();
}

void ZIRKNebulorComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Only a wheel turn over a tab button switches tabs; turns over page content are ignored.
    if (dynamic_cast<juce::TabBarButton*> (e.originalComponent) == nullptr)
        return;
    // Pages inside the tabs have tab bars too, and unhandled wheel events climb to this parent.
    // The bounds test keeps a turn over an inner bar from switching the main tabs.
    auto& bar = tabbedComponent->getTabbedButtonBar();
    if (! bar.getScreenBounds().contains (e.getScreenPosition()))
        return;

    // Limits switching to one tab per 50 ms. Only accepted events move the reference time: with
    // events at 1000, 1030 and 1060, the second is dropped and the third passes, being 60 ms after
    // the first.
    const auto time = e.eventTime.toMilliseconds();
    if (std::abs (time - lastWheelTime) < 50)
        return;
    lastWheelTime = time;

    const int n = bar.getNumTabs();
    const int c = bar.getCurrentTabIndex();
    if (n <= 0)
        return;
    // Wraps at both ends. With 7 tabs, down from tab 6 gives 7 % 7 = 0, and up from tab 0 gives 6
    // % 7 = 6; adding n first keeps the remainder from going negative. A delta of exactly zero
    // does nothing.
    if (wheel.deltaY < 0.0f || std::isnan (wheel.deltaY))
        bar.setCurrentTabIndex ((c + 1) % n);
    else if (wheel.deltaY > 0.0f)
        bar.setCurrentTabIndex ((c + n - 1) % n);
}

// Applies one navigation key to the table and returns whether the key was recognised. Ctrl moves
// the selected block, Shift extends the selection, and a plain key selects a single position. The
// selection runs from s to e with both ends included.
bool ZIRKNebulorComponent::applyTableEditKey (CZIRKWaveTable& table, const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    const int n = table.getNumPositions();
    const int s = table.getSelectionStart();
    const int e = table.getSelectionEnd();

    if (mods.isCtrlDown())
    {
        // The neighbour changes sides by removing it first and inserting it after: a full table
        // never has to hold one position more, so no position is lost at 256.
        if (code == juce::KeyPress::leftKey)
        {
            // Moving the block left means moving its left neighbour to the other side. With A B C
            // D E and C D selected (2 to 3), B is removed and inserted at 3, giving A C D B E with
            // the selection now 1 to 2.
            CZIRKWaveTablePosition* neighbour = nullptr;
            if (s > 0 && e < n && table.getPosition (s - 1, neighbour))
            {
                // Copied first, because the delete removes the very position the pointer refers
                // to.
                const CZIRKWaveTablePosition copy (*neighbour);
                table.deletePosition (s - 1);
                table.insertPosition (e, copy);
                table.setSelection (s - 1, e - 1);
            }
            return true;
        }
        if (code == juce::KeyPress::rightKey)
        {
            // The mirror case: with B C selected (1 to 2) in A B C D E, D is removed from 3 and
            // inserted at 1, giving A D B C E with the selection at 2 to 3.
            CZIRKWaveTablePosition* neighbour = nullptr;
            if (s >= 0 && e < n - 1 && table.getPosition (e + 1, neighbour))
            {
                const CZIRKWaveTablePosition copy (*neighbour);
                table.deletePosition (e + 1);
                table.insertPosition (s, copy);
                table.setSelection (s + 1, e + 1);
            }
            // The key counts as handled even when the block is already at the end and nothing
            // moved.
            return true;
        }
        return false;
    }

    if (mods.isShiftDown())
    {
        // Left aims one before the start of the selection and Right one past its end, while Home
        // and End aim at the first and last position.
        if (code == juce::KeyPress::leftKey)
            table.extendSelectionTo (juce::jmax (0, s - 1));
        else if (code == juce::KeyPress::rightKey)
            table.extendSelectionTo (juce::jmax (0, e + 1));
        else if (code == juce::KeyPress::endKey)
            table.extendSelectionTo (n - 1);
        else if (code == juce::KeyPress::homeKey)
            table.extendSelectionTo (0);
        else
            return false;
        return true;
    }

    const int current = table.getSelectedPosition();
    if (code == juce::KeyPress::leftKey)
        table.selectSinglePosition (juce::jmax (0, current - 1));
    else if (code == juce::KeyPress::rightKey)
        table.selectSinglePosition (juce::jmax (0, current + 1));
    else if (code == juce::KeyPress::homeKey)
        table.selectSinglePosition (0);
    else if (code == juce::KeyPress::endKey)
        table.selectSinglePosition (n - 1);
    else
        return false;
    return true;
}

// Runs applyTableEditKey on the bank being edited, then refreshes the editor. It is reached only
// when runPositionShortcut did not take the key.
void ZIRKNebulorComponent::runTableEdit (const juce::KeyPress& key)
{
    if (processor == nullptr)
        return;
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    // These tests must accept the same keys as applyTableEditKey, including its refusal of Ctrl
    // with Home or End; they keep every other key from starting a wavetable change.
    const bool arrows = code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey;
    const bool ends = code == juce::KeyPress::homeKey || code == juce::KeyPress::endKey;
    if (! (arrows || (ends && ! mods.isCtrlDown())))
        return;

    // The third argument is true for keys that only change the selection and false for Ctrl moves,
    // which reorder positions. The lambda holds the key by reference, so it must finish before
    // this method returns.
    auto& bank = processor->getEngine().getPoly().getOscillatorBank (getEditedBank());
    ZIRKWaveTableEditorComponent::changeWavetable (bank, true, ! mods.isCtrlDown(),
                                                   [&key] (CZIRKWaveTable& table) { applyTableEditKey (table, key); });
    if (auto* wtEditor = getWaveTableEditor())
    {
        wtEditor->resetEditSliders();
        wtEditor->requestRefresh();
    }
}

// Handles the editing shortcuts and returns true if it used the key. Ctrl or Shift with an arrow
// matches nothing here, so it returns false and keyPressed passes the key on to runTableEdit.
bool ZIRKNebulorComponent::runPositionShortcut (const juce::KeyPress& key)
{
    auto* wt = getWaveTableEditor();
    if (wt == nullptr || processor == nullptr)
        return false;
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    // Raising the code to upper case lets one test match the letter in either case.
    const auto letter = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code);
    bool refresh = true;

    if (mods.isCtrlDown())
    {
        if (letter == 'A')
            wt->selectAll();
        else if (letter == 'C')
        {
            wt->copySelection();
            // Copying leaves the table unchanged, so there is nothing to redraw.
            refresh = false;
        }
        else if (letter == 'X')
        {
            // Recording ends before the cut, so the selection is not removed with a recording
            // still running.
            wt->stopWTRecording();
            wt->cutSelection();
        }
        else if (letter == 'V')
            wt->replaceSelectionWithClipboard();
        else if (letter == 'R')
            wt->reverseSelection();
        else if (letter == 'S')
            wt->stretchAndInterpolateSelection();
        else if (letter == 'T')
            wt->thinOutSelection();
        else if (letter == 'D')
            wt->duplicateSelection();
        else if (code == juce::KeyPress::insertKey)
            wt->insertClipboard (false, false);
        else if (letter == 'N')
        {
            // A worker job: the key does not wait for it.
            wt->startApplyOrGenerate (12, 0.0, 0, 0, 0.0f, 0.0f, nullptr, false);
            refresh = false;
        }
        else
            return false;
    }
    else if (mods.isShiftDown())
    {
        if (letter != 'D')
            return false;
        // Steps through the three draw modes, 0 to 1 to 2 and back to 0. It returns early because
        // the edit sliders need no reset when only the mode changes.
        auto& mode = processor->wtEditorMode (ZIRKAudioProcessor::WTEditorMode::draw);
        wt->setDrawMode ((mode + 1) % 3);
        if (auto* oscilloscope = wt->getEditorOscilloscope())
            oscilloscope->setChanged();
        wt->updateAll (false);
        return true;
    }
    else if (code == juce::KeyPress::insertKey)
        wt->addPosition();
    else if (code == juce::KeyPress::deleteKey)
        wt->deleteSelection (false);
    else
        return false;

    if (refresh)
    {
        wt->resetEditSliders();
        wt->updateAll (false);
    }
    return true;
}

// Passes a key through the stages in turn. Apart from the page keys no stage ends the chain, so a
// key used by the wavetable editor still reaches the Tab check and the on-screen keyboard. The
// result is always true, which marks the key as consumed.
bool ZIRKNebulorComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Page Up and Page Down step through the presets as the header's buttons promise; every
    // other key stays with the editor and the on-screen keyboard.
    if (key.isKeyCode (juce::KeyPress::pageUpKey) || key.isKeyCode (juce::KeyPress::pageDownKey))
    {
        const auto name = key.isKeyCode (juce::KeyPress::pageUpKey) ? "c_PresetUp" : "c_PresetDown";
        // The button is found by its component name, so renaming it in the header breaks this
        // shortcut. triggerClick takes the same path as a mouse click, and a missing or disabled
        // button still uses up the key.
        if (auto* button = dynamic_cast<juce::Button*> (ZIRKAudioProcessorEditor::findDescendantByName (headerComponent.get(), name)))
            if (button->isEnabled())
                button->triggerClick();
        return true;
    }

    // The editing shortcuts work only while tab 0, the wavetable page, is the current and visible
    // one.
    if (auto* tab = getEditorTab(); tab != nullptr && tab->isVisible() && tabbedComponent->getCurrentTabIndex() == 0)
        if (! runPositionShortcut (key))
            runTableEdit (key);

    if (key.getKeyCode() == juce::KeyPress::tabKey)
    {
        if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        {
            if (auto traverser = focused->createFocusTraverser())
            {
                // Shift reverses the direction. With no further component the focus stays where it
                // is.
                auto* next = key.getModifiers().isShiftDown() ? traverser->getPreviousComponent (focused)
                                                              : traverser->getNextComponent (focused);
                if (next != nullptr)
                    next->grabKeyboardFocus();
            }
        }
    }

    if (keyboardComponent != nullptr)
        keyboardComponent->getMidiKeyboard().keyPressed (key);
    return true;
}

// The on-screen keyboard starts and stops notes from the state of the computer keys, so it is left
// out while a text field has the focus; otherwise typing a name would play notes.
bool ZIRKNebulorComponent::keyStateChanged (bool isKeyDown, juce::Component*)
{
    if (dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) == nullptr && keyboardComponent != nullptr)
        keyboardComponent->getMidiKeyboard().keyStateChanged (isKeyDown);
    return true;
}

void ZIRKNebulorComponent::showZoomMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (editor != nullptr ? editor->getCurrentTheme() : nullptr);
    menu.addSectionHeader ("Set Zoom");
    const char* const items[] = { "25%", "50%", "75%", "80%", "90%", "100%", "125%", "150%", "175%", "200%" };
    // Ids start at 1 because the menu reports 0 when it is dismissed. The labels must keep the
    // same order as the factors in applyZoomMenuResult.
    for (int i = 0; i < 10; ++i)
        menu.addItem (i + 1, items[i]);
    menu.addSeparator();
    menu.addItem (20, "100% (default)");

    // The menu answers after this method has returned, and the component may be gone by then.
    juce::Component::SafePointer<ZIRKNebulorComponent> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                        [safe] (int result)
                        {
                            if (safe != nullptr)
                                safe->applyZoomMenuResult (result);
                        });
}

void ZIRKNebulorComponent::applyZoomMenuResult (int result)
{
    if (result < 1 || processor == nullptr)
        return;

    static const float factors[] = { 0.25f, 0.5f, 0.75f, 0.8f, 0.9f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f };
    // Id 7 reads factors[6], which is 1.25. The separate default entry, id 20, lies outside the
    // table and gets 1.0.
    const float factor = result >= 1 && result <= 10 ? factors[result - 1] : 1.0f;
    int width = (int) ((float) ZIRKAudioProcessor::defaultPluginWidth * factor);
    int height = (int) ((float) ZIRKAudioProcessor::defaultPluginHeight * factor);
    // If either side falls below its minimum, both are replaced, so the result is the full minimum
    // size and not a mix of one scaled and one minimum side.
    if (width < ZIRKAudioProcessorEditor::minimumWidth || height < ZIRKAudioProcessorEditor::minimumHeight)
    {
        width = ZIRKAudioProcessorEditor::minimumWidth;
        height = ZIRKAudioProcessorEditor::minimumHeight;
    }
    // The size is stored and written even when there is no editor to resize.
    processor->setPluginSize (width, height);
    processor->writeSettingsToFile();
    if (editor != nullptr)
        editor->setBoundsConstrained ({ 0, 0, width, height });
}

// Brings the visible parts in line with the processor. Pages are fetched by type, and one that is
// absent is skipped, but the tab component itself must exist.
void ZIRKNebulorComponent::updateAll()
{
    if (auto* wtEditor = getWaveTableEditor())
        wtEditor->requestRefresh();
    if (auto* generators = dynamic_cast<ZIRKGeneratorsComponent*> (generatorsComponent.get()))
        generators->invalidateOscilloscopes();
    if (auto* fx = dynamic_cast<ZIRKFXComponent*> (tabbedComponent->getBuiltPage (ZIRKTabbedComponent::fxPage)))
        fx->updateAll();
    if (auto* presetPage = dynamic_cast<ZIRKPresetEditorComponent*> (tabbedComponent->getBuiltPage (ZIRKTabbedComponent::presetPage)))
        presetPage->updateAll();
    // Row 0 of the page can mix pane types, so each pane is tested and only step sequencer panes
    // are updated.
    if (auto* arp = dynamic_cast<ZIRKArpComponent*> (tabbedComponent->getBuiltPage (ZIRKTabbedComponent::arpPage)))
        for (int k = 0; k < arp->getUpperTabs().getNumTabs(); ++k)
            if (auto* steps = dynamic_cast<ZIRKStepSeqEditorPane*> (arp->getPane (0, k)))
                steps->updateInvertButton();
    if (sidePanelContent != nullptr)
        sidePanelContent->updateCustomModulatorNames();
    updateHeaderPresetText();
    if (keyboardComponent != nullptr)
        keyboardComponent->updateFromProcessor();
}

// Returns the views to their starting state first and asks the processor for an update last, so
// that the update lands on views already reset.
void ZIRKNebulorComponent::reinitialiseUI()
{
    lookAndFeelChanged();
    if (auto* wtEditor = getWaveTableEditor())
        wtEditor->resetEditorState();
    if (auto* modulation = dynamic_cast<ZIRKLFOMsegComponent*> (tabbedComponent->getBuiltPage (ZIRKTabbedComponent::modulationPage)))
        modulation->resetEnvelopeTemplateBoxes();
    if (auto* arp = dynamic_cast<ZIRKArpComponent*> (tabbedComponent->getBuiltPage (ZIRKTabbedComponent::arpPage)))
        if (auto* pattern = dynamic_cast<ZIRKARPEditorPane*> (arp->getPane (1, 0)))
            pattern->selectFirstPattern();
    if (auto* generators = dynamic_cast<ZIRKGeneratorsComponent*> (generatorsComponent.get()))
        generators->refreshOscilloscopes();
    if (auto* voicing = dynamic_cast<ZIRKMasterVoicingComponent*> (masterVoicingComponent.get()))
        voicing->setStartupDone (true);
    repaint();
    if (processor != nullptr)
        processor->requestUIUpdate (true, true, true, -1, -1);
}

void ZIRKNebulorComponent::updateHeaderPresetText()
{
    if (processor == nullptr)
        return;
    if (auto* box = dynamic_cast<juce::ComboBox*> (ZIRKAudioProcessorEditor::findDescendantByName (headerComponent.get(), "c_Preset")))
    {
        const auto preset = processor->getPresetData().getCurrentPreset();
        // Category and name are joined by a space, so "Bass" and "Deep" show as "Bass Deep".
        // Without dontSendNotification the box would report this as a choice made by the user.
        box->setText (preset.category + " " + preset.name, juce::dontSendNotification);
    }
}

void ZIRKNebulorComponent::updateMatrixDisplays()
{
    if (auto* matrix = dynamic_cast<ZIRKMatrixComponent*> (tabbedComponent->getBuiltPage (ZIRKTabbedComponent::matrixPage)))
        matrix->updateAllCurves();
}

// Tab 0 is the wavetable page, the same index keyPressed tests; null without tabs.
juce::Component* ZIRKNebulorComponent::getEditorTab() const
{
    return tabbedComponent != nullptr ? tabbedComponent->getTabContentComponent (0) : nullptr;
}

ZIRKWaveTableEditorComponent* ZIRKNebulorComponent::getWaveTableEditor() const
{
    // Gives null when tab 0 is absent or of another type, so callers have to check the result.
    return dynamic_cast<ZIRKWaveTableEditorComponent*> (getEditorTab());
}

int ZIRKNebulorComponent::getEditedBank() const
{
    auto* wtEditor = getWaveTableEditor();
    // Without an editor page, bank 0 stands in.
    return wtEditor != nullptr ? wtEditor->getEditedBank() : 0;
}

// False straight after a normal resize, because resized() puts in a new, hidden panel.
bool ZIRKNebulorComponent::isSidePanelVisible() const
{
    return sidePanel != nullptr && sidePanel->isPanelShowing();
}

juce::TabbedComponent* ZIRKNebulorComponent::getMainTabs() const noexcept
{
    return tabbedComponent.get();
}

// Numbers the bars inside the pages: 0 and 1 are the upper and lower bars of the modulation page,
// 2 the effects page, 3 the upper bar of the arp page. Any other number, or a page that is absent,
// gives null.
juce::TabbedButtonBar* ZIRKNebulorComponent::getInnerTabBar (int which) const
{
    if (which == 2)
        if (auto* fx = dynamic_cast<ZIRKFXComponent*> (tabbedComponent->getBuiltPage (ZIRKTabbedComponent::fxPage)))
            return &fx->getTabs().getTabbedButtonBar();
    if (which == 0 || which == 1)
        if (auto* page = dynamic_cast<ZIRKLFOMsegComponent*> (tabbedComponent->getBuiltPage (ZIRKTabbedComponent::modulationPage)))
            return &(which == 0 ? page->getUpperTabs() : page->getLowerTabs()).getTabbedButtonBar();
    if (which == 3)
        if (auto* page = dynamic_cast<ZIRKArpComponent*> (tabbedComponent->getBuiltPage (ZIRKTabbedComponent::arpPage)))
            return &page->getUpperTabs().getTabbedButtonBar();
    return nullptr;
}

bool ZIRKNebulorComponent::isTabAreaMaximized() const
{
    // Both modes must match, and they are exactly the pair maximizeTabArea sets, so a change to
    // one method needs the same change in the other.
    return innerConcertina->mode == ZIRKConcertinaPanel::maximized && outerConcertina->mode == ZIRKConcertinaPanel::collapsed;
}

void ZIRKNebulorComponent::maximizeTabArea()
{
    // The mode is a plain field, so setting it moves nothing until updateLayout is called.
    innerConcertina->mode = ZIRKConcertinaPanel::maximized;
    innerConcertina->updateLayout (true);
    outerConcertina->mode = ZIRKConcertinaPanel::collapsed;
    outerConcertina->updateLayout (true);
}

void ZIRKNebulorComponent::restoreTabArea()
{
    // Always returns both concertinas to the split mode, whatever they were in before.
    innerConcertina->mode = ZIRKConcertinaPanel::split;
    innerConcertina->updateLayout (true);
    outerConcertina->mode = ZIRKConcertinaPanel::split;
    outerConcertina->updateLayout (true);
}

void ZIRKNebulorComponent::enterResizeSnapshot()
{
    // The picture has to be taken before the flag is set and the children are hidden; later, paint
    // would draw the old picture and the children would be missing from it.
    snapshotImage = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    snapshotMode = true;
    for (auto* c : { masterVoicingComponent.get(), headerComponent.get(), (juce::Component*) outerConcertina.get(),
                     (juce::Component*) logoComponent.get(), (juce::Component*) sidePanel.get(), (juce::Component*) tabbedComponent.get() })
        c->setVisible (false);
}

// Brings the live children back and lays them out for the size reached while they were hidden.
void ZIRKNebulorComponent::leaveResizeSnapshot()
{
    for (auto* c : { masterVoicingComponent.get(), headerComponent.get(), (juce::Component*) outerConcertina.get(),
                     (juce::Component*) logoComponent.get(), (juce::Component*) sidePanel.get(), (juce::Component*) tabbedComponent.get() })
        c->setVisible (true);
    // Must be cleared before the layout call, or resized() would only stretch the picture and
    // return.
    snapshotMode = false;
    resized();
}
