/*
 * Renders held notes through Vornax and compares the samples to learn which overdrive model and
 * drive were heard. The helpers fall into two groups: renderHeldNote prepares the processor itself
 * at 48 kHz, while play expects prepare to have been called and lets a callback change parameters
 * or state between blocks. Tests build a new processor for each render, so no voice or filter
 * state leaks from one to the next. The last two tests also write files into the model folder,
 * which a processor scans when it is constructed, so the file must exist before the instance that
 * is to see it.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/ScratchHome.h"
#include "vornax/engine/OverdriveModelCatalogue.h"
#include "vornax/processor/Vornax.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace
{
// Renders a held note; returns channel 0 of the last `keep` blocks.
std::vector<float> renderHeldNote (Vornax& p, int blocks, int keep, int blockSize = 512)
{
    p.setRateAndBufferSizeDetails (48000.0, blockSize);
    p.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    std::vector<float> out;
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 0);
        buffer.clear();
        p.processBlock (buffer, midi);
        // With 40 blocks and 8 kept, blocks 32 to 39 are returned, 4096 samples at the default
        // size, leaving out the start of the note.
        if (b >= blocks - keep)
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        // Both channels must match in every block, also those not returned, which is why channel 0
        // can stand for the whole output.
        for (int s = 0; s < blockSize; ++s)
            EXPECT_EQ (buffer.getSample (0, s), buffer.getSample (1, s));
    }
    return out;
}

void set (Vornax& p, const char* id, float plainValue)
{
    auto* param = p.parameters.getParameter (id);
    // The host-facing setter takes 0 to 1, so callers can pass plain values such as a model index.
    param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

// b must be at least as long as a, since a's size sets the loop, and an empty a would divide zero
// by zero.
double rmsDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (double) (a[i] - b[i]);
    return std::sqrt (sum / (double) a.size());
}

double rms (const std::vector<float>& a)
{
    double sum = 0.0;
    for (auto v : a)
        sum += v * (double) v;
    return std::sqrt (sum / (double) a.size());
}

// A render is 60 * 512 = 30720 samples and its tail the last 10240, starting at block 40. Changes
// made at block 5 or 8 thus have more than 30 blocks to settle before the tail is compared.
constexpr int playBlocks = 60, tailBlocks = 20, playBlockSize = 512;

void prepare (Vornax& p)
{
    p.setRateAndBufferSizeDetails (44100.0, playBlockSize);
    p.prepareToPlay (44100.0, playBlockSize);
}

// The overdrive fully wet, with a model and a drive.
void setOverdrive (Vornax& p, int model, float drive)
{
    set (p, "switchOverdriveState", 1.0f);
    set (p, "overdriveDryWet", 1.0f);
    set (p, "overdriveModelIndex", (float) model);
    set (p, "overdriveLevel", drive);
}

// A note held from the first block; `between (p, b)` runs before block b, as a host's message
// thread would between two blocks. Returns channel 0 of every block.
std::vector<float> play (Vornax& p, const std::function<void (Vornax&, int)>& between = {})
{
    juce::AudioBuffer<float> buffer (2, playBlockSize);
    std::vector<float> out;
    for (int b = 0; b < playBlocks; ++b)
    {
        // The callback runs before the block's MIDI is built, so a change at block 0 would precede
        // the note.
        if (between)
            between (p, b);
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 0);
        buffer.clear();
        p.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + playBlockSize);
    }
    return out;
}

std::vector<float> tail (const std::vector<float>& v)
{
    // The input must hold at least 10240 samples, or the start iterator would lie before the
    // vector's beginning.
    return { v.end() - tailBlocks * playBlockSize, v.end() };
}

juce::MemoryBlock stateWith (int model, float drive)
{
    // The source is never prepared or played; its state comes from its parameters alone.
    Vornax source;
    setOverdrive (source, model, drive);
    juce::MemoryBlock state;
    source.getStateInformation (state);
    return state;
}
} // namespace

// However the drive and the model reach the processor, the model that plays hears the drive:
// every path gives the output of setting both before playback, and the drive changes it.
TEST (VornaxOverdriveStage, DriveReachesWhicheverModelIsInstalled)
{
    // One model of each kind, so every path below runs for both. Being constexpr, the two
    // constants can be read by the lambdas that capture nothing.
    constexpr int oneInput = 1, twoInput = 14; // "Basalt Overdrive Gain6", "Onyx Diode Drive Knob"
    using Path = std::function<std::vector<float> (int model, float drive)>;
    const struct { const char* name; Path path; } paths[] = {
        { "drive set before the model, before playback",
          [] (int model, float drive)
          {
              Vornax p;
              set (p, "overdriveLevel", drive); // while built-in model 0 (two inputs) is installed
              set (p, "switchOverdriveState", 1.0f);
              set (p, "overdriveDryWet", 1.0f);
              set (p, "overdriveModelIndex", (float) model);
              prepare (p);
              return play (p);
          } },
        { "state restored before prepare",
          [] (int model, float drive)
          {
              const auto state = stateWith (model, drive);
              Vornax p;
              p.setStateInformation (state.getData(), (int) state.getSize());
              prepare (p);
              return play (p);
          } },
        { "state restored while playing",
          [] (int model, float drive)
          {
              const auto state = stateWith (model, drive);
              Vornax p;
              // Playback starts with the other kind of model and a drive of 0.5, so neither can be
              // mistaken for the restored values, which are 0.1 or 0.9.
              setOverdrive (p, model == oneInput ? twoInput : oneInput, 0.5f);
              prepare (p);
              return play (p, [&] (Vornax& q, int b)
                           {
                               if (b == 5)
                                   q.setStateInformation (state.getData(), (int) state.getSize());
                           });
          } },
        { "model changed after the drive, from the other kind",
          [] (int model, float drive)
          {
              Vornax p;
              // The drive is already right but was given to the other model; the switch at block 8
              // must carry it over to the new one.
              setOverdrive (p, model == oneInput ? twoInput : oneInput, drive);
              prepare (p);
              return play (p, [&] (Vornax& q, int b)
                           {
                               if (b == 8)
                                   set (q, "overdriveModelIndex", (float) model);
                           });
          } },
        { "drive automated while the model plays",
          [] (int model, float drive)
          {
              Vornax p;
              // Here the model stays put and only the drive moves, from 0.5 to its target at block
              // 8.
              setOverdrive (p, model, 0.5f);
              prepare (p);
              return play (p, [&] (Vornax& q, int b)
                           {
                               if (b == 8)
                                   set (q, "overdriveLevel", drive);
                           });
          } },
    };

    for (const int model : { oneInput, twoInput })
    {
        std::vector<float> reference[2];
        for (int d = 0; d < 2; ++d)
        {
            Vornax p;
            setOverdrive (p, model, d == 0 ? 0.1f : 0.9f);
            prepare (p);
            reference[d] = tail (play (p));
        }
        const double level = rms (reference[1]);
        // The limits below are fractions of this level, so a near-silent reference would make them
        // meaningless.
        ASSERT_GT (level, 1e-3);
        // The two drives must differ by more than a fifth of the level, otherwise matching a
        // reference would not show which drive was heard.
        EXPECT_GT (rmsDifference (reference[0], reference[1]), 0.2 * level) << "model " << model;

        for (const auto& path : paths)
            for (int d = 0; d < 2; ++d)
            {
                const auto out = tail (path.path (model, d == 0 ? 0.1f : 0.9f));
                // At 1 % of the level the limit is 20 times tighter than the gap between the
                // references, so output made with the wrong drive cannot pass. It is not an
                // equality because some paths play their first blocks with other settings.
                EXPECT_LT (rmsDifference (out, reference[d]), 0.01 * level)
                    << path.name << ", model " << model << ", drive " << (d == 0 ? 0.1 : 0.9);
            }
    }
}

// What plays depends only on the blocks rendered: the model in the state plays from the first
// block, and changes between blocks land at the same sample every time.
TEST (VornaxOverdriveStage, TheSameRenderTwiceIsBitIdentical)
{
    const auto state = stateWith (13, 0.7f);
    auto render = [&state] (bool changeModels)
    {
        Vornax p;
        p.setStateInformation (state.getData(), (int) state.getSize());
        prepare (p);
        return play (p, [changeModels] (Vornax& q, int b)
                     {
                         // Block 12 starts at sample 6144 and block 30 at 15360; a swap that
                         // landed even one block later in one of the runs could show as differing
                         // bytes.
                         if (changeModels && b == 12)
                             set (q, "overdriveModelIndex", 20.0f);
                         if (changeModels && b == 30)
                             set (q, "overdriveModelIndex", 2.0f);
                     });
    };

    for (const bool changeModels : { false, true })
    {
        const auto first = render (changeModels), second = render (changeModels);
        // memcmp reads first.size() floats from both vectors, so the lengths must agree before it
        // runs.
        ASSERT_EQ (first.size(), second.size());
        EXPECT_EQ (std::memcmp (first.data(), second.data(), first.size() * sizeof (float)), 0) << changeModels;
    }

    // The restored model, not the default one, from the first sample on.
    Vornax direct;
    setOverdrive (direct, 13, 0.7f);
    prepare (direct);
    // After prepare no change may be waiting, or the first blocks could still play another model.
    EXPECT_FALSE (direct.overdrive.isModelChangePending());
    const auto expected = play (direct), restored = render (false);
    // Only the first 4 blocks, 2048 samples, are compared, since a model arriving late would show
    // there.
    EXPECT_EQ (std::memcmp (expected.data(), restored.data(), 4 * playBlockSize * sizeof (float)), 0);
    Vornax defaults;
    // Only the model differs from the restored setup, the drive being 0.7 in both. The difference
    // demanded below proves that 4 blocks are enough to tell two models apart, so the equality
    // above means something.
    setOverdrive (defaults, 1, 0.7f);
    prepare (defaults);
    const auto other = play (defaults);
    EXPECT_GT (rmsDifference ({ other.begin(), other.begin() + 4 * playBlockSize },
                              { restored.begin(), restored.begin() + 4 * playBlockSize }),
               1e-3);
}

// The first render leaves the overdrive parameters alone and serves as the voice reference for the
// other two. With the switch on and the mix at 0 the output must match it within a small
// tolerance, and fully wet it must not.
TEST (VornaxOverdriveStage, SwitchOffPassesTheVoiceAndDryWetZeroGivesTheDrySignal)
{
    Vornax plain;
    const auto voiceOnly = renderHeldNote (plain, 40, 8);
    ASSERT_GT (rms (voiceOnly), 1e-3);

    Vornax dryOnly;
    set (dryOnly, "switchOverdriveState", 1.0f);
    set (dryOnly, "overdriveDryWet", 0.0f);
    const auto dry = renderHeldNote (dryOnly, 40, 8);
    EXPECT_LT (rmsDifference (dry, voiceOnly), 1e-5);

    Vornax wet;
    set (wet, "switchOverdriveState", 1.0f);
    set (wet, "overdriveDryWet", 1.0f);
    set (wet, "overdriveLevel", 0.8f);
    const auto driven = renderHeldNote (wet, 40, 8);
    for (auto v : driven)
        ASSERT_TRUE (std::isfinite (v));
    // Silence would also differ from the voice, so the level is checked before the difference is.
    EXPECT_GT (rms (driven), 1e-4);
    EXPECT_GT (rmsDifference (driven, voiceOnly), 1e-3); // the amp really changed the sound
}

TEST (VornaxOverdriveStage, UserModelsExtendTheIndexRange)
{
    // A fresh home has only the 37 built-ins.
    {
        Vornax p;
        auto* index = p.parameters.getParameter ("overdriveModelIndex");
        // 37 models are numbered from 0, so the last index is 36.
        EXPECT_FLOAT_EQ (index->getNormalisableRange().end, 36.0f);
        EXPECT_EQ (p.overdrive.modelNames.size(), 37);
        EXPECT_TRUE (p.modelFolder.isDirectory());
        EXPECT_EQ (p.modelFolder.getParentDirectory(), p.dataFolder);
    }

    // One user file (copied from a built-in) gives 0..37.
    {
        Vornax source;
        ASSERT_TRUE (source.modelFolder.isDirectory());
    }
    Vornax probe;
    auto builtIn = juce::File (probe.modelFolder).getChildFile ("my amp.json");
    // The text is valid JSON but no model, and the range is still expected to grow by one, to 37.
    ASSERT_TRUE (builtIn.replaceWithText ("{\"not\": \"a model\"}"));
    // probe was built before the file existed, so a new instance is needed to scan the folder
    // again.
    Vornax withUser;
    EXPECT_FLOAT_EQ (withUser.parameters.getParameter ("overdriveModelIndex")->getNormalisableRange().end, 37.0f);
    // Removed so that processors built later in the same home do not find an extra model.
    builtIn.deleteFile();
}

TEST (VornaxOverdriveStage, RendersWithoutAllocatingAcrossModelChanges)
{
    // A user model too: its file is read when the processor scans, never on the audio thread.
    juce::File userFile;
    {
        Vornax probe;
        userFile = probe.modelFolder.getChildFile ("zz user amp.json");
    }
    // The file gets the content of built-in model 3, so unlike the file in the test above it can
    // really be played.
    ASSERT_TRUE (userFile.replaceWithText (OverdriveModelCatalogue::readBuiltInModel (3).dump()));
    Vornax p;
    ASSERT_TRUE (userFile.deleteFile()); // gone: already read
    // User models are numbered after the 37 built-ins, the first being 37. If the path is not
    // found, indexOf gives -1 and the sum is 36, which the next line catches.
    const int userIndex = p.overdrive.userModelPaths.indexOf (userFile.getFullPathName()) + 37;
    ASSERT_GE (userIndex, 37);
    set (p, "switchOverdriveState", 1.0f);
    p.setRateAndBufferSizeDetails (48000.0, 256);
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (64);
    // Pairs of block and model index. The last change, at block 45, leaves 15 blocks for the swap
    // to finish before the pending flag is checked.
    const std::pair<int, float> changes[] = { { 10, 14.0f }, { 20, 5.0f }, { 30, (float) userIndex }, { 40, 0.0f }, { 45, 22.0f } };
    for (int b = 0; b < 60; ++b)
    {
        for (const auto& [block, model] : changes)
            if (b == block)
                set (p, "overdriveModelIndex", model);
        midi.clear();
        if (b == 2)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 120), 5);
        buffer.clear();
        // Counting starts after the parameter change and the MIDI edits, so only processBlock is
        // held to zero allocations.
        testsupport::ScopedAllocationCounter counter;
        p.processBlock (buffer, midi);
        EXPECT_EQ (counter.allocations(), 0u) << "block " << b;
    }
    EXPECT_FALSE (p.overdrive.isModelChangePending());
    EXPECT_EQ (p.overdrive.getModelKind(), 0); // model 22, the last one, takes two inputs
}
