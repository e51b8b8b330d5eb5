#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "nebulor/engine/CZIRKOscillator.h"
#include "nebulor/engine/CZIRKVca.h"
#include "nebulor/engine/CZIRKVcf.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/engine/ZIRKSamplerGrain.h"
#include "nebulor/engine/ZIRKSamplerSound.h"
#include "nebulor/engine/ZIRKSynthesiserVoice.h"
#include "platform/Random15.h"

class CZIRKParamState;
class CZIRKOscillatorBank;
class CZIRKPoly;
class CZIRKSettings;
class ZIRKBlockBuffers;

// One voice of the wavetable synth: four unison wavetable banks, noise, the granular sampler,
// five per-voice LFOs, the amplifier with its five MSEG envelopes and three filters. Created
// once per voice number by the container; everything below runs on the audio thread under the
// synthesiser's lock unless said otherwise.
class CZIRKSingleNote : public ZIRKSynthesiserVoice
{
public:
    // Takes the raw value pointers of every parameter this voice reads. The engine calls it again
    // once the parameter groups created after the first voices exist.
    void bindParameters();

    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    using WaveTablePtr = std::shared_ptr<CZIRKWaveTable>;

    static constexpr int numBanks = 4;
    static constexpr int numSources = 6;   // banks A..D, noise, sampler
    static constexpr int noiseSource = 4;
    static constexpr int samplerSource = 5;
    static constexpr int numFilters = 3;
    static constexpr int numLFOs = 5;
    static constexpr int numEnvelopes = CZIRKVca::numEnvelopes;
    static constexpr int maxUnison = CZIRKOscillator::maxSlots;
    // Grains are reserved once; a voice never holds more (the audio thread never grows the list).
    static constexpr int grainCapacity = 1024;

    CZIRKSingleNote (CZIRKSettings* settings, CZIRKPoly* poly, int voiceNumber);
    ~CZIRKSingleNote() override;

    // Voice slots called by the synthesiser
    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound, int currentPitchWheelPosition,
                    bool legato) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newPitchWheelValue, bool isGlobal) override;
    void controllerMoved (int controllerNumber, int newControllerValue) override;
    void aftertouchChanged (int newAftertouchValue) override;
    void channelPressureChanged (int newChannelPressureValue) override;
    void renderNextBlock (ZIRKBlockBuffers& buffers, int startSample, int numSamples) override;
    bool isPlayingButReleased() const override;
    void clearCurrentNote() override;

    // Called by the synthesiser right after startNote.
    void prepareGlide (int fromNote, bool noGlide);

    // Set-up, called by the container (init and resetVoiceState also off the audio thread while
    // the engine is parked).
    void init();
    // The same for a voice the audio thread cannot see yet: it draws from a generator of its own.
    void initApart();
    void resetVoiceState();
    void resetSmoothers();
    void updateOscillatorBanks();
    void setPortamentoTime (float ms);
    void applyMorph (int bank);
    void releaseWavetables();
    // The amount handed to the wavetable takes the modulated effect amount once per
    // wtfxUpdateSeconds of the engine's clock (or at once when forced), rounded to
    // 1/wtfxAmountSteps, since every new amount rebuilds the bands the bank reads. The bank
    // crossfades from one amount to the next as before.
    void stepWtfxAmount (int k, int sample, bool forced) noexcept;
    static constexpr double wtfxUpdateSeconds = 0.005;
    static constexpr float wtfxAmountSteps = 128.0f;
    // Lets go of a table; on the audio thread through the poly's retirement queue.
    void retireWavetable (std::shared_ptr<CZIRKWaveTable>& table) noexcept;

    // The block pool whose MSEG activity bytes isSoundingInBlock reads; renderNextBlock also
    // remembers the pool it was given.
    void setBlockBuffers (ZIRKBlockBuffers* pool) noexcept { blockBuffers = pool; }
    bool isSoundingInBlock (int startSample, int numSamples) const noexcept;
    bool isSoundingInBlock (const ZIRKBlockBuffers& pool, int startSample, int numSamples) const noexcept;
    int getActiveSourceCount() const noexcept { return activeSourceCount.load(); }
    int getTotalUnisonCount() const noexcept { return totalUnisonCount; }
    bool isEnvelopeActive (int k) const noexcept;

    // Sampler oscillator
    void addGrain (double delay, double pitchOffset);
    void renderSampler (juce::AudioBuffer<float>& output, int startSample, int numSamples);
    // One piece of a call inside one control cell; newCell: the cell starts at startSample.
    void renderSamplerPiece (juce::AudioBuffer<float>& output, int startSample, int numSamples, bool newCell);
    // sample: the sample of the current call it is updated at (-1 outside a render).
    void updateSamplerRate (ZIRKSamplerSound* sound, bool restartGlide, int sample = -1);

    // Read by the synthesiser, the filter routing and the editor
    CZIRKVcf* getFilter (int index) noexcept
    {
        return index >= 0 && index < numFilters ? filters[(size_t) index].get() : nullptr;
    }
    CZIRKOscillator& getLFO (int k) noexcept { return lfos[k]; }
    CZIRKOscillator& getPitchGenerator (int bank) noexcept { return pitchGenerators[bank]; }
    CZIRKOscillator& getNoiseGenerator() noexcept { return noiseGenerator; }
    float getWavetablePosition (int bank) const noexcept { return wtPosition[(size_t) bank].load(); }
    float getPhaseOffset (int bank) const noexcept { return phaseOffsetDisplay[(size_t) bank].load(); }
    int getPreviousUnisonCount (int bank) const noexcept { return previousUnisonCount[(size_t) bank].load(); }
    size_t getGrainCount() const noexcept { return grains.size(); }
    const std::vector<ZIRKSamplerGrain>& getGrains() const noexcept { return grains; }
    double getSamplerRate() const noexcept { return samplerRate; }

    CZIRKSettings* settings = nullptr;
    CZIRKPoly* poly = nullptr;
    std::array<std::unique_ptr<CZIRKVcf>, numFilters> filters;
    CZIRKVca vca;

    // The ten generators: bank pitch generators A..D (mode 7), noise (mode 4), LFO 1..5.
    CZIRKOscillator pitchGenerators[numBanks];
    CZIRKOscillator noiseGenerator;
    CZIRKOscillator lfos[numLFOs];

    std::vector<ZIRKSamplerGrain> grains;
    double samplerRate = 0.0;
    int samplerGrainClock = 0;
    int samplerSampleTotal = 0;
    int samplerNote = 0;
    int64_t noteStartTime = 0;   // wall clock, ms since 1970
    int noteVelocity = 0;        // as passed to startNote, 0..127
    int playingNote = 0;
    int playingVelocity = 0;

    // Per-bank render state.
    struct BankState
    {
        WaveTablePtr current, incoming;
        bool fading = false, fadeDone = false;
        int controlCounter = 0;
        int segmentCounter = 0;
        int crossfadeLength = 0;
        bool startFlag1 = false, startFlag2 = false;
        bool pitchMoving = false;
        bool wtfxChanged = false;
        int lastWtfxType = 0;
        int unisonCount = 0;
        float positionAtStart = 0.0f;
        float position = 0.0f;     // the value handed to the wavetable
        float wtfxAmount = 0.0f;
        int64_t wtfxSlot = -1; // the update interval of the engine's clock wtfxAmount was taken in
        // The amount the next update is expected to take, at running position wtfxAheadAt (-1: no
        // guess), for the table to build ahead.
        float wtfxAhead = 0.0f;
        int64_t wtfxAheadAt = -1;
        // Guesses that came true raise it, wrong ones lower it twice as fast; below zero the
        // guesses are only checked, so a modulation the guess misses costs the table nothing.
        int aheadScore = 0;
        int positionRampLength = -1;
        // The morph and rate positionRampLength was last worked out for.
        float rampMorph = 0.0f;
        int rampRate = -1;
        // Values the wavetable takes for the cycle under way, taken where the cycle starts, so
        // a call that ends inside the cycle hands over what the whole cycle plays.
        float segmentPosition = 0.0f, segmentWtfx = 0.0f;
        // The increment the cycle under way started with (it picks the band-limited table), and
        // whether that cycle began in an earlier piece of rendering.
        float segmentIncrement = 0.0f;
        bool segmentContinues = false;
        // The run of phases under way (its start phases and increments, its length so far,
        // whether each slot's phases come in closed form): a run that a call's end cuts goes
        // on with the same arithmetic in the next call.
        bool runOpen = false;
        int runLength = 0;
        std::array<float, maxUnison> runBase {}, runStep {}, runEnd {};
        std::array<bool, maxUnison> runClosed {};
        // Samples the position ramp has moved on since its value was last read: skipped in
        // one step when it is read, as an uncut run skips them.
        int pendingPositionSkip = 0;
        Smoother positionSmoother, wtfxSmoother, phaseSmoother, pitchModSmoother, centsSmoother;
    };
    std::array<BankState, numBanks> bankState;
    std::array<std::atomic<float>, numBanks> wtPosition {};
    std::array<std::atomic<float>, numBanks> phaseOffsetDisplay {};
    std::array<int, numBanks> wtfxType {};
    std::array<float, numBanks> spread {};
    float unisonSpacing[numBanks][maxUnison + 1] {};
    float unisonRatio[numBanks][maxUnison] {};
    std::array<std::atomic<int>, numBanks> previousUnisonCount {};
    std::atomic<int> activeSourceCount { 0 };
    int totalUnisonCount = 0;

    juce::AudioBuffer<float> gainBuffer, crossfadeBuffer;   // per-sample voice gain; incoming table of a crossfade

    Smoother voiceGainSmoother;
    std::array<Smoother, numSources> gainSmoothers, panSmoothers;
    // Per source, the gain and pan ramp of the control cell under way: planned where the cell
    // starts (at its running position `origin`, for `length` samples), applied sample by sample
    // from it, so a call that starts inside the cell carries on the same ramp.
    struct CellRamp
    {
        int64_t origin = -1;
        int length = 0;
        float left = 0.0f, right = 0.0f, leftStep = 0.0f, rightStep = 0.0f;
        // The pan and gain a cell held from its start to its end, of which the gains above are
        // made (NaN: the cell moved).
        float heldPan = std::numeric_limits<float>::quiet_NaN(), heldGain = 0.0f;
    };
    std::array<CellRamp, numSources> cellRamps {};
    // The sampler's grain controls of the cell under way.
    float cellGrainInteronset = 0.0f, cellGrainRandom = 0.0f, cellGrainShape = 0.0f, cellLoopRange = 0.0f;
    // The exciter walk and the grain scatter of this note draw from here (seeded from the
    // instance's generator when the note starts), so no other voice's calls change its steps.
    platform::Random15 noteRandom;
    Smoother samplerCentsSmoother, samplerPitchModSmoother, samplerGlideSmoother;

    uint8_t firstBlock = 1;
    int renderStart = 0; // first sample of the current render call
    std::array<uint8_t, numFilters> filterSilent { { 1, 1, 1 } };
    // Samples this voice has rung on in its filters after its envelopes ended.
    int filterTailSamples = 0;
    // Taken by a new note that starts once the stolen note's fast release has ended: the
    // voice keeps that note even when it falls silent before.
    bool startPending = false;
    float pitchWheelRatio = 1.0f;

private:
    static void buildUnisonSpacing (float* table, int m) noexcept;
    void setUnisonDetune (int bank, float detune, bool applyNow);
    void beginNote (bool legato);
    void resetBankMemories() noexcept;
    ZIRKSamplerSound* currentSamplerSound() const noexcept;
    float modulated (const std::atomic<float>* value, int destination, int sample, bool* modulatedFlag = nullptr) noexcept;
    float param (const std::atomic<float>* value, float fallback = 0.0f) const noexcept;

    // Bank rendering
    void setMorphRamp (int bank, float morph);
    void updateBankPhaseAndMorph (int bank, int startSample);
    void renderBank (int bank, juce::AudioBuffer<float>& output, int startSample, int numSamples,
                     ZIRKBlockBuffers& pool);
    int writeBankPhases (int bank, int from, int limit, bool& wrapped, bool mayContinue) noexcept;
    int runPlainTicks (int bank, int from, int to, bool pitchMoves, bool& wrapped) noexcept;
    void finishPhaseRun (int bank, juce::AudioBuffer<float>& output, int& segmentStart, int written, bool wrapped,
                         int interval, bool jump, bool invert, CZIRKOscillatorBank& oscillatorBank);
    void endBankCycle (int bank, juce::AudioBuffer<float>& output, int segmentStart, int written, bool invert,
                       bool jump, CZIRKOscillatorBank& oscillatorBank);
    void recomputeBankFrequencies (int bank);
    bool updateBankControl (int bank, int sample, bool forced, bool fxChanged);
    bool updateBankPitch (int bank, int samples, int sample, bool jump, bool forcedRefresh);
    void renderBankSegment (int bank, juce::AudioBuffer<float>& output, int from, int to, bool invert);
    void applyGainAndPan (juce::AudioBuffer<float>& buffer, int source, int startSample, int numSamples,
                          float gainFactor);
    // Running position of a sample of this call, and whether a control cell starts there.
    int64_t runningPosition (int sample) const noexcept;
    // The global pitch wheel's position at a sample of the current call.
    float pitchWheelAt (int sample) const noexcept;
    bool startsCell (int sample) const noexcept;
    int nextCellStart (int sample) const noexcept;
    void takeCellWtfxAmount (int bank, int sample) noexcept;
    // The guess of the amount the update after `slot` takes (see BankState::wtfxAhead).
    void guessNextWtfxAmount (int bank, int64_t slot, int64_t interval) noexcept;
    // A modulated value at a running position after this call, from the LFOs' states (false when
    // a source it reads cannot be told in advance).
    bool peekModulated (const std::atomic<float>* value, int destination, int64_t at, float& result) noexcept;
    int samplerEndIndex (const ZIRKSamplerSound& sound, float loopRange) const noexcept;
    void fadeOutAllSamplerGrains();
    void applyEnvelopeAndSum (ZIRKBlockBuffers& pool, int source, int startSample, int numSamples);

    // Raw parameter values, bound once so the audio thread never looks an id up.
    using Value = const std::atomic<float>*;
    struct BankParams
    {
        Value numOscs = nullptr, octave = nullptr, cents = nullptr, detune = nullptr, gain = nullptr, pan = nullptr,
              phase = nullptr, wtPos = nullptr, morph = nullptr, spread = nullptr, inverter = nullptr,
              retrig = nullptr, onOff = nullptr, wtfx = nullptr, wtfxValue = nullptr, vcaEnv = nullptr;
    };
    struct Params
    {
        Value legatoMode = nullptr, portamento = nullptr, masterTune = nullptr, pitchMod = nullptr, voiceGain = nullptr;
        BankParams bank[numBanks];
        Value noiseOnOff = nullptr, noiseGain = nullptr, noisePan = nullptr, noiseEnv = nullptr;
        Value samplerOnOff = nullptr, samplerPoly = nullptr, samplerKeytrack = nullptr, samplerLoop = nullptr,
              samplerLoopOnly = nullptr, samplerPingpong = nullptr, samplerCents = nullptr, samplerGain = nullptr,
              samplerPan = nullptr, grainInteronset = nullptr, grainRandom = nullptr, grainShape = nullptr,
              loopRange = nullptr, samplerEnv = nullptr;
        Value lfoRetrig[numLFOs] {}, lfoPerVoice[numLFOs] {}, lfoWave[numLFOs] {}, lfoMSEG[numLFOs] {};
    };

    Params p;
    const CZIRKParamState* boundState = nullptr;
    ZIRKBlockBuffers* blockBuffers = nullptr;
    bool noiseCounted = false;
    bool voiceGainWritten = false;
    int currentInterval[numBanks] {};
    bool offsetsPositive[numBanks] {};
    std::vector<float> phaseOffsets;   // per block sample, the bank being rendered
    // Where the LFOs stand (the running position of the next sample they give), and their values
    // peeked at lfoPeekAt from there.
    int64_t lfoStandsAt = -1, lfoPeekFrom = -1, lfoPeekAt = -1;
    float lfoPeek[numLFOs] {};
    // The exciter walk's step at walkRate, worked out again when the rate moves.
    double walkRate = -1.0;
    float walkDecay = 1.0f, walkScale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (CZIRKSingleNote)
};
