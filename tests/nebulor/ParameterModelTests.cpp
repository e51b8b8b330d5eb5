/*
 * Builds one real processor and checks the parameter list a host would see, together with the
 * bookkeeping tied to it: order, names, ranges, defaults, modulation destinations and the engine's
 * pointers to live values. The processor is created once and shared by the tests of the suite, so
 * a test that changes a value sets it back to its default before it ends. Expected positions come
 * from the shared order lists, with the effect bus blocks worked out from their sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "nebulor/NebulorParameterOrder.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/engine/ZIRKNameTables.h"

namespace
{
using namespace nebulororder;

// Each bus has 119 parameters of its own plus 2 and 9 added later, which makes 130. The total is
// 303 + 3 * 130 + 5 + 57 = 755, so a parameter added to a bus raises it by three.
constexpr int perBusOwn = 119;
constexpr int perBusTotal = 130;
constexpr int totalCount = 755;

juce::String idAt (juce::AudioProcessor& p, int index)
{
    // juce::Array returns a null pointer for an index outside the list, and the cast passes null
    // on. Both that case and a parameter without an id end in an empty string, which matches no
    // expected id.
    auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p.getParameters()[index]);
    return withId != nullptr ? withId->paramID : juce::String();
}

// The processor is static, so its state carries over from one test to the next.
struct NebulorParameters : public ::testing::Test
{
    static void SetUpTestSuite() { processor = std::make_unique<ZIRKAudioProcessor>(); }
    // Destroys the processor when the suite ends rather than during the destruction of statics at
    // program exit.
    static void TearDownTestSuite() { processor.reset(); }

    // Returns a reference, so a missing id cannot be reported as null. It throws with the id in
    // the message instead, and the test framework turns that into a failure of the running test.
    static juce::RangedAudioParameter& param (const juce::String& id)
    {
        auto* p = processor->getParameterTree().getParameter (id);
        if (p == nullptr)
            throw std::runtime_error (("missing parameter " + id).toStdString());
        return *p;
    }

    static std::unique_ptr<ZIRKAudioProcessor> processor;
};

// Stays null until SetUpTestSuite() fills it, so it must not be used while statics are being
// initialised.
std::unique_ptr<ZIRKAudioProcessor> NebulorParameters::processor;
} // namespace

TEST_F (NebulorParameters, HostListHasTheBuildersInTheirOrder)
{
    auto& p = *processor;
    // Checked first and as an assertion, because the index arithmetic below only makes sense for a
    // list of this exact length.
    ASSERT_EQ (p.getParameters().size(), totalCount);

    // Stops at the first mismatch, since one inserted parameter would shift and fail every
    // position after it. The message counts from 1, the index from 0.
    for (int i = 0; i < mainCount; ++i)
        ASSERT_EQ (idAt (p, i), juce::String (mainBuilderIds[i])) << "position " << i + 1;

    const auto lfoMseg = lfoEnvelopeIds();
    // The three bus blocks end at 303 + 3 * 119 = 660, where these five begin.
    for (int i = 0; i < lfoMseg.size(); ++i)
        EXPECT_EQ (idAt (p, 660 + i), lfoMseg[i]);

    const auto late = laterBuilderIds();
    ASSERT_EQ (late.size(), 57);
    // Five LFO ids from 660 and then two parameters for each of three buses put the start at 660 +
    // 5 + 6 = 671.
    for (int i = 0; i < late.size(); ++i)
        EXPECT_EQ (idAt (p, 671 + i), late[i]) << "position " << 672 + i;
}

TEST_F (NebulorParameters, BussesRepeatBusOneWithSuffixPrefixAndNoDestination)
{
    auto& p = *processor;
    ASSERT_EQ (p.getParameters().size(), totalCount);

    // Describes bus 1's share of a block; the shares of buses 2 and 3 follow directly behind it.
    struct Block { int firstIndex; int count; };
    // Each bus: own parameters, two later-added ones, nine compatibility ones.
    const Block blocks[] = { { 303, perBusOwn }, { 665, 2 }, { 728, 9 } };
    // The distance between the same parameter on neighbouring buses equals the number of
    // parameters per bus in that block. The first own parameter thus sits at 303, 422 and 541, and
    // the first compatibility one at 728, 737 and 746.
    const int busStride[] = { perBusOwn, 2, 9 };

    int busOneCount = 0;
    for (int b = 0; b < 3; ++b)
        for (int i = 0; i < blocks[b].count; ++i)
        {
            const int index1 = blocks[b].firstIndex + i;
            auto* busOne = dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[index1]);
            ASSERT_NE (busOne, nullptr);
            EXPECT_FALSE (busOne->paramID.contains ("_bus")) << busOne->paramID;
            EXPECT_TRUE (busOne->getName (100).startsWith ("FXBUS 1 ")) << busOne->paramID;
            ++busOneCount;

            for (int bus = 2; bus <= 3; ++bus)
            {
                auto* other = dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[index1 + (bus - 1) * busStride[b]]);
                ASSERT_NE (other, nullptr);
                EXPECT_EQ (other->paramID, busOne->paramID + "_bus" + juce::String (bus));
                const auto prefix = "FXBUS " + juce::String (bus) + " ";
                // The prefixes of all buses are 8 characters long, so swapping the prefix of the
                // bus 1 name must give the other bus's name exactly, with the cut to 31 characters
                // falling at the same place.
                EXPECT_EQ (other->getName (100), busOne->getName (100).replaceSection (0, prefix.length(), prefix));
                EXPECT_EQ (other->getName (100).length(), busOne->getName (100).length());
                EXPECT_EQ (other->getDefaultValue(), busOne->getDefaultValue());
                // 0 means no modulation destination. Only bus 1's copy may hold one here,
                // otherwise two parameters would claim the same number.
                EXPECT_EQ (p.getParameterIdToModDestination().at (other->paramID), 0) << other->paramID;
            }
        }
    EXPECT_EQ (busOneCount, perBusTotal);

    // The reverb's dry/wet: named with the prefix and cut to 31 characters; only bus 1's is a destination.
    auto& reverb = param ("m_fReverbDryWet");
    // The prefix takes 8 of the 31 characters, which leaves the first 23 of the full text: "Reverb
    // dry / wet (no ef".
    EXPECT_EQ (reverb.getName (100), "FXBUS 1 " + juce::String ("Reverb dry / wet (no effect - full effect)").substring (0, 23));
    EXPECT_EQ (p.getParameterIdToModDestination().at ("m_fReverbDryWet"), 172);
    // Compares addresses: the record must point at the very parameter object the tree holds, not
    // at an equal one.
    EXPECT_EQ (p.getModDestinationRecord (172).parameter, &reverb);
    EXPECT_TRUE (param ("m_fReverbDryWet_bus2").getName (100).startsWith ("FXBUS 2 Reverb dry"));
    EXPECT_TRUE (param ("m_fCombLevel_bus3").getName (100).startsWith ("FXBUS 3 "));
}

TEST_F (NebulorParameters, SampleFactsPerBuilder)
{
    struct Fact
    {
        // A null name or label means that it is not checked for this row. The index counts from 0,
        // def is in the parameter's own unit, and text is what the default displays as.
        const char* id; int index; const char* name; const char* label; float def; const char* text;
        bool discrete, automatable, meta;
    };
    const Fact facts[] = {
        { "m_fMasterVolumedB", 0, "Master volume in dB. Parameter ", nullptr, 0.0f, "0", false, true, false },
        { "m_fPortamento", 1, "Portamento time in ms - availab", nullptr, 0.0f, "0", false, true, false },
        { "m_fMasterTune", 2, nullptr, nullptr, 440.0f, "440", false, true, false },
        { "m_fWheelSensitivity", 3, nullptr, nullptr, 50.0f, "50", false, true, false },
        { "m_uPolyMode", 6, "Poly mode: Mono mode, Poly4 mod", nullptr, 2.0f, "Poly16", true, true, false },
        { "m_bLegatoMode", 7, nullptr, nullptr, 1.0f, "On", true, true, false },
        { "m_bOscOnOff_OscA", 12, "OSC A Switch oscillator bank on", "Switch oscillator bank on / off", 1.0f, "On", true, true, false },
        { "m_uOscRouting1_OscA", 13, nullptr, "Oscillator routing 1", 4.0f, "FXBus1", true, true, false },
        { "m_bOscRetrigOnOff_OscA", 27, "OSC A Random phase offeset for ", nullptr, 1.0f, "On", true, true, false },
        { "m_uVCAEnv_OscB", 45, nullptr, "OSC B Envelope used as VCA envelope", 0.0f, "MSEG1", true, true, false },
        { "m_bOscOnOff_OscD", 63, nullptr, nullptr, 0.0f, "Off", true, true, false },
        { "m_iOscOct_OscD", 73, nullptr, nullptr, 0.0f, "0", true, true, false },
        { "m_uNoiseType", 83, "Noise Type of generation", "Type", 0.0f, "White", true, true, false },
        { "m_fNoiseHighCut", 89, nullptr, nullptr, 18000.0f, "18000", false, true, false },
        { "m_uSamplerRootKey", 95, "Sampler Root key", nullptr, 60.0f, "c3", true, true, false },
        { "m_bSamplerPoly", 101, nullptr, "Play sample in polyphonic or monophonic mode", 1.0f, "On", true, true, false },
        { "m_uFilterType_Filter1", 107, nullptr, nullptr, 0.0f, "DQF LPF 12", true, true, false },
        { "m_uFilterType_Filter2", 119, nullptr, nullptr, 4.0f, "DQF HPF 12", true, true, false },
        { "m_uFilterType_Filter3", 131, nullptr, nullptr, 6.0f, "DQF LDF 12", true, true, false },
        { "m_uVCFEnv_Filter3", 136, nullptr, "Envelope used as filter 3 envelope", 1.0f, "MSEG2", true, true, false },
        { "m_fFilterCutoff_Filter1", 108, "Filter 1 Cutoff (hz)", nullptr, 28000.0f, "28000", false, true, false },
        { "m_fLFOFreq_LFO1", 140, "LFO 1 Frequency (overridden whe", nullptr, 2.0f, "2", false, true, false },
        { "m_uLFOPolarity_LFO1", 142, nullptr, "LFO 1 Polarity(unipolar, bipolar)", 1.0f, "Bipolar", false, true, false },
        { "m_uLFOPolarity_LFO2", 151, nullptr, "LFO 2 Polarity (unipolar, bipolar)", 1.0f, "Bipolar", false, true, false },
        { "m_fLFORamp_LFO3", 161, "LFO 3 Ramp beats", "LFO 3 ramp beats", 1.0f, "1", false, true, false },
        { "m_bLFORetrigOnOff_LFO1", 146, "LFO 1 Retrigger oscillator with", nullptr, 1.0f, "On", true, true, false },
        { "m_uLFOTimeBeats_LFO5", 184, nullptr, "Time (DAW)", 10.0f, "1", true, true, false },
        { "m_uMSEGPolarity_MSEG1", 185, nullptr, nullptr, 0.0f, "Unipolar", false, true, false },
        { "m_fAttackTime_MSEG4", 201, "MSEG 4 Aattack time", "MSEG 4 Attack time", 1.0f, "1", false, true, false },
        { "m_fGlide_STEPSEQ2", 216, "StepSeq 2 Glide mode time step ", nullptr, 25.0f, "25", false, true, false },
        { "m_fStepSeqSpeed_STEPSEQ3", 220, nullptr, "StepSeq speed (ms per step))", 250.0f, "250", false, true, false },
        { "m_uARPMode", 226, "Arpeggiator Mode", nullptr, 0.0f, "Poly", true, true, false },
        { "m_fModMatVal10", 271, "ModMatrix Value 10 (negative ef", nullptr, 0.0f, "0", false, true, false },
        { "m_uModMatDest16", 261, "ModMatrix Destination 16", nullptr, 0.0f, "---", true, true, false },
        { "m_iWavWTPos", 294, nullptr, nullptr, 32.0f, "32", true, false, true },
        { "m_iWAVScale", 296, nullptr, nullptr, 1.0f, "1", true, false, true },
        { "m_fMBMonoFrequency", 297, "FXBUS 1 Multi band mono frequen", nullptr, 0.0f, "0", false, true, false },
        { "m_uFxBusRouting_Bus3", 302, "FXBUS 3 Routing", "Effect bus 3 routing", 3.0f, "Master", true, true, false },
        { "m_uLFOMSEG_LFO1", 660, "MSEG Envelope for LFO 1", nullptr, 0.0f, "--", true, true, false },
        { "m_uModMatPolarity1", 671, "ModMatrix 1 Polarity (unipolar,", nullptr, 1.0f, "Bipolar", false, true, false },
        { "m_bMSEGPerVoice_MSEG1", 687, "MSEG 1 Seperate MSEG per voice ", nullptr, 1.0f, "On", true, true, false },
        { "m_uMSEGTimeBeats_MSEG5", 713, nullptr, "Time (DAW)", 10.0f, "1", true, true, false },
        { "m_fAttackSteps_MSEG2", 696, nullptr, "MSEG 2 Attack steps", 0.0f, "0", false, true, false },
        { "m_fSamplerGrainInteronset", 725, nullptr, nullptr, 1.0f, "Off", false, true, false },
        { "m_fSamplerGrainShape", 727, "Sampler Grain shape", nullptr, 0.0f, "0", false, true, false },
    };

    for (auto& f : facts)
    {
        SCOPED_TRACE (f.id);
        auto& p = param (f.id);
        EXPECT_EQ (p.getParameterIndex(), f.index);
        if (f.name != nullptr)
        {
            EXPECT_EQ (p.getName (1000), juce::String (f.name));
        }
        EXPECT_LE (p.getName (1000).length(), 31);
        if (f.label != nullptr)
        {
            EXPECT_EQ (p.getLabel(), juce::String (f.label));
        }
        // The default is stored normalised, so it is converted back to its own unit first. The
        // comparison allows for float rounding, which a skewed range makes likely.
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getDefaultValue()), f.def);
        EXPECT_EQ (p.getText (p.getDefaultValue(), 1000), juce::String (f.text));
        EXPECT_EQ (p.isDiscrete(), f.discrete);
        EXPECT_EQ (p.isAutomatable(), f.automatable);
        EXPECT_EQ (p.isMetaParameter(), f.meta);
        // Holds for the on/off parameters too: they are discrete but do not report themselves as
        // boolean.
        EXPECT_FALSE (p.isBoolean());
        // The tolerance grows with the value, from 0.0001 for defaults up to 1 to 2.8 for the
        // 28000 Hz cutoff, because the live value has also been through the normalised form.
        EXPECT_NEAR (processor->getParameterTree().getRawParameterValue (f.id)->load(), f.def, 1.0e-4f * std::max (1.0f, std::abs (f.def)));
    }

    // Ranges that are not table-bound or that carry a skew.
    EXPECT_EQ (param ("m_iNumOscs_OscA").getNormalisableRange().start, 1.0f);
    EXPECT_EQ (param ("m_iNumOscs_OscA").getNormalisableRange().end, 24.0f);
    // The upper end is the last index of the name table: 212 destinations give 211, and 62 filter
    // types give 61 below. A longer table needs a longer range.
    EXPECT_EQ (param ("m_uModMatDest1").getNormalisableRange().end, 211.0f);
    EXPECT_EQ (param ("m_uFilterType_Filter1").getNormalisableRange().end, 61.0f);
    auto& highCut = param ("m_fNoiseHighCut");
    // A skew of 1.3 maps the midpoint to 0.5 to the power 1 / 1.3, about 0.587, so the result is
    // near 10768 Hz. Without skew it would be 9250.
    EXPECT_NEAR (highCut.convertFrom0to1 (0.5f), 500.0f + 17500.0f * std::pow (0.5f, 1.0f / 1.3f), 0.01f);
    EXPECT_LT (param ("m_fNoiseLowCut").convertFrom0to1 (0.5f), 2000.0f);
}

TEST_F (NebulorParameters, BuilderTotalsAndUniqueShortNames)
{
    auto& params = processor->getParameters();
    int discrete = 0, withDestination = 0;
    std::set<juce::String> names;
    const auto& destinations = processor->getParameterIdToModDestination();
    for (int i = 0; i < mainCount; ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        discrete += p->isDiscrete() ? 1 : 0;
        // at() throws for an id that is not in the map, so a parameter without a destination still
        // needs an entry with 0.
        withDestination += destinations.at (p->paramID) > 0 ? 1 : 0;
        names.insert (p->getName (1000));
    }
    EXPECT_EQ (discrete, 141);
    EXPECT_EQ (withDestination, 109);
    // Cutting to 31 characters could make two long names equal. The set keeps one copy of equal
    // names, so a full count proves that they differ.
    EXPECT_EQ ((int) names.size(), mainCount);
}

TEST_F (NebulorParameters, DestinationBookkeepingFollowsTheDestinationTable)
{
    auto& p = *processor;
    const auto& byDestination = p.getModDestinationToParameterId();
    // Both containers must have an entry for each parameter. This one allows repeated keys, since
    // all parameters without a destination share the key 0.
    EXPECT_EQ ((int) byDestination.size(), p.getParameters().size());
    EXPECT_EQ ((int) p.getParameterIdToModDestination().size(), p.getParameters().size());

    // Destinations 1..211 each belong to one parameter, whose record holds its range and id.
    for (int d = 1; d < modMatrixDestinationNames.size(); ++d)
    {
        SCOPED_TRACE (modMatrixDestinationNames[d]);
        // An assertion, because the iterator from find() is dereferenced right after it. A count
        // of 2 would mean that two parameters claim the same destination.
        ASSERT_EQ (byDestination.count (d), 1u);
        const auto id = byDestination.find (d)->second;
        const auto& record = p.getModDestinationRecord (d);
        ASSERT_NE (record.parameter, nullptr);
        EXPECT_EQ (record.parameter->paramID, id);
        EXPECT_EQ (juce::String (record.parameterId), id);
        // The range in the record has to equal the parameter's exactly, so no tolerance is used.
        EXPECT_EQ (record.start, record.parameter->getNormalisableRange().start);
        EXPECT_EQ (record.end, record.parameter->getNormalisableRange().end);
        EXPECT_EQ (record.skew, record.parameter->getNormalisableRange().skew);
    }
    // The loop above only shows that the map and the records agree with each other, and two
    // swapped destinations would pass it. These rows tie single numbers to known ids.
    const std::pair<int, const char*> samples[] = {
        { 1, "m_fPitchMod" }, { 11, "m_fOscDetune_OscA" }, { 39, "m_fOscMorph_OscD" }, { 56, "m_fAttackTime_MSEG5" },
        { 62, "m_fReleaseSteps_MSEG1" }, { 74, "m_fReleaseSteps_MSEG5" }, { 75, "m_fSamplerCents" },
        { 86, "m_fFilterCutoff_Filter1" }, { 104, "m_fFilterGain_Filter3" }, { 105, "m_fARPSpeed" },
        { 182, "m_fMBMonoFrequency_Bus3" }, { 198, "m_fModMatVal16" }, { 203, "m_fSamplerGrainInteronset" },
        { 144, "m_fCombLevel" }, { 211, "m_fWaveshaperGain" },
    };
    for (auto& [d, id] : samples)
        EXPECT_EQ (byDestination.find (d)->second, juce::String (id)) << d;

    // Under 0: every parameter without a destination, in creation order; the record keeps the last one.
    const auto none = byDestination.equal_range (0);
    juce::String previous;
    // Starts below 0 so that a parameter at index 0 would count as rising too.
    int lastIndex = -1, count = 0;
    for (auto it = none.first; it != none.second; ++it, ++count)
    {
        const int index = p.getParameterTree().getParameter (it->second)->getParameterIndex();
        EXPECT_GT (index, lastIndex) << it->second;
        lastIndex = index;
        previous = it->second;
    }
    // With 211 destinations used once each, 755 - 211 = 544 parameters remain under 0.
    EXPECT_EQ (count, p.getParameters().size() - 211);
    // Record 0 is shared by all of them, so it is no guide to any single parameter; it names just
    // the last one entered.
    EXPECT_EQ (juce::String (p.getModDestinationRecord (0).parameterId), previous);
}

TEST_F (NebulorParameters, ParamStatePointsAtEveryLiveValue)
{
    auto* state = processor->getEngine().getParamState();
    ASSERT_NE (state, nullptr);

    // A set drops repeats, so reaching the full member count below proves that no two members
    // share a live value, as a copied id would cause.
    std::set<std::atomic<float>*> pointers;
    for (auto* pointer : *state)
    {
        EXPECT_NE (pointer, nullptr);
        pointers.insert (pointer);
    }
    EXPECT_EQ ((int) pointers.size(), CZIRKParamState::numMembers);

    auto& tree = processor->getParameterTree();
    // Distinct pointers could still be attached to the wrong members, so a few are compared with
    // the tree by id.
    EXPECT_EQ (state->m_fMasterVolumedB, tree.getRawParameterValue ("m_fMasterVolumedB"));
    EXPECT_EQ (state->m_uModMatPolarity16, tree.getRawParameterValue ("m_uModMatPolarity16"));
    EXPECT_EQ (state->m_iWAVScale, tree.getRawParameterValue ("m_iWAVScale"));
    EXPECT_EQ (state->m_fSamplerGrainShape, tree.getRawParameterValue ("m_fSamplerGrainShape"));

    // A host change is seen through the pointer at once, in the parameter's own unit.
    auto& tune = param ("m_fMasterTune");
    // The host side works with normalised values, so 460 is converted first; the engine then reads
    // 460 itself, not the fraction.
    tune.setValueNotifyingHost (tune.convertTo0to1 (460.0f));
    EXPECT_FLOAT_EQ (state->m_fMasterTune->load(), 460.0f);
    // Puts the default back, because the tests after this one use the same processor.
    tune.setValueNotifyingHost (tune.getDefaultValue());
}

// Every choice parameter: text of each index reads back to that index (a repeated text to its
// first index); unknown text falls to the range start; out-of-range host values clamp.
TEST_F (NebulorParameters, ChoiceTextsRoundTripAndBadInputClamps)
{
    int choices = 0;
    for (auto* raw : processor->getParameters())
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (raw);
        ASSERT_NE (p, nullptr);
        if (! p->paramID.startsWith ("m_u"))
            continue;
        ++choices;
        SCOPED_TRACE (p->paramID);
        const auto& range = p->getNormalisableRange();
        // Holds the texts in index order, repeats included, so that position k always stands for
        // value start + k.
        juce::StringArray seen;
        for (int i = (int) range.start; i <= (int) range.end; ++i)
        {
            const auto text = p->getText (p->convertTo0to1 ((float) i), 100);
            EXPECT_TRUE (text.isNotEmpty()) << i;
            // With a start of 0, a text met at 0 and again at 1 is expected to read back as 0 both
            // times, while a text met for the first time must return its own index.
            const float expected = seen.contains (text) ? (float) seen.indexOf (text) + range.start : (float) i;
            seen.add (text);
            EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getValueForText (text)), expected) << text;
        }
        // The name table lookups answer -1 for an unknown text, and the conversion to a normalised
        // value limits that to the lower end of the range.
        EXPECT_EQ (p->convertFrom0to1 (p->getValueForText ("no such entry")), range.start);
    }
    // Guards the loop itself: if the id prefix matched nothing, the checks above would pass
    // without having tested anything.
    EXPECT_GT (choices, 100);

    auto& tune = param ("m_fMasterTune");
    auto* live = processor->getParameterTree().getRawParameterValue ("m_fMasterTune");
    // Normalised values beyond 0 to 1 land on the ends of the range: 1.5 gives 480 and -0.5 gives
    // 400.
    tune.setValueNotifyingHost (1.5f);
    EXPECT_EQ (live->load(), 480.0f);
    tune.setValueNotifyingHost (-0.5f);
    EXPECT_EQ (live->load(), 400.0f);
    auto& routing = param ("m_uFxBusRouting");
    // 7 is taken as a normalised value, not as an entry number, so it is limited to 1 and selects
    // the last entry, 3.
    routing.setValueNotifyingHost (7.0f);
    EXPECT_EQ (processor->getParameterTree().getRawParameterValue ("m_uFxBusRouting")->load(), 3.0f);
    tune.setValueNotifyingHost (tune.getDefaultValue());
    routing.setValueNotifyingHost (routing.getDefaultValue());
}
