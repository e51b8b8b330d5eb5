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

// An envelope that has ended modulates as zero while another envelope keeps its voice sounding,
// whatever an earlier call left in its buffer: with a short third envelope on oscillator A's
// gain, the tail after it ended is the unmodulated tail, at every block size.
TEST (NebulorBlockSize, AnEndedEnvelopeModulatesAsZero)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    constexpr double rate = 48000.0;
    auto render = [] (int block, bool routed)
    {
        playrig::Player p (rate, block);
        p.set ("m_fReleaseTime_MSEG1", 300.0f);
        p.set ("m_fReleaseTime_MSEG3", 20.0f);
        if (routed)
        {
            p.set ("m_uModMatSrce1", 6.0f); // MSEG3
            p.set ("m_uModMatDest1", (float) p.processor->getModDestinationIndex ("m_fOscGain_OscA"));
            p.set ("m_fModMatVal1", -80.0f);
        }
        // Released at 0.2 s and 1.0 s: the third envelope ends about 20 ms later, the amp's 300 ms.
        return p.play ({ { 31, 0.0123, 0.2 }, { 96, 0.8123, 1.0 } }, 1.5);
    };
    const auto still = render (512, false);
    const auto reference = render (512, true);
    auto window = [&] (double from, double to) { return std::pair { (int) (from * rate), (int) ((to - from) * rate) }; };
    for (auto [held, tail] : { std::pair { window (0.05, 0.19), window (0.26, 0.45) }, { window (0.85, 0.99), window (1.06, 1.25) } })
    {
        juce::AudioBuffer<float> difference (still.getNumChannels(), still.getNumSamples());
        for (int c = 0; c < still.getNumChannels(); ++c)
        {
            difference.copyFrom (c, 0, reference, c, 0, still.getNumSamples());
            difference.addFrom (c, 0, still, c, 0, still.getNumSamples(), -1.0f);
        }
        // Heard while the third envelope runs, gone once it ended.
        EXPECT_GT (difference.getMagnitude (held.first, held.second), 1.0e-2f);
        EXPECT_LE (difference.getMagnitude (tail.first, tail.second), 1.2e-7f);
        EXPECT_GT (still.getMagnitude (tail.first, tail.second), 1.0e-3f);
    }
    for (int block : otherBlocks)
        EXPECT_LE (playrig::peakDifference (render (block, true), reference), 1.2e-7f) << "block " << block;
}

namespace
{
// Bank A alone, one unison voice, on a four-position table of the test's own.
void ownTableOnBankA (playrig::Player& p)
{
    auto table = std::make_shared<CZIRKWaveTable> (p.processor->getEngine().getSettings());
    table->addPositions (4);
    const int shapes[] = { 1, 2, 3, 5 };
    for (int pos = 0; pos < 4; ++pos)
    {
        std::vector<float> cycle ((size_t) CZIRKWaveTable::cycleLength, 0.0f);
        CZIRKWaveTable::generateWaveform (cycle.data(), shapes[pos]);
        table->setNaiveTable (pos, std::move (cycle), false, 0);
    }
    p.processor->getEngine().getPoly().getOscillatorBank (0).replaceWavetable (table);
    p.set ("m_bOscOnOff_OscA", 1.0f);
    p.set ("m_iNumOscs_OscA", 1.0f);
}

void route (playrig::Player& p, int slot, int source, int destination, float amount)
{
    const juce::String s (slot);
    p.set ("m_uModMatSrce" + s, (float) source);
    p.set ("m_uModMatDest" + s, (float) destination);
    p.set ("m_fModMatVal" + s, amount);
}

constexpr int lfo1Source = 9;
constexpr int pitchDestination = 1;
constexpr int arpSpeedDestination = 105;
} // namespace

// A saw on the pitch and the table position: where the saw falls the pitch drops, a cycle outlasts
// the crossfade length taken from the cycle before, and the move to the new position must still end
// where that length runs out, however the calls cut the cycle.
TEST (NebulorBlockSize, APositionMoveInALongCycleCrossfadesTheSame)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    auto render = [] (int block, bool movePosition)
    {
        playrig::Player p (48000.0, block);
        ownTableOnBankA (p);
        p.set ("m_uLFOWave_LFO1", 1.0f); // saw
        p.set ("m_fLFOFreq_LFO1", 5.5f);
        route (p, 1, lfo1Source, pitchDestination, 30.0f);
        if (movePosition)
            route (p, 2, lfo1Source, p.processor->getModDestinationIndex ("m_fOscWTPos_OscA"), 70.0f);
        return p.play ({ { 36, 0.0123, 0.45 }, { 60, 0.2337, 0.6 } }, 0.7);
    };
    const auto reference = render (512, true);
    // The position is heard: without its move the notes differ by far more than any rounding.
    EXPECT_GT (playrig::peakDifference (reference, render (512, false)), 0.01f);
    for (int block : otherBlocks)
        EXPECT_LE (playrig::peakDifference (render (block, true), reference), 1.2e-7f) << "block " << block;
}

// The arpeggiator's speed under the matrix is taken on the engine's control grid: an LFO on the
// speed plays the same steps at the same samples at every block size.
TEST (NebulorBlockSize, AModulatedArpeggiatorSpeedStepsTheSame)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    auto render = [] (int block, float amount)
    {
        playrig::Player p (48000.0, block);
        p.set ("m_bARPOnOff", 1.0f);
        p.set ("m_uARPMode", 1.0f); // up
        p.set ("m_fARPSpeed", 60.0f);
        p.set ("m_fLFOFreq_LFO1", 3.0f);
        route (p, 1, lfo1Source, arpSpeedDestination, amount);
        return p.play ({ { 60, 0.0123, 1.2 }, { 64, 0.0123, 1.2 }, { 67, 0.0123, 1.2 } }, 1.4);
    };
    const auto reference = render (512, 60.0f);
    // The speed moves: the steps fall elsewhere than at the plain speed.
    EXPECT_GT (playrig::peakDifference (reference, render (512, 0.0f)), 0.01f);
    for (int block : otherBlocks)
        EXPECT_LE (playrig::peakDifference (render (block, 60.0f), reference), 1.2e-7f) << "block " << block;
}
