/*
 * Plays generated sine samples through the voice's sampler with bank A switched off, and checks
 * the grains' state next to the rendered sound. A test attaches a sound with makeSound(), sets the
 * loop and grain parameters, starts a note and renders the sampler's source sum. The sample's rate
 * equals the playback rate and its root is note 60, so note 60 moves one sample position per
 * output sample.
 */
#include "SingleNoteFixture.h"

#include "support/AllocationCounter.h"

class SingleNoteSampler : public SingleNoteFixture
{
protected:
    void SetUp() override
    {
        SingleNoteFixture::SetUp();
        // The base setup switches bank A on, so this has to come after it.
        set ("m_bOscOnOff_OscA", 0.0f);
        set ("m_bSamplerOnOff", 1.0f);
        set ("m_bSamplerKeytrack", 1.0f);
        set ("m_bSamplerLoop", 0.0f);
        set ("m_bSamplerLoopOnly", 0.0f);
        set ("m_bSamplerLoopPingpong", 0.0f);
        set ("m_fSamplerGrainInteronset", 1.0f);
    }

    // A mono sine of `length` samples at the playback rate, root note 60.
    ZIRKSamplerSound::Ptr makeSound (int length, int loopStart = -1, int loopEnd = -1)
    {
        // The buffer keeps at least one sample even for length 0, while the sound is still told
        // the real length; this is how an empty sample is built. A negative loopStart leaves the
        // loop unset.
        juce::AudioBuffer<float> data (1, juce::jmax (1, length));
        for (int i = 0; i < data.getNumSamples(); ++i)
            data.setSample (0, i, 0.5f * std::sin (0.05f * (float) i));
        juce::BigInteger notes;
        notes.setRange (0, 128, true);
        ZIRKSamplerSound::Ptr s = new ZIRKSamplerSound ("test", data, length, (int) rate, notes, 60);
        if (loopStart >= 0)
            s->setLoop (loopStart, loopEnd);
        sound->setSamplerSound (s);
        return s;
    }

    int source = ZIRKBlockBuffers::sampler;
};

TEST_F (SingleNoteSampler, KeytrackPlaysAnOctaveUpAtTwiceTheRate)
{
    makeSound (48000);
    struct Case { float keytrack; int note; double rate; };
    // The rate is 2 to the power of (note - 60) / 12: note 72 gives 2 and note 48 gives 0.5.
    // Without keytracking note 72 stays at 1.
    for (const auto& c : { Case { 1.0f, 60, 1.0 }, Case { 1.0f, 72, 2.0 }, Case { 1.0f, 48, 0.5 }, Case { 0.0f, 72, 1.0 } })
    {
        set ("m_bSamplerKeytrack", c.keytrack);
        voice->clearCurrentNote();
        start (c.note);
        EXPECT_NEAR (voice->getSamplerRate(), c.rate, 1e-6) << c.note << " keytrack " << c.keytrack;
        render (100, source);
        ASSERT_EQ (voice->getGrainCount(), 1u);
        // The grain starts at 0, so 100 output samples at rate 2 must bring it to position 200.
        EXPECT_NEAR (voice->getGrains()[0].position, 100.0 * c.rate, 1e-3);
    }
}

TEST_F (SingleNoteSampler, LoopModesDecideWhetherTheGrainOutlivesTheSample)
{
    // A 1000-sample sound looped over 200..800: a loop keeps the grain in the loop range; a
    // plain sample plays to its end; ping-pong alone plays back once, then fades out.
    makeSound (1000, 200, 800);
    struct Case { float loop, pingpong; bool alive; int silentFrom; };
    const Case cases[] = { { 1.0f, 0.0f, true, -1 }, { 1.0f, 1.0f, true, -1 }, { 0.0f, 0.0f, false, 1100 },
                           { 0.0f, 1.0f, false, 1800 } };
    for (const auto& c : cases)
    {
        set ("m_bSamplerLoop", c.loop);
        set ("m_bSamplerLoopPingpong", c.pingpong);
        left.clear();
        voice->clearCurrentNote();
        start (60);
        // Stopping at 1200 catches the grain on its way back: at rate 1, one that turns at 800
        // needs until 1400 to return to 200.
        renderSamples (1200, source);
        if (c.pingpong == 1.0f)
        {
            ASSERT_EQ (voice->getGrainCount(), 1u);
            EXPECT_EQ (voice->getGrains()[0].reverse, 1) << "the first pass past the end turns the grain round";
        }
        renderSamples (3800, source);
        EXPECT_EQ (voice->getGrainCount(), c.alive ? 1u : 0u) << c.loop << " " << c.pingpong;
        EXPECT_GT (peak (left, 0, 700), 0.05f);
        if (c.alive)
        {
            const auto& g = voice->getGrains()[0];
            EXPECT_GE (g.readPosition, 200.0);
            // The upper limit leaves one sample beyond the loop end for the read position.
            EXPECT_LE (g.readPosition, 801.0);
            EXPECT_EQ (g.looped, 1);
            EXPECT_GT (peak (left, 4000, 5000), 0.05f);
        }
        else
        {
            // Silence has to be exact from silentFrom on: 100 samples after a plain 1000-sample
            // pass, and later with ping-pong because of the way back.
            EXPECT_EQ (peak (left, (size_t) c.silentFrom, 5000), 0.0f) << c.loop << " " << c.pingpong;
        }
    }
}

TEST_F (SingleNoteSampler, EmptySampleOrLoopPlaysNothing)
{
    struct Case { int length, loopStart, loopEnd; };
    // The second case has real audio but a loop of zero length, and it must stay silent although
    // the loop parameter is off.
    for (const auto& c : { Case { 0, -1, -1 }, Case { 1000, 300, 300 } })
    {
        makeSound (c.length, c.loopStart, c.loopEnd);
        set ("m_fSamplerGrainInteronset", 50.0f); // granular scheduling divides by the length
        left.clear();
        right.clear();
        voice->clearCurrentNote();
        start (60);
        renderSamples (2048, source);
        EXPECT_EQ (voice->getGrainCount(), 0u) << c.length;
        EXPECT_EQ (peak (left, 0, left.size()), 0.0f);
        EXPECT_EQ (peak (right, 0, right.size()), 0.0f);
    }
}

TEST_F (SingleNoteSampler, GranularPlaybackStaysBoundedAndDoesNotAllocate)
{
    makeSound (20000, 1000, 19000);
    set ("m_bSamplerLoop", 1.0f);
    set ("m_fSamplerGrainInteronset", 95.0f);
    set ("m_fSamplerGrainRandom", 50.0f);
    start (60);
    renderSamples (8 * blockSize, source);
    EXPECT_GT (voice->getGrainCount(), 1u);
    // The bound is the sample length over the square root of the loop length: 20000 / sqrt (18000)
    // is about 149.07, so at most 149 grains.
    EXPECT_LE (voice->getGrainCount(), (size_t) (20000.0 / std::sqrt (18000.0)));
    left.reserve (left.size() + 16 * blockSize);
    right.reserve (right.size() + 16 * blockSize);

    // Eight blocks have already run and the vectors have room for sixteen more, so an allocation
    // counted here comes from rendering grains.
    testsupport::ScopedAllocationCounter counter;
    for (int i = 0; i < 16; ++i)
        render (blockSize, source);
    EXPECT_EQ (counter.allocations(), 0u);
    for (float x : left)
        ASSERT_TRUE (std::isfinite (x));
    // The last block must still sound, which shows that the grains did not run out under the loop.
    EXPECT_GT (peak (left, left.size() - blockSize, left.size()), 0.0f);
}
