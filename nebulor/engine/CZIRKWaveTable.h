#pragma once

#include "CZIRKWaveTableEffects.h"
#include "CZIRKWaveTablePosition.h"
#include "ZIRKBuiltBands.h"
#include "ZIRKRealFFT.h"
#include "ZIRKSpareBuffers.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <complex>
#include <memory>
#include <vector>

// The sound data of one oscillator bank: up to 256 positions of 2048-sample cycles with their
// spectra and band-limited tables, and the block renderer that voices play through.
// Shared between threads only through shared pointers; the editor edits clones.
class CZIRKWaveTable
{
public:
    static constexpr int cycleLength = 2048;
    static constexpr int maxPositions = 256;
    static constexpr int maxVoices = 32;
    static constexpr int maxBands = CZIRKWaveTablePosition::maxBands;

    // What a wavetable needs of the engine settings: the shared 2048-point FFT (inverse not
    // normalised), the wavetable id counter and the effect bands its tables share.
    class Host
    {
    public:
        explicit Host (int builtBandSlots = ZIRKBuiltBands::capacity)
            : builtBands (std::make_shared<ZIRKBuiltBands> (builtBandSlots)) {}
        virtual ~Host() = default;
        virtual int takeNextWavetableId() noexcept = 0;
        virtual void performFFT (const std::complex<float>* in, std::complex<float>* out, bool inverse) const noexcept = 0;
        ZIRKBuiltBands& getBuiltBands() noexcept { return *builtBands; }
        // Tables keep the store alive: their bands may hold its slots until they go.
        std::shared_ptr<ZIRKBuiltBands> shareBuiltBands() const { return builtBands; }

    private:
        std::shared_ptr<ZIRKBuiltBands> builtBands;
    };

    // A loaded multi-cycle wavetable file: cycles of 2048 samples back to back.
    struct SampleSource
    {
        int numCycles = 0;
        juce::String name;
        std::vector<float> samples;
    };

    explicit CZIRKWaveTable (Host& host);
    CZIRKWaveTable (const CZIRKWaveTable& other);
    CZIRKWaveTable& operator= (const CZIRKWaveTable&) = delete;
    ~CZIRKWaveTable();

    void copyFrom (const CZIRKWaveTable& other);
    std::shared_ptr<CZIRKWaveTable> getClonedInstance (bool clearWtfx, bool copyGenerated) const;
    void copyFreqTablesFrom (const CZIRKWaveTable& other);
    Host& getHost() const noexcept { return host; }

    // Position list
    void addPosition();
    void addPositions (int n);
    void insertEmptyPosition (int after);
    void duplicatePosition (int from, int to);
    void copyPositionTo (int from, int to, CZIRKWaveTable& target) const;
    void insertPosition (int index, const CZIRKWaveTablePosition& record);
    // Record mode. Off the audio thread: a copy of position `from` ready to be appended, with
    // room for it in the position list. On the audio thread: appends that copy without
    // allocating or waiting (false when none is ready for `from`, the table is full or busy).
    void prepareAppendedCopy (int from);
    bool appendPreparedCopy (int from) noexcept;
    void deletePosition (int index);
    // Two positions change places; the table's size never changes, so it works at 256 too.
    void exchangePositions (int a, int b);
    void clearPositions();
    void setWaveTableName (const juce::String& newName) { name = newName; }
    juce::String getWaveTableName() const { return name; }
    int getNumPositions() const noexcept { return numPositions.load(); }

    std::vector<float>& getNaiveTable (int position);
    std::vector<std::complex<float>>& getFreqDomainBuffer (int position);
    bool getPosition (int position, CZIRKWaveTablePosition*& record);
    bool isPositionUpToDate (int position) const { return ! positions[(size_t) position].dirty; }
    int getID() const noexcept { return id; }
    int getChangeCounter() const noexcept { return changeCounter.load(); }
    bool isBusy() const noexcept { return busy.load() != 0; }

    // Selection
    void setSelection (int start, int end);
    void extendSelectionTo (int p);
    int selectAll();
    int selectSinglePosition (int p);
    void clearSelection();
    bool isMultiSelect() const noexcept { return multiSelect; }
    int getSelectedPosition() const noexcept { return selectedPosition; }
    int getSelectionStart() const noexcept { return multiSelect ? selectionStart : selectedPosition; }
    int getSelectionEnd() const noexcept { return multiSelect ? selectionEnd : selectedPosition; }

    // Bands and rendering
    void prepareBlockBuffers (int samplesPerBlock);
    // Off the audio thread, before the table is handed to it: the band records of every changed
    // position, so the audio thread only fills bands into memory they already have.
    void prepareChangedPositions();
    // Off the audio thread, also while the table plays: band memory for the effect cache to
    // take while an effect amount moves (the audio thread never allocates it).
    void prepareEffectMemory (bool effectOn);
    bool renderVoiceBlock (const float* const* unisonPhases, const float* phaseIncrements, int numUnison,
                           juce::AudioBuffer<float>& output, int start, int n, bool invert, int wtMode,
                           int voice, int bank, bool noteStart, bool takeNewValues, float position,
                           float wtfxAmount, int wtfxType, int crossfadeLength, int crossfadeElapsed,
                           CZIRKWaveTable* previousTable, bool& regenerated, bool displayFlag);
    void updatePosition (int position, bool buildNow, int wtMode);
    // The audio thread's form: while another thread holds the table the position stays marked
    // and plays its current bands, to be brought up to date at a later block.
    void tryUpdatePosition (int position, int wtMode) noexcept;
    void generateWaveTableFreqs (int position, bool buildNow, int wtMode);
    void createWaveTableFreq (int position, int length, float rangeBottom, float rangeTop, int harmonics,
                              bool inPlace, int bandIndex, int wtMode, float wtfxAmount, int wtfxType, float phaseIncrement);
    void addWaveTableFreq (int position, int length, const std::vector<float>& table, float rangeBottom, float rangeTop,
                           int harmonics, bool stale, bool regenerate, float wtfxAmount, int wtfxType,
                           bool toWtfxCache, const std::vector<float>& sourceTable);
    void setWaveTableFreq (int position, int bandIndex, int length, const std::vector<float>& table, float rangeBottom,
                           float rangeTop, int harmonics, bool stale, float wtfxAmount, int wtfxType);
    void cacheFreqForWtfx (CZIRKWaveTablePosition& record, int bandIndex);
    static bool freqNeedsWtfxUpdate (const CZIRKWaveTableFreq& band, float amount, int type) noexcept;
    // An effect band's top for a read at increment inc (the band's own top while twice the
    // increment lies below the band), and the harmonics a band of that top is built with.
    static float effectBandTop (float rangeBottom, float rangeTop, float inc) noexcept;
    static int harmonicsBelow (float top) noexcept;
    void invalidateFreqTables();
    bool isConsistent() const;
    // Builds ahead, a share per call, the effect bands and spectra that `amount` of effect `type`
    // will be asked for once the amount is taken at running position `deadline`: the bands the
    // amount now playing was asked for, at the new amount. They go where the reads at that
    // amount look first (the built bands, the effect spectra), so what plays never changes; a
    // wrong guess only costs the work. Audio thread; the call under way starts at `callStart`
    // and is `callLength` long.
    void buildEffectAhead (int type, float amount, int64_t deadline, int64_t callStart, int callLength) noexcept;
    // Voices tell the table each amount of effect `type` they take, which starts the list of the
    // bands asked for at it.
    void takeEffectAmount (int type, float amount) noexcept;
    // How often a position's cycle went through an effect and a forward transform: voices that
    // read one position at one amount share it.
    int getEffectTransformCount() const noexcept { return effectTransforms; }

    // Edits
    void setNaiveTable (int position, std::vector<float> table, bool buildNow, int wtMode);
    void markPositionChanged (int position, bool buildNow, int wtMode);
    void setFreqDomainTables (int position, std::vector<std::complex<float>>& spectrum, bool buildNow, bool clip, int wtMode);
    bool setFromSampleArrays (const SampleSource& source, int wtMode);
    static std::vector<float> extractCycle (const SampleSource& source, int i);
    static void generateWaveform (float* table, int type);
    std::vector<float> getNaiveTableSqueezed (int step, int position, float scale) const;
    std::vector<float> getNaiveTableStretched (int step, int position, float scale) const;
    static std::vector<float> squeezeCycle (const std::vector<float>& cycle, float amount);
    static std::vector<float> stretchCycle (const std::vector<float>& cycle, float amount);
    // Allocation-free forms for the audio thread (`out` must not alias `in`).
    static void squeezeCycleInto (const float* in, float* out, float amount) noexcept;
    static void stretchCycleInto (const float* in, float* out, float amount) noexcept;

    // Effects
    static CZIRKWaveTableEffects::Function getWtfxFunction (int type) noexcept { return CZIRKWaveTableEffects::getFunction (type); }
    const std::vector<float>& getNaiveTableWithWtfx (int position, int type, float amount, bool force);
    int copyWtfxTablesForDisplay();
    void clearWtfxCaches();

    // The oscBank patch element
    void writeToValueTree (juce::ValueTree& element);
    bool readFromValueTree (const juce::ValueTree& element, int wtMode);
    const juce::ValueTree& getCachedElement() const noexcept { return cachedElement; }

    juce::CriticalSection& getLock() noexcept { return lock; }

private:
    enum BandCache
    {
        lowerCache = 0,
        upperCache = 1
    };

    CZIRKWaveTablePosition makeRecord();
    void renumber();
    // createWaveTableFreq for a caller that holds the table's lock (the renderer), without taking
    // it again.
    void createWaveTableFreqHeld (int position, int length, float rangeBottom, float rangeTop, int harmonics,
                                  bool inPlace, int bandIndex, int wtMode, float wtfxAmount, int wtfxType,
                                  float phaseIncrement);
    void addSilentBand (CZIRKWaveTablePosition& record);
    void storeBand (CZIRKWaveTablePosition& record, int length, const std::vector<float>& table, float rangeBottom,
                    float rangeTop, int harmonics, bool stale, bool regenerate, float wtfxAmount, int wtfxType,
                    bool toWtfxCache, const std::vector<float>& sourceTable);
    void computeSpectrum (const float* cycle, std::complex<float>* spectrum);
    static int findMaxHarmonics (const std::vector<std::complex<float>>& spectrum) noexcept;
    void resetBandRanges (CZIRKWaveTablePosition& record) noexcept;
    // What a read played: its samples and, for a band in a slot of the built bands, the slot's
    // build (a slot's samples change only with a new build).
    struct PlayedBand
    {
        const float* samples = nullptr;
        int slot = -1;
        uint32_t generation = 0;
        uint32_t rebuilds = 0; // the table's rebuild count after the read
    };
    // `played` is set to the band the read plays. A read that ends up playing the same samples
    // as `sameAs`, unchanged since, adds nothing and sets `reused`: the caller has those sums already.
    // `band`, when not -1, is what chooseBand gives for this read now (the caller chose it already).
    bool renderPositionBlock (int cache, int position, const float* const* phases, const float* increments,
                              int numUnison, int start, int n, juce::AudioBuffer<float>& dest, bool invert, int wtMode,
                              float amount, int type, bool copyForDisplay, bool& regenerated,
                              PlayedBand* played = nullptr, const PlayedBand* sameAs = nullptr, bool* reused = nullptr,
                              int band = -1);
    void ensureWorkBuffers (int numSamples);
    // Copies a band table; while rendering, memory only comes from the spare buffers (an empty
    // table when none is left, which the renderer reads as a failed read).
    void copyBandData (std::vector<float>& into, const float* data, size_t size);
    void restoreCachedBand (CZIRKWaveTablePosition& record, int bandIndex, int entryIndex);
    // Before a list band's table changes: the cache entry it holds by exchange gets it back.
    static void returnLentTable (CZIRKWaveTablePosition& record, CZIRKWaveTableFreq& band) noexcept;

    // Voices reading one position at one effect amount share the effect's transform and
    // spectrum; each band then costs one real inverse transform.
    struct EffectSpectrum
    {
        // Named by its position, type and amount in spectrumKeys, at the same index.
        uint64_t hashA = 0, hashB = 0;     // of the cycle, which names the bands built from it
        float* cycle = nullptr;                 // the position's cycle after the effect
        std::complex<float>* bins = nullptr;    // its spectrum / N, bins below the floor cleared
        bool silent = false;               // a silent cycle under an effect that keeps it silent
        int topBin = 0;                    // the highest bin that is not zero (0: none)
    };
    static bool keepsSilence (int type) noexcept;
    int effectTransforms = 0;
    static constexpr int numEffectSpectra = 32;
    const EffectSpectrum& effectSpectrum (const CZIRKWaveTablePosition& record, int position, int type, float amount) noexcept;
    void forgetEffectSpectra (int position = -1) noexcept;
    template <typename Coefficient>
    void synthesiseBand (int harmonics, int wtMode, float* out, Coefficient&& coefficient,
                         const std::complex<float>* plain = nullptr) noexcept;

    // The band of an effect spectrum, built or found among the host's built bands; `slot` is
    // where it lies there, or -1 when it was built into synthOut.
    const float* effectBand (const EffectSpectrum& fx, int harmonics, int wtMode, int& slot) noexcept;
    // The name of that band among the built bands.
    static ZIRKBuiltBands::Key builtBandKey (const EffectSpectrum& fx, int harmonics, int wtMode) noexcept;
    // A band plays a slot of the built bands instead of a copy of it.
    void shareBuiltBand (CZIRKWaveTableFreq& band, int slot, size_t size) noexcept;
    // A band's samples given to another band: the slot it holds, or a copy of its table.
    void copyBandSamples (CZIRKWaveTableFreq& into, const CZIRKWaveTableFreq& from);
    // Fills a position's effect cycle that a rebuild left to be filled (see wtfxPendingType).
    void fillPendingWtfxCycle (CZIRKWaveTablePosition& record) noexcept;
    // Moves band `bandIndex` into the effect cache, for a rebuild that overwrites it next (the
    // renderer's, with the table's lock held).
    void handBandToWtfxCache (CZIRKWaveTablePosition& record, int bandIndex, bool sourceReplacedNext);

    std::atomic<int8_t> busy { 0 };
    bool multiSelect = false;
    int selectionStart = 0;
    int selectionEnd = 0;
    int selectedPosition = 0;
    int id = 0;

    float voiceStartPos[maxVoices] {};
    float voiceStartWtfxValue[maxVoices] {};
    int voiceStartWtfxType[maxVoices] {};
    float voiceEndPos[maxVoices] {};
    float voiceEndWtfxValue[maxVoices] {};
    int voiceEndWtfxType[maxVoices] {};

    Host& host;
    std::shared_ptr<ZIRKBuiltBands> builtBands; // before the positions, whose bands hold its slots
    juce::ValueTree cachedElement;
    int hexDigitWeights[8] {};
    juce::String name;
    std::atomic<int> numPositions { 0 };
    std::vector<CZIRKWaveTablePosition> positions;
    CZIRKWaveTablePosition preparedCopy;
    int preparedCopyFrom = -1;
    std::atomic<int> changeCounter { 0 };
    static constexpr size_t bandReserveBudget = 8u << 20;
    size_t reservedBandBytes = 0;
    std::vector<float> workTable;
    std::vector<std::complex<float>> workSpectrum;
    std::vector<std::complex<float>> fftIn;
    std::vector<float> synthTable;
    static constexpr int baseSpareBands = 32;
    ZIRKSpareBuffers spareBands { cycleLength };
    bool rendering = false;
    bool readsAddedSignal = false; // a band read of this voice block added samples
    uint32_t bandRebuilds = 0;     // band rebuilds so far: a band in its own memory may be rebuilt in place
    ZIRKRealFFT realFFT;
    ZIRKRealFFT::ComplexBuffer synthBins;
    ZIRKRealFFT::RealBuffer synthOut;
    ZIRKRealFFT::RealBuffer effectCycles;   // numEffectSpectra cycles back to back
    ZIRKRealFFT::ComplexBuffer effectBins;  // and their spectra
    EffectSpectrum effectSpectra[numEffectSpectra];
    int nextEffectSpectrum = 0;
    // The spectra's names side by side, for the lookup (a forgotten one has position -1).
    struct SpectrumKeys
    {
        static constexpr int count = numEffectSpectra;
        int position[count];
        int type[count];
        float amount[count];
        SpectrumKeys() noexcept
        {
            for (int i = 0; i < count; ++i)
            {
                position[i] = -1;
                type[i] = 0;
                amount[i] = 0.0f;
            }
        }
    };
    SpectrumKeys spectrumKeys;

    // The effect bands asked for at one amount the voices took (position, roll-off mode and
    // harmonic count in one key), for building them ahead at the next amount: the newest two.
    struct EffectDemand
    {
        static constexpr int capacity = 512;
        static constexpr int numBuckets = 1024;
        int type = 0;
        float amount = 0.0f;
        uint32_t started = 0; // the order the amounts were first asked for in
        int count = 0;
        int keys[capacity] {};
        int16_t buckets[numBuckets] {}; // key index + 1, 0 when empty
        // The key's index, or -1 with `bucket` where it would go.
        int find (int key, uint32_t& bucket) const noexcept;
    };
    EffectDemand demands[2];
    uint32_t demandsStarted = 0;
    void noteEffectDemand (int position, int type, float amount, int harmonics, int wtMode) noexcept;
    struct AheadBuild
    {
        int type = 0;
        float amount = 0.0f;
        int64_t deadline = -1;
        int cursor = 0;       // keys of the demand done
        int64_t call = -1;    // the call the budget below is for
        int budget = 0;
        int source = -1;      // the demand it follows, and when that one started
        uint32_t sourceStarted = 0;
    };
    AheadBuild ahead;
    juce::CriticalSection lock;
    int bandIndexCache[2] { 0, 0 };

    juce::AudioBuffer<float> ramp;
    juce::AudioBuffer<float> reads[8];
};
