// Every host parameter moved in turn, in a patch where its part is switched on: the render
// must differ from the same patch with the parameter at its default. Sharded, so the runs
// share the machine's cores.
#include "PlayRig.h"

#include <map>

#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"

using namespace playrig;

namespace
{
// The stride of the sweep and the number of test instances, which must agree for every parameter
// to be visited. With 755 parameters, shards 0 to 2 take 95 and the others 94.
constexpr int shards = 8;
// The last note ends at 0.3 s, which leaves 0.15 s for releases and effect tails.
constexpr double seconds = 0.45;

// Only the wavetable editor's view reads these; the wheel's sensitivity is stored with the
// patch, but the bend range is the processor's own setting.
const juce::StringArray editorOnly { "m_iWavWTPos", "m_iWTEditorZoom", "m_iWAVScale", "m_fWheelSensitivity" };

// Gives a bank a table whose positions differ by a known amount: position 0 is a plain sine,
// position 3 adds a third harmonic of amplitude 0.9. The table is filled completely before the
// bank receives it.
void sineTable (Player& p, int bank, int positions)
{
    auto& engine = p.processor->getEngine();
    auto table = std::make_shared<CZIRKWaveTable> (engine.getSettings());
    if (table->getNumPositions() < positions)
        table->addPositions (positions - table->getNumPositions());
    for (int pos = 0; pos < positions; ++pos)
    {
        auto& cycle = table->getNaiveTable (pos);
        // Later positions add harmonics, so position and morph are heard.
        for (size_t i = 0; i < cycle.size(); ++i)
        {
            const double x = juce::MathConstants<double>::twoPi * (double) i / (double) cycle.size();
            cycle[i] = (float) (0.5 * std::sin (x) + 0.3 * pos * std::sin (3.0 * x + pos));
        }
        // The cycle was written straight through the reference, so the table has to be told that
        // this position changed.
        table->markPositionChanged (pos, false, 0);
    }
    engine.getPoly().getOscillatorBank (bank).replaceWavetable (table);
}

void loadSample (Player& p)
{
    // A decaying tone of 0.1 s, shorter than either note of the phrase, mapped to all 128 keys.
    // The loop lies inside it, from 0.025 to 0.05 s.
    juce::AudioBuffer<float> data (1, 4800);
    for (int i = 0; i < data.getNumSamples(); ++i)
        data.setSample (0, i, 0.5f * (float) std::sin (0.05 * i) * (1.0f - (float) i / 4800.0f));
    juce::BigInteger notes;
    notes.setRange (0, 128, true);
    ZIRKSamplerSound::Ptr sound = new ZIRKSamplerSound ("sweep", data, data.getNumSamples(), 48000, notes, 60);
    sound->setLoop (1200, 2400);
    p.processor->getEngine().getPoly().getSynthSound()->setSamplerSound (sound);
}

// The suffix is returned as the id spells it, in either case, because it is appended again to
// build the ids of sibling parameters. Empty means the first bus, whose ids carry no suffix.
juce::String busSuffixOf (const juce::String& id)
{
    for (auto* s : { "_Bus2", "_Bus3", "_bus2", "_bus3" })
        if (id.endsWith (s))
            return s;
    return {};
}

// Ties the ids that begin with a prefix to the switch of their effect. Both strings are without a
// bus suffix; the caller strips it before comparing and adds it back to the switch.
struct Effect
{
    const char* prefix;
    const char* onOff;
};
const Effect effects[] = {
    { "m_fChorus", "m_bChorusOnOff" },       { "m_bChorus", "m_bChorusOnOff" },       { "m_uChorus", "m_bChorusOnOff" },
    { "m_fPhaser", "m_bPhaserOnOff" },       { "m_bPhaser", "m_bPhaserOnOff" },       { "m_uPhaser", "m_bPhaserOnOff" },
    { "m_fFlanger", "m_bFlangerOnOff" },     { "m_bFlanger", "m_bFlangerOnOff" },     { "m_uFlanger", "m_bFlangerOnOff" },
    { "m_fAtomizer", "m_bAtomizerOnOff" },   { "m_bAtomizer", "m_bAtomizerOnOff" },   { "m_uAtomizer", "m_bAtomizerOnOff" },
    { "m_fDist", "m_bDistortionOnOff" },     { "m_bDistortion", "m_bDistortionOnOff" },
    { "m_fBitcrush", "m_bBitcrushOnOff" },   { "m_bBitcrush", "m_bBitcrushOnOff" },
    { "m_fComb", "m_bCombOnOff" },           { "m_bComb", "m_bCombOnOff" },
    { "m_fFormant", "m_bFormantOnOff" },     { "m_bFormant", "m_bFormantOnOff" },
    { "m_fMBComp", "m_bMBCompOffOn" },       { "m_bMBComp", "m_bMBCompOffOn" },
    { "m_fLimiter", "m_bLimiterOffOn" },     { "m_bLimiter", "m_bLimiterOffOn" },     { "m_uLimiter", "m_bLimiterOffOn" },
    { "m_fReverb", "m_bReverbOnOff" },       { "m_bReverb", "m_bReverbOnOff" },       { "m_uReverb", "m_bReverbOnOff" },
    { "m_fDelay", "m_bDelayOnOff" },         { "m_bDelay", "m_bDelayOnOff" },         { "m_uDelay", "m_bDelayOnOff" },
    { "m_fEQ", "m_bEQOnOff" },               { "m_bEQ", "m_bEQOnOff" },
    { "m_fWaveshaper", "m_bWaveshaperOnOff" }, { "m_bWaveshaper", "m_bWaveshaperOnOff" }, { "m_uWaveshaper", "m_bWaveshaperOnOff" },
};

// Routes a matrix slot from a source to the pitch.
void modulatePitch (Player& p, int slot, int source)
{
    // Slots count from 1. The callers number the sources by kind: MSEG k is 3 + k, LFO n is 8 + n,
    // step sequencer n is 13 + n and custom modulator n is 16 + n, so LFO1 is 9.
    p.set ("m_uModMatSrce" + juce::String (slot), (float) source);
    p.set ("m_uModMatDest" + juce::String (slot), 1.0f);
    p.set ("m_fModMatVal" + juce::String (slot), 60.0f);
}

// The patch in which the parameter's part takes part; the same for both renders.
void switchOnPartOf (Player& p, const juce::String& id)
{
    // The bus suffix comes off first, or its digit would be taken for the parameter's own number.
    // An id ending in _Bus2 gives busNumber 2 and sends OscA to choice 3 + 2 = 5; without a suffix
    // it is choice 4.
    const auto bus = busSuffixOf (id);
    const auto base = bus.isEmpty() ? id : id.dropLastCharacters (bus.length());
    const int busNumber = bus.isEmpty() ? 1 : bus.getTrailingIntValue();
    const int trailing = base.getTrailingIntValue();
    auto letter = [&base] { return base.getLastCharacter(); };

    // A second MSEG that falls to silence, for the choices of an envelope.
    if (base.startsWith ("m_uVCAEnv") || base.startsWith ("m_uVCFEnv") || base.startsWith ("m_uLFOMSEG"))
    {
        // With this envelope silent after its decay, choosing it in place of another one is
        // plainly heard.
        p.set ("m_fSustainLevel_MSEG2", 0.0f);
        p.set ("m_fDecayTime_MSEG2", 40.0f);
    }

    for (const auto& e : effects)
        if (base.startsWith (e.prefix))
        {
            p.set ("m_uOscRouting1_OscA", 3.0f + (float) busNumber); // FXBus n
            // A switch under test is left at its default here. movedValueOf moves from the
            // default, not from the current value, so a switch already turned on would be "moved"
            // to on again and the two renders would be equal. The same exception returns for the
            // other switches below.
            if (base != e.onOff)
                p.set (juce::String (e.onOff) + bus, 1.0f);
            // A beat division counts only when synced. The sync id is made from the switch's:
            // m_bDelayOnOff becomes m_bDelaySynch.
            if (base.contains ("TimeBeats"))
                p.set (juce::String (e.onOff).replace ("OnOff", "Synch").replace ("Distortion", "Dist") + bus, 1.0f);
            if (base.startsWith ("m_fMBComp") || base.startsWith ("m_fLimiter") || base.startsWith ("m_uLimiter"))
            {
                // Thresholds this low make sure that the notes pass them; otherwise ratios, times
                // and gains would have nothing to work on.
                p.set ("m_fMBCompThresholdLB" + bus, -40.0f);
                p.set ("m_fMBCompThresholdMB" + bus, -40.0f);
                p.set ("m_fMBCompThresholdHB" + bus, -40.0f);
                p.set ("m_fLimiterThreshold" + bus, -30.0f);
            }
            if (base == "m_bEQOnOff")
                p.set ("m_fEQ1" + bus, 6.0f);
            // The two vowel settings need each other: a mix is heard only between different
            // vowels, and the second vowel only when some of it is mixed in.
            if (base == "m_fFormantVowelMix")
                p.set ("m_fFormantVowelTwo" + bus, 2.0f);
            if (base == "m_fFormantVowelTwo")
                p.set ("m_fFormantVowelMix" + bus, 50.0f);
            // The order of equaliser and shaper matters only when the cuts remove something and
            // the drive is strong enough to distort.
            if (base == "m_uWaveshaperPrePostEq")
            {
                p.set ("m_fWaveshaperLowcut" + bus, 400.0f);
                p.set ("m_fWaveshaperHighcut" + bus, 2000.0f);
                p.set ("m_fWaveshaperDrive" + bus, 60.0f);
            }
            if (base.startsWith ("m_uDelay") || base.startsWith ("m_bDelay") || base.startsWith ("m_fDelay"))
            {
                // A short delay, so that several repeats fall inside the 0.45 s render.
                p.set ("m_fDelayTime" + bus, 60.0f);
                if (base != "m_uDelayTimeBeats")
                    p.set ("m_uDelayTimeBeats" + bus, 4.0f); // 1/16
            }
            return;
        }

    if (base.startsWith ("m_uFxBusRouting") || base.startsWith ("m_fMBMonoFrequency"))
    {
        p.set ("m_uOscRouting1_OscA", 3.0f + (float) busNumber);
        p.set ("m_fOscPan_OscA", -100.0f); // a low band to make mono
        // A chorus on the following bus makes a route through that bus sound different. Bus 3 has
        // no following bus.
        if (base.startsWith ("m_uFxBusRouting") && busNumber < 3)
            p.set ("m_bChorusOnOff" + juce::String (busNumber == 1 ? "_bus2" : "_bus3"), 1.0f);
        return;
    }

    if (base.endsWith ("_OscB") || base.endsWith ("_OscC") || base.endsWith ("_OscD") || base.contains ("WTPos")
        || base.contains ("Morph") || base.startsWith ("m_uWTFX") || base.startsWith ("m_fWTFXVal"))
    {
        // OscA is bank 0 and OscD bank 3. For banks other than A, OscA is turned off so that it
        // cannot mask the one under test.
        const int bank = letter() - 'A';
        sineTable (p, bank, 4);
        if (! base.startsWith ("m_bOscOnOff"))
            p.set ("m_bOscOnOff_Osc" + juce::String::charToString (letter()), 1.0f);
        if (bank > 0)
            p.set ("m_bOscOnOff_OscA", 0.0f);
        // The warp's amount is heard only with a warp chosen, and the choice only with an amount,
        // so whichever is not under test is set.
        if (base.startsWith ("m_fWTFXVal"))
            p.set ("m_uWTFX_Osc" + juce::String::charToString (letter()), 7.0f);
        if (base.startsWith ("m_uWTFX"))
            p.set ("m_fWTFXVal_Osc" + juce::String::charToString (letter()), 60.0f);
        if (base.startsWith ("m_fOscMorph"))
        {
            // Morph smooths moves of the position: move it with an LFO.
            p.set ("m_fLFOFreq_LFO1", 7.0f);
            p.set ("m_uModMatSrce15", 9.0f);
            // The position destinations lie 8 apart from bank to bank: 14, 22, 30 and 38 for A to
            // D.
            p.set ("m_uModMatDest15", (float) (14 + 8 * bank));
            p.set ("m_fModMatVal15", 80.0f);
        }
    }
    // Detune and spread act between stacked oscillators, so there must be more than one; spread
    // also needs them detuned from each other.
    if (base.startsWith ("m_fOscDetune") || base.startsWith ("m_fSpread"))
        p.set ("m_iNumOscs_Osc" + juce::String::charToString (letter()), 4.0f);
    if (base.startsWith ("m_fSpread"))
        p.set ("m_fOscDetune_Osc" + juce::String::charToString (letter()), 30.0f);

    if (base.contains ("Noise") && base != "m_bNoiseOnOff")
        p.set ("m_bNoiseOnOff", 1.0f);
    if (base.contains ("Sampler"))
    {
        loadSample (p);
        if (base != "m_bSamplerOnOff")
            p.set ("m_bSamplerOnOff", 1.0f);
        if (base.startsWith ("m_fSamplerGrain") && base != "m_fSamplerGrainInteronset")
            p.set ("m_fSamplerGrainInteronset", 60.0f);
        if (base == "m_fSamplerLoopRange" || base == "m_bSamplerLoopPingpong")
            p.set ("m_bSamplerLoop", 1.0f);
    }

    if (base.contains ("_Filter"))
    {
        const int n = trailing;
        if (! base.startsWith ("m_bOnOff"))
            p.set ("m_bOnOff_Filter" + juce::String (n), 1.0f);
        p.set ("m_uOscRouting1_OscA", (float) n);
        p.set ("m_fFilterCutoff_Filter" + juce::String (n), 1500.0f);
        p.set ("m_fFilterReso_Filter" + juce::String (n), 30.0f);
        if (base.startsWith ("m_uFilterRouting"))
            p.set ("m_bChorusOnOff", 1.0f); // FXBus1 and the master then differ
        if (base.startsWith ("m_fFilterDrive"))
            p.set ("m_uFilterType_Filter" + juce::String (n), 10.0f); // a type with a drive stage
    }

    if (base.endsWith ("_LFO" + juce::String (trailing)) && base.contains ("LFO"))
    {
        // LFOs are heard as vibrato. At 7 Hz about three cycles fit into the render, enough for
        // shape, phase and rate to show.
        modulatePitch (p, 16, 8 + trailing);
        p.set ("m_fLFOFreq_LFO" + juce::String (trailing), 7.0f);
        if (base.startsWith ("m_uLFOTimeBeats"))
            p.set ("m_bLFOSynch_LFO" + juce::String (trailing), 1.0f);
        // The envelope choice of an LFO is tried with the LFO running per voice.
        if (base.startsWith ("m_uLFOMSEG"))
            p.set ("m_bLFOPerVoice_LFO" + juce::String (trailing), 1.0f);
    }

    if (base.contains ("_MSEG"))
    {
        const int k = trailing;
        // MSEG1 already shapes the loudness by default; the others are silent until a matrix slot
        // sends them to the pitch.
        if (k > 1 || base.startsWith ("m_uMSEGPolarity"))
            modulatePitch (p, 16, 3 + k);
        // At 50 the level still has to fall after the attack, so decay settings show.
        p.set ("m_fSustainLevel_MSEG" + juce::String (k), base.startsWith ("m_fSustainLevel") ? 100.0f : 50.0f);
        p.set ("m_fAttackTime_MSEG" + juce::String (k), 30.0f);
        if (base.contains ("Steps") || base.startsWith ("m_uMSEGTimeBeats"))
        {
            p.set ("m_bMSEGSynch_MSEG" + juce::String (k), 1.0f);
            p.set ("m_uMSEGTimeBeats_MSEG" + juce::String (k), 2.0f); // 1/64: steps of 31 ms at 120 bpm
        }
    }

    if (base.contains ("STEPSEQ"))
    {
        modulatePitch (p, 16, 13 + trailing);
        // The speed is a step length in ms: 60 gives 7.5 steps in the render.
        p.set ("m_fStepSeqSpeed_STEPSEQ" + juce::String (trailing), 60.0f);
        if (base.startsWith ("m_uStepSeqTimeBeats"))
            p.set ("m_bStepSeqSynch_STEPSEQ" + juce::String (trailing), 1.0f);
    }

    if (base.startsWith ("m_fCustomModulator"))
        modulatePitch (p, 16, 16 + trailing);

    if (base.startsWith ("m_uModMat") || base.startsWith ("m_fModMat"))
    {
        // The row is completed around the column under test, which stays at its default until the
        // move.
        const auto slot = juce::String (trailing);
        p.set ("m_fLFOFreq_LFO1", 7.0f);
        if (! base.startsWith ("m_uModMatSrce"))
            p.set ("m_uModMatSrce" + slot, 9.0f); // LFO1
        if (! base.startsWith ("m_uModMatDest"))
            p.set ("m_uModMatDest" + slot, 1.0f); // Pitch
        if (! base.startsWith ("m_fModMatVal"))
            p.set ("m_fModMatVal" + slot, 60.0f);
    }

    if (base.contains ("ARP") && base != "m_bARPOnOff")
    {
        p.set ("m_bARPOnOff", 1.0f);
        p.set ("m_fARPSpeed", 60.0f);
        if (base == "m_uARPTimeBeats")
            p.set ("m_bARPSynch", 1.0f);
    }

    // Both act when one voice passes from note to note, hence mono mode and the overlapping notes
    // of the phrase.
    if (base == "m_bLegatoMode" || base == "m_fPortamento")
        p.set ("m_uPolyMode", 0.0f);
    // Synced, an MSEG follows the host tempo; its times were set for 120 bpm.
    if (base.startsWith ("m_bMSEGSynch") && p.transport != nullptr)
        p.transport->bpm = 90.0;
    if (base == "m_fPitchMod")
        modulatePitch (p, 16, 9);
}

// A value well away from the default: the other state of a switch, another choice, or a
// continuous value 40 % of the range away. Some choices need a particular entry.
float movedValueOf (juce::RangedAudioParameter& p, const juce::String& id)
{
    // The comparison ignores case, so _Bus2 and _bus2 are both cut off. Results are normalised to
    // 0..1, as setValueNotifyingHost expects.
    const auto base = id.upToFirstOccurrenceOf ("_Bus", false, true);
    const auto plain = [&p] (float v) { return p.convertTo0to1 (v); };
    if (base.startsWith ("m_uModMatDest"))
        return plain (2.0f); // VoiceGain
    if (base.startsWith ("m_uModMatSrce"))
        return plain (9.0f); // LFO1
    if (base.startsWith ("m_uVCAEnv") || base.startsWith ("m_uLFOMSEG"))
        return plain (base.startsWith ("m_uLFOMSEG") ? 2.0f : 1.0f); // MSEG2
    if (base.startsWith ("m_uVCFEnv"))
        return plain (0.0f); // MSEG1 instead of MSEG2
    if (base == "m_uPolyMode")
        return plain (0.0f); // mono
    if (base.startsWith ("m_uOscRouting") || base.startsWith ("m_uNoiseRouting") || base.startsWith ("m_uSamplerRouting"))
        return plain (base.contains ("Routing2") ? 7.0f : 0.0f); // a second output, or none
    if (base.startsWith ("m_uFilterRouting"))
        return plain (7.0f); // Master
    if (base.startsWith ("m_uFxBusRouting"))
        return plain (0.0f);

    const float d = p.getDefaultValue();
    const int steps = p.getNumSteps();
    // Stepped parameters move a quarter of their range, but at least one step: a switch moves 1
    // step, a choice of 33 entries moves 8. If that passes the top, the move goes down instead.
    // The small tolerance accepts a sum that rounds to just above 1. Ranges with 1000 steps or
    // more count as continuous.
    if (steps >= 2 && steps < 1000)
    {
        const float stepSize = 1.0f / (float) (steps - 1);
        const float up = d + stepSize * juce::jmax (1.0f, std::round ((float) (steps - 1) * 0.25f));
        return up <= 1.0f + 1.0e-6f ? juce::jmin (1.0f, up) : d - stepSize * juce::jmax (1.0f, std::round ((float) (steps - 1) * 0.25f));
    }
    // Moving towards the far side keeps the result within 0..1: 0.1 becomes 0.5, and 0.5 becomes
    // 0.1.
    return d < 0.5f ? d + 0.4f : d - 0.4f;
}

// The second note starts while the first is held and has another velocity, so glide, legato, voice
// count and velocity all have something to act on.
const std::vector<Note> phrase { { 48, 0.0, 0.25 }, { 55, 0.1, 0.3, 80 } };

// The test parameter is the shard number, which is also the index of the first parameter visited.
struct ParameterSweep : ::testing::TestWithParam<int>
{
};
} // namespace

TEST_P (ParameterSweep, EveryParameterChangesTheSoundWhereItsPartIsOn)
{
    Player listing;
    std::vector<juce::String> ids;
    for (auto* parameter : listing.processor->getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            ids.push_back (withId->paramID);
    // A fixed count keeps the sweep from passing on a short or empty list, and makes anyone who
    // adds a parameter look here.
    ASSERT_EQ (ids.size(), 755u);

    std::map<juce::String, juce::AudioBuffer<float>> baselines; // one per patch
    juce::StringArray dead;
    for (size_t i = (size_t) GetParam(); i < ids.size(); i += shards)
    {
        const auto& id = ids[i];
        if (editorOnly.contains (id))
            continue;

        // Every render gets a fresh player, so no tail or modulator phase carries over from one
        // parameter to the next.
        Player moved;
        moved.useTransport();
        switchOnPartOf (moved, id);
        // Patches are told apart by what they change against a fresh instance.
        juce::String patch;
        for (auto* parameter : moved.processor->getParameters())
            if (parameter->getValue() != parameter->getDefaultValue())
                patch << parameter->getName (64) << "=" << parameter->getValue() << ";";
        // The tables and the sample loaded by switchOnPartOf are not parameters and leave no trace
        // in the text above. These flags keep such a patch from sharing the baseline of one
        // without them.
        patch << (int) id.containsIgnoreCase ("Osc") << (int) id.contains ("Sampler") << (int) id.contains ("WT") << (int) id.contains ("Morph");

        // Many parameters share a patch, so its unmoved render is made once and reused within the
        // shard.
        auto found = baselines.find (patch);
        if (found == baselines.end())
        {
            Player plain;
            plain.useTransport();
            switchOnPartOf (plain, id);
            found = baselines.emplace (patch, plain.play (phrase, seconds)).first;
        }

        auto* parameter = moved.parameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        // The move comes after the patch is set up and its key taken, so it overrides any value
        // switchOnPartOf gave this parameter.
        parameter->setValueNotifyingHost (movedValueOf (*parameter, id));
        // Parameters without effect are collected instead of failing at once, so one run names all
        // of the shard's.
        if (peakDifference (moved.play (phrase, seconds), found->second) < 1.0e-6f)
            dead.add (id);
    }
    EXPECT_TRUE (dead.isEmpty()) << dead.joinIntoString (", ");
}

// Range leaves out its end, giving shards 0 to 7.
INSTANTIATE_TEST_SUITE_P (Shards, ParameterSweep, ::testing::Range (0, shards));
