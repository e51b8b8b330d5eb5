// Sample files into the sampler: the ten-minute limit, the root key and loop the file carries,
// and files the loader gives nothing for.
#include <gtest/gtest.h>

#include "WTFilesSupport.h"
#include "nebulor/engine/ZIRKConverters.h"

using namespace controltest;
using namespace wtfiles;

namespace
{
// Each test writes an audio file into the fixture's temporary folder, loads it with loadSampleFile
// and checks the returned sound, where nullptr means nothing was loaded. The checks read the
// sound's pending values, since these hold the load's result before applyPendingChanges is called.
// The root key is a parameter of the processor, so it outlives a single load and carries over from
// one case to the next within a test. Message boxes open asynchronously, so messages are pumped
// before takeMessages collects and closes them.
struct WTFilesSample : Fixture
{
    // Position in the processor's own parameter list, which is what HostRecorder is given. It is
    // -1 if no parameter has the ID, so check it before use.
    int rootKeyIndex()
    {
        auto& params = p.getParameters();
        for (int i = 0; i < params.size(); ++i)
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]))
                if (ranged->getParameterID() == "m_uSamplerRootKey")
                    return i;
        return -1;
    }
    // The raw value is in the parameter's own range, not 0 to 1, so it compares directly with note
    // numbers such as 48.
    float rootKey() { return p.getParameterTree().getRawParameterValue ("m_uSamplerRootKey")->load(); }
};

// JUCE passes WAV loop points and the root note as text under these keys. A unity of 0 leaves the
// note out of the file.
juce::StringPairArray loopMetadata (int start, int end, int unity = 0)
{
    juce::StringPairArray m;
    m.set ("NumSampleLoops", "1");
    m.set ("Loop0Start", juce::String (start));
    m.set ("Loop0End", juce::String (end));
    m.set ("Loop0Type", "0");
    if (unity > 0)
        m.set ("MidiUnityNote", juce::String (unity));
    return m;
}
} // namespace

TEST_F (WTFilesSample, FilesOfTenMinutesOrMoreAreRefusedWithTheMessage)
{
    // Ten minutes at 100 Hz stay small files.
    struct Case
    {
        int samples;
        bool loads;
    };
    // At 100 Hz, 59990 samples last 599.9 seconds and load, while 60000 last exactly 600 and are
    // already refused: the limit itself is too long.
    for (auto c : { Case { 59990, true }, Case { 60000, false }, Case { 90000, false } })
    {
        SCOPED_TRACE (c.samples);
        const auto file = folder.getChildFile ("long.wav");
        ASSERT_TRUE (writeAudioFile (file, false, 1, c.samples, 100.0, 16, rampValue));
        const float rootBefore = rootKey();
        auto sound = wt().loadSampleFile (file.getFullPathName());
        // Pumped for the accepted length too, so that an unwanted box would have time to open
        // before the check for none.
        pump (30);
        const auto shown = takeMessages();
        if (c.loads)
        {
            ASSERT_NE (sound, nullptr);
            EXPECT_EQ (sound->getLengthPending(), c.samples);
            EXPECT_EQ (sound->getSourceSampleRate(), 100);
            EXPECT_TRUE (shown.empty());
            continue;
        }
        EXPECT_EQ (sound, nullptr);
        ASSERT_EQ (shown.size(), 1u);
        EXPECT_EQ (shown[0].title, "Failed");
        EXPECT_EQ (shown[0].text, "The audio file is too long. 600 seconds is the maximum.");
        EXPECT_EQ (shown[0].button, "Continue");
        EXPECT_EQ (rootKey(), rootBefore);
    }
}

TEST_F (WTFilesSample, TheFilesRootKeySetsTheParameterWithoutTellingTheHost)
{
    const int index = rootKeyIndex();
    ASSERT_GE (index, 0);
    p.setParameterText ("m_uSamplerRootKey", midiNoteToText (48.0f), true);
    ASSERT_EQ (rootKey(), 48.0f);

    struct Case
    {
        int unity; // 0: none in the file
        int root;
    };
    // The order matters, because all cases share one parameter. The third file has no key and
    // expects 72, which the second file left behind; the first expects the 48 set above.
    for (auto c : { Case { 0, 48 }, Case { 72, 72 }, Case { 0, 72 }, Case { 60, 60 } })
    {
        SCOPED_TRACE (c.unity);
        const auto file = folder.getChildFile ("keyed.wav");
        juce::StringPairArray m;
        if (c.unity > 0)
            m.set ("MidiUnityNote", juce::String (c.unity));
        ASSERT_TRUE (writeAudioFile (file, false, 1, 1000, 44100.0, 16, rampValue, m));
        // Created after the 48 was set and anew for each case, so its events can only come from
        // this load.
        HostRecorder host (p, index);
        auto sound = wt().loadSampleFile (file.getFullPathName());
        ASSERT_NE (sound, nullptr);
        EXPECT_EQ (sound->getMidiRootNote(), c.root);
        EXPECT_EQ (rootKey(), (float) c.root);
        EXPECT_EQ (p.getParameterTree().getParameter ("m_uSamplerRootKey")->getCurrentValueAsText(), midiNoteToText ((float) c.root));
        EXPECT_TRUE (host.events.empty()) << host.shape();
    }
}

TEST_F (WTFilesSample, TheFilesLoopBecomesTheSoundsLoopWithinTheSample)
{
    struct Case
    {
        int start, end;
        bool on;
        int loopStart, loopEnd;
    };
    // The file has 10000 samples, so 9999 is the last valid index. An end of 20000 is cut to 9999,
    // but a start of 12000 leaves no loop. The end is inclusive: 9999 to 9999 is still a loop of
    // one sample. A start of 0 counts as no loop.
    const Case cases[] = {
        { 100, 5000, true, 100, 5000 },
        { 0, 5000, false, 0, 0 },
        { 100, 20000, true, 100, 9999 }, // past the end: up to the last sample
        { 12000, 20000, false, 0, 0 },   // wholly outside
        { 6000, 50, false, 0, 0 },       // backwards
        { 9999, 9999, true, 9999, 9999 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + ".." + juce::String (c.end));
        const auto file = folder.getChildFile ("looped.wav");
        ASSERT_TRUE (writeAudioFile (file, false, 1, 10000, 44100.0, 16, rampValue, loopMetadata (c.start, c.end)));
        auto sound = wt().loadSampleFile (file.getFullPathName());
        ASSERT_NE (sound, nullptr);
        EXPECT_EQ (sound->getHasLoopPending(), c.on);
        EXPECT_EQ (sound->getLoopStartPending(), c.loopStart);
        EXPECT_EQ (sound->getLoopEndPending(), c.loopEnd);
        // What the engine plays once it takes the sound over.
        sound->applyPendingChanges();
        EXPECT_EQ (sound->getHasLoop(), c.on);
        EXPECT_EQ (sound->getLoopEnd(), c.loopEnd);
    }
    // No loop in the file at all.
    const auto plain = folder.getChildFile ("plain.wav");
    ASSERT_TRUE (writeAudioFile (plain, false, 1, 10000, 44100.0, 16, rampValue));
    auto sound = wt().loadSampleFile (plain.getFullPathName());
    ASSERT_NE (sound, nullptr);
    EXPECT_FALSE (sound->getHasLoopPending());
}

TEST_F (WTFilesSample, AStereoFileGivesTwoChannelsAndFilesWithoutAudioGiveNothing)
{
    const auto stereo = folder.getChildFile ("pad.aiff");
    ASSERT_TRUE (writeAudioFile (stereo, true, 2, 3000, 48000.0, 24, rampValue));
    auto sound = wt().loadSampleFile (stereo.getFullPathName());
    ASSERT_NE (sound, nullptr);
    EXPECT_EQ (sound->getName(), "pad.aiff");
    ASSERT_EQ (sound->getAudioDataPending()->getNumChannels(), 2);
    EXPECT_EQ (sound->getSourceSampleRate(), 48000);
    // First, inner and last frame. At frame 0 the channels hold -0.5 and about -0.408, so swapped
    // or mixed channels would show.
    for (int i : { 0, 1234, 2999 })
        for (int ch : { 0, 1 })
            EXPECT_NEAR (sound->getAudioDataPending()->getSample (ch, i), rampValue (ch, i), 1.0e-6f);
    EXPECT_TRUE (sound->getMidiNotes()[0] && sound->getMidiNotes()[127]);
    EXPECT_EQ (sound->getMidiNotes().countNumberOfSetBits(), 128);

    const auto empty = folder.getChildFile ("empty.wav");
    ASSERT_TRUE (writeAudioFile (empty, false, 1, 0, 44100.0, 16, rampValue));
    const auto text = folder.getChildFile ("notes.wav");
    ASSERT_TRUE (text.replaceWithText ("not audio"));
    // A valid WAV header with no samples, text under a .wav name, a folder and an empty path.
    for (auto path : { empty.getFullPathName(), text.getFullPathName(), folder.getFullPathName(), juce::String() })
    {
        SCOPED_TRACE (path);
        EXPECT_EQ (wt().loadSampleFile (path), nullptr);
    }
    // One wait after all four loads is enough, as a box from any of them would still be open.
    pump (30);
    EXPECT_TRUE (takeMessages().empty()) << "only a file that is too long has a message";
}
