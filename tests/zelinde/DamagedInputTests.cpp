// Damaged state chunks, programs, themes, session and MIDI-map files: each is answered as a failed
// parse, with the instrument and the files as they were, never with a hang or an overrun.
#include "MasterSlotFixture.h"

#include "support/DamagedInputs.h"
#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/files/ZelindeFiles.h"

namespace
{
// Adds to the master fixture a text form of the program for before-and-after comparisons and a
// loop that puts damaged text in place of a real file.
class ZelindeDamagedInput : public zelindetest::MasterSlot
{
protected:
    juce::File data_file (const juce::String& name) { return home.data_root().getChildFile (name); }

    // Written XML plus display name in one string, so a single comparison covers both; what
    // write_to leaves out goes unnoticed.
    juce::String snapshot()
    {
        juce::XmlElement e (ZelindeSynthData::program_tag);
        master->write_to (e);
        return e.toString() + master->program_display_name;
    }

    // Writes each damaged version of the file's real text, runs the reader on it and hands over
    // for the checks; the file itself must come out as it went in.
    template <typename Read, typename Check>
    void forEachDamagedVersion (const juce::File& file, Read read, Check check)
    {
        // Read once, before the first overwrite, so each version is made from the intact text and
        // not from the damage before it. The intact text is not put back, so the file ends up
        // holding the last version.
        const auto real = file.loadFileAsString().toStdString();
        ASSERT_FALSE (real.empty()) << file.getFullPathName();
        for (const auto& damaged : testsupport::damagedVersionsOf (real))
        {
            ASSERT_TRUE (file.replaceWithData (damaged.bytes.data(), damaged.bytes.size()));
            {
                // The inner scope ends the watchdog as soon as the read returns, so its 30 seconds
                // cover one read and not the checks.
                testsupport::HangWatchdog watchdog (file.getFileName().toStdString() + ": " + damaged.label,
                                                    std::chrono::seconds (30));
                read();
            }
            check (damaged.label);
            // Compared as raw bytes, because damaged text need not survive decoding into a string
            // unchanged.
            juce::MemoryBlock after;
            file.loadFileAsData (after);
            EXPECT_EQ (after, juce::MemoryBlock (damaged.bytes.data(), damaged.bytes.size())) << damaged.label;
        }
    }
};
} // namespace

TEST_F (ZelindeDamagedInput, StateChunksFailToParseAndKeepTheSound)
{
    ZelindeAudioProcessor p;
    // A value set by hand, so that a chunk applied in part would show at the end as another
    // cutoff.
    p.get_synth_data()->find_parameter ("FLT_0_cutoff")->set_value (0.33f);
    testsupport::expectDamagedChunksFailToParse (p);
    EXPECT_FLOAT_EQ (p.get_synth_data()->find_parameter ("FLT_0_cutoff")->value, 0.33f);
}

TEST_F (ZelindeDamagedInput, SeededMutationsOfARealChunk)
{
    ZelindeAudioProcessor p;
    p.get_synth_data()->find_parameter ("FLT_0_cutoff")->set_value (0.41f);
    testsupport::expectMutatedChunksSurvive (p, 300, 2803);
}

TEST_F (ZelindeDamagedInput, ProgramFiles)
{
    master->load_default();
    master->find_parameter ("FLT_0_cutoff")->set_value (0.27f);
    ASSERT_TRUE (master->save_to_file ("A", "DAMAGED"));
    // The file holds 0.27 and the live program now 0.61, so a failed load that still took the
    // cutoff would change the snapshot.
    master->find_parameter ("FLT_0_cutoff")->set_value (0.61f);
    const auto before = snapshot();

    forEachDamagedVersion (get_program_file ("A", "DAMAGED"),
                           [&] { EXPECT_FALSE (master->load_from_file ("A", "DAMAGED")); },
                           [&] (const std::string& label) { EXPECT_EQ (snapshot(), before) << label; });
}

TEST_F (ZelindeDamagedInput, ThemeFiles)
{
    ASSERT_TRUE (master->save_theme ("DAMAGED"));
    // Set after the save, so a reader that brought the saved colours back before failing would
    // overwrite this entry.
    look_and_feel.colours[0][0] = 0xff123456u;
    const auto colours = look_and_feel.colours;
    const auto theme = master->get_current_theme_name();

    forEachDamagedVersion (master->get_theme_file ("DAMAGED"),
                           [&] { EXPECT_FALSE (master->load_theme ("DAMAGED")); },
                           [&] (const std::string& label)
                           {
                               EXPECT_EQ (look_and_feel.colours, colours) << label;
                               EXPECT_EQ (master->get_current_theme_name(), theme) << label;
                           });
}

TEST_F (ZelindeDamagedInput, SessionAndMidiMapFiles)
{
    master->load_settings();
    master->find_parameter ("SD_2_smooth_motor_time")->set_value (300.0f);
    master->find_parameter ("FLT_0_cutoff")->midi_control->set_controller (74, {}, nullptr);
    master->save_settings();
    master->write_midi_map();

    forEachDamagedVersion (data_file ("session.mcfg"),
                           [&] { make_master()->load_settings(); },
                           [&] (const std::string& label)
                           {
                               // A further new instance, since the one made for the read is not
                               // kept. Had a damaged session been applied, the motor time would
                               // come out as 300 instead of 50.
                               auto other = make_master();
                               other->load_settings();
                               EXPECT_EQ (other->restore_time_ms, 1500) << label;
                               EXPECT_EQ (other->find_parameter ("SD_2_smooth_motor_time")->value, 50.0f) << label;
                           });

    // Here the reader works on the master that already holds controller 74, so a failed read has
    // to leave an existing assignment in place.
    forEachDamagedVersion (data_file ("patch.midi"),
                           [&] { master->read_midi_map(); },
                           [&] (const std::string& label)
                           { EXPECT_EQ (master->find_parameter ("FLT_0_cutoff")->midi_control->controller, 74) << label; });
}
