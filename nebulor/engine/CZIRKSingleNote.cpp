/*
 * Runs one synthesiser voice: four banks of unison pitch generators, a noise generator, five LFOs,
 * envelopes, filters and sampler grains. bindParameters() caches pointers to atomic parameter
 * values, which the rest reads through param(); the binding is renewed when settings->paramState
 * points to another object. init() prepares the parts for the current sample rate and block size,
 * replacing the 16-sample buffers made at construction. A note enters through startNote(), which
 * stores note and sound before beginNote() either continues or restarts the voice, and then sets
 * up the grains. stopNote() releases the envelopes, while clearCurrentNote() lets go of the sound
 * and wavetables. Wheel, timbre and pressure values go into the settings object, whereas fade
 * flags and retired tables live in poly.
 */
#include "nebulor/engine/CZIRKSingleNote.h"

#include "nebulor/engine/CZIRKParamState.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/ZIRKBlockBuffers.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/engine/ZIRKAudioThreadTag.h"
#include "nebulor/engine/ZIRKEngineHost.h"
#include "platform/Clock.h"

#include <cmath>

namespace
{
// Gives null when there is no poly, so a voice can be constructed without one. k is not checked
// and must be a valid bank index.
CZIRKOscillatorBank* bankOf (CZIRKPoly* poly, int k) noexcept
{
    return poly != nullptr ? &poly->banks[k] : nullptr;
}

// Rounds down, so a very short time can give 0 steps, meaning an immediate jump. At 44100 Hz,
// 0.002 s is 88.2 and gives 88, while 0.00002 s is 0.882 and gives 0.
int rampSamples (int rate, double seconds) noexcept
{
    return juce::jmax (0, (int) std::floor ((double) rate * seconds));
}
} // namespace

// The initialiser list dereferences s, so the settings must exist before the voice does; pl may be
// null.
CZIRKSingleNote::CZIRKSingleNote (CZIRKSettings* s, CZIRKPoly* pl, int number)
    : ZIRKSynthesiserVoice (number),
      settings (s),
      poly (pl),
      vca (*s, number),
      pitchGenerators { { *s, bankOf (pl, 0) }, { *s, bankOf (pl, 1) }, { *s, bankOf (pl, 2) }, { *s, bankOf (pl, 3) } },
      noiseGenerator (*s, nullptr),
      lfos { { *s, nullptr }, { *s, nullptr }, { *s, nullptr }, { *s, nullptr }, { *s, nullptr } }
{
    // Has to come before the LFO setup below, which reads its wave through the pointers bound
    // here.
    bindParameters();
    voiceNumber.store (number);

    for (auto& g : pitchGenerators)
        g.reset();
    noiseGenerator.reset();
    for (auto& e : vca.envelopes)
    {
        e.reset();
        e.startTime = 0;
    }
    // A voice that has not played yet counts as released.
    vca.released.store (true);

    for (int i = 0; i < numFilters; ++i)
    {
        filters[(size_t) i] = std::make_unique<CZIRKVcf> (s, number, i);
        filters[(size_t) i]->initFilter();
    }

    const int rate = settings->sampleRate.load();
    for (int k = 0; k < numLFOs; ++k)
    {
        lfos[k].reset();
        lfos[k].setParameters (rate, (int) param (p.lfoWave[k]), 1, 0.0f, 0, 0.0f);
    }

    // Reserved up front so that adding grains up to this capacity does not reallocate.
    grains.reserve (grainCapacity);
    phaseOffsets.assign (16, 0.0f);
    gainBuffer.setSize (1, 16);
    crossfadeBuffer.setSize (2, 16);
    gainBuffer.clear();
    crossfadeBuffer.clear();
    filterSilent.fill (1);
}

CZIRKSingleNote::~CZIRKSingleNote()
{
    releaseWavetables();
}

// Looks up the parameter members once and keeps their addresses, so later reads need no lookup.
// boundState records which object they belong to; init() and updateOscillatorBanks() compare it
// with the current one and bind again if it differs.
void CZIRKSingleNote::bindParameters()
{
    auto* ps = settings != nullptr ? settings->paramState.get() : nullptr;
    boundState = ps;
    if (ps == nullptr)
    {
        // With no parameter state the old pointers must not survive, as they would refer to
        // another object's members. param() then answers with its fallback.
        p = Params {};
        return;
    }

    p.legatoMode = ps->m_bLegatoMode;
    p.portamento = ps->m_fPortamento;
    p.masterTune = ps->m_fMasterTune;
    p.pitchMod = ps->m_fPitchMod;
    p.voiceGain = ps->m_fVoiceGain;

// Pastes the bank letter onto the member names, so bank 0 with L = A reads m_iNumOscs_OscA. The
// calls below fix the order 0 to 3 as A to D, which the code indexing by k relies on.
#define ZIRK_BIND_BANK(k, L)                                   \
    p.bank[k].numOscs = ps->m_iNumOscs_Osc##L;                 \
    p.bank[k].octave = ps->m_iOscOct_Osc##L;                   \
    p.bank[k].cents = ps->m_fOscCents_Osc##L;                  \
    p.bank[k].detune = ps->m_fOscDetune_Osc##L;                \
    p.bank[k].gain = ps->m_fOscGain_Osc##L;                    \
    p.bank[k].pan = ps->m_fOscPan_Osc##L;                      \
    p.bank[k].phase = ps->m_fOscPhase_Osc##L;                  \
    p.bank[k].wtPos = ps->m_fOscWTPos_Osc##L;                  \
    p.bank[k].morph = ps->m_fOscMorph_Osc##L;                  \
    p.bank[k].spread = ps->m_fSpread_Osc##L;                   \
    p.bank[k].inverter = ps->m_bOscInverterOnOff_Osc##L;       \
    p.bank[k].retrig = ps->m_bOscRetrigOnOff_Osc##L;           \
    p.bank[k].onOff = ps->m_bOscOnOff_Osc##L;                  \
    p.bank[k].wtfx = ps->m_uWTFX_Osc##L;                       \
    p.bank[k].wtfxValue = ps->m_fWTFXVal_Osc##L;               \
    p.bank[k].vcaEnv = ps->m_uVCAEnv_Osc##L;
    ZIRK_BIND_BANK (0, A)
    ZIRK_BIND_BANK (1, B)
    ZIRK_BIND_BANK (2, C)
    ZIRK_BIND_BANK (3, D)
#undef ZIRK_BIND_BANK

    p.noiseOnOff = ps->m_bNoiseOnOff;
    p.noiseGain = ps->m_fNoiseGain;
    p.noisePan = ps->m_fNoisePan;
    p.noiseEnv = ps->m_uVCAEnv_Noise;

    p.samplerOnOff = ps->m_bSamplerOnOff;
    p.samplerPoly = ps->m_bSamplerPoly;
    p.samplerKeytrack = ps->m_bSamplerKeytrack;
    p.samplerLoop = ps->m_bSamplerLoop;
    p.samplerLoopOnly = ps->m_bSamplerLoopOnly;
    p.samplerPingpong = ps->m_bSamplerLoopPingpong;
    p.samplerCents = ps->m_fSamplerCents;
    p.samplerGain = ps->m_fSamplerGain;
    p.samplerPan = ps->m_fSamplerPan;
    p.grainInteronset = ps->m_fSamplerGrainInteronset;
    p.grainRandom = ps->m_fSamplerGrainRandom;
    p.grainShape = ps->m_fSamplerGrainShape;
    p.loopRange = ps->m_fSamplerLoopRange;
    p.samplerEnv = ps->m_uVCAEnv_Sampler;

    // These local tables turn five separately named members into entries indexed by k. Entry 0
    // belongs to LFO1, so the order inside each table must stay the same.
    const Value retrig[] = { ps->m_bLFORetrigOnOff_LFO1, ps->m_bLFORetrigOnOff_LFO2, ps->m_bLFORetrigOnOff_LFO3,
                             ps->m_bLFORetrigOnOff_LFO4, ps->m_bLFORetrigOnOff_LFO5 };
    const Value perVoice[] = { ps->m_bLFOPerVoice_LFO1, ps->m_bLFOPerVoice_LFO2, ps->m_bLFOPerVoice_LFO3,
                               ps->m_bLFOPerVoice_LFO4, ps->m_bLFOPerVoice_LFO5 };
    const Value wave[] = { ps->m_uLFOWave_LFO1, ps->m_uLFOWave_LFO2, ps->m_uLFOWave_LFO3, ps->m_uLFOWave_LFO4,
                           ps->m_uLFOWave_LFO5 };
    const Value shape[] = { ps->m_uLFOMSEG_LFO1, ps->m_uLFOMSEG_LFO2, ps->m_uLFOMSEG_LFO3, ps->m_uLFOMSEG_LFO4,
                            ps->m_uLFOMSEG_LFO5 };
    for (int k = 0; k < numLFOs; ++k)
    {
        p.lfoMSEG[k] = shape[k];
        p.lfoRetrig[k] = retrig[k];
        p.lfoPerVoice[k] = perVoice[k];
        p.lfoWave[k] = wave[k];
    }
}

// Relaxed loading is enough because one value is read by itself and nothing else is ordered by it.
// The fallback covers an unbound pointer.
float CZIRKSingleNote::param (const std::atomic<float>* value, float fallback) const noexcept
{
    return value != nullptr ? value->load (std::memory_order_relaxed) : fallback;
}

// Reads a parameter with matrix modulation for this voice at the given sample. An unrouted
// destination takes the plain value and skips the matrix; on that path, and for null,
// modulatedFlag is left untouched, so the caller has to initialise it.
float CZIRKSingleNote::modulated (const std::atomic<float>* value, int destination, int sample, bool* modulatedFlag) noexcept
{
    if (value == nullptr)
        return 0.0f;
    if (! settings->isModMatrixDestinationRouted (destination))
        return value->load (std::memory_order_relaxed);
    const ZIRKModulationContext c { getVoiceNumber(), sample };
    return settings->getParameterValueWithMatrixModulation (value, destination, &c, modulatedFlag);
}

//==============================================================================
void CZIRKSingleNote::init()
{
    // Comes first, since the bank, LFO and portamento setup further down reads through these
    // pointers.
    if (settings->paramState.get() != boundState)
        bindParameters();
    if (poly != nullptr && poly->engine != nullptr)
        setBlockBuffers (&poly->engine->getBlockBuffers());
    if (blockBuffers != nullptr)
        vca.setInUseFlags (blockBuffers->msegNeeded.data());

    const int rate = settings->sampleRate.load();
    for (auto& f : filters)
        f->prepareToPlay ((double) rate, (double) settings->a4Frequency);

    // The largest block this voice may be asked for, whichever part was prepared first.
    int blockSize = juce::jmax (16, settings->voiceMSEGBuffers[0][0].getNumSamples());
    if (blockBuffers != nullptr)
        blockSize = juce::jmax (blockSize, blockBuffers->getLargestBlockSize());
    if (poly != nullptr && poly->engine != nullptr)
        blockSize = juce::jmax (blockSize, poly->engine->getSamplesPerBlock());

    for (auto& g : pitchGenerators)
    {
        g.reset();
        g.sizeAllSlotBuffers (blockSize);
    }
    for (auto& e : vca.envelopes)
        e.reset();

    // Polyphony changes may run this on the audio thread: keep memory that is already there.
    gainBuffer.setSize (1, blockSize, false, true, true);
    crossfadeBuffer.setSize (2, blockSize, false, true, true);
    phaseOffsets.assign ((size_t) blockSize, 0.0f);
    noiseGenerator.reset();
    // Sets the oscillator counts and detune ratios again after the generators were reset above.
    updateOscillatorBanks();

    for (int k = 0; k < numLFOs; ++k)
    {
        lfos[k].reset();
        lfos[k].setParameters (rate, (int) param (p.lfoWave[k]), 1, 0.0f, 0, 0.0f);
    }
    filterSilent.fill (0);
    resetSmoothers();
    // At the rate just prepared, also for a voice built after the portamento was set.
    setPortamentoTime (param (p.portamento));
}

// Runs init() with a random source of its own in place of the one the generators normally use, so
// random draws they make during it come from here.
void CZIRKSingleNote::initApart()
{
    platform::Random15 own ((uint32_t) (platform::Clock::nowMs() / 1000));
    auto setSource = [this] (platform::Random15* source)
    {
        for (auto& g : pitchGenerators)
            g.setRandomSource (source);
        noiseGenerator.setRandomSource (source);
        for (auto& lfo : lfos)
            lfo.setRandomSource (source);
    };
    setSource (&own);
    init();
    // The source lives on this stack frame, so it has to be detached before returning; otherwise
    // the generators would keep a dangling pointer.
    setSource (nullptr);
}

void CZIRKSingleNote::resetVoiceState()
{
    // -1 means that no note is held; clearCurrentNote() tests for the same value.
    currentlyPlayingNote.store (-1);
    noteVelocity = 0;
    playingNote = 0;
    playingVelocity = 0;
    for (auto& c : previousUnisonCount)
        c.store (0);
    for (auto& w : wtPosition)
        w.store (0.0f);
    for (auto& w : phaseOffsetDisplay)
        w.store (0.0f);
    resetBankMemories();
    resetSmoothers();
    // Back to 16 samples; the memory stays, so the next init need not allocate.
    gainBuffer.setSize (1, 16, false, true, true);
    gainBuffer.clear();
}

// Clears fade, ramp and effect bookkeeping per bank, with -1 standing for no slot or position. The
// wavetable references current and incoming are not touched; releaseWavetables() drops those.
void CZIRKSingleNote::resetBankMemories() noexcept
{
    for (int k = 0; k < numBanks; ++k)
    {
        auto& b = bankState[(size_t) k];
        b.fading = b.fadeDone = false;
        b.controlCounter = b.segmentCounter = b.crossfadeLength = 0;
        b.startFlag1 = b.startFlag2 = false;
        b.pitchMoving = false;
        b.wtfxChanged = false;
        b.lastWtfxType = 0;
        b.wtfxSlot = -1;
        b.wtfxAheadAt = -1;
        b.aheadScore = 0;
        b.unisonCount = 0;
        b.positionAtStart = b.position = b.wtfxAmount = 0.0f;
        wtfxType[(size_t) k] = 0;
        spread[(size_t) k] = 0.0f;
    }
}

// Sets ramp lengths for the current sample rate and ends ramps in progress by jumping to their
// targets. A restarted note thus does not slide in from the previous note's values. The sampler
// glide is left out, as setPortamentoTime() and prepareGlide() manage it.
void CZIRKSingleNote::resetSmoothers()
{
    const int rate = settings->sampleRate.load();
    auto stop = [] (Smoother& s, int steps)
    {
        s.reset (steps);
        s.setCurrentAndTargetValue (s.getTargetValue());
    };

    stop (voiceGainSmoother, rampSamples (rate, 0.002));
    for (auto& s : gainSmoothers)
        stop (s, rampSamples (rate, 0.002));
    for (auto& s : panSmoothers)
        stop (s, rampSamples (rate, 0.03));
    stop (samplerCentsSmoother, rampSamples (rate, 0.002));
    stop (samplerPitchModSmoother, rampSamples (rate, 0.002));
    for (int k = 0; k < numBanks; ++k)
    {
        auto& b = bankState[(size_t) k];
        // At 48000 Hz this is 0.96, so 0 steps and an immediate change; at 96000 Hz it is 1.92, so
        // 1 step.
        stop (b.pitchModSmoother, rampSamples (rate, 0.00002));
        stop (b.centsSmoother, rampSamples (rate, 0.00002));
        stop (b.phaseSmoother, rampSamples (rate, 0.0001));
        stop (b.wtfxSmoother, rampSamples (rate, 0.0001));
        // No real step count is negative, so -1 gets setMorphRamp() past both of its early returns
        // and forces the length to be set again.
        b.positionRampLength = -1;
        applyMorph (k);
        // setMorphRamp() lets a moving ramp carry on, so the jump to the target has to be made
        // separately here.
        b.positionSmoother.setCurrentAndTargetValue (b.positionSmoother.getTargetValue());
    }
    firstBlock = 1;
}

//==============================================================================
void CZIRKSingleNote::buildUnisonSpacing (float* table, int m) noexcept
{
    int stored = 0;
    for (int j = 0; stored < m; ++j)
    {
        const double r = std::sqrt ((double) (j + 2));
        // Roots of 4, 9, 16 and so on are whole numbers and are skipped without using up a table
        // place, which is why j and stored advance separately.
        if (std::floor (r) == r)
            continue;
        table[stored++] = (float) r;
    }
    if (stored > 0)
    {
        const float last = table[stored - 1];
        for (int i = 0; i < stored; ++i)
            table[i] /= last;
    }
}

// Turns the gaps between neighbouring spacing entries into pitch ratios around 1 and hands them to
// the generator slots. It reads n + 1 spacing entries, so buildUnisonSpacing() must have filled
// that many for the current oscillator count.
void CZIRKSingleNote::setUnisonDetune (int k, float detune, bool applyNow)
{
    // A count of 0 is allowed here; the test below then avoids dividing by n, and the slots get
    // ratio 1.
    const int n = juce::jlimit (0, maxUnison, (int) param (p.bank[k].numOscs, 1.0f));
    float* r = unisonRatio[k];
    const float* spacing = unisonSpacing[k];
    if (n > 0)
    {
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
        {
            // e is a detune in semitones, as the base used below is the twelfth root of 2.
            const double e = (double) (spacing[i + 1] - spacing[i]) * detune * 0.6945;
            double ratio;
            if (e >= 0.0)
            {
                // Integer power by repeated squaring times a bit-built estimate of the fraction.
                int whole = (int) e;
                // For e = 5.25, whole is 5 and f is 0.25. The loop multiplies product by base for
                // bit 0 and by base to the fourth for bit 2, giving the fifth power.
                const double f = e - whole;
                double base = 1.0594630943592953, product = 1.0;
                while (whole > 0)
                {
                    if ((whole & 1) != 0)
                        product *= base;
                    base *= base;
                    whole >>= 1;
                }
                // Writes the upper 32 bits of a double, exponent included, so a linear step in f
                // approximates an exponential one without calling pow.
                const uint64_t bits = (uint64_t) (uint32_t) (int) (f * 123152.0 + 1072632447.0) << 32;
                double fractionPart;
                std::memcpy (&fractionPart, &bits, sizeof (double));
                ratio = product * fractionPart;
            }
            else
            {
                ratio = (double) std::pow (1.0594631f, (float) e);
            }
            r[i] = (float) ratio;
            sum += ratio;
        }
        // Subtracting the mean excess makes the ratios average 1, so detuning spreads the bank
        // without shifting its centre. It also cancels the estimate's common offset: with detune 0
        // each raw ratio is about 0.971, shift is about -0.029, and each slot ends at 1.
        const float shift = (float) (sum / n - 1.0);
        for (int i = 0; i < n; ++i)
            r[i] -= shift;
    }

    auto& g = pitchGenerators[k];
    const bool single = g.slotCount == 1;
    for (int i = 0; i < maxUnison; ++i)
    {
        // A single slot stays at the exact pitch, and slots past the count are set to 1 so that no
        // ratio from an earlier, larger count remains.
        const float ratio = (single || i >= n) ? 1.0f : r[i];
        g.setSlotRatio (i, ratio, applyNow);
    }
}

// Passes counts, tuning and detune to the generators. The generator parameters are set before the
// detune loop, because setUnisonDetune() looks at the generator's slotCount.
void CZIRKSingleNote::updateOscillatorBanks()
{
    if (settings->paramState.get() != boundState)
        bindParameters();
    const int rate = settings->sampleRate.load();
    int total = (int) param (p.noiseOnOff);
    for (int k = 0; k < numBanks; ++k)
        total += (int) param (p.bank[k].numOscs, 1.0f);
    // Banks add their oscillator count even when switched off, and the noise switch adds its
    // value. Four banks of 7 plus noise make 29, which is capped to 24.
    totalUnisonCount = juce::jmin (24, total);

    const float tune = param (p.masterTune, 440.0f);
    for (int k = 0; k < numBanks; ++k)
    {
        const auto& b = p.bank[k];
        const int count = juce::jlimit (1, maxUnison, (int) param (b.numOscs, 1.0f));
        pitchGenerators[k].setParameters (rate, CZIRKOscillator::pitchGenerator, count, tune, (int) param (b.octave),
                                          param (b.cents));
    }
    for (int k = 0; k < numBanks; ++k)
    {
        // A bank that is off keeps its earlier spacing and ratios; they are rebuilt when this runs
        // with the bank on.
        if ((int) param (p.bank[k].onOff) != 1)
            continue;
        // One entry more than the count is needed because the detune uses differences: 3
        // oscillators take 4 entries.
        buildUnisonSpacing (unisonSpacing[k], juce::jlimit (1, maxUnison, (int) param (p.bank[k].numOscs, 1.0f)) + 1);
        setUnisonDetune (k, param (p.bank[k].detune), true);
    }
    if ((int) param (p.noiseOnOff) == 1)
        noiseGenerator.setParameters (rate, CZIRKOscillator::noise, 1, tune, 0, 0.0f);
}

// Applies to oscillator and sampler glides alike. A glide in progress ends at its target, and the
// new length applies from the next one. At 48000 Hz, 250 ms gives 12000 sampler steps.
void CZIRKSingleNote::setPortamentoTime (float ms)
{
    for (auto& g : pitchGenerators)
    {
        g.setGlideTime (ms);
        g.glide.setCurrentAndTargetValue (g.glide.getTargetValue());
    }
    samplerGlideSmoother.reset (rampSamples (settings->sampleRate.load(), ms * 0.001));
    samplerGlideSmoother.setCurrentAndTargetValue (samplerGlideSmoother.getTargetValue());
}

void CZIRKSingleNote::applyMorph (int k)
{
    if (k < 0 || k >= numBanks)
        return;
    setMorphRamp (k, param (p.bank[k].morph));
}

// Higher morph means a shorter position ramp. At 48000 Hz, morph 50 gives about 0.005 s or 240
// steps, while morph 100 leaves only 1e-9 s, hence 0 steps and an immediate jump.
void CZIRKSingleNote::setMorphRamp (int k, float morph)
{
    const double seconds = (100.0 - morph) * 0.01 * 0.009999999 + 1e-9;
    auto& b = bankState[(size_t) k];
    auto& s = b.positionSmoother;
    const int rate = settings->sampleRate.load();
    // Skips the work while morph and rate are unchanged; a negative length means that nothing has
    // been set yet.
    if (b.positionRampLength >= 0 && morph == b.rampMorph && rate == b.rampRate)
        return;
    b.rampMorph = morph;
    b.rampRate = rate;
    const int steps = rampSamples (rate, seconds);
    // An equal step count must not reach reset(), which would interrupt a running ramp for no
    // gain.
    if (steps == b.positionRampLength)
        return;
    b.positionRampLength = steps;
    // Read before reset(), which would lose the current position and the fact that a ramp was
    // running.
    const float target = s.getTargetValue();
    const float current = s.getCurrentValue();
    const bool moving = s.isSmoothing();
    s.reset (steps);
    // reset() stops the ramp; a ramp already under way carries on from where it stood.
    s.setCurrentAndTargetValue (moving ? current : target);
    if (moving)
        s.setTargetValue (target);
}

//==============================================================================
bool CZIRKSingleNote::canPlaySound (juce::SynthesiserSound*)
{
    // In legato mode with one voice, only voice 0 accepts notes, so successive notes meet on the
    // same voice and can be joined.
    return ! (param (p.legatoMode) != 0.0f && settings->numberOfVoices <= 1 && getVoiceNumber() > 0);
}

// Returns a borrowed pointer that is valid only while the synthesiser sound keeps its own
// reference. Null means no sound, a sound of another type, or no sampler sound in it.
ZIRKSamplerSound* CZIRKSingleNote::currentSamplerSound() const noexcept
{
    auto* synthSound = dynamic_cast<ZIRKSynthesiserSound*> (currentlyPlayingSound.get());
    if (synthSound == nullptr)
        return nullptr;
    // The synthesiser sound holds its own reference; the one returned here is dropped at once
    // so that no release of the last reference happens on this thread later.
    return synthSound->getCurrentSamplerSound().get();
}

// Stores the note, velocity and sound before beginNote(), which copies from those members. The
// sampler part comes last and is skipped when the sound has none, leaving the oscillators playing
// alone.
void CZIRKSingleNote::startNote (int note, float velocity, juce::SynthesiserSound* sound, int pitchWheel, bool legato)
{
    for (int k = 0; k < numLFOs; ++k)
        if ((int) param (p.lfoRetrig[k]) == 1 && (int) param (p.lfoPerVoice[k]) == 1)
            lfos[k].restartSlot (0, true);

    for (int k = 0; k < numEnvelopes; ++k)
    {
        if (vca.isInUse (k) && vca.envelopes[(size_t) k].isFastReleasing())
        {
            // On a single-voice synthesiser, a voice being cut off without having been released
            // starts the new note afresh. The first fast-releasing envelope found decides this.
            if (! vca.released.load() && settings->numberOfVoices == 1)
                legato = false;
            break;
        }
    }

    // Mixed from the instance generator's state without drawing from it: other draws keep theirs.
    noteRandom.seed (settings->voiceRandom.getState() * 2654435761u + (uint32_t) getVoiceNumber() * 40503u + (uint32_t) note);
    currentlyPlayingNote.store (note);
    noteVelocity = (int) velocity; // 0..127 from the synthesiser
    currentlyPlayingSound = sound;
    beginNote (legato);

    // The global form only updates the shared wheel state; this voice's own bend ratio stays as it
    // was.
    pitchWheelMoved (pitchWheel, true);

    auto* synthSound = dynamic_cast<ZIRKSynthesiserSound*> (sound);
    ZIRKSamplerSound::Ptr sampler = synthSound != nullptr ? synthSound->getCurrentSamplerSound() : nullptr;
    samplerGrainClock = 0;
    if (sampler == nullptr)
        return;

    // In mono mode older grains fade on this voice and the others. This has to precede the grain
    // setup below, or the new note's grain would fade as well.
    if ((int) param (p.samplerPoly) == 0)
        fadeOutAllSamplerGrains();

    samplerNote = note;
    updateSamplerRate (sampler.get(), true);
    if (legato)
    {
        for (auto& g : grains)
        {
            // A legato note keeps its grains, so this also takes back the fade-out that mono mode
            // has just set on this voice.
            g.fadingOut = 0;
            g.looped = 0;
            g.fadingIn = 0;
        }
    }
    else
    {
        grains.clear();
        addGrain (0.0, 0.0);
    }
}

void CZIRKSingleNote::fadeOutAllSamplerGrains()
{
    // Capped to the voices poly can hold, and 0 without poly, in which case only this voice's
    // grains fade.
    const int count = poly != nullptr ? juce::jmin (settings->numberOfVoices.load(), CZIRKPoly::maxVoices) : 0;
    auto fade = [] (CZIRKSingleNote& v)
    {
        for (auto& g : v.grains)
        {
            g.fadingIn = 0;
            g.fadingOut = 1;
        }
    };
    fade (*this);
    for (int i = 0; i < count; ++i)
        if (auto* v = poly->getVoice (i); v != nullptr && v != this)
            fade (*v);
}

// Legato changes the pitch and passes the flag to the envelopes, while filters, smoothers and
// oscillator slots run on. Otherwise these are reset or restarted before the envelopes start.
void CZIRKSingleNote::beginNote (bool legato)
{
    playingNote = currentlyPlayingNote.load();
    playingVelocity = noteVelocity;
    noteStartTime = platform::Clock::nowMs();
    const int v = getVoiceNumber();
    if (v >= 0 && v < CZIRKSettings::maxVoices)
    {
        // -1 marks that no pressure has arrived for this note, so a value left by the voice's
        // previous note is not taken for a new one.
        settings->pressureValue[(size_t) v] = -1;
        settings->pressureNote[(size_t) v] = -1;
    }

    if (legato)
    {
        for (auto& g : pitchGenerators)
            g.setNote (playingNote);
        noiseGenerator.setNote (playingNote);
        vca.startEnvelopes (noteStartTime, true);
        return;
    }

    resetSmoothers();
    for (auto& f : filters)
        f->initFilter();
    for (int k = 0; k < numBanks; ++k)
    {
        auto& g = pitchGenerators[k];
        g.setNote (playingNote);
        for (int i = 0; i < maxUnison; ++i)
            g.restartSlot (i, false);
        bankState[(size_t) k].segmentCounter = 0;
    }
    noiseGenerator.setNote (playingNote);
    noiseGenerator.restartSlot (0, false);
    vca.startEnvelopes (noteStartTime, false);
}

// Sets the starting point of a glide; the end point is the target already held by the smoother. A
// negative fromNote means that there is no previous note.
void CZIRKSingleNote::prepareGlide (int fromNote, bool noGlide)
{
    for (auto& g : pitchGenerators)
        g.prepareGlide (fromNote, noGlide);

    auto* sampler = currentSamplerSound();
    if (sampler == nullptr)
        return;
    // Octaves relative to the root; a glide under way carries on from where it stands.
    auto& s = samplerGlideSmoother;
    // With root note 60, fromNote 72 gives 1.0 and 48 gives -1.0. Without a previous note the
    // start is 0, the root itself.
    float from = fromNote < 0 ? 0.0f : (float) (fromNote - sampler->getMidiRootNote()) / 12.0f;
    if (s.isSmoothing())
        from = s.getNextValue();
    // Saved first because setCurrentAndTargetValue(from) below overwrites the target.
    const float target = s.getTargetValue();
    if (noGlide)
    {
        s.setCurrentAndTargetValue (target);
        return;
    }
    s.setCurrentAndTargetValue (from);
    s.setTargetValue (target);
}

// Without a tail the envelopes are put into fast release and the voice's fade flags are cleared in
// the banks. The note-off follows in both cases, provided the voice is active.
void CZIRKSingleNote::stopNote (float velocity, bool allowTailOff)
{
    if (! allowTailOff && isVoiceActive())
    {
        vca.fastReleaseEnvelopes();
        if (poly != nullptr)
            for (auto& b : poly->banks)
                b.clearVoiceFadeFlag (getVoiceNumber());
    }
    if (isVoiceActive())
        vca.noteOff ((double) velocity);
}

bool CZIRKSingleNote::isPlayingButReleased() const
{
    return isVoiceActive() && vca.released.load();
}

void CZIRKSingleNote::clearCurrentNote()
{
    // A voice with startPending set keeps its note, sound and tables, so a note about to start
    // does not lose them.
    if (currentlyPlayingNote.load() == -1 || startPending)
        return;
    currentlyPlayingNote.store (-1);
    currentlyPlayingSound = nullptr;
    currentPlayingMidiChannel.store (0);
    if (poly != nullptr)
        for (auto& b : poly->banks)
            b.clearVoiceFadeFlag (getVoiceNumber());
    releaseWavetables();
}

void CZIRKSingleNote::releaseWavetables()
{
    for (auto& b : bankState)
    {
        retireWavetable (b.current);
        retireWavetable (b.incoming);
    }
}

// Dropping the last shared_ptr frees the table on the spot. On the audio thread the table is
// therefore handed to poly->retiredTables first; elsewhere, or without poly, reset() alone drops
// this reference.
void CZIRKSingleNote::retireWavetable (std::shared_ptr<CZIRKWaveTable>& table) noexcept
{
    if (table != nullptr && poly != nullptr && ZIRKAudioThreadTag::isSet())
        poly->retiredTables.retire (table);
    table.reset();
}

//==============================================================================
void CZIRKSingleNote::pitchWheelMoved (int value, bool isGlobal)
{
    if (isGlobal)
    {
        settings->pitchWheelCentred = value == 8192;
        // Maps the wheel to a range from 0 to just under 2, with 1 at the centre.
        settings->pitchWheelPosition = (float) value / 8192.0f;
        return;
    }
    float ratio = 1.0f;
    // The centre value bypasses the formula, so an unbent note has a ratio of exactly 1.
    if (value != 8192)
    {
        const int range = poly != nullptr && poly->processor != nullptr ? poly->processor->getPitchBendRange() : 2;
        // 98304 is 12 times 8192, so the bracket is the bend in octaves per semitone of range.
        // With range 2, value 0 gives 2 to the power -1/6, about 0.891, which is two semitones
        // down.
        ratio = std::pow (2.0f, (float) range * ((float) value / 98304.0f - 1.0f / 12.0f));
    }
    pitchWheelRatio = ratio;
    for (auto& g : pitchGenerators)
        g.setPitchFactor1 (ratio);
}

// Controller 1, the mod wheel, is one value shared by the voices. Controller 74 is stored per
// voice with its note, so a reader can tell which note it belongs to. Other controllers are
// ignored.
void CZIRKSingleNote::controllerMoved (int controller, int value)
{
    const int v = juce::jlimit (0, 127, value);
    const int voice = getVoiceNumber();
    if (controller == 1)
    {
        settings->modWheel.store (v);
    }
    else if (controller == 74 && voice >= 0 && voice < CZIRKSettings::maxVoices)
    {
        settings->timbreValue[(size_t) voice] = v;
        settings->timbreNote[(size_t) voice] = currentlyPlayingNote.load();
    }
}

void CZIRKSingleNote::aftertouchChanged (int value)
{
    const int voice = getVoiceNumber();
    if (voice < 0 || voice >= CZIRKSettings::maxVoices)
        return;
    // Value and note are stored as a pair, replacing the -1 entries written by beginNote().
    settings->pressureValue[(size_t) voice] = juce::jlimit (0, 127, value);
    settings->pressureNote[(size_t) voice] = currentlyPlayingNote.load();
}

void CZIRKSingleNote::channelPressureChanged (int value)
{
    aftertouchChanged (value);
}

//==============================================================================
bool CZIRKSingleNote::isSoundingInBlock (int startSample, int numSamples) const noexcept
{
    if (blockBuffers != nullptr)
        return isSoundingInBlock (*blockBuffers, startSample, numSamples);
    return vca.isAnyEnvelopeActive();
}

bool CZIRKSingleNote::isSoundingInBlock (const ZIRKBlockBuffers& pool, int startSample, int numSamples) const noexcept
{
    const int v = getVoiceNumber();
    if (v < 0 || v >= ZIRKBlockBuffers::maxVoices || numSamples <= 0)
        return false;
    const int first = juce::jlimit (0, ZIRKBlockBuffers::activitySize - 1, startSample);
    // The last sample is included: start 32 with 16 samples tests positions 32 and 47. Clamping
    // keeps both inside the activity table.
    const int last = juce::jlimit (0, ZIRKBlockBuffers::activitySize - 1, startSample + numSamples - 1);
    for (int k = 0; k < numEnvelopes; ++k)
        if (pool.isMSEGActive (k, v, first) || pool.isMSEGActive (k, v, last))
            return true;
    return false;
}

bool CZIRKSingleNote::isEnvelopeActive (int k) const noexcept
{
    // The range test comes first, so an index outside the envelopes gives false instead of reading
    // past the array.
    return k >= 0 && k < numEnvelopes && vca.envelopes[(size_t) k].isActive();
}
