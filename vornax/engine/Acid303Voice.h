#pragma once

#include "vornax/engine/AcidFilter.h"
#include "vornax/engine/Acid303Lfo.h"
#include "vornax/engine/BandLimitedWaveTable.h"
#include "vornax/engine/BiquadFilter.h"
#include "vornax/engine/DecayEnvelope.h"
#include "vornax/engine/DecimationFilter.h"
#include "vornax/engine/DiodeFilter.h"
#include "vornax/engine/OnePoleFilter.h"
#include "vornax/engine/RcEnvelope.h"
#include "vornax/engine/RcSmoother.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <type_traits>

// The monophonic bass voice: saw/square wavetable oscillator, resonant filter at four times
// the rate, decaying filter envelope with accent, amplitude envelope and glide for legato.
class Acid303Voice
{
public:
    enum FilterModel
    {
        teeBee = 0,
        diodeOctave = 1,
        diode = 2
    };

    enum LfoDestination
    {
        lfoToCutoff = 0,
        lfoToVolume = 1,
        lfoToPitch = 2
    };

    static constexpr int maxHeldNotes = 128;

    Acid303Voice();

    void setSampleRate (double rate);
    void setFilterModel (int model);
    void setSlideTime (double ms);
    void updateEnvModScalerAndOffset();

    // Velocity 0 ends the note.
    void noteOn (unsigned int note, int velocity);

    // Renders positions first..end-1 into channel 0.
    void renderSamples (juce::AudioBuffer<float>& buffer, int first, int end);

    double pitchOfNote (int note) const noexcept;

    int getNumHeldNotes() const noexcept { return numHeldNotes; }
    bool isIdle() const noexcept { return idle; }
    double getOscillatorFrequency() const noexcept { return frequency; }
    double getSampleRate() const noexcept { return sampleRate; }
    double getSlideTime() const noexcept { return slideTime; }
    int getFilterModel() const noexcept { return filterModel; }

    BandLimitedWaveTable waveTable1, waveTable2;

    AcidFilter teeBeeFilter;
    DiodeFilter diodeFilter;
    RcEnvelope ampEnvelope;
    DecayEnvelope filterEnvelope;
    RcSmoother pitchSmoother;
    BiquadFilter ampDeClicker;
    RcSmoother envSmoother1, envSmoother2;
    OnePoleFilter preHighpass, postHighpass, postAllpass;
    BiquadFilter notchFilter;
    Acid303Lfo lfo;

    // Knob targets written by the processor's parameter mapping.
    double waveformBlend = 0.0;
    double tuning = 440.0;
    double outputGain = 1.0;
    double targetFrequency = 440.0;
    double accent = 0.0;
    double cutoff = 1000.0;
    double envMod = 25.0;
    double envOffset = 0.0, envScaler = 0.0;
    double filterDecay = 1000.0;
    double accentDecay = 200.0;
    double normalRelease = 1.0;
    double accentRelease = 50.0;
    double accentGain = 0.0;
    double lfoDepth = 0.0;
    int lfoDestination = lfoToCutoff;
    bool lfoEnabled = false;

private:
    struct HeldNote
    {
        int key = 0, velocity = 0, detune = 0;
    };

    void triggerNote (int note, bool accented);
    void slideToNote (int note, bool accented);
    void applyAccentAndRelease (bool accented);
    void clearFilterStates();
    static int tableLevelFor (double increment) noexcept;

    // What the host-rate part of the loop hands to the oversampled part for one sample.
    template <typename Filter>
    struct ControlFrame
    {
        double increment = 0.0, amplitude = 0.0, volume = 1.0;
        typename Filter::Coefficients coefficients {};
    };

    // Filled by the host-rate part for a run of samples, then rendered; kept here so that no
    // call clears them.
    static constexpr int runLength = 32;
    std::array<ControlFrame<AcidFilter>, (size_t) runLength> teeBeeRun {};
    std::array<ControlFrame<DiodeFilter>, (size_t) runLength> diodeRun {};

    template <typename Filter>
    auto& runFor() noexcept
    {
        if constexpr (std::is_same_v<Filter, AcidFilter>)
            return teeBeeRun;
        else
            return diodeRun;
    }

    template <typename Filter>
    void renderRange (Filter& filter, float* out, int first, int end) noexcept;
    template <typename Filter>
    ControlFrame<Filter> nextControlFrame (Filter& filter) noexcept;
    template <typename Filter>
    float renderFrame (Filter& filter, const ControlFrame<Filter>& frame) noexcept;

    static constexpr double tableLength = (double) BandLimitedWaveTable::tableLength;
    double phase = 0.0;
    double frequency = 440.0;
    double increment = 0.0;
    double startPhase = 0.0;
    double oscillatorRate = 4.0 * 44100.0;
    double oscillatorRateReciprocal = 1.0 / (4.0 * 44100.0);

    DecimationFilter antiAlias;

    double sampleRate = 44100.0;
    double modulatedCutoff = 1000.0; // last limited cutoff the render loop asked for
    double slideTime = 60.0;
    int filterModel = teeBee;

    std::array<HeldNote, maxHeldNotes> heldNotes {};
    int numHeldNotes = 0;
    bool idle = true;
};
