// The hosted Zelinde reads and writes its user files below ZELINDE_HOME: point it at a
// scratch folder before any bundle is loaded, so the hosting tests never touch the real home.
#include <gtest/gtest.h>

#include "HostedPluginAccess.h"
#include "PlugHost.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <unistd.h>

namespace
{
// One folder per test process: ctest runs the hosting tests side by side.
juce::File scratch_home()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getChildFile ("zelinde-host-tests")
        .getChildFile (juce::String ((int) getpid()));
}

struct ScratchHome
{
    ScratchHome()
    {
        scratch_home().deleteRecursively();
        scratch_home().createDirectory();
        setenv ("ZELINDE_HOME", scratch_home().getFullPathName().toRawUTF8(), 1);
    }
    ~ScratchHome() { scratch_home().deleteRecursively(); }
} scratch;

// The instrument's own program XML inside the host's saved state: every attribute by name.
std::map<juce::String, juce::String> program_attributes (juce::AudioPluginInstance& plugin)
{
    std::map<juce::String, juce::String> result;
    if (auto xml = hostaccess::instrumentStateXml (plugin))
        for (int a = 0; a < xml->getNumAttributes(); ++a)
            result[xml->getAttributeName (a)] = xml->getAttributeValue (a);
    return result;
}
} // namespace

TEST (ZelindeHosted, FirstLoadInstallsTheFactoryContentAndOffersItsPrograms)
{
    plughost::Host host;
    juce::String error;
    auto plugin = host.load (juce::File (ZELINDE_BUNDLE), 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto root = scratch_home().getChildFile ("AppData/Tarvolt/Zelinde");
    EXPECT_EQ (root.getChildFile ("version.cfg").loadFileAsString(), "1.1");
    EXPECT_EQ (plugin->getNumPrograms(), 144); // and the scratch sound, last
    EXPECT_NE (plugin->getProgramName (0), "ERROR");
    plugin.reset();
    EXPECT_TRUE (root.getChildFile ("session.mcfg").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("patch.midi").existsAsFile());
}

TEST (ZelindeHosted, ShowsTheHostTableAndPlays)
{
    plughost::Host host;
    juce::String error;
    auto plugin = host.load (juce::File (ZELINDE_BUNDLE), 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    // The instrument's own parameters come first, in the fixed host order with "_MOD" twins.
    const auto parameters = plughost::listParameters (*plugin);
    ASSERT_GT (parameters.size(), 300u);
    EXPECT_EQ (parameters[0].name, "CFG SHIFT");
    EXPECT_EQ (parameters[1].name, "OSC1 KeySync");
    bool found_cutoff = false;
    for (size_t i = 0; i + 1 < parameters.size(); ++i)
        if (parameters[i].name == "F1 Cutoff")
        {
            found_cutoff = true;
            EXPECT_EQ (parameters[i + 1].name, "F1 Cutoff_MOD");
        }
    EXPECT_TRUE (found_cutoff);

    plugin->prepareToPlay (48000.0, 512);
    const auto audio = plughost::render (*plugin, plughost::builtInPhrase(), 48000.0, 512, 2.0);
    EXPECT_EQ (plughost::countNonFinite (audio), 0);
    EXPECT_GT (audio.getMagnitude (0, 0, audio.getNumSamples()), 0.1f);
    EXPECT_LE (audio.getMagnitude (0, 0, audio.getNumSamples()), 1.0f);

    const auto state = plughost::saveState (*plugin);
    EXPECT_GT (state.getSize(), 8u);
    EXPECT_TRUE (plughost::loadState (*plugin, state, error)) << error;
}

// Host automation of an entry reaches exactly that parameter, whichever range its id lies in,
// and no id is shared with the wrapper's own parameters.
TEST (ZelindeHosted, EveryIdIsUniqueAndAutomationReachesExactlyItsParameter)
{
    plughost::Host host;
    juce::String error;
    auto plugin = host.load (juce::File (ZELINDE_BUNDLE), 44100.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (44100.0, 512);

    const auto parameters = plughost::listParameters (*plugin);
    std::set<juce::String> ids;
    for (const auto& p : parameters)
        EXPECT_TRUE (ids.insert (p.id).second) << "id " << p.id << " of " << p.name << " is used twice";
    ASSERT_GE (parameters.size(), 352u);
    EXPECT_EQ (parameters[351].name, "CFG MIDIPickUp"); // the last entry of the table
    for (int i = 0; i < 352; ++i)
        EXPECT_FALSE (parameters[(size_t) i].name.startsWith ("MIDI CC")) << i;

    juce::AudioBuffer<float> audio (2, 512);
    auto flush = [&] {
        juce::MidiBuffer midi;
        audio.clear();
        plugin->processBlock (audio, midi);
    };
    flush();
    for (int index : { 10, 26, 70, 200, 300 })
    {
        auto* param = plugin->getParameters()[index];
        const auto name = param->getName (100);
        ASSERT_FALSE (name.endsWith ("_MOD")) << index;
        const auto before = program_attributes (*plugin);
        const float target = param->getValue() < 0.5f ? 0.875f : 0.125f;
        param->setValueNotifyingHost (target);
        flush();
        const auto after = program_attributes (*plugin);
        juce::StringArray changed;
        for (const auto& [key, value] : after)
            if (before.count (key) == 0 || before.at (key) != value)
                changed.add (key);
        for (const auto& [key, value] : before)
            if (after.count (key) == 0)
                changed.add (key);
        EXPECT_EQ (changed.size(), 1) << name << ": " << changed.joinIntoString (", ");
        EXPECT_NEAR (param->getValue(), target, 1e-3f) << name;
    }
}

// A fresh instance plays the scratch sound and says so: the host can then choose program 0.
TEST (ZelindeHosted, ProgramZeroIsSelectableFromAFreshInstance)
{
    plughost::Host host;
    juce::String error;
    auto plugin = host.load (juce::File (ZELINDE_BUNDLE), 44100.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    const int scratch = plugin->getNumPrograms() - 1;
    EXPECT_EQ (plugin->getProgramName (scratch), "FACTORY DEFAULT (SCRATCH)");
    EXPECT_EQ (plugin->getCurrentProgram(), scratch);
    EXPECT_EQ (program_attributes (*plugin)["MODDED_PROGRAM"], "FACTORY DEFAULT (SCRATCH)");

    plugin->setCurrentProgram (0);
    EXPECT_EQ (plugin->getCurrentProgram(), 0);
    // The instrument loads programs on its message thread: give it a moment.
    for (int i = 0; i < 100 && program_attributes (*plugin)["MODDED_PROGRAM"] != plugin->getProgramName (0); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (program_attributes (*plugin)["MODDED_PROGRAM"], plugin->getProgramName (0));
}

namespace
{
// The installed bundle with its arpeggiator on all sixteen steps, a key held from sample 44100
// on, rendered in blocks of the given size.
juce::AudioBuffer<float> render_arpeggio_hosted (int block)
{
    plughost::Host host;
    juce::String error;
    auto plugin = host.load (juce::File (ZELINDE_BUNDLE), 44100.0, block, error);
    EXPECT_NE (plugin, nullptr) << error;
    if (plugin == nullptr)
        return {};
    int switched = 0;
    for (auto* p : plugin->getParameters())
    {
        const auto name = p->getName (64);
        if (name == "ARP Active" || (name.startsWith ("ARP Step") && name.substring (8, 9).containsOnly ("0123456789")))
        {
            p->setValueNotifyingHost (1.0f);
            ++switched;
        }
    }
    EXPECT_EQ (switched, 17);
    plugin->prepareToPlay (44100.0, block);
    juce::MidiMessageSequence key;
    key.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 100), 1.0);
    auto audio = plughost::render (*plugin, key, 44100.0, block, 2.5);
    plugin->releaseResources();
    return audio;
}
} // namespace

// The arpeggiator a key starts sounds the same at every block size, and nothing before the key.
TEST (ZelindeHosted, KeyStartedArpeggioIsTheSameAtEveryBlockSizeAndStartsOnItsKey)
{
    const int key = 44100;
    const auto reference = render_arpeggio_hosted (1);
    ASSERT_GT (reference.getNumSamples(), key);
    EXPECT_EQ (reference.getMagnitude (0, 0, key), 0.0f) << "a step sounded before its key";
    EXPECT_GT (reference.getMagnitude (0, key, 64), 0.0f) << "the first step is late";
    const double level = reference.getRMSLevel (0, key, reference.getNumSamples() - key);
    ASSERT_GT (level, 1e-3);
    for (int block : { 64, 512, 2048 })
    {
        const auto audio = render_arpeggio_hosted (block);
        ASSERT_EQ (audio.getNumSamples(), reference.getNumSamples()) << block;
        EXPECT_EQ (audio.getMagnitude (0, 0, key), 0.0f) << "a step sounded before its key at block " << block;
        double difference = 0.0;
        for (int i = key; i < audio.getNumSamples(); ++i)
            difference += juce::square ((double) audio.getSample (0, i) - (double) reference.getSample (0, i));
        difference = std::sqrt (difference / (double) (audio.getNumSamples() - key));
        EXPECT_LT (difference, 0.02 * level) << "block " << block;
    }
}
