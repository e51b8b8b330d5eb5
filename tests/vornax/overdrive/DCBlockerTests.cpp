/*
 * Feeds synthetic buffers block by block through a DC-blocking filter and a small gain-of-two
 * processor, then checks the samples and levels that come out. Each processor is prepared before
 * its first block. The filter carries state from block to block, so its settling tests run many
 * blocks and judge only the last one.
 */
#include <gtest/gtest.h>

#include "vornax/engine/DCBlocker.h"

#include <cmath>

namespace
{
// A processor with explicit ports, to see the port names of every type.
class PortsProcessor : public BaseProcessor
{
public:
    PortsProcessor()
        : BaseProcessor ("Ports", createBaseParameterLayout(), { PortType::Audio, PortType::Modulation },
                         { PortType::Audio, PortType::Level })
    {
    }
    int getProcessorType() const override { return 9; }
    void prepare (double, int) override {}
    // Doubling makes a processed block easy to tell from one left alone.
    void processAudio (juce::AudioBuffer<float>& b) override { b.applyGain (2.0f); }
};
} // namespace

TEST (DCBlocker, RemovesDcAndPassesAudio)
{
    DCBlocker dc;
    EXPECT_EQ (dc.getName(), "DC Blocker");
    EXPECT_EQ (dc.getProcessorType(), 3);
    dc.prepareProcessing (48000.0, 480);

    juce::AudioBuffer<float> b (2, 480);
    b.clear();
    // A single nonzero sample at the very start has no earlier input behind it, so the output
    // there is that sample times the first gain alone.
    for (int ch = 0; ch < 2; ++ch)
        b.setSample (ch, 0, 0.7f);
    dc.processAudioBlock (b); // first block uses the 1 kHz start corner, then the 30 Hz default
    EXPECT_FLOAT_EQ (b.getSample (0, 0), dc.getFirstGain() * 0.7f);

    for (int block = 0; block < 200; ++block) // 2 s of constant input
    {
        // The channels get different offsets, so filter state mixed between them would show up as
        // a residue.
        for (int i = 0; i < 480; ++i)
            b.setSample (0, i, 0.5f), b.setSample (1, i, -0.25f);
        dc.processAudioBlock (b);
    }
    EXPECT_NEAR (b.getSample (0, 479), 0.0f, 1e-4f);
    EXPECT_NEAR (b.getSample (1, 479), 0.0f, 1e-4f);

    long pos = 0;
    float rms = 0.0f;
    for (int block = 0; block < 20; ++block)
    {
        // pos runs on across blocks to keep the sine continuous; at 48 samples per period a block
        // holds ten whole periods, so its RMS is that of the full tone.
        for (int i = 0; i < 480; ++i, ++pos)
            b.setSample (0, i, (float) std::sin (2.0 * M_PI * 1000.0 * (double) pos / 48000.0));
        dc.processAudioBlock (b);
        rms = b.getRMSLevel (0, 0, 480);
    }
    EXPECT_NEAR (rms, 1.0f / std::sqrt (2.0f), 0.005f);
}

TEST (DCBlocker, CornerFollowsItsParameterFromTheNextBlock)
{
    DCBlocker dc;
    dc.prepareProcessing (48000.0, 480);
    auto* freq = dc.vts.getParameter ("freq");
    EXPECT_FLOAT_EQ (dc.vts.getRawParameterValue ("freq")->load(), 30.0f);

    // The two calls share one filter and may run in either order, so each sets its own corner and
    // plays 1 s before its last block counts.
    auto levelAt = [&] (float hz)
    {
        freq->setValueNotifyingHost (freq->convertTo0to1 (hz));
        juce::AudioBuffer<float> b (1, 480);
        long pos = 0;
        float rms = 0.0f;
        for (int block = 0; block < 100; ++block)
        {
            for (int i = 0; i < 480; ++i, ++pos)
                b.setSample (0, i, (float) std::sin (2.0 * M_PI * 20.0 * (double) pos / 48000.0));
            dc.processAudioBlock (b);
            rms = b.getRMSLevel (0, 0, 480);
        }
        return rms;
    };
    EXPECT_GT (levelAt (5.0f), levelAt (50.0f) * 2.0f);
}

TEST (BaseProcessor, SwitchPortsAndMetering)
{
    PortsProcessor p;
    EXPECT_EQ (p.getPortName (0, true), "Audio Input");
    EXPECT_EQ (p.getPortName (1, true), "Modulation Input");
    EXPECT_EQ (p.getPortName (0, false), "Audio Output");
    EXPECT_EQ (p.getPortName (1, false), "Level Output");
    EXPECT_EQ (p.getNumInputs(), 2);

    p.prepareProcessing (48000.0, 64);
    EXPECT_EQ (p.getInputLevelDb (0), -100.0f);

    juce::AudioBuffer<float> b (1, 64);
    b.clear();
    b.setSample (0, 3, 1.0f);
    p.processAudioBlock (b); // on by default
    EXPECT_EQ (b.getSample (0, 3), 2.0f);

    // The buffer still holds the doubled 2.0; another pass through the gain would make it 4.0.
    p.vts.getParameter ("on_off")->setValueNotifyingHost (0.0f);
    p.processAudioBlock (b);
    EXPECT_EQ (b.getSample (0, 3), 2.0f);
}
