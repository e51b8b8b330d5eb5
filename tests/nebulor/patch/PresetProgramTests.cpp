// Preset files, the host's program interface and program changes queued while audio runs.
#include "PatchTestSupport.h"

#include <atomic>
#include <random>

using namespace patchtest;

namespace
{
// Writes a preset whose header and one parameter identify it.
void writePreset (ZIRKAudioProcessor& maker, const juce::File& file, const juce::String& name,
                  const juce::String& category, float portamento)
{
    // The maker keeps these values afterwards, so each call sets all three again.
    setParam (maker, "m_fPortamento", portamento);
    maker.getPresetData().getCurrentPreset().name = name;
    maker.getPresetData().getCurrentPreset().category = category;
    // The target may lie in a subfolder that does not exist yet, as with Sub/C.znp.
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (maker.savePatchXML (file));
}

// Runs on the calling thread, which the processor then takes for its audio thread.
void renderBlock (ZIRKAudioProcessor& p)
{
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
}

// Three presets in the factory folder, scanned into a fresh instance.
struct ScannedPresets : public ::testing::Test
{
    void SetUp() override
    {
        // The files must be on disk before the instance under test is built, since its scan is
        // what turns them into programs. The empty category and the padded name are there for the
        // program name checks.
        auto maker = makeProcessor();
        writePreset (*maker, home.factoryPresets().getChildFile ("A.znp"), "Alpha", "BA", 0.1f);
        writePreset (*maker, home.factoryPresets().getChildFile ("B.znp"), "Beta", "", 0.2f);
        writePreset (*maker, home.factoryPresets().getChildFile ("Sub/C.znp"), "  Gamma ", "LD", 0.3f);
        maker.reset();
        p = makeProcessor();
    }

    // Declared before the processor and so destroyed after it: the folder stays until the instance
    // is gone.
    ScopedHome home;
    std::unique_ptr<ZIRKAudioProcessor> p;
};
} // namespace

TEST (NebulorPresetFile, IsPatchTextWithoutCarriageReturnsAndLoadsBack)
{
    ScopedHome home;
    auto maker = makeProcessor();
    const auto file = home.root.getChildFile ("Dropped.znp");
    writePreset (*maker, file, "Dropped", "PD", 0.75f);

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString().indexOfChar ('\r'), -1);
    EXPECT_TRUE (bytes.toString().startsWith ("<?xml"));

    // A second instance, so the value can only have come from the file.
    auto p = makeProcessor();
    p->loadPatchFromFile (file);
    ASSERT_TRUE (waitForLoads (*p, 1));
    EXPECT_NEAR (paramValue (*p, "m_fPortamento"), 0.75f, 1.0e-5f);
    const auto& current = p->getPresetData().getCurrentPreset();
    EXPECT_EQ (current.name, "Dropped");
    EXPECT_FALSE (current.isInit);
    // Loading a file directly leaves the host's program index where it was.
    EXPECT_EQ (p->getCurrentProgram(), 0);
}

TEST (NebulorPresetFile, FailedWritesAndBadFilesAreReported)
{
    ScopedHome home;
    auto p = makeProcessor();

    // A plain file stands where the parent folder would have to be, so the write cannot succeed.
    const auto blocker = home.root.getChildFile ("not-a-folder");
    blocker.replaceWithText ("x");
    EXPECT_FALSE (p->savePatchXML (blocker.getChildFile ("Preset.znp")));
    EXPECT_EQ (p->getErrorCode(), 5);

    const auto garbage = home.root.getChildFile ("Garbage.znp");
    // The version is one that would be looked at, but the text breaks off inside a tag, so parsing
    // fails first.
    garbage.replaceWithText ("<ZIRKnebulor2 PatchVersion=\"ZIRKNebulorParamsV2.20000\"><PARAM");
    p->clearErrorState();
    p->loadPatchFromFile (garbage);
    EXPECT_EQ (p->getErrorCode(), 6);

    const auto unknown = home.root.getChildFile ("Unknown.znp");
    // Well-formed this time, with a version that is not known: a different code from the parse
    // failure.
    unknown.replaceWithText ("<ZIRKnebulor2 PatchVersion=\"ZIRKNebulorParamsV9\"/>");
    p->loadPatchFromFile (unknown);
    EXPECT_EQ (p->getErrorCode(), 7);
    // Both errors were readable straight after the call; the wait makes sure no load follows in
    // the background.
    waitUntilIdle (*p);
    EXPECT_EQ (p->getCompletedLoadCount(), 0);
}

TEST_F (ScannedPresets, ProgramsAreTheScannedPresetsAfterInit)
{
    // Init at index 0 plus the three scanned files.
    ASSERT_EQ (p->getNumPrograms(), 4);
    EXPECT_EQ (p->getProgramName (0), "SY Init Patch");
    EXPECT_EQ (p->getProgramName (1), "BA Alpha");
    // An empty category adds no leading space.
    EXPECT_EQ (p->getProgramName (2), "Beta");
    // "LD", one separating space, then the name with its two leading spaces kept and the trailing
    // one dropped.
    EXPECT_EQ (p->getProgramName (3), "LD   Gamma");
    // Index 4 is one past the last program; far beyond the list the answer is a different fallback
    // name.
    EXPECT_EQ (p->getProgramName (4), "n/a");
    EXPECT_EQ (p->getProgramName (9999), "Init Patch");

    p->changeProgramName (2, "Renamed");
    EXPECT_EQ (p->getProgramName (2), "Renamed");
}

TEST_F (ScannedPresets, ProgramChangesLoadAtOnceBeforeAudioAndQueueWhileItRuns)
{
    // No block has been rendered yet, so the load starts without waiting for one.
    p->setCurrentProgram (1);
    ASSERT_TRUE (waitForLoads (*p, 1));
    EXPECT_NEAR (paramValue (*p, "m_fPortamento"), 0.1f, 1.0e-5f);
    EXPECT_EQ (p->getPresetData().getCurrentPreset().name, "Alpha");

    p->prepareToPlay (48000.0, 256);
    renderBlock (*p);
    ASSERT_TRUE (p->hasAudioStarted());

    // Once audio has started, the change is only noted: current program and load count stay as
    // they were until the next block.
    p->setCurrentProgram (3);
    EXPECT_EQ (p->getPendingProgram(), 3);
    EXPECT_EQ (p->getCurrentProgram(), 1);
    EXPECT_EQ (p->getCompletedLoadCount(), 1);

    // The block takes the pending program and moves the index at once, while the file itself loads
    // in the background, hence the wait before the parameter is read.
    renderBlock (*p);
    EXPECT_EQ (p->getPendingProgram(), -1);
    EXPECT_EQ (p->getCurrentProgram(), 3);
    ASSERT_TRUE (waitForLoads (*p, 2));
    EXPECT_NEAR (paramValue (*p, "m_fPortamento"), 0.3f, 1.0e-5f);
    // The preset keeps its name exactly as saved, unlike the trimmed program name.
    EXPECT_EQ (p->getPresetData().getCurrentPreset().name, "  Gamma ");

    // Bypassed blocks load it too; the Init program resets to defaults.
    p->setCurrentProgram (0);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    p->processBlockBypassed (buffer, midi);
    ASSERT_TRUE (waitForLoads (*p, 3));
    EXPECT_FLOAT_EQ (paramValue (*p, "m_fPortamento"),
                     p->getParameterTree().getParameter ("m_fPortamento")->getDefaultValue());
    EXPECT_TRUE (p->getPresetData().getCurrentPreset().isInit);
}

TEST_F (ScannedPresets, ProgramChangesRightAfterAStateLoadAreIgnored)
{
    const auto state = stateOf (*p);
    // Even the instance's own unchanged state counts as a state load and makes the program change
    // after it be ignored.
    p->setStateInformation (state.getData(), (int) state.getSize());
    p->setCurrentProgram (2);
    waitUntilIdle (*p);
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (p->getPendingProgram(), -1);

    // With four programs the valid indices are 0 to 3, so these are the nearest values outside on
    // either side.
    p->setCurrentProgram (-1);
    p->setCurrentProgram (4);
    EXPECT_EQ (p->getCurrentProgram(), 0);
}

TEST_F (ScannedPresets, AProgramWhoseFileWentBadFallsBackToInitAndRescans)
{
    // The scan has already listed this file, so program 2 still exists and the failure shows up
    // only when it is loaded.
    home.factoryPresets().getChildFile ("B.znp").replaceWithText ("not xml");
    // Away from the default, so that the reset to Init is visible.
    setParam (*p, "m_fPortamento", 0.9f);
    p->setCurrentProgram (2);
    // The fallback to Init counts as a completed load.
    ASSERT_TRUE (waitForLoads (*p, 1));
    EXPECT_FLOAT_EQ (paramValue (*p, "m_fPortamento"),
                     p->getParameterTree().getParameter ("m_fPortamento")->getDefaultValue());
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_TRUE (p->getPresetData().getCurrentPreset().isInit);
}

// A host saving right after a program change, while the audio thread plays on: the audio thread
// may take the program between the change and the save and hand it to the loader a moment
// later. Every save holds the program asked for.
TEST_F (ScannedPresets, ASaveWhileTheAudioThreadTakesTheProgramHoldsIt)
{
    constexpr int blockSize = 64;
    p->prepareToPlay (48000.0, blockSize);

    // Every block on one thread, which the instrument then knows as its audio thread.
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; ! stop.load(); ++b, ++blocks)
        {
            buffer.clear();
            midi.clear();
            // Voices sounding, so each program change has notes to stop before the hand-over.
            if (b % 200 == 0)
                for (int n : { 48, 55, 60, 64, 67, 72 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 100), 0);
            p->processBlock (buffer, midi);
        }
    });

    // Two finished blocks ensure that the program changes below take the queued path.
    while (blocks.load() < 2)
        std::this_thread::yield();
    // EXPECT rather than ASSERT: returning early would destroy a joinable thread, which ends the
    // whole process.
    EXPECT_TRUE (p->hasAudioStarted());

    const juce::String names[] = { "Alpha", "Beta", "  Gamma " };
    // A fixed seed repeats the same series of delays, 0 to 119 microseconds, though thread timing
    // still varies.
    std::minstd_rand random (5);
    int saves = 0;
    juce::StringArray missed;
    for (int i = 0; i < 200; ++i)
    {
        // Cycles through 1, 2, 3, so neighbouring rounds always ask for different programs and a
        // save that is one change behind shows the wrong name.
        const int program = 1 + i % 3;
        p->setCurrentProgram (program);
        // Now before, now after the audio thread's next block start.
        std::this_thread::sleep_for (std::chrono::microseconds (random() % 120));
        // Taken without waiting for the load: the save itself has to account for a program still
        // pending or on its way to the loader.
        const auto xml = xmlOf (stateOf (*p));
        if (xml == nullptr)
            continue;
        ++saves;
        // Compared with the stored name, so Gamma keeps its spaces.
        if (xml->getStringAttribute ("PatchName") != names[program - 1])
            missed.add (juce::String (i) + ": " + xml->getStringAttribute ("PatchName"));
    }
    stop.store (true);
    audio.join();

    // Unreadable saves were skipped in the loop; this count keeps them from passing unnoticed.
    EXPECT_EQ (saves, 200);
    EXPECT_TRUE (missed.isEmpty()) << missed.size() << " saves held the program before: " << missed.joinIntoString (", ");
}
