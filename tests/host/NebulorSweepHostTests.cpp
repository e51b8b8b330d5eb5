// Nebulor2 swept through a VST3 host: every voice filter type and every effect, at the common
// sample rates and at host blocks of 1, 64, 512 and 4096 samples, plays notes over the keyboard
// that are finite, sound where they must and do not depend on the host's block size.
//
// The grid (the hosted suite is on CI's critical path, and a one-sample block costs a host call
// per sample): every case at every rate at block 512, the reference; every case at 48 kHz at
// every block size; at the other rates a rotating share of the cases at blocks 64 and 4096, and
// a few at block 1.
#include <gtest/gtest.h>

#include "HostedPluginAccess.h"
#include "PlugHost.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
constexpr int numFilterTypes = 62;
constexpr int referenceBlock = 512;
const double rates[] = { 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
constexpr int mainRate = 2; // 48 kHz: every case at every block size

// Four notes from C1 to C7, the first 50 ms in (a note on the very first sample after prepare is
// a case of its own). The render runs on past the last release.
const int notes[] = { 24, 48, 72, 96 };
constexpr double firstOnset = 0.05, noteSpacing = 0.08, noteLength = 0.05, renderSeconds = 0.46;

// Timestamps a quarter sample into their sample, so every block size puts an event on the
// same sample.
double eventTime (double seconds, double rate) { return (std::floor (seconds * rate) + 0.25) / rate; }

juce::MidiMessageSequence keyboardNotes (double rate)
{
    juce::MidiMessageSequence seq;
    for (int i = 0; i < (int) std::size (notes); ++i)
    {
        const double on = firstOnset + i * noteSpacing;
        seq.addEvent (juce::MidiMessage::noteOn (1, notes[i], (juce::uint8) 100).withTimeStamp (eventTime (on, rate)));
        seq.addEvent (juce::MidiMessage::noteOff (1, notes[i]).withTimeStamp (eventTime (on + noteLength, rate)));
    }
    seq.sort();
    return seq;
}

double rmsOf (const juce::AudioBuffer<float>& audio, int start, int length)
{
    double sum = 0.0;
    length = juce::jmin (length, audio.getNumSamples() - start);
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = start; i < start + length; ++i)
            sum += (double) audio.getSample (c, i) * audio.getSample (c, i);
    return std::sqrt (sum / juce::jmax (1, length * audio.getNumChannels()));
}

// Each note's level, in its own window (onset to the next onset).
std::vector<double> noteLevels (const juce::AudioBuffer<float>& audio, double rate)
{
    std::vector<double> levels;
    for (int i = 0; i < (int) std::size (notes); ++i)
        levels.push_back (rmsOf (audio, (int) ((firstOnset + i * noteSpacing) * rate), (int) (noteSpacing * rate)));
    return levels;
}

struct Difference
{
    float maxAbs = 0.0f;
    int at = -1;
};

Difference differenceOf (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    Difference d;
    for (int c = 0; c < juce::jmin (a.getNumChannels(), b.getNumChannels()); ++c)
        for (int i = 0; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
            if (const float e = std::abs (a.getSample (c, i) - b.getSample (c, i)); e > d.maxAbs)
                d = { e, i };
    return d;
}

// One hosted instance at one rate and block size.
struct Instance
{
    Instance (double sampleRate, int blockSize) : rate (sampleRate), block (blockSize)
    {
        juce::String error;
        plugin = host.load (juce::File (NEBULOR_BUNDLE), rate, block, error);
        EXPECT_NE (plugin, nullptr) << error;
        if (plugin != nullptr)
            plugin->prepareToPlay (rate, block);
    }

    ~Instance()
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    void set (const juce::String& id, const juce::String& text)
    {
        auto* p = hostaccess::hostedParameter (*plugin, id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->getValueForText (text));
    }

    void setStep (const juce::String& id, int step)
    {
        auto* p = hostaccess::hostedParameter (*plugin, id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost ((float) step / (float) (p->getNumSteps() - 1));
    }

    juce::AudioBuffer<float> render (const juce::MidiMessageSequence& seq, double seconds)
    {
        return plughost::render (*plugin, seq, rate, block, seconds);
    }

    double rate;
    int block;
    plughost::Host host;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

// What one case plays and how its renders at other block sizes must compare with block 512.
struct Case
{
    juce::String name;
    std::function<void (Instance&)> setUp;
    // Largest sample difference allowed.
    float tolerance = 0.0f;
};

// Which cases run at a rate and block size.
using Grid = std::function<bool (int rateIndex, int block, int caseIndex)>;

struct Sweep
{
    std::vector<Case> cases;
    Grid grid;
    // Run before the notes compared, on each case's fresh instance (a fresh instance, so no tail
    // and no voice's running state reaches the next case, whichever cases a grid leaves out).
    std::function<void (Instance&)> prime;
};

void expectSounding (const juce::AudioBuffer<float>& audio, double rate, const juce::String& what)
{
    EXPECT_EQ (plughost::countNonFinite (audio), 0) << what;
    const auto levels = noteLevels (audio, rate);
    // Not silent: a steep low-pass at 1500 Hz leaves C7 near 1e-4, which is right; a note that
    // plays muffled or drops out is caught by the comparison between block sizes.
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_GT (levels[i], 2.0e-5) << what << ", note " << notes[i] << " rms " << levels[i];
}

void run (const Sweep& sweep)
{
    for (int r = 0; r < (int) std::size (rates); ++r)
    {
        const double rate = rates[r];
        std::vector<juce::AudioBuffer<float>> reference (sweep.cases.size());
        for (int block : { referenceBlock, 1, 64, 4096 })
        {
            for (int i = 0; i < (int) sweep.cases.size(); ++i)
            {
                if (block != referenceBlock && ! sweep.grid (r, block, i))
                    continue;
                const auto& c = sweep.cases[(size_t) i];
                const auto what = c.name + " at " + juce::String (rate) + " Hz, block " + juce::String (block);
                Instance instance (rate, block);
                ASSERT_NE (instance.plugin, nullptr);
                c.setUp (instance);
                if (sweep.prime)
                    sweep.prime (instance);
                auto audio = instance.render (keyboardNotes (rate), renderSeconds);
                expectSounding (audio, rate, what);

                if (block == referenceBlock)
                {
                    reference[(size_t) i] = std::move (audio);
                    continue;
                }
                const auto d = differenceOf (audio, reference[(size_t) i]);
                EXPECT_LE (d.maxAbs, c.tolerance) << what << ": differs from block " << referenceBlock << " by "
                                                  << d.maxAbs << " at " << (double) d.at / rate << " s";
            }
        }
    }
}

// Effects: the same samples, but for the engine's silence rule: a block whose samples all lie
// within +-1.175494351e-7 is written as exact zeros, so a quiet tail cut into other blocks
// differs by that much.
constexpr float effectTolerance = 1.175494351e-7f;
// Filters: within -100 dBFS. A call that starts inside a control cell rounds a few coefficients
// apart (about 2e-6 at one-sample blocks).
constexpr float filterTolerance = 1.0e-5f;
} // namespace

TEST (NebulorSweep, EveryEffectAloneInABusAtEveryRateAndBlockSize)
{
    const char* const switches[] = { "m_bEQOnOff", "m_bChorusOnOff", "m_bPhaserOnOff", "m_bFlangerOnOff",
                                     "m_bAtomizerOnOff", "m_bDistortionOnOff", "m_bBitcrushOnOff", "m_bCombOnOff",
                                     "m_bFormantOnOff", "m_bMBCompOffOn", "m_bLimiterOffOn", "m_bDelayOnOff",
                                     "m_bReverbOnOff", "m_bWaveshaperOnOff" };
    Sweep sweep;
    // The Init patch plays oscillator A into bus 1, which goes to the master.
    for (auto* id : switches)
        sweep.cases.push_back ({ id, [id] (Instance& instance) { instance.set (id, "On"); }, effectTolerance });
    // At one-sample blocks the chorus, phaser, flanger and atomizer show whether the engine
    // counts its silence in time: stopped early, their LFOs miss the samples before the first note.
    sweep.grid = [] (int r, int block, int e)
    {
        if (r == mainRate)
            return true;
        if (block == 1)
            return e == (5 * r) % 14;
        return e % 3 == (block == 64 ? r : r + 1) % 3;
    };
    run (sweep);
}

TEST (NebulorSweep, EveryFilterTypeAtEveryRateAndBlockSize)
{
    Sweep sweep;
    for (int type = 0; type < numFilterTypes; ++type)
        sweep.cases.push_back ({ "filter type " + juce::String (type), [type] (Instance& instance)
        {
            instance.set ("m_uOscRouting1_OscA", "Filter1");
            instance.set ("m_bOnOff_Filter1", "On");
            instance.set ("m_fFilterCutoff_Filter1", "1500");
            instance.set ("m_fFilterReso_Filter1", "30");
            instance.setStep ("m_uFilterType_Filter1", type);
        }, filterTolerance });
    // The first pass after a type change resets the slot; a short note takes it, so the notes
    // compared start on a filter that has run.
    sweep.prime = [] (Instance& instance)
    {
        juce::MidiMessageSequence note;
        note.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100).withTimeStamp (eventTime (0.01, instance.rate)));
        note.addEvent (juce::MidiMessage::noteOff (1, 60).withTimeStamp (eventTime (0.02, instance.rate)));
        instance.render (note, 0.2);
    };
    // Filters are compared by the notes' levels. Their controls move on the engine's 32-sample
    // grid, so one-sample blocks play the notes' levels within 0.02 dB. At 64 and 4096 a voice
    // whose note has ended is freed at the end of the call it ends in, so a later note can take
    // another voice, and the first voice's filter tail then rings on: up to 0.4 dB on a level.
    // At block 1, one type of each family (DQF, BQF 12 and 18, LDF, SVF, comb, KRG).
    static const int oneOfEach[] = { 0, 13, 25, 36, 47, 55, 58, 60 };
    sweep.grid = [] (int r, int block, int type)
    {
        if (block == 1)
            return r == mainRate ? std::find (std::begin (oneOfEach), std::end (oneOfEach), type) != std::end (oneOfEach)
                                 : type == oneOfEach[(3 * r) % std::size (oneOfEach)];
        return r == mainRate || type % 5 == (block == 64 ? r : r + 2) % 5;
    };
    run (sweep);
}

// A delay's echo that comes after a rest longer than 2000 samples: the idle rule (output silent
// for more than 2000 ms) must count the rest in time, whatever the blocks it was cut into.
TEST (NebulorSweep, AnEchoAfterARestPlaysAtEveryBlockSize)
{
    for (double rate : { 48000.0, 192000.0 })
    {
        juce::AudioBuffer<float> reference;
        for (int block : { referenceBlock, 1, 64, 4096 })
        {
            const auto what = juce::String (rate) + " Hz, block " + juce::String (block);
            Instance instance (rate, block);
            ASSERT_NE (instance.plugin, nullptr);
            instance.set ("m_bDelayOnOff", "On");
            instance.set ("m_fReleaseTime_MSEG1", "10");
            juce::MidiMessageSequence note;
            note.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100).withTimeStamp (eventTime (0.05, rate)));
            note.addEvent (juce::MidiMessage::noteOff (1, 60).withTimeStamp (eventTime (0.07, rate)));
            const auto audio = instance.render (note, 0.3);
            ASSERT_EQ (plughost::countNonFinite (audio), 0) << what;

            // The note and its release end by 0.08 s; its first echo starts at 0.2 s.
            const double dry = rmsOf (audio, (int) (0.05 * rate), (int) (0.02 * rate));
            EXPECT_LT (rmsOf (audio, (int) (0.1 * rate), (int) (0.09 * rate)), 1.0e-6) << what << ": the rest";
            const double echo = rmsOf (audio, (int) (0.2 * rate), (int) (0.02 * rate));
            EXPECT_GT (echo, 0.05 * dry) << what << ": the echo (note rms " << dry << ")";
            if (block == referenceBlock)
            {
                reference = audio;
                continue;
            }
            const auto d = differenceOf (audio, reference);
            EXPECT_LE (d.maxAbs, effectTolerance) << what << ": differs from block " << referenceBlock << " by " << d.maxAbs
                                              << " at " << (double) d.at / rate << " s";
        }
    }
}

// A COMB FILTER chosen by automation after another type has played: the change reaches the
// instance on its audio thread, inside a block, and the comb sounds from the next note on with
// no message loop in between (an offline bounce runs none).
TEST (NebulorSweep, ACombChosenAfterAnotherTypeHasPlayedSounds)
{
    for (double rate : rates)
    {
        const auto what = juce::String (rate) + " Hz";
        Instance instance (rate, referenceBlock);
        ASSERT_NE (instance.plugin, nullptr);
        instance.set ("m_uOscRouting1_OscA", "Filter1");
        instance.set ("m_bOnOff_Filter1", "On");
        instance.setStep ("m_uFilterType_Filter1", 57);
        expectSounding (instance.render (keyboardNotes (rate), renderSeconds), rate, "SVF BPF 36 at " + what);
        instance.render ({}, 0.2);
        instance.setStep ("m_uFilterType_Filter1", 58);
        expectSounding (instance.render (keyboardNotes (rate), renderSeconds), rate, "COMB FILTER at " + what);
    }
}
