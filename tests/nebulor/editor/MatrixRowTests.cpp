// A modulation-matrix row on the MATRIX tab: its five bound controls, the delete icon, the
// handle dropped on another row (kept through the saved state), and the curve picture with the
// playing voices on it.
#include "TabPanelTestSupport.h"

#include "nebulor/editor/modulation/ZIRKDragMatrix.h"
#include "nebulor/editor/modulation/ZIRKImageButton.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/modulation/ZIRKMatrixComponent.h"
#include "nebulor/editor/modulation/ZIRKModMatCurveDisplay.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "PlayingVoicesSupport.h"

namespace
{
struct SlotSetting
{
    int source, destination;
    float value, curve;
    int polarity;
};

void setSlot (ZIRKAudioProcessor& p, int slot, const SlotSetting& s)
{
    const auto n = juce::String (slot + 1);
    auto set = [&p] (const juce::String& id, float v)
    {
        auto* parameter = p.getParameterTree().getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (v));
    };
    set ("m_uModMatSrce" + n, (float) s.source);
    set ("m_uModMatDest" + n, (float) s.destination);
    set ("m_fModMatVal" + n, s.value);
    set ("m_fModMatCurve" + n, s.curve);
    set ("m_uModMatPolarity" + n, (float) s.polarity);
    p.getEngine().getSettings().updateModMatrixRouting();
}

void expectSlot (ZIRKAudioProcessor& p, int slot, const SlotSetting& s)
{
    const auto v = p.getEngine().getSettings().getModMatrixSlotValues (slot);
    EXPECT_EQ (v.source, s.source) << "slot " << slot;
    EXPECT_EQ (v.destination, s.destination) << "slot " << slot;
    EXPECT_NEAR (v.value, s.value, 1e-3) << "slot " << slot;
    EXPECT_NEAR (v.curve, s.curve, 1e-3) << "slot " << slot;
    EXPECT_EQ (v.polarity, s.polarity) << "slot " << slot;
}

struct MatrixTab : tabtest::ShownEditor
{
    MatrixTab() { page = dynamic_cast<ZIRKMatrixComponent*> (openPage (ZIRKTabbedComponent::matrixPage)); }
    ZIRKMatrixComponent* page = nullptr;
};

juce::DragAndDropTarget::SourceDetails dragOf (juce::Component& source, const juce::String& description)
{
    return { juce::var (description), &source, {} };
}
} // namespace

TEST (MatrixRow, ControlsAreBoundToTheirSlotAndTheHandleSwapsTwoSlotsKeptInTheState)
{
    MatrixTab rig;
    ASSERT_NE (rig.page, nullptr);
    auto* row3 = rig.page->getRow (2);
    auto* row7 = rig.page->getRow (6);

    // The five controls of a row move and follow their slot's parameters.
    tabtest::expectBoundBothWays (rig, *row3,
                                  { { "m_uModMatSrce3", tabtest::Kind::box }, { "m_uModMatDest3", tabtest::Kind::box },
                                    { "m_fModMatVal3", tabtest::Kind::knob }, { "m_fModMatCurve3", tabtest::Kind::knob } });
    // The polarity has two choices: the user picks "Unipolar", the host sets "Bipolar".
    auto* polarity = rig.find<juce::ComboBox> (row3, "m_uModMatPolarity3");
    ASSERT_NE (polarity, nullptr);
    EXPECT_EQ (polarity->getNumItems(), 2);
    polarity->setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (rig.processor->getEngine().getSettings().getModMatrixSlotValues (2).polarity, 0);
    rig.parameter ("m_uModMatPolarity3").setValueNotifyingHost (1.0f);
    tabtest::pump (20);
    EXPECT_EQ (polarity->getSelectedId(), 2);
    EXPECT_EQ (row3->getHandle().getName(), "MatrixDragButton2");
    EXPECT_EQ (row3->getDeleteButton().getTooltip(), "Delete matrix modulation slot");

    const SlotSetting a { 3, 12, 40.0f, 25.0f, 0 }, b { 9, 30, -70.0f, -60.0f, 1 };
    setSlot (*rig.processor, 2, a);
    setSlot (*rig.processor, 6, b);

    // Foreign drags are refused; a row's own handle on its own row changes nothing.
    EXPECT_FALSE (row7->isInterestedInDragSource (dragOf (*row3, "c_dd_LFO1")));
    ASSERT_TRUE (row3->isInterestedInDragSource (dragOf (row3->getHandle(), row3->getHandle().getName())));
    row3->itemDropped (dragOf (row3->getHandle(), row3->getHandle().getName()));
    expectSlot (*rig.processor, 2, a);
    for (const char* odd : { "MatrixDragButton16", "MatrixDragButton-1" })
    {
        row7->itemDropped (dragOf (row3->getHandle(), odd));
        expectSlot (*rig.processor, 6, b);
    }

    // Row 3's handle dropped on row 7 exchanges all five settings; both rows show them.
    ASSERT_TRUE (row7->isInterestedInDragSource (dragOf (row3->getHandle(), row3->getHandle().getName())));
    row7->itemDropped (dragOf (row3->getHandle(), row3->getHandle().getName()));
    expectSlot (*rig.processor, 2, b);
    expectSlot (*rig.processor, 6, a);
    tabtest::pump (150);
    auto* source3 = rig.find<juce::ComboBox> (row3, "m_uModMatSrce3");
    auto* source7 = rig.find<juce::ComboBox> (row7, "m_uModMatSrce7");
    auto* value7 = rig.find<juce::Slider> (row7, "m_fModMatVal7");
    ASSERT_TRUE (source3 != nullptr && source7 != nullptr && value7 != nullptr);
    EXPECT_EQ (source3->getSelectedId(), b.source + 1);
    EXPECT_EQ (source7->getSelectedId(), a.source + 1);
    EXPECT_NEAR (value7->getValue(), a.value, 1e-3);

    // Saved and restored as a host does.
    juce::MemoryBlock state;
    rig.processor->getStateInformation (state);
    ZIRKAudioProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    expectSlot (restored, 2, b);
    expectSlot (restored, 6, a);
}

TEST (MatrixRow, DeleteIconResetsItsSlotAndTheRowShowsIt)
{
    MatrixTab rig;
    ASSERT_NE (rig.page, nullptr);
    ZIRKAudioProcessor fresh;
    const auto empty = fresh.getEngine().getSettings().getModMatrixSlotValues (4);

    setSlot (*rig.processor, 4, { 5, 20, 80.0f, 30.0f, 0 });
    setSlot (*rig.processor, 5, { 6, 21, 50.0f, 0.0f, 0 });
    auto& display = rig.page->getRow (4)->getCurveDisplay();
    tabtest::pump (150);
    ASSERT_FALSE (display.showsInactive());

    tabtest::click (rig.page->getRow (4)->getDeleteButton());
    expectSlot (*rig.processor, 4, { empty.source, empty.destination, empty.value, empty.curve, empty.polarity });
    expectSlot (*rig.processor, 5, { 6, 21, 50.0f, 0.0f, 0 });
    EXPECT_FALSE (rig.processor->getEngine().getSettings().isModMatrixDestinationRouted (20));

    // Within the editor's next refresh the picture goes dark and the controls show the reset.
    tabtest::pump (250);
    EXPECT_TRUE (display.showsInactive());
    EXPECT_FALSE (rig.page->getRow (5)->getCurveDisplay().showsInactive());
    EXPECT_EQ (rig.find<juce::ComboBox> (rig.page->getRow (4), "m_uModMatDest5")->getSelectedId(), empty.destination + 1);
    EXPECT_EQ (rig.find<juce::Slider> (rig.page->getRow (4), "m_fModMatVal5")->getValue(), 0.0);
    EXPECT_FALSE (rig.processor->isUIUpdateRequested());

    // An inactive picture is not drawn again tick after tick.
    const auto image = display.getDisplayImage();
    tabtest::pump (200);
    EXPECT_TRUE (display.getDisplayImage() == image);

    // The slot set up again as it was: the curve comes back, though it equals the last one drawn.
    setSlot (*rig.processor, 4, { 5, 20, 80.0f, 30.0f, 0 });
    tabtest::pump (150);
    EXPECT_FALSE (display.showsInactive());
    EXPECT_FALSE (display.getDisplayImage() == image);
}

namespace
{
// A curve display of 200 x 100 off screen, plug-in scale 1: the curve runs from x 2 to 198
// between y 2 and 98.
struct CurveRig
{
    CurveRig()
    {
        display.setSize (200, 100);
        theme = processor.getCurrentZIRKLookAndFeel();
    }

    // The row of the column's pixel nearest the curve colour.
    int curveYAt (int x)
    {
        const auto line = theme->findZIRKColour (65);
        int best = -1, bestDistance = 1 << 30;
        for (int y = 1; y < 99; ++y)
        {
            const auto p = display.getDisplayImage().getPixelAt (x, y);
            const int d = std::abs (p.getRed() - line.getRed()) + std::abs (p.getGreen() - line.getGreen())
                          + std::abs (p.getBlue() - line.getBlue());
            if (d < bestDistance)
                bestDistance = d, best = y;
        }
        return best;
    }

    ZIRKAudioProcessor processor;
    ZIRKModMatCurveDisplay display { 0, nullptr, &processor };
    ZIRKLookAndFeel* theme = nullptr;
};
} // namespace

TEST (MatrixCurveDisplay, DrawsTheSlotsCurveAsTheEngineBendsIt)
{
    CurveRig rig;
    struct Case
    {
        float value, curve;
        int y50, y100, y150; // where the curve crosses x = 50, 100 and 150
    };
    const Case cases[] = {
        { 100.0f, 0.0f, 74, 50, 26 },    // straight from the lower left to the upper right
        { 100.0f, 100.0f, 2, 2, 2 },     // a step at the left edge, then along the top
        { 100.0f, -100.0f, 98, 98, 98 }, // along the bottom, rising at the right edge
        { -100.0f, 100.0f, 98, 98, 98 }, // falling at the left edge, then along the bottom
        { -100.0f, 0.0f, 26, 50, 74 },
        { 0.0f, 80.0f, 50, 50, 50 },     // no amount: level through the middle
        { 0.0f, -30.0f, 50, 50, 50 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + " / " + juce::String (c.curve));
        setSlot (rig.processor, 0, { 3, 12, c.value, c.curve, 1 });
        rig.display.updateContent (true);
        ASSERT_FALSE (rig.display.showsInactive());
        EXPECT_NEAR (rig.curveYAt (50), c.y50, 1);
        EXPECT_NEAR (rig.curveYAt (100), c.y100, 1);
        EXPECT_NEAR (rig.curveYAt (150), c.y150, 1);
    }

    // A bent curve stays between the straight line and the step, on the engine's side.
    setSlot (rig.processor, 0, { 3, 12, 100.0f, 50.0f, 1 });
    rig.display.updateContent (true);
    EXPECT_LT (rig.curveYAt (50), 74 - 5);
    EXPECT_GT (rig.curveYAt (50), 2 + 5);

    // No source, or no destination: the darker empty picture.
    for (const auto& s : { SlotSetting { 0, 12, 100.0f, 0.0f, 1 }, SlotSetting { 3, 0, 100.0f, 0.0f, 1 } })
    {
        setSlot (rig.processor, 0, s);
        rig.display.updateContent (true);
        EXPECT_TRUE (rig.display.showsInactive());
    }
}

TEST (MatrixCurveDisplay, PlayingVoicesSitOnTheCurveWhereTheirSourceValueIs)
{
    CurveRig rig;
    auto& settings = rig.processor.getEngine().getSettings();
    auto& synth = rig.processor.getEngine().getPoly().getSynthesiser();
    const int source = 3;
    setSlot (rig.processor, 0, { source, 12, 0.0f, 0.0f, 1 }); // level at y 50, from x 2 to 198
    const auto dot = rig.theme->findZIRKColour (63);
    rig.display.updateContent (true);
    const auto background = rig.display.getDisplayImage().getPixelAt (100, 20);

    struct Case
    {
        int voice;
        float value;
        int x; // where its dot is centred
    };
    // Values outside -1..1 are held at the curve's ends, never drawn beside it.
    const Case cases[] = { { 0, -1.0f, 2 }, { 0, 0.0f, 100 }, { 0, 1.0f, 198 }, { 0, -3.0f, 2 }, { 0, 2.5f, 198 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        settings.lastSourceValues[0][source][c.voice] = c.value;
        synth.voiceSounding[(size_t) c.voice].store (1);
        rig.display.updateContent (true);
        const auto p = rig.display.getDisplayImage().getPixelAt (c.x, 49);
        EXPECT_LE (std::abs (p.getRed() - dot.getRed()) + std::abs (p.getGreen() - dot.getGreen())
                       + std::abs (p.getBlue() - dot.getBlue()), 30);
        // A voice that does not play has no dot.
        synth.voiceSounding[(size_t) c.voice].store (0);
        rig.display.updateContent (true);
        EXPECT_NE (rig.display.getDisplayImage().getPixelAt (c.x, 49), p);
    }
    EXPECT_EQ (rig.display.getDisplayImage().getPixelAt (100, 20), background);
}

TEST (MatrixCurveDisplay, RepaintsWith32PlayingVoicesWithoutAllocatingOnTheAudioThread)
{
    MatrixTab rig;
    ASSERT_NE (rig.page, nullptr);
    rig.processor->prepareToPlay (48000.0, 256);
    auto set = [&rig] (const char* id, float v) { rig.parameter (id).setValueNotifyingHost (rig.parameter (id).convertTo0to1 (v)); };
    set ("m_uPolyMode", 3.0f);
    // LFO1 (per voice) onto the wavetable position; the velocity onto the cutoff.
    const int position = rig.processor->getModDestinationIndex ("m_fOscWTPos_OscA");
    ASSERT_GE (position, 0);
    setSlot (*rig.processor, 0, { 9, position, 50.0f, 20.0f, 1 });
    setSlot (*rig.processor, 1, { 2, position, -30.0f, -40.0f, 0 });
    auto& display = rig.page->getRow (0)->getCurveDisplay();
    tabtest::pump (120);
    const int rendersBefore = display.getNumRenders();

    voicestest::CountedVoices voices (*rig.processor);
    // The tab's curve timers draw the moving voices; a knob turned meanwhile redraws too.
    tabtest::pump (400);
    set ("m_fModMatCurve1", 60.0f);
    tabtest::pump (300);
    voicestest::saveSnapshotIfAsked (*rig.editor, "matrix-tab-playing");
    voices.stop();

    auto& synth = rig.processor->getEngine().getPoly().getSynthesiser();
    int sounding = 0;
    for (int j = 0; j < 32; ++j)
        sounding += synth.isVoiceSounding (j) ? 1 : 0;
    EXPECT_EQ (sounding, 32);
    EXPECT_GT (display.getNumRenders(), rendersBefore + 3);
    EXPECT_GT (voices.blocks.load(), 20);
    EXPECT_EQ (voices.allocations, 0u);
    EXPECT_EQ (voices.frees, 0u);
}
