// Vornax in a VST3 host: its own parameters come first in table order, and its sequencer
// follows the host's transport.
#include <gtest/gtest.h>

#include "PlugHost.h"

#include <cmath>
#include <cstdlib>

namespace
{
// A name's position here is its host parameter index, and the tests below rely on that: entry 33
// is "Seq Sync Mode", 35 "Seq Length" and 36 "Seq Tempo BPM". Inserting or moving a name means
// changing those numbers too.
const char* const vornaxParameterNames[] = {
    "Waveform", "Tuning", "Cutoff", "Resonance", "EnvMod", "Decay", "Accent", "Volume", "Normal Decay", "Accent Decay",
    "Filt. FeedBack", "Soft Attack", "Slide time", "Square Driver", "Switch Mod", "LFO Wave", "LFO Rate", "LFO Depth",
    "LFO Destination", "Overdrive Model Index", "Drive", "Dry/Wet", "Switch Overdrive Mod", "Filter Model", "Filter Drive",
    "Bass Comp", "Seq Generative Fill", "Seq Generative Accent Prob", "Seq Generative Slide Prob", "Seq Generative Tie Prob",
    "Number Of Tones", "Lower Note", "Range Note", "Seq Sync Mode", "Seq Start Mode", "Seq Length", "Seq Tempo BPM",
    "Seq Play State", "Seq Generate", "Seq Clear",
};

// EXPECT_NE records a failed load but does not leave the function, so null can come back. Each
// caller therefore asserts on the pointer before using it.
std::unique_ptr<juce::AudioPluginInstance> loadVornax (plughost::Host& host, double rate, int block)
{
    juce::String error;
    auto plugin = host.load (juce::File (VORNAX_BUNDLE), rate, block, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

// Sums the squares of channel 0 over the half-open range from..to. The sum is not divided by the
// length, so a longer window yields more energy at the same level.
double energy (const juce::AudioBuffer<float>& audio, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) audio.getSample (0, i) * audio.getSample (0, i);
    return sum;
}
} // namespace

TEST (VornaxHosted, FortyParametersInTableOrderThenTheWrappers)
{
    plughost::Host host;
    auto plugin = loadVornax (host, 48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    const auto params = plughost::listParameters (*plugin);
    // This has to be fatal and strictly greater than 40, because params[40] is read below.
    ASSERT_GT (params.size(), 40u);
    for (size_t i = 0; i < 40; ++i)
        EXPECT_EQ (params[i].name, vornaxParameterNames[i]) << i;

    // Entry 40 must belong to the wrapper, so an extra instrument parameter after "Seq Clear" is
    // noticed here.
    const auto& next = params[40].name;
    EXPECT_TRUE (next == "Bypass" || next == "Program" || next.startsWith ("MIDI CC ")) << next;

    EXPECT_EQ (params[36].defaultText, "120");
    EXPECT_EQ (params[35].defaultText, "16");
    EXPECT_EQ (params[19].defaultText, "1");
    EXPECT_EQ (params[23].defaultText, "TeeBee");
    EXPECT_EQ (params[33].defaultText, "Internal");
}

TEST (VornaxHosted, SequencerPlaysSixteenthsOnTheHostTransport)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    plughost::Host host;
    auto plugin = loadVornax (host, rate, block);
    ASSERT_NE (plugin, nullptr);

    // Sync mode "Host" (index 1 of 3).
    plugin->getParameters()[33]->setValueNotifyingHost (0.5f);
    plugin->prepareToPlay (rate, block);
    // The MIDI sequence is empty, so what sounds comes from the sequencer. Two seconds at 48000 Hz
    // are 96000 samples, exactly the 16 steps of 6000 checked below.
    const auto audio = plughost::render (*plugin, juce::MidiMessageSequence(), rate, block, 2.0);
    plugin->releaseResources();
    ASSERT_EQ (plughost::countNonFinite (audio), 0);

    // The default pattern: a note on every sixteenth (6000 samples at 120 bpm), sounding for
    // the first half of it and silent (1 ms release) in the second.
    const int sixteenth = 6000;
    for (int step = 0; step < 16; ++step)
    {
        const int start = step * sixteenth;
        const double sounding = energy (audio, start, start + sixteenth / 2);
        // Skipping 500 samples, about 10 ms, lets the release die away first. Step 0 sounds in
        // 0..3000 and its gap is measured in 3500..6000.
        const double gap = energy (audio, start + sixteenth / 2 + 500, start + sixteenth);
        EXPECT_GT (sounding, 1e-3) << "step " << step;
        EXPECT_LT (gap, sounding * 1e-3) << "step " << step;
    }

    // The first note starts with the transport.
    EXPECT_GT (energy (audio, 0, 200), 0.0);
}

TEST (VornaxHosted, StoppedSequencerLeavesTheKeysToMidi)
{
    constexpr double rate = 44100.0;
    plughost::Host host;
    auto plugin = loadVornax (host, rate, 256);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (rate, 256);

    juce::MidiMessageSequence none;
    const auto silent = plughost::render (*plugin, none, rate, 256, 0.5);
    // Compared with exactly zero, not a tolerance: without a key the stopped sequencer must add
    // nothing at all.
    EXPECT_EQ (silent.getMagnitude (0, 0, silent.getNumSamples()), 0.0f);

    const auto played = plughost::render (*plugin, plughost::builtInPhrase(), rate, 256, 1.0);
    EXPECT_GT (played.getMagnitude (0, 0, played.getNumSamples()), 0.01f);
    plugin->releaseResources();
}

// User models far beyond any capture of a circuit, in the user's model folder when the instance
// is made: whichever is selected, at full drive, the instrument's output stays finite and bounded.
TEST (VornaxHosted, DamagedUserModelsCannotBlowUpTheOutput)
{
    const auto models = juce::File (std::getenv ("VORNAX_HOME")).getChildFile ("Documents/klemvo/Vornax/overdrive_models");
    ASSERT_TRUE (models.createDirectory());
    const auto fixtures = juce::File (ZIRK_TEST_SOURCE_DIR).getChildFile ("vornax/fixtures");
    const char* const names[] = { "model_dense_1e3.json", "model_dense_3e37.json", "model_gate_1e30.json" };
    for (auto* name : names)
        ASSERT_TRUE (fixtures.getChildFile (name).copyFileTo (models.getChildFile (name)));

    plughost::Host host;
    auto plugin = loadVornax (host, 48000.0, 512);
    // Later instances of this program see the built-in models only.
    for (auto* name : names)
        models.getChildFile (name).deleteFile();
    // Asserted only after the files are deleted, since a fatal failure returns at once and would
    // leave them for later instances.
    ASSERT_NE (plugin, nullptr);

    // Matches the whole name, so "Drive" does not find "Filter Drive". A reference must be
    // returned even when nothing matches, hence the recorded failure and the fallback to parameter
    // 0.
    auto parameter = [&] (const juce::String& name) -> juce::AudioProcessorParameter&
    {
        for (auto* p : plugin->getParameters())
            if (p->getName (64) == name)
                return *p;
        ADD_FAILURE() << name;
        return *plugin->getParameters()[0];
    };
    auto& index = parameter ("Overdrive Model Index");
    // The three files extend the menu: its last index is 39.
    constexpr int lastIndex = 37 + 3 - 1;
    // Proves that all three files were taken up: with the 37 built-in models alone the top index
    // would read 36.
    ASSERT_EQ (index.getText (1.0f, 16), juce::String (lastIndex));
    parameter ("Switch Overdrive Mod").setValue (1.0f);
    parameter ("Drive").setValue (1.0f);
    parameter ("Dry/Wet").setValue (1.0f);
    parameter ("Volume").setValue (1.0f);

    for (int user = 0; user < 3; ++user)
    {
        SCOPED_TRACE (user);
        // The host value is the index divided by the last index: user 0 gives 37/39, about 0.949,
        // and user 2 gives exactly 1.
        index.setValue ((float) (37 + user) / (float) lastIndex);
        // Confirms that the float maps back to the intended index, so a rounding slip cannot test
        // a neighbouring model instead.
        ASSERT_EQ (index.getText (index.getValue(), 16), juce::String (37 + user));
        plugin->prepareToPlay (48000.0, 512);
        const auto audio = plughost::render (*plugin, plughost::builtInPhrase(), 48000.0, 512, 2.0);
        plugin->releaseResources();
        EXPECT_EQ (plughost::countNonFinite (audio), 0);
        // This overload of getMagnitude takes the peak over all channels, not just the first.
        EXPECT_LT (audio.getMagnitude (0, audio.getNumSamples()), 20.0f);
        // Without this lower limit, a muted output would pass as bounded.
        EXPECT_GT (audio.getMagnitude (0, audio.getNumSamples()), 0.0f);
    }
}
