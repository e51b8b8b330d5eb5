/*
 * Follows the five envelopes of one voice through CZIRKVca: start, legato start, note off, fast
 * release and reset. Each envelope plays a shape held in the shared settings, and a flag per
 * envelope says whether it is in use. The vca keeps a pointer to those flags, so a test can flip
 * one at any time and the next call sees it. The released flag sums up the voice and is checked
 * after each kind of change.
 */
#include "VoiceTestFixture.h"

#include "nebulor/engine/CZIRKVca.h"
#include "support/AllocationCounter.h"

#include <vector>

namespace
{
class Vca : public VoiceTestFixture
{
protected:
    void SetUp() override
    {
        VoiceTestFixture::SetUp();
        for (int k = 0; k < 5; ++k)
        {
            settings->mseg[(size_t) k].initToADSR (k);
            inUse[(size_t) k] = true;
        }
        vca = std::make_unique<CZIRKVca> (*settings, 7);
        // The vca gets only the address of the flags, so they have to outlive it. Members are
        // destroyed in reverse order, so the array, declared before the vca, goes after it.
        vca->setInUseFlags (inUse.data());
    }

    std::array<std::atomic<bool>, 5> inUse {};
    std::unique_ptr<CZIRKVca> vca;
};

TEST_F (Vca, NewVoiceReadsAsReleasedAndSilent)
{
    EXPECT_TRUE (vca->released.load());
    EXPECT_EQ (vca->noteStartTime, 0);
    EXPECT_FALSE (vca->isAnyEnvelopeActive());
    EXPECT_FALSE (vca->isAnyEnvelopeFastReleasing());
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ (vca->envelopes[(size_t) k].getData(), &settings->mseg[(size_t) k]);
}

TEST_F (Vca, FastReleaseTouchesOnlyActiveEnvelopesInUseAndIsIdempotent)
{
    EXPECT_TRUE (vca->fastReleaseEnvelopes()) << "inactive envelopes: nothing changes, still true";
    EXPECT_FALSE (vca->isAnyEnvelopeFastReleasing());

    // Flag 2 goes off before the start, so four envelopes run and the third stays idle.
    inUse[2] = false;
    vca->startEnvelopes (12345, false);
    EXPECT_FALSE (vca->released.load());
    EXPECT_EQ (vca->noteStartTime, 12345);
    EXPECT_FALSE (vca->envelopes[2].isActive()) << "an envelope not in use is not started";

    // Flags set behind the vca's back on an unused envelope do not count.
    vca->envelopes[2].active = true;
    EXPECT_TRUE (vca->fastReleaseEnvelopes());
    EXPECT_FALSE (vca->envelopes[2].isFastReleasing());
    // The second call meets envelopes that are already fading; it must return true again and leave
    // them fading.
    EXPECT_TRUE (vca->fastReleaseEnvelopes());
    for (int k : { 0, 1, 3, 4 })
        EXPECT_TRUE (vca->envelopes[(size_t) k].isFastReleasing()) << k;
    EXPECT_TRUE (vca->isAnyEnvelopeFastReleasing());

    // The four envelopes are still fading when their flags go off, yet the voice reads as silent
    // at once: the queries look at the flag as well as the envelope.
    for (int k : { 0, 1, 3, 4 })
        inUse[(size_t) k] = false;
    EXPECT_FALSE (vca->isAnyEnvelopeActive()) << "only envelopes in use make a voice sound";
    EXPECT_FALSE (vca->isAnyEnvelopeFastReleasing());
}

TEST_F (Vca, NoteOffDuringFastReleaseKeepsTheVoiceUnreleased)
{
    vca->startEnvelopes (1, false);
    vca->noteOff (0.5);
    EXPECT_TRUE (vca->released.load());

    // A new start clears the released flag that the first note off had set, so the check below
    // shows what the second note off does.
    vca->startEnvelopes (2, false);
    vca->fastReleaseEnvelopes();
    vca->noteOff (0.5);
    EXPECT_FALSE (vca->released.load()) << "the fade owns the envelope until it ends";
    EXPECT_TRUE (vca->envelopes[0].noteOffDuringFastRelease());
}

TEST_F (Vca, StartAndResetEnvelopes)
{
    vca->startEnvelopes (10, false);
    std::vector<float> out (16);
    // 20 blocks of 16 samples move the first envelope off zero, or the legato start would have no
    // position to keep.
    for (int block = 0; block < 20; ++block)
        vca->envelopes[0].renderSamples (out.data(), 0, 16, false);
    const double before = vca->envelopes[0].value.load();
    ASSERT_GT (before, 0.0);

    vca->startEnvelopes (20, true); // legato keeps the position
    EXPECT_EQ (vca->envelopes[0].value.load(), before);
    // Legato keeps the start time too, so it still reads 10 and not 20; the plain start after it
    // sets the value back to 0 and takes the new time.
    EXPECT_EQ (vca->envelopes[0].startTime.load(), 10);
    vca->startEnvelopes (30, false);
    EXPECT_EQ (vca->envelopes[0].value.load(), 0.0);
    EXPECT_EQ (vca->envelopes[0].startTime.load(), 30);

    vca->resetEnvelopes();
    EXPECT_TRUE (vca->released.load());
    EXPECT_FALSE (vca->isAnyEnvelopeActive());
    for (const auto& e : vca->envelopes)
        EXPECT_EQ (e.position.load(), 0.0);
}

TEST_F (Vca, FastReleaseAndNoteOffDoNotAllocate)
{
    auto other = std::make_unique<CZIRKVca> (*settings, 1);
    // No flags were handed to this vca, and its start lies before the counter, so only the fast
    // release and the note off are counted.
    other->startEnvelopes (5, false);
    EXPECT_FALSE (other->released.load());
    testsupport::ScopedAllocationCounter counter;
    other->fastReleaseEnvelopes();
    other->noteOff (1.0);
    EXPECT_EQ (counter.allocations(), 0u);
}
} // namespace
