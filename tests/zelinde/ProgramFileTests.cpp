/*
 * Checks how a synth program travels between live parameters, an XML element and a file in bank A.
 * The tests change parameters on the fixture's master, write them out, and read them back either
 * one parameter at a time or as a whole program. A stored program holds the differences from the
 * init values plus a fixed envelope of morph data, so reading has to supply whatever is absent.
 * Input that cannot be read must leave both the synth and the file on disk as they were. The
 * remaining tests cover the default program, the MIDI assignment attributes and the number
 * helpers.
 */
#include "MasterSlotFixture.h"

#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/files/ZelindeFiles.h"

namespace
{
class ZelindeProgramFile : public zelindetest::MasterSlot
{
protected:
    juce::File program_file (const juce::String& name) { return get_program_file ("A", name); }

    // Every value and amount of the master and its copies, for "nothing changed" checks.
    juce::String snapshot()
    {
        // The display name is appended to the XML so that a refused load that still changes the
        // title is noticed too.
        juce::XmlElement e (ZelindeSynthData::program_tag);
        master->write_to (e);
        return e.toString() + master->program_display_name;
    }
};
} // namespace

TEST_F (ZelindeProgramFile, InitProgramWritesOnlyTheMorphEnvelope)
{
    juce::XmlElement e (ZelindeSynthData::program_tag);
    master->write_to (e);
    // Eight attributes and eight children make one left and one right entry for each of the four
    // morph slots. Parameters still at their init values add nothing.
    EXPECT_EQ (e.getNumAttributes(), 8);
    EXPECT_EQ (e.getNumChildElements(), 8);
    EXPECT_EQ (e.getAttributeName (0), "left_morph_source_0");
    EXPECT_EQ (e.getAttributeName (1), "right_morph_source_0");
    EXPECT_EQ (e.getChildElement (0)->getTagName(), "LeftMorphData_0");
    EXPECT_EQ (e.getChildElement (7)->getTagName(), "RightMorphData_3");
}

TEST_F (ZelindeProgramFile, RoundTripWritesOnlyChangesInTheStoredNumberForm)
{
    param ("FLT_0_cutoff").set_value (0.688f);
    param ("FLT_0_cutoff").set_modulation_amount (-1.0f);
    param ("FLT_2_filter_type").set_value (6.0f);
    param ("ARP_2_is_on").set_value_silent (0.0f);
    param ("SD_2_speed").set_value_silent (140.0f);
    master->get_left_copy (3)->find_parameter ("ARP_2_tune_4")->set_value_silent (-12.0f);
    master->right_source_names.set (2, "PAD WARM");

    ASSERT_TRUE (master->save_to_file ("A", "ROUND TRIP"));
    auto xml = juce::XmlDocument::parse (program_file ("ROUND TRIP"));
    ASSERT_NE (xml, nullptr);
    // The float 0.688 is written with the digits of its double value, so reading gives the same
    // float back. Whole numbers such as -1 and 6 get no decimals.
    EXPECT_EQ (xml->getStringAttribute ("FLT_0_cutoff"), "0.68800002336502075195");
    EXPECT_EQ (xml->getStringAttribute ("FLT_0_cutoff_mod"), "-1");
    EXPECT_EQ (xml->getStringAttribute ("FLT_2_filter_type"), "6");
    EXPECT_EQ (xml->getStringAttribute ("ARP_2_is_on"), "0");
    EXPECT_FALSE (xml->hasAttribute ("FLT_1_cutoff"));
    EXPECT_FALSE (xml->hasAttribute ("FLT_0_adsr_lfo_mix_mod"));
    // Five attributes come from the edits on the master: cutoff, its amount, filter type,
    // arpeggiator switch and speed. The other eight are the morph source names. The tune edited on
    // left copy 3 is not counted here, because it goes into that copy's child element.
    EXPECT_EQ (xml->getNumAttributes(), 5 + 8);
    EXPECT_EQ (xml->getChildByName ("LeftMorphData_3")->getStringAttribute ("ARP_2_tune_4"), "-12");
    EXPECT_EQ (xml->getStringAttribute ("right_morph_source_2"), "PAD WARM");

    const auto text = program_file ("ROUND TRIP").loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    // A fresh master has none of the edits above, so the values checked on it have to come from
    // the file.
    auto other = make_master();
    ASSERT_TRUE (other->load_from_file ("A", "ROUND TRIP"));
    EXPECT_FLOAT_EQ (other->find_parameter ("FLT_0_cutoff")->value, 0.688f);
    EXPECT_EQ (other->find_parameter ("FLT_0_cutoff")->modulation, -1.0f);
    EXPECT_EQ (other->find_parameter ("SD_2_speed")->value, 140.0f);
    EXPECT_EQ (other->get_left_copy (3)->find_parameter ("ARP_2_tune_4")->value, -12.0f);
    EXPECT_EQ (other->right_source_names[2], "PAD WARM");
    // Loading updates program_value along with the live value.
    EXPECT_FLOAT_EQ (other->find_parameter ("FLT_0_cutoff")->info->program_value, 0.688f);
    EXPECT_TRUE (other->program_read.load());
}

TEST_F (ZelindeProgramFile, ReadingClampsSnapsAndFallsBack)
{
    juce::XmlElement e ("veldrina");
    // Values are held to the parameter's range: 7.5 becomes 1 and -3 becomes 0, while text that is
    // no number reads as 0. Amounts are held to -1 and 1, and 0.000001 snaps to exactly 0.
    e.setAttribute ("FLT_0_cutoff", "7.5");
    e.setAttribute ("FLT_0_resonance", "not a number");
    e.setAttribute ("FLT_1_cutoff", "-3");
    e.setAttribute ("FLT_0_cutoff_mod", "0.000001");
    e.setAttribute ("FLT_1_cutoff_mod", "2.5");
    e.setAttribute ("FLT_2_cutoff_mod", "-7");
    // This parameter takes no modulation, so the stored 0.5 has to be ignored and the marker
    // no_modulation kept.
    e.setAttribute ("FLT_0_adsr_lfo_mix_mod", "0.5");
    e.setAttribute ("SOMETHING_ELSE", "1");
    ASSERT_TRUE (ZelindeSynthData::is_program_tag (e));
    // Moves the value away from its init value first, otherwise a skipped parameter would look the
    // same as one reset to -0.9.
    param ("FLT_0_adsr_lfo_mix").set_value_silent (0.3f);
    // Parameter by parameter: read_from would then blend the morphed ones from their sources.
    for (auto* p : master->get_program_parameters())
        read_parameter (e, *p);

    EXPECT_EQ (param ("FLT_0_cutoff").value, 1.0f);
    EXPECT_EQ (param ("FLT_0_resonance").value, 0.0f);
    EXPECT_EQ (param ("FLT_1_cutoff").value, 0.0f);
    EXPECT_EQ (param ("FLT_0_cutoff").modulation, 0.0f);
    EXPECT_EQ (param ("FLT_1_cutoff").modulation, 1.0f);
    EXPECT_EQ (param ("FLT_2_cutoff").modulation, -1.0f);
    EXPECT_EQ (param ("FLT_0_adsr_lfo_mix").modulation, Parameter::no_modulation);
    EXPECT_FLOAT_EQ (param ("FLT_0_adsr_lfo_mix").value, -0.9f); // missing: the init value

    // The element names no morph source, so the name falls back to FACTORY DEFAULT. The null call
    // after it has no expectation of its own: it just has to return.
    master->read_from (&e);
    EXPECT_EQ (master->left_source_names[0], "FACTORY DEFAULT");
    master->read_from (nullptr);
}

TEST_F (ZelindeProgramFile, BadFilesChangeNothingAndAreNotRewritten)
{
    master->load_default();
    const auto before = snapshot();
    auto folder = get_bank_folder ("A");

    const juce::String good_text = [this] {
        juce::XmlElement e (ZelindeSynthData::program_tag);
        master->write_to (e);
        return e.toString();
    }();
    // Each entry fails in a different way: no XML at all, a document cut before its closing tag,
    // well-formed XML with a foreign root tag, and a file of zero length.
    const std::pair<const char*, juce::String> bad[] = {
        { "GARBAGE", "\x01\x02 this is not xml" },
        { "TRUNCATED", good_text.substring (0, good_text.length() / 2) },
        { "THEME", "<?xml version=\"1.0\"?><THEME-1.0/>" },
        { "EMPTY", "" },
    };
    for (const auto& [name, text] : bad)
    {
        ASSERT_TRUE (folder.getChildFile (juce::String (name) + ".mlprog").replaceWithText (text));
        EXPECT_FALSE (master->load_from_file ("A", name)) << name;
        EXPECT_EQ (snapshot(), before) << name;
        EXPECT_EQ (folder.getChildFile (juce::String (name) + ".mlprog").loadFileAsString(), text) << name;
    }
    EXPECT_FALSE (master->load_from_file ("A", "MISSING"));
    EXPECT_EQ (snapshot(), before);
}

TEST_F (ZelindeProgramFile, ArpeggiatorAlwaysSwitchesAndTheDefault)
{
    param ("SD_2_arp_ON_always").set_value (1.0f);
    param ("SD_2_arp_OFF_always").set_value (1.0f);
    param ("ARP_2_is_on").set_value (1.0f);
    juce::XmlElement e (ZelindeSynthData::program_tag);
    master->write_to (e);
    // The last call above switched the arpeggiator on, yet 0 is stored, because both always
    // switches are set when the program is written.
    EXPECT_EQ (e.getStringAttribute ("ARP_2_is_on"), "0");

    master->load_default();
    EXPECT_EQ (master->program_display_name, "FACTORY DEFAULT (SCRATCH)");
    // The default program belongs to no bank entry, so the index is -1, the same as on a new
    // master.
    EXPECT_EQ (master->get_current_program(), -1);
    EXPECT_EQ (param ("FLT_0_filter_type").value, 6.0f);
    EXPECT_EQ (param ("FLT_0_filter_type").info->factory_default_value, 6.0f);
    EXPECT_FLOAT_EQ (param ("FLT_1_pan").info->factory_default_modulation, -0.5f);
    EXPECT_EQ (param ("SD_2_volume").value, 0.5f);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ (master->left_source_names[n], "USER");
}

TEST_F (ZelindeProgramFile, MidiAssignmentAttributes)
{
    auto& p = param ("FLT_0_cutoff");
    juce::XmlElement e ("MAP");
    p.midi_control->paired_name = "FLT_0_resonance";
    write_midi_assignment (e, p);
    // With no controller set, the number attribute is left out but the paired name is still
    // written.
    EXPECT_FALSE (e.hasAttribute ("FLT_0_cutoff_MIDI_NR"));
    EXPECT_EQ (e.getStringAttribute ("FLT_0_cutoff_MIDI_CTRL"), "FLT_0_resonance");

    juce::XmlElement only_ctrl ("MAP");
    only_ctrl.setAttribute ("FLT_1_cutoff_MIDI_CTRL", "X");
    read_midi_assignment (only_ctrl, param ("FLT_1_cutoff"), nullptr);
    // Reading is stricter than writing: a paired name without a controller number is dropped, so
    // no half assignment remains.
    EXPECT_EQ (param ("FLT_1_cutoff").midi_control->controller, -1);
    EXPECT_TRUE (param ("FLT_1_cutoff").midi_control->paired_name.isEmpty());
}

TEST (ZelindeRanges, SnappedClamps)
{
    // Values within a tiny distance of the limit become exactly the limit, which lets later code
    // compare with ==. Here 0.000005 turns into 0, while 0.5 passes unchanged.
    EXPECT_EQ (clamp_min_snapped (0.000005f, 0.0f), 0.0f);
    EXPECT_EQ (clamp_min_snapped (0.5f, 0.0f), 0.5f);
    EXPECT_EQ (clamp_max_snapped (0.999995f, 1.0f), 1.0f);
    EXPECT_EQ (format_stored_number (-1.0), "-1");
    EXPECT_EQ (format_stored_number ((double) 0.688f), "0.68800002336502075195");
}
