// The modulation tab components: each tab button carries its source's drag box, a drag over a
// tab selects it, and only the selected pane's editor timer runs.
#include "EditorShellSupport.h"

#include "nebulor/editor/modulation/ZIRKDragSource.h"
#include "nebulor/editor/modulation/ZIRKTabbedModulationComponents.h"

namespace
{
// A pane that is its own editor timer. Timer is a private base, so the tab components can reach it
// only through getEditorTimer(), while running() and period() let the tests read what was done to
// it.
class TimedPane : public ZIRKModulationPane,
                  private juce::Timer
{
public:
    juce::Timer& getEditorTimer() override { return *this; }
    bool running() const { return isTimerRunning(); }
    int period() const { return getTimerInterval(); }

private:
    // The tests look only at whether and how fast the timer runs, so a tick has nothing to do.
    void timerCallback() override {}
};

// Adds panes named prefix1, prefix2 and so on. The last argument of addTab hands each pane to the
// tab component, so the returned pointers are valid only as long as that component lives and must
// not be deleted.
template <typename Tabs>
std::vector<TimedPane*> fill (Tabs& tabs, const juce::String& prefix, int count)
{
    std::vector<TimedPane*> panes;
    for (int i = 1; i <= count; ++i)
    {
        auto* pane = new TimedPane();
        panes.push_back (pane);
        tabs.addTab (prefix + juce::String (i), juce::Colours::grey, pane, true);
    }
    return panes;
}
} // namespace

TEST (NebulorModulationTabs, TabButtonsCarryTheirSourcesDragBox)
{
    editortest::EditorRig rig;
    rig.show();
    ZIRKTabbedLFOComponent lfos (rig.editor.get(), rig.processor.get());
    lfos.setTabBarDepth (30);
    fill (lfos, "LFO", 5);
    // Sized after the tabs were added, so the buttons and their drag boxes have been laid out when
    // their bounds are read.
    lfos.setSize (800, 400);

    auto* third = dynamic_cast<ZIRKDnDTabBarButton*> (lfos.getTabbedButtonBar().getTabButton (2));
    ASSERT_NE (third, nullptr);
    ASSERT_NE (third->getDragSource(), nullptr);
    EXPECT_EQ (third->getDragSource()->getName(), "c_dd_LFO3");
    EXPECT_EQ (third->getDragSource()->getWidth(), 50);
    // After the tab text, as high as the tab bar lets it be.
    EXPECT_EQ (third->getDragSource()->getHeight(), lfos.getTabBarDepth());
    EXPECT_GT (third->getDragSource()->getX(), 0);
    EXPECT_TRUE (third->getDragSource()->isVisible());

    struct Case
    {
        const char* tab;
        const char* source;
    };
    // The names do not follow one pattern: MSEG1 gains an "Env" ending and STEPSEQ3 changes its
    // spelling. STEPSEQ4 and ARP have no source and give an empty name.
    for (const auto& c : { Case { "MSEG1", "c_dd_MSEG1Env" }, Case { "MSEG5", "c_dd_MSEG5Env" }, Case { "LFO5", "c_dd_LFO5" },
                           Case { "STEPSEQ3", "c_dd_StepSeq3" }, Case { "STEPSEQ4", "" }, Case { "ARP", "" } })
        EXPECT_EQ (ZIRKDnDTabBarButton::dragSourceNameFor (c.tab), c.source) << c.tab;

    // Dragging over a tab selects it; dropping there does nothing more.
    juce::Label dragged;
    const juce::DragAndDropTarget::SourceDetails details ("c_dd_LFO1", &dragged, {});
    third->itemDragEnter (details);
    // The first tab was selected until now, so entering the third button is what changed the index
    // to 2.
    EXPECT_EQ (lfos.getCurrentTabIndex(), 2);
    third->itemDropped (details);
    EXPECT_EQ (lfos.getCurrentTabIndex(), 2);
}

TEST (NebulorModulationTabs, OnlyTheSelectedPanesTimerRuns)
{
    editortest::EditorRig rig;
    ZIRKTabbedMSEGComponent msegs (rig.editor.get(), rig.processor.get());
    // The pointers are kept in tab order, so panes[3] is the pane behind tab index 3.
    auto panes = fill (msegs, "MSEG", 5);
    msegs.setCurrentTabIndex (3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (panes[(size_t) i]->running(), i == 3) << i;
    EXPECT_EQ (panes[3]->period(), 35);

    // Going back to the first tab has to stop the timer of pane 3 as well as start that of pane 0;
    // the loop checks all five.
    msegs.setCurrentTabIndex (0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (panes[(size_t) i]->running(), i == 0) << i;

    // The step sequencer tabs follow the same rule, here checked on the pane that was left and the
    // one that was chosen.
    ZIRKTabbedSTEPSEQComponent steps (rig.editor.get(), rig.processor.get());
    auto stepPanes = fill (steps, "STEPSEQ", 3);
    steps.setCurrentTabIndex (2);
    EXPECT_FALSE (stepPanes[0]->running());
    EXPECT_TRUE (stepPanes[2]->running());
}
