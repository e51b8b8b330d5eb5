// The modulation-source side panel of an open editor: every box dropped on a knob makes the
// matrix slot of its own source, the custom modulators are named and set there, and the title
// row slides the panel out.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "nebulor/editor/modulation/ZIRKDragSource.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/modulation/ZIRKSidePanelComponent.h"
#include "nebulor/editor/modulation/ZIRKSidePanelHeader.h"
#include "nebulor/engine/ZIRKModMatrixSlot.h"
#include "nebulor/engine/ZIRKNameTables.h"

using namespace controltest;

namespace
{
ZIRKSidePanelComponent& panelOf (OpenEditor& e)
{
    return *e.editor->getMainComponent()->getSidePanelContent();
}

// What a host that listens to the processor last heard of each parameter.
struct HostView : juce::AudioProcessorListener
{
    // Listens from construction to destruction, so the processor must outlive this object.
    explicit HostView (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostView() override { processor.removeListener (this); }
    // Keeps the newest normalised value for each index. An index that is missing from the map was
    // not reported since this object was made.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { heard[index] = value; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    juce::AudioProcessor& processor;
    std::map<int, float> heard;
};

// Looks the id up among the parameters that carry one and returns the host's index for it. Other
// kinds of parameter are skipped, and -1 means that no id matched.
int indexOfParameter (juce::AudioProcessor& p, const juce::String& id)
{
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->paramID == id)
            return parameter->getParameterIndex();
    return -1;
}
} // namespace

TEST (NebulorSidePanel, EveryBoxDroppedOnAKnobFillsTheFreeSlotWithItsSourceAndTheHostHearsIt)
{
    OpenEditor e;
    auto& p = *e.processor;
    auto& panel = panelOf (e);
    auto& registry = e.editor->getParameterControlRegistry();
    ZIRKParameterSlider knob ("m_fFilterCutoff_Filter1");
    e.place (knob, { 100, 100, 60, 60 });
    knob.setAudioProcessor (&p);
    knob.bindParameter (e.editor, knob.getName(), 5, 0);
    const int destination = p.getModDestinationIndex (knob.getName());
    ASSERT_GT (destination, 0);

    // Slot 1 is taken by another destination: each drop goes to slot 2.
    p.setParameterText (ZIRKModMatrixSlot::sourceId (1), "Velocity", false);
    // The entry after the knob's own destination keeps slot 1 occupied without it pointing at the
    // knob.
    p.setParameterText (ZIRKModMatrixSlot::destinationId (1), modMatrixDestinationNames[destination + 1], false);
    const int sourceParameter = indexOfParameter (p, ZIRKModMatrixSlot::sourceId (2));
    ASSERT_GE (sourceParameter, 0);

    // Collects the source of each box; a failed insert shows that two boxes share one source.
    std::set<int> seen;
    for (int i = 0; i < ZIRKSidePanelComponent::numDragSources; ++i)
    {
        auto* box = panel.getDragSource (i);
        ASSERT_NE (box, nullptr);
        // The box name carries the source name after its prefix: "c_dd_Velocity" gives "Velocity",
        // whose position in the source table must equal the box's source id.
        const auto key = box->getName().fromFirstOccurrenceOf ("c_dd_", false, false);
        SCOPED_TRACE (box->getName().toStdString());
        const int source = modMatrixSourceNames.indexOf (key);
        // A name that is not in the table gives -1, so this rejects unknown names as well as the
        // table's first entry.
        EXPECT_GT (source, 0) << "named after its entry of the source table";
        EXPECT_EQ (box->getSourceId(), source);
        EXPECT_NE (source, modMatrixSourceNames.indexOf ("InputWave"));
        EXPECT_TRUE (seen.insert (source).second) << "one box per source";
        EXPECT_EQ (registry.findDragSource (source), box);
        EXPECT_TRUE (box->getLabel().getTooltip().startsWith ("Drag modulation source to parameter control that you want to modulate. "));

        // Made anew for each box, so the map starts empty and an entry found below can only come
        // from this round's drop.
        HostView host (p);
        // Imitates what a drag from the box would deliver: the image button's name as the
        // description and the button itself as the source component.
        juce::DragAndDropTarget::SourceDetails details (juce::var (box->getImageButton().getName()), &box->getImageButton(), { 5, 5 });
        ASSERT_TRUE (knob.isInterestedInDragSource (details));
        knob.itemDropped (details);
        // The settings count slots from 0 while the parameter ids count from 1, so index 1 here is
        // the slot written through sourceId (2).
        const auto made = p.getEngine().getSettings().getModMatrixSlotValues (1);
        EXPECT_EQ (made.source, source);
        EXPECT_EQ (made.destination, destination);
        EXPECT_EQ (p.getParameterTree().getParameter (ZIRKModMatrixSlot::sourceId (2))->getCurrentValueAsText(), key);
        // Asserted before the value is read, because operator[] on the map would otherwise add a 0
        // for a parameter the host never heard of.
        ASSERT_EQ (host.heard.count (sourceParameter), 1u);
        EXPECT_FLOAT_EQ (host.heard[sourceParameter], p.getParameters()[sourceParameter]->getValue());

        // If the drop left the caption in editing, its text is discarded so that no open editor
        // carries over into the next round.
        if (box->getLabel().isBeingEdited())
            box->getLabel().hideEditor (true);
        // Slot 2 has to be free again before the next box is dropped, otherwise that drop would
        // not find the same slot. The routing is rebuilt so that the engine sees the emptied slot
        // too.
        p.setParameterText (ZIRKModMatrixSlot::sourceId (2), "---", false);
        p.setParameterText (ZIRKModMatrixSlot::destinationId (2), "---", false);
        p.getEngine().getSettings().updateModMatrixRouting();
    }
    // Together with the insert check above, this shows that the panel offers 27 different sources.
    EXPECT_EQ (seen.size(), 27u);
}

TEST (NebulorSidePanel, LaysOutTheBoxesAndKnobsByFractionsOfItsSize)
{
    OpenEditor e;
    auto& panel = panelOf (e);
    // The rectangles in the table hold for exactly this size.
    panel.setSize (144, 780);
    struct Case
    {
        const char* name;
        juce::Rectangle<int> bounds;
    };
    const Case cases[] = {
        { "c_dd_Velocity", { 16, 9, 120, 20 } },
        { "c_dd_LFO4", { 17, 273, 120, 20 } },
        { "c_dd_StepSeq1", { 16, 317, 120, 20 } },
        { "c_dd_MPETimbreMin", { 16, 492, 120, 20 } },
        { "c_dd_CustomModulator4", { 16, 751, 120, 20 } },
        { "m_fCustomModulator1", { 74, 519, 40, 40 } },
        { "m_fCustomModulator4", { 74, 711, 40, 40 } },
    };
    for (const auto& c : cases)
    {
        auto* child = ZIRKAudioProcessorEditor::findDescendantByName (&panel, c.name);
        ASSERT_NE (child, nullptr) << c.name;
        EXPECT_EQ (child->getBounds(), c.bounds) << c.name;
    }

    // The panel fills the side panel's content area, and the layout follows it.
    panel.setSize (288, 1560);
    // Both sides are twice as long as before, so the first row's { 16, 9, 120, 20 } becomes { 32,
    // 18, 240, 40 }.
    EXPECT_EQ (panel.getDragSource (0)->getBounds(), juce::Rectangle<int> (32, 18, 240, 40));
}

TEST (NebulorSidePanel, CustomModulatorsAreNamedInTheirCaptionAndSetByTheirKnobs)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";
    OpenEditor e;
    e.show();
    auto& p = *e.processor;
    auto& panel = panelOf (e);

    for (int k = 0; k < ZIRKSidePanelComponent::numCustomModulators; ++k)
    {
        SCOPED_TRACE (k + 1);
        const juce::String id = "m_fCustomModulator" + juce::String (k + 1);
        auto* knob = panel.getCustomModulatorKnob (k);
        ASSERT_NE (knob, nullptr);
        EXPECT_EQ (knob->getComponentID(), id);
        EXPECT_TRUE (knob->isBound());
        EXPECT_EQ (knob->getTooltip(), e.parameter (id).getName (1024));
        EXPECT_EQ (e.editor->getParameterControlRegistry().getParameterControl (id).panelCode, 2);

        // The knob moves the parameter with a host gesture, and host automation moves the knob.
        HostRecorder host (p, e.parameter (id).getParameterIndex());
        drag (*knob, { 20, 30 }, { { 20, 10 } });
        EXPECT_GT (e.parameter (id).getValue(), 0.0f);
        EXPECT_EQ (host.shape(), "bve");
        // This is the opposite direction: the value is set at the parameter, and the pump gives
        // the message loop time to carry it to the knob. The knob is compared by its proportion,
        // which matches the parameter's normalised 0.25 whatever the knob's own range is.
        e.parameter (id).setValueNotifyingHost (0.25f);
        pump (50);
        EXPECT_NEAR (knob->valueToProportionOfLength (knob->getValue()), 0.25, 1e-3);
    }

    // A single click on a custom modulator's caption (the panel slid in) edits its name, kept
    // with the preset.
    e.editor->getMainComponent()->getSidePanel()->showOrHide (true);
    // The panel needs time to slide in before its caption is clicked.
    pump (600);
    auto* custom3 = panel.getCustomModulatorSource (2);
    ASSERT_NE (custom3, nullptr);
    EXPECT_EQ (custom3->getName(), "c_dd_CustomModulator3");
    auto& caption = custom3->getLabel();
    EXPECT_EQ (caption.getText(), "Custom3");
    const auto at = caption.getLocalBounds().getCentre().toFloat();
    // juce::Label overrides mouseUp as a protected member. Calling through Component, where the
    // handlers are public, still reaches the label's own versions.
    auto& asComponent = static_cast<juce::Component&> (caption);
    asComponent.mouseDown (event (caption, at, at, left));
    // Released where it was pressed and with no drag between, so the label takes it as a click.
    asComponent.mouseUp (event (caption, at, at, {}));
    ASSERT_TRUE (caption.isBeingEdited());
    caption.getCurrentTextEditor()->setText ("Wobble", false);
    // Passing false keeps the typed text; true would throw it away.
    caption.hideEditor (false);
    EXPECT_EQ (p.getPresetData().getCurrentPreset().customModulator3, "Wobble");

    // A preset's names come back into all four captions with the editor's refresh.
    auto element = p.getPresetData().getCurrentPreset();
    // This is a copy of the preset, so the new names count only once setCurrentPreset has handed
    // it back. It was taken after the caption edit and therefore still holds "Wobble" for the
    // third modulator.
    element.customModulator1 = "Drive";
    element.customModulator4 = "Space";
    p.getPresetData().setCurrentPreset (element);
    e.editor->getMainComponent()->updateAll();
    EXPECT_EQ (panel.getCustomModulatorSource (0)->getLabel().getText(), "Drive");
    EXPECT_EQ (panel.getCustomModulatorSource (2)->getLabel().getText(), "Wobble");
    EXPECT_EQ (panel.getCustomModulatorSource (3)->getLabel().getText(), "Space");
}

TEST (NebulorSidePanel, TitleRowTakesTheThemesColoursAndSlidesThePanelOut)
{
    OpenEditor e;
    auto& main = *e.editor->getMainComponent();
    auto* header = main.getSidePanelHeader();
    ASSERT_NE (header, nullptr);
    auto* theme = e.processor->getCurrentZIRKLookAndFeel();
    EXPECT_EQ (header->getTitleLabel().getText(), "Modulation Sources");
    EXPECT_EQ (header->getDismissButton().getName(), "dismissButton");
    EXPECT_EQ (header->getTitleLabel().findColour (juce::Label::textColourId), theme->findZIRKColour (1));

    // After the main component gave it the theme, the button wears colour 59 contrasted.
    const auto base = theme->findZIRKColour (59);
    // Starts out transparent, so a pixel in the theme's colour must have been painted by the
    // header. The inner block ends the Graphics object before the image is read.
    juce::Image shown (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (shown);
        header->setSize (40, 20);
        header->paintEntireComponent (g, false);
    }
    // The top right corner lies beside the button and above the title text, so only the row's
    // background shows there.
    EXPECT_EQ (shown.getPixelAt (39, 0), base) << "the row is painted in colour 59";
    EXPECT_EQ (theme->findColour (juce::SidePanel::dismissButtonNormalColour), base.contrasting (0.4f));
    EXPECT_EQ (theme->findColour (juce::SidePanel::dismissButtonDownColour), base.contrasting (0.8f));
    EXPECT_EQ (theme->findColour (juce::SidePanel::backgroundColour), base);

    // Geometry: the button from 0.2 to 0.8 of the height, never past the right edge.
    struct Case
    {
        int width, height;
        juce::Rectangle<int> button, title;
    };
    // At height 25 the button runs from 5 to 20 and the title starts 5 pixels after it, at 25,
    // leaving 144 - 25 = 119. At width 15 the button's right edge stops at 15, so it is 10 wide
    // and the title starts at 20. At width 4 the button has no width left and the title starts at
    // 4 + 5 = 9.
    const Case cases[] = {
        { 144, 25, { 5, 0, 15, 25 }, { 25, 7, 119, 10 } },
        { 15, 25, { 5, 0, 10, 25 }, { 20, 7, -5, 10 } },
        { 4, 25, { 5, 0, 0, 25 }, { 9, 7, -5, 10 } },
    };
    for (const auto& c : cases)
    {
        header->setSize (c.width, c.height);
        EXPECT_EQ (header->getDismissButton().getBounds(), c.button) << c.width;
        EXPECT_EQ (header->getTitleLabel().getBounds().withWidth (juce::jmax (0, c.title.getWidth())),
                   c.title.withWidth (juce::jmax (0, c.title.getWidth())))
            << c.width;
    }

    auto* panel = main.getSidePanel();
    panel->showOrHide (true);
    ASSERT_TRUE (main.isSidePanelVisible());
    // triggerClick only posts the click, so the message loop has to run before the panel can
    // react.
    header->getDismissButton().triggerClick();
    pump (50);
    EXPECT_FALSE (main.isSidePanelVisible());
}
