/*
 * Checks the morph editor from the pad position down to the sound. A drag sets targets for four
 * morph amounts; a ramp moves each amount there over the motor time, and the amount is the blend
 * factor between a left and a right source, which the pickers and set buttons fill. Ramps and
 * glides are not waited for: the helpers call timerCallback themselves, so they advance in counted
 * steps. Three fixtures set the stage: a bare master slot, a processor rendering a held note, and
 * a whole window.
 */
#include <gtest/gtest.h>

#include "../ZelindeEngineFixture.h"
#include "EditorTestSupport.h"
#include "WindowFixture.h"
#include "support/AllocationCounter.h"
#include "zelinde/core/params/ChangeParamOverTime.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/files/ZelindeFiles.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/mainwindow/MainwindowPanels.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"
#include "zelinde/ui/panels/Zelinde_Ui_DragPad.h"
#include "zelinde/ui/panels/Zelinde_Ui_MorphConfig.h"

#include <atomic>
#include <cmath>
#include <thread>

using zelindeuitest::mouse_at;

namespace
{
// The master slot with empty banks and the refresher an editor would get.
class MorphEditor : public zelindetest::MasterSlot
{
protected:
    void SetUp() override
    {
        // The base goes first, since master and look_and_feel come from it and the refresher is
        // built on them.
        MasterSlot::SetUp();
        refresher_owner = std::make_unique<Zelinde_Ui_Refresher> (nullptr, &look_and_feel, nullptr, master.get(), nullptr);
        refresher = refresher_owner.get();
    }
    void TearDown() override
    {
        // Released before the base's TearDown, because the refresher was given master.get() and
        // should not outlast it.
        refresher_owner.reset();
        MasterSlot::TearDown();
    }

    // The helpers reach their parameters through this call, so a subclass that overrides it
    // redirects the amounts, the motor time, the glides and the saved programs to another set of
    // data.
    virtual ZelindeSynthData& sd() { return *master; }
    // group is 0 for OSC, 1 for FILTER, 2 for FX and 3 for ARP.
    Parameter& amount (int group) { return *sd().slot->morph_state[group]; }
    Parameter& motor_time() { return *sd().slot->morph_motor_time; }

    // Null when no ramp runs on the parameter, which is how the tests see that a ramp has ended.
    static ChangeParamOverTime* ramp_of (Parameter& p) { return p.get_runtime_info()->active_ramp; }

    // One 20 ms tick of every running morph ramp.
    void tick_ramps()
    {
        // The pointer is fetched anew for each call and not kept, since a ramp that ends in its
        // callback leaves null behind.
        for (int g = 0; g < 4; ++g)
            if (auto* r = ramp_of (amount (g)))
                r->timerCallback();
    }

    void run_ramps_out()
    {
        // 2000 ticks of 20 ms stand for 40 seconds, twice the longest motor time used here. Ticks
        // after a ramp has ended find null and do nothing.
        for (int i = 0; i < 2000; ++i)
            tick_ramps();
        // An ASSERT in a helper leaves only the helper; the calling test goes on with the failure
        // recorded.
        for (int g = 0; g < 4; ++g)
            ASSERT_EQ (ramp_of (amount (g)), nullptr);
    }

    // The glide every morph group starts after a source change, run to its end.
    void run_glides_out()
    {
        // At most 200 steps per group, so a glide that fails to stop its timer cannot hang the
        // test.
        for (int g = 0; g < 4; ++g)
            for (int i = 0; i < 200 && sd().get_morph_group (g)->isTimerRunning(); ++i)
                sd().get_morph_group (g)->timerCallback();
    }

    void drag_to (Zelinde_Ui_DragPad& pad, float x, float y)
    {
        // The handler is called directly, with no mouse-down first. x and y are pixels of the
        // inner pad and may lie outside it.
        pad.pad->mouseDrag (mouse_at (*pad.pad, { x, y }, { 1.0f, 1.0f },
                                      juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), true));
    }

    void double_click (Zelinde_Ui_DragPad& pad)
    {
        const juce::Point<float> at (3.0f, 3.0f);
        pad.pad->mouseDoubleClick (mouse_at (*pad.pad, at, at));
    }

    void save_programs (const juce::String& bank, const juce::StringArray& names)
    {
        for (const auto& n : names)
            ASSERT_TRUE (sd().save_to_file (bank, n));
    }

    Parameter& param (const juce::String& name)
    {
        auto* p = sd().find_parameter (name);
        EXPECT_NE (p, nullptr) << name;
        return *p;
    }

    // The user choosing an item of a picker's menu.
    static void pick (juce::ComboBox& box, int id) { box.setSelectedId (id, juce::sendNotificationSync); }

    // The same by the name the user reads in the menu (the first item of that text).
    static void pick_named (juce::ComboBox& box, const juce::String& name)
    {
        // Ids shift when programs are added, so a test that changes the lists picks by text and
        // uses whatever id the item has at that moment.
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == name)
            {
                pick (box, box.getItemId (i));
                return;
            }
        ADD_FAILURE() << "no item " << name;
    }

    static juce::Array<int> item_ids (juce::ComboBox& box)
    {
        juce::Array<int> ids;
        for (int i = 0; i < box.getNumItems(); ++i)
            ids.add (box.getItemId (i));
        return ids;
    }

    static juce::StringArray headings (juce::ComboBox& box)
    {
        juce::StringArray texts;
        // Section headings have no id and are not counted by getNumItems, so they have to be read
        // from the menu itself.
        for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
            if (it.getItem().isSectionHeader)
                texts.add (it.getItem().text);
        return texts;
    }

    std::unique_ptr<Zelinde_Ui_Refresher> refresher_owner;
    // Not owned. It points at the object in refresher_owner unless a subclass points it elsewhere.
    Zelinde_Ui_Refresher* refresher = nullptr;
};
} // namespace

//==============================================================================
TEST_F (MorphEditor, PadPositionsGiveTheCornerMixesAsRampTargets)
{
    auto pad = make_drag_pad (refresher);
    pad->setSize (400, 200);
    ASSERT_EQ (pad->pad->getBounds(), juce::Rectangle<int> (0, 0, 400, 200));

    struct Case
    {
        float x, y;       // mouse in pad pixels
        float osc, filter, fx, arp;
        float point_x, point_y;
    };
    // The four amounts of a row add up to the distance from the centre: 0 in the middle, 0.5 at
    // (300, 50), which is halfway out, and 1 on the edge. There the two nearest corners share it:
    // at (100, 0), a quarter of the way along the top, OSC gets 0.75 and FILTER 0.25.
    const Case cases[] = {
        { 200, 100, 0, 0, 0, 0, 0.5f, 0.5f },             // centre: every group on its left source
        { 0, 0, 1, 0, 0, 0, 0, 0 },                        // top-left: OSC
        { 400, 0, 0, 1, 0, 0, 1, 0 },                      // top-right: FILTER
        { 0, 200, 0, 0, 0, 1, 0, 1 },                      // bottom-left: ARP
        { 400, 200, 0, 0, 1, 0, 1, 1 },                    // bottom-right: FX
        { 300, 50, 0, 0.5f, 0, 0, 0.75f, 0.25f },          // halfway to the top-right corner
        { 100, 0, 0.75f, 0.25f, 0, 0, 0.25f, 0 },          // on the top edge the two share
        { 650, -40, 0, 1, 0, 0, 1, 0 },                    // beyond the edges: on them
        { -30, 100, 0.5f, 0, 0, 0.5f, 0, 0.5f },           // left edge between OSC and ARP
    };
    motor_time().set_value (100.0f);
    for (const auto& c : cases)
    {
        // The amounts are not reset between cases. Each drag ramps from the mix the last one left,
        // and the result must depend on the position alone.
        drag_to (*pad, c.x, c.y);
        run_ramps_out();
        const std::string at = std::to_string (c.x) + ", " + std::to_string (c.y);
        EXPECT_NEAR (amount (0).value, c.osc, 1e-3f) << at;
        EXPECT_NEAR (amount (1).value, c.filter, 1e-3f) << at;
        EXPECT_NEAR (amount (2).value, c.fx, 1e-3f) << at;
        EXPECT_NEAR (amount (3).value, c.arp, 1e-3f) << at;
        EXPECT_FLOAT_EQ (pad->point_x, c.point_x) << at;
        EXPECT_FLOAT_EQ (pad->point_y, c.point_y) << at;
        // The sound side follows: each group's blend factor is its amount.
        for (int g = 0; g < 4; ++g)
            EXPECT_FLOAT_EQ (sd().get_morph_group (g)->factor.load(), amount (g).value) << at << " group " << g;
    }
}

TEST_F (MorphEditor, ADragRampsOverTheMotorTimeAndANewDragStartsWhereTheOldOneIs)
{
    auto pad = make_drag_pad (refresher);
    pad->setSize (400, 200);
    // The step counts below rest on this default: 1000 ms / 20 ms = 50 steps.
    ASSERT_EQ (motor_time().get_int_value(), 1000);

    drag_to (*pad, 400, 0); // FILTER to 1 in 1000 ms: 50 steps of 20 ms
    ASSERT_NE (ramp_of (amount (1)), nullptr);
    EXPECT_NEAR (amount (1).value, 1.0f / 50.0f, 1e-6f) << "the first step is applied at once";
    // The drag has already made step 1, so 24 ticks bring the ramp to step 25 of 50.
    for (int i = 1; i < 25; ++i)
        tick_ramps();
    EXPECT_NEAR (amount (1).value, 0.5f, 1e-4f) << "half way after 500 ms";
    EXPECT_FLOAT_EQ (sd().get_morph_group (1)->factor.load(), amount (1).value);
    EXPECT_EQ (amount (0).value, 0.0f);

    // Back to the centre from the middle of the ramp: the new ramp replaces the old one.
    drag_to (*pad, 200, 100);
    // The new ramp covers the remaining 0.5 in 50 steps of 0.01 and makes the first at once: 0.5 -
    // 0.01 = 0.49.
    EXPECT_NEAR (amount (1).value, 0.5f - 0.5f / 50.0f, 1e-4f);
    int ticks = 0;
    while (ramp_of (amount (1)) != nullptr && ticks < 100)
    {
        tick_ramps();
        ++ticks;
    }
    EXPECT_EQ (ticks, 50) << "49 more steps and the landing tick";
    EXPECT_EQ (amount (1).value, 0.0f);

    // At the shortest motor time the first step lands; the ramp ends on the next tick.
    motor_time().set_value (20.0f);
    drag_to (*pad, 0, 0);
    EXPECT_EQ (amount (0).value, 1.0f);
    // Reaching the target and ending are separate: the value is there after the single 20 ms step,
    // but the ramp stays registered until its next tick.
    ASSERT_NE (ramp_of (amount (0)), nullptr);
    tick_ramps();
    EXPECT_EQ (ramp_of (amount (0)), nullptr);
    EXPECT_EQ (amount (0).value, 1.0f);
}

TEST_F (MorphEditor, DoubleClickRampsEveryGroupBackToTheLeftAndCentresTheDot)
{
    auto pad = make_drag_pad (refresher);
    pad->setSize (400, 200);
    motor_time().set_value (200.0f);
    drag_to (*pad, 390, 190);
    run_ramps_out();
    ASSERT_GT (amount (2).value, 0.9f);

    double_click (*pad);
    // The dot jumps to the centre at once, while the amounts still have to ramp there.
    EXPECT_EQ (pad->point_x, 0.5f);
    EXPECT_EQ (pad->point_y, 0.5f);
    for (int g = 0; g < 4; ++g)
        EXPECT_NE (ramp_of (amount (g)), nullptr) << "a ramp even for an amount already at 0: " << g;
    run_ramps_out();
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ (amount (g).value, 0.0f) << g;
}

TEST_F (MorphEditor, TheDotIsDrawnWhereThePadWasLeft)
{
    auto pad = make_drag_pad (refresher);
    pad->setSize (160, 260);
    // The dot's top-left is (w - 17) * x + 1 and (h - 17) * y + 1; its middle 7.5 further.
    for (auto [px, py] : { std::pair { 0.0f, 0.0f }, { 1.0f, 1.0f }, { 0.25f, 0.75f } })
    {
        pad->set_point (px, py);
        // The image starts fully transparent, so the alpha of a pixel tells whether the pad
        // painted there.
        juce::Image image (juce::Image::ARGB, 160, 260, true);
        juce::Graphics g (image);
        pad->paintEntireComponent (g, false);
        // For x = 0.25 this is 143 * 0.25 + 8.5 = 44.25, cut to pixel 44; y = 0.75 gives 243 *
        // 0.75 + 8.5 = 190.75, pixel 190. The blank pixel is then taken from the opposite half in
        // both directions.
        const int cx = (int) ((160 - 17) * px + 1 + 7.5f);
        const int cy = (int) ((260 - 17) * py + 1 + 7.5f);
        const auto centre = image.getPixelAt (cx, cy);
        EXPECT_GT (centre.getAlpha(), 200) << px << ", " << py;
        // Nothing else is painted.
        EXPECT_EQ (image.getPixelAt (cx < 80 ? 150 : 5, cy < 130 ? 250 : 5).getAlpha(), 0);
    }
}

//==============================================================================
TEST_F (MorphEditor, PickersListBanksAToDAndAPickLoadsThatBanksProgram)
{
    save_programs ("A", { "A0", "A1", "A2" });
    // Bank C is saved with a cutoff of its own and the current value ends at 0.1, so 0.85 in a
    // source shows that C's file was loaded and not the current sound copied.
    param ("FLT_0_cutoff").set_value (0.85f);
    save_programs ("C", { "C0", "C1", "C2", "C3", "C4" });
    param ("FLT_0_cutoff").set_value (0.1f);
    save_programs ("E", { "NOT OFFERED" });
    sd().refresh_banks_and_programs();

    Zelinde_Ui_MorphConfig panel (refresher, nullptr);
    // Ids start at 2 and run on through the banks: A's three programs take 2 to 4 and C's five
    // take 5 to 9. An empty bank gets the id that would come next, so B shares 5 with C and D has
    // 10.
    EXPECT_EQ (panel.bank_first_ids, (juce::Array<int> { 2, 5, 5, 10 }));
    ASSERT_EQ (panel.program_combos.size(), 8);
    for (int k = 0; k < 8; ++k)
    {
        auto& box = *panel.program_combos[k];
        EXPECT_EQ (item_ids (box), (juce::Array<int> { 2, 3, 4, 5, 6, 7, 8, 9 })) << k;
        // Index 3 is the first item after A's three, since the empty bank B adds none.
        EXPECT_EQ (box.getItemText (3), "C0") << k;
        const juce::String side = k < 4 ? "RIGHT" : "LEFT";
        EXPECT_EQ (headings (box), (juce::StringArray { "Load preset to " + side + " from bank: A",
                                                        "Load preset to " + side + " from bank: B",
                                                        "Load preset to " + side + " from bank: C",
                                                        "Load preset to " + side + " from bank: D" }))
            << k;
        EXPECT_EQ (box.getText(), "UNDEFINED") << k;
    }
    // Entry k serves group k mod 4, right side first.
    EXPECT_EQ (panel.program_combos[1], panel.filter_right_combo.get());
    EXPECT_EQ (panel.program_combos[2], panel.fx_right_combo.get());
    EXPECT_EQ (panel.program_combos[7], panel.arp_left_combo.get());

    // Id 7 is bank C's third program, loaded into the FILTER group's right copy.
    pick (*panel.filter_right_combo, 7);
    EXPECT_EQ (sd().right_source_names[1], "C2");
    EXPECT_FLOAT_EQ (sd().get_right_copy (1)->find_parameter ("FLT_0_cutoff")->value, 0.85f);
    EXPECT_EQ (panel.filter_right_combo->getText(), "C2");

    // Id 3 on the left OSC picker: bank A, second program.
    pick (*panel.osc_left_combo, 3);
    EXPECT_EQ (sd().left_source_names[0], "A1");
    EXPECT_EQ (sd().right_source_names[0], "UNDEFINED");
}

TEST_F (MorphEditor, SetButtonsMakeTheCurrentSoundASourceAndThePickersSayUser)
{
    Zelinde_Ui_MorphConfig panel (refresher, nullptr);
    param ("FLT_0_cutoff").set_value (0.33f);

    // triggerClick only posts a message. The click is handled in pump, so the result cannot be
    // checked before that.
    panel.fx_set_left_button->triggerClick();
    zelindeuitest::pump();
    EXPECT_EQ (panel.fx_left_combo->getText(), "USER");
    EXPECT_EQ (panel.fx_right_combo->getText(), "UNDEFINED");

    panel.filter_set_right_button->triggerClick();
    zelindeuitest::pump();
    EXPECT_EQ (panel.filter_right_combo->getText(), "USER");
    EXPECT_EQ (panel.filter_left_combo->getText(), "UNDEFINED");
    EXPECT_FLOAT_EQ (sd().get_right_copy (1)->find_parameter ("FLT_0_cutoff")->value, 0.33f);

    // A new value shows that the button overwrites the right copy, which held 0.33 until now.
    param ("FLT_0_cutoff").set_value (0.6f);
    panel.filter_set_both_button->triggerClick();
    zelindeuitest::pump();
    EXPECT_EQ (panel.filter_left_combo->getText(), "USER");
    EXPECT_FLOAT_EQ (sd().get_left_copy (1)->find_parameter ("FLT_0_cutoff")->value, 0.6f);
    EXPECT_FLOAT_EQ (sd().get_right_copy (1)->find_parameter ("FLT_0_cutoff")->value, 0.6f);
    EXPECT_EQ (sd().left_source_names[3], "UNDEFINED") << "the ARP column was not touched";
}

TEST_F (MorphEditor, MotorTimeKnobAndItsValueText)
{
    Zelinde_Ui_MorphConfig panel (refresher, nullptr);
    auto& knob = *panel.motor_time_slider;
    // Below 1000 the text is in whole ms. From 1000 on it is in seconds with one decimal, left out
    // when it is zero: 1050 is 1.05 s and reads 1.1, while 2000 reads 2.
    const std::pair<int, const char*> rows[] = { { 20, "20@ms" },    { 250, "250@ms" }, { 999, "999@ms" },
                                                 { 1000, "1@s" },    { 1050, "1.1@s" }, { 1500, "1.5@s" },
                                                 { 2000, "2@s" },    { 20000, "20@s" } };
    for (auto [ms, text] : rows)
    {
        motor_time().set_value ((float) ms);
        // refresh carries the parameter's new value over to the knob and its text.
        panel.refresh();
        EXPECT_EQ (knob.getValue(), (double) ms);
        EXPECT_EQ (knob.getProperties()["7"].toString(), text) << ms;
    }

    // Below the parameter's minimum the parameter keeps 20 and the knob goes back there.
    knob.setValue (15.0, juce::sendNotificationSync);
    EXPECT_EQ (motor_time().get_int_value(), 20);
    panel.refresh();
    EXPECT_EQ (knob.getValue(), 20.0);
    knob.setValue (4321.0, juce::sendNotificationSync);
    EXPECT_EQ (motor_time().get_int_value(), 4321);
}

TEST_F (MorphEditor, PickersFollowTheProgramListsSoAPickLoadsTheNamedProgram)
{
    // MID and B0 get different cutoffs, so a wrong pick can show in the value and not only in the
    // name.
    param ("FLT_0_cutoff").set_value (0.3f);
    save_programs ("A", { "MID" });
    param ("FLT_0_cutoff").set_value (0.9f);
    save_programs ("B", { "B0" });
    sd().refresh_banks_and_programs();
    sd().set_current_bank (0);
    sd().set_current_program (0);

    Zelinde_Ui_MorphConfig panel (refresher, nullptr);
    panel.refresh();
    // Before the change MID has id 2 and B0 has id 3.
    ASSERT_EQ (item_ids (*panel.fx_right_combo), (juce::Array<int> { 2, 3 }));

    // A new program that takes the current one's place in its bank: the index stays 0.
    param ("FLT_0_cutoff").set_value (0.5f);
    // AAA is listed ahead of MID, which moves MID to id 3 and B0 to 4 while the current program
    // index remains 0. A panel that watched only that index would keep the old menu, and its item
    // for MID, id 2, would load AAA.
    ASSERT_TRUE (sd().create_program ("AAA"));
    ASSERT_EQ (sd().get_bank_programs (0), (juce::StringArray { "AAA", "MID" }));
    ASSERT_EQ (sd().get_current_program(), 0);
    panel.refresh();
    // A now holds two programs with ids 2 and 3, B has one at 4, and the empty C and D both point
    // at 5.
    EXPECT_EQ (panel.bank_first_ids, (juce::Array<int> { 2, 4, 5, 5 }));

    pick_named (*panel.filter_left_combo, "MID");
    EXPECT_EQ (sd().left_source_names[1], "MID");
    EXPECT_FLOAT_EQ (sd().get_left_copy (1)->find_parameter ("FLT_0_cutoff")->value, 0.3f);
    pick_named (*panel.filter_right_combo, "B0");
    EXPECT_EQ (sd().right_source_names[1], "B0");
    pick_named (*panel.filter_right_combo, "AAA");
    EXPECT_EQ (sd().right_source_names[1], "AAA");
}

TEST_F (MorphEditor, APickThatCannotLoadLeavesTheSourceAndThePickerShowsIt)
{
    save_programs ("A", { "GONE", "KEPT" });
    sd().refresh_banks_and_programs();
    Zelinde_Ui_MorphConfig panel (refresher, nullptr);
    pick (*panel.arp_right_combo, 3);
    ASSERT_EQ (sd().right_source_names[3], "KEPT");

    // The file goes after the menu was built, so id 2 is still on offer but has nothing to load.
    ASSERT_TRUE (get_program_file ("A", "GONE").deleteFile());
    pick (*panel.arp_right_combo, 2);
    EXPECT_EQ (sd().right_source_names[3], "KEPT");
    // A combo box shows the chosen item by itself, so the panel has to put the old name back after
    // the failure.
    EXPECT_EQ (panel.arp_right_combo->getText(), "KEPT");
}

//==============================================================================
namespace
{
// The processor playing one held note while the morph editor works on it.
class MorphHeard : public MorphEditor
{
protected:
    void SetUp() override
    {
        MorphEditor::SetUp();
        processor = std::make_unique<ZelindeAudioProcessor>();
        // From here on the panels use the processor's refresher. The one the base made stays alive
        // in refresher_owner until TearDown.
        refresher = processor->get_refresher();
        processor->setPlayHead (&head);
        processor->setRateAndBufferSizeDetails (44100.0, 512);
        processor->prepareToPlay (44100.0, 512);
        // sd() is the override here and reads processor, so it may be called only once the
        // processor exists.
        sd().arp->is_on->set_value (0.0f);
    }

    // The level of the last blocks after the smoothers have settled.
    float level (int blocks = 40)
    {
        // Averages the RMS of channel 0 over the last ten blocks. The default of 40 blocks is
        // about 0.46 s at 44100, of which the first 30 are rendered but not measured. blocks must
        // be at least 1, or counted stays 0 and the division has no meaning.
        juce::AudioBuffer<float> buffer (2, 512);
        double sum = 0.0;
        int counted = 0;
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer midi;
            // The note is started once per test and held, so later calls measure the same note
            // going on.
            if (! note_started)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
            note_started = true;
            buffer.clear();
            processor->processBlock (buffer, midi);
            head.time_in_samples += 512;
            if (b >= blocks - 10)
            {
                sum += (double) buffer.getRMSLevel (0, 0, 512);
                ++counted;
            }
        }
        return (float) (sum / counted);
    }

    void TearDown() override
    {
        // The processor goes first, while head, to which it was given a pointer, still exists.
        // Left to the member destructors, which run in reverse order, head would go before it.
        processor.reset();
        MorphEditor::TearDown();
    }

    ZelindeSynthData& sd() override { return *processor->get_synth_data(); }

    std::unique_ptr<ZelindeAudioProcessor> processor;
    zelindetest::TestPlayHead head;
    bool note_started = false;
};
} // namespace

TEST_F (MorphHeard, ASourcePickedFromABankIsHeardWhenThePadMovesToIt)
{
    // A FILTER source with the three filter outputs shut.
    for (int f = 0; f < 3; ++f)
    {
        param ("FLT_" + juce::String (f) + "_output").set_value (0.0f);
        // With its amount at 0, modulation cannot open the output again.
        param ("FLT_" + juce::String (f) + "_output").set_modulation_amount (0.0f);
    }
    save_programs ("B", { "SHUT" });
    // Opened again after saving, so the current sound and the program SHUT differ in these
    // outputs.
    for (int f = 0; f < 3; ++f)
        param ("FLT_" + juce::String (f) + "_output").set_value (0.75f);
    sd().refresh_banks_and_programs();

    Zelinde_Ui_MorphConfig panel (refresher, nullptr);
    panel.setSize (1465, 180);
    auto& pad = *panel.drag_pad;
    const float open = level();
    ASSERT_GT (open, 0.01f);

    pick_named (*panel.filter_right_combo, "SHUT");
    ASSERT_EQ (sd().right_source_names[1], "SHUT");
    // Picking a source starts glides. They are run out first, so that level measures the finished
    // blend and not a stage on the way.
    run_glides_out();
    EXPECT_NEAR (level(), open, 0.1f * open) << "on the left source the new right one is not heard";

    drag_to (pad, (float) pad.pad->getWidth(), 0.0f); // the FILTER corner
    run_ramps_out();
    const float shut = level();
    EXPECT_LT (shut, 0.05f * open);

    double_click (pad);
    run_ramps_out();
    EXPECT_NEAR (level(), open, 0.1f * open);
}

//==============================================================================
namespace
{
// Works on a whole window. edit is a toggle: it clicks the button that opens the morph editor and,
// when it is open, closes it.
class MorphWindow : public zelindeuitest::WindowFixture
{
protected:
    void edit() { zelindeuitest::click (*window->morph_editor_button); }
};
} // namespace

TEST_F (MorphWindow, EditOpensTheEditorOverTheKeyboardAndOtherPanelsOrEscapeCloseIt)
{
    auto& w = *window;
    edit();
    ASSERT_NE (w.morph_editor, nullptr);
    EXPECT_EQ (w.morph_editor->getParentComponent(), &w);
    EXPECT_TRUE (w.morph_editor->isVisible());
    EXPECT_EQ (w.morph_editor->getBounds(), w.keyboard->getBounds());
    // The button's light is read after a tick, which brings it up to date with the open panel.
    tick();
    EXPECT_EQ (light (*w.morph_editor_button), 1);

    w.setSize (w.getWidth() * 2, w.getHeight() * 2);
    EXPECT_EQ (w.morph_editor->getBounds(), w.keyboard->getBounds());
    // The pad takes 309 of the 1465 units of the layout's width, scaled to the keyboard and cut to
    // whole pixels.
    EXPECT_EQ (w.morph_editor->drag_pad->getWidth(), (int) (309.0f * (float) w.keyboard->getWidth() / 1465.0f));

    edit();
    EXPECT_EQ (w.morph_editor, nullptr);
    tick();
    EXPECT_EQ (light (*w.morph_editor_button), 0);

    edit();
    // One click closes the editor and opens the info popup, and edit then does the reverse. The
    // panels are read through w each time, because closing one sets its pointer to null.
    zelindeuitest::click (*w.info_button);
    EXPECT_EQ (w.morph_editor, nullptr) << "one panel at a time";
    EXPECT_NE (w.info_popup, nullptr);
    edit();
    EXPECT_EQ (w.info_popup, nullptr);
    ASSERT_NE (w.morph_editor, nullptr);
    EXPECT_TRUE (w.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (w.morph_editor, nullptr);

    // The morph oscillator popup does not close on clicks in the open morph editor.
    edit();
    zelindeuitest::click (*w.mfo_popup_button_1);
    ASSERT_NE (w.mfo_popup, nullptr);
    ASSERT_NE (w.morph_editor, nullptr);
    w.morph_editor->osc_set_left_button->triggerClick();
    zelindeuitest::pump();
    EXPECT_NE (w.mfo_popup, nullptr);
    EXPECT_EQ (w.morph_editor->osc_left_combo->getText(), "USER");
}

TEST_F (MorphWindow, TheEditorPaintsDragsAndTearsDownWhileAudioRuns)
{
    // Declared before the Joiner that refers to it, so it outlives the thread.
    std::atomic<bool> running { true };
    struct Joiner
    {
        std::atomic<bool>& running;
        std::thread thread;
        // A failed ASSERT returns from the test early, and a std::thread destroyed while joinable
        // ends the program. This destructor stops and joins the thread on that path too.
        ~Joiner()
        {
            running = false;
            if (thread.joinable())
                thread.join();
        }
    };
    Joiner audio { running, std::thread ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        while (running)
        {
            buffer.clear();
            processor->processBlock (buffer, midi);
            // The note-on belongs to the first block alone; without this it would be sent again
            // with each block.
            midi.clear();
        }
    }) };

    auto& sd = *processor->get_synth_data();
    for (int round = 0; round < 6; ++round)
    {
        // Even rounds close the editor at the end and odd ones leave it open, so both a new editor
        // and one already in use are covered. After the last round, 5, it is still open for
        // window.reset().
        if (window->morph_editor == nullptr)
            edit();
        ASSERT_NE (window->morph_editor, nullptr);
        auto& panel = *window->morph_editor;
        auto& pad = *panel.drag_pad->pad;
        tick();
        const auto picture = panel.createComponentSnapshot (panel.getLocalBounds());
        EXPECT_EQ (picture.getWidth(), panel.getWidth());
        // Nine drags along the diagonal, from the bottom left at i = 0 to the top right at i = 8,
        // each made while ramps from the one before may still run.
        for (int i = 0; i <= 8; ++i)
            pad.mouseDrag (mouse_at (pad, { (float) (pad.getWidth() * i / 8), (float) (pad.getHeight() * (8 - i) / 8) },
                                     { 0.0f, 0.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), true));
        for (int i = 0; i < 10; ++i)
            if (auto* r = sd.slot->morph_state[3]->get_runtime_info()->active_ramp)
                r->timerCallback();
        EXPECT_GT (sd.slot->morph_state[3]->value, 0.0f) << "the last drag went to the ARP corner";
        panel.filter_set_both_button->triggerClick();
        zelindeuitest::pump();
        if (round % 2 == 0)
            edit(); // closed by its button, the ramps run on
    }
    // The window goes with the editor open and the ramps in flight.
    window.reset();
    // The ramp hangs on the parameter and not on the editor, so it can still be ticked with the
    // window gone.
    for (int i = 0; i < 5; ++i)
        if (auto* r = sd.slot->morph_state[3]->get_runtime_info()->active_ramp)
            r->timerCallback();
    running = false;
    audio.thread.join();
    EXPECT_NE (sd.slot->morph_state[3]->get_runtime_info()->active_ramp, nullptr);
    // TearDown deletes the processor with the ramps still running: the parameters stop them.
}

TEST_F (MorphEditor, PanelPaintsEachGroupsPlateAndThePadGlowsInTheirSets)
{
    Zelinde_Ui_MorphConfig panel (refresher, nullptr);
    panel.setSize (1465, 180);
    // Scale 1 makes image pixels equal to panel coordinates, which the spots below rely on.
    const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    auto area = [this] (int set) { return juce::Colour (look_and_feel.colours.get_colour_set (set)->area); };
    // The sum of the differences in red, green and blue; alpha is left out.
    auto distance = [] (juce::Colour a, juce::Colour b) {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
               + std::abs (a.getBlue() - b.getBlue());
    };

    struct Spot
    {
        int x, y, set;
        const char* what;
    };
    const Spot spots[] = { { 4, 100, 7, "background left of OSC" }, { 15, 40, 0, "OSC plate" },
                           { 275, 40, 2, "FILTER plate" },          { 535, 40, 5, "ARP plate" },
                           { 795, 40, 3, "FX plate" },              { 1365, 40, 6, "motor time plate" },
                           { 1458, 100, 7, "background right" },    { 1205, 150, 6, "pad middle" } };
    for (const auto& s : spots)
        EXPECT_LE (distance (image.getPixelAt (s.x, s.y), area (s.set)), 6) << s.what;

    // The ARP corner (bottom left) glows in the FX set, the FX corner in the arpeggiator set.
    const std::tuple<int, int, int, int> glows[] = { { 1056, 176, 3, 5 }, { 1354, 176, 5, 3 },
                                                     { 1056, 3, 0, 2 },   { 1354, 3, 2, 0 } };
    // No exact colour is asked for: a spot must only be nearer to its own set than to that of the
    // other corner in the same row.
    for (auto [x, y, set, other] : glows)
        EXPECT_LT (distance (image.getPixelAt (x, y), area (set)), distance (image.getPixelAt (x, y), area (other)))
            << x << ", " << y;
}

// A host automating a morph amount from its audio thread while a pad ramp runs: the host's value
// wins, and the ramp, a timer of the message thread, is ended there, not freed by the audio thread.
TEST_F (MorphHeard, HostAutomationDuringAPadRampEndsTheRampOnTheMessageThread)
{
    juce::AudioProcessorParameter* host_entry = nullptr;
    for (auto* p : processor->getParameters())
        if (p->getName (64).startsWith ("M_FLT State"))
            host_entry = p;
    ASSERT_NE (host_entry, nullptr);

    auto pad = make_drag_pad (refresher);
    pad->setSize (400, 200);
    drag_to (*pad, 400, 0);
    // Together with the step made by the drag this is only the second one, so the ramp is well
    // short of its end when the host writes.
    tick_ramps();
    ASSERT_NE (ramp_of (amount (1)), nullptr);

    size_t frees = 0;
    std::thread audio ([&] {
        testsupport::ScopedAllocationCounter counter;
        host_entry->setValue (0.25f);
        frees = counter.frees();
    });
    // The join also makes frees, written by the audio thread, readable here without a race.
    audio.join();
    EXPECT_EQ (frees, 0u);
    EXPECT_FLOAT_EQ (amount (1).value, 0.25f);
    EXPECT_NE (ramp_of (amount (1)), nullptr) << "deleted off the message thread";

    // This tick comes from the test's own thread, in the role of the message thread. It ends the
    // ramp instead of taking the next step towards 1.
    tick_ramps();
    EXPECT_EQ (ramp_of (amount (1)), nullptr);
    EXPECT_FLOAT_EQ (amount (1).value, 0.25f) << "the ramp's last tick must not undo the host's value";
    // Sixty ticks are more than the 50 steps of a 1000 ms ramp, so a ramp left over would have
    // moved the value by now.
    for (int i = 0; i < 60; ++i)
        tick_ramps();
    EXPECT_FLOAT_EQ (amount (1).value, 0.25f);
    EXPECT_FLOAT_EQ (sd().get_morph_group (1)->factor.load(), 0.25f);

    // A ramp started afterwards runs normally.
    drag_to (*pad, 0, 0);
    run_ramps_out();
    EXPECT_EQ (amount (0).value, 1.0f);
    // FILTER has come down from the host's 0.25 to 0, as the OSC corner asks.
    EXPECT_EQ (amount (1).value, 0.0f);
}
