#pragma once

#include <atomic>
#include <cstdint>

#include "CZIRKFilterKernels.h"
#include "CZIRKHalfBandDecimator.h"
#include "FilterTypeSetup.h"

class CZIRKParamState;
class CZIRKVcf;

// Runs one filter slot for all voices at once: per 32-sample control cell (of the engine's
// running position) it turns each voice's (modulated, enveloped, smoothed) controls into
// coefficients, filters the voices four at a time in SIMD lanes at 1x, 2x or 4x the rate,
// writes each voice's result back in place and the sum of all voices into the caller's buffer.
// A call that begins inside a cell goes on with the cell's controls and ramps.
class CZIRKFilterBlock
{
public:
    static constexpr int numSlots = 3;
    static constexpr int maxVoices = 32;
    static constexpr int numGroups = maxVoices / 4;
    static constexpr int chunkSize = 32;
    static constexpr int maxLaneSamples = FilterGroupState::maxSamples;

    // Raw parameter values of one slot, read once per call.
    struct SlotValues
    {
        int type = 0;
        float drive = 0.0f;
        int envelope = 1;          // MSEG 1..5 as 0..4
        float envelopeAmount = 100.0f;
        float cutoff = 22000.0f;
        float resonance = 0.0f;
        float scale = 100.0f;
        float gain = 100.0f;
    };

    struct Environment
    {
        double sampleRate = 44100.0;
        double a4 = 440.0;
        int voiceCount = maxVoices;
        // Running position of the call's block sample 0: controls are planned per 32-sample cell
        // of these positions, so where the calls are cut does not move them.
        std::int64_t blockPosition = 0;
    };

    // Modulation destinations of slot 0; slots 1 and 2 add 7 and 14.
    enum Destination
    {
        destDrive = 85, destCutoff = 86, destResonance = 87, destEnvelopeAmount = 88, destScale = 89, destGain = 90
    };
    static int destinationFor (Destination d, int slot) noexcept { return (int) d + 7 * slot; }

    // What the filter block needs of the voices: implemented by the synthesiser's filter routing.
    class VoiceAccess
    {
    public:
        virtual ~VoiceAccess() = default;
        virtual int getNumVoices() const noexcept = 0;
        // Sounding in [startSample, startSample + numSamples) or its filter output not yet silent.
        virtual bool takesPart (int voice, int slot, int startSample, int numSamples) noexcept = 0;
        virtual CZIRKVcf* getFilter (int voice, int slot) noexcept = 0;
        // The voice's stereo input buffer of the slot, indexed by block sample; filtered in place.
        virtual float* getInput (int voice, int slot, int channel) noexcept = 0;
        virtual void markInputNotClear (int /*voice*/, int /*slot*/) noexcept {}
        virtual float getEnvelope (int voice, int mseg, int sample) noexcept = 0;
        // The raw value moved through the modulation matrix for (voice, sample).
        virtual float getModulatedValue (int destination, float raw, int voice, int sample) noexcept = 0;
    };

    CZIRKFilterBlock();
    ~CZIRKFilterBlock();

    void init();
    void forgetTypes() noexcept;
    void requestReset (int slot) noexcept;
    bool isResetRequested (int slot) const noexcept;

    static FilterTypeSetup describeFilterType (int type) noexcept;
    static SlotValues readSlotValues (const CZIRKParamState& params, int slot) noexcept;

    // output: 2 channel pointers receiving the slot sum for numSamples samples from their index 0.
    // Display mode runs displayFilters[slot] on output itself with the raw values.
    void processFilter (VoiceAccess* voices, const SlotValues& raw, const Environment& env, int slot,
                        float* const* output, int startSample, int numSamples,
                        bool displayMode, CZIRKVcf* displayFilters, bool forceReset) noexcept;

    // The slot's 2:1 decimator still rings from voices that have left: it is fed silence until
    // it rests, whether or not a voice takes part, so where the calls end does not cut its tail.
    bool holdsTail (int slot) const noexcept { return slot >= 0 && slot < numSlots && ! slotDecimators[slot].isAtRest(); }
    // For the slot's last voice faded out and restarted from rest: what the decimator holds of it
    // would sound unfaded.
    void dropTail (int slot) noexcept
    {
        if (slot >= 0 && slot < numSlots)
            slotDecimators[slot].reset();
    }

    void setImplementation (CZIRKFilterKernels::Implementation impl) noexcept { implementation = impl; }

    // A voice whose output stayed within this over a whole cell is at rest (see CZIRKVcf).
    static constexpr float restingLevel = 1.0e-5f;

    // Samples above this magnitude, or not finite, count as a runaway filter.
    static constexpr float runawayLevel = 1.0e5f;

private:
    void resetSlot (const Environment& env, int slot, const FilterTypeSetup& setup,
                    bool displayMode, CZIRKVcf* displayFilters) noexcept;
    void processChunk (int n, int start, float* const* output, const FilterTypeSetup& setup, int slot,
                       float gain, float drive, float feedback, bool displayMode, bool resetPass,
                       int cellSamples, bool endsCell) noexcept;
    void processVoicesDirect (int n, int start, float* const* output, const FilterTypeSetup& setup, int slot,
                              float gain, float drive, bool displayMode, bool resetPass, int cellSamples) noexcept;
    // cellSamples: the samples from `sample` to the end of its control cell.
    void computeVoiceControls (CZIRKVcf& f, const FilterTypeSetup& setup, const SlotValues& raw, const Environment& env,
                               int slot, int voice, int sample, bool displayMode, int cellSamples) noexcept;

    bool inputIsSilent (int voice, int slot, int start, int n) noexcept;
    void writeSilence (const FilterTypeSetup& setup, int slot, float* const* output, int offset, int n,
                       bool resetPass) noexcept;

    CZIRKVcf* filterOf (int k) noexcept;
    float* inputOf (int k, int channel, float* const* output) noexcept;

    FilterGroupState* groupStates[numSlots] {};
    CZIRKFilterKernels::Chain chainKernel;
    int lastType[numSlots] { 0, 0, 0 };
    std::atomic<bool> resetRequested[numSlots];
    CZIRKHalfBandDecimator slotDecimators[numSlots];
    CZIRKHalfBandDecimator voiceDecimators[numSlots * maxVoices];
    CZIRKFilterKernels::Implementation implementation = CZIRKFilterKernels::defaultImplementation();

    // Per-call selection of voices; k-th entry goes to group k / 4, lane k % 4.
    VoiceAccess* currentVoices = nullptr;
    CZIRKVcf* currentDisplayFilter = nullptr;
    int currentSlot = 0;
    int callVoices[maxVoices] {};
    CZIRKVcf* callFilters[maxVoices] {};
    int numCallVoices = 0;
    // Per chunk: the call's voices less those at rest.
    int selected[maxVoices] {};
    CZIRKVcf* selectedFilters[maxVoices] {};
    int numSelected = 0;
    // Whether the k-th selected voice planned its controls in this chunk (else it goes on).
    bool plannedNow[maxVoices] {};

    // Per slot: the control cell whose drive/gain/feedback are held, and those values.
    std::int64_t slotCell[numSlots] { -1, -1, -1 };
    float cellDrive[numSlots] {}, cellGain[numSlots] {}, cellFeedback[numSlots] {};

    alignas (16) float sumL[maxLaneSamples] {};
    alignas (16) float sumR[maxLaneSamples] {};
    alignas (16) float groupSumL[maxLaneSamples] {};
    alignas (16) float groupSumR[maxLaneSamples] {};
    alignas (16) float laneOutL[maxLaneSamples * 4] {};
    alignas (16) float laneOutR[maxLaneSamples * 4] {};
    alignas (16) float scratchL[maxLaneSamples] {};
    alignas (16) float scratchR[maxLaneSamples] {};
};
