// The matrix's random-drift sources walk one step per sample whoever reads them: the same notes
// give the same drift at every host block size, and reading a drift slot does not move it.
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

TEST (NebulorRandomDrift, RendersTheSameAtEveryBlockSize)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    const auto still = render (512, 0, 0.0f);
    for (auto [source, amount] : { std::pair { 24, 100.0f }, { 25, 30.0f } })
    {
        const auto reference = render (512, source, amount);
        // The drift is heard: without it the notes differ by far more than any rounding.
        EXPECT_GT (playrig::peakDifference (reference, still), 0.01f) << "source " << source;
        for (int block : { 1, 7, 64, 100, 4096 })
            // A block whose samples all lie within +-1.175494351e-7 is written as zeros, so a
            // one-sample block at a release's very end can differ by that much.
            EXPECT_LE (playrig::peakDifference (render (block, source, amount), reference), 1.2e-7f)
                << "source " << source << ", block " << block;
    }
}
