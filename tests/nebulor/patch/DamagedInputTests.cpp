// Damaged state chunks, presets and settings files: each is answered as a failed parse, with the
// instrument and the files as they were, never with a hang or an overrun.
#include "PatchTestSupport.h"

#include "support/DamagedInputs.h"

using namespace patchtest;

TEST (NebulorDamagedInput, StateChunksChangeNothing)
{
    ScopedHome home;
    auto p = makeProcessor();
    setParam (*p, "m_fPortamento", 0.35f);
    const auto before = stateOf (*p);
    testsupport::expectDamagedChunksFailToParse (*p);
    EXPECT_EQ (stateOf (*p), before);

    // A stored number too long for JUCE's reader is read in full.
    auto xml = xmlOf (before);
    auto* portamento = xml->getChildByAttribute ("id", "m_fPortamento");
    ASSERT_NE (portamento, nullptr);
    const auto shortValue = portamento->getStringAttribute ("value");
    portamento->setAttribute ("value", shortValue + juce::String::repeatedString ("0", 5000));
    testsupport::feedState (*p, binaryOf (*xml), "long number");
    EXPECT_EQ (stateOf (*p), before);
}

TEST (NebulorDamagedInput, SeededMutationsOfARealChunk)
{
    ScopedHome home;
    auto p = makeProcessor();
    setParam (*p, "m_fPortamento", 0.2f);
    testsupport::expectMutatedChunksSurvive (*p, 60, 2802);
}

TEST (NebulorDamagedInput, PresetFilesAreNotParsed)
{
    ScopedHome home;
    auto p = makeProcessor();
    setParam (*p, "m_fPortamento", 0.45f);
    const auto file = home.root.getChildFile ("Damaged.znp");
    ASSERT_TRUE (p->savePatchXML (file));
    const auto real = file.loadFileAsString().toStdString();
    const auto before = stateOf (*p);

    for (const auto& damaged : testsupport::damagedVersionsOf (real))
    {
        ASSERT_TRUE (file.replaceWithData (damaged.bytes.data(), damaged.bytes.size()));
        p->clearErrorState();
        {
            testsupport::HangWatchdog watchdog ("preset load: " + damaged.label, std::chrono::seconds (30));
            p->loadPatchFromFile (file);
        }
        waitUntilIdle (*p);
        EXPECT_EQ (p->getErrorCode(), 6) << damaged.label;
        EXPECT_EQ (stateOf (*p), before) << damaged.label;
        juce::MemoryBlock after;
        file.loadFileAsData (after);
        EXPECT_EQ (after, juce::MemoryBlock (damaged.bytes.data(), damaged.bytes.size())) << damaged.label;
    }
}

TEST (NebulorDamagedInput, SettingsFilesAreNotParsed)
{
    ScopedHome home;
    std::string real;
    {
        auto p = makeProcessor();
        ASSERT_TRUE (p->writeSettingsToFile());
        real = home.settingsFile().loadFileAsString().toStdString();
    }
    ASSERT_FALSE (real.empty());

    for (const auto& damaged : testsupport::damagedVersionsOf (real))
    {
        ASSERT_TRUE (home.settingsFile().replaceWithData (damaged.bytes.data(), damaged.bytes.size()));
        // Read at construction: a host scanning plug-ins constructs one.
        std::unique_ptr<ZIRKAudioProcessor> p;
        {
            testsupport::HangWatchdog watchdog ("construction with settings: " + damaged.label, std::chrono::seconds (60));
            p = std::make_unique<ZIRKAudioProcessor>();
        }
        EXPECT_EQ (p->getErrorCode(), 13) << damaged.label;

        // A failed read at construction writes the defaults; read again, it fails the same way.
        ASSERT_TRUE (home.settingsFile().replaceWithData (damaged.bytes.data(), damaged.bytes.size()));
        p->clearErrorState();
        EXPECT_FALSE (p->readSettingsFromFile()) << damaged.label;
        EXPECT_EQ (p->getErrorCode(), 13) << damaged.label;
    }
}
