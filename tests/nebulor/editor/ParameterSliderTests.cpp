// Parameter-bound knobs driven with mouse events against a real processor and its open editor.
#include <gtest/gtest.h>

#include <thread>

#include "ControlTestSupport.h"
#include "nebulor/editor/controls/ParameterControlRegistry.h"
#include "nebulor/editor/modulation/ZIRKDragSource.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/engine/ZIRKModMatrixSlot.h"
#include "nebulor/engine/ZIRKNameTables.h"

using namespace controltest;

namespace
{
const juce::String cutoffId ("m_fFilterCutoff_Filter1");

// Owns one slider placed at a fixed spot in the open editor and bound to a parameter. The default
// arguments give a cutoff knob on panel code 5, which the registry test reads back from the entry.
struct BoundKnob
{
    explicit BoundKnob (OpenEditor& e, const juce::String& id = cutoffId, int panelCode = 5)
        : slider (id)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        // Placing comes before binding because the registry notes the parent at the moment of
        // registration. The registry test expects the editor's main component there, and a slider
        // bound before it is placed gets a null parent instead.
        e.place (slider, { 100, 100, 60, 60 });
        slider.setAudioProcessor (e.processor.get());
        slider.bindParameter (e.editor, id, panelCode, 0);
    }
    ZIRKParameterSlider slider;
};

// Fills one matrix slot through its text parameters. Here n counts from 1, whereas slot() below
// counts from 0, so setSlot (p, 1, ...) is read back with slot (p, 0). The destination is an index
// into the name table and is written as its name.
void setSlot (ZIRKAudioProcessor& p, int n, const juce::String& source, int destination, float amount = 100.0f)
{
    p.setParameterText (ZIRKModMatrixSlot::sourceId (n), source, false);
    p.setParameterText (ZIRKModMatrixSlot::destinationId (n), modMatrixDestinationNames[destination], false);
    p.setParameterText (ZIRKModMatrixSlot::valueId (n), juce::String (amount), false);
    // Rebuilding the routing by hand lets a test rely on the new slot straight away, without
    // pumping messages first.
    p.getEngine().getSettings().updateModMatrixRouting();
}

struct SlotSeen
{
    int source, destination;
    float amount, curve;
};

// Reads a slot back from the engine's settings and not from the parameters, so the checks cover
// what the engine will use. k runs from 0 to 15, and a source of 0 is how the tests recognise a
// free slot.
SlotSeen slot (ZIRKAudioProcessor& p, int k)
{
    const auto v = p.getEngine().getSettings().getModMatrixSlotValues (k);
    return { v.source, v.destination, v.value, v.curve };
}
} // namespace

TEST (NebulorParameterSlider, KnobDragReachesTheHostAsOneGestureAndUndoRestoresIt)
{
    OpenEditor e;
    BoundKnob knob (e);
    auto& cutoff = e.parameter (cutoffId);
    const float before = cutoff.getValue();
    HostRecorder host (*e.processor, cutoff.getParameterIndex());
    pump (50);
    // Emptying the history after the pump leaves the drag as the change that the later undo has to
    // take back.
    e.processor->getUndoManager().clearUndoHistory();

    // The press is at the centre of the 60 by 60 knob and the moves go 50 pixels down, ending
    // below its lower edge. Downward movement lowers the value.
    drag (knob.slider, { 30, 30 }, { { 30, 40 }, { 30, 60 }, { 30, 80 } });
    const float after = cutoff.getValue();
    EXPECT_LT (after, before - 0.01f);
    EXPECT_EQ (host.shape(), "bve") << "begin, values, end: once each";
    EXPECT_NEAR (knob.slider.getValue(), cutoff.convertFrom0to1 (after), 1e-3);

    pump (300); // the tree records the change for undo on its flush timer
    ASSERT_TRUE (e.processor->getUndoManager().canUndo());
    e.processor->getUndoManager().undo();
    pump (100);
    EXPECT_NEAR (cutoff.getValue(), before, 1e-5);
    EXPECT_NEAR (knob.slider.getValue(), cutoff.convertFrom0to1 (before), 1e-3);
}

TEST (NebulorParameterSlider, ControlsFollowAutomationFromAnotherThread)
{
    OpenEditor e;
    BoundKnob knob (e);
    ZIRKParameterButton button ("m_bOnOff_Filter2");
    button.setAudioProcessor (e.processor.get());
    // The button is bound without an editor and must still follow its parameter, as the toggle
    // check at the end shows.
    button.bindParameter (nullptr, "m_bOnOff_Filter2", 0);
    e.place (button, { 200, 100, 20, 20 });
    ZIRKParameterComboBox combo ("m_uFilterType_Filter1");
    combo.setAudioProcessor (e.processor.get());
    combo.bindParameter (e.editor, "m_uFilterType_Filter1");
    e.place (combo, { 250, 100, 120, 20 });

    auto& cutoff = e.parameter (cutoffId);
    auto& onOff = e.parameter ("m_bOnOff_Filter2");
    auto& type = e.parameter ("m_uFilterType_Filter1");
    // The starting states are read before the thread starts, so the thread can write the opposite
    // toggle state and the final checks can prove that both controls moved.
    const bool buttonBefore = button.getToggleState();
    const int comboBefore = combo.getSelectedId();

    // The host thread writes while the message thread keeps painting the controls.
    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        // The sweep ends on a known value: i = 200 gives 200 / 200 * 0.75 = 0.75, which the knob
        // must show at the end. The filter type cycles through 0 to 39 meanwhile and is settled
        // after the loop.
        for (int i = 0; i <= 200; ++i)
        {
            cutoff.setValueNotifyingHost ((float) i / 200.0f * 0.75f);
            type.setValueNotifyingHost (type.convertTo0to1 ((float) (i % 40)));
        }
        onOff.setValueNotifyingHost (buttonBefore ? 0.0f : 1.0f);
        type.setValueNotifyingHost (type.convertTo0to1 (30.0f));
        // Set last, so the paint loop keeps running until the final values have been written.
        done.store (true);
    });
    juce::Image canvas (juce::Image::ARGB, 400, 200, true);
    while (! done.load())
    {
        juce::Graphics g (canvas);
        e.main().paintEntireComponent (g, false);
        pump (1);
    }
    host.join();
    // Updates may still be queued for the message thread once the writer has finished, so they are
    // delivered before the controls are read.
    pump (100);

    EXPECT_NEAR (knob.slider.getValue(), cutoff.convertFrom0to1 (0.75f), 1e-3);
    EXPECT_NE (button.getToggleState(), buttonBefore);
    EXPECT_NE (combo.getSelectedId(), comboBefore);
    // Combo box ids start at 1 because JUCE keeps 0 for "nothing selected", so type value 30
    // appears as id 31.
    EXPECT_EQ (combo.getSelectedId(), 31);
    EXPECT_EQ (combo.getText(), type.getText (type.getValue(), 128));
}

TEST (NebulorParameterSlider, DroppedSourceFillsTheFirstFreeMatrixSlot)
{
    OpenEditor e;
    BoundKnob knob (e);
    auto& p = *e.processor;
    const int destination = p.getModDestinationIndex (cutoffId);
    ASSERT_GT (destination, 0);
    // A neighbouring destination makes the first two slots occupied without routing anything to
    // this knob.
    const int other = destination + 1;
    setSlot (p, 1, "Velocity", other);
    setSlot (p, 2, "ModWheel", other);

    juce::Label dragged ("c_dd_LFO1");
    // Plays the hover and the drop by calling the target directly. The drag description is the
    // source component's name. Asking for interest is enough to turn the drag-over state on, and
    // the drop has to turn it off, even when no slot results.
    auto drop = [&] (juce::Component& source)
    {
        juce::DragAndDropTarget::SourceDetails details (juce::var (source.getName()), &source, { 10, 10 });
        EXPECT_TRUE (knob.slider.isInterestedInDragSource (details));
        EXPECT_TRUE (knob.slider.isDragOver());
        knob.slider.itemDropped (details);
        EXPECT_FALSE (knob.slider.isDragOver());
    };

    drop (dragged);
    // Slots 1 and 2 are taken, so the drop lands in the third, which is index 2. It starts at
    // amount 100 with curve 0.
    const auto made = slot (p, 2);
    EXPECT_EQ (made.source, modMatrixSourceNames.indexOf ("LFO1"));
    EXPECT_EQ (made.destination, destination);
    EXPECT_FLOAT_EQ (made.amount, 100.0f);
    EXPECT_FLOAT_EQ (made.curve, 0.0f);
    EXPECT_TRUE (p.getEngine().getSettings().isModMatrixDestinationRouted (destination));

    drop (dragged); // the same source again: no second slot
    EXPECT_EQ (slot (p, 3).source, 0);

    juce::Label unknown ("c_dd_Nothing");
    // The knob shows interest in this name too, but it matches no source, so index 3 stays free.
    drop (unknown);
    EXPECT_EQ (slot (p, 3).source, 0);

    // A custom modulator is named after the knob it now drives.
    ZIRKDragSource custom (modMatrixSourceNames.indexOf ("CustomModulator2"), "c_dd_CustomModulator2", "", "");
    custom.setAudioProcessor (&p, e.editor);
    e.place (custom, { 300, 300, 80, 20 });
    drop (custom.getImageButton());
    EXPECT_EQ (slot (p, 3).source, modMatrixSourceNames.indexOf ("CustomModulator2"));
    EXPECT_EQ (custom.getLabel().getText(), e.parameter (cutoffId).getName (1024));
    EXPECT_TRUE (custom.getLabel().isBeingEdited());
    EXPECT_EQ (p.getPresetData().getCurrentPreset().customModulator2, e.parameter (cutoffId).getName (1024));
    // The drop left the label open for typing. Passing true closes the editor and discards its
    // contents, so the name just checked stays.
    custom.getLabel().hideEditor (true);

    // With every slot in use nothing more is made.
    for (int n = 5; n <= 16; ++n)
        setSlot (p, n, "Velocity", other);
    // Slots 1 and 2 were set at the start, 3 and 4 came from drops and 5 to 16 from the loop, so
    // all 16 are full. Every slot is then searched, which would also reveal an existing one being
    // overwritten.
    juce::Label lfo2 ("c_dd_LFO2");
    drop (lfo2);
    for (int k = 0; k < 16; ++k)
        EXPECT_NE (slot (p, k).source, modMatrixSourceNames.indexOf ("LFO2")) << k;
}

// The amount follows the distance from the press point at 0.3 per pixel, limited to -100 at the
// lower end, and replaces the old amount. From 40, a drag of 50 pixels down gives 50 * 0.3 = 15
// and not 55, while -400 pixels would give -120 and stops at -100.
TEST (NebulorParameterSlider, RightButtonDragSetsTheAmountFromThePressPoint)
{
    OpenEditor e;
    BoundKnob knob (e);
    auto& p = *e.processor;
    setSlot (p, 1, "LFO1", p.getModDestinationIndex (cutoffId), 40.0f);
    const float cutoffBefore = e.parameter (cutoffId).getValue();

    struct Case { float dy; float amount; };
    for (auto c : { Case { 50.0f, 15.0f }, Case { -400.0f, -100.0f }, Case { 10.0f, 3.0f } })
    {
        // The halfway move catches an amount that is summed per event: for 50 pixels the moves are
        // at 25 and 50, which would add up to 7.5 + 15 = 22.5 instead of 15.
        drag (knob.slider, { 30, 30 }, { { 30, 30 + c.dy * 0.5f }, { 30, 30 + c.dy } }, right);
        EXPECT_NEAR (slot (p, 0).amount, c.amount, 1e-4) << c.dy;
    }
    // The right button must leave the parameter itself alone and change the slot's amount only.
    EXPECT_FLOAT_EQ (e.parameter (cutoffId).getValue(), cutoffBefore);

    // Without a slot on the knob's parameter nothing changes.
    BoundKnob resonance (e, "m_fFilterReso_Filter1");
    drag (resonance.slider, { 30, 30 }, { { 30, 80 } }, right);
    EXPECT_NEAR (slot (p, 0).amount, 3.0f, 1e-4);
}

TEST (NebulorParameterRegistry, LooksUpTheControlThatIsOnScreen)
{
    OpenEditor e;
    auto& registry = e.editor->getParameterControlRegistry();
    // An id that was never bound yields an entry with a null control, so callers have to test the
    // pointer.
    EXPECT_EQ (registry.getParameterControl ("m_fNeverBound").control, nullptr);
    // Input wave: the one source the editor lists no box for.
    const int inputWave = modMatrixSourceNames.indexOf ("InputWave");
    EXPECT_EQ (registry.findDragSource (inputWave), nullptr);

    // Two knobs share one id and the same bounds. The first is held by pointer so that it can be
    // destroyed while the second lives on; until then the lookup answers with the first.
    auto first = std::make_unique<BoundKnob> (e);
    BoundKnob second (e);
    auto entry = registry.getParameterControl (cutoffId);
    EXPECT_EQ (entry.control, &first->slider);
    EXPECT_EQ (entry.panelCode, 5);
    EXPECT_EQ (entry.modDestination, e.processor->getModDestinationIndex (cutoffId));
    EXPECT_EQ (entry.parameter, &e.parameter (cutoffId));
    EXPECT_EQ (entry.parentAtRegistration, &e.main());

    first->slider.setModulationHighlight (true);
    second.slider.setModulationHighlight (true);
    // Clearing has to reach both knobs, including the one that the lookup does not return.
    registry.clearHighlights();
    EXPECT_FALSE (first->slider.isModulationHighlighted());
    EXPECT_FALSE (second.slider.isModulationHighlighted());

    // A rebuilt panel: the first control goes, the one still on screen answers.
    first.reset();
    EXPECT_EQ (registry.getParameterControl (cutoffId).control, &second.slider);
    // Both calls run after the first knob is gone, so a leftover pointer to it would be used here.
    registry.clearHighlights();
    registry.repaintVisibleControls();

    // A slider bound before it has a parent.
    ZIRKParameterSlider orphan ("m_fFilterReso_Filter2");
    orphan.setAudioProcessor (e.processor.get());
    orphan.bindParameter (e.editor, "m_fFilterReso_Filter2", 5, 0);
    EXPECT_EQ (registry.getParameterControl ("m_fFilterReso_Filter2").parentAtRegistration, nullptr);

    {
        ZIRKDragSource box (inputWave, "c_dd_InputWave", "INWAV", "");
        // Handing over the processor and editor is what registers the box, and its destruction at
        // the end of the scope removes it again.
        box.setAudioProcessor (e.processor.get(), e.editor);
        EXPECT_EQ (registry.findDragSource (inputWave), &box);
    }
    EXPECT_EQ (registry.findDragSource (inputWave), nullptr);
}

TEST (NebulorParameterSlider, UnboundAndMissingParametersStayPlain)
{
    OpenEditor e;
    ZIRKParameterSlider noProcessor ("m_fFilterCutoff_Filter1");
    // Binding without a processor still sets the component id but leaves the slider unbound, and
    // an unbound slider declines drags.
    noProcessor.bindParameter (e.editor, cutoffId, 5, 0);
    EXPECT_EQ (noProcessor.getComponentID(), cutoffId);
    EXPECT_FALSE (noProcessor.isBound());
    juce::Label any ("c_dd_LFO1");
    EXPECT_FALSE (noProcessor.isInterestedInDragSource ({ juce::var ("c_dd_LFO1"), &any, {} }));

    ZIRKParameterSlider missing ("m_fNoSuchThing");
    missing.setAudioProcessor (e.processor.get());
    missing.bindParameter (e.editor, "m_fNoSuchThing", 5, 0);
    EXPECT_FALSE (missing.isBound());
    EXPECT_TRUE (missing.getTooltip().isEmpty());
    // The failed binding is still registered: the lookup returns this control although no
    // parameter stands behind it.
    EXPECT_NE (e.editor->getParameterControlRegistry().getParameterControl ("m_fNoSuchThing").control, nullptr);
    EXPECT_FALSE (missing.isInterestedInDragSource ({ juce::var ("c_dd_LFO1"), &any, {} }));
}

// The live modulation display: a modulated knob on screen repaints when a voice's source value
// moves, and all knobs share one clock that lives as long as any of them.
TEST (NebulorParameterSlider, ModulationDisplayRepaintsShowingModulatedKnobsOnly)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    struct CountingKnob : ZIRKParameterSlider
    {
        using ZIRKParameterSlider::ZIRKParameterSlider;
        // Counts each paint before passing it on, so the cases below can compare totals around a
        // change.
        void paint (juce::Graphics& g) override
        {
            ++paints;
            ZIRKParameterSlider::paint (g);
        }
        int paints = 0;
    };

    OpenEditor e;
    e.show();
    auto& p = *e.processor;
    auto& settings = p.getEngine().getSettings();
    const juce::String otherId ("m_fFilterResonance_Filter1");

    auto make = [&] (const juce::String& id, juce::Rectangle<int> bounds)
    {
        auto knob = std::make_unique<CountingKnob> (id);
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        e.place (*knob, bounds);
        knob->setAudioProcessor (&p);
        knob->bindParameter (e.editor, id, 5, 0);
        return knob;
    };
    // Holding the shared clock here keeps it alive after both knobs are destroyed, so the final
    // count can still be read.
    juce::SharedResourcePointer<ZIRKModulationDisplayClock> clock;
    pump (100);
    // The editor's own sliders may already be on the clock, so later counts are relative to this
    // number.
    const int editorsOwn = clock->getNumSliders();
    auto modulated = make (cutoffId, { 100, 100, 60, 60 });
    auto plain = make (otherId, { 200, 100, 60, 60 });
    const int destination = p.getModDestinationIndex (cutoffId);
    setSlot (p, 1, "LFO1", destination);
    const int lfo1 = modMatrixSourceNames.indexOf ("LFO1");

    pump (100);
    ASSERT_TRUE (modulated->isModulationDisplayRunning());
    ASSERT_TRUE (plain->isModulationDisplayRunning());
    EXPECT_EQ (clock->getNumSliders(), editorsOwn + 2);

    struct Case
    {
        const char* what;
        bool hideKnob;
        float value;
        bool repaints;
    };
    // The cases run in order on the same knobs, and each value after the first differs from the
    // one before it, so a missing repaint cannot be explained by an unchanged value.
    const Case cases[] = {
        { "nothing moved", false, 0.0f, false },
        { "a voice's source value moved", false, 0.5f, true },
        { "moved while hidden", true, -0.25f, false },
        { "moved again once shown", false, 0.75f, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        modulated->setVisible (! c.hideKnob);
        // Showing or hiding the knob can cause a paint of its own. This wait lets it happen before
        // the baseline is taken.
        pump (60);
        const int before = modulated->paints, plainBefore = plain->paints;
        settings.lastSourceValues[0][lfo1][3] = c.value;
        pump (120);
        // One or more paints count as a repaint, whereas the unmodulated knob must not gain a
        // single one.
        EXPECT_EQ (modulated->paints > before, c.repaints);
        EXPECT_EQ (plain->paints, plainBefore);
    }

    // Destroying a knob has to take it off the clock, which brings the count back to the editor's
    // own.
    modulated.reset();
    plain.reset();
    EXPECT_EQ (clock->getNumSliders(), editorsOwn);
}
