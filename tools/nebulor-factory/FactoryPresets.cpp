/*
 * Builds the factory presets by driving the live processor through its own parameters: a list of
 * categories pairs a recipe function with preset names, and each name becomes one saved .znp
 * patch. For each name, writeFactoryPresets resets the processor and the modulation slot counter,
 * runs the recipe with the name's index v, renders the keyboard, sets the master volume from that
 * render, checks peak and offset, and saves. Recipes write through Patch, which throws on an
 * unknown id, value or table. The processor and modSlot are shared state, so presets must be made
 * one after another. An exception ends the run at once, while level and offset faults are gathered
 * first; either way the result is -1.
 */
#include "FactoryPresets.h"

#include "FactoryAudition.h"

#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <stdexcept>

namespace factory
{
namespace
{
// The engine's parameters by id; every write is checked, so a renamed parameter or choice
// stops the tool instead of writing a preset that silently lost a setting.
class Patch
{
public:
    // Keeps references to the processor and the table designs and raw pointers to the parameters,
    // so both arguments must outlive the Patch. The pointers are looked up once and reused for
    // every preset.
    Patch (ZIRKAudioProcessor& p, const std::vector<TableDesign>& t) : processor (p), tables (t)
    {
        // Parameters that are not RangedAudioParameters fail the cast and stay out of the map, so
        // find() reports them as missing.
        for (auto* parameter : p.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                params[ranged->paramID] = ranged;
    }

    // The single lookup behind set() and text(). It throws instead of returning null, so callers
    // use the result without a check.
    juce::RangedAudioParameter& find (const juce::String& id)
    {
        auto it = params.find (id);
        if (it == params.end())
            throw std::runtime_error ("no parameter " + id.toStdString());
        return *it->second;
    }

    // Takes the value in the parameter's own units, not 0 to 1, and converts it for the host call.
    void set (const juce::String& id, float value)
    {
        auto& p = find (id);
        const auto& range = p.getNormalisableRange();
        // Without this check the conversion would pull an out-of-range value to the nearest limit
        // without a word. The 1e-4 margin lets a value through that misses a limit just by float
        // rounding.
        if (value < range.start - 1.0e-4f || value > range.end + 1.0e-4f)
            throw std::runtime_error (id.toStdString() + " out of range: " + std::to_string (value));
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    // Sets a choice or switch by the text it displays, so recipes do not depend on the order of
    // the choices.
    void text (const juce::String& id, const juce::String& value)
    {
        auto& p = find (id);
        p.setValueNotifyingHost (p.getValueForText (value));
        // A text the parameter does not know still converts to some value, so success is judged by
        // reading the parameter back. Case is ignored, but otherwise the displayed text must match
        // in full.
        if (! p.getCurrentValueAsText().equalsIgnoreCase (value))
            throw std::runtime_error (id.toStdString() + " has no value " + value.toStdString()
                                      + " (shows " + p.getCurrentValueAsText().toStdString() + ")");
    }

    // Relies on the switches showing exactly "On" and "Off"; a switch with other wording makes
    // text() throw.
    void on (const juce::String& id, bool state = true) { text (id, state ? "On" : "Off"); }

    // Installs a factory table (by a part of its file name) in an oscillator bank.
    void table (int bank, const juce::String& namePart)
    {
        // The search runs through the whole list without stopping, so the last match wins. The
        // name part must therefore be specific enough to fit one file name, and its case must
        // match.
        const TableDesign* design = nullptr;
        for (auto& t : tables)
            if (t.fileName.contains (namePart))
                design = &t;
        if (design == nullptr)
            throw std::runtime_error ("no factory table " + namePart.toStdString());

        auto& engine = processor.getEngine();
        // Describes the design as sample arrays plus a cycle count. The new wavetable is built
        // from this with the engine's current settings and wavetable mode.
        CZIRKWaveTable::SampleSource source;
        source.numCycles = design->numPositions();
        source.name = design->fileName;
        source.samples = design->samples;
        auto wt = std::make_shared<CZIRKWaveTable> (engine.getSettings());
        if (! wt->setFromSampleArrays (source, engine.getSettings().wtMode))
            throw std::runtime_error ("table not accepted: " + namePart.toStdString());
        // The display name drops the file extension. This runs before the table is handed to the
        // bank, so the bank receives it already named.
        wt->setWaveTableName (design->fileName.upToLastOccurrenceOf (".", false, false));
        engine.getPoly().getOscillatorBank (bank).replaceWavetable (wt);
    }

    ZIRKAudioProcessor& processor;
    const std::vector<TableDesign>& tables;

private:
    std::map<juce::String, juce::RangedAudioParameter*> params;
};

// Oscillator letters and the shared voicing helpers every sketch uses.
juce::String osc (int i) { return juce::String ("Osc") + juce::String::charToString ((juce::juce_wchar) ('A' + i)); }

// The recipes fill this by position: table, gain, cents, pos, detune, spread, pan, octave, voices,
// route. Reordering the fields would change the sketches without a compile error wherever the
// types still fit. Octave and voices are ints, so a computed float there does not compile. A route
// left out means Filter1.
struct Voice
{
    juce::String table;
    float gain = 100.0f, cents = 0.0f, pos = 0.0f, detune = 0.0f, spread = 0.0f, pan = 0.0f;
    int octave = 0, voices = 1;
    juce::String route = "Filter1";
};

// Index i names both the parameters and the table bank, 0 giving "OscA" and bank 0. Every Voice
// field is written, defaults included, so the result does not depend on what the oscillator held
// before.
void oscillator (Patch& p, int i, const Voice& v)
{
    const auto o = osc (i);
    p.on ("m_bOscOnOff_" + o);
    p.table (i, v.table);
    p.set ("m_fOscGain_" + o, v.gain);
    p.set ("m_fOscCents_" + o, v.cents);
    p.set ("m_iOscOct_" + o, (float) v.octave);
    p.set ("m_fOscWTPos_" + o, v.pos);
    p.set ("m_iNumOscs_" + o, (float) v.voices);
    p.set ("m_fOscDetune_" + o, v.detune);
    p.set ("m_fSpread_" + o, v.spread);
    p.set ("m_fOscPan_" + o, v.pan);
    p.text ("m_uOscRouting1_" + o, v.route);
}

// The third number is the sustain level, sitting between three times, which is easy to misread in
// the recipes. Every recipe sets MSEG 1; MSEG 2 is set where a filter or a modulation slot uses
// it.
void envelope (Patch& p, int mseg, float attack, float decay, float sustain, float release)
{
    const auto m = "_MSEG" + juce::String (mseg);
    p.set ("m_fAttackTime" + m, attack);
    p.set ("m_fDecayTime" + m, decay);
    p.set ("m_fSustainLevel" + m, sustain);
    p.set ("m_fReleaseTime" + m, release);
}

// Writes the route every time, FXBus1 unless told otherwise. A recipe that chains filters must
// change the route after this call, or the call would put it back.
void filter (Patch& p, int n, const juce::String& type, float cutoff, float reso, float envMod = 0.0f,
             const juce::String& route = "FXBus1", float drive = 0.0f)
{
    const auto f = "_Filter" + juce::String (n);
    p.on ("m_bOnOff" + f);
    p.text ("m_uFilterType" + f, type);
    p.set ("m_fFilterCutoff" + f, cutoff);
    p.set ("m_fFilterReso" + f, reso);
    p.set ("m_fVCFEnvMod" + f, envMod);
    p.set ("m_fFilterDrive" + f, drive);
    p.text ("m_uFilterRouting" + f, route);
}

// Chooses which MSEG drives the filter's envelope input. How far it moves the cutoff is the envMod
// amount given to filter().
void filterEnvelope (Patch& p, int n, int mseg)
{
    p.text ("m_uVCFEnv_Filter" + juce::String (n), "MSEG" + juce::String (mseg));
}

// Sets the wave and rate only. The LFO reaches a sound parameter through a separate mod() call,
// and the two may come in either order.
void lfo (Patch& p, int n, const juce::String& wave, float hz)
{
    const auto l = "_LFO" + juce::String (n);
    p.text ("m_uLFOWave" + l, wave);
    p.set ("m_fLFOFreq" + l, hz);
}

// The last modulation slot used by the current preset. It must go back to 0 before each recipe;
// otherwise the slots would keep climbing from preset to preset until an id no longer exists and
// find() throws.
int modSlot = 0;
// Takes the next free slot, so the first call in a recipe fills slot 1 and the order of calls
// decides the numbering. A source that is not in the controller test below, such as an LFO,
// StepSeq1 or KeyTrack, becomes bipolar.
void mod (Patch& p, const juce::String& source, const juce::String& destination, float amount)
{
    const auto s = juce::String (++modSlot);
    p.text ("m_uModMatSrce" + s, source);
    p.text ("m_uModMatDest" + s, destination);
    p.set ("m_fModMatVal" + s, amount);
    // Controllers at rest leave the sound as designed; the others swing both ways.
    const bool controller = source == "Velocity" || source == "AfterTouch" || source == "ModWheel" || source.startsWith ("MSEG");
    p.text ("m_uModMatPolarity" + s, controller ? "Unipolar" : "Bipolar");
}

void reverb (Patch& p, float mix, float size)
{
    p.on ("m_bReverbOnOff");
    p.set ("m_fReverbDryWet", mix);
    p.set ("m_fReverbSize", size);
}

void delay (Patch& p, float mix, float feedback)
{
    p.on ("m_bDelayOnOff");
    p.set ("m_fDelayWet", mix);
    p.set ("m_fDelayFeedback", feedback);
}

void chorus (Patch& p, float mix)
{
    p.on ("m_bChorusOnOff");
    p.set ("m_fChorusDryWet", mix);
}

// The arpeggiator plays the recipe's own voice, so its envelopes should be short against speedMs
// if the steps are to stay apart.
void arp (Patch& p, const juce::String& mode, float speedMs)
{
    p.on ("m_bARPOnOff");
    p.text ("m_uARPMode", mode);
    p.set ("m_fARPSpeed", speedMs);
}

// Glide is written even when it is 0, so a recipe that does not ask for it gets none.
void poly (Patch& p, const juce::String& mode, float glide = 0.0f)
{
    p.text ("m_uPolyMode", mode);
    p.set ("m_fPortamento", glide);
}

// Picks from a list by the variant number, so each variant of a sketch gets its own material.
template <typename T, size_t N>
const T& pick (const T (&list)[N], int v) { return list[(size_t) v % N]; }

// Twelve entries against six variants, so a recipe that steps through the list one by one gets six
// different tables. pick() wraps: an offset of 9 at v = 3 gives 12 % 12 = 0, the first entry.
// Several recipes depend on positions in this list, so new entries change existing presets.
const char* const analogTables[] = { "analog saw sweep 1", "analog pwm pulse 1", "analog sync sweep 1", "analog drift 1",
                                      "analog filtered reso 2", "analog square to saw", "analog stacked saw", "analog saw sweep 3",
                                      "analog pwm pulse 3", "analog drift 2", "analog ladder sweep 2", "analog sync sweep 3" };
// Must stay the same length as analogTables: pluck and arpeggio choose between the two arrays with
// ?:, and pick() can deduce the size only when both have the same array type.
const char* const digitalTables[] = { "digital fm ratio 2", "digital additive odd", "digital formant vowels 2", "digital bell partials",
                                       "digital random spectrum 1", "digital comb spectrum 1", "digital bitcrush 2", "digital fm ratio 5",
                                       "digital organ drawbars", "digital sample steps 1", "digital random spectrum 3", "digital fm ratio 3" };
// Six entries, one per variant. An offset merely rotates them: with v + 1, variant 5 comes back to
// the first type.
const char* const lowpasses[] = { "LDF LPF 24", "SVF LPF 12", "DQF LPF 24", "BQF LPF 12", "LDF LPF 12", "SVF LPF 24" };

using Recipe = void (*) (Patch&, int v);

// One category. The number of names sets how many variants are made, and a name's index is the v
// passed to the recipe.
struct Sketch
{
    const char* category;
    const char* tags;
    Recipe recipe;
    std::vector<const char*> names;
};

// Variants 2 and 5 glide, the others do not. Cutoff climbs from 180 at v = 0 to 630 at v = 5, and
// the filter envelope's decay from 160 to 460, so later variants are brighter and longer.
void bass (Patch& p, int v)
{
    poly (p, "Mono", v % 3 == 2 ? 60.0f : 0.0f);
    // The square end of "analog square to saw" an octave down leaves an offset at C1.
    oscillator (p, 0, { pick (analogTables, v), 100, 0, 20.0f + 10.0f * v, 0, 0, 0, v == 5 ? 0 : -1, 1 });
    // The sub tables hold their own lower octave: shifted down on top they put C1 below 10 Hz.
    oscillator (p, 1, { v % 2 ? "analog sub octave 1" : "analog sub octave 2", 70, 0, 10, 0, 0, 0, 0, 1 });
    // Undriven: a driven filter leaves an offset on the low notes.
    filter (p, 1, pick (lowpasses, v), 180.0f + 90.0f * v, 25.0f + 6.0f * v, 55.0f, "FXBus1", 0.0f);
    filterEnvelope (p, 1, 2);
    envelope (p, 1, 1, 300, 85, 80);
    envelope (p, 2, 1, 160.0f + 60.0f * v, 10, 100);
    mod (p, "Velocity", "Filter1Cutoff", 20);
    // The comma joins both calls into one statement, so the LFO is set up only for the odd
    // variants too. Split into two statements without braces, the second would run for every
    // variant.
    if (v % 2)
        mod (p, "LFO1", "OscAWTPos", 15), lfo (p, 1, "Triangle", 0.3f + 0.2f * v);
}

// Unison runs 3, 4, 5 and repeats, while the glide grows from 40 to 140. LFO 1 is given a rate but
// no slot here; the mod wheel goes straight to pitch.
void lead (Patch& p, int v)
{
    poly (p, "Mono", 40.0f + 20.0f * v);
    p.on ("m_bLegatoMode");
    oscillator (p, 0, { pick (analogTables, v + 2), 100, 0, 30, 12, 35, 0, 0, 3 + v % 3 });
    // Odd variants tune the second oscillator 700 cents up, a fifth, and even ones leave it in
    // unison.
    oscillator (p, 1, { pick (digitalTables, v), 60, 700.0f * (v % 2), 40, 0, 0, 0, 0, 1 });
    filter (p, 1, pick (lowpasses, v + 1), 1800.0f + 400.0f * v, 30, 35);
    filterEnvelope (p, 1, 2);
    envelope (p, 1, 5, 400, 80, 250);
    envelope (p, 2, 10, 700, 30, 300);
    lfo (p, 1, "Sine", 5.5f);
    mod (p, "ModWheel", "Pitch", 3);
    mod (p, "LFO2", "OscAWTPos", 25), lfo (p, 2, "Triangle", 0.25f);
    delay (p, 22, 35);
}

// Three slow LFOs at different rates move the two table positions and the cutoff, so the combined
// motion takes long to repeat. Attack grows with v, from 900 to 2400.
void pad (Patch& p, int v)
{
    poly (p, "Poly16");
    oscillator (p, 0, { pick (analogTables, v + 3), 90, 0, 10, 18, 60, 0, 0, 5 });
    oscillator (p, 1, { pick (digitalTables, v + 2), 70, 1200.0f * (v % 2), 30, 10, 40, 0, 0, 3 });
    filter (p, 1, pick (lowpasses, v), 900.0f + 300.0f * v, 20, 25);
    filterEnvelope (p, 1, 2);
    envelope (p, 1, 900.0f + 300.0f * v, 1500, 85, 2500);
    envelope (p, 2, 2000, 3000, 50, 2500);
    lfo (p, 1, "Sine", 0.12f + 0.05f * v);
    lfo (p, 2, "Triangle", 0.07f);
    mod (p, "LFO1", "OscAWTPos", 45);
    mod (p, "LFO2", "OscBWTPos", 40);
    mod (p, "LFO3", "Filter1Cutoff", 12), lfo (p, 3, "Sine", 0.2f);
    reverb (p, 40, 70);
    chorus (p, 35);
}

// Odd variants take digital tables, even ones analog. Both envelopes have zero sustain, so the
// note dies away even while the key is held.
void pluck (Patch& p, int v)
{
    poly (p, "Poly16");
    // The voice count is 1 + ((v % 3) * 2), which gives 1, 3, 5 and repeats, so it is odd in every
    // variant.
    oscillator (p, 0, { pick (v % 2 ? digitalTables : analogTables, v), 100, 0, 50, 0, 0, 0, 0, 1 + v % 3 * 2 });
    filter (p, 1, pick (lowpasses, v + 2), 500.0f + 150.0f * v, 35, 70);
    filterEnvelope (p, 1, 2);
    envelope (p, 1, 1, 350.0f + 100.0f * v, 0, 300);
    envelope (p, 2, 1, 180.0f + 40.0f * v, 0, 200);
    mod (p, "MSEG2Env", "OscAWTPos", 40);
    delay (p, 20, 30);
    reverb (p, 18, 40);
}

// The two oscillators read the same list five entries apart, so they never get the same table. The
// second sits 1200 cents, one octave, above the first.
void keys (Patch& p, int v)
{
    poly (p, "Poly16");
    oscillator (p, 0, { pick (digitalTables, v + 3), 100, 0, 20, 0, 0, 0, 0, 1 });
    oscillator (p, 1, { pick (digitalTables, v + 8), 50, 1200, 35, 0, 0, 0, 0, 1 });
    filter (p, 1, "SVF LPF 12", 3000.0f + 500.0f * v, 10, 30);
    filterEnvelope (p, 1, 2);
    envelope (p, 1, 2, 1500.0f + 300.0f * v, 35, 450);
    envelope (p, 2, 1, 800, 20, 400);
    mod (p, "Velocity", "Filter1Cutoff", 30);
    chorus (p, 25);
    reverb (p, 22, 45);
}

// MSEG 2 does not drive the filter here, whose envelope amount is 0. It reaches the sound through
// the modulation slot that moves the second oscillator's table position, so the strike changes
// colour as it fades.
void bell (Patch& p, int v)
{
    poly (p, "Poly16");
    // Even variants pick entries 7, 9 and 11 of the digital list, while odd ones share the bell
    // table and differ by position: 40, 60 and 80.
    oscillator (p, 0, { v % 2 ? "digital bell partials" : pick (digitalTables, v + 7), 100, 0, 30.0f + 10.0f * v, 0, 0, 0, 0, 1 });
    // A gentle second partial layer under a 24 dB low-pass: the bright FM tables alias in the upper octave.
    oscillator (p, 1, { v % 2 ? "digital fm ratio 3" : "digital fm ratio 2", 35, 1200.0f + 700.0f * (v % 2), 30, 0, 0, 0, 0, 1 });
    filter (p, 1, "SVF LPF 24", 3500.0f + 500.0f * v, 5, 0);
    envelope (p, 1, 1, 2500.0f + 500.0f * v, 0, 2500);
    envelope (p, 2, 1, 600, 0, 600);
    mod (p, "MSEG2Env", "OscBWTPos", 60);
    reverb (p, 35, 70);
}

// Registration is mostly set by v: the drawbar position goes from 0 to 75, the second oscillator's
// gain from 30 to 90, and the cutoff from 1500 to 9000.
void organ (Patch& p, int v)
{
    poly (p, "Poly16");
    oscillator (p, 0, { "digital organ drawbars", 100, 0, 15.0f * v, 0, 0, 0, 0, 1 });
    static const char* const second[] = { "digital additive even", "digital additive odd", "analog square to saw",
                                          "digital comb spectrum 2", "analog pwm pulse 2", "digital fm ratio 2" };
    // The second oscillator sounds an octave above on odd variants and an octave below on even
    // ones.
    oscillator (p, 1, { pick (second, v), 30.0f + 12.0f * v, 0, 20.0f * v, 0, 0, 0, v % 2 ? 1 : -1, 1 });
    filter (p, 1, "BQF LPF 12", 1500.0f + 1500.0f * v, 5, 0);
    envelope (p, 1, 8, 100, 100, 60);
    lfo (p, 1, "Sine", 6.0f);
    mod (p, "LFO1", "OscAPan", 30.0f + 10.0f * v);
    mod (p, "ModWheel", "OscAWTPos", 40);
    // Without fuzz: the shaper's fuzz leaves an offset on held chords.
    if (v % 2 == 0)
        p.on ("m_bDistortionOnOff"), p.set ("m_fDistDryWet", 25), p.set ("m_fDistFuzz", 0.0f);
    chorus (p, 30);
}

// Builds an ensemble from two wide unison stacks, six and four voices, then sends them through a
// low-pass and a high-pass in series.
void strings (Patch& p, int v)
{
    poly (p, "Poly16");
    // An ensemble, not a cluster: the unison detune spreads its six voices over about 30 cents.
    oscillator (p, 0, { v % 2 ? "analog saw sweep 2" : "analog stacked saw", 90, 0, 70, 3.5f, 70, 0, 0, 6 });
    oscillator (p, 1, { "analog pwm pulse 2", 60, -1200.0f * (v % 2), 30, 2.5f, 50, 0, 0, 4 });
    filter (p, 1, "SVF LPF 12", 2500.0f + 500.0f * v, 15, 10);
    filter (p, 2, "BQF HPF 12", 180, 5, 0, "FXBus1");
    // Puts filter 2 behind filter 1. It has to follow filter (p, 1, ...), which has just written
    // FXBus1 as the route; without it the high-pass would not receive filter 1's output.
    p.text ("m_uFilterRouting_Filter1", "Filter2");
    envelope (p, 1, 300.0f + 150.0f * v, 800, 85, 900);
    lfo (p, 1, "Sine", 0.4f);
    mod (p, "LFO1", "OscAWTPos", 20);
    chorus (p, 40);
    reverb (p, 35, 65);
}

// MSEG 2 opens the filter and moves the table position together, so the tone brightens as the note
// speaks. Its attack grows from 60 to 160.
void brass (Patch& p, int v)
{
    poly (p, "Poly16");
    oscillator (p, 0, { "analog saw sweep 1", 100, 0, 50, 10, 30, 0, 0, 3 });
    // The 5 cents of offset make this layer beat slowly against the first oscillator. Odd variants
    // also drop it an octave.
    oscillator (p, 1, { "analog filtered reso 1", 60, 5, 60, 0, 0, 0, v % 2 ? -1 : 0, 1 });
    filter (p, 1, pick (lowpasses, v), 500.0f + 100.0f * v, 15, 60);
    filterEnvelope (p, 1, 2);
    envelope (p, 1, 40, 300, 80, 250);
    envelope (p, 2, 60.0f + 20.0f * v, 500, 45, 300);
    mod (p, "MSEG2Env", "OscAWTPos", 40);
    mod (p, "AfterTouch", "Filter1Cutoff", 30);
    reverb (p, 20, 50);
}

void arpeggio (Patch& p, int v)
{
    poly (p, "Poly4");
    static const char* const modes[] = { "Up", "Down", "UpDown" };
    // The three modes repeat, so variants 0 and 3 both run "Up" but at speeds 110 and 185.
    arp (p, pick (modes, v), 110.0f + 25.0f * v);
    oscillator (p, 0, { pick (v % 2 ? analogTables : digitalTables, v + 1), 100, 0, 30, 0, 0, 0, 0, 1 + v % 2 * 2 });
    filter (p, 1, pick (lowpasses, v), 1200.0f + 200.0f * v, 40, 50);
    filterEnvelope (p, 1, 2);
    envelope (p, 1, 1, 200, 20, 150);
    envelope (p, 2, 1, 120, 0, 100);
    lfo (p, 1, "Triangle", 0.15f);
    mod (p, "LFO1", "Filter1Cutoff", 20);
    delay (p, 25, 40);
}

// Movement comes from two step sequencers, one on the cutoff and one on the table position, not
// from a filter envelope routed here.
void sequence (Patch& p, int v)
{
    poly (p, "Mono");
    oscillator (p, 0, { pick (analogTables, v + 4), 100, 0, 20, 0, 0, 0, -1, 1 });
    filter (p, 1, pick (lowpasses, v + 3), 400.0f + 120.0f * v, 45, 40);
    envelope (p, 1, 1, 500, 70, 100);
    mod (p, "StepSeq1", "Filter1Cutoff", 45);
    mod (p, "StepSeq2", "OscAWTPos", 40);
    // The pulse sequence carries an offset: a high-pass below its lowest step takes it out.
    if (v == 2)
    {
        filter (p, 3, "SVF HPF 12", 30, 0, 0, "FXBus1");
        // Inserts the high-pass after filter 1. As in strings, the route can change only after
        // filter 1 has been set up.
        p.text ("m_uFilterRouting_Filter1", "Filter3");
    }
    // The two speeds are exactly 1 to 2 at v = 0 (125 and 250) only. At v = 1 they are 145 and
    // 280, so the patterns shift against each other.
    p.set ("m_fStepSeqSpeed_STEPSEQ1", 125.0f + 20.0f * v);
    p.set ("m_fStepSeqSpeed_STEPSEQ2", 250.0f + 30.0f * v);
    delay (p, 25, 45);
}

// The gate is LFO 1: a pulse wave on the voice gain with a negative amount, so held notes are
// chopped at its rate.
void trancegate (Patch& p, int v)
{
    poly (p, "Poly16");
    oscillator (p, 0, { "analog stacked saw", 90, 0, 40, 25, 70, 0, 0, 7 });
    oscillator (p, 1, { pick (analogTables, v + 6), 60, 1200, 40, 15, 50, 0, 0, 3 });
    filter (p, 1, "SVF LPF 24", 1800.0f + 900.0f * v, 20, 0);
    envelope (p, 1, 5, 400, 90, 300);
    // The rate cycles through 4, 6 and 8 Hz, so variants 0 and 3 gate equally fast and differ in
    // cutoff and in the second table.
    lfo (p, 1, "Pulse", 4.0f + 2.0f * (v % 3));
    mod (p, "LFO1", "VoiceGain", -60);
    mod (p, "StepSeq1", "Filter1Cutoff", 25);
    delay (p, 30, 40);
}

// Each LFO has its own very slow rate, and the noise passes through the same band-pass as the
// oscillators. LFO 3 is left out, so the fourth one needs its own rate set here.
void atmosphere (Patch& p, int v)
{
    poly (p, "Poly16");
    oscillator (p, 0, { pick (digitalTables, v + 4), 80, 0, 0, 20, 80, 0, 0, 4 });
    oscillator (p, 1, { pick (analogTables, v + 9), 60, 700, 50, 10, 60, 0, 1, 3 });
    p.on ("m_bNoiseOnOff");
    p.text ("m_uNoiseType", v % 2 ? "Pink" : "Brown");
    p.set ("m_fNoiseGain", 25);
    p.text ("m_uNoiseRouting1", "Filter1");
    filter (p, 1, "SVF BPF 12", 900.0f + 400.0f * v, 35, 0);
    // Swells in within the first second, so a held chord is heard before it is released.
    envelope (p, 1, 1800, 3000, 80, 4500);
    lfo (p, 1, "Sine", 0.05f + 0.02f * v);
    lfo (p, 2, "Sawsine", 0.09f);
    mod (p, "LFO1", "OscAWTPos", 60);
    mod (p, "LFO2", "Filter1Cutoff", 30);
    mod (p, "LFO4", "OscBWTPos", 40), lfo (p, 4, "Triangle", 0.03f);
    reverb (p, 55, 90);
    delay (p, 20, 50);
}

// One key sounds a chord: the root, a fifth 700 cents above, and a third oscillator.
void chord (Patch& p, int v)
{
    poly (p, "Poly16");
    oscillator (p, 0, { pick (analogTables, v + 5), 90, 0, 35, 12, 50, 0, 0, 3 });
    oscillator (p, 1, { pick (analogTables, v + 7), 70, 700, 35, 12, 50, 0, 0, 3 });
    // Even variants add the octave at 1200 cents. Odd ones add 1500 cents, a minor third above the
    // octave, so each key gives a minor chord.
    oscillator (p, 2, { pick (digitalTables, v), 50, 1200.0f + 300.0f * (v % 2), 35, 0, 0, 0, 0, 1 });
    filter (p, 1, pick (lowpasses, v), 900.0f + 200.0f * v, 25, 50);
    filterEnvelope (p, 1, 2);
    envelope (p, 1, 2, 700, 40, 500);
    envelope (p, 2, 1, 400, 10, 400);
    chorus (p, 30);
    delay (p, 20, 35);
}

// Also the base for drumLoop and drumKit, which call it first and then add or override. It uses
// modulation slot 1, so their own first mod() lands in slot 2, and a change here reaches all three
// categories.
void drum (Patch& p, int v)
{
    poly (p, "Mono");
    oscillator (p, 0, { v % 2 ? "analog triangle fold 1" : "digital fm ratio 1", 100, 0, 0, 0, 0, 0, -1 - v % 2, 1 });
    p.on ("m_bNoiseOnOff");
    p.text ("m_uNoiseType", "White");
    p.set ("m_fNoiseGain", 30.0f + 15.0f * v);
    p.text ("m_uNoiseRouting1", "Filter1");
    filter (p, 1, "SVF LPF 12", 2500.0f + 800.0f * v, 20, 60, "FXBus1", 6);
    filterEnvelope (p, 1, 2);
    envelope (p, 1, 0.5f, 180.0f + 60.0f * v, 0, 120);
    envelope (p, 2, 0.5f, 60, 0, 60);
    // MSEG 2 is short with no sustain, so the pitch starts high and falls quickly to the note.
    // mod() makes MSEG sources unipolar, which keeps the drop from going below it.
    mod (p, "MSEG2Env", "Pitch", 40);
    p.on ("m_bDistortionOnOff");
    p.set ("m_fDistDryWet", 20.0f + 5.0f * v);
}

// One LFO drives pitch and table position through two slots, so both jump together. Odd variants
// use sample and hold, even ones a saw.
void effect (Patch& p, int v)
{
    poly (p, "Mono");
    oscillator (p, 0, { pick (digitalTables, v + 6), 100, 0, 0, 30, 80, 0, 0, 5 });
    p.on ("m_bNoiseOnOff");
    p.set ("m_fNoiseGain", 30);
    p.text ("m_uNoiseRouting1", "Filter1");
    filter (p, 1, "COMB FILTER", 400.0f + 200.0f * v, 60, 0);
    envelope (p, 1, 400, 2000, 60, 2500);
    lfo (p, 1, v % 2 ? "Sample&Hold" : "Saw", 1.5f + v);
    mod (p, "LFO1", "Pitch", 30);
    mod (p, "LFO1", "OscAWTPos", 70);
    mod (p, "RandomDriftFast", "Filter1Cutoff", 40);
    reverb (p, 50, 85);
    delay (p, 35, 60);
}

// MSEG 2 drives cutoff, pitch and table position, so all three climb together. Its attack runs
// from 2500 to 5000 with v, and full sustain holds the top until the key is released.
void riser (Patch& p, int v)
{
    poly (p, "Mono");
    oscillator (p, 0, { pick (analogTables, v + 2), 100, 0, 0, 30, 80, 0, 0, 7 });
    p.on ("m_bNoiseOnOff");
    p.set ("m_fNoiseGain", 35);
    p.text ("m_uNoiseRouting1", "Filter1");
    filter (p, 1, "SVF BPF 12", 400, 40, 90);
    filterEnvelope (p, 1, 2);
    envelope (p, 1, 1200, 1000, 100, 800);
    envelope (p, 2, 2500.0f + 500.0f * v, 100, 100, 800);
    mod (p, "MSEG2Env", "Pitch", 20.0f + 5.0f * v);
    mod (p, "MSEG2Env", "OscAWTPos", 80);
    reverb (p, 45, 80);
}

// The two oscillators step through different lists at the same offset, so each variant pairs one
// digital body with one analog layer an octave above.
void instrument (Patch& p, int v)
{
    poly (p, "Poly16");
    oscillator (p, 0, { pick (digitalTables, v + 1), 100, 0, 40, 0, 0, 0, 0, 1 });
    oscillator (p, 1, { pick (analogTables, v + 1), 50, 1200, 20, 0, 0, 0, 0, 1 });
    filter (p, 1, "BQF LPF 12", 2500.0f + 600.0f * v, 15, 30);
    filterEnvelope (p, 1, 2);
    envelope (p, 1, 3, 1200, 30, 600);
    envelope (p, 2, 1, 400, 10, 300);
    mod (p, "MSEG2Env", "OscAWTPos", 35);
    reverb (p, 25, 50);
}

void mallet (Patch& p, int v)
{
    poly (p, "Poly16");
    static const char* const bodies[] = { "digital additive odd", "digital bell partials", "analog triangle fold 1",
                                          "digital fm ratio 7", "digital sinc pulse", "digital comb spectrum 1" };
    // The octave follows v % 3 - 1: down one, as written, up one, then the same again. Position
    // rises by 15 per variant at the same time.
    oscillator (p, 0, { pick (bodies, v), 100, 0, 15.0f * v, 0, 0, 0, v % 3 - 1, 1 });
    oscillator (p, 1, { "digital fm ratio 4", 35, 0, 60, 0, 0, 0, 1, 1 });
    filter (p, 1, "SVF LPF 12", 1500.0f + 1500.0f * v, 10, 0);
    envelope (p, 1, 0.5f, 600.0f + 150.0f * v, 0, 500);
    reverb (p, 25, 50);
}

// With zero sustain and a decay of 2200, a held key fades out like a struck string. Velocity and
// key position both act on the cutoff.
void piano (Patch& p, int v)
{
    poly (p, "Poly32");
    oscillator (p, 0, { pick (digitalTables, v + 1), 100, 0, 60, 3, 20, 0, 0, 2 });
    oscillator (p, 1, { "digital additive even", 60, 1200, 40, 0, 0, 0, 0, 1 });
    filter (p, 1, "LDF LPF 12", 1800.0f + 300.0f * v, 10, 60);
    filterEnvelope (p, 1, 2);
    envelope (p, 1, 1, 2200, 0, 500);
    envelope (p, 2, 1, 900, 0, 500);
    mod (p, "Velocity", "Filter1Cutoff", 40);
    mod (p, "KeyTrack", "Filter1Cutoff", 20);
    reverb (p, 25, 55);
}

void reed (Patch& p, int v)
{
    poly (p, "Poly16");
    oscillator (p, 0, { v % 2 ? "analog pwm pulse 2" : "digital additive odd", 100, 0, 40, 0, 0, 0, 0, 1 });
    filter (p, 1, "SVF BPF 12", 1200.0f + 300.0f * v, 25, 20);
    filter (p, 2, "SVF LPF 12", 4000, 10, 0, "FXBus1");
    // Sends the band-pass into the low-pass set up above, replacing the FXBus1 route that filter 1
    // was given.
    p.text ("m_uFilterRouting_Filter1", "Filter2");
    envelope (p, 1, 60, 300, 90, 150);
    lfo (p, 1, "Sine", 5.0f);
    mod (p, "ModWheel", "Pitch", 2);
    mod (p, "AfterTouch", "OscAWTPos", 40);
    reverb (p, 20, 40);
}

void woodwind (Patch& p, int v)
{
    poly (p, "Poly16");
    static const char* const bodies[] = { "analog triangle fold 2", "digital formant vowels 1", "digital additive odd",
                                          "analog pwm pulse 1", "digital sinc pulse", "analog filtered reso 1" };
    // Variants 3 to 5 play an octave higher than 0 to 2.
    oscillator (p, 0, { pick (bodies, v), 100, 0, 10.0f * v, 0, 0, 0, v > 2 ? 1 : 0, 1 });
    p.on ("m_bNoiseOnOff");
    p.text ("m_uNoiseType", "Pink");
    p.set ("m_fNoiseGain", 8.0f + 6.0f * v);
    p.text ("m_uNoiseRouting1", "Filter1");
    filter (p, 1, "SVF LPF 12", 1200.0f + 900.0f * v, 15, 20);
    envelope (p, 1, 80, 300, 85, 180);
    lfo (p, 1, "Sine", 4.5f);
    mod (p, "LFO1", "Pitch", 1);
    // Velocity is unipolar, so harder playing adds breath on top of the noise gain set above,
    // which itself grows from 8 to 38 with v.
    mod (p, "Velocity", "NoiseGain", 30);
    reverb (p, 25, 45);
}

void vocal (Patch& p, int v)
{
    poly (p, "Poly16");
    // Builds the table name from the variant: 1, 2, 3, then 1 again at v = 3. Tables with all
    // three numbers must exist, or table() throws.
    oscillator (p, 0, { "digital formant vowels " + juce::String (1 + v % 3), 100, 0, 0, 8, 30, 0, 0, 3 });
    // Takes the odd entries of analogTables, 1 to 11. The octave uses integer division, v / 2 - 1,
    // giving -1, -1, 0, 0, 1, 1.
    oscillator (p, 1, { pick (analogTables, v * 2 + 1), 20.0f + 10.0f * v, 1200.0f * (v % 2), 30, 0, 0, 0, v / 2 - 1, 1 });
    filter (p, 1, v % 2 ? "SVF BPF 12" : "SVF LPF 12", 1200.0f + 900.0f * v, 10.0f + 5.0f * v, 0);
    envelope (p, 1, 200, 500, 85, 700);
    lfo (p, 1, "Triangle", 0.2f + 0.1f * v);
    mod (p, "LFO1", "OscAWTPos", 90);
    chorus (p, 30);
    reverb (p, 35, 60);
}

// The filter is passed a drive of 0 on purpose, and the grit comes from the distortion stage after
// it, whose mix runs from 40 to 80.
void guitar (Patch& p, int v)
{
    poly (p, "Mono");
    oscillator (p, 0, { pick (analogTables, v + 8), 100, 0, 40, 0, 0, 0, 0, 2 });
    filter (p, 1, "LDF LPF 24", 1500.0f + 300.0f * v, 30, 50, "FXBus1", 0);
    filterEnvelope (p, 1, 2);
    envelope (p, 1, 1, 1500, 40, 300);
    envelope (p, 2, 1, 300, 10, 300);
    p.on ("m_bDistortionOnOff");
    p.set ("m_fDistDryWet", 40.0f + 8.0f * v);
    // The shaper's fuzz and a driven filter before it leave an offset on held notes.
    p.set ("m_fDistFuzz", 0.0f);
    p.set ("m_fDistDrive", 5.0f);
    reverb (p, 25, 50);
}

void orchestral (Patch& p, int v)
{
    poly (p, "Poly16");
    // Steps by two through analogTables, taking entries 0 to 10. Variant 2 alone plays an octave
    // lower, so this test is tied to that name's place in the list.
    oscillator (p, 0, { pick (analogTables, v * 2), 90, 0, 50, 20, 70, 0, v == 2 ? -1 : 0, 6 });
    oscillator (p, 1, { v % 2 ? "analog filtered reso 3" : "digital additive odd", 60, -1200, 40, 10, 50, 0, 0, 2 });
    filter (p, 1, "SVF LPF 24", 700.0f + 700.0f * v, 10, 30);
    filterEnvelope (p, 1, 2);
    envelope (p, 1, 200.0f + 200.0f * v, 1000, 80, 1200);
    envelope (p, 2, 500, 1500, 40, 1200);
    mod (p, "ModWheel", "Filter1Cutoff", 40);
    reverb (p, 45, 80);
}

void synth (Patch& p, int v)
{
    poly (p, "Poly16");
    oscillator (p, 0, { pick (analogTables, v + 10), 100, 0, 50, 15, 50, 0, 0, 4 });
    oscillator (p, 1, { pick (digitalTables, v + 5), 60, 0, 30, 0, 0, 0, 1, 1 });
    filter (p, 1, pick (lowpasses, v + 4), 1400.0f + 300.0f * v, 30, 40);
    filter (p, 3, "SVF HPF 12", 120, 5, 0, "FXBus1");
    // Chains filter 1 into the high-pass on filter 3, leaving filter 2 unused. It must stay after
    // filter (p, 1, ...).
    p.text ("m_uFilterRouting_Filter1", "Filter3");
    filterEnvelope (p, 1, 2);
    envelope (p, 1, 5, 800, 70, 500);
    envelope (p, 2, 5, 600, 30, 500);
    lfo (p, 1, "Sine", 0.3f);
    mod (p, "LFO1", "OscAWTPos", 30);
    mod (p, "MSEG2Env", "OscBWTPos", 40);
    delay (p, 20, 35);
}

// Adds an arpeggiator and a step sequencer to the drum recipe. drum() runs first, because these
// calls only extend what it has set.
void drumLoop (Patch& p, int v)
{
    drum (p, v);
    arp (p, "Up", 125.0f + 20.0f * v);
    mod (p, "StepSeq1", "Filter1Cutoff", 40);
}

void drumKit (Patch& p, int v)
{
    drum (p, v);
    // Replaces the octave that drum() chose, so it has to come after it: -2, -1, 0, then again.
    p.set ("m_iOscOct_OscA", (float) (v % 3 - 2));
    mod (p, "KeyTrack", "Filter1Cutoff", 50);
    // This kit's lowest keys carry an offset: a high-pass below the kick takes it out.
    if (v == 0)
    {
        filter (p, 3, "SVF HPF 12", 30, 0, 0, "FXBus1");
        p.text ("m_uFilterRouting_Filter1", "Filter3");
    }
}

// Built on the first call and kept for the rest of the run. A name's position selects its sound,
// so reordering names moves them to other sounds, and tests such as v == 5 in bass do not follow.
// Names must differ within a category, since category and name form the file name; "Soft Section"
// can stand in both BR and OC.
const std::vector<Sketch>& sketches()
{
    static const std::vector<Sketch> list {
        { "AR", "Arpeggio, Rhythmic", arpeggio, { "Glass Stairs", "Night Runner", "Falling Dots", "Bright Cascade", "Hollow Steps", "Neon Spiral" } },
        { "AT", "Atmosphere, Evolving, Dark", atmosphere, { "Deep Field", "Frozen Lake", "Slow Aurora", "Ghost Harbour", "Dust Cloud", "Inner Weather" } },
        { "BA", "Bass, Mono", bass, { "Round Sub", "Rubber Bass", "Glide Growl", "Low Pulse", "Drift Bass", "Sync Bottom" } },
        { "BR", "Brass, Analog", brass, { "Warm Horns", "Brass Stab", "Soft Section", "Bright Fanfare", "Muted Brass", "Velvet Horn" } },
        { "BL", "Bell, Digital", bell, { "Crystal Bell", "Temple Chime", "FM Bell", "Glass Tower", "Ice Bell", "Distant Chime" } },
        { "CH", "Chord, Stack", chord, { "Minor Stack", "Fifth Chord", "House Chord", "Wide Chord", "Dub Chord", "Bright Stack" } },
        { "DK", "Drum kit, Percussion", drumKit, { "Analog Kit", "FM Kit", "Noise Kit", "Tight Kit", "Boom Kit", "Click Kit" } },
        { "DR", "Drum, Percussion", drum, { "Deep Kick", "Snap Tom", "Noise Snare", "Metal Perc", "Hard Kick", "Soft Tom" } },
        { "DL", "Drum loop, Rhythmic", drumLoop, { "Pulse Loop", "Gated Loop", "Broken Loop", "Tick Loop", "Rumble Loop", "Step Loop" } },
        { "FX", "Effect, Noise", effect, { "Radio Static", "Space Comb", "Broken Signal", "Alarm Swirl", "Metal Rain", "Data Storm" } },
        { "GT", "Guitar, Distorted", guitar, { "Crunch Lead", "Fuzz Rhythm", "Clean Pick", "Drive Chug", "Mellow Strat", "Power Fifth" } },
        { "IN", "Instrument, Acoustic", instrument, { "Kalimba Tone", "Harp Pluck", "Music Box", "Marimba Wood", "Koto Tone", "Steel Drum" } },
        { "KB", "Keyboard, Electric", keys, { "Electric Keys", "Tine Piano", "Soft Rhodes", "Wurly Tone", "Clav Digital", "Glass Keys" } },
        { "LD", "Lead, Mono", lead, { "Saw Lead", "Sync Scream", "Soft Whistle", "Fat Lead", "Hollow Lead", "Acid Lead" } },
        { "MA", "Mallet, Percussive", mallet, { "Vibes", "Glass Mallet", "Wood Mallet", "Soft Marimba", "Bright Xylo", "Bell Mallet" } },
        { "OR", "Organ, Classic", organ, { "Drawbar Organ", "Gospel Organ", "Rock Organ", "Soft Organ", "Percussive Organ", "Church Organ" } },
        { "OC", "Orchestral, Ensemble", orchestral, { "Full Orchestra", "Cinematic Swell", "Low Strings", "Epic Brass", "Soft Section", "Tutti Stab" } },
        { "PD", "Pad, Warm, Evolving", pad, { "Warm Pad", "Glass Pad", "Slow Motion", "Dream Pad", "Wide Horizon", "Soft Cloud" } },
        { "PN", "Piano, Acoustic", piano, { "Soft Piano", "Bright Grand", "Felt Piano", "Upright", "Honky Tonk", "Toy Piano" } },
        { "PL", "Plucked, Short", pluck, { "Sharp Pluck", "Round Pluck", "Digital Pluck", "Muted Pluck", "Bright Pluck", "Wood Pluck" } },
        { "RI", "Riser, FX", riser, { "Slow Riser", "Noise Riser", "Pitch Riser", "Tension Build", "Sweep Up", "Long Lift" } },
        { "RD", "Reed, Wind", reed, { "Reed Tone", "Oboe Like", "Clarinet Like", "Soft Reed", "Nasal Reed", "Harmonica" } },
        { "ST", "String, Ensemble", strings, { "String Ensemble", "Analog Strings", "Slow Strings", "Bright Strings", "Dark Strings", "Solina Like" } },
        { "SY", "Synth, Poly", synth, { "Poly Synth", "Sync Poly", "Digital Poly", "Warm Poly", "Bright Poly", "Wave Poly" } },
        { "SQ", "Sequence, Rhythmic", sequence, { "Step Bass", "Filter Sequence", "Pulse Sequence", "Wave Sequence", "Acid Steps", "Dark Sequence" } },
        { "TG", "Trancegate, Rhythmic", trancegate, { "Gate Pad", "Trance Gate", "Chop Stack", "Pulse Gate", "Fast Gate", "Slow Gate" } },
        { "VC", "Vocal, Formant", vocal, { "Choir Aah", "Vowel Pad", "Formant Voice", "Ooh Choir", "Talk Box", "Whisper Voice" } },
        { "WW", "Woodwind, Breath", woodwind, { "Breath Flute", "Pan Flute", "Soft Flute", "Recorder", "Ocarina", "Airy Flute" } },
    };
    return list;
}

// Rewinds only the counter. The contents of the slots are expected to be cleared by
// initializeToDefaults, which runs just before.
void resetModMatrix (Patch& p)
{
    modSlot = 0;
}
} // namespace

// Returns the number of presets written, or -1 if anything failed. Presets are saved as they are
// made, so files can be left in the folder even when the result is -1. A category filter that
// matches nothing gives 0.
int writeFactoryPresets (ZIRKAudioProcessor& processor, const std::vector<TableDesign>& tables, const juce::File& folder)
{
    Patch patch (processor, tables);
    int written = 0;
    std::vector<std::string> faults;
    try
    {
        // NEBULOR_FACTORY_ONLY=<category> makes that category alone, for working on its sounds.
        const juce::String only (std::getenv ("NEBULOR_FACTORY_ONLY") != nullptr ? std::getenv ("NEBULOR_FACTORY_ONLY") : "");
        for (const auto& sketch : sketches())
        {
            // The comparison is exact and case-sensitive, so "BA" works and "ba" selects nothing.
            // An empty filter makes every category.
            if (only.isNotEmpty() && only != sketch.category)
                continue;
            for (int v = 0; v < (int) sketch.names.size(); ++v)
            {
                // Recipes set just what they need, so without this reset a filter, effect or LFO
                // from the previous preset would carry over into this one.
                processor.initializeToDefaults();
                resetModMatrix (patch);
                // The default patch has oscillator A on; each sketch turns on what it uses.
                patch.on ("m_bOscOnOff_OscA", false);
                sketch.recipe (patch, v);

                // Level to a peak of -6 dBFS over the whole keyboard at full velocity: headroom
                // for free-running modulation. The master volume scales the output linearly, so
                // one render at 0 dB gives the setting and the levelled figures.
                patch.set ("m_fMasterVolumedB", 0.0f);
                std::vector<Segment> segments;
                auto audio = renderKeyboard (processor, segments);
                const auto rawPeak = peakOf (audio);
                // Stops before the division below. A peak of 1e-5 is -100 dB, far beyond what 20
                // dB of volume could raise.
                if (rawPeak <= 1.0e-5f)
                    throw std::runtime_error (std::string ("silent: ") + sketch.names[(size_t) v]);
                // A raw peak of 1.0 gives a gain of 0.5, about -6 dB. A raw peak of 0.01 would
                // need about 34 dB but is held at 20 dB, so it ends near 0.1 and fails the check
                // on the levelled peak.
                const auto volume = juce::jlimit (-60.0f, 20.0f, juce::Decibels::gainToDecibels (0.5f / rawPeak));
                patch.set ("m_fMasterVolumedB", volume);
                auto& master = patch.find ("m_fMasterVolumedB");
                // Uses the volume read back from the parameter, not the one computed, so any
                // rounding to the parameter's steps is part of the measured figures. The gain
                // changes no lengths, so the segments still fit the audio.
                audio.applyGain (juce::Decibels::decibelsToGain (master.convertFrom0to1 (master.getValue()), -100.0f));

                const auto name = juce::String (sketch.category) + " " + sketch.names[(size_t) v];
                const auto levelled = peakOf (audio);
                juce::String where;
                // Measured after levelling, since the limit is for what the preset will play: a
                // raw mean of 0.008 with a raw peak of 1.0 becomes 0.004 and passes.
                const auto mean = worstMeanOf (audio, segments, &where);
                std::cout << "nebulor_factory: " << name << ": keyboard peak " << levelled << ", |mean| " << mean
                          << " (" << where << ")\n";
                // Every preset is measured before the tool gives up, so one run shows them all.
                if (levelled < 0.2f || levelled > 0.8f || ! allFinite (audio))
                    faults.push_back ("cannot level " + name.toStdString() + ": peak " + std::to_string (levelled));
                if (mean >= keyboardMeanLimit)
                    faults.push_back (name.toStdString() + " carries DC: mean " + std::to_string (mean) + " in the " + where.toStdString());

                // Works on a copy, so fields not set here keep what the current preset had, and
                // the processor sees the changes only through setCurrentPreset.
                ZIRKPresetElement element = processor.getPresetData().getCurrentPreset();
                element.name = sketch.names[(size_t) v];
                element.category = sketch.category;
                element.author = "Factory";
                element.tags = sketch.tags;
                element.comments = "Factory preset of Nebulor2.";
                element.mpePreset = false;
                processor.getPresetData().setCurrentPreset (element);

                // Gives names such as "BA Round Sub.znp", with the category first so that a folder
                // listing groups the presets.
                const auto file = folder.getChildFile (juce::String (sketch.category) + " " + element.name + ".znp");
                // A failed write throws and ends the run, unlike the level and offset faults,
                // which are only noted.
                if (! processor.savePatchXML (file))
                    throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
                ++written;
            }
        }
        // Faulty presets have already been saved and counted by now, so the return value is what
        // tells the caller that the set is not acceptable.
        if (! faults.empty())
        {
            for (const auto& f : faults)
                std::cerr << "nebulor_factory: " << f << "\n";
            return -1;
        }
    }
    catch (const std::exception& e)
    {
        // Catches what Patch, the silence check and the file write throw, so callers get -1 for
        // these and need no handler of their own.
        std::cerr << "nebulor_factory: " << e.what() << "\n";
        return -1;
    }
    return written;
}
} // namespace factory
