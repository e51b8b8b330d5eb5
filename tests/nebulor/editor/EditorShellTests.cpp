// Nebulor2's editor window and main component, driven in-process: size, warm-up, layout,
// zoom, the processor's request flags and the seven tabs.
#include "EditorShellSupport.h"

#include "nebulor/editor/shell/ZIRKConcertinaPanel.h"
#include "nebulor/editor/panels/ZIRKFXComponent.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/panels/ZIRKKeyboardComponent.h"
#include "nebulor/editor/shell/ZIRKTabbedComponent.h"

using editortest::EditorRig;

// Each EditorRig deletes the settings file when it is built and again when it is destroyed, so the
// two rigs sit in scopes of their own: the first must be gone before the second writes its stored
// size.
TEST (NebulorEditorWindow, OpensAtTheDefaultSizeThenAtTheStoredOne)
{
    {
        EditorRig rig;
        EXPECT_EQ (rig.editor->getWidth(), 1420);
        EXPECT_EQ (rig.editor->getHeight(), 820);
        // The rig handed the processor a stored width of 0, so once the editor is open the
        // processor has to report the width in use and no longer that 0.
        EXPECT_EQ (rig.processor->getPluginWidth(), 1420);
    }
    {
        // The width follows the stored height through the aspect ratio.
        EditorRig rig (900, 600);
        // 600 * 1420 / 820 = 1039.02, cut to 1039. The stored 900 has no effect on the window.
        EXPECT_EQ (rig.editor->getWidth(), 1039);
        EXPECT_EQ (rig.editor->getHeight(), 600);
    }
}

// Two rounds on one processor: the second editor has to warm up from zero again, although the
// processor has already seen an initialised UI.
TEST (NebulorEditorWindow, ShowsItsMainComponentAfterTheWarmUpEveryTimeItOpens)
{
    EditorRig rig;
    for (int round = 0; round < 2; ++round)
    {
        // Fetched inside the loop because the main component goes with its editor, and the end of
        // each round replaces the editor.
        auto& main = rig.main();
        // Ten callbacks of either timer only warm up.
        rig.tick (5, ZIRKAudioProcessorEditor::sliderMoveTimer);
        // Five callbacks of one timer and five of the other make ten, so both timers count towards
        // the same warm-up.
        rig.tick (5);
        // The main component already exists during the warm-up; it just has no parent yet. The
        // eleventh callback, below, adds it.
        EXPECT_EQ (main.getParentComponent(), nullptr);
        EXPECT_FALSE (rig.processor->isUIInitialised());

        rig.tick();
        EXPECT_EQ (main.getParentComponent(), rig.editor.get());
        EXPECT_TRUE (main.isVisible());
        EXPECT_EQ (main.getBounds(), rig.editor->getLocalBounds());
        EXPECT_TRUE (rig.processor->isUIInitialised());
        ASSERT_NE (rig.find<juce::Label> ("c_LabelVersion"), nullptr);
        EXPECT_TRUE (rig.find<juce::Label> ("c_LabelVersion")->getText().contains ("3.5.0"));

        // Closing the editor has to take the initialised flag back, or the next round's check
        // during the warm-up would find it still set.
        rig.editor.reset();
        EXPECT_FALSE (rig.processor->isUIInitialised());
        rig.open();
    }
}

TEST (NebulorEditorWindow, LaysOutThePanelsByFractionsOfItsSize)
{
    EditorRig rig;
    rig.show();
    auto& main = rig.main();
    // The top row covers the width with 2 px gaps: logo 0 to 423, header 425 to 750, master
    // voicing 752 to 1420. Below it the concertina starts at 76 + 2 = 78 and fills the remaining
    // 742 of 820.
    EXPECT_EQ (main.getMasterVoicingComponent()->getBounds(), juce::Rectangle<int> (752, 0, 668, 76));
    EXPECT_EQ (main.getHeaderComponent()->getBounds(), juce::Rectangle<int> (425, 0, 325, 76));
    EXPECT_EQ (main.getOuterConcertina()->getBounds(), juce::Rectangle<int> (0, 78, 1420, 742));
    EXPECT_EQ (main.getLogoComponent()->getBounds(), juce::Rectangle<int> (0, 0, 423, 76));
    EXPECT_EQ (main.getSidePanel()->getWidth(), 144);
    EXPECT_EQ (main.getSidePanel()->getTitleBarHeight(), 25);

    auto* tabs = main.getTabbedComponent();
    // The cast cuts the fraction off and does not round, as in the other share calculations here.
    EXPECT_EQ (tabs->getTabBarDepth(), (int) ((float) tabs->getWidth() * 0.035f));

    // The keyboard strip below takes its share of the outer concertina under a 10 px header.
    auto* keyboard = main.getKeyboardComponent();
    // 0.10661 * 742 = 79.1, so the strip is 79 px high.
    EXPECT_EQ (keyboard->getHeight(), (int) ((1.0f - 0.89339f) * 742.0f));
    // The generators take the split share less the tab area's 8 px header.
    auto* inner = main.getInnerConcertina();
    // 0.62535 * 1420 = 887.997, which the cast cuts to 887. A layout that rounded would give 888
    // and fail here. Panel 0 then gets 1420 - 8 - 887 = 525.
    EXPECT_EQ (inner->getPanel (1)->getWidth(), (int) ((1.0f - 0.37465f) * 1420.0f));
    EXPECT_EQ (inner->getPanel (0)->getWidth() + 8 + inner->getPanel (1)->getWidth(), 1420);
}

TEST (NebulorEditorWindow, ZoomMenuStoresTheSizeAndResizesWithinTheLimits)
{
    struct Case
    {
        int item, width, height;
    };
    // Item 1 is the one size off the 1420:820 ratio (425 / 300 is about 1.42, not 1.73). Item 10
    // stays last because the checks after the loop expect its 2840 x 1640 to be the stored size.
    const Case cases[] = { { 1, 425, 300 }, { 2, 710, 410 }, { 6, 1420, 820 }, { 20, 1420, 820 }, { 10, 2840, 1640 } };
    EditorRig rig;
    rig.show();
    for (const auto& c : cases)
    {
        // Passes the menu's result straight in, so no popup has to open.
        rig.main().applyZoomMenuResult (c.item);
        // The stored size is the one asked for, even where the window's limits keep the editor
        // itself smaller.
        EXPECT_EQ (rig.processor->getPluginWidth(), c.width) << c.item;
        EXPECT_EQ (rig.processor->getPluginHeight(), c.height) << c.item;

        // The constrainer keeps the aspect ratio inside the window limits.
        const int w = rig.editor->getWidth(), h = rig.editor->getHeight();
        EXPECT_LE (w, rig.editor->getMaximumWidth());
        EXPECT_LE (h, rig.editor->getMaximumHeight());
        EXPECT_GE (w, ZIRKAudioProcessorEditor::minimumWidth);
        EXPECT_GE (h, ZIRKAudioProcessorEditor::minimumHeight);
        // The exact size is expected just where the constrainer has nothing to correct: inside the
        // maximum, which depends on the editor, and not for item 1, whose ratio it changes.
        if (c.width <= rig.editor->getMaximumWidth() && c.height <= rig.editor->getMaximumHeight() && c.item != 1)
            EXPECT_EQ (juce::Point<int> (w, h), juce::Point<int> (c.width, c.height)) << c.item;
        EXPECT_EQ (rig.main().getBounds(), rig.editor->getLocalBounds());
    }
    rig.main().applyZoomMenuResult (0); // dismissed: nothing changes
    EXPECT_EQ (rig.processor->getPluginWidth(), 2840);

    // The size was written at once: a new instance reads it.
    auto other = std::make_unique<ZIRKAudioProcessor>();
    // Read while the rig is still alive, since its destructor deletes the settings file.
    EXPECT_EQ (other->getPluginWidth(), 2840);
    EXPECT_EQ (other->getPluginHeight(), 1640);
}

TEST (NebulorEditorWindow, MessageLineShowsTheErrorWhileItIsPending)
{
    EditorRig rig;
    rig.show();
    auto* label = rig.find<juce::Label> ("c_headerMessage");
    ASSERT_NE (label, nullptr);
    rig.tick();
    EXPECT_EQ (label->getText(), " n/a ");

    rig.processor->setErrorState (21);
    // The label follows the error state on a refresh tick, so each change of state needs a tick
    // before the text is checked.
    rig.tick();
    EXPECT_EQ (label->getText(), "Error: The maximum supported buffer size is exceeded.");
    rig.processor->clearErrorState();
    rig.tick();
    EXPECT_EQ (label->getText(), " n/a ");
}

TEST (NebulorEditorWindow, RequestFlagsAreServedAndCleared)
{
    EditorRig rig;
    rig.show();
    auto& p = *rig.processor;
    p.requestUIUpdate (true, true, true, 5, -1);
    p.requestUIPresetTreeRefresh();
    rig.tick();
    EXPECT_FALSE (p.isUIUpdateRequested());
    EXPECT_FALSE (p.getUIUpdateRequest().all);
    // -1 stands for no destination, so a served request must leave -1 behind and not 0.
    EXPECT_EQ (p.getUIUpdateRequest().modDestination1, -1);
    EXPECT_FALSE (p.isPresetTreeRefreshRequested());

    // A preset applied shows in the header's preset box.
    p.getPresetData().getCurrentPreset().category = "BS";
    p.getPresetData().getCurrentPreset().name = "Deep";
    // Requested after category and name are filled in, because the tick that serves it builds the
    // box's text from them: "BS" and "Deep" joined by a space.
    p.requestUIPresetUpdate();
    rig.tick();
    EXPECT_FALSE (p.isPresetDisplayRefreshRequested());
    ASSERT_NE (rig.find<juce::ComboBox> ("c_Preset"), nullptr);
    EXPECT_EQ (rig.find<juce::ComboBox> ("c_Preset")->getText(), "BS Deep");
    EXPECT_EQ (rig.find<juce::Label> ("c_voices")->getText(), "0/0");
}

TEST (NebulorEditorWindow, SliderMoveRequestMovesAPlainSliderAcrossItsRange)
{
    EditorRig rig;
    rig.show();
    auto& bendRange = rig.main().getKeyboardComponent()->getBendRangeSlider();
    struct Case
    {
        juce::String name;
        float value;
        double expected;
    };
    // The value is a fraction of the slider's range, 1 to 96, and is limited to 0..1 first: 1.5
    // gives 96, -0.2 gives 1, and 0.5 gives 1 + 0.5 * 95 = 48.5.
    const Case cases[] = { { "c_iBendRange", 1.5f, 96.0 }, { "c_iBendRange", -0.2f, 1.0 }, { "c_iBendRange", 0.5f, 48.5 } };
    for (const auto& c : cases)
    {
        rig.processor->setMidiControlledComponent (c.name, c.value);
        rig.tick (1, ZIRKAudioProcessorEditor::sliderMoveTimer);
        EXPECT_FALSE (rig.processor->isMidiControlTargetPending());
        // std::round takes 48.5 to 49, and the 0.51 tolerance accepts both 48.5 and 49, but not
        // 48.
        EXPECT_NEAR (bendRange.getValue(), std::round (c.expected), 0.51) << c.value;
    }

    // A parameter-bound control or an unknown name is left alone, and the request still goes.
    auto& portamento = rig.main().getKeyboardComponent()->getPortamentoSlider();
    const double before = portamento.getValue();
    rig.processor->setMidiControlledComponent ("m_fPortamento", 1.0f);
    rig.tick (1, ZIRKAudioProcessorEditor::sliderMoveTimer);
    // Compared exactly: the request must not touch the value at all, not even by a conversion
    // there and back.
    EXPECT_EQ (portamento.getValue(), before);
    rig.processor->setMidiControlledComponent ("c_nothingOfThatName", 1.0f);
    rig.tick (1, ZIRKAudioProcessorEditor::sliderMoveTimer);
    // A name that matches no control still has to be consumed, or the request would stay pending.
    EXPECT_FALSE (rig.processor->isMidiControlTargetPending());

    // A second without requests: the timer looks less often, and the next request brings it back.
    EXPECT_EQ (rig.editor->getTimerInterval (ZIRKAudioProcessorEditor::sliderMoveTimer), 10);
    // 100 idle callbacks at 10 ms each stand for the second without requests. The earlier ticks of
    // this timer each had a request to serve.
    rig.tick (100, ZIRKAudioProcessorEditor::sliderMoveTimer);
    EXPECT_EQ (rig.editor->getTimerInterval (ZIRKAudioProcessorEditor::sliderMoveTimer), 50);
    rig.processor->setMidiControlledComponent ("c_iBendRange", 0.0f);
    rig.tick (1, ZIRKAudioProcessorEditor::sliderMoveTimer);
    // The fraction 0 is the bottom of the range, 1. The slider last stood near 48.5, so the move
    // shows.
    EXPECT_EQ (bendRange.getValue(), 1.0);
    EXPECT_EQ (rig.editor->getTimerInterval (ZIRKAudioProcessorEditor::sliderMoveTimer), 10);
}

TEST (NebulorEditorWindow, SkinIndexIsClampedAndEachThemeRecoloursTheTabs)
{
    EditorRig rig;
    rig.show();
    rig.editor->setActiveLookAndFeel (-5);
    EXPECT_EQ (rig.processor->getSkinIndex(), 0);
    rig.editor->setActiveLookAndFeel (9);
    // Four skins, 0 to 3: 9 is limited to 3, as -5 was to 0.
    EXPECT_EQ (rig.processor->getSkinIndex(), 3);

    auto& tabs = *rig.main().getTabbedComponent();
    for (int skin = 0; skin < 4; ++skin)
    {
        rig.editor->setActiveLookAndFeel (skin);
        auto* theme = rig.processor->getCurrentZIRKLookAndFeel();
        ASSERT_NE (theme, nullptr);
        // The cast gives the theme's juce::LookAndFeel base, so that both sides compare addresses
        // of the same type.
        EXPECT_EQ (&rig.main().getLookAndFeel(), static_cast<juce::LookAndFeel*> (theme));
        for (int tab = 0; tab < 7; ++tab)
            EXPECT_EQ (tabs.getTabBackgroundColour (tab), theme->findZIRKColour (68 + tab)) << skin << " " << tab;
        EXPECT_EQ (tabs.getTabbedButtonBar().findColour (juce::TabbedButtonBar::frontTextColourId), theme->findZIRKColour (75));
    }
}

TEST (NebulorEditorTabs, PagesAreBuiltOnFirstUseAndKeepTheirTab)
{
    EditorRig rig;
    rig.show();
    auto& tabs = *rig.main().getTabbedComponent();
    ASSERT_EQ (tabs.getNumTabs(), 7);
    const char* names[] = { "WT EDITOR", "FILTER", "LFO MSEG ENV", "MATRIX", "FX", "ARP", "PRESET" };
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (tabs.getTabbedButtonBar().getTabNames()[i], names[i]);
        EXPECT_EQ (tabs.isPageBuilt (i), i == 0) << i;
    }
    // Taken after the opening page is built, so the later difference counts just the pages this
    // test opens.
    const int builds = tabs.getNumPageBuilds();

    tabs.setCurrentTabIndex (3);
    EXPECT_TRUE (tabs.isPageBuilt (3));
    EXPECT_EQ (tabs.getCurrentTabIndex(), 3);
    // Building a page replaces its tab, so the name and the colour are checked again after the
    // build.
    EXPECT_EQ (tabs.getTabbedButtonBar().getTabNames()[3], "MATRIX");
    EXPECT_EQ (tabs.getTabBackgroundColour (3), rig.processor->getCurrentZIRKLookAndFeel()->findZIRKColour (71));
    EXPECT_EQ (tabs.getCurrentContentComponent(), tabs.getBuiltPage (3));
    EXPECT_GT (tabs.getBuiltPage (3)->getWidth(), tabs.getWidth() / 2);

    tabs.setCurrentTabIndex (1);
    tabs.setCurrentTabIndex (0);
    tabs.setCurrentTabIndex (1);
    // The visits were 3, 1, 0, 1. Pages 3 and 1 are built once each; 0 was there from the start,
    // and the return to 1 reuses its page.
    EXPECT_EQ (tabs.getNumPageBuilds(), builds + 2);
    EXPECT_FALSE (tabs.isPageBuilt (4));

    tabs.setCurrentTabIndex (4);
    EXPECT_NE (dynamic_cast<ZIRKFXComponent*> (tabs.getBuiltPage (4)), nullptr);
}

TEST (NebulorEditorTabs, DraggingOverATabSelectsIt)
{
    EditorRig rig;
    rig.show();
    auto& tabs = *rig.main().getTabbedComponent();
    auto* fxButton = dynamic_cast<juce::DragAndDropTarget*> (tabs.getTabbedButtonBar().getTabButton (4));
    ASSERT_NE (fxButton, nullptr);
    juce::Label source;
    juce::DragAndDropTarget::SourceDetails details ("c_dd_LFO1", &source, {});
    EXPECT_TRUE (fxButton->isInterestedInDragSource (details));
    // This selects tab 4, builds its page and so replaces the button; fxButton must not be used
    // after this call.
    fxButton->itemDragEnter (details);
    EXPECT_EQ (tabs.getCurrentTabIndex(), 4);
    EXPECT_TRUE (tabs.isPageBuilt (4));
    // Building the page made the tab anew, with a new button.
    auto* rebuilt = dynamic_cast<juce::DragAndDropTarget*> (tabs.getTabbedButtonBar().getTabButton (4));
    ASSERT_NE (rebuilt, nullptr);
    rebuilt->itemDropped (details);
    EXPECT_EQ (tabs.getCurrentTabIndex(), 4);
}

TEST (NebulorEditorTabs, WheelOverTheTabBarSwitchesAtMostOncePer50Ms)
{
    EditorRig rig;
    rig.show();
    auto& main = rig.main();
    auto& bar = main.getTabbedComponent()->getTabbedButtonBar();
    // Stays valid through the switches below: page 0 is already built, and building another page
    // replaces that page's tab, not this one.
    auto* button = bar.getTabButton (0);
    auto wheelAt = [&] (juce::Component& over, float deltaY, juce::int64 ms)
    {
        const auto time = juce::Time (ms);
        const auto pos = over.getLocalBounds().getCentre().toFloat();
        // The event carries the made-up time, so the 50 ms limit can be tested without waiting.
        juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), pos, {}, 1.0f, 0, 0, 0, 0, &over, &over, time,
                            pos, time, 0, false);
        juce::MouseWheelDetails wheel { 0.0f, deltaY, false, false, false };
        // The event is made relative to the main component, as it would arrive there, but keeps
        // the component under the pointer as its originalComponent.
        main.mouseWheelMove (e.getEventRelativeTo (&main), wheel);
    };
    const auto t0 = juce::Time::currentTimeMillis() + 1000;
    // A negative delta steps to the next tab, a positive one to the previous.
    wheelAt (*button, -0.5f, t0);
    EXPECT_EQ (bar.getCurrentTabIndex(), 1);
    wheelAt (*button, -0.5f, t0 + 30); // too soon
    EXPECT_EQ (bar.getCurrentTabIndex(), 1);
    wheelAt (*button, 0.5f, t0 + 90);
    EXPECT_EQ (bar.getCurrentTabIndex(), 0);
    wheelAt (*button, 0.5f, t0 + 200); // up on the first wraps to the last
    EXPECT_EQ (bar.getCurrentTabIndex(), 6);
    // Not over a tab button: nothing.
    wheelAt (*main.getGeneratorsComponent(), -0.5f, t0 + 400);
    EXPECT_EQ (bar.getCurrentTabIndex(), 6);
}

TEST (NebulorEditorFX, MaximizeButtonTogglesTheTabArea)
{
    EditorRig rig;
    rig.show();
    auto& main = rig.main();
    // The FX page is built on first selection, so the tab must be chosen before getBuiltPage can
    // return it.
    main.getTabbedComponent()->setCurrentTabIndex (4);
    auto* fx = dynamic_cast<ZIRKFXComponent*> (main.getTabbedComponent()->getBuiltPage (4));
    ASSERT_NE (fx, nullptr);
    EXPECT_EQ (fx->getTabs().getNumTabs(), 3);
    EXPECT_EQ (fx->getTabs().getTabbedButtonBar().getTabNames(), juce::StringArray ({ "BUS1", "BUS2", "BUS3" }));
    EXPECT_EQ (fx->getMaximizeButton().getTooltip(), "Maximize area");

    // The inner concertina starts split from maximised (mode 3), the outer split (mode 1).
    EXPECT_EQ (main.getInnerConcertina()->mode, 3);
    EXPECT_EQ (main.getOuterConcertina()->mode, 1);
    fx->getMaximizeButton().triggerClick();
    // triggerClick posts a message and returns, so the click takes effect only once the message
    // loop has run.
    editortest::pump (50);
    EXPECT_TRUE (main.isTabAreaMaximized());
    fx->getMaximizeButton().triggerClick();
    editortest::pump (50);
    // The way back ends in mode 1, not in the 3 the inner concertina started with.
    EXPECT_EQ (main.getInnerConcertina()->mode, 1);
    EXPECT_EQ (main.getOuterConcertina()->mode, 1);

    // Dragging over a bus tab selects that bus.
    auto* bus2 = dynamic_cast<juce::DragAndDropTarget*> (fx->getTabs().getTabbedButtonBar().getTabButton (1));
    ASSERT_NE (bus2, nullptr);
    juce::Label source;
    bus2->itemDragEnter ({ "effect", &source, {} });
    EXPECT_EQ (fx->getTabs().getCurrentTabIndex(), 1);
}

TEST (NebulorEditorWindow, ResizeDragShowsOneSnapshotAndStoresEachStep)
{
    EditorRig rig;
    rig.show();
    auto& main = rig.main();
    auto* constrainer = rig.editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // Called by hand as a resizer does when a drag begins; it must be paired with resizeEnd, which
    // brings the live panels back.
    constrainer->resizeStart();
    EXPECT_TRUE (main.isInSnapshotMode());
    EXPECT_FALSE (main.getOuterConcertina()->isVisible());
    // 1039 x 600 already has the window's aspect ratio. The processor must hold the new size
    // during the drag, before resizeEnd.
    rig.editor->setSize (1039, 600);
    EXPECT_EQ (rig.processor->getPluginWidth(), 1039);
    EXPECT_EQ (rig.processor->getPluginHeight(), 600);
    constrainer->resizeEnd();
    EXPECT_FALSE (main.isInSnapshotMode());
    EXPECT_TRUE (main.getOuterConcertina()->isVisible());
    // Checked after the drag, when the concertina is visible again and must fill the new width.
    EXPECT_EQ (main.getOuterConcertina()->getWidth(), 1039);

    auto other = std::make_unique<ZIRKAudioProcessor>();
    // A second processor reads the size from the settings file, so the drag's result was written
    // while the editor was still open.
    EXPECT_EQ (other->getPluginHeight(), 600);
}
