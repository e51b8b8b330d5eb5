// The settings file shared by every instance, and the MIDI controller mapping it stores.
#include "PatchTestSupport.h"

using namespace patchtest;

namespace juce
{
// JUCE's Linux message pump for one message; tests have no modal loops to run the queue.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// Attribute names in the order the Settings element must carry them. They are compared index by
// index, so a reordered, added or dropped setting needs a change here and in the 25 that
// FirstInstanceWritesTheDefaults counts to.
const char* const settingsOrder[] = {
    "PresetRootFolder", "WavetableRootFolder", "WavRootFolder", "TuningFile", "ModWheelPermaLink",
    "MidiKeyboardCharLayout", "MidiKeyboardBaseOctave", "PluginWidth", "PluginHeight", "Skin", "UIFontSize",
    "WavetableMode", "DisableOpenGLGFX", "MPEMode", "BendRange", "PresetBrowserSortColumn",
    "PresetBrowserSortForward", "TogglePerspectiveDisplay_Osc1", "TogglePerspectiveDisplay_Osc2",
    "TogglePerspectiveDisplay_Osc3", "TogglePerspectiveDisplay_Osc4", "WTEditorDrawMode", "WTEditorGridMode",
    "WTEditorBinMode", "WTEditorBinEditMode" };

// Gives -1 for an unknown id, the same number the processor reports for an unmapped controller. A
// misspelt id would therefore compare equal to "no mapping".
int parameterIndexOf (ZIRKAudioProcessor& p, const juce::String& id)
{
    auto* parameter = p.getParameterTree().getParameter (id);
    return parameter != nullptr ? parameter->getParameterIndex() : -1;
}

// Renders one 64-sample stereo block with a single controller message on channel 1 at its first
// sample. The block is processed before the call returns, so the tests can check the mapping's
// effect right away.
void sendController (ZIRKAudioProcessor& p, int controller, int value)
{
    juce::AudioBuffer<float> buffer (2, 64);
    // JUCE leaves a new buffer's samples undefined, so it is cleared before the processor sees it.
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, value), 0);
    p.processBlock (buffer, midi);
}
} // namespace

TEST (NebulorSettingsFile, FirstInstanceWritesTheDefaults)
{
    // Declared before the processor, so it exists when the constructor looks for the settings file
    // and is destroyed after the processor.
    ScopedHome home;
    auto p = makeProcessor();

    const auto file = home.settingsFile();
    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();
    // Checked on the raw text, because a parsed document no longer shows which line endings were
    // written.
    EXPECT_EQ (text.indexOfChar ('\r'), -1);

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "ZIRKNebulorSettingsV1.000");
    ASSERT_EQ (xml->getNumChildElements(), 3);

    auto* settings = xml->getChildByName ("Settings");
    ASSERT_NE (settings, nullptr);
    ASSERT_EQ (settings->getNumAttributes(), 25);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ (settings->getAttributeName (i), settingsOrder[i]);
    EXPECT_EQ (settings->getStringAttribute ("PresetRootFolder"),
               home.root.getChildFile ("Documents/Nebulor2/Presets").getFullPathName());
    EXPECT_EQ (settings->getStringAttribute ("PluginWidth"), "1420");
    EXPECT_EQ (settings->getStringAttribute ("PluginHeight"), "820");
    EXPECT_EQ (settings->getStringAttribute ("Skin"), "3");
    EXPECT_EQ (settings->getStringAttribute ("MidiKeyboardBaseOctave"), "2");
    EXPECT_EQ (settings->getStringAttribute ("ModWheelPermaLink"), "1");
    // Flags are stored as "X" for on and as an empty attribute for off. The attribute is present
    // in both cases, which keeps the count at 25.
    EXPECT_EQ (settings->getStringAttribute ("PresetBrowserSortForward"), "X");
    EXPECT_EQ (settings->getStringAttribute ("DisableOpenGLGFX"), "");
    EXPECT_TRUE (home.root.getChildFile ("Documents/Nebulor2/Tables").isDirectory());

    EXPECT_EQ (xml->getChildByName ("PresetData")->getNumChildElements(), 0);
    auto* mapping = xml->getChildByName ("MIDIMapping");
    auto* cc = mapping->getChildByName ("ControllerCC");
    // An unassigned controller is written as "---" rather than left out, so there are 128
    // attributes whatever the mapping holds.
    ASSERT_EQ (cc->getNumAttributes(), 128);
    EXPECT_EQ (cc->getStringAttribute ("CC5"), "m_fPortamento");
    EXPECT_EQ (cc->getStringAttribute ("CC111"), "m_fMasterVolumedB");
    EXPECT_EQ (cc->getStringAttribute ("CC7"), "---");
    for (auto* bank : { "ProgramChangeBankA", "ProgramChangeBankB", "ProgramChangeBankC", "ProgramChangeBankD" })
        EXPECT_EQ (mapping->getChildByName (bank)->getNumAttributes(), 0) << bank;
}

TEST (NebulorSettingsFile, ValuesAreReadLenientlyAndWrittenBack)
{
    ScopedHome home;
    juce::String banks;
    // The names count down while the values count up: i = 0 gives Prog199="USR0" and i = 199 gives
    // Prog0="USR199". This shows whether a bank is filled by position or by the number in the
    // name.
    for (int i = 0; i < 200; ++i)
        banks << " Prog" << (199 - i) << "=\"USR" << i << "\"";

    // Folder and file must be in place before makeProcessor, since the values are expected right
    // after construction.
    home.settingsFile().getParentDirectory().createDirectory();
    home.settingsFile().replaceWithText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ZIRKNebulorSettingsV1.000>\r\n"
        "<Settings PluginHeight=\"1000\" PluginWidth=\"5\" WTEditorGridMode=\"9\" WTEditorBinEditMode=\"-3\""
        " WTEditorDrawMode=\"abc\" DisableOpenGLGFX=\"x\" Skin=\"12\" MidiKeyboardBaseOctave=\"  3oct\""
        " BendRange=\"24\" TogglePerspectiveDisplay_Osc3=\"X\" UnknownKey=\"7\"/>\r\n"
        "<PresetData><Favorites><Favorites PresetID=\"USR001\"/><Favorites PresetID=\"USR002\" Favorite=\"9\"/>"
        "</Favorites><Stars><Stars PresetID=\"USR003\" Ranking=\"4\"/><Stars PresetID=\"USR004\" Ranking=\"0\"/>"
        "</Stars></PresetData>\r\n"
        "<MIDIMapping><ControllerCC CC5=\"m_fNoSuchParameter\" CC7=\"m_fPortamento\" CC200=\"m_fPortamento\"/>"
        "<ProgramChangeBankB" + banks + "/></MIDIMapping>\r\n</ZIRKNebulorSettingsV1.000>\r\n");

    auto p = makeProcessor();
    EXPECT_EQ (p->getErrorCode(), 0);
    EXPECT_EQ (p->getPluginHeight(), 1000);
    // The stored width of 5 is not used. The width follows the height in the ratio of the default
    // size: 1000 * 1420 / 820 = 1731.7, cut to 1731.
    EXPECT_EQ (p->getPluginWidth(), 1731);
    // Numbers outside the range go to the nearest limit, 9 to 6 here and -3 to 0 below, while text
    // without digits such as "abc" reads as 0.
    EXPECT_EQ (p->getWTEditorGridMode(), 6);
    EXPECT_EQ (p->getWTEditorBinEditMode(), 0);
    EXPECT_EQ (p->getWTEditorDrawMode(), 0);
    // Only a capital "X" counts as on, so the stored "x" leaves OpenGL enabled.
    EXPECT_FALSE (p->isOpenGLDisabled());
    EXPECT_EQ (p->getSkinIndex(), 3);
    // Leading blanks and trailing text are tolerated: "  3oct" reads as 3.
    EXPECT_EQ (p->getMidiKeyboardBaseOctave(), 3);
    EXPECT_EQ (p->getBendRange(), 24);
    // The index counts from zero, so 2 stands for the attribute ending in Osc3.
    EXPECT_TRUE (p->getPerspectiveDisplay (2));

    auto& library = p->getPresetData();
    // An entry without a Favorite attribute belongs to list 0. List number 9 is not accepted, so
    // USR002 does not show up there.
    EXPECT_TRUE (library.isInFavorites ("USR001", 0));
    EXPECT_FALSE (library.isInFavorites ("USR002", 9));
    EXPECT_EQ (library.getStars ("USR003"), 4);
    const auto bank = library.getProgramChangeBank (1);
    // Of the 200 entries the first 128 are kept in document order. The first is Prog199, so slot 0
    // holds USR0; going by the names it would hold USR199.
    ASSERT_EQ (bank.size(), 128);
    EXPECT_EQ (bank[0], "USR0");

    // A parameter name that does not exist leaves its controller unmapped and does not disturb the
    // valid entry for controller 7.
    EXPECT_EQ (p->getMidiMappingParameterIndex (5), -1);
    EXPECT_EQ (p->getMidiMappingParameterIndex (7), parameterIndexOf (*p, "m_fPortamento"));

    // Written back and read by the next instance: the same values, zero stars left out.
    ASSERT_TRUE (p->writeSettingsToFile());
    auto written = juce::parseXML (home.settingsFile());
    ASSERT_NE (written, nullptr);
    // USR004 was stored with a ranking of 0, so only USR003 is left in the list.
    EXPECT_EQ (written->getChildByName ("PresetData")->getChildByName ("Stars")->getNumChildElements(), 1);
    EXPECT_EQ (written->getChildByName ("MIDIMapping")->getChildByName ("ControllerCC")->getStringAttribute ("CC7"),
               "m_fPortamento");

    auto q = makeProcessor();
    EXPECT_EQ (q->getPluginWidth(), 1731);
    EXPECT_EQ (q->getWTEditorGridMode(), 6);
    EXPECT_EQ (q->getMidiMappingParameterIndex (7), parameterIndexOf (*q, "m_fPortamento"));
    EXPECT_EQ (q->getPresetData().getProgramChangeBank (1), bank);
    EXPECT_EQ (q->getPresetData().getStars ("USR003"), 4);
}

TEST (NebulorSettingsFile, UnparsableFileIsReportedAndForeignRootIgnored)
{
    ScopedHome home;
    home.settingsFile().getParentDirectory().createDirectory();
    // The text ends inside a tag, so parsing itself fails and the constructor leaves code 13
    // behind.
    home.settingsFile().replaceWithText ("<ZIRKNebulorSettingsV1.000><Settings Skin=\"1\"");
    auto p = makeProcessor();
    EXPECT_EQ (p->getErrorCode(), 13);

    home.settingsFile().replaceWithText ("<OtherSettings><Settings Skin=\"1\"/></OtherSettings>");
    // Without this the 13 from construction would still be set, and the check for 0 below could
    // not tell whether the foreign root raised an error.
    p->clearErrorState();
    EXPECT_FALSE (p->readSettingsFromFile());
    EXPECT_EQ (p->getErrorCode(), 0);
    // Controller 5 drives portamento in a file of defaults. Neither of the two reads delivered a
    // mapping, so it is still unassigned here.
    EXPECT_EQ (p->getMidiMappingParameterIndex (5), -1);
}

TEST (NebulorSettingsFile, FallbackInTheInstallationFolderIsReadThenMovedToTheUserFolder)
{
    ScopedHome home;
    const auto fallback = home.root.getChildFile ("Install/ZIRKnebulorSettings.xml");
    fallback.getParentDirectory().createDirectory();
    fallback.replaceWithText ("<ZIRKNebulorSettingsV1.000><Settings PluginHeight=\"410\"/></ZIRKNebulorSettingsV1.000>");

    auto p = makeProcessor();
    // The fallback's value is in force as soon as the constructor returns, before any message has
    // been dispatched.
    EXPECT_EQ (p->getPluginHeight(), 410);
    // The user's file is written later from the message queue. Each round handles at most one
    // message and sleeps 5 ms, so the wait ends when the file appears or after about one second.
    for (int i = 0; i < 200 && ! home.settingsFile().existsAsFile(); ++i)
    {
        juce::dispatchNextMessageOnSystemQueue (true);
        juce::Thread::sleep (5);
    }
    ASSERT_TRUE (home.settingsFile().existsAsFile());
    EXPECT_TRUE (home.settingsFile().loadFileAsString().contains ("PluginHeight=\"410\""));
}

TEST (NebulorMidiMapping, ControllersDriveMappedParametersAndLearnAssignsThem)
{
    ScopedHome home;
    auto p = makeProcessor();
    // The block size matches the 64 samples that sendController renders.
    p->prepareToPlay (48000.0, 64);
    const int volume = parameterIndexOf (*p, "m_fMasterVolumedB");
    const int portamento = parameterIndexOf (*p, "m_fPortamento");
    EXPECT_EQ (p->getMidiMappingParameterIndex (111), volume);
    EXPECT_EQ (p->getMidiMappingController (portamento), 5);

    sendController (*p, 111, 64);
    // Controller values are divided by 127 to give the normalised parameter value, so 64 becomes
    // about 0.504.
    EXPECT_NEAR (paramValue (*p, "m_fMasterVolumedB"), 64.0f / 127.0f, 1.0e-6f);
    sendController (*p, 30, 127);   // unmapped: nothing

    // Learn: the first message assigns and changes nothing, the next one drives the parameter.
    const float before = paramValue (*p, "m_fPortamento");
    p->setMidiLearnParameter (portamento, "portamentoKnob");
    sendController (*p, 20, 90);
    EXPECT_EQ (p->getMidiMappingParameterIndex (20), portamento);
    EXPECT_EQ (paramValue (*p, "m_fPortamento"), before);
    // Learning ends by itself with the first message, otherwise the next controller moved would be
    // assigned too.
    EXPECT_EQ (p->getMidiLearnParameterIndex(), -1);
    // Controllers 5 and 20 both drive portamento now, and the lookup from parameter to controller
    // still answers 5.
    EXPECT_EQ (p->getMidiMappingController (portamento), 5);
    sendController (*p, 20, 127);
    EXPECT_FLOAT_EQ (paramValue (*p, "m_fPortamento"), 1.0f);

    // The parameter index was already there after the audio block. The control's id is looked up
    // after this call, which completes the assignment.
    p->completePendingMidiLearn();
    EXPECT_EQ (p->getMidiMappingParameterId (20), "portamentoKnob");

    // A control without a parameter gets the value as a target for the editor.
    p->setMidiLearnParameter (MidiMappingEntry::NoParameterTarget, "zoomSlider");
    sendController (*p, 21, 0);
    p->completePendingMidiLearn();
    sendController (*p, 21, 127);
    EXPECT_TRUE (p->isMidiControlTargetPending());
    EXPECT_EQ (p->getMidiControlTargetId(), "zoomSlider");
    EXPECT_FLOAT_EQ (p->getMidiControlTargetValue(), 1.0f);

    // Forgetting goes by the control's id, so only controller 20 loses its assignment. Controller
    // 5 drives the same parameter but was not learned from that control.
    p->forgetMidiMapping ("portamentoKnob");
    EXPECT_EQ (p->getMidiMappingParameterIndex (20), -1);
    EXPECT_EQ (p->getMidiMappingParameterIndex (5), portamento);

    // Stored as ids and read back as parameter indexes only.
    ASSERT_TRUE (p->writeSettingsToFile());
    auto q = makeProcessor();
    EXPECT_EQ (q->getMidiMappingParameterIndex (111), volume);
    // The zoom slider's assignment has no parameter behind it, so it does not come back as a
    // mapped index.
    EXPECT_EQ (q->getMidiMappingParameterIndex (21), -1);
    EXPECT_EQ (q->getMidiMappingParameterId (111), "");
}

TEST (NebulorSettingsFile, AFailedWriteIsReported)
{
    ScopedHome home;
    auto p = makeProcessor();
    ASSERT_TRUE (home.settingsFile().existsAsFile());

    // The user folder turned into a file: nothing can be written below it.
    home.settingsFile().getParentDirectory().deleteRecursively();
    home.settingsFile().getParentDirectory().replaceWithText ("in the way");
    // Reported by the error code alone: a plug-in prints nothing into its host's console.
    testing::internal::CaptureStderr();
    p->setPluginSize (1000, 600);
    EXPECT_FALSE (p->writeSettingsToFile());
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ (p->getErrorCode(), 12);
    EXPECT_EQ (home.settingsFile().getParentDirectory().loadFileAsString(), "in the way");
}

TEST (NebulorEditorServices, SettersLimitTheirValuesAndRaiseRequests)
{
    ScopedHome home;
    auto p = makeProcessor();

    const std::pair<int, int> mpe[] = { { 5, 2 }, { -3, 0 }, { 1, 1 } };
    for (auto& [in, out] : mpe)
    {
        p->setMPEMode (in);
        EXPECT_EQ (p->getMPEMode(), out) << in;
    }
    // In mode 0 the preset's own flag decides, so MPE becomes active with the flag set. Mode 2
    // keeps it off in spite of the flag.
    p->setMPEMode (0);
    auto mpeElement = p->getPresetData().copyCurrentPreset();
    mpeElement.mpePreset = true;
    p->getPresetData().setCurrentPreset (mpeElement);
    EXPECT_TRUE (p->isMPEActive());
    p->setMPEMode (2);
    EXPECT_FALSE (p->isMPEActive());

    EXPECT_EQ (p->getModDestinationIndex ("m_fNoSuchParameter"), -1);
    EXPECT_EQ (p->getParameterIDForModDestination (100000), "");
    const auto id = p->getParameterIDForModDestination (1);
    ASSERT_TRUE (id.isNotEmpty());
    EXPECT_EQ (p->getModDestinationIndex (id), 1);

    // Clears requests raised by construction and the earlier setters, so the one seen below must
    // come from setBendRange.
    p->clearUIUpdateRequest();
    p->setBendRange (12);
    EXPECT_EQ (p->getBendRange(), 12);
    EXPECT_TRUE (p->isUIUpdateRequested());
    EXPECT_TRUE (p->getUIUpdateRequest().all);
    EXPECT_FALSE (p->getUIUpdateRequest().matrix);

    // Portamento is first set from text, so the 0.5 at the end has to come from the last call. The
    // unknown id in between must be passed over without harm.
    p->setParameterText ("m_fPortamento", "0", true);
    p->setParameterValue ("m_fNoSuchParameter", 0.5f);
    p->setParameterValue ("m_fPortamento", 0.5f);
    EXPECT_FLOAT_EQ (paramValue (*p, "m_fPortamento"), 0.5f);

    EXPECT_TRUE (p->getVersionString().startsWith ("v3.5.0 "));
    EXPECT_TRUE (p->getVersionString().endsWith (" v"));
}

TEST (NebulorSettingsFile, ARescanKeepsSettingsThatAreNotWrittenYet)
{
    ScopedHome home;
    auto p = makeProcessor();
    auto& library = p->getPresetData();
    // The first scan is done before the edits, so the one after them is a repeat scan.
    library.reloadPresetArray (true);

    // Changed in memory with the settings write still pending, as right after a user's edit.
    const int skin = (p->getSkinIndex() + 1) % ZIRKAudioProcessor::numSkins;
    p->setSkinIndex (skin);
    p->setBendRange (7);

    // If this scan took the settings from the file again, the skin and bend range set above would
    // be lost.
    library.reloadPresetArray (true);

    EXPECT_EQ (p->getSkinIndex(), skin);
    EXPECT_EQ (p->getBendRange(), 7);
}
