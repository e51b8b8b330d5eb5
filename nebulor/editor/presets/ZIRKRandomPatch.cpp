/*
 * Builds a random patch by resetting the processor, drawing values for most parameters and then
 * correcting them in passes until the result fits a randomly picked category. Generator holds the
 * single random sequence that the passes share, so both their order and the number of draws in
 * them shape the outcome. Later passes overwrite earlier ones and read switches those have set.
 * Two static lists expose the category codes and the fixed texts written to choice parameters, and
 * the editor's randomizePatch starts a run with a fresh seed.
 */
#include "nebulor/editor/presets/ZIRKRandomPatch.h"

#include <atomic>
#include <cstdlib>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
// The index is the bank number, 0 to 3, and the suffix completes ids such as m_iOscOct_OscB.
const char* const oscSuffix[] = { "_OscA", "_OscB", "_OscC", "_OscD" };
// Two routing parameters for each of the four oscillators. routeAll draws for them one by one, and
// textsUsed lists them with the three filter names.
const char* const routingIds[] = { "m_uOscRouting1_OscA", "m_uOscRouting2_OscA", "m_uOscRouting1_OscB",
                                   "m_uOscRouting2_OscB", "m_uOscRouting1_OscC", "m_uOscRouting2_OscC",
                                   "m_uOscRouting1_OscD", "m_uOscRouting2_OscD" };

// Reaches the wavetable editor as two flags, analog and digital; generated is the case where both
// are false.
enum class Tables
{
    generated,
    analog,
    digital
};

// What a category asks for beyond the switches set in pickCategory. A range is a first value and a
// count, so 20 and 10 mean 20 to 29.
struct Category
{
    const char* code;
    bool adsr;
    int sustainFrom, sustainCount; // count 0: left alone
    int releaseFrom, releaseCount;
    int attackFrom, attackCount;
    Tables tables;
};

// pickCategory draws an index below 28 and then branches on the code, so a new row needs a larger
// size, a larger draw and a branch of its own. For BR the sustain lies in 20 to 29, the release in
// 100 to 3099 and the attack in 10 to 59.
const Category categories[28] = {
    { "AR", true, 0, 20, 0, 1000, 0, 500, Tables::generated },
    { "AT", false, 0, 0, 2000, 5000, 1500, 5000, Tables::digital },
    { "BA", true, 0, 10, 0, 2000, 0, 20, Tables::analog },
    { "BR", true, 20, 10, 100, 3000, 10, 50, Tables::analog },
    { "BL", false, 0, 0, 0, 0, 0, 0, Tables::digital },
    { "CH", false, 10, 20, 100, 5000, 10, 50, Tables::generated },
    { "DK", false, 0, 0, 0, 0, 0, 0, Tables::generated },
    { "DR", false, 0, 0, 0, 0, 0, 0, Tables::generated },
    { "DL", false, 0, 0, 0, 0, 0, 0, Tables::generated },
    { "FX", false, 0, 0, 0, 0, 0, 0, Tables::generated },
    { "GT", false, 0, 0, 0, 0, 0, 0, Tables::generated },
    { "IN", false, 0, 0, 0, 0, 0, 0, Tables::digital },
    { "KB", false, 0, 0, 0, 0, 0, 0, Tables::digital },
    { "LD", true, 0, 0, 0, 0, 0, 0, Tables::analog },
    { "MA", false, 0, 0, 0, 0, 0, 0, Tables::digital },
    { "OR", false, 0, 0, 0, 0, 0, 0, Tables::digital },
    { "OC", false, 0, 0, 0, 0, 0, 0, Tables::generated },
    { "PD", true, 0, 0, 2000, 5000, 500, 3000, Tables::generated },
    { "PN", true, 0, 0, 100, 1000, 10, 100, Tables::generated },
    { "PL", true, 0, 10, 100, 3000, 10, 50, Tables::generated },
    { "RI", false, 0, 0, 0, 0, 0, 0, Tables::generated },
    { "RD", false, 0, 0, 0, 0, 0, 0, Tables::digital },
    { "ST", true, 0, 0, 0, 0, 0, 0, Tables::analog },
    { "SY", false, 0, 0, 0, 0, 0, 0, Tables::generated },
    { "SQ", false, 0, 0, 0, 0, 0, 0, Tables::generated },
    { "TG", false, 0, 0, 0, 0, 0, 0, Tables::analog },
    { "VC", false, 0, 0, 0, 0, 0, 0, Tables::generated },
    { "WW", false, 0, 0, 0, 0, 0, 0, Tables::digital },
};

// The threshold is the chance that the switch is left as the random pass set it; otherwise the
// effect is turned off.
struct EffectSwitch
{
    const char* id;
    float threshold;
};

// With 0.1 an effect is forced off in about 90% of draws, with 0.2 in about 80%. The ids are those
// of the first bus, and effects() appends the suffix of the other two.
const EffectSwitch effectSwitches[] = {
    { "m_bAtomizerOnOff", 0.1f }, { "m_bBitcrushOnOff", 0.02f }, { "m_bChorusOnOff", 0.2f },
    { "m_bCombOnOff", 0.1f },     { "m_bLimiterOffOn", 0.02f },  { "m_bDistortionOnOff", 0.02f },
    { "m_bEQOnOff", 0.2f },       { "m_bFlangerOnOff", 0.2f },   { "m_bFormantOnOff", 0.1f },
    { "m_bMBCompOffOn", 0.05f },  { "m_bPhaserOnOff", 0.2f },    { "m_bWaveshaperOnOff", 0.05f },
};

// Compares whole ids and ignores case, whereas containsAny looks for a part of the id and is case
// sensitive.
bool equalsAny (const juce::String& id, std::initializer_list<const char*> names)
{
    for (auto* n : names)
        if (id.equalsIgnoreCase (n))
            return true;
    return false;
}

bool containsAny (const juce::String& id, std::initializer_list<const char*> parts)
{
    for (auto* p : parts)
        if (id.contains (p))
            return true;
    return false;
}

// Lives for one patch. Adding, removing or moving a draw shifts every later draw, so the same seed
// then leads to a different patch.
class Generator
{
public:
    Generator (ZIRKAudioProcessor& p, ZIRKWaveTableEditorComponent* w, juce::int64 seed)
        : processor (p), wavetableEditor (w), random (seed)
    {
    }

    // The order matters. The general draw comes before the passes that restrict it, the category
    // comes after filters and effects so that its switches win, and oscillators needs the
    // category's table kind. wavetableEffects reads the oscillator switches, so it has to follow
    // oscillators.
    void run()
    {
        ZIRKPresetElement record;
        record.name = "Random";
        record.tags = "Random";

        processor.initializeToDefaults();
        randomiseParameters();
        noiseAndMatrixSources();
        modulationShapes();
        filters();
        effects();
        const auto& category = pickCategory();
        oscillators (category.tables);
        detuneAndOctaves();
        wavetableEffects();
        // Checked here because pickCategory may have forced the sampler on or off.
        if (isOn ("m_bSamplerOnOff") && wavetableEditor != nullptr)
            wavetableEditor->loadRandomSample();

        // The record can be stored only now, since the category was not known when the name and
        // tags were filled in.
        record.category = category.code;
        processor.getPresetData().setCurrentPreset (record);
        if (wavetableEditor != nullptr)
            wavetableEditor->selectOscBank (0);
        processor.requestUIPresetUpdate();
    }

private:
    float nextFloat() { return random.nextFloat(); }
    // True with a chance of about 1 minus the threshold, so above (0.7f) succeeds in roughly 30%
    // of calls. A higher threshold makes the guarded step rarer.
    bool above (float threshold) { return nextFloat() > threshold; }
    // The magnitude of a full-range draw, taken in 64 bits so the most negative int has one.
    int below (int n) { return (int) (std::llabs ((long long) random.nextInt()) % n); }

    void text (const juce::String& id, const juce::String& value) { processor.setParameterText (id, value, false); }
    void onOff (const juce::String& id, bool on) { text (id, on ? "On" : "Off"); }
    // Draws from to from + count - 1, so 1500 and 5000 give 1500 to 6499. The count must not be 0,
    // because below divides by it.
    void rangeText (const juce::String& id, int from, int count) { text (id, juce::String (from + below (count))); }

    // An id the parameter tree does not know counts as off.
    bool isOn (const juce::String& id)
    {
        auto* raw = processor.getParameterTree().getRawParameterValue (id);
        return raw != nullptr && raw->load() >= 0.5f;
    }

    void randomSource (const juce::String& id)
    {
        // The factor is 1/28, so k from 1 to 27 gives normalised values from about 0.036 to 0.964,
        // and k = 14 gives 0.5. Neither end of the range, 0 or 1, is drawn.
        const int k = 1 + below (27);
        processor.setParameterValue (id, (float) k * 0.035714287f);
    }

    void randomiseParameters()
    {
        // Values here are normalised to 0 to 1, as setValueNotifyingHost expects. Parameters
        // without an id are passed over, since the rules below work on id text.
        for (auto* parameter : processor.getParameters())
        {
            auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
            if (withId == nullptr)
                continue;
            const auto id = withId->paramID;

            // These keep their defaults in this pass. Several are set later by rules of their own:
            // routings in filters and effects, envelope times in pickCategory, cents and octaves
            // in detuneAndOctaves.
            if (equalsAny (id, { "m_iWTEditorZoom", "m_iWAVScale", "m_uOscRouting1_OscA", "m_uOscRouting2_OscA",
                                 "m_uOscRouting1_OscB", "m_uOscRouting2_OscB", "m_uOscRouting1_OscC",
                                 "m_uOscRouting2_OscC", "m_uOscRouting1_OscD", "m_uOscRouting2_OscD", "m_fMasterTune",
                                 "m_fMasterVolumedB", "m_bARPOnOff" })
                || containsAny (id, { "m_fFilterDryWet", "Routing", "Gain", "Attack", "Decay", "Sustain", "Release",
                                      "Cents", "Oct", "Lowcut", "Highcut" }))
                continue;

            // The first matching part of the id decides, so the order of the tests matters for an
            // id that contains more than one of them.
            float v;
            bool set = true;
            if (id.contains ("NumOscs"))
                v = nextFloat() * 0.2f;
            else if (id.contains ("Scale"))
            {
                // Keeps the value in the middle, 0.35 to 0.65, and applies it in about 30% of
                // cases. The value is drawn before the decision, so two draws are used up either
                // way.
                v = nextFloat() * 0.3f + 0.35f;
                set = above (0.7f);
            }
            else if (id.contains ("Drive"))
            {
                v = nextFloat() * 0.3f + 0.35f;
                set = above (0.5f);
            }
            else if (id.contains ("Reso"))
            {
                v = nextFloat() * 0.3f;
                set = above (0.5f);
            }
            else if (id.contains ("Cutoff"))
            {
                // Maps the draw to the upper half, so 0 becomes 0.5 and 0.5 becomes 0.75.
                v = (nextFloat() + 1.0f) * 0.5f;
                set = above (0.5f);
            }
            else if (id.contains ("ReverbSize"))
                v = (nextFloat() + 1.0f) * 0.5f;
            else if (id.contains ("ReverbDamping"))
                v = nextFloat() * 0.3f;
            else
                v = nextFloat();

            // A parameter that is not set stays as initializeToDefaults left it.
            if (set)
                parameter->setValueNotifyingHost (v);
        }
    }

    void noiseAndMatrixSources()
    {
        // Noise is switched off in about 90% of patches; otherwise the state from the general draw
        // stays.
        if (above (0.1f))
            onOff ("m_bNoiseOnOff", false);
        // Clears most of the 16 matrix sources, which the general draw may have filled.
        // oscillators and wavetableEffects can give slots 1 to 8 a source again afterwards, so
        // this has to run before them.
        for (int slot = 16; slot >= 1; --slot)
            if (above (0.1f))
                text ("m_uModMatSrce" + juce::String (slot), "---");
    }

    // The editor-side copies; the audio thread takes each over at its next block end.
    void modulationShapes()
    {
        auto& settings = processor.getEngine().getSettings();
        for (int i = 0; i < CZIRKSettings::numMSEGs; ++i)
            applyMSEGShape (settings.msegEditor[(size_t) i], i, below (6));
        for (int i = 0; i < CZIRKSettings::numStepSeqs; ++i)
        {
            auto& data = settings.stepSeqEditor[(size_t) i];
            switch (below (3))
            {
                case 0: data.initStepSeqDefault(); break;
                case 1: data.initStepSeqSidechain(); break;
                default: data.initStepSeqStairs(); break;
            }
            // Marked as changed after the shape is written, so that the flag stands for finished
            // data.
            data.setChanged();
        }
        // Patterns 0 to 15 can be drawn.
        settings.arpDataEditor.loadBuiltInPattern (below (16));
        settings.arpDataEditor.setChanged();
    }

    // Shapes 0 to 5 match the range of below (6), with 5 handled by the default case. pickCategory
    // passes 1 to force the ADSR shape.
    static void applyMSEGShape (ZIRKMSEGData& data, int index, int shape)
    {
        switch (shape)
        {
            case 0: data.initToADR (index); break;
            case 1: data.initToADSR (index); break;
            case 2: data.initToAHDSR (index); break;
            case 3: data.initToRamp (index); break;
            case 4: data.initToSine (index); break;
            default: data.initToStairs (index); break;
        }
        data.setChanged();
    }

    // Each of the eight routings is drawn separately and moves to the target with a chance of
    // about 60%. The rest keep what an earlier call gave them, so successive calls spread the
    // oscillators over several filters.
    void routeAll (const char* target)
    {
        for (auto* id : routingIds)
            if (above (0.4f))
                text (id, target);
    }

    void maybe (const char* id, const char* value)
    {
        if (above (0.4f))
            text (id, value);
    }

    void filters()
    {
        // Starts from all filters off, since the general draw may have switched some on. The early
        // returns below then leave no filter in about 50% of patches, one in 25%, two in 12.5% and
        // three in 12.5%.
        for (auto* id : { "m_bOnOff_Filter1", "m_bOnOff_Filter2", "m_bOnOff_Filter3" })
            onOff (id, false);
        if (! above (0.5f))
            return;
        onOff ("m_bOnOff_Filter1", true);
        routeAll ("Filter1");
        maybe ("m_uFilterRouting2_Filter1", "Master");
        if (! above (0.5f))
            return;
        onOff ("m_bOnOff_Filter2", true);
        // Overrides part of the first call. After both, about 60% of the routings go to Filter2,
        // 24% still go to Filter1 and 16% are untouched.
        routeAll ("Filter2");
        maybe ("m_uFilterRouting_Filter1", "Filter2");
        maybe ("m_uFilterRouting2_Filter1", "Master");
        if (! above (0.5f))
            return;
        routeAll ("Filter3");
        // A second chance for the same link: together with the draw in the two-filter stage, the
        // chance of Filter1 feeding Filter2 rises from 60% to about 84%.
        maybe ("m_uFilterRouting_Filter1", "Filter2");
        maybe ("m_uFilterRouting2_Filter1", "Master");
        maybe ("m_uFilterRouting_Filter2", "Filter3");
        maybe ("m_uFilterRouting2_Filter2", "Master");
        maybe ("m_uFilterRouting2_Filter3", "Master");
        onOff ("m_bOnOff_Filter3", true);
    }

    void effects()
    {
        // This pass can only switch effects off. One that escapes it keeps its random state and
        // may be off anyway.
        for (auto& effect : effectSwitches)
            for (auto* bus : { "", "_bus2", "_bus3" })
                if (above (effect.threshold))
                    onOff (juce::String (effect.id) + bus, false);

        // The first bus gets its reverb state set outright, on in about 80% of patches, while on
        // the other two busses reverb is forced off in about 95%.
        onOff ("m_bReverbOnOff", ! above (0.8f));
        for (auto* id : { "m_bReverbOnOff_bus2", "m_bReverbOnOff_bus3" })
            if (above (0.05f))
                onOff (id, false);
        if (above (0.8f))
            onOff ("m_bDelayOnOff", false);
        for (auto* id : { "m_bDelayOnOff_bus2", "m_bDelayOnOff_bus3" })
            if (above (0.05f))
                onOff (id, false);

        // Every bus goes to the master unless a draw below redirects it.
        for (auto* id : { "m_uFxBusRouting", "m_uFxBusRouting_Bus2", "m_uFxBusRouting_Bus3" })
            text (id, "Master");
        // The second draw is nested, so the first bus goes to Master in about 80% of patches, to
        // FXBus2 in 16% and to FXBus3 in 4%. A bus is sent only to one with a higher number, which
        // rules out a loop.
        if (above (0.8f))
        {
            text ("m_uFxBusRouting", "FXBus2");
            if (above (0.8f))
                text ("m_uFxBusRouting", "FXBus3");
        }
        if (above (0.8f))
            text ("m_uFxBusRouting_Bus2", "FXBus3");
    }

    void threeBusses (const char* stem, bool on)
    {
        for (auto* bus : { "", "_bus2", "_bus3" })
            onOff (juce::String (stem) + bus, on);
    }

    void voiceMode (const char* mode) { text ("m_uPolyMode", mode); }

    // Picks a category and writes over the earlier random choices wherever it has demands. The
    // returned reference points into the static table, so it stays valid after the call.
    const Category& pickCategory()
    {
        const auto& c = categories[below (28)];
        const juce::String code (c.code);

        // The general draw leaves the arpeggiator switch out, so it is turned on only here and in
        // the TG branch.
        if (code == "AR")
            onOff ("m_bARPOnOff", true);

        // Replaces the shapes drawn by modulationShapes with ADSR for every MSEG.
        if (c.adsr)
        {
            auto& settings = processor.getEngine().getSettings();
            for (int i = 0; i < CZIRKSettings::numMSEGs; ++i)
                applyMSEGShape (settings.msegEditor[(size_t) i], i, 1);
        }
        // The count is part of the loop condition, so a count of 0 skips the loop without any
        // draw. Parameter ids count from 1, while the settings arrays count from 0.
        for (int i = 1; i <= CZIRKSettings::numMSEGs && c.sustainCount > 0; ++i)
            rangeText ("m_fSustainLevel_MSEG" + juce::String (i), c.sustainFrom, c.sustainCount);
        for (int i = 1; i <= CZIRKSettings::numMSEGs && c.releaseCount > 0; ++i)
            rangeText ("m_fReleaseTime_MSEG" + juce::String (i), c.releaseFrom, c.releaseCount);
        for (int i = 1; i <= CZIRKSettings::numMSEGs && c.attackCount > 0; ++i)
            rangeText ("m_fAttackTime_MSEG" + juce::String (i), c.attackFrom, c.attackCount);

        auto sampler = [this] (bool on) { onOff ("m_bSamplerOnOff", on); };
        auto noise = [this] (bool on) { onOff ("m_bNoiseOnOff", on); };

        // A switch that a branch does not mention keeps its state from the earlier passes. OC, for
        // example, sets the voice mode and leaves sampler, noise and reverb to chance.
        if (code == "AR") { sampler (false); noise (false); voiceMode ("Poly4"); }
        else if (code == "AT") { threeBusses ("m_bReverbOnOff", true); noise (true); voiceMode ("Poly16"); }
        else if (code == "BA")
        {
            threeBusses ("m_bReverbOnOff", false);
            voiceMode ("Mono");
            onOff ("m_bLegatoMode", true);
            // Sets a portamento from 1500 to 6499 in about 70% of cases.
            if (above (0.3f))
                rangeText ("m_fPortamento", 1500, 5000);
            // The octave is drawn for each oscillator: -2 in about 30% of cases, otherwise -1.
            for (auto* osc : oscSuffix)
                text (juce::String ("m_iOscOct") + osc, above (0.7f) ? "-2" : "-1");
            sampler (false);
            noise (false);
        }
        else if (code == "BR" || code == "CH") { voiceMode ("Poly16"); sampler (false); noise (false); }
        else if (code == "BL") { voiceMode ("Mono"); noise (false); }
        else if (code == "DK" || code == "DR" || code == "FX")
        {
            voiceMode ("Mono");
            // FX shares this branch with DK and DR but is the one of the three that gets reverb on
            // all busses.
            threeBusses ("m_bReverbOnOff", code == "FX");
            sampler (true);
            noise (true);
            // Taking this draw out would shift all later draws for these three categories.
            nextFloat(); // drawn, without effect
        }
        else if (code == "DL") { voiceMode ("Mono"); threeBusses ("m_bReverbOnOff", false); sampler (true); noise (true); }
        else if (code == "GT") { voiceMode ("Mono"); threeBusses ("m_bReverbOnOff", true); noise (false); }
        else if (code == "IN") { voiceMode ("Poly16"); threeBusses ("m_bReverbOnOff", true); }
        else if (code == "KB")
        {
            voiceMode ("Poly16");
            threeBusses ("m_bReverbOnOff", true);
            threeBusses ("m_bChorusOnOff", true);
            sampler (false);
            noise (false);
        }
        else if (code == "LD") { voiceMode ("Mono"); threeBusses ("m_bDelayOnOff", true); sampler (false); }
        else if (code == "MA") { voiceMode ("Poly16"); noise (false); }
        else if (code == "OR" || code == "RD" || code == "ST") { voiceMode ("Poly16"); sampler (false); noise (false); }
        else if (code == "OC") { voiceMode ("Poly16"); }
        else if (code == "PD" || code == "PN") { voiceMode ("Poly32"); sampler (false); noise (false); }
        else if (code == "PL") { voiceMode ("Poly16"); noise (false); }
        else if (code == "RI") { voiceMode ("Mono"); sampler (false); }
        else if (code == "SY") { voiceMode ("Poly16"); threeBusses ("m_bDelayOnOff", true); sampler (false); }
        else if (code == "SQ") { voiceMode ("Mono"); threeBusses ("m_bDelayOnOff", true); sampler (false); }
        else if (code == "TG")
        {
            voiceMode ("Poly16");
            threeBusses ("m_bDelayOnOff", true);
            sampler (false);
            onOff ("m_bARPOnOff", true);
        }
        else if (code == "VC") { voiceMode ("Poly16"); sampler (true); noise (false); }
        else if (code == "WW") { voiceMode ("Poly16"); sampler (true); noise (true); }
        return c;
    }

    // Without a wavetable editor the banks keep their tables, and the remaining passes still run.
    void randomizeBank (int bank, Tables tables)
    {
        if (wavetableEditor != nullptr)
            wavetableEditor->randomizeWavetable (bank, tables == Tables::analog, tables == Tables::digital);
    }

    void oscillators (Tables tables)
    {
        // All four are switched off first, because the general draw may have turned on any of
        // them.
        for (auto* osc : oscSuffix)
            onOff (juce::String ("m_bOscOnOff") + osc, false);
        const char* positions[] = { "OscAWTPos", "OscBWTPos", "OscCWTPos", "OscDWTPos" };
        for (int bank = 0; bank < 4; ++bank)
        {
            // The first oscillator is switched on without a draw. The loop ends at the first
            // failed draw, so the active ones have no gaps: B is on in about 50% of patches, C in
            // 25% and D in 12.5%.
            if (bank > 0 && ! above (0.5f))
                break;
            onOff (juce::String ("m_bOscOnOff") + oscSuffix[bank], true);
            randomizeBank (bank, tables);
            // About half the active oscillators get a new source here. Otherwise the slot keeps
            // its earlier one, mostly the "---" from noiseAndMatrixSources.
            if (above (0.5f))
                randomSource ("m_uModMatSrce" + juce::String (bank + 1));
            // Bank 0 uses slot 1 and bank 3 uses slot 4. The destination is written even when no
            // source was drawn.
            text ("m_uModMatDest" + juce::String (bank + 1), positions[bank]);
        }
    }

    void detuneAndOctaves()
    {
        // Begins at 1, so this pass leaves the tuning of the first oscillator alone.
        for (int osc = 1; osc < 4; ++osc)
        {
            const auto id = juce::String ("m_fOscCents") + oscSuffix[osc];
            if (above (0.9f))
                text (id, "500");
            // Drawn separately and written last, so it wins when both succeed: 700 in about 10% of
            // cases, 500 in 9%, and no change in 81%.
            if (above (0.9f))
                text (id, "700");
        }
        for (int osc = 1; osc < 4; ++osc)
        {
            const auto id = juce::String ("m_iOscOct") + oscSuffix[osc];
            if (above (0.7f))
                text (id, "-1");
            // The same pattern as with the cents: 1 in about 30% of cases, -1 in 21%, and no
            // change in 49%.
            if (above (0.7f))
                text (id, "1");
        }
        // Portamento is set to 0 in about 80% of patches; the others keep the earlier value.
        if (above (0.2f))
            text ("m_fPortamento", "0");
    }

    void wavetableEffects()
    {
        // The thresholds rise, so an active oscillator loses its effect less often further along:
        // about 60% for A, 50% for B, 40% for C and 30% for D.
        const float thresholds[] = { 0.4f, 0.5f, 0.6f, 0.7f };
        const char* destinations[] = { "OscAWTFXVal", "OscBWTFXVal", "OscCWTFXVal", "OscDWTFXVal" };
        for (int osc = 0; osc < 4; ++osc)
        {
            // Drawn before the on switch is read, so an oscillator that is off still uses up one
            // draw.
            const bool drop = above (thresholds[osc]);
            if (drop || ! isOn (juce::String ("m_bOscOnOff") + oscSuffix[osc]))
                text (juce::String ("m_uWTFX") + oscSuffix[osc], "---");
            else if (above (0.3f))
            {
                // Slots 5 to 8 are used here, which leaves the position slots 1 to 4 untouched.
                // For A, an effect with modulation comes out in about 0.4 * 0.7 = 28% of patches.
                text ("m_uModMatDest" + juce::String (osc + 5), destinations[osc]);
                randomSource ("m_uModMatSrce" + juce::String (osc + 5));
            }
        }
    }

    ZIRKAudioProcessor& processor;
    ZIRKWaveTableEditorComponent* wavetableEditor;
    juce::Random random;
};
} // namespace

// The list is built once, on the first call, in table order. The returned reference stays valid
// until the program ends.
const juce::StringArray& ZIRKRandomPatch::categoryCodes()
{
    static const juce::StringArray codes = []
    {
        juce::StringArray list;
        for (auto& c : categories)
            list.add (c.code);
        return list;
    }();
    return codes;
}

// Pairs each choice parameter with a fixed text the generator may write to it; on/off switches and
// numeric texts are not included. The pairs are repeated here by hand, so a new text in filters,
// effects, pickCategory or the wavetable passes has to be added here as well.
const juce::Array<std::pair<juce::String, juce::String>>& ZIRKRandomPatch::textsUsed()
{
    static const juce::Array<std::pair<juce::String, juce::String>> texts = []
    {
        juce::Array<std::pair<juce::String, juce::String>> list;
        for (auto* id : routingIds)
            for (auto* t : { "Filter1", "Filter2", "Filter3" })
                list.add ({ id, t });
        list.add ({ "m_uFilterRouting2_Filter1", "Master" });
        list.add ({ "m_uFilterRouting_Filter1", "Filter2" });
        list.add ({ "m_uFilterRouting_Filter2", "Filter3" });
        list.add ({ "m_uFilterRouting2_Filter2", "Master" });
        list.add ({ "m_uFilterRouting2_Filter3", "Master" });
        for (auto* id : { "m_uFxBusRouting", "m_uFxBusRouting_Bus2", "m_uFxBusRouting_Bus3" })
            list.add ({ id, "Master" });
        list.add ({ "m_uFxBusRouting", "FXBus2" });
        list.add ({ "m_uFxBusRouting", "FXBus3" });
        list.add ({ "m_uFxBusRouting_Bus2", "FXBus3" });
        for (auto* mode : { "Poly4", "Poly16", "Poly32", "Mono" })
            list.add ({ "m_uPolyMode", mode });
        for (int slot = 1; slot <= 16; ++slot)
            list.add ({ "m_uModMatSrce" + juce::String (slot), "---" });
        const char* positions[] = { "OscAWTPos", "OscBWTPos", "OscCWTPos", "OscDWTPos" };
        const char* effects[] = { "OscAWTFXVal", "OscBWTFXVal", "OscCWTFXVal", "OscDWTFXVal" };
        for (int osc = 0; osc < 4; ++osc)
        {
            // The same numbering as in the generator: slots 1 to 4 for positions and 5 to 8 for
            // effect values.
            list.add ({ "m_uModMatDest" + juce::String (osc + 1), positions[osc] });
            list.add ({ "m_uModMatDest" + juce::String (osc + 5), effects[osc] });
            list.add ({ juce::String ("m_uWTFX") + oscSuffix[osc], "---" });
        }
        return list;
    }();
    return texts;
}

void ZIRKRandomPatch::generate (ZIRKAudioProcessor& processor, ZIRKWaveTableEditorComponent* wavetableEditor,
                                juce::int64 seed)
{
    // The generator is a temporary that lives until run returns, so its reference to the processor
    // is not kept any longer.
    Generator (processor, wavetableEditor, seed).run();
}

juce::int64 ZIRKRandomPatch::freshSeed()
{
    // Whole seconds alone would give two presses within one second the same patch.
    static std::atomic<juce::int64> counter { 0 };
    // A millisecond moves the seed by 7919, and the counter separates calls that fall into the
    // same one: time 1000 gives 7919000 and then 7919001 if the counter starts at 0. fetch_add
    // returns the old value and makes the step atomic.
    return juce::Time::currentTimeMillis() * 7919 + counter.fetch_add (1);
}

void ZIRKAudioProcessorEditor::randomizePatch()
{
    // Without a main component the generator gets no wavetable editor, and the patch is made
    // without new tables or a random sample. Without a processor nothing happens.
    if (processor != nullptr)
        ZIRKRandomPatch::generate (*processor, mainComponent != nullptr ? mainComponent->getWaveTableEditor() : nullptr,
                                   ZIRKRandomPatch::freshSeed());
}
