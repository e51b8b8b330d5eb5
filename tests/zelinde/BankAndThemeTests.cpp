/*
 * Tests the synth's program banks and colour themes through real files in the fixture's data
 * folder. Programs are saved to a bank, the lists are refreshed from disk, and selecting,
 * stepping, renaming and loading then work on those lists. Where a value must be shown to come
 * from a file, the test changes it in memory first or reads it through a second master. The theme
 * tests add that a refused file must leave both the colours and the current theme name alone.
 */
#include "MasterSlotFixture.h"

#include "zelinde/core/files/ZelindeFiles.h"

#include <functional>

namespace
{
class ZelindeBanks : public zelindetest::MasterSlot
{
protected:
    // Saves the master's present state under every name, so parameters must be set before the
    // call. Callers refresh the lists afterwards. A failed ASSERT ends this helper, not the test
    // that called it.
    void add_programs (const juce::String& bank, const juce::StringArray& names)
    {
        for (const auto& n : names)
            ASSERT_TRUE (master->save_to_file (bank, n));
    }
};

// Counts from zero: numbered ("Q", 5) gives Q0 to Q4, so the number in a name equals its position
// in the bank.
juce::StringArray numbered (const juce::String& prefix, int count)
{
    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.add (prefix + juce::String (i));
    return names;
}
} // namespace

TEST_F (ZelindeBanks, GlobalIndexSpansTheBanks)
{
    add_programs ("A", numbered ("P", 10));
    add_programs ("C", numbered ("Q", 5));
    master->refresh_banks_and_programs();
    EXPECT_EQ (master->get_total_program_count(), 15);

    // Bank 0 holds indices 0 to 9 and the empty bank 1 takes none, so 13 falls in bank 2 at 13 -
    // 10 = 3, which is Q3.
    master->select_program_by_global_index (13);
    EXPECT_EQ (master->get_current_bank(), 2);
    EXPECT_EQ (master->get_current_program(), 3);
    EXPECT_EQ (master->get_global_program_index(), 13);
    EXPECT_EQ (master->get_program_name_by_global_index (13), "Q3");

    // 15 equals the total and is one past the last program, so the selection stays where it was.
    master->select_program_by_global_index (15);
    EXPECT_EQ (master->get_global_program_index(), 13);
    EXPECT_EQ (master->get_program_name_by_global_index (15), "ERROR");

    // Unlike an index that is too high, -1 does change the selection: it goes to the first bank
    // with no program chosen.
    master->select_program_by_global_index (-1);
    EXPECT_EQ (master->get_current_bank(), 0);
    EXPECT_EQ (master->get_current_program(), -1);

    // The morph copies follow the lists.
    EXPECT_EQ (master->get_right_copy (2)->get_bank_programs (2).size(), 5);
}

// Runs of digits compare as numbers and letter case is ignored, which puts "leader 3" between 2
// and 10. The trailing space is part of the name and must survive the trip through the file
// system.
TEST_F (ZelindeBanks, NaturalOrderAndTrailingSpaces)
{
    add_programs ("A", { "LEADER 1", "LEADER 10", "LEADER 2", "leader 3", "AMBIENT 2 " });
    master->refresh_banks_and_programs();
    EXPECT_EQ (master->get_bank_programs (0),
               (juce::StringArray { "AMBIENT 2 ", "LEADER 1", "LEADER 2", "leader 3", "LEADER 10" }));
}

// The listing takes the extension in any case; loading and saving reach the file it listed.
TEST_F (ZelindeBanks, AnUpperCaseExtensionLoadsTheListedFile)
{
    master->find_parameter ("FLT_0_cutoff")->set_value (0.37f);
    ASSERT_TRUE (master->save_to_file ("A", "P09 upper"));
    const auto lower = get_program_file ("A", "P09 upper");
    ASSERT_TRUE (lower.moveFileTo (lower.withFileExtension ("MLPROG")));
    // Moves the parameter away from the saved 0.37, so that only a real load can bring it back.
    master->find_parameter ("FLT_0_cutoff")->set_value (0.9f);
    master->refresh_banks_and_programs();
    ASSERT_EQ (master->get_bank_programs (0), juce::StringArray { "P09 upper" });

    master->select_program_by_global_index (0);
    ASSERT_TRUE (master->load_program());
    EXPECT_FLOAT_EQ (master->find_parameter ("FLT_0_cutoff")->value, 0.37f);

    // Saving it again replaces that file rather than adding a twin beside it.
    ASSERT_TRUE (master->save_to_file ("A", "P09 upper"));
    EXPECT_EQ (get_bank_folder ("A").getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (ZelindeBanks, RepeatedSavesGetUniqueNames)
{
    // set_value: a morphed parameter's sources follow it, so the program reads back as saved.
    param ("FLT_0_cutoff").set_value (0.4f);
    ASSERT_TRUE (master->create_program ("BASS"));
    param ("FLT_0_cutoff").set_value (0.5f);
    ASSERT_TRUE (master->create_program ("BASS"));
    EXPECT_EQ (master->get_current_program_name(), "BASS - 1");
    // The display name stays as it was typed; only the file and list name take the number.
    EXPECT_EQ (master->program_display_name, "BASS");
    ASSERT_TRUE (master->create_program ("BASS"));
    EXPECT_EQ (master->get_current_bank_programs(), (juce::StringArray { "BASS", "BASS - 1", "BASS - 2" }));

    // The first file was not overwritten by the later saves.
    auto other = make_master();
    // A second master has nothing in memory from the saves above, so what it loads comes from
    // disk. BASS sorts first and is program 0.
    other->set_current_program (0);
    ASSERT_TRUE (other->load_program());
    EXPECT_FLOAT_EQ (other->find_parameter ("FLT_0_cutoff")->value, 0.4f);

    // A name with a path in it is refused, and no file may turn up outside the bank.
    EXPECT_FALSE (master->create_program ("../escape"));
    EXPECT_FALSE (get_data_root().getChildFile ("escape.mlprog").exists());
}

// Follows one bank through stepping, renaming, replacing and a vanished file. The steps build on
// each other: the renamed program is the one replaced later, and its volume is the value the
// failed load must not disturb.
TEST_F (ZelindeBanks, StepRenameReplaceAndRemove)
{
    master->set_current_bank (1);
    // Bank 1 has no programs yet, so there is nothing to step to.
    EXPECT_FALSE (master->load_next_program());
    add_programs ("B", { "ONE", "TWO", "THREE" });
    master->refresh_banks_and_programs();
    const int counter = master->program_load_counter;

    // The list is sorted to ONE, THREE, TWO, so TWO is the last entry. Stepping forward wraps to 0
    // and stepping back wraps to TWO again. Selecting alone does not raise the load counter; the
    // step, which loads, raises it by one.
    master->set_current_program (2); // TWO
    EXPECT_TRUE (master->load_next_program());
    EXPECT_EQ (master->get_current_program(), 0);
    EXPECT_EQ (master->program_load_counter, counter + 1);
    EXPECT_TRUE (master->load_prev_program());
    EXPECT_EQ (master->get_current_program_name(), "TWO");
    EXPECT_EQ (master->program_display_name, "TWO");

    // ONE is taken, so the rename picks the next free name and the existing file stays.
    ASSERT_TRUE (master->rename_program ("ONE"));
    EXPECT_EQ (master->get_current_program_name(), "ONE - 1");
    EXPECT_TRUE (get_program_file ("B", "ONE").existsAsFile());

    EXPECT_FALSE (master->remove_program());
    EXPECT_TRUE (get_program_file ("B", "ONE - 1").existsAsFile());

    param ("SD_2_volume").set_value (0.1f);
    EXPECT_TRUE (master->replace_program());
    auto other = make_master();
    ASSERT_TRUE (other->load_from_file ("B", "ONE - 1"));
    EXPECT_FLOAT_EQ (other->find_parameter ("SD_2_volume")->value, 0.1f);

    // A file deleted behind the list's back: the load fails and nothing changes.
    get_program_file ("B", "THREE").deleteFile();
    // The list has not been refreshed and still names the deleted file, which is how its index can
    // be found.
    master->set_current_program (master->get_current_bank_programs().indexOf ("THREE"));
    EXPECT_FALSE (master->load_program());
    EXPECT_FLOAT_EQ (param ("SD_2_volume").value, 0.1f);
    EXPECT_FALSE (master->rename_program ("FOUR"));
}

// The program is saved with the cutoff at 0.9 and the master then moved to 0.2, so 0.9 in the
// right copy can only have come from the file. The arguments are morph group, bank and program.
TEST_F (ZelindeBanks, MorphSourceLoads)
{
    param ("FLT_0_cutoff").set_value (0.9f);
    add_programs ("A", { "OPEN" });
    param ("FLT_0_cutoff").set_value (0.2f);
    master->refresh_banks_and_programs();
    ASSERT_TRUE (master->load_morph_program_right (1, 0, 0));
    EXPECT_EQ (master->right_source_names[1], "OPEN");
    EXPECT_FLOAT_EQ (master->get_right_copy (1)->find_parameter ("FLT_0_cutoff")->value, 0.9f);
    EXPECT_TRUE (master->get_morph_group (1)->isTimerRunning());
    // Bank 0 holds a single program, so index 5 is out of range and the load must report failure.
    EXPECT_FALSE (master->load_morph_program_left (0, 0, 5));
}

using ZelindeThemes = zelindetest::MasterSlot;

TEST_F (ZelindeThemes, RoundTripUniqueNamesAndListing)
{
    // The alpha of f2 is deliberate in the check: the text in the file must carry all eight hex
    // digits, not only the RGB part.
    look_and_feel.colours[3][7] = 0xf2345678;
    ASSERT_TRUE (master->save_theme ("DARK"));
    ASSERT_TRUE (master->save_theme ("DARK"));
    EXPECT_EQ (master->get_current_theme_name(), "DARK - 1");
    const auto text = master->get_theme_file ("DARK").loadFileAsString();
    EXPECT_TRUE (text.contains ("c_3_button_on_font_colour=\"f2345678\""));

    // Overwritten in memory so that the load has something to restore.
    look_and_feel.colours[3][7] = 0xff000000;
    ASSERT_TRUE (master->load_theme ("DARK"));
    EXPECT_EQ (look_and_feel.colours[3][7], 0xf2345678u);
    EXPECT_EQ (master->get_current_theme_name(), "DARK");

    master->save_theme ("LIGHT10");
    master->save_theme ("LIGHT2");
    EXPECT_EQ (master->refresh_theme_list(), (juce::StringArray { "DARK", "DARK - 1", "LIGHT2", "LIGHT10" }));
    EXPECT_FALSE (master->remove_theme());
    EXPECT_TRUE (master->get_theme_file ("DARK").existsAsFile());
}

TEST_F (ZelindeThemes, ReplaceWithoutAName)
{
    // With no current theme there is no original to replace. The colours still go to the file
    // MINE, while the current name becomes a fixed notice.
    master->current_theme_name = {};
    ASSERT_TRUE (master->save_theme_as_missing_original ("MINE"));
    EXPECT_EQ (master->get_current_theme_name(), "SAVED AS - MISSING ORIGINAL");
    EXPECT_TRUE (master->get_theme_file ("MINE").existsAsFile());
}

TEST_F (ZelindeThemes, BadThemeFilesKeepTheColours)
{
    const auto colours = look_and_feel.colours;
    // Three ways to fail: text that isn't XML, well-formed XML with another root tag, and a theme
    // cut off inside an attribute.
    const std::pair<const char*, const char*> files[] = {
        { "GARBAGE", "<<<<not xml" },
        { "PROGRAM", "<PROJECT-1.0><COLOURS c_0_area_colour=\"ff000000\"/></PROJECT-1.0>" },
        { "TRUNCATED", "<THEME-1.0><COLOURS c_0_area_colour=\"ff0" },
    };
    for (const auto& [name, text] : files)
    {
        ASSERT_TRUE (master->get_theme_file (name).replaceWithText (text));
        EXPECT_FALSE (master->load_theme (name)) << name;
        EXPECT_EQ (look_and_feel.colours, colours) << name;
        EXPECT_EQ (master->get_current_theme_name(), "DARK");
        // A refused file must be left as it was found, not rewritten or removed.
        EXPECT_EQ (master->get_theme_file (name).loadFileAsString(), text);
    }

    // Other letter case of the tag loads; the factory form without "c_" is read; junk colour text is skipped.
    ASSERT_TRUE (master->get_theme_file ("OLD").replaceWithText (
        "<theme-1.0><COLOURS 0_area_colour=\"ff102030\" c_1_area_colour=\"zzzz\"/></theme-1.0>"));
    ASSERT_TRUE (master->load_theme ("OLD"));
    EXPECT_EQ (look_and_feel.colours[0][0], 0xff102030u);
    // The skipped entry keeps the colour that was showing before the load.
    EXPECT_EQ (look_and_feel.colours[1][0], colours[1][0]);
}

namespace
{
// A theme file carrying the given colours in the form this system writes.
juce::String theme_text (const ComponentColours& colours)
{
    juce::XmlElement element (ZelindeSynthData::theme_tag);
    UiLookAndFeel::write_colours (colours, element);
    return element.toString();
}
} // namespace

// Loads themes that differ from the defaults in one respect and expects a refusal when a text
// colour is almost transparent or equal to its background. A refusal must be complete, with no
// colour from the file taken over.
TEST_F (ZelindeThemes, AThemeThatHidesTheTextsIsRefusedAndTheColoursStay)
{
    const auto shown = look_and_feel.colours;
    struct Case
    {
        const char* name;
        std::function<void (ComponentColours&)> change;
        bool loads;
    };
    // Colours are ARGB, so 0 is fully transparent. The label colour 0x08fcfcb2 has an alpha of 8
    // out of 255, about 3 percent, and counts as hidden although it isn't zero.
    const Case cases[] = {
        { "ALL CLEAR", [] (ComponentColours& c) { for (auto& set : c.colour_sets) for (size_t i = 0; i < 14; ++i) set[i] = 0; }, false },
        { "CLEAR LABELS", [] (ComponentColours& c) { c[2].area_font = 0x08fcfcb2; }, false },
        { "LABELS AS AREA", [] (ComponentColours& c) { c[4].area_font = c[4].area; }, false },
        { "CLEAR LIT TEXT", [] (ComponentColours& c) { c[5].button_on_font = 0; }, false },
        { "UNLIT TEXT AS BUTTON", [] (ComponentColours& c) { c[0].button_off_font = c[0].button_off; }, false },
        // Faint but there (white on light green, 1.3:1), or in the unused ninth set: loads.
        { "FAINT", [] (ComponentColours& c) { c[5].button_on = 0xffaed581; c[5].button_on_font = 0xffffffff; }, true },
        { "EXTRA SET CLEAR", [] (ComponentColours& c) { for (size_t i = 0; i < 14; ++i) c[8][i] = 0; }, true },
    };
    for (const auto& c : cases)
    {
        // Starts from the default colours, so the listed change is the only possible reason for a
        // refusal.
        auto colours = UiLookAndFeel::default_colours();
        c.change (colours);
        ASSERT_TRUE (master->get_theme_file (c.name).replaceWithText (theme_text (colours)));
        // Colours and name are put back before every load, since a case that loads would otherwise
        // leave its own colours for the next one to be compared with.
        look_and_feel.colours = shown;
        master->current_theme_name = "DARK";
        EXPECT_EQ (master->load_theme (c.name), c.loads) << c.name;
        if (c.loads)
        {
            EXPECT_EQ (look_and_feel.colours, colours) << c.name;
            EXPECT_EQ (master->get_current_theme_name(), c.name);
        }
        else
        {
            EXPECT_EQ (look_and_feel.colours, shown) << c.name;
            EXPECT_EQ (master->get_current_theme_name(), "DARK") << c.name;
        }
    }
}
