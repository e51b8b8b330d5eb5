// Parameter combo boxes (items, sub-menus, both directions of the link), the plain controls and
// the modulation drag sources.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "nebulor/editor/controls/ParameterControlRegistry.h"
#include "nebulor/editor/modulation/ZIRKDragSource.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/panels/ZIRKPitchbendSlider.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/engine/ZIRKModMatrixSlot.h"
#include "nebulor/engine/ZIRKNameTables.h"

using namespace controltest;

namespace
{
// The box lives inside the editor's main component and is bound to the processor's parameter, so
// declare a BoundCombo after the OpenEditor it uses. It is then destroyed first, while the editor
// and processor still exist.
struct BoundCombo
{
    BoundCombo (OpenEditor& e, const juce::String& id) : box (id)
    {
        // The box gets its parent, then its processor, then its binding. The tests read the menu
        // straight after construction, without running the message loop, so the items have to be
        // there when bindParameter returns.
        e.place (box, { 10, 10, 100, 20 });
        box.setAudioProcessor (e.processor.get());
        box.bindParameter (e.editor, id);
    }
    ZIRKParameterComboBox box;
};

struct SubMenu
{
    juce::String name;
    int count;
};

// Walks the top level only, since the iterator is not recursive here. Entries without a sub-menu
// are left out, and the count does not include separators.
std::vector<SubMenu> subMenusOf (const juce::PopupMenu& menu)
{
    std::vector<SubMenu> result;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (auto* sub = it.getItem().subMenu.get())
            result.push_back ({ it.getItem().text, sub->getNumItems() });
    return result;
}
} // namespace

TEST (NebulorParameterComboBox, FiltersAreFiledIntoFiveSubMenus)
{
    OpenEditor e;
    BoundCombo combo (e, "m_uFilterType_Filter1");
    const auto menus = subMenusOf (*combo.box.getRootMenu());
    ASSERT_EQ (menus.size(), 5u);
    const SubMenu expected[] = { { "Digital Quad Filters", 17 }, { "Biquad Filters", 24 }, { "Ladder Filters", 8 },
                                 { "State Variable Filters", 9 }, { "Special Filters", 4 } };
    // The ASSERT above fixes the size at five, which keeps the index inside expected as well. The
    // order of the sub-menus is part of the check.
    for (size_t i = 0; i < menus.size(); ++i)
    {
        EXPECT_EQ (menus[i].name, expected[i].name);
        EXPECT_EQ (menus[i].count, expected[i].count) << expected[i].name;
    }
    // itemsOf is not recursive by default and also returns separators, so five lines means the
    // five sub-menus and nothing beside them.
    EXPECT_EQ (itemsOf (*combo.box.getRootMenu()).size(), 5u) << "no top-level items";
    // The count covers the items inside the sub-menus: 17 + 24 + 8 + 9 + 4 = 62.
    EXPECT_EQ (combo.box.getNumItems(), 62);
    EXPECT_EQ (combo.box.getText(), "DQF LPF 12");
    EXPECT_EQ (combo.box.getTooltip(), e.parameter ("m_uFilterType_Filter1").getName (1024));
}

TEST (NebulorParameterComboBox, DestinationsGroupAndAnItemInASubMenuWritesItsNumber)
{
    OpenEditor e;
    BoundCombo combo (e, "m_uModMatDest1");
    const auto top = itemsOf (*combo.box.getRootMenu());
    ASSERT_GE (top.size(), 3u);
    EXPECT_EQ (top[0].text, "---");
    EXPECT_EQ (top[0].id, 1);
    juce::StringArray names;
    for (auto& m : subMenusOf (*combo.box.getRootMenu()))
        names.add (m.name);
    const juce::StringArray expected { "OscA", "OscB", "OscC", "OscD", "MSEG", "LFO1", "LFO2", "LFO3", "LFO4", "LFO5",
                                       "Noise", "Sampler", "ModMatrix", "Filter1", "Filter2", "Filter3", "Arp", "FX" }; // no destination names a step sequencer
    // The same size, together with each of the 18 different expected names being found, leaves no
    // room for an extra or a repeated sub-menu. The order is not checked.
    EXPECT_EQ (names.size(), expected.size()) << names.joinIntoString (",");
    for (auto& name : expected)
        EXPECT_TRUE (names.contains (name)) << name;
    // Sub-menus come after every top-level item.
    bool seenSubMenu = false;
    // seenSubMenu stays true once a sub-menu has been met, so a plain item after that point fails
    // and is named in the message.
    for (juce::PopupMenu::MenuItemIterator it (*combo.box.getRootMenu()); it.next();)
    {
        EXPECT_FALSE (seenSubMenu && it.getItem().subMenu == nullptr) << it.getItem().text;
        seenSubMenu = seenSubMenu || it.getItem().subMenu != nullptr;
    }
    int total = 0;
    for (auto& l : itemsOf (*combo.box.getRootMenu(), true))
    {
        // itemsOf gives separators the id -1, and JUCE uses 0 for an entry without an id, so ids
        // above 0 are the real choices.
        if (l.id > 0) ++total;
    }
    EXPECT_EQ (total, modMatrixDestinationNames.size());
    EXPECT_EQ (combo.box.getNumItems(), modMatrixDestinationNames.size());

    // Every item id is the destination number + 1, wherever it is filed.
    for (auto& l : itemsOf (*combo.box.getRootMenu(), true))
    {
        if (l.id > 0)
        {
            // indexOf returns -1 for a text that is not in the table, which gives 0 here. No id in
            // this branch is 0, so an item whose text differs from the table fails too.
            EXPECT_EQ (l.id, modMatrixDestinationNames.indexOf (l.text) + 1) << l.text;
        }
    }

    auto& destination = e.parameter ("m_uModMatDest1");
    const int cutoff = e.processor->getModDestinationIndex ("m_fFilterCutoff_Filter1");
    // The recorder has to be listening before the selection changes. It notes events of this one
    // parameter index and ignores the rest.
    HostRecorder host (*e.processor, destination.getParameterIndex());
    // Item ids start at 1 and destination numbers at 0, hence the + 1. The synchronous
    // notification lets the parameter be read on the next line without running the message loop.
    combo.box.setSelectedId (cutoff + 1, juce::sendNotificationSync);
    // N items share the range 0 to 1 in N - 1 equal steps, so the first destination is 0.0 and the
    // last is 1.0.
    EXPECT_FLOAT_EQ (destination.getValue(), (float) cutoff / (float) (combo.box.getNumItems() - 1));
    EXPECT_EQ ((int) destination.convertFrom0to1 (destination.getValue()), cutoff);
    // One gesture begins, the value changes inside it, and the gesture ends. shape() folds
    // repeated letters, so several value changes in a row would still read "bve".
    EXPECT_EQ (host.shape(), "bve");

    // The popup ticks the selected item, inside its sub-menu.
    auto popup = combo.box.createPopupMenu();
    int ticked = 0;
    // The recursive iterator is needed because the selected item sits inside a sub-menu. Counting
    // the ticks also shows that no second entry, such as the sub-menu's own line, is ticked.
    for (juce::PopupMenu::MenuItemIterator it (popup, true); it.next();)
        if (it.getItem().isTicked)
        {
            ++ticked;
            EXPECT_EQ (it.getItem().itemID, cutoff + 1);
        }
    EXPECT_EQ (ticked, 1);

    // From the message thread the box follows at once.
    destination.setValueNotifyingHost (destination.convertTo0to1 (3.0f));
    EXPECT_EQ (combo.box.getSelectedId(), 4);
}

TEST (NebulorParameterComboBox, NonChoiceParametersGetNoItemsAndOthersAreRenumbered)
{
    OpenEditor e;
    // The filter cutoff is not a choice parameter. The box itself stays empty, and the single line
    // in its popup is a disabled placeholder that does not count as an item.
    BoundCombo floats (e, "m_fFilterCutoff_Filter1");
    EXPECT_EQ (floats.box.getNumItems(), 0);
    const auto popup = itemsOf (floats.box.createPopupMenu());
    // An ASSERT, because the lines below index popup[0] and must not run on an empty list.
    ASSERT_EQ (popup.size(), 1u);
    EXPECT_EQ (popup[0].id, 1);
    EXPECT_EQ (popup[0].text, "(no choices)");
    EXPECT_FALSE (popup[0].enabled);

    BoundCombo polarity (e, "m_uModMatPolarity1");
    const auto items = itemsOf (*polarity.box.getRootMenu());
    ASSERT_EQ (items.size(), 2u);
    EXPECT_EQ (items[0].id, 1);
    EXPECT_EQ (items[0].text, "Unipolar");
    EXPECT_EQ (items[1].id, 2);
    EXPECT_EQ (items[1].text, "Bipolar");

    // An unknown parameter id must leave the box empty and unbound, without failing in the
    // constructor.
    BoundCombo missing (e, "m_uNoSuchChoice");
    EXPECT_EQ (missing.box.getNumItems(), 0);
    EXPECT_FALSE (missing.box.isBound());
}

TEST (NebulorPlainControls, SlidersReturnToTheirDefault)
{
    OpenEditor e;
    ZIRKSlider slider ("c_amount");
    slider.setRange (0.0, 1.0);
    e.place (slider, { 10, 10, 60, 60 });

    struct Case { bool setDefault; juce::Slider::SliderStyle style; double expected; };
    // Each row starts at 0.8 and gets a double-click. With a default of 0.5 the value becomes 0.5,
    // without one it becomes 0.0, and the buttons style stays at 0.8 although it has a default.
    const Case cases[] = {
        { true, juce::Slider::RotaryHorizontalVerticalDrag, 0.5 },
        { false, juce::Slider::LinearHorizontal, 0.0 },
        { true, juce::Slider::IncDecButtons, 0.8 }, // the buttons style keeps its value
    };
    for (auto& c : cases)
    {
        ZIRKSlider s ("c_amount");
        s.setRange (0.0, 1.0);
        s.setSliderStyle (c.style);
        e.place (s, { 10, 10, 60, 60 });
        if (c.setDefault)
            s.setDefaultValue (0.5f);
        s.setValue (0.8);
        struct Counter : juce::Slider::Listener
        {
            void sliderValueChanged (juce::Slider*) override { ++changes; }
            int changes = 0;
        } counter;
        // The listener is added after setValue, but JUCE delivers that change asynchronously by
        // default, so it may still reach the counter once the message loop runs. That is why the
        // count is checked before pump and not after it.
        s.addListener (&counter);
        // The click count of 2 marks the second press of a double-click. mouseDoubleClick is not
        // called by the test, so the reset has to follow from the press and the release.
        s.mouseDown (event (s, { 30, 30 }, { 30, 30 }, left, 2));
        s.mouseUp (event (s, { 30, 30 }, { 30, 30 }, {}, 2));
        EXPECT_EQ (counter.changes, 0) << "heard asynchronously";
        pump (30);
        EXPECT_DOUBLE_EQ (s.getValue(), c.expected) << (int) c.style;
        // counter is declared after s and is destroyed before it, so the slider must not keep a
        // pointer to it.
        s.removeListener (&counter);
    }
    EXPECT_EQ (slider.getComponentID(), "c_amount");
}

TEST (NebulorPlainControls, PitchBendSpringsBackOnReleaseAndExit)
{
    OpenEditor e;
    ZIRKPitchbendSlider wheel ("c_pitchBend");
    wheel.setRange (-1.0, 1.0);
    wheel.setDefaultValue (0.0f);
    e.place (wheel, { 10, 10, 20, 80 });
    wheel.setValue (1.0);
    // The release lies at a different place from the press, as after a real drag. The value is
    // read after pump, which leaves room for a deferred return to the centre.
    wheel.mouseUp (event (wheel, { 10, 5 }, { 10, 40 }, {}));
    pump (20);
    EXPECT_DOUBLE_EQ (wheel.getValue(), 0.0);
    // Starting from the opposite end makes sure that the 0.0 checked below comes from the exit and
    // is not left over from the release.
    wheel.setValue (-1.0);
    // The pointer is far below the 80 pixel high wheel with the left button still held, so no
    // release has happened when the wheel springs back.
    wheel.mouseExit (event (wheel, { 10, 200 }, { 10, 40 }, left));
    pump (20);
    EXPECT_DOUBLE_EQ (wheel.getValue(), 0.0);
}

TEST (NebulorPlainControls, DrawableButtonLoadsItsImageLaterAndSurvivesEarlyDestruction)
{
    static const char svg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                              "<path d=\"M1 1 L9 5 L1 9 Z\" fill=\"#ffffff\"/></svg>";
    {
        // Destroyed before the message loop has run, while its image is still to be loaded. The
        // pump further down would run a callback that this button had left behind.
        ZIRKDrawableButton early ("c_play", svg, sizeof (svg) - 1, "Play");
    }
    // sizeof counts the terminating zero of the string, which is not part of the SVG data, hence
    // the - 1.
    ZIRKDrawableButton button ("c_play", svg, sizeof (svg) - 1, "Play");
    EXPECT_EQ (button.getComponentID(), "c_play");
    EXPECT_EQ (button.getTooltip(), "Play");
    // Nothing has run the message loop since construction, so the image must not be there yet.
    EXPECT_FALSE (button.hasImage());
    pump (350);
    EXPECT_TRUE (button.hasImage());
    EXPECT_NE (button.getNormalImage(), nullptr);
}

TEST (NebulorDragSource, HoverHighlightsTheKnobsItDrivesAndTheDragCarriesItsName)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no X display; run under xvfb-run";
    OpenEditor e;
    e.show();
    auto& p = *e.processor;
    ZIRKParameterSlider cutoff ("m_fFilterCutoff_Filter1"), resonance ("m_fFilterReso_Filter1");
    for (auto* s : { &cutoff, &resonance })
    {
        // Both knobs get the same bounds. That does no harm, because the mouse events below are
        // handed straight to one component and never looked up by position.
        e.place (*s, { 100, 100, 60, 60 });
        s->setAudioProcessor (&p);
        s->bindParameter (e.editor, s->getName(), 5, 0);
    }
    const int lfo1 = modMatrixSourceNames.indexOf ("LFO1");
    // Slots 3 and 7 both take LFO1 as their source, with unused numbers between them, so the hover
    // has to find more than one slot for the same source.
    for (auto [n, id] : { std::pair<int, juce::String> { 3, cutoff.getName() }, { 7, resonance.getName() } })
    {
        p.setParameterText (ZIRKModMatrixSlot::sourceId (n), "LFO1", false);
        p.setParameterText (ZIRKModMatrixSlot::destinationId (n), modMatrixDestinationNames[p.getModDestinationIndex (id)], false);
    }
    // Called once, after both slots have their source and destination, so the routing is refreshed
    // from finished entries.
    p.getEngine().getSettings().updateModMatrixRouting();

    ZIRKDragSource box (lfo1, "c_dd_LFO1", "LFO1", "LFO 1");
    box.setAudioProcessor (&p, e.editor);
    e.place (box, { 300, 10, 80, 24 });
    box.mouseEnter (event (box, { 5, 5 }, { 5, 5 }, {}));
    EXPECT_TRUE (cutoff.isModulationHighlighted());
    EXPECT_TRUE (resonance.isModulationHighlighted());
    box.mouseExit (event (box, { 500, 5 }, { 5, 5 }, {}));
    EXPECT_FALSE (cutoff.isModulationHighlighted());
    EXPECT_FALSE (resonance.isModulationHighlighted());

    // Hovering the knob lights the source's box in the side panel while that panel is out.
    auto* listed = dynamic_cast<ZIRKDragSource*> (e.editor->getParameterControlRegistry().findDragSource (lfo1));
    // A source that is not found and one of another type both end as a null pointer after the
    // cast, so the test stops here before using it.
    ASSERT_NE (listed, nullptr);
    e.editor->getMainComponent()->getSidePanel()->showOrHide (true);
    cutoff.mouseEnter (event (cutoff, { 5, 5 }, { 5, 5 }, {}));
    EXPECT_TRUE (listed->isHighlighted());
    cutoff.mouseExit (event (cutoff, { 500, 5 }, { 5, 5 }, {}));
    EXPECT_FALSE (listed->isHighlighted());

    // Layout with and without a label.
    EXPECT_EQ (box.getImageButton().getBounds(), juce::Rectangle<int> (0, 0, 24, 24));
    ZIRKDragSource iconOnly (lfo1, "c_dd_LFO1", "n/a", "");
    iconOnly.setBounds (0, 0, 50, 50);
    // Without a label the icon is centred with a margin of 5 on each side: 50 - 2 * 5 = 40.
    EXPECT_EQ (iconOnly.getImageButton().getBounds(), juce::Rectangle<int> (5, 5, 40, 40));

    // The drag picture: 32 x 32, the icon's shape in one colour.
    const auto image = box.getImageButton().createDragImage();
    EXPECT_EQ (image.getWidth(), 32);
    EXPECT_EQ (image.getHeight(), 32);
    // The centre is nearly opaque and the corner fully transparent, so the picture carries the
    // icon's shape without a background.
    EXPECT_GT (image.getPixelAt (16, 16).getAlpha(), 200);
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
}

TEST (NebulorDragSource, CustomModulatorNamesAreKeptWithThePatch)
{
    OpenEditor e;
    auto& p = *e.processor;
    ZIRKDragSource box (modMatrixSourceNames.indexOf ("CustomModulator2"), "c_dd_CustomModulator2", "", "");
    box.setAudioProcessor (&p, e.editor);
    e.place (box, { 10, 10, 100, 24 });
    juce::Image canvas (juce::Image::ARGB, 100, 24, true);
    {
        juce::Graphics g (canvas);
        box.paintEntireComponent (g, false);
    }
    // The box was created with an empty label, and the name is expected right after the first
    // paint. The copy in the preset is checked only after the message loop has run.
    EXPECT_EQ (box.getLabel().getText(), "Custom2");
    pump (20);
    EXPECT_EQ (p.getPresetData().getCurrentPreset().customModulator2, "Custom2");
    // The icon takes 24 pixels and a gap of 6 follows, so the label starts at 30 and keeps 100 -
    // 30 = 70.
    EXPECT_EQ (box.getLabel().getBounds(), juce::Rectangle<int> (30, 0, 70, 24)) << "the name is laid out beside the icon";

    // The synchronous notification matters, because no pump follows before the preset is checked.
    // The second paint shows that drawing does not put "Custom2" back over a name the user has
    // typed.
    box.getLabel().setText ("Cutoff", juce::sendNotificationSync);
    {
        juce::Graphics g (canvas);
        box.paintEntireComponent (g, false);
    }
    EXPECT_EQ (box.getLabel().getComponentID(), "CustomLabel");
    EXPECT_EQ (p.getPresetData().getCurrentPreset().customModulator2, "Cutoff");
    EXPECT_TRUE (p.isPresetTreeRefreshRequested());
}
