// The same notes at the same samples render the same audio whatever blocks the host cuts them
// into: 512-sample blocks against 1, 7, 64, 100 and 4096.
#include "PlayRig.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

namespace
{
// Across the keyboard, notes at positions that no block size used below divides.
std::vector<playrig::Note> phrase()
{
    std::vector<playrig::Note> notes;
    const int keys[] = { 24, 41, 58, 75, 92, 108 };
    for (int i = 0; i < 6; ++i)
        notes.push_back ({ keys[i], 0.0123 + 0.09 * i, 0.0123 + 0.09 * i + 0.07 });
    return notes;
}

// source 0: no drift; 24 slow, 25 fast, on oscillator A's pitch.
juce::AudioBuffer<float> render (int block, int source, float amount)
{
    playrig::Player p (48000.0, block);
    if (source != 0)
    {
        p.set ("m_uModMatSrce1", (float) source);
        p.set ("m_uModMatDest1", (float) p.processor->getModDestinationIndex ("m_fOscCents_OscA"));
        p.set ("m_fModMatVal1", amount);
    }
    p.processor->getEngine().getSettings().driftRandom.seed (7);
    return p.play (phrase(), 0.6);
}
} // namespace

constexpr int otherBlocks[] = { 1, 7, 64, 100, 4096 };

// The matrix's random-drift sources walk one step per sample, whoever reads them.
TEST (NebulorBlockSize, RandomDriftSourcesWalkTheSame)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    const auto still = render (512, 0, 0.0f);
    for (auto [source, amount] : { std::pair { 24, 100.0f }, { 25, 30.0f } })
    {
        const auto reference = render (512, source, amount);
        // The drift is heard: without it the notes differ by far more than any rounding.
        EXPECT_GT (playrig::peakDifference (reference, still), 0.01f) << "source " << source;
        for (int block : otherBlocks)
            // A block whose samples all lie within +-1.175494351e-7 is written as zeros, so a
            // one-sample block at a release's very end can differ by that much.
            EXPECT_LE (playrig::peakDifference (render (block, source, amount), reference), 1.2e-7f)
                << "source " << source << ", block " << block;
    }
}

// A master volume change while a note sounds ramps sample by sample: a long block does not play
// at the old gain and then step.
TEST (NebulorBlockSize, MasterVolumeRampsTheSame)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    constexpr double rate = 48000.0;
    auto render = [] (int block)
    {
        playrig::Player p (rate, block);
        // Held across both parts; the change comes at sample 8192, a block start for 1, 64, 512
        // and 4096 and inside a block for 7 and 100.
        p.play ({ { 45, 0.001, -1.0 } }, 8192.0 / rate);
        p.set ("m_fMasterVolumedB", -12.0f);
        return p.play ({}, 0.05);
    };
    const auto reference = render (512);
    // The ramp is heard: the level falls by 12 dB within its 20 ms.
    EXPECT_GT (reference.getRMSLevel (0, 0, 480), 2.0f * reference.getRMSLevel (0, 1920, 480));
    for (int block : otherBlocks)
        EXPECT_LE (playrig::peakDifference (render (block), reference), 1.2e-7f) << "block " << block;
}
