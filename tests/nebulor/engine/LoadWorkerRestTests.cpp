// The patch loader sleeps until woken once no block came for a second. What the audio thread
// leaves it after such a rest (here a preparation) is served for the first blocks.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "EngineTestRig.h"

using namespace enginetest;

namespace
{
constexpr int blockSize = 256;
constexpr double rate = 48000.0;

// One host audio thread: every block of a test comes from it, at the pace of a real device.
struct PacedAudio
{
    explicit PacedAudio (Rig& r) : rig (r) { midi.ensureSize (4096); }

    // The rms of channel 0 over these blocks; the chord (when asked) starts at the first.
    double play (int blocks, bool chord)
    {
        double sum = 0.0;
        for (int b = 0; b < blocks; ++b)
        {
            midi.clear();
            if (chord && b == 0)
                for (int k = 0; k < 8; ++k)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + 3 * k, (juce::uint8) 100), 0);
            buffer.clear();
            rig.processor->processBlock (buffer, midi);
            for (int i = 0; i < blockSize; ++i)
                sum += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
            std::this_thread::sleep_for (std::chrono::microseconds ((int) (1.0e6 * blockSize / rate)));
        }
        return std::sqrt (sum / (blocks * blockSize));
    }

    Rig& rig;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
};

// Waits for the loader to rest; false when it never does.
bool waitForRest (Rig& rig)
{
    for (int i = 0; i < 2000 && ! rig.processor->isBackgroundLoaderResting(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    return rig.processor->isBackgroundLoaderResting();
}
} // namespace

// The host leaves its bypass after a long quiet with a block size it never prepared us for: the
// audio thread asks the loader to prepare and plays silence until it has. The loader, resting,
// must be woken for it, or the first notes after the rest are lost.
TEST (NebulorLoadWorkerRest, APreparationAskedOnTheAudioThreadAfterARestIsServedForTheNextNotes)
{
    Rig rig (rate, blockSize);
    bool rested = false;
    double restedRms = 0.0;
    onFreshThread ([&] {
        PacedAudio audio (rig);
        audio.play (2, false);
        rig.processor->processBlockBypassed (audio.buffer, audio.midi);
        rig.processor->setRateAndBufferSizeDetails (rate, 2 * blockSize);
        rested = waitForRest (rig);
        // Half the loader's resting look, well above what the preparation takes.
        audio.play (100, false);
        restedRms = audio.play (40, true);
    });
    ASSERT_TRUE (rested) << "the loader never rested";
    EXPECT_GT (restedRms, 1.0e-3) << "the chord after the rest was silent";
}
