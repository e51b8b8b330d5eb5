/*
 * Runs a NeuralAmp on sine blocks and checks model changes, the gain and drive controls, the
 * correction shelf, and bad files or odd block sizes. The fixture holds one processor, one stereo
 * buffer processed in place, and a sample position that runs on from block to block. A model
 * change is first asked for and then carried out by later blocks, seen as fade states 2, 3 and
 * back to 0, so many tests call settleChange() before they look at the result. Pass-through
 * documents leave only the input gain and the shelf to act on the signal, which makes the expected
 * levels easy to calculate.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include "ModelTestDocuments.h"
#include "support/AllocationCounter.h"
#include "vornax/engine/NeuralAmp.h"
#include "vornax/engine/OverdriveModelCatalogue.h"
#include "vornax/engine/OverdriveUserModels.h"

#include <cmath>
#include <thread>

namespace
{
class NeuralAmpTest : public ::testing::Test
{
protected:
    // Has to come before the sine helpers: they write blockSize samples, and the buffer has no
    // room until it is sized here.
    void prepare (double rate, int block)
    {
        sampleRate = rate;
        blockSize = block;
        buffer.setSize (2, block);
        amp.prepareProcessing (rate, block);
    }

    // A sine on both channels, continuing across blocks.
    void fillSine (double hz, float level = 0.5f)
    {
        for (int i = 0; i < blockSize; ++i, ++position)
        {
            const auto v = level * (float) std::sin (2.0 * M_PI * hz * (double) position / sampleRate);
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
        }
    }

    // Returns the level of the left channel after processing. The buffer then holds the output,
    // which tests read sample by sample.
    float processSineBlock (double hz, float level = 0.5f)
    {
        fillSine (hz, level);
        amp.processAudioBlock (buffer);
        return buffer.getRMSLevel (0, 0, blockSize);
    }

    // Runs blocks until a queued change has been carried out.
    void settleChange()
    {
        // Both conditions count, because the request can be taken while the fade is still running.
        // The limit of 20 blocks, about 213 ms at 48 kHz and 512 samples, turns a change that
        // never ends into a failure instead of an endless loop.
        for (int i = 0; i < 20 && (amp.isModelChangePending() || amp.getFadeState() != 0); ++i)
            processSineBlock (220.0);
        // A failed ASSERT returns from this helper only; the test that called it carries on.
        ASSERT_FALSE (amp.isModelChangePending());
        ASSERT_EQ (amp.getFadeState(), 0);
    }

    void setParam (const char* id, float plainValue)
    {
        // The host-side setter takes a value from 0 to 1, so decibels and other plain values go
        // through the parameter's own range first.
        auto* p = amp.vts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    NeuralAmp amp;
    juce::AudioBuffer<float> buffer;
    double sampleRate = 48000.0;
    int blockSize = 512;
    long position = 0;
};

juce::File writeTempFile (const juce::File& folder, const juce::String& name, const juce::String& text)
{
    // The parent folder is created first, so a caller may name one that does not exist yet.
    auto f = folder.getChildFile (name);
    f.getParentDirectory().createDirectory();
    f.replaceWithText (text);
    return f;
}
} // namespace

TEST_F (NeuralAmpTest, StartsOnBuiltInModelZeroWithItsDefaults)
{
    EXPECT_EQ (amp.getName(), "NeuralAmp");
    EXPECT_EQ (amp.getProcessorType(), 0);
    EXPECT_EQ (amp.getModelKind(), 0); // model 0 takes two inputs
    EXPECT_EQ (amp.vts.getParameter (NeuralAmp::gainTag)->getName (32), "Gain");
    EXPECT_FLOAT_EQ (amp.vts.getRawParameterValue (NeuralAmp::gainTag)->load(), 0.0f);
    EXPECT_FLOAT_EQ (amp.vts.getRawParameterValue (NeuralAmp::conditionTag)->load(), 0.5f);
    EXPECT_FLOAT_EQ (amp.vts.getRawParameterValue (NeuralAmp::corrFilterTag)->load(), 1.0f);
    EXPECT_EQ (amp.getBuild(), RnnEngine::bestBuild());
    // Holds in both directions: the 16-lane build is the best one exactly when the processor
    // reports AVX-512F.
    EXPECT_EQ (RnnEngine::bestBuild() == RnnBuild::avx16Lanes, juce::SystemStats::hasAVX512F());
}

TEST_F (NeuralAmpTest, ModelChangeFadesOutGoesSilentForABlockAndFadesIn)
{
    prepare (48000.0, 512);
    amp.selectOverdriveModel (1); // a one-input model first, so the input gain has settled
    settleChange();
    // 12 blocks are 6144 samples or 128 ms, longer than the 0.1 s ramp of the input gain. A ramp
    // still moving would spoil the sample-by-sample comparison at the end.
    for (int i = 0; i < 12; ++i)
        processSineBlock (1000.0);
    amp.swapCustomModel (overdrivetest::passThroughDocument (1));

    processSineBlock (1000.0);
    EXPECT_NE (buffer.getSample (0, 0), 0.0f);
    // 10 ms at 48 kHz are 480 samples, which leaves the last 32 samples of the block at exactly
    // zero.
    for (int i = 480; i < 512; ++i) // the 10 ms fade ends inside the first block
        ASSERT_EQ (buffer.getSample (0, i), 0.0f) << i;
    EXPECT_EQ (amp.getFadeState(), 2);

    // Compared with exact zero, as the block has to be silent and not just quiet while the models
    // are exchanged.
    EXPECT_EQ (processSineBlock (1000.0), 0.0f);
    EXPECT_EQ (amp.getFadeState(), 3);
    EXPECT_EQ (amp.getModelKind(), 1); // loaded during the silent block

    // Fading in over 480 samples: the pass-through model scales by the 0 dB input gain (-12 dB).
    fillSine (1000.0);
    // Processing overwrites the buffer, so the input is copied for the comparison below.
    juce::AudioBuffer<float> input (buffer);
    amp.processAudioBlock (buffer);
    const float g = std::pow (10.0f, -12.0f / 20.0f);
    for (int i = 0; i < 512; ++i)
    {
        // The first sample is already at 1/480, sample 239 is at one half, and from sample 479 on
        // the ramp stays at 1.
        const float ramp = std::min ((float) (i + 1) / 480.0f, 1.0f);
        ASSERT_NEAR (buffer.getSample (0, i), ramp * g * input.getSample (0, i), 0.01f) << i;
    }
    EXPECT_EQ (amp.getFadeState(), 0);
}

TEST_F (NeuralAmpTest, ChangesOnTheAudioThreadAllocateNothing)
{
    prepare (48000.0, 512);
    amp.selectOverdriveModel (3);
    // Starts after the selection, so memory taken while choosing the model is not counted, only
    // what the blocks take.
    testsupport::ScopedAllocationCounter counter;
    for (int i = 0; i < 6; ++i)
        processSineBlock (110.0);
    EXPECT_EQ (counter.allocations(), 0u);
    // Shows that the change really took place during the counted blocks. Without it, a change that
    // never ran would also count zero allocations.
    EXPECT_EQ (amp.getModelKind(), 1);
}

TEST_F (NeuralAmpTest, AChangeAskedForBeforePrepareIsInstalledByIt)
{
    // Nothing is playing yet, so there is nothing to fade: once prepare() returns, the model is in
    // place and no request is left.
    amp.selectOverdriveModel (1);
    prepare (48000.0, 512);
    EXPECT_EQ (amp.getModelKind(), 1);
    EXPECT_EQ (amp.getFadeState(), 0);
    EXPECT_FALSE (amp.isModelChangePending());
}

TEST_F (NeuralAmpTest, GainSetsTheInputLevelOfOneInputModels)
{
    prepare (48000.0, 512);
    amp.swapCustomModel (overdrivetest::passThroughDocument (1));
    settleChange();

    // The gain is the control value less 12 dB: 0 dB gives 10^(-12/20) = 0.2512, 18 dB gives +6 dB
    // or 1.9953, and -18 dB gives -30 dB or 0.0316.
    const struct { float db; float gain; } cases[] = { { 0.0f, 0.2512f }, { 18.0f, 1.9953f }, { -18.0f, 0.0316f } };
    for (const auto& c : cases)
    {
        setParam (NeuralAmp::gainTag, c.db);
        for (int i = 0; i < 12; ++i) // past the 0.1 s ramp
            processSineBlock (1000.0);
        const float rms = processSineBlock (1000.0);
        // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2). A block holds about 10.7 periods
        // and not a whole number, so the measured RMS strays a little; the 1 % tolerance takes
        // that in.
        EXPECT_NEAR (rms / (0.5f / std::sqrt (2.0f)), c.gain, c.gain * 0.01f) << c.db;
    }
}

TEST_F (NeuralAmpTest, DriveControlReachesWhicheverModelIsInstalledLater)
{
    auto* gain = amp.vts.getParameter (NeuralAmp::gainTag);
    auto* condition = amp.vts.getParameter (NeuralAmp::conditionTag);

    // Both parameters have to follow, not just the one the current model uses, so that a later
    // model of the other kind finds its control already set.
    amp.applyDriveControl (0.25f); // while model 0 (two inputs) plays
    EXPECT_FLOAT_EQ (condition->getValue(), 0.25f);
    EXPECT_FLOAT_EQ (gain->getValue(), 0.25f);

    // A one-input model installed afterwards starts at -9 dB - 12 dB, with no ramp from 0 dB.
    prepare (48000.0, 512);
    amp.swapCustomModel (overdrivetest::passThroughDocument (1));
    settleChange();
    processSineBlock (1000.0);
    const float rms = processSineBlock (1000.0);
    // The change takes three blocks, so this measurement ends after five, about 53 ms. A 0.1 s
    // ramp from 0 dB would still be under way and read too high; the expected value is 0.0891.
    EXPECT_NEAR (rms / (0.5f / std::sqrt (2.0f)), std::pow (10.0f, -21.0f / 20.0f), 0.001f);
}

TEST_F (NeuralAmpTest, CorrectionShelfCutsHighsOnlyWellAboveTheModelRate)
{
    // The test tone is 18 kHz, where the shelf leaves about a quarter of the level, some 12 dB
    // less. At 48 kHz the filter has no effect even when switched on.
    const struct { double rate; bool filterOn; float expected; } cases[] = {
        { 48000.0, true, 1.0f }, { 96000.0, true, 0.25f }, { 96000.0, false, 1.0f }, { 88200.0, true, 0.25f },
    };
    for (const auto& c : cases)
    {
        // A new processor for each case, so the model and the filter switch are set before
        // prepareProcessing() and no earlier rate or filter state remains.
        NeuralAmp fresh;
        fresh.swapCustomModel (overdrivetest::passThroughDocument (1));
        auto* corr = fresh.vts.getParameter (NeuralAmp::corrFilterTag);
        corr->setValueNotifyingHost (c.filterOn ? 1.0f : 0.0f);
        fresh.prepareProcessing (c.rate, 512);

        juce::AudioBuffer<float> b (1, 512);
        float rms = 0.0f;
        long pos = 0;
        // 30 blocks are 15360 samples, 0.16 s at 96 kHz, the shortest time of the four cases. Only
        // the level of the last block is kept.
        for (int block = 0; block < 30; ++block) // past the input gain's 0.1 s ramp
        {
            for (int i = 0; i < 512; ++i, ++pos)
                b.setSample (0, i, 0.5f * (float) std::sin (2.0 * M_PI * 18000.0 * (double) pos / c.rate));
            fresh.processAudioBlock (b);
            rms = b.getRMSLevel (0, 0, 512);
        }
        // Dividing by the level of the sine and by the 0 dB input gain of 0.2512 leaves the effect
        // of the shelf alone.
        const float relative = rms / (0.5f / std::sqrt (2.0f)) / 0.2512f;
        EXPECT_NEAR (relative, c.expected, 0.06f) << c.rate << " " << c.filterOn;
    }
}

TEST_F (NeuralAmpTest, MenuIndexesAreClamped)
{
    prepare (48000.0, 256);
    amp.selectOverdriveModel (100); // no user files: the last built-in model, one input
    settleChange();
    EXPECT_EQ (amp.getModelKind(), 1);

    amp.selectOverdriveModel (-1); // model 0, two inputs
    settleChange();
    EXPECT_EQ (amp.getModelKind(), 0);
}

TEST_F (NeuralAmpTest, BadUserModelsFallBackToBuiltInModelZero)
{
    // The process id keeps test programs that run at the same time out of each other's folder.
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("v2-models-" + juce::String ((int) getpid()), "", false);
    const auto data = root.getChildFile ("data"), models = root.getChildFile ("data").getChildFile ("overdrive_models");

    auto spoiled = [] (std::function<void (nlohmann::json&)> f)
    {
        auto d = overdrivetest::modelDocument (1, 3);
        f (d);
        return juce::String (d.dump());
    };
    writeTempFile (models, "0_good.json", overdrivetest::passThroughDocument (1).dump());
    writeTempFile (models, "not_json.json", "{ this is not json");
    writeTempFile (models, "empty.json", "");
    writeTempFile (models, "missing_keys.json", spoiled ([] (nlohmann::json& d) { d["state_dict"].erase ("rec.weight_hh_l0"); }));
    writeTempFile (models, "wrong_shape.json", spoiled ([] (nlohmann::json& d) { d["state_dict"]["rec.weight_hh_l0"][0].erase (0); }));
    writeTempFile (models, "hidden_32.json", spoiled ([] (nlohmann::json& d) { d["model_data"]["hidden_size"] = 32; }));
    writeTempFile (models, "no_hidden.json", spoiled ([] (nlohmann::json& d) { d["model_data"].erase ("hidden_size"); }));
    // Valid JSON, but an array at the top, so looking up a header by key has to fail too.
    writeTempFile (models, "array.json", "[1, 2, 3]");

    const int total = OverdriveUserModels::scanUserModels (data, models, amp);
    // The scan lists files without judging their content: the seven bad ones count as well. User
    // models follow the 37 built-in ones in the menu, so file i has menu index i + 37.
    ASSERT_EQ (total, 37 + 8);
    // Found by its path, so the test does not depend on the order in which the scan lists the
    // files.
    const int good = amp.userModelPaths.indexOf (models.getChildFile ("0_good.json").getFullPathName()) + 37;

    prepare (48000.0, 512);
    for (int i = 0; i < amp.userModelPaths.size(); ++i)
    {
        if (i + 37 == good)
            continue;
        SCOPED_TRACE (amp.userModelPaths[i]);
        // Going back to the one-input model before each bad file makes the fallback visible as a
        // step from kind 1 to kind 0. Otherwise the model 0 left by the previous file would pass
        // the check.
        amp.selectOverdriveModel (good);
        settleChange();
        ASSERT_EQ (amp.getModelKind(), 1);

        // A file that vanished reads as empty text, as does one that cannot be opened.
        EXPECT_NO_THROW (amp.selectOverdriveModel (i + 37));
        settleChange();
        EXPECT_EQ (amp.getModelKind(), 0);
        for (int b = 0; b < 3; ++b)
        {
            processSineBlock (110.0);
            for (int s = 0; s < blockSize; ++s)
                ASSERT_TRUE (std::isfinite (buffer.getSample (0, s)));
        }
        // The fallback has to play, not just avoid invalid numbers, so silence fails as well.
        EXPECT_GT (buffer.getRMSLevel (0, 0, blockSize), 0.0f);
    }
    root.deleteRecursively();
}

TEST_F (NeuralAmpTest, LoadModelFromJsonRefusesUnsupportedHeadersAndKeepsTheModel)
{
    auto doc = overdrivetest::passThroughDocument (1);
    doc["model_data"]["input_size"] = 3;
    EXPECT_ANY_THROW (amp.loadModelFromJson (doc));
    doc["model_data"]["input_size"] = 1;
    doc["model_data"]["sample_rate"] = 1000.0; // 96 kHz would need a recurrence of 96 samples
    EXPECT_ANY_THROW (amp.loadModelFromJson (doc));
    // Neither refusal may have touched the model from the start, which takes two inputs.
    EXPECT_EQ (amp.getModelKind(), 0);

    doc["model_data"]["sample_rate"] = 44100.0;
    // Takes effect within the call, with no block processed in between, unlike the queued changes
    // in the other tests.
    amp.loadModelFromJson (doc);
    EXPECT_EQ (amp.getModelKind(), 1);
}

TEST_F (NeuralAmpTest, OutOfTheWayBlockSizes)
{
    prepare (44100.0, 0); // guarded: would never end its warm-up otherwise
    juce::AudioBuffer<float> big (1, 3000);
    big.clear();
    // A single impulse near the start, in a buffer of its own because the fixture's has no samples
    // after a block size of 0.
    big.setSample (0, 10, 0.5f);
    amp.processAudioBlock (big); // longer than prepared: run in pieces
    for (int i = 0; i < big.getNumSamples(); ++i)
        ASSERT_TRUE (std::isfinite (big.getSample (0, i)));
}

TEST_F (NeuralAmpTest, RequestsFromAnyThreadAreTakenAtTheNextBlock)
{
    prepare (48000.0, 512);
    std::thread audio ([this]
                       {
                           // Made inside the thread, around the two requests alone, so that
                           // starting the thread is not counted.
                           testsupport::ScopedAllocationCounter counter;
                           amp.requestOverdriveModel (1);
                           amp.requestOverdriveModel (2); // the latest request wins
                           EXPECT_EQ (counter.allocations(), 0u);
                       });
    audio.join();
    EXPECT_TRUE (amp.isModelChangePending());
    EXPECT_EQ (amp.getModelKind(), 0); // nothing happens between blocks

    processSineBlock (220.0);
    // The 480-sample fade fits into one block of 512, so the state has already moved on to the
    // silent stage.
    EXPECT_EQ (amp.getFadeState(), 2); // the fade began with the block
    settleChange();
    EXPECT_EQ (amp.getModelKind(), 1);

    // A single block is enough to finish this change, so settleChange() is not needed before the
    // checks.
    amp.requestOverdriveModel (0, true); // as a state restore asks: no fade
    processSineBlock (220.0);
    EXPECT_EQ (amp.getModelKind(), 0);
    EXPECT_EQ (amp.getFadeState(), 0);
    EXPECT_FALSE (amp.isModelChangePending());
}
