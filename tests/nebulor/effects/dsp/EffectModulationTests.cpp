#include "EffectTestRig.h"

#include "nebulor/effects/CModDelayModule.h"
#include "nebulor/effects/CZIRKChorus.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "support/AllocationCounter.h"

#include <vector>

using namespace effecttest;

namespace
{
constexpr int hostRate = 44100;
constexpr int modWheelSource = 3;

// A rig whose mod wheel, a constant source, drives matrix slot 1.
struct MatrixRig : Rig
{
    CZIRKSettings& settings() { return processor->getEngine().getSettings(); }

    // Wheel fully up with a bipolar full amount moves the destination to the end of its range.
    void routeWheel (int destination, float amount = 100.0f, int slot = 1)
    {
        set (ZIRKModMatrixSlot::sourceId (slot), (float) modWheelSource);
        set (ZIRKModMatrixSlot::destinationId (slot), (float) destination);
        set (ZIRKModMatrixSlot::valueId (slot), amount);
        set (ZIRKModMatrixSlot::polarityId (slot), 1.0f);
        set (ZIRKModMatrixSlot::curveId (slot), 0.0f);
        settings().modWheel.store (127);
        settings().updateModMatrixRouting();
    }

    float rangeEnd (const juce::String& id)
    {
        return processor->getParameterTree().getParameter (id)->getNormalisableRange().end;
    }
};

struct GainCase
{
    int effect;
    bool oversampled;
    const char* onOff;
    const char* dryWet; // set to 0, so only the gain shapes the output
    const char* gain;   // set to 50; the matrix moves it to the end of its range
    int destination;
};

const std::vector<GainCase> gainCases {
    { CZIRKFXBus::reverb, false, "m_bReverbOnOff", "m_fReverbDryWet", "m_fReverbGain", 179 },
    { CZIRKFXBus::stereoDelay, false, "m_bDelayOnOff", "m_fDelayWet", "m_fDelayGain", 171 },
    { CZIRKFXBus::chorus, false, "m_bChorusOnOff", "m_fChorusDryWet", "m_fChorusGain", 110 },
    { CZIRKFXBus::distortion, true, "m_bDistortionOnOff", "m_fDistDryWet", "m_fDistGain", 135 },
    { CZIRKFXBus::waveshaper, true, "m_bWaveshaperOnOff", "m_fWaveshaperDryWet", "m_fWaveshaperGain", 211 },
    { CZIRKFXBus::bitcrush, true, "m_bBitcrushOnOff", "m_fBitcrushDryWet", "m_fBitcrushGain", 141 },
    { CZIRKFXBus::combFilter, true, "m_bCombOnOff", "m_fCombDryWet", "m_fCombGain", 146 },
    { CZIRKFXBus::phaser, false, "m_bPhaserOnOff", "m_fPhaserDryWet", "m_fPhaserGain", 115 },
    { CZIRKFXBus::flanger, false, "m_bFlangerOnOff", "m_fFlangerDryWet", "m_fFlangerGain", 121 },
    { CZIRKFXBus::formantFilter, false, "m_bFormantOnOff", "m_fFormantDryWet", "m_fFormantGain", 151 },
    { CZIRKFXBus::atomizer, false, "m_bAtomizerOnOff", "m_fAtomizerDryWet", "m_fAtomizerGain", 129 },
    { CZIRKFXBus::equalizer, false, "m_bEQOnOff", nullptr, "m_fEQGain", 106 },
};

// Runs a case on a fresh rig and returns output / input of a sine after the ramps settled.
double dryFactor (const GainCase& c, int destination, int block)
{
    MatrixRig rig;
    if (destination > 0)
        rig.routeWheel (destination);
    auto& fx = rig.effect (c.effect);
    if (c.dryWet != nullptr)
        rig.set (c.dryWet, 0.0f);
    rig.set (c.gain, 50.0f);
    rig.set (c.onOff, 1.0f);
    Rig::prepare (fx, hostRate, c.oversampled, block);
    for (int k = 0; k < 8; ++k) // fade and every ramp (the comb ramps 150 ms), also oversampled
        Rig::settleFade (fx);

    auto b = sine (4096, 440.0, hostRate, 0.25f);
    const auto in = sine (4096, 440.0, hostRate, 0.25f);
    for (int start = 0; start < b.getNumSamples(); start += block)
    {
        juce::AudioBuffer<float> part (b.getArrayOfWritePointers(), 2, start, block);
        Rig::run (fx, part);
    }
    return rms (b, 0, 1024, 4096) / rms (in, 0, 1024, 4096);
}
} // namespace

// Each effect's output gain is read through its matrix destination: with the wheel routed the
// dry path is scaled by the end of the gain range instead of the parameter's 50 %.
TEST (EffectModulation, RoutedGainDestinationsScaleTheOutput)
{
    for (const auto& c : gainCases)
    {
        SCOPED_TRACE (c.gain);
        MatrixRig probe;
        const double expected = probe.rangeEnd (c.gain) * 0.01;
        EXPECT_NEAR (dryFactor (c, 0, 512), 0.5, 2.0e-3);
        EXPECT_NEAR (dryFactor (c, c.destination, 512), expected, 2.0e-3 * expected);
        // A slot on some other destination leaves the gain alone.
        EXPECT_NEAR (dryFactor (c, c.destination == 110 ? 109 : 110, 512), 0.5, 2.0e-3);
    }
}

// Modulation reaches an effect on the second bus through the same destination numbers.
TEST (EffectModulation, SecondBusReadsTheSameDestinations)
{
    MatrixRig rig;
    rig.routeWheel (110);
    auto& fx = rig.effect (CZIRKFXBus::chorus, 1);
    rig.set ("m_fChorusDryWet_bus2", 0.0f);
    rig.set ("m_fChorusGain_bus2", 50.0f);
    rig.set ("m_bChorusOnOff_bus2", 1.0f);
    Rig::prepare (fx, hostRate, false, 512);
    Rig::settleFade (fx);
    auto b = constant (512, 0.25f, 0.25f);
    Rig::run (fx, b);
    EXPECT_NEAR (b.getSample (0, 511), 0.25f * rig.rangeEnd ("m_fChorusGain") * 0.01f, 1.0e-4f);
}

// Band gains, crossovers, dry/wet, vowels and the LFO rates: a routed slot changes the sound.
TEST (EffectModulation, RoutedNonGainDestinationsChangeTheOutput)
{
    struct Case
    {
        int effect;
        bool oversampled;
        std::vector<std::pair<const char*, float>> settings;
        int destination;
        float amount;
    };
    const std::vector<Case> cases {
        { CZIRKFXBus::compressor, false, { { "m_bMBCompOffOn", 1.0f } }, 154, 50.0f },        // low makeup
        { CZIRKFXBus::compressor, false, { { "m_bMBCompOffOn", 1.0f } }, 153, 50.0f },        // low crossover
        { CZIRKFXBus::limiterGate, false, { { "m_bLimiterOffOn", 1.0f } }, 166, 50.0f },      // makeup
        { CZIRKFXBus::chorus, false, { { "m_bChorusOnOff", 1.0f }, { "m_fChorusDryWet", 0.0f } }, 107, 100.0f },
        { CZIRKFXBus::phaser, false, { { "m_bPhaserOnOff", 1.0f } }, 114, 100.0f },           // LFO rate
        { CZIRKFXBus::flanger, false, { { "m_bFlangerOnOff", 1.0f } }, 117, 100.0f },         // delay
        { CZIRKFXBus::formantFilter, false, { { "m_bFormantOnOff", 1.0f } }, 148, 100.0f },   // first vowel
        { CZIRKFXBus::reverb, false, { { "m_bReverbOnOff", 1.0f } }, 176, -100.0f },          // size
        { CZIRKFXBus::reverb, false, { { "m_bReverbOnOff", 1.0f } }, 172, -100.0f },          // dry/wet
        { CZIRKFXBus::stereoDelay, false, { { "m_bDelayOnOff", 1.0f } }, 167, -100.0f },      // dry/wet
        { CZIRKFXBus::bitcrush, true, { { "m_bBitcrushOnOff", 1.0f } }, 138, -100.0f },       // bit depth
        { CZIRKFXBus::combFilter, true, { { "m_bCombOnOff", 1.0f } }, 143, 100.0f },          // frequency
        { CZIRKFXBus::distortion, true, { { "m_bDistortionOnOff", 1.0f } }, 133, 100.0f },    // drive
        { CZIRKFXBus::waveshaper, true, { { "m_bWaveshaperOnOff", 1.0f } }, 210, 100.0f },    // drive
        { CZIRKFXBus::atomizer, false, { { "m_bAtomizerOnOff", 1.0f } }, 125, 100.0f },       // harmonics
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.destination);
        std::vector<float> outputs[2];
        for (int routed = 0; routed < 2; ++routed)
        {
            MatrixRig rig;
            if (routed == 1)
                rig.routeWheel (c.destination, c.amount);
            auto& fx = rig.effect (c.effect);
            for (auto& [id, value] : c.settings)
                rig.set (id, value);
            Rig::prepare (fx, hostRate, c.oversampled, 512);
            Rig::settleFade (fx);
            auto b = sine (8192, 220.0, hostRate, 0.2f);
            Rig::run (fx, b);
            ASSERT_TRUE (allFinite (b, 10.0f));
            outputs[routed].assign (b.getReadPointer (0), b.getReadPointer (0) + 8192);
        }
        double difference = 0.0;
        for (size_t i = 4096; i < 8192; ++i)
            difference += std::abs (outputs[0][i] - outputs[1][i]);
        EXPECT_GT (difference / 4096.0, 1.0e-4);
    }
}

// The matrix reads per sample stay free of heap allocations with every effect routed.
TEST (EffectModulation, RoutedReadsAllocateNothing)
{
    MatrixRig rig;
    struct Case { int effect; const char* onOff; int destination; };
    const Case cases[] = {
        { CZIRKFXBus::equalizer, "m_bEQOnOff", 106 },          { CZIRKFXBus::chorus, "m_bChorusOnOff", 108 },
        { CZIRKFXBus::phaser, "m_bPhaserOnOff", 114 },         { CZIRKFXBus::flanger, "m_bFlangerOnOff", 117 },
        { CZIRKFXBus::atomizer, "m_bAtomizerOnOff", 125 },     { CZIRKFXBus::distortion, "m_bDistortionOnOff", 133 },
        { CZIRKFXBus::bitcrush, "m_bBitcrushOnOff", 137 },     { CZIRKFXBus::combFilter, "m_bCombOnOff", 143 },
        { CZIRKFXBus::formantFilter, "m_bFormantOnOff", 148 }, { CZIRKFXBus::compressor, "m_bMBCompOffOn", 153 },
        { CZIRKFXBus::limiterGate, "m_bLimiterOffOn", 164 },   { CZIRKFXBus::stereoDelay, "m_bDelayOnOff", 169 },
        { CZIRKFXBus::reverb, "m_bReverbOnOff", 173 },         { CZIRKFXBus::waveshaper, "m_bWaveshaperOnOff", 208 },
    };
    int slot = 1;
    for (const auto& c : cases)
        rig.routeWheel (c.destination, 30.0f, slot++);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.onOff);
        auto& fx = rig.effect (c.effect);
        rig.set (c.onOff, 1.0f);
        const bool oversampled = c.effect == CZIRKFXBus::distortion || c.effect == CZIRKFXBus::bitcrush
                                 || c.effect == CZIRKFXBus::combFilter || c.effect == CZIRKFXBus::waveshaper;
        Rig::prepare (fx, hostRate, oversampled, 512);
        auto b = sine (512, 440.0, hostRate, 0.3f);
        Rig::run (fx, b); // first block after prepare
        juce::MidiBuffer midi;
        testsupport::ScopedAllocationCounter counter;
        for (int k = 0; k < 8; ++k)
            fx.processBlock (b, midi, 512);
        EXPECT_EQ (counter.allocations(), 0u);
    }
}

// The right module's LFO runs inverted: the left and right sweeps move in opposite directions.
TEST (ChorusModulation, LeftAndRightSweepsMoveOppositeWays)
{
    Rig rig;
    auto& fx = dynamic_cast<CZIRKChorus&> (rig.effect (CZIRKFXBus::chorus));
    rig.set ("m_fChorusRate_hz", 2.0f);
    rig.set ("m_bChorusOnOff", 1.0f);
    Rig::prepare (fx, 48000, false, 1);
    EXPECT_FALSE (fx.getModule (0).isLFOInverted());
    EXPECT_FALSE (fx.getModule (1).isLFOInverted());
    EXPECT_TRUE (fx.getModule (2).isLFOInverted());

    juce::AudioBuffer<float> one (2, 1);
    juce::MidiBuffer midi;
    for (int i = 0; i < 2000; ++i) // let the rate and depth ramps arrive
        fx.processBlock (one, midi, 1);

    double dot = 0.0, left2 = 0.0, right2 = 0.0;
    float lastL = fx.getModule (0).getLastLFOValue(), lastR = fx.getModule (2).getLastLFOValue();
    for (int i = 0; i < 24000; ++i)
    {
        one.clear();
        fx.processBlock (one, midi, 1);
        const float l = fx.getModule (0).getLastLFOValue(), r = fx.getModule (2).getLastLFOValue();
        dot += (double) (l - lastL) * (r - lastR);
        left2 += (double) (l - lastL) * (l - lastL);
        right2 += (double) (r - lastR) * (r - lastR);
        lastL = l;
        lastR = r;
    }
    ASSERT_GT (left2, 0.0);
    EXPECT_LT (dot / std::sqrt (left2 * right2), -0.9);
}

// An inverted module mirrors a plain one around the middle of its unipolar sweep.
TEST (ChorusModulation, InvertedModuleMirrorsThePlainSweep)
{
    CModDelayModule plain (nullptr), inverted (nullptr);
    for (auto* m : { &plain, &inverted })
    {
        m->setMode (CModDelayModule::chorus);
        m->setDepth (100.0f);
        m->setLFORate (3.0f);
        m->update();
        m->prepare (1000, false);
        m->applyModType();
        m->startLFO();
    }
    inverted.setLFOInverted (true);
    for (int i = 0; i < 1000; ++i)
    {
        float x = 0.0f, y = 0.0f;
        plain.processSample (&x, &y);
        inverted.processSample (&x, &y);
        ASSERT_NEAR (plain.getLastLFOValue() + inverted.getLastLFOValue(), 1.0f, 1.0e-5f) << i;
        ASSERT_NEAR (plain.delayForLFO (plain.getLastLFOValue()) + inverted.delayForLFO (inverted.getLastLFOValue()),
                     2.0f * 5.0f + 25.0f, 1.0e-3f) << i;
    }
}
