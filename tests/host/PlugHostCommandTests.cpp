// The command-line host as a musician uses it: exit codes and one-line errors.
#include <unistd.h>
#include <gtest/gtest.h>

#include "PlugHost.h"

namespace
{
struct Result
{
    // Stays -1 when the child cannot be started, which matches none of the exit codes the tests
    // expect.
    int exitCode = -1;
    juce::String output;
};

// Standard output and error arrive merged in one string, so the tests can look for a message
// without knowing which stream carried it.
Result runPlughost (const juce::StringArray& args)
{
    juce::StringArray command;
    command.add (PLUGHOST_EXE);
    command.addArray (args);

    juce::ChildProcess child;
    Result r;
    if (! child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return r;
    // Read before waiting: a child that fills the pipe while nobody reads would block and never
    // exit. The exit code is valid only once the process has finished.
    r.output = child.readAllProcessOutput();
    child.waitForProcessToFinish (120000);
    r.exitCode = (int) child.getExitCode();
    return r;
}

class PlugHostCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running in parallel apart, and a name already taken
        // gets a number added. If the directory cannot be made, the ASSERT below keeps the test
        // body from running.
        dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("plughost-" + juce::String ((int) getpid()), "", false);
        ASSERT_TRUE (dir.createDirectory());
    }
    void TearDown() override { dir.deleteRecursively(); }
    juce::File dir;
};
} // namespace

TEST_F (PlugHostCommand, InfoListsNameAndCodes)
{
    auto r = runPlughost ({ "info", NEBULOR_BUNDLE });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    EXPECT_TRUE (r.output.contains ("name: Nebulor2"));
    EXPECT_TRUE (r.output.contains ("manufacturer code: Zirk"));
    EXPECT_TRUE (r.output.contains ("plug-in code: Neb2"));

    r = runPlughost ({ "info", VORNAX_BUNDLE });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    EXPECT_TRUE (r.output.contains ("plug-in code: Vrnx"));
}

TEST_F (PlugHostCommand, RendersAWavOfTheAskedLength)
{
    auto wav = dir.getChildFile ("out.wav");
    auto r = runPlughost ({ "render", ZELINDE_BUNDLE, "--out", wav.getFullPathName(), "--seconds", "1.5",
                            "--rate", "44100", "--block", "300" });
    ASSERT_EQ (r.exitCode, 0) << r.output;

    juce::AudioBuffer<float> audio;
    double rate = 0;
    juce::String error;
    ASSERT_TRUE (plughost::readWav (wav, audio, rate, error)) << error;
    EXPECT_EQ (rate, 44100.0);
    // 1.5 s * 44100 Hz. That is 220.5 blocks of 300, so a length rounded up to whole blocks would
    // show as 66300.
    EXPECT_EQ (audio.getNumSamples(), 66150);
    EXPECT_EQ (audio.getNumChannels(), 2);
}

TEST_F (PlugHostCommand, RendersFromAMidiFileAndRoundTripsState)
{
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100), 0.0);
    // At 960 ticks to the quarter note this is one beat. The file holds no tempo event, so the
    // MIDI default of 120 bpm applies and the beat lasts 0.5 s.
    track.addEvent (juce::MidiMessage::noteOff (1, 40), 960.0);
    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    file.addTrack (track);
    auto mid = dir.getChildFile ("phrase.mid");
    {
        // The inner scope closes the stream, so the whole file is on disk before the child process
        // opens it.
        juce::FileOutputStream out (mid);
        ASSERT_TRUE (file.writeTo (out));
    }

    auto state = dir.getChildFile ("state.bin");
    auto wav = dir.getChildFile ("midi.wav");
    auto r = runPlughost ({ "render", VORNAX_BUNDLE, "--midi", mid.getFullPathName(), "--out", wav.getFullPathName(),
                            "--save-state", state.getFullPathName() });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    EXPECT_TRUE (state.existsAsFile());

    // Half a second at 120 bpm plus one second of tail.
    juce::AudioBuffer<float> audio;
    double rate = 0;
    juce::String error;
    ASSERT_TRUE (plughost::readWav (wav, audio, rate, error));
    // 1.5 s at 48 kHz, a rate the command line does not give, so this also pins the default.
    EXPECT_EQ (audio.getNumSamples(), 72000);

    auto again = dir.getChildFile ("again.bin");
    // A second process, so the state can reach it only through the file. Saving straight after
    // loading must give the same bytes.
    r = runPlughost ({ "state", VORNAX_BUNDLE, "--load", state.getFullPathName(), "--save", again.getFullPathName() });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    juce::MemoryBlock a, b;
    state.loadFileAsData (a);
    again.loadFileAsData (b);
    EXPECT_EQ (a, b);
}

TEST_F (PlugHostCommand, BadInputExitsNonZeroWithOneLine)
{
    auto junk = dir.getChildFile ("junk.mid");
    ASSERT_TRUE (junk.replaceWithText ("this is not MIDI"));
    auto fakeBundle = dir.getChildFile ("Fake.vst3");
    // The bundle has the Linux VST3 layout and a file where the library belongs, so it exists,
    // unlike Missing.vst3, but cannot be loaded.
    ASSERT_TRUE (fakeBundle.getChildFile ("Contents/x86_64-linux").createDirectory());
    ASSERT_TRUE (fakeBundle.getChildFile ("Contents/x86_64-linux/Fake.so").replaceWithText ("not a library"));

    // The table keeps two failures apart: 2 for a file that is missing or unusable, 1 for a wrong
    // command line, such as render without --out.
    struct Case { juce::StringArray args; int exitCode; const char* mentions; };
    const Case cases[] = {
        { { "info", dir.getChildFile ("Missing.vst3").getFullPathName() }, 2, "Missing.vst3" },
        { { "render", fakeBundle.getFullPathName(), "--out", dir.getChildFile ("x.wav").getFullPathName() }, 2, "Fake.vst3" },
        { { "render", NEBULOR_BUNDLE, "--midi", junk.getFullPathName(), "--out", dir.getChildFile ("y.wav").getFullPathName() }, 2, "junk.mid" },
        { { "state", NEBULOR_BUNDLE, "--load", junk.getFullPathName() }, 2, "rejected" },
        { { "render", NEBULOR_BUNDLE }, 1, "--out" },
        { { "frobnicate", NEBULOR_BUNDLE }, 1, "unknown command" },
    };

    for (auto& c : cases)
    {
        auto r = runPlughost (c.args);
        EXPECT_EQ (r.exitCode, c.exitCode) << c.args.joinIntoString (" ") << "\n" << r.output;
        EXPECT_TRUE (r.output.contains (c.mentions)) << r.output;
        // With both streams merged, this also fails if anything is printed ahead of the error.
        EXPECT_TRUE (r.output.startsWith ("plughost: ")) << r.output;
    }
}
