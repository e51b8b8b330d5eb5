#pragma once

#include <array>
#include <atomic>
#include <cmath>

#include <juce_audio_basics/juce_audio_basics.h>

#include "nebulor/dsp/CZIRKBiQuad.h"
#include "platform/Random15.h"

class CZIRKSettings;
class CZIRKOscillatorBank;

// One small oscillator with up to 24 phase slots: an LFO (waves 0..6, slot 0), the pitch and
// unison generator of an oscillator bank (wave 7: phases only, the wavetable is read elsewhere)
// or the voice's noise source (wave 4, coloured and filtered). One thread uses it at a time.
class CZIRKOscillator
{
public:
    static constexpr int maxSlots = 24;
    static constexpr int retriggerFadeLength = 30;

    enum Wave
    {
        sine = 0,
        saw = 1,
        triangle = 2,
        pulse = 3,
        noise = 4,
        sawSine = 5,
        sampleAndHold = 6,
        pitchGenerator = 7
    };

    CZIRKOscillator (CZIRKSettings& settings, CZIRKOscillatorBank* bank);
    virtual ~CZIRKOscillator() = default;

    void reset();
    void setParameters (int sampleRate, int wave, int slotCount, float frequencyParameter, int octave, float cents);
    void setNote (int note);
    void updateSlotFrequency (int i);
    void updateSlotFrequencies (int count);
    void resetSlot (int i);
    void restartSlot (int i, bool shouldRun);
    bool getNextSample (float& out);
    // As an LFO: the value getNextSample gives `ahead` calls from now, worked out on a copy of
    // the phase and ramp (the same float steps), without changing anything. False for the
    // waves and states whose output cannot be told in advance (noise, sample and hold, a
    // retrigger fade under way).
    bool peekLFOValue (int ahead, float& out) const noexcept;
    // A periodic LFO wave's value at phase p (sine, saw, triangle, pulse, saw-sine).
    static float lfoShape (int wave, float p) noexcept;
    // The voice's noise source for a stereo run: sample for sample what getNextSample gives,
    // alternately added to left and right, with the filters' state held in registers.
    void addNoiseStereo (float* left, float* right, int numFrames) noexcept;
    // Per-sample work of the unison renderer, kept inline: one add and a compare in the usual case.
    bool advancePhase (int i) noexcept { return stepPhase (phase[(size_t) i], increment[(size_t) i]); }
    // One phase step, wrapped into [0, 1); true when it passed 1.
    static bool stepPhase (float& p, float inc) noexcept
    {
        p += inc;
        if (p >= 1.0f)
        {
            p -= 1.0f;
            if (p >= 1.0f)
                p -= std::floor (p);
            return true;
        }
        if (p < 0.0f)
            p -= std::floor (p);
        return false;
    }

    void writeSlotPhase (int i, int sample, float offset) noexcept
    {
        float p = phase[(size_t) i] + offset;
        if (p >= 1.0f || p < 0.0f)
            p -= std::floor (p);
        if (p >= 1.0f)
            p = 0.0f;
        phasePointers[(size_t) i][sample] = p;
        if (i == 0)
            incrementPointer[sample] = increment[0];
        advancePhase (i);
    }
    void sizeSlotBuffers (int i, int samples);
    void sizeAllSlotBuffers (int samples);
    void startLFO (float frequency, int lfoIndex);
    void retriggerFaded() noexcept;
    void prepareGlide (int fromNote, bool noGlide);
    void advanceGlide (int samples);
    void setGlideTime (float ms);
    void restartNoiseFilter() noexcept;

    void setPitchFactor1 (float f) noexcept { pitchFactor1 = f; }
    void setPitchFactor2 (float f) noexcept { pitchFactor2 = f; }
    void setCents (float c) noexcept { cents = c; }
    void setPitchModulation (float m) noexcept { pitchModulation = m; }
    void setFmOffset (float hz) noexcept { fmOffset = hz; }
    void setSlotRatio (int i, float newRatio, bool applyNow);
    // The exciter's random walk of slots 0..count-1 (pitch generators with the exciter on), one
    // step: the engine takes one per control cell, so the walk moves with time. decay and scale
    // set its speed per step.
    void stepExciterWalk (int count, platform::Random15& random, float decay, float scale) noexcept;
    void copyPhaseFromSlot0 (int i) noexcept { phase[(size_t) i] = phase[0]; }
    void randomisePhase (int i) noexcept;
    // Drift and free phases draw from the instance's generator, or from this one while set.
    void setRandomSource (platform::Random15* source) noexcept { randomSource = source; }
    int nextRandom() noexcept;
    float randomBipolar() noexcept;
    bool isInitialised() const noexcept { return initialised != 0; }

    // Read by owners and the voice rendering.
    const float* getPhaseBuffer (int i) const noexcept { return phasePointers[(size_t) i]; }
    // Slot 0's increments: only they are read (they choose the band-limited table).
    const float* getIncrementBuffer() const noexcept { return incrementPointer; }
    int getSlotBufferSize (int i) const noexcept { return phaseBuffers[(size_t) i].getNumSamples(); }
    // For renderers that write a whole run of phases per slot in one pass.
    float* getPhaseWritePointer (int i) noexcept { return phasePointers[(size_t) i]; }
    float* getIncrementWritePointer() noexcept { return incrementPointer; }

    uint8_t reserved = 0;
    uint8_t inverted = 0;
    int retriggerFade = 0;
    float lastOutput = 0.0f;
    int bipolar = 1;
    CZIRKBiQuad highPass, lowPass;
    int slotCount = 1;

    std::array<float, maxSlots> phase {}, increment {}, ratio {}, frequency {}, drift {}, driftState {};
    int noiseIndex = 0;
    int initialised = 0;
    int note = 0;
    float baseFrequency = 0.0f;
    int wave = 999;
    float frequencyParameter = 0.0f;
    int octave = 0;
    float cents = 0.0f;
    float pitchFactor1 = 1.0f, pitchFactor2 = 1.0f;
    float pitchModulation = 0.0f;
    float lastPortamento = 0.0f;
    int lastPolyphony = 0;
    bool running = false;
    int lfoIndex = 0;
    float rampGain = 0.0f;
    int noiseFilterCountdown = 0;
    int seed = 1;
    platform::Random15* randomSource = nullptr;
    float heldValue = 0.0f, holdCounter = -1.0f;
    int sampleRate = 44100;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> glide, lowCut, highCut, resonance;
    bool restartFlag = false;
    float brownState = 0.0f, brownRaw = 0.0f;
    std::array<float, 7> pink {};
    float lastLowCut = 0.0f, lastHighCut = 0.0f, lastQ = 0.0f;
    float fmOffset = 0.0f;

private:
    void updateSlotRange (int first, int end);
    float nextNoiseValue();
    void updateNoiseFilter();
    float portamento() const noexcept;
    float bankParameter (int which) const noexcept; // 0 exciter, 1 retrigger; -1 without a bank
    float lfoParameter (int which) const noexcept;  // 0 phase, 1 ramp; for lfoIndex 0..4
    float tunedFrequency (int midiNote) const noexcept;

    CZIRKSettings& settings;
    CZIRKOscillatorBank* bank;
    std::array<juce::AudioBuffer<float>, maxSlots> phaseBuffers;
    std::array<float*, maxSlots> phasePointers {};
    juce::AudioBuffer<float> incrementBuffer;
    float* incrementPointer = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKOscillator)
};
