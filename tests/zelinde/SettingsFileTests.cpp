/*
 * Covers what the synth keeps in its data folder between sessions: the factory programs and
 * themes, the settings in session.mcfg and the controller map in patch.midi. Loading the settings
 * also installs the factory content, with version.cfg as the marker that this is done. Most tests
 * save from one master or write a file by hand, then load it and compare. The look and feel is
 * shared by the masters of a test, so its state has to be reset by hand between saving and
 * loading. Damaged, foreign or unreadable files must neither change the defaults nor be
 * overwritten.
 */
#include "MasterSlotFixture.h"

#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/core/files/ZelindeFiles.h"
#include "zelinde/core/zel_AudioDeviceManager.h"

#include <sys/stat.h>

namespace
{
class ZelindeSettings : public zelindetest::MasterSlot
{
protected:
    juce::File file (const juce::String& name) { return home.data_root().getChildFile (name); }
};
} // namespace

TEST_F (ZelindeSettings, FirstRunInstallsOnceAndKeepsUserChanges)
{
    master->load_settings();
    // The marker holds the content version and is written by the load itself.
    EXPECT_EQ (file ("version.cfg").loadFileAsString(), "1.1");
    // Bank A brings 72 programs and bank B 71. The second figure follows from the end of this
    // test, where 70 are left after one has been deleted.
    EXPECT_EQ (master->get_bank_programs (0).size() + master->get_bank_programs (1).size(), 143);
    EXPECT_EQ (master->refresh_theme_list().size(), 17);
    EXPECT_TRUE (master->refresh_theme_list().contains ("MATRIX"));

    // Every factory program is a program this synth reads, and so is every theme.
    for (int b = 0; b < 2; ++b)
        for (const auto& name : master->get_bank_programs (b))
            ASSERT_TRUE (master->load_from_file (master->get_bank_names()[b], name)) << name;
    for (const auto& name : master->refresh_theme_list())
        ASSERT_TRUE (master->load_theme (name)) << name;

    // A user change survives a second installation run.
    const auto changed = get_program_file ("A", master->get_bank_programs (0)[0]);
    ASSERT_TRUE (changed.replaceWithText ("<PROJECT-1.0 SD_2_volume=\"0.25\"/>"));
    // Removing the marker forces a second installation, which may add files but must not write
    // over the one changed above.
    file ("version.cfg").deleteFile();
    master->load_settings();
    EXPECT_EQ (changed.loadFileAsString(), "<PROJECT-1.0 SD_2_volume=\"0.25\"/>");

    // With the marker present nothing is unpacked.
    get_program_file ("B", master->get_bank_programs (1)[0]).deleteFile();
    master->load_settings();
    // Scans the folders again, so the count reflects the files on disk and shows that the deleted
    // program was not put back.
    master->refresh_banks_and_programs();
    EXPECT_EQ (master->get_bank_programs (1).size(), 70);
}

TEST_F (ZelindeSettings, FailedInstallationIsRetriedNextTime)
{
    home.data_root().getChildFile ("A").deleteRecursively();
    // A plain file where the folder belongs makes unpacking fail for root as well, which a
    // permission change would not do.
    ASSERT_TRUE (home.data_root().getChildFile ("A").replaceWithText ("a file where bank A belongs"));
    EXPECT_FALSE (master->install_factory_content());
    // The marker must not appear after a failure, since its presence would stop the next start
    // from trying again.
    EXPECT_FALSE (file ("version.cfg").exists());

    home.data_root().getChildFile ("A").deleteFile();
    EXPECT_TRUE (master->install_factory_content());
    EXPECT_TRUE (file ("version.cfg").exists());
    EXPECT_EQ (master->get_bank_programs (0).size() + master->get_bank_programs (1).size(), 143);
}

TEST_F (ZelindeSettings, RoundTripWritesOnlyChangedSettings)
{
    master->load_settings();
    param ("SD_2_smooth_motor_time").set_value (200.0f);
    // Switched off so that the load further down has to pass the value on to the pans, not just
    // store it.
    param ("SD_2_stereo").set_value (0.0f);
    param ("SD_2_record").set_value (1.0f);
    look_and_feel.show_values_always.set_value (1.0f);
    // The colour is changed in the shared look and feel, which belongs to no single master.
    look_and_feel.colours[8][13] = 0xff00ff00;
    master->restore_time_ms = 900;
    master->current_theme_name = "NIGHT";
    master->save_settings();

    auto xml = juce::XmlDocument::parse (file ("session.mcfg"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "SETTINGS-1.0");
    // The shift was not touched, so it is left out.
    EXPECT_FALSE (xml->hasAttribute ("SD_2_shift"));
    EXPECT_FALSE (xml->hasAttribute ("BANK"));
    EXPECT_EQ (xml->getStringAttribute ("SD_2_smooth_motor_time"), "200");

    auto other = make_master();
    UiLookAndFeel& lf = look_and_feel;
    // Both masters use this look and feel, so the saved state is wiped first. Without this the
    // colour check would pass even if nothing were read.
    lf.colours[8][13] = 0;
    lf.show_values_always.set_value (0.0f);
    other->load_settings();
    EXPECT_EQ (other->find_parameter ("SD_2_smooth_motor_time")->value, 200.0f);
    EXPECT_EQ (other->find_parameter ("SD_2_stereo")->value, 0.0f);
    EXPECT_FALSE (other->get_stereo_pan_list()[0]->get_runtime_info()->enabled);
    // Recording was on when the settings were saved but must not start again with the next
    // session.
    EXPECT_EQ (other->find_parameter ("SD_2_record")->value, 0.0f);
    EXPECT_EQ (other->restore_time_ms, 900);
    EXPECT_EQ (other->get_current_theme_name(), "NIGHT");
    EXPECT_EQ (lf.colours[8][13], 0xff00ff00u);
    // Saved as 1 and reset to 0 above, it stays 0: loading does not bring this setting back.
    EXPECT_EQ (lf.show_values_always.value, 0.0f);
}

TEST_F (ZelindeSettings, BadSettingsKeepDefaults)
{
    master->load_settings();
    // The truncated file breaks off inside an attribute, so its 9 must not be taken as a restore
    // time. The foreign one is well formed and carries known attribute names, but its root tag
    // belongs to the MIDI map, so 10 and 7 are ignored.
    const std::pair<const char*, const char*> files[] = {
        { "garbage", "\xff\xfe not xml" },
        { "truncated", "<?xml version=\"1.0\"?><SETTINGS-1.0 RESTORE_TIME_IN_MS=\"9" },
        { "foreign", "<MIDI-PATCH-1.0 RESTORE_TIME_IN_MS=\"10\" SD_2_smooth_motor_time=\"7\"/>" },
    };
    for (const auto& [label, text] : files)
    {
        ASSERT_TRUE (file ("session.mcfg").replaceWithText (text));
        // A new master for each case, so that nothing from the case before can hide a wrong value.
        auto other = make_master();
        other->load_settings();
        EXPECT_EQ (other->restore_time_ms, 1500) << label;
        EXPECT_EQ (other->find_parameter ("SD_2_smooth_motor_time")->value, 50.0f) << label;
        EXPECT_EQ (other->get_current_theme_name(), "DARK") << label;
    }

    // The root tag is accepted in lower case. The number 1e999 is too large for a double, and the
    // scale factor still has to end at a finite 0.7.
    ASSERT_TRUE (file ("session.mcfg").replaceWithText ("<settings-1.0 SD_2_ui_scale_factor=\"1e999\"/>"));
    auto other = make_master();
    other->load_settings();
    EXPECT_EQ (other->restore_time_ms, 1500);
    EXPECT_FLOAT_EQ (other->find_parameter ("SD_2_ui_scale_factor")->value, 0.7f);
    // The empty name shows that this file was read: it has no LAST_THEME, whereas the refused
    // files above leave DARK in place.
    EXPECT_EQ (other->get_current_theme_name(), "");
}

TEST_F (ZelindeSettings, StoredColoursThatHideTheTextsAreNotTaken)
{
    // A session stored while an unreadable theme was shown: every colour fully transparent.
    juce::XmlElement element (ZelindeSynthData::settings_tag);
    element.setAttribute ("LAST_THEME", "CLEAR");
    ComponentColours clear;
    // Zero has an alpha of 0, so texts drawn with these colours would be invisible.
    for (auto& set : clear.colour_sets)
        for (size_t i = 0; i < SectionColours::num_colours; ++i)
            set[i] = 0;
    UiLookAndFeel::write_colours (clear, element);
    ASSERT_TRUE (file ("session.mcfg").replaceWithText (element.toString()));

    // Starts from the defaults, so taking over even a part of the stored colours would show as a
    // difference.
    look_and_feel.colours = UiLookAndFeel::default_colours();
    master->load_settings();
    EXPECT_EQ (look_and_feel.colours, UiLookAndFeel::default_colours());

    // Readable stored colours are taken as they are.
    auto mine = UiLookAndFeel::default_colours();
    mine[3].area = 0xff203040;
    // The old child has to go before new colours are written, or the element would hold two
    // COLOURS children and a search by name would find the transparent one first. The flag true
    // also deletes the removed child.
    element.removeChildElement (element.getChildByName ("COLOURS"), true);
    UiLookAndFeel::write_colours (mine, element);
    ASSERT_TRUE (file ("session.mcfg").replaceWithText (element.toString()));
    master->load_settings();
    EXPECT_EQ (look_and_feel.colours, mine);
}

TEST_F (ZelindeSettings, StoredRestoreTimesAreLimitedToAMinute)
{
    // The limits are 0 and 60000 ms. The values with eleven digits do not fit into a 32-bit int
    // and still have to land on the nearer limit.
    const std::pair<const char*, int> cases[] = { { "2500", 2500 }, { "99999999999", 60000 }, { "-5", 0 }, { "-99999999999", 0 } };
    for (const auto& [stored, expected] : cases)
    {
        ASSERT_TRUE (file ("session.mcfg").replaceWithText ("<SETTINGS-1.0 RESTORE_TIME_IN_MS=\"" + juce::String (stored) + "\"/>"));
        master->load_settings();
        EXPECT_EQ (master->restore_time_ms, expected) << stored;
    }
}

TEST_F (ZelindeSettings, AnUnreadableSettingsFileIsNotReplaced)
{
    // Without read permission (which root does not need), and as a file that exists but that
    // no one can open for reading (a write-only kernel file, refused to root as well).
    ASSERT_TRUE (file ("session.mcfg").replaceWithText ("<SETTINGS-1.0 SD_2_smooth_motor_time=\"300\"/>"));
    chmod (file ("session.mcfg").getFullPathName().toRawUTF8(), 0);
    // Root can open the file in spite of its mode, and then this part is skipped because nothing
    // would be refused.
    if (! juce::FileInputStream (file ("session.mcfg")).openedOk())
    {
        master->load_settings();
        master->save_settings();
        // Read permission has to come back before the content can be compared.
        chmod (file ("session.mcfg").getFullPathName().toRawUTF8(), 0644);
        EXPECT_EQ (file ("session.mcfg").loadFileAsString(), "<SETTINGS-1.0 SD_2_smooth_motor_time=\"300\"/>");
    }
    chmod (file ("session.mcfg").getFullPathName().toRawUTF8(), 0644);

    const juce::File refused ("/proc/sys/vm/drop_caches");
    // Confirms what the rest relies on: the file exists but cannot be opened for reading. This
    // needs a Linux system with /proc.
    ASSERT_TRUE (refused.existsAsFile());
    ASSERT_FALSE (juce::FileInputStream (refused).openedOk());
    ASSERT_TRUE (file ("session.mcfg").deleteFile());
    ASSERT_TRUE (refused.createSymbolicLink (file ("session.mcfg"), true));
    master->load_settings();
    master->save_settings();
    // Saving must leave the link alone. A save that writes a new file and moves it into place
    // would turn the link into an ordinary file.
    EXPECT_TRUE (file ("session.mcfg").isSymbolicLink());
    EXPECT_EQ (file ("session.mcfg").getLinkedTarget(), refused);
}

namespace
{
// An audio device that supplies its own learn handler. The handler keeps company with the device
// it is given, so it is a member and ends before the base part does.
struct LearnDevice : zel_AudioDeviceManager
{
    explicit LearnDevice (RuntimeNotifyer* n) : zel_AudioDeviceManager (n), handler (nullptr, this) {}
    MIDILearnHandler* get_midi_learn_handler() override { return &handler; }
    MIDILearnHandler handler;
};
} // namespace

TEST_F (ZelindeSettings, MidiMapRoundTripAndBadMaps)
{
    // Declared before the synths that receive its address, so it is destroyed after them.
    LearnDevice device (notifier.get());
    auto with_device = std::make_unique<ZelindeSynthData> (ZelindeSynthData::master_id, &look_and_feel, &device,
                                                           notifier.get(), nullptr, nullptr);
    with_device->find_parameter ("FLT_0_cutoff")->midi_control->set_controller (74, {}, &device);
    // 130 lies above the 127 controllers of plain MIDI and is accepted, while 9999 further down is
    // refused.
    with_device->find_parameter ("SD_2_shift")->midi_control->set_controller (130, "FLT_0_cutoff", &device);
    with_device->write_midi_map();

    auto xml = juce::XmlDocument::parse (file ("patch.midi"));
    ASSERT_NE (xml, nullptr);
    // Two controller numbers and one paired name: the empty name of the cutoff is not written.
    EXPECT_EQ (xml->getNumAttributes(), 3);
    EXPECT_EQ (xml->getIntAttribute ("FLT_0_cutoff_MIDI_NR"), 74);
    EXPECT_EQ (xml->getStringAttribute ("SD_2_shift_MIDI_CTRL"), "FLT_0_cutoff");

    auto reader = std::make_unique<ZelindeSynthData> (ZelindeSynthData::master_id, &look_and_feel, &device,
                                                      notifier.get(), nullptr, nullptr);
    reader->read_midi_map();
    EXPECT_EQ (reader->find_parameter ("FLT_0_cutoff")->midi_control->controller, 74);
    EXPECT_EQ (reader->find_parameter ("SD_2_shift")->midi_control->paired_name, "FLT_0_cutoff");

    // The first three maps are refused as a whole. The last has a valid root tag, but its number
    // is out of range and its paired name comes without a number. The 74 from the good map
    // survives each of them, so reading a map does not clear assignments that it fails to mention.
    for (const char* text : { "garbage <<", "<MIDI-PATCH-1.0 FLT_1_cutoff_MIDI_NR=\"12", "<OTHER FLT_1_cutoff_MIDI_NR=\"12\"/>",
                              "<MIDI-PATCH-1.0 FLT_1_cutoff_MIDI_NR=\"9999\" FLT_2_cutoff_MIDI_CTRL=\"X\"/>" })
    {
        ASSERT_TRUE (file ("patch.midi").replaceWithText (text));
        reader->read_midi_map();
        EXPECT_EQ (reader->find_parameter ("FLT_1_cutoff")->midi_control->controller, -1) << text;
        EXPECT_EQ (reader->find_parameter ("FLT_2_cutoff")->midi_control->controller, -1) << text;
        EXPECT_EQ (reader->find_parameter ("FLT_0_cutoff")->midi_control->controller, 74) << text;
    }
}
