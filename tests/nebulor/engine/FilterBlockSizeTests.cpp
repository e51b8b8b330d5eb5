// The voice filters render the same however the host cuts its blocks: the same notes at the same
// sample positions, with the filter envelope moving fast after each note-on, played at other
// block sizes, give the samples that 512-sample blocks give.
#include <map>

#include "PlayRig.h"
#include "support/ScratchHome.h"

#include "nebulor/engine/ZIRKNameTables.h"
#include "platform/Clock.h"

namespace
{
struct BlockCase
{
    int type;
    double rate;
    int block;
};

// Every type at 48 kHz against one other block size, in turn; every third type once more at
// 44.1 or 96 kHz. Block 1 and 7 start a call at every sample or inside every cell, 100 and 4096
// cut cells at positions that drift, and 64 is on the grid but not on the 512 blocks' edges.
std::vector<BlockCase> cases()
{
    constexpr int blocks[] = { 1, 7, 64, 100, 4096 };
    std::vector<BlockCase> all;
    for (int type = 0; type < 62; ++type)
    {
        all.push_back ({ type, 48000.0, blocks[type % 5] });
        if (type % 3 == 0)
            all.push_back ({ type, type % 2 == 0 ? 44100.0 : 96000.0, blocks[(type / 3 + 2) % 5] });
    }
    return all;
}

juce::AudioBuffer<float> render (int type, double rate, int block)
{
    playrig::Player p (rate, block);
    p.set ("m_uOscRouting1_OscA", 1.0f);
    p.set ("m_bOnOff_Filter1", 1.0f);
    p.set ("m_uFilterType_Filter1", (float) type);
    p.set ("m_fFilterCutoff_Filter1", 1500.0f);
    p.set ("m_fFilterReso_Filter1", 30.0f);
    // Notes at odd positions across the keyboard, overlapping; one ends inside the render. The
    // first starts at sample 0, in the reset pass of the first call after prepare, whose length
    // is the host's block.
    const std::vector<playrig::Note> phrase {
        { 48, 0.0, 0.0283 },
        { 36, 0.00313, 0.0517 },
        { 60, 0.01779, -1.0 },
        { 91, 0.03251, -1.0 },
    };
    return p.play (phrase, 0.075);
}
} // namespace

TEST (FilterBlockSize, EveryTypeRendersTheSameAtEveryBlockSize)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    std::map<std::pair<int, double>, juce::AudioBuffer<float>> references;
    for (const auto& c : cases())
    {
        auto& reference = references[{ c.type, c.rate }];
        if (reference.getNumSamples() == 0)
            reference = render (c.type, c.rate, 512);
        ASSERT_GT (reference.getMagnitude (0, reference.getNumSamples()), 1.0e-3f) << filterTypeNames[c.type];

        const auto other = render (c.type, c.rate, c.block);
        float worst = 0.0f;
        int at = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < other.getNumSamples(); ++i)
                if (const float d = std::abs (other.getSample (ch, i) - reference.getSample (ch, i)); d > worst)
                {
                    worst = d;
                    at = i;
                }
        // The engine writes a block whose samples all lie within 1.175e-7 as exact zeros: a
        // one-sample block of a note's first, tiny samples is such a block.
        EXPECT_LE (worst, 1.2e-7f) << "type " << c.type << " " << filterTypeNames[c.type] << " at " << c.rate << " Hz, block "
                                << c.block << ": differs from block 512 at sample " << at << " (" << other.getSample (0, at)
                                << " against " << reference.getSample (0, at) << ")";
    }
}

// A voice whose sound ends inside a long call is free from that sample on: the next note takes
// it as at 512-sample blocks, and no other voice's filter tail rings on beside the new note.
TEST (FilterBlockSize, AVoiceThatEndsInsideALongCallTakesTheNextNote)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    auto render = [] (int block)
    {
        playrig::Player p (48000.0, block);
        p.set ("m_uOscRouting1_OscA", 1.0f);
        p.set ("m_bOnOff_Filter1", 1.0f);
        p.set ("m_uFilterType_Filter1", 47.0f);
        p.set ("m_fFilterCutoff_Filter1", 1500.0f);
        p.set ("m_fFilterReso_Filter1", 30.0f);
        p.play ({ { 60, 0.01, 0.02 } }, 0.2);
        // The first note's release ends before the third note, inside a 4096-sample call.
        return p.play ({ { 24, 0.05, 0.1 }, { 48, 0.13, 0.18 }, { 72, 0.21, 0.26 }, { 96, 0.29, 0.34 } }, 0.46);
    };
    const auto reference = render (512);
    for (int block : { 64, 4096 })
        EXPECT_LE (playrig::peakDifference (render (block), reference), 1.2e-7f) << "block " << block;
}

// The filter's envelope outlasts the amp envelope: the voice goes on (its filter envelope still
// runs) with its amp envelope ended, and is silent then at every block size, whatever values an
// earlier call left in the ended envelope's buffer.
TEST (FilterBlockSize, AVoiceWhoseAmpEnvelopeEndedBeforeItsFilterEnvelopeIsSilent)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    constexpr double rate = 48000.0;
    auto render = [] (int block)
    {
        playrig::Player p (rate, block);
        p.set ("m_uOscRouting1_OscA", 1.0f);
        p.set ("m_bOnOff_Filter1", 1.0f);
        p.set ("m_uFilterType_Filter1", 47.0f);
        p.set ("m_fFilterCutoff_Filter1", 1500.0f);
        p.set ("m_uVCFEnv_Filter1", 1.0f);
        p.set ("m_fReleaseTime_MSEG1", 60.0f);
        p.set ("m_fReleaseTime_MSEG2", 250.0f);
        // Released at sample 3950: the amp envelope ends near 6830, the filter's near 15950, so
        // a 4096-sample call begins at 8192 with the amp envelope ended.
        return p.play ({ { 48, 0.0123, 0.0823 } }, 0.4);
    };
    const auto reference = render (512);
    ASSERT_GT (reference.getMagnitude (0, (int) (0.08 * rate)), 1.0e-2f);
    for (int block : { 512, 1, 7, 64, 100, 4096 })
    {
        const auto other = block == 512 ? reference : render (block);
        EXPECT_LE (other.getMagnitude ((int) (0.16 * rate), (int) (0.16 * rate)), 1.2e-7f)
            << "block " << block << ": heard after the amp envelope ended";
        EXPECT_LE (playrig::peakDifference (other, reference), 1.2e-7f) << "block " << block;
    }
}

// A twice-rate filter rings on after its voice falls silent, and its voice rests (is left out)
// only from a control cell's start: the calls that end inside that cell, or the silence after
// it, neither cut the last samples of the voice's filter nor the 2:1 decimator's tail.
TEST (FilterBlockSize, ATwiceRateFilterRingsOutTheSameAfterItsVoiceFallsSilent)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    auto render = [] (double rate, int block)
    {
        playrig::Player p (rate, block);
        p.set ("m_uOscRouting1_OscA", 1.0f);
        p.set ("m_bOnOff_Filter1", 1.0f);
        p.set ("m_uFilterType_Filter1", (float) filterTypeNames.indexOf ("DQF LPF 24"));
        p.set ("m_fFilterCutoff_Filter1", 1000.0f);
        p.set ("m_fFilterReso_Filter1", 45.0f);
        p.set ("m_fReleaseTime_MSEG1", 100.0f);
        return p.play ({ { 48, 0.0123, 0.2311 } }, 0.6);
    };
    for (double rate : { 48000.0, 96000.0 })
    {
        const auto reference = render (rate, 512);
        ASSERT_GT (reference.getMagnitude (0, (int) (0.2 * rate)), 1.0e-2f);
        for (int block : { 1, 7, 100 })
            EXPECT_LE (playrig::peakDifference (render (rate, block), reference), 1.2e-7f) << rate << " Hz, block " << block;
    }
}

// A voice's filter that ran earlier in a control cell runs on to the cell's end, however the calls
// cut the cell: the factory sequence's mono voice falls silent inside a cell at 96 kHz.
TEST (FilterBlockSize, AFilterThatRanInACellRunsToTheCellsEnd)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    struct PinnedClock
    {
        PinnedClock() { platform::Clock::setManualTime (1000000); }
        ~PinnedClock() { platform::Clock::useRealTime(); }
    } clock;
    const auto preset = juce::File (NEBULOR_BUILT_BUNDLE).getParentDirectory().getChildFile ("Presets").getChildFile ("SQ Dark Sequence.znp");
    ASSERT_TRUE (preset.existsAsFile()) << preset.getFullPathName();
    std::vector<playrig::Note> phrase;
    const int keys[] = { 36, 48, 60, 72, 84, 96 };
    for (int i = 0; i < 6; ++i)
        phrase.push_back ({ keys[i], 0.0123 + 0.1 * i, 0.0823 + 0.1 * i });
    phrase.push_back ({ 64, 0.3337, 0.55 });
    auto render = [&] (int block)
    {
        playrig::Player p (96000.0, block);
        p.processor->loadPatchFromFile (preset);
        // Its table is drawn afresh in every process.
        p.set ("m_bNoiseOnOff", 0.0f);
        return p.play (phrase, 0.7);
    };
    const auto reference = render (512);
    ASSERT_GT (reference.getMagnitude (0, reference.getNumSamples()), 0.05f);
    EXPECT_LE (playrig::peakDifference (render (1), reference), 1.2e-7f);
}

// A self-oscillating filter rings on after its voice's envelopes end, until the long-tail rule
// fades it: the fade is counted from the voice's last sounding sample, not from the end of the
// call it fell silent in, so it falls on the same samples at every block size.
TEST (FilterBlockSize, ASelfOscillatingTailFadesAtTheSameSamplesAtEveryBlockSize)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    auto render = [] (int block)
    {
        playrig::Player p (48000.0, block);
        p.set ("m_uOscRouting1_OscA", 1.0f);
        p.set ("m_bOnOff_Filter1", 1.0f);
        p.set ("m_uFilterType_Filter1", (float) filterTypeNames.indexOf ("DQF LPF 12"));
        p.set ("m_fFilterReso_Filter1", 100.0f);
        return p.play ({ { 48, 0.0123, 0.2 } }, 2.6);
    };
    const auto reference = render (512);
    // It rings long after the envelopes end, and the rule has faded it out by 2.45 s.
    ASSERT_GT (reference.getMagnitude (0, (int) (1.5 * 48000.0), 4800), 1.0e-3f);
    EXPECT_LT (reference.getMagnitude (0, (int) (2.45 * 48000.0), (int) (0.1 * 48000.0)), 1.0e-4f);
    for (int block : { 1, 7, 64, 100, 4096 })
        EXPECT_LE (playrig::peakDifference (render (block), reference), 1.2e-7f) << "block " << block;
}
