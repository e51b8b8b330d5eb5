/*
 * The pattern is stored as two parallel arrays of atomics, a note number and a flag byte for each
 * step, while length and transpose apply to the whole pattern. Setters and generators change those
 * atomics, and the clock turns them into events through `eventSink`. Notes in progress are tracked
 * apart from the pattern in a few held slots that count down ticks.
 */
#pragma once

#include "vornax/engine/Acid303Event.h"
#include "vornax/engine/Acid303Step.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <random>

// The 16-step pattern sequencer. It is clocked one tick at a time (96 per quarter note,
// 24 per step) by the processor and reports the notes it starts and ends as events.
// Writers of the pattern take `lock`; the clock reads the pattern lock-free from atomics.
class Acid303Sequencer
{
public:
    static constexpr int numSteps = 16;
    static constexpr int numHeldSlots = 3;

    enum SyncMode
    {
        syncInternal = 0,
        syncHost = 1,
        syncMidiClock = 2
    };

    enum StartMode
    {
        startTransport = 0,
        startNoteTrigger = 1
    };

    struct SequencerHeldNote
    {
        uint8_t note = 0;
        int32_t ticksLeft = -1; // -1 = free
    };

    Acid303Sequencer();

    void start();
    void stop();
    void setSuspended (bool shouldBeSuspended);
    void clear();

    void setStepNote (int index, uint8_t note);
    void setStepRest (int index, bool rest);
    void setStepAccent (int index, bool accent);
    void setStepSlide (int index, bool slide);
    void setStepTie (int index, bool tie);
    Acid303Step getStep (int index) const noexcept;

    void setLength (uint8_t newLength);
    // Relaxed order makes this one value whole but says nothing about when other pattern changes
    // become visible.
    int getLength() const noexcept { return length.load (std::memory_order_relaxed); }

    // The caller holds `lock`.
    void setTransposeLocked (int8_t semitones) noexcept { transpose.store (semitones, std::memory_order_relaxed); }
    int getTranspose() const noexcept { return transpose.load (std::memory_order_relaxed); }

    void insertRestAndAdvance();
    void recordStepNote (uint8_t note, uint8_t velocity, bool legato);

    void updateSamplesPerTick();
    void tick (uint32_t tickIndex, int sampleOffset);

    // The caller holds `lock`.
    void resetPattern (bool rest);

    int randomPercent();
    // The standard fixes the output of mt19937, so one seed gives the same raw numbers on every
    // platform.
    void seedRandom (uint32_t seed) { random.seed (seed); }
    void generatePattern (int fill, int accentProbability, int slideProbability, int tieProbability, int numberOfTones,
                          int lowerNote, int rangeNote);

    bool isRunning() const noexcept { return running.load(); }
    // The index is not checked: i must lie in 0 to numHeldSlots - 1.
    const SequencerHeldNote& getHeldSlot (int i) const noexcept { return heldNotes[(size_t) i]; }

    std::function<void (const Acid303Event&)> eventSink;
    std::function<void()> noteReset;

    // juce::SpinLock is not re-entrant: a thread that holds it and enters again waits for itself
    // forever.
    juce::SpinLock lock;

    std::atomic<uint8_t> currentStep { 0 };
    std::atomic<bool> suspended { false };
    std::atomic<bool> stepRecordEnabled { false };
    std::atomic<uint8_t> recordPosition { 0 };
    std::atomic<int> syncMode { syncInternal };
    std::atomic<int> startMode { startTransport };
    std::atomic<bool> running { false };

    // Clock fields, set when the processor prepares and advanced on the audio thread.
    double sampleRate = 44100.0;
    uint32_t ticksPerStep = 24;
    // Usually fractional, hence a double: at 44100 Hz and 120 bpm a quarter note lasts 22050
    // samples, and 96 ticks make that 229.6875 samples each.
    double samplesPerTick = 0.0;
    double tickPhase = 0.0;
    uint32_t tickCount = 0;
    int64_t lastHostTick = -1;
    uint32_t gateTicks = 0;
    uint32_t slideTicks = 0;
    std::atomic<float> bpm { 120.0f };

private:
    // One bit per property, so a step's flags combine in one byte: accent with slide is 2 | 4 = 6.
    enum StepFlags : uint8_t
    {
        flagRest = 1,
        flagAccent = 2,
        flagSlide = 4,
        flagTie = 8
    };

    void setFlag (int index, uint8_t flag, bool on);
    void writeStepLocked (int index, const Acid303Step& step) noexcept;
    void releaseHeldNotes();
    void emit (bool noteOff, uint8_t note, uint8_t velocity, int offset);

    std::array<std::atomic<uint8_t>, numSteps> stepNotes;
    std::array<std::atomic<uint8_t>, numSteps> stepFlags;
    std::atomic<uint8_t> length { numSteps };
    std::atomic<int8_t> transpose { 0 };
    // The empty braces apply the struct's defaults, so every slot starts with ticksLeft at -1,
    // that is, free.
    std::array<SequencerHeldNote, numHeldSlots> heldNotes {};
    std::mt19937 random;
};
