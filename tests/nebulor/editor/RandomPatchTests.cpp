// The random patch: what it always gives, what it keeps, what it sets, and that it plays.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "nebulor/editor/presets/ZIRKRandomPatch.h"
#include "../patch/PatchTestSupport.h"

namespace
{
// Reads a parameter in its own units. An unknown id gives NaN, which equals nothing, so a
// comparison with the expected value fails instead of matching by chance; a test for "on" reads it
// as off.
float raw (ZIRKAudioProcessor& p, const juce::String& id)
{
    auto* value = p.getParameterTree().getRawParameterValue (id);
    return value != nullptr ? value->load() : std::nanf ("");
}

// The placeholder for an unknown id matches none of the expected texts, so a renamed parameter
// shows up in the failure message.
juce::String text (ZIRKAudioProcessor& p, const juce::String& id)
{
    auto* parameter = p.getParameterTree().getParameter (id);
    return parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String ("<missing>");
}

// The default is stored normalised from 0 to 1, whereas raw gives plain units; converting makes
// the two comparable.
float defaultOf (ZIRKAudioProcessor& p, const juce::String& id)
{
    auto* parameter = p.getParameterTree().getParameter (id);
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getDefaultValue()) : std::nanf ("");
}
} // namespace

TEST (NebulorRandomPatch, EveryTextItSetsIsAChoiceOfItsParameter)
{
    patchtest::ScopedHome home;
    auto p = patchtest::makeProcessor();
    for (auto& [id, value] : ZIRKRandomPatch::textsUsed())
    {
        auto* parameter = p->getParameterTree().getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        // Sends each text to a value and back. A text that is not one of the choices ends up at
        // some other value and comes back as a different text.
        EXPECT_EQ (parameter->getText (parameter->getValueForText (value), 64), value) << id;
    }
}

TEST (NebulorRandomPatch, AlwaysAPlayableNamedPatchWithOscillatorAAndItsPositionModulation)
{
    patchtest::ScopedHome home;
    auto p = patchtest::makeProcessor();
    const auto& codes = ZIRKRandomPatch::categoryCodes();
    ASSERT_EQ (codes.size(), 28);

    std::set<juce::String> seen;
    int oscOn[4] = {};
    const int runs = 120;
    for (int seed = 1; seed <= runs; ++seed)
    {
        SCOPED_TRACE (seed);
        // The same instance is used for every seed, so each patch is laid over the one before. The
        // checks on defaults therefore also show that nothing builds up from run to run.
        ZIRKRandomPatch::generate (*p, nullptr, seed);
        const auto& record = p->getPresetData().getCurrentPreset();
        EXPECT_EQ (record.name, "Random");
        EXPECT_EQ (record.tags, "Random");
        EXPECT_TRUE (record.path.isEmpty());
        EXPECT_TRUE (codes.contains (record.category)) << record.category;
        seen.insert (record.category);

        const char* oscs[] = { "A", "B", "C", "D" };
        // Starts as true so that A has no predecessor to satisfy; for B, C and D it carries the
        // state of the oscillator before.
        bool previousOn = true;
        for (int o = 0; o < 4; ++o)
        {
            const bool on = raw (*p, juce::String ("m_bOscOnOff_Osc") + oscs[o]) > 0.5f;
            oscOn[o] += on ? 1 : 0;
            // B only with A, C only with B, D only with C.
            EXPECT_TRUE (! on || previousOn);
            previousOn = on;
            // Matrix slot o + 1 belongs to oscillator o: slot 1 goes to OscAWTPos, slot 2 to
            // OscBWTPos. An oscillator that is off must have no wavetable effect chosen.
            if (on)
                EXPECT_EQ (text (*p, "m_uModMatDest" + juce::String (o + 1)), juce::String ("Osc") + oscs[o] + "WTPos");
            else
                EXPECT_EQ (text (*p, juce::String ("m_uWTFX_Osc") + oscs[o]), "---");
        }

        // What the rules keep: master tune and volume, routings' gains, cuts.
        for (auto* id : { "m_fMasterTune", "m_fMasterVolumedB", "m_fOscCents_OscA", "m_fReverbLowcut", "m_fDecayTime_MSEG1" })
            EXPECT_FLOAT_EQ (raw (*p, id), defaultOf (*p, id)) << id;
    }
    // A is on in every run; the rest are chances, so they get wide bands. Of 120 runs B may have
    // 40 to 80, C 15 to 45 and D 5 to 25.
    EXPECT_EQ (oscOn[0], runs);
    // B about half the time, C a quarter, D an eighth.
    EXPECT_NEAR (oscOn[1], runs / 2, runs / 6);
    EXPECT_NEAR (oscOn[2], runs / 4, runs / 8);
    EXPECT_NEAR (oscOn[3], runs / 8, runs / 12);
    EXPECT_GE (seen.size(), 20u) << "the category pick covers few codes";
}

TEST (NebulorRandomPatch, CategoriesShapeTheVoice)
{
    patchtest::ScopedHome home;
    auto p = patchtest::makeProcessor();
    // Holds one bit per category seen: 1 for BA and 2 for PD. The loop ends as soon as both are
    // set, giving 3, or gives up after 400 seeds.
    int checked = 0;
    for (int seed = 1; seed <= 400 && checked < 3; ++seed)
    {
        ZIRKRandomPatch::generate (*p, nullptr, seed);
        const auto category = p->getPresetData().getCurrentPreset().category;
        if (category == "BA")
        {
            EXPECT_EQ (text (*p, "m_uPolyMode"), "Mono");
            EXPECT_EQ (text (*p, "m_bLegatoMode"), "On");
            const auto octave = text (*p, "m_iOscOct_OscA");
            EXPECT_TRUE (octave == "-1" || octave == "-2") << octave;
            checked |= 1;
        }
        else if (category == "PD")
        {
            EXPECT_EQ (text (*p, "m_uPolyMode"), "Poly32");
            EXPECT_EQ (text (*p, "m_bSamplerOnOff"), "Off");
            // All five envelopes are checked, each with its release between 2000 and 6999
            // inclusive.
            for (int i = 1; i <= 5; ++i)
            {
                const float release = raw (*p, "m_fReleaseTime_MSEG" + juce::String (i));
                EXPECT_GE (release, 2000.0f);
                EXPECT_LE (release, 6999.0f);
            }
            checked |= 2;
        }
    }
    EXPECT_EQ (checked, 3) << "no seed gave both categories";
}

TEST (NebulorRandomPatch, RendersFiniteSoundAndDiffersFromPressToPress)
{
    patchtest::ScopedHome home;
    auto p = patchtest::makeProcessor();
    p->setPlayConfigDetails (0, 2, 48000.0, 512);
    p->prepareToPlay (48000.0, 512);

    const auto a = ZIRKRandomPatch::freshSeed();
    const auto b = ZIRKRandomPatch::freshSeed();
    EXPECT_NE (a, b) << "two presses within a second gave the same seed";

    ZIRKRandomPatch::generate (*p, nullptr, a);
    juce::AudioBuffer<float> buffer (2, 512);
    double energy = 0.0;
    bool finite = true;
    // 60 blocks of 512 samples are 30720 samples, 0.64 seconds at 48 kHz. The note starts in the
    // second block, after one block without any note, and is never released, so a slow attack has
    // the rest of that time to be heard.
    for (int block = 0; block < 60; ++block)
    {
        buffer.clear();
        juce::MidiBuffer midi;
        if (block == 1)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 110), 0);
        p->processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
            {
                const float s = buffer.getSample (c, i);
                // Once false it stays false, so one bad sample anywhere fails the test. A NaN
                // would also spoil the energy sum, which is why the two are checked separately.
                finite = finite && std::isfinite (s);
                energy += (double) s * s;
            }
    }
    p->releaseResources();
    EXPECT_TRUE (finite);
    EXPECT_GT (energy, 0.0);
}
