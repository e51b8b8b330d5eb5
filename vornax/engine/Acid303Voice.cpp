/*
 * Turns note events into pitch targets and envelope triggers, then renders them as audio. Held
 * keys sit in a list with the newest first, which decides whether a key starts a note or glides,
 * and where the pitch returns on release. Rendering takes short runs of samples: a control pass at
 * the host rate stores pitch, coefficients and level for each sample, then an audio pass makes
 * four oversampled values from each and reduces them to one. Note events and model changes belong
 * between render calls, because both are looked at once per range.
 */
#include "vornax/engine/Acid303Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace
{
// Out-of-range keys become 64 rather than the nearest limit, and a negative int arrives here as a
// huge unsigned value. Press and release both use this mapping, so the release of such a key still
// finds its entry.
int clampKey (unsigned int value) noexcept { return value > 127u ? 64 : (int) value; }
} // namespace

Acid303Voice::Acid303Voice()
{
    // Derives the scaler and offset from the default cutoff and envMod, so the first render does
    // not run with both at zero.
    updateEnvModScalerAndOffset();
    waveTable1.setShape (BandLimitedWaveTable::sawtooth);
    waveTable2.setShape (BandLimitedWaveTable::saturatedSquare);
    filterEnvelope.setTimeConstant (200.0);

    ampEnvelope.setAttack (0.0);
    ampEnvelope.setDecay (1230.0);
    ampEnvelope.setSustain (0.0);
    ampEnvelope.setRelease (0.5);
    ampEnvelope.setTauScale (1.0);

    pitchSmoother.setTimeConstant (60.0);
    ampDeClicker.setMode (BiquadFilter::lowpass12);
    ampDeClicker.setGain (-3.0103);
    ampDeClicker.setFrequency (200.0);
    envSmoother1.setTimeConstant (0.0);
    envSmoother2.setTimeConstant (15.0);

    preHighpass.setMode (OnePoleFilter::highpass);
    postHighpass.setMode (OnePoleFilter::highpass);
    postAllpass.setMode (OnePoleFilter::allpass);
    notchFilter.setMode (BiquadFilter::bandReject);

    // Hands out the rates, four times higher for the oversampled parts, before the cutoffs below
    // are set.
    setSampleRate (44100.0);

    waveTable1.setShapeParameter (0.5);
    waveTable2.setShapeParameter (0.5);

    preHighpass.setCutoff (44.486);
    postHighpass.setCutoff (24.167);
    postAllpass.setCutoff (14.008);
    notchFilter.setFrequency (7.5164);
    notchFilter.setBandwidth (4.7);
    teeBeeFilter.setFeedbackHighpassCutoff (150.0);
}

// A rate that is zero, negative or NaN is ignored and the old one stays in force.
void Acid303Voice::setSampleRate (double rate)
{
    if (rate > 0.0)
    {
        filterEnvelope.setSampleRate (rate);
        ampEnvelope.setSampleRate (rate);

        pitchSmoother.setSampleRate (rate);
        ampDeClicker.setSampleRate (rate);
        envSmoother1.setSampleRate (rate);
        envSmoother2.setSampleRate (rate);
        lfo.setSampleRate (rate);
        postHighpass.setSampleRate (rate);
        postAllpass.setSampleRate (rate);
        notchFilter.setSampleRate (rate);

        // The oscillator, the pre high-pass and both resonant filters run inside the fourfold loop
        // and need this rate; the parts above run once per output sample. At 44100 Hz it is
        // 176400, so a 440 Hz cycle takes about 401 oscillator steps.
        const double oversampled = 4.0 * rate;
        preHighpass.setSampleRate (oversampled);
        oscillatorRate = oversampled;
        oscillatorRateReciprocal = 1.0 / oversampled;
        increment = frequency * tableLength * oscillatorRateReciprocal;
        teeBeeFilter.setSampleRate (oversampled);
        diodeFilter.setSampleRate (oversampled);

        sampleRate = rate;
    }
}

// The filter not in use does not follow the cutoff while rendering, so the newly selected one is
// brought up to the last requested cutoff here. Both diode models share one filter object and
// differ by the octave setting.
void Acid303Voice::setFilterModel (int model)
{
    filterModel = model;
    diodeFilter.setOctave (model == diodeOctave);

    if (model == teeBee)
    {
        if (modulatedCutoff != teeBeeFilter.getCutoff())
            teeBeeFilter.calculateCoefficientsApprox (modulatedCutoff);
    }
    else if (modulatedCutoff != diodeFilter.getCutoff())
    {
        diodeFilter.setCutoff (modulatedCutoff);
    }
}

void Acid303Voice::setSlideTime (double ms)
{
    if (ms < 0.0)
        return;
    slideTime = ms;
    // The smoother gets a fifth of the slide time, 12 ms for a 60 ms slide; an exponential
    // approach is over 99 percent complete after five time constants.
    if (pitchSmoother.getTimeConstant() != 0.2 * slideTime)
        pitchSmoother.setTimeConstant (0.2 * slideTime);
}

// Must run after each change of cutoff or envMod, because the render loop reads only the two
// results. The cutoff must be positive for the logarithm. Near 313.8 Hz l is 0, and an envMod of
// 25 then gives a scaler of about 1.68 and an offset of about 0.294.
void Acid303Voice::updateEnvModScalerAndOffset()
{
    const double l = std::log (cutoff * 0.003186587996742342);
    const double m = envMod;
    envScaler = m * 0.03773996325111173 - m * l * 0.018572008288799072 + (0.736965594166206 - l * 0.36266413489449617)
                + (m * 0.020641566168946635 + 0.4253480734017308) * l;
    envOffset = l * 0.023765171889711553 + 0.294391201442418;
}

// Equal temperament with note 69 at the tuning frequency: the exponent's factor is ln 2 / 12, and
// the last factor moves the origin down 69 semitones. With tuning at 440, note 81 gives 880 Hz.
double Acid303Voice::pitchOfNote (int note) const noexcept
{
    return tuning * std::exp ((double) note * 0.05776226504666211) * 0.018581361171917516;
}

void Acid303Voice::noteOn (unsigned int note, int velocity)
{
    if (velocity != 0)
    {
        const bool accented = velocity >= 100;
        // Only a key pressed while no other is held restarts the envelopes; any further key is
        // played legato.
        if (numHeldNotes == 0)
            triggerNote ((int) note, accented);
        else
            slideToNote ((int) note, accented);

        // A list that is full (note-offs went missing) forgets its oldest key.
        const int keep = std::min (numHeldNotes, maxHeldNotes - 1);
        // Moves from the back so that no entry is overwritten before it has been copied. With 128
        // keys held, keep is 127 and the last entry drops out.
        for (int i = keep; i > 0; --i)
            heldNotes[(size_t) i] = heldNotes[(size_t) (i - 1)];
        heldNotes[0] = { clampKey (note), velocity > 127 ? 64 : velocity, 0 };
        numHeldNotes = keep + 1;
    }
    else
    {
        const int key = clampKey (note);
        int kept = 0;
        // Compacts the list in place and keeps its order. A key that was pressed twice has two
        // entries, and one release removes both.
        for (int i = 0; i < numHeldNotes; ++i)
            if (heldNotes[(size_t) i].key != key)
                heldNotes[(size_t) kept++] = heldNotes[(size_t) i];
        numHeldNotes = kept;

        // While keys remain, only the target moves, so the pitch glides to the newest one without
        // a new attack. With 48 and then 52 held, releasing 52 heads for 48, about 130.8 Hz.
        if (numHeldNotes > 0)
            targetFrequency = 8.175798915643707 * std::exp2 ((double) heldNotes[0].key / 12.0);
        else
            ampEnvelope.noteOff();
    }
    idle = false;
}

// Clears the memories of the audio path and the de-clicker; envelopes, pitch smoother and
// oscillator phase are left alone.
void Acid303Voice::clearFilterStates()
{
    teeBeeFilter.reset();
    diodeFilter.reset();
    preHighpass.reset();
    postHighpass.reset();
    postAllpass.reset();
    notchFilter.reset();
    ampDeClicker.reset();
    antiAlias.reset();
}

// Decay times of 0.001 or less are not passed on, so the filter envelope then keeps its previous
// time constant. The release time is set in either case.
void Acid303Voice::applyAccentAndRelease (bool accented)
{
    double releaseTime;
    if (accented)
    {
        accentGain = accent;
        if (accentDecay > 0.001)
            filterEnvelope.setTimeConstant (accentDecay);
        releaseTime = accentRelease;
    }
    else
    {
        accentGain = 0.0;
        if (filterDecay > 0.001)
            filterEnvelope.setTimeConstant (filterDecay);
        releaseTime = normalRelease;
    }
    ampEnvelope.setRelease (releaseTime);
}

void Acid303Voice::triggerNote (int note, bool accented)
{
    // The idle flag starts true and any note event clears it. Later notes leave phase and filter
    // memories running, since a reset under a decaying note would make the output jump.
    if (idle)
    {
        phase = startPhase;
        clearFilterStates();
    }

    applyAccentAndRelease (accented);

    const double f = pitchOfNote (note);
    filterEnvelope.trigger();
    // State and target are set together so the note starts at its pitch: with the target alone it
    // would glide in from the previous note.
    pitchSmoother.setState (f);
    targetFrequency = f;

    ampEnvelope.trigger();
    idle = false;
}

// Leaves the smoother's state and both envelopes running, which is what makes the pitch glide;
// accent, decay and release change at once.
void Acid303Voice::slideToNote (int note, bool accented)
{
    targetFrequency = pitchOfNote (note);
    applyAccentAndRelease (accented);
    idle = false;
}

int Acid303Voice::tableLevelFor (double increment) noexcept
{
    // Written as a negation so that NaN also lands on level 0.
    if (! (increment >= 0.5))
        return 0;

    // The binary exponent, as frexp gives it, straight from the bits.
    std::uint64_t bits = 0;
    std::memcpy (&bits, &increment, sizeof (bits));
    // Each doubling of the increment moves one level up, in step with the spectrum halved per
    // level in the tables. For 3.0 the stored exponent is 1024, which gives 2 here and level 3
    // below.
    const int exponent = (int) ((bits >> 52) & 0x7ff) - 1022;
    return std::min (exponent + 1, BandLimitedWaveTable::numLevels - 1);
}

void Acid303Voice::renderSamples (juce::AudioBuffer<float>& buffer, int first, int end)
{
    if (first >= end)
        return;

    float* out = buffer.getWritePointer (0);

    // Only a note event wakes the voice, and none arrives inside a range; the model is fixed
    // for the range too, so each model gets a loop of its own.
    if (idle)
        std::fill (out + first, out + end, 0.0f);
    else if (filterModel == teeBee)
        renderRange (teeBeeFilter, out, first, end);
    else
        renderRange (diodeFilter, out, first, end);

    buffer.setNotClear();
}

template <typename Filter>
void Acid303Voice::renderRange (Filter& filter, float* out, int first, int end) noexcept
{
    // The host-rate part runs ahead over a short run of samples, handing the filter's
    // coefficients on: that part's chains (envelopes, the cutoff's power, the coefficients) and
    // the oversampled filter's then overlap instead of waiting for each other.
    auto& frames = runFor<Filter>();

    // A range of 70 samples is rendered as runs of 32, 32 and 6.
    for (int start = first; start < end; start += runLength)
    {
        const int count = std::min (runLength, end - start);
        for (int j = 0; j < count; ++j)
            frames[(size_t) j] = nextControlFrame (filter);
        // By now the filter's own coefficients belong to the last sample of the run, so the audio
        // pass must use those stored in each frame.
        for (int j = 0; j < count; ++j)
            out[start + j] = renderFrame (filter, frames[(size_t) j]);
    }
}

template <typename Filter>
Acid303Voice::ControlFrame<Filter> Acid303Voice::nextControlFrame (Filter& filter) noexcept
{
    // These values change nothing: 0 is added to an exponent and the 1s are factors. With the LFO
    // off or at zero depth they stay, and the LFO is not advanced.
    double cutoffExponentMod = 0.0, volumeMod = 1.0, pitchMod = 1.0;
    if (lfoEnabled && lfoDepth > 0.0)
    {
        const double b = lfo.next();
        const double d = lfoDepth;
        switch (lfoDestination)
        {
            // For cutoff and pitch a depth of 0.5 is neutral and lower depths invert the swing. At
            // depth 0.75 and b = 1 the cutoff rises one octave and the pitch half an octave.
            case lfoToCutoff: cutoffExponentMod = (2.0 * d - 1.0) * (4.0 * b - 2.0); break;
            case lfoToVolume: volumeMod = d * (2.0 * b - 1.0) + (1.0 - d); break;
            case lfoToPitch:  pitchMod = std::exp2 ((2.0 * b - 1.0) * (2.0 * d - 1.0)); break;
            default: break;
        }
    }

    const double f = pitchSmoother.process (targetFrequency) * pitchMod;
    // A pitch out of range or NaN leaves the last good frequency in place, so the table increment
    // stays positive and finite.
    if (f > 0.0 && f < 20000.0)
        frequency = f;
    increment = frequency * tableLength * oscillatorRateReciprocal;

    const double e = filterEnvelope.process();
    const double s1 = envSmoother1.process (e);
    // Feeding zero on unaccented notes lets the smoother drain instead of freezing, so an accent
    // that soon follows another starts from what is left.
    const double s2 = envSmoother2.process (accentGain > 0.0 ? e : 0.0);
    // Counted in octaves: an exponent of 1 turns a 1000 Hz cutoff into 2000 Hz.
    const double exponent = (s1 - envOffset) * envScaler + s2 * accentGain + cutoffExponentMod;
    const double fc = cutoff * std::exp2 (exponent);

    // Comparing the limited value gives the same coefficients as recomputing every sample.
    // Only the filter in use follows per sample; the other catches up when it is selected.
    modulatedCutoff = std::clamp (fc, AcidFilter::minCutoff, AcidFilter::maxCutoff);
    ControlFrame<Filter> frame;
    if (modulatedCutoff != filter.getCutoff())
    {
        if constexpr (std::is_same_v<Filter, AcidFilter>)
            filter.calculateCoefficientsApprox (modulatedCutoff);
        else
            filter.setCutoff (modulatedCutoff);
    }
    frame.coefficients = filter.getCoefficients();

    double a = ampEnvelope.process();
    // Part of the filter envelope is added to the level while the note is on, 0.45 of it without
    // accent and 2.45 at an accentGain of 0.5. It drops out at note-off, and the de-clicker
    // smooths that step.
    if (ampEnvelope.isNoteOn())
        a += (4.0 * accentGain + 0.45) * e;
    frame.amplitude = ampDeClicker.process (a);
    frame.volume = volumeMod;
    frame.increment = increment;
    return frame;
}

template <typename Filter>
float Acid303Voice::renderFrame (Filter& filter, const ControlFrame<Filter>& frame) noexcept
{
    const double step = frame.increment;
    const int level = tableLevelFor (step);
    const double* saw = waveTable1.getLevel (level);
    const double* sq = waveTable2.getLevel (level);
    // Blend 0 gives the saw alone at gain -1, blend 1 the square alone at -0.5, since the square's
    // term is subtracted below.
    const double sawGain = waveformBlend - 1.0;
    const double squareGain = 0.5 * waveformBlend;

    std::array<double, 4> y;
    double ph = phase;
#pragma GCC unroll 4
    for (int os = 0; os < 4; ++os)
    {
        // Exact: the difference of two doubles this close needs no rounding, so one step
        // (or, for increments above a table length, the remainder) is the repeated subtraction.
        if (ph >= tableLength)
        {
            ph -= tableLength;
            if (ph >= tableLength)
                ph = std::fmod (ph, tableLength);
        }
        // The wrap above keeps i below the table length, and at the last sample i + 1 reads a
        // guard sample, so interpolation needs no second wrap.
        const int i = (int) ph;
        const double t = ph - (double) i;
        const double sawValue = t * saw[i + 1] + (1.0 - t) * saw[i];
        const double sqValue = t * sq[i + 1] + (1.0 - t) * sq[i];
        const double o = sawGain * sawValue - squareGain * sqValue;
        ph += step;

        y[(size_t) os] = filter.process (preHighpass.process (o), frame.coefficients);
    }
    phase = ph;

    const double z = antiAlias.process (y);
    const double corrected = notchFilter.process (postHighpass.process (postAllpass.process (z)));
    // Level and volume are applied after all filters, so their changes never enter the filters'
    // memories.
    return (float) (corrected * frame.amplitude * outputGain * frame.volume);
}
