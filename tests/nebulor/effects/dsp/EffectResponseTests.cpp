/*
 * Measures what single effects do to known signals and compares the result with values worked out
 * by hand. Most tests build a Rig, set parameters, call Rig::prepare and Rig::settleFade, and then
 * send a sine, a constant or an impulse through Rig::run, which overwrites the buffer. Parameters
 * are set before prepare, and the fade is settled so that the switch-on ramp does not colour the
 * measurement. Effects prepared as oversampled run at four times the host rate, so tests that
 * depend on frequency or time build their signal at that rate. The plate reverb tests drive the
 * CZIRKPlateReverb class directly, without a rig.
 */
#include "EffectTestRig.h"

#include <complex>

#include "nebulor/effects/CZIRKPlateReverb.h"
#include "nebulor/effects/CZIRKStereoDelay.h"
#include "support/AllocationCounter.h"

using namespace effecttest;

namespace
{
constexpr int hostRate = 44100;

// One row of the dry path test: which parameters to set on an effect, and the factor by which its
// input must then come out. A gain of 50 percent gives 0.5, and a row without a gain parameter
// gives 1.
struct DryCase
{
    int effect;
    bool oversampled;
    const char* onOff;
    const char* dryWet;   // set to 0
    const char* gain;     // set to 50, or nullptr when the gain does not touch the dry path
    std::vector<std::pair<const char*, float>> extra;
    float expectedFactor;
};

// With the wet share at 0 every effect passes its input, scaled only by its output gain.
TEST (EffectDryPath, DryWetZeroPassesTheInputTimesTheGain)
{
    // The two reverb rows cover both modes. The second one zeroes the size instead of the dry/wet
    // share and relies on the first row having left m_fReverbDryWet at 0, so their order matters.
    const std::vector<DryCase> cases {
        { CZIRKFXBus::reverb, false, "m_bReverbOnOff", "m_fReverbDryWet", "m_fReverbGain", { { "m_uReverbMode", 1 } }, 0.5f },
        { CZIRKFXBus::reverb, false, "m_bReverbOnOff", "m_fReverbSize", "m_fReverbGain", { { "m_uReverbMode", 0 } }, 0.5f },
        { CZIRKFXBus::stereoDelay, false, "m_bDelayOnOff", "m_fDelayWet", "m_fDelayGain", {}, 0.5f },
        { CZIRKFXBus::chorus, false, "m_bChorusOnOff", "m_fChorusDryWet", "m_fChorusGain", {}, 0.5f },
        { CZIRKFXBus::distortion, true, "m_bDistortionOnOff", "m_fDistDryWet", "m_fDistGain", {}, 0.5f },
        { CZIRKFXBus::waveshaper, true, "m_bWaveshaperOnOff", "m_fWaveshaperDryWet", "m_fWaveshaperGain", {}, 0.5f },
        { CZIRKFXBus::bitcrush, true, "m_bBitcrushOnOff", "m_fBitcrushDryWet", "m_fBitcrushGain", {}, 0.5f },
        { CZIRKFXBus::combFilter, true, "m_bCombOnOff", "m_fCombDryWet", "m_fCombGain", {}, 0.5f },
        { CZIRKFXBus::phaser, false, "m_bPhaserOnOff", "m_fPhaserDryWet", "m_fPhaserGain", {}, 0.5f },
        { CZIRKFXBus::flanger, false, "m_bFlangerOnOff", "m_fFlangerDryWet", "m_fFlangerGain", {}, 0.5f },
        { CZIRKFXBus::formantFilter, false, "m_bFormantOnOff", "m_fFormantDryWet", "m_fFormantGain", {}, 0.5f },
        { CZIRKFXBus::atomizer, false, "m_bAtomizerOnOff", "m_fAtomizerDryWet", "m_fAtomizerGain", {}, 0.5f },
        { CZIRKFXBus::limiterGate, false, "m_bLimiterOffOn", "m_fLimiterDryWet", nullptr, {}, 1.0f },
        // All bands at 0 dB: the equalizer is a plain gain.
        { CZIRKFXBus::equalizer, false, "m_bEQOnOff", nullptr, "m_fEQGain", {}, 0.5f },
    };

    // All rows share this rig, so a parameter set by one row keeps its value for the rows after
    // it.
    Rig rig;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.onOff + juce::String (" ") + (c.dryWet != nullptr ? c.dryWet : ""));
        auto& fx = rig.effect (c.effect);
        if (c.dryWet != nullptr)
            rig.set (c.dryWet, 0.0f);
        if (c.gain != nullptr)
            rig.set (c.gain, 50.0f);
        for (auto& [id, value] : c.extra)
            rig.set (id, value);
        rig.set (c.onOff, 1.0f);
        Rig::prepare (fx, hostRate, c.oversampled, 512);
        Rig::settleFade (fx);

        auto buffer = sine (2048, 440.0, hostRate, 0.5f);
        // The effect works in place, so a second identical sine serves as the untouched reference.
        const auto input = sine (2048, 440.0, hostRate, 0.5f);
        Rig::run (fx, buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 2048; i += 7)
                ASSERT_NEAR (buffer.getSample (ch, i), input.getSample (ch, i) * c.expectedFactor, 1.0e-4f) << "sample " << i;
        rig.set (c.onOff, 0.0f);
    }
}

// A new rig has its effects off, and the comparison is exact rather than within a tolerance. The
// effects that normally run oversampled are prepared at the plain rate here, which makes no
// difference as long as they pass the buffer through.
TEST (EffectDryPath, AFullyOffEffectLeavesTheBufferUntouched)
{
    Rig rig;
    for (int number = 0; number < CZIRKFXBus::numEffects; ++number)
    {
        auto& fx = rig.effect (number);
        ASSERT_TRUE (fx.isFullyOff());
        Rig::prepare (fx, hostRate, false, 256);
        auto buffer = sine (256, 300.0, hostRate, 0.7f);
        const auto input = sine (256, 300.0, hostRate, 0.7f);
        Rig::run (fx, buffer);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (0, i), input.getSample (0, i)) << fx.getEffectName();
    }
}

TEST (PlateReverb, LineLengthsFollowTheRate)
{
    auto plate = std::make_unique<CZIRKPlateReverb>();
    // The memory is made once, before the first reset. The rate has to be set before each reset,
    // because the line lengths are derived from it there.
    plate->prepareMemory();
    plate->sampleRate = 44100.0f;
    plate->reset();
    plate->setParameter (5, 1.0f);
    // The tank lines last 150, 120, 140 and 110 ms: 0.15 * 44100 = 6615. The diffuser lengths are
    // cut to whole samples, for example 4.8 ms gives 211.68 and so 211.
    const int tank[] = { 6615, 5292, 6174, 4851 };
    const int diffusers[] = { 211, 158, 560, 410 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (plate->getTankDelayLength (i), tank[i]);
        EXPECT_EQ (plate->getDiffuserLength (i), diffusers[i]);
    }

    // At 192 kHz every line still takes its whole length from the memory made once.
    plate->sampleRate = 192000.0f;
    plate->reset();
    const int tank192[] = { 28800, 23040, 26880, 21120 };
    const int diffusers192[] = { 921, 691, 2438, 1785 };
    for (int i = 0; i < 4; ++i)
    {
        // One sample of slack, because a float product that should be a whole number may fall just
        // below it and be cut to the next lower length.
        EXPECT_NEAR (plate->getTankDelayLength (i), tank192[i], 1);
        EXPECT_NEAR (plate->getDiffuserLength (i), diffusers192[i], 1);
    }

    // 1000 ms of pre-delay at 192 kHz would need 192000 samples: the line holds 96000.
    plate->preDelaySetting = 1000.0f * 0.005f;
    // The setting is the time in milliseconds times 0.005, so it is 5 here. One sample is
    // processed before the length is read, and silence is enough for that.
    const float in[2] = { 0.0f, 0.0f };
    float out[2];
    plate->processSample (in, out);
    EXPECT_EQ (plate->getPreDelayLength(), CZIRKPlateReverb::lineCapacity);
}

// With the blend at 0 only the output gain acts: 0.3 * 0.5 = 0.15 on the left and -0.2 * 0.5 =
// -0.1 on the right. The blend is set as a target, so 4000 samples, about 83 ms, are run and only
// the last output is compared. With a decay of 0 the second stage coefficient must be 0.25, not 0.
TEST (PlateReverb, BlendZeroPassesTheInputAndDecayZeroKeepsTheSecondStageAtItsFloor)
{
    auto plate = std::make_unique<CZIRKPlateReverb>();
    plate->prepareMemory();
    plate->sampleRate = 48000.0f;
    plate->reset();
    plate->blendTarget = 0.0f;
    plate->decay = 0.0f;
    plate->outputGain = 0.5f;
    float out[2];
    for (int i = 0; i < 4000; ++i)
    {
        const float in[2] = { 0.3f, -0.2f };
        plate->processSample (in, out);
    }
    EXPECT_NEAR (out[0], 0.15f, 1.0e-6f);
    EXPECT_NEAR (out[1], -0.1f, 1.0e-6f);
    EXPECT_FLOAT_EQ (plate->getSecondStageCoefficient(), 0.25f);
}

TEST (StereoDelay, EachModeRoutesAndTimesItsEcho)
{
    struct ModeCase
    {
        int mode;
        int echoChannel;  // the channel where a left-only impulse comes back
        double echoMs;
    };
    // 300 ms: PingPong right line at half the time, Cross feeds the left input to the right
    // line at 0.8 of it, Straight keeps both sides at the time.
    const ModeCase cases[] = { { 0, 0, 300.0 }, { 1, 1, 240.0 }, { 2, 0, 300.0 } };
    // An impulse on the left alone shows both the time and the routing. At 44100 Hz 300 ms are
    // 13230 samples and 240 ms are 10584, so the echo fits into the 20000 samples. Feedback is 0
    // to leave a single echo.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        Rig rig;
        auto& fx = rig.effect (CZIRKFXBus::stereoDelay);
        rig.set ("m_uDelayMode", (float) c.mode);
        rig.set ("m_fDelayTime", 300.0f);
        rig.set ("m_fDelayFeedback", 0.0f);
        rig.set ("m_fDelayWet", 100.0f);
        rig.set ("m_bDelayOnOff", 1.0f);
        Rig::prepare (fx, hostRate, false, 512);
        Rig::settleFade (fx);

        juce::AudioBuffer<float> b (2, 20000);
        b.clear();
        b.setSample (0, 0, 1.0f);
        Rig::run (fx, b);

        // The search for the strongest sample starts at 100, so that nothing left of the impulse
        // at sample 0 can be taken for the echo.
        int best = 100;
        for (int i = 100; i < b.getNumSamples(); ++i)
            if (std::abs (b.getSample (c.echoChannel, i)) > std::abs (b.getSample (c.echoChannel, best)))
                best = i;
        EXPECT_NEAR (best, c.echoMs * 0.001 * hostRate, 3.0);
        EXPECT_GT (std::abs (b.getSample (c.echoChannel, best)), 0.5f);
        // The other channel must stay silent after the start, which would catch an echo that leaks
        // to both sides.
        EXPECT_LT (rms (b, 1 - c.echoChannel, 100, 20000), 1.0e-4);
    }
}

// At 120 BPM a beat lasts 500 ms, so the choice "1/4" means a quarter of a beat here, not a
// quarter note. The expected position is 0.125 * 44100 = 5512.5 samples, and the tolerance of 3
// covers the half sample. The cast is needed to reach setTempoBpm, and the tempo is set before
// prepare like the parameters.
TEST (StereoDelay, SyncedQuarterAt120BpmIs125Milliseconds)
{
    Rig rig;
    auto& fx = static_cast<CZIRKStereoDelay&> (rig.effect (CZIRKFXBus::stereoDelay));
    rig.set ("m_uDelayMode", 2.0f);
    rig.set ("m_bDelaySynch", 1.0f);
    rig.set ("m_uDelayTimeBeats", 7.0f); // "1/4"
    rig.set ("m_fDelayFeedback", 0.0f);
    rig.set ("m_fDelayWet", 100.0f);
    rig.set ("m_bDelayOnOff", 1.0f);
    fx.setTempoBpm (120.0);
    Rig::prepare (fx, hostRate, false, 512);
    Rig::settleFade (fx);

    juce::AudioBuffer<float> b (2, 10000);
    b.clear();
    b.setSample (0, 0, 1.0f);
    Rig::run (fx, b);
    int best = 100;
    for (int i = 100; i < b.getNumSamples(); ++i)
        if (std::abs (b.getSample (0, i)) > std::abs (b.getSample (0, best)))
            best = i;
    EXPECT_NEAR (best, 0.125 * hostRate, 3.0);
}

TEST (Equalizer, TwentyDecibelsAtTheBandCentre)
{
    Rig rig;
    auto& fx = rig.effect (CZIRKFXBus::equalizer);
    rig.set ("m_fEQ4", 20.0f);
    rig.set ("m_bEQOnOff", 1.0f);
    Rig::prepare (fx, 48000, false, 512);
    Rig::settleFade (fx);

    // The sine is quiet enough that 20 dB more, a factor of 10, only raises it to 0.1. The level
    // is taken from the second half, after the filter has settled, and compared with amplitude /
    // sqrt (2), the RMS of a sine.
    auto b = sine (48000, 1000.0, 48000, 0.01f);
    Rig::run (fx, b);
    const double ratio = rms (b, 0, 24000, 48000) / (0.01 / std::sqrt (2.0));
    EXPECT_NEAR (20.0 * std::log10 (ratio), 20.0, 0.3);
}

TEST (Compressor, BelowEveryThresholdTheBandsGetExactlyTheirMakeupGain)
{
    Rig rig;
    auto& fx = rig.effect (CZIRKFXBus::compressor);
    // The three makeup gains differ, so a signal that went through the wrong band would show up as
    // a wrong level.
    rig.set ("m_fMBCompGainLB", 14.0f);
    rig.set ("m_fMBCompGainMB", 8.0f);
    rig.set ("m_fMBCompGainHB", 10.0f);
    for (auto* id : { "m_fMBCompThresholdLB", "m_fMBCompThresholdMB", "m_fMBCompThresholdHB" })
        rig.set (id, -20.0f);
    rig.set ("m_bMBCompOffOn", 1.0f);
    Rig::prepare (fx, 48000, false, 512);
    Rig::settleFade (fx);

    // -46 dBFS, far below -20 dB: far from the crossovers one band carries the signal alone.
    for (auto [frequency, makeup] : { std::pair { 60.0, 14.0 }, std::pair { 18000.0, 10.0 } })
    {
        // Both tones run through the same effect one after the other. Measuring only the second
        // half keeps the filter tail of the previous tone and the change of level out of the
        // result.
        auto b = sine (24000, frequency, 48000, 0.005f);
        Rig::run (fx, b);
        const double gainDb = 20.0 * std::log10 (rms (b, 0, 12000, 24000) / (0.005 / std::sqrt (2.0)));
        EXPECT_NEAR (gainDb, makeup, 0.15) << frequency;
    }
}

TEST (LimiterGate, LimiterSettlesAtTheStaticCurve)
{
    Rig rig;
    auto& fx = rig.effect (CZIRKFXBus::limiterGate);
    rig.set ("m_bLimiterOffOn", 1.0f);
    Rig::prepare (fx, 48000, false, 512);
    // A full second at full scale. It gives the switch-on fade and the attack time to finish, so
    // the last sample shows the settled gain.
    auto b = constant (48000, 1.0f, 1.0f);
    Rig::run (fx, b);
    // Threshold -24, ratio 50: 0 dB in gives -24 + 24 / 50 = -23.52 dB out.
    EXPECT_NEAR (20.0 * std::log10 (b.getSample (0, 47999)), -23.52, 0.05);
    EXPECT_NEAR (20.0 * std::log10 (b.getSample (1, 47999)), -23.52, 0.05);
}

// The loud part at 0.5 is about -6 dB, above the threshold of -30 dB, and must pass unchanged. The
// quiet part follows on the same effect, so the gate first has to close from its open state, and
// two seconds are allowed for that. Ten dB under the threshold times 50 is 500 dB of reduction,
// far below the limit of 1.0e-6, which is -120 dB.
TEST (LimiterGate, GateMutesBelowTheThreshold)
{
    Rig rig;
    auto& fx = rig.effect (CZIRKFXBus::limiterGate);
    rig.set ("m_uLimiterMode", 1.0f);
    rig.set ("m_fLimiterThreshold", -30.0f);
    rig.set ("m_bLimiterOffOn", 1.0f);
    Rig::prepare (fx, 48000, false, 512);
    auto loud = constant (48000, 0.5f, 0.5f);
    Rig::run (fx, loud);
    EXPECT_NEAR (loud.getSample (0, 47999), 0.5f, 1.0e-3f);
    auto quiet = constant (96000, 0.01f, 0.01f); // -40 dB: 10 dB under, times 50
    Rig::run (fx, quiet);
    EXPECT_LT (std::abs (quiet.getSample (0, 95999)), 1.0e-6f);
}

TEST (CombFilter, EchoesAtOnePeriodOfItsFrequency)
{
    Rig rig;
    auto& fx = rig.effect (CZIRKFXBus::combFilter);
    rig.set ("m_fCombFrequOffset", 400.0f);
    rig.set ("m_fCombLevel", 0.0f);
    rig.set ("m_bCombOnOff", 1.0f);
    Rig::prepare (fx, 32000, true, 512); // 128 kHz: one period of 400 Hz is exactly 320 samples
    Rig::settleFade (fx);
    // These samples count at the raised rate of 128 kHz, so index 320 is one period of 400 Hz and
    // index 640 is two.
    juce::AudioBuffer<float> b (2, 1000);
    b.clear();
    b.setSample (0, 0, 1.0f);
    Rig::run (fx, b);
    EXPECT_NEAR (b.getSample (0, 320), 1.0f, 1.0e-3f);
    EXPECT_NEAR (b.getSample (0, 640), 0.001f, 1.0e-4f); // level 0: each repeat 60 dB down
    // Between the echoes there must be nothing, and the right channel must not pick up the echo of
    // the left.
    EXPECT_NEAR (b.getSample (0, 200), 0.0f, 1.0e-6f);
    EXPECT_NEAR (b.getSample (1, 320), 0.0f, 1.0e-6f);
}

TEST (Atomizer, ProcessedPathIsTheInputOneFrameLate)
{
    Rig rig;
    auto& fx = rig.effect (CZIRKFXBus::atomizer);
    rig.set ("m_uAtomizerLFOWave", 3.0f); // pulse at 0 Hz holds the LFO at 1: every bin kept
    rig.set ("m_fAtomizerLFOFreq", 0.0f);
    rig.set ("m_bAtomizerOnOff", 1.0f);
    Rig::prepare (fx, 48000, false, 512);
    Rig::settleFade (fx);
    // Settling the fade has already sent audio through the effect, so it is prepared again to
    // empty its frames. The fade is then stepped by hand, which moves it to full level without
    // feeding in any samples.
    fx.prepareToPlay (48000, 512); // fresh frames, effect at full level from the first sample
    for (int i = 0; i < 2001; ++i)
        fx.stepOnOffFade();

    auto b = sine (8192, 700.0, 48000, 0.5f);
    const auto input = sine (8192, 700.0, 48000, 0.5f);
    Rig::run (fx, b);
    // No complete frame has been gathered yet, so the output starts silent.
    for (int i = 0; i < 512; ++i)
        ASSERT_NEAR (b.getSample (0, i), 0.0f, 1.0e-5f);
    // Later the output must equal the input delayed by frameLength samples. The tolerance is 0.4
    // percent of the amplitude, which is 0.002.
    for (int i = 3000; i < 8192; i += 5)
        ASSERT_NEAR (b.getSample (0, i), input.getSample (0, i - CZIRKAtomizer::frameLength), 0.5f * 0.004f) << i;
}

TEST (Bitcrush, QuantizesToTheStepsOfItsBitDepth)
{
    Rig rig;
    auto& fx = rig.effect (CZIRKFXBus::bitcrush);
    rig.set ("m_fBitcrushBitdepth", 2.6f); // J = 5: eleven levels from -1 to 1
    rig.set ("m_fBitcrushDryWet", 100.0f);
    rig.set ("m_fBitcrushLowcut", 5.0f);
    rig.set ("m_bBitcrushOnOff", 1.0f);
    Rig::prepare (fx, hostRate, true, 512);
    Rig::settleFade (fx);
    auto b = sine (8000, 50.0, hostRate * 4, 0.9f);
    Rig::run (fx, b);
    for (int i = 0; i < 8000; ++i)
    {
        // With J = 5 the outputs are multiples of 0.2. Adding 1 and multiplying by 5 turns them
        // into the whole numbers 0 to 10: an output of 0.4 gives 7, while 0.45 would give 7.25 and
        // fail.
        const float levels = (b.getSample (0, i) + 1.0f) * 5.0f;
        ASSERT_NEAR (levels, std::round (levels), 1.0e-4f) << i;
    }
}

// A sine of amplitude 3 is far above the clip level. The peak is taken from the second half, when
// the lowcut has settled. The lower bound of 0.99 proves that the signal really reached the
// clipper, since silence alone would also satisfy the upper bound.
TEST (Waveshaper, HardClipNeverLeavesTheUnitRange)
{
    Rig rig;
    auto& fx = rig.effect (CZIRKFXBus::waveshaper);
    rig.set ("m_fWaveshaperDryWet", 100.0f);
    rig.set ("m_fWaveshaperDrive", 0.0f);
    rig.set ("m_uWaveshaperPrePostEq", 0.0f);
    rig.set ("m_fWaveshaperLowcut", 50.0f);
    rig.set ("m_fWaveshaperHighcut", 18000.0f);
    rig.set ("m_uWaveshaperType", 0.0f);
    rig.set ("m_bWaveshaperOnOff", 1.0f);
    Rig::prepare (fx, hostRate, true, 512);
    Rig::settleFade (fx);
    auto loud = sine (20000, 300.0, hostRate * 4, 3.0f);
    Rig::run (fx, loud);
    float peak = 0.0f;
    for (int i = 10000; i < 20000; ++i)
        peak = std::max (peak, std::abs (loud.getSample (0, i)));
    EXPECT_GT (peak, 0.99f);
    EXPECT_LE (peak, 1.0001f);

}

// Both channels get the same sine, so any difference between the outputs comes from the chorus
// itself. One second covers two sweeps of the 2 Hz LFO, and the mean difference per sample must
// exceed 0.001.
TEST (Chorus, MonoInputComesOutWide)
{
    Rig rig;
    auto& fx = rig.effect (CZIRKFXBus::chorus);
    rig.set ("m_fChorusRate_hz", 2.0f);
    rig.set ("m_bChorusOnOff", 1.0f);
    Rig::prepare (fx, 48000, false, 512);
    Rig::settleFade (fx);
    auto b = sine (48000, 500.0, 48000, 0.5f);
    Rig::run (fx, b);
    double difference = 0.0;
    for (int i = 0; i < 48000; ++i)
        difference += std::abs (b.getSample (0, i) - b.getSample (1, i));
    EXPECT_GT (difference / 48000.0, 1.0e-3);
    EXPECT_TRUE (allFinite (b, 2.0f));
}

// At 48 kHz a delay of 5 ms is 240 samples, and 5 ms plus the width of 2 ms is 336. The echo of an
// impulse must lie in that range, with one sample of slack at each end. The input still passes at
// full level at sample 0 even with dry/wet at 100, so the search for the peak starts at 1.
TEST (Flanger, EchoLiesBetweenDelayAndDelayPlusWidth)
{
    Rig rig;
    auto& fx = rig.effect (CZIRKFXBus::flanger);
    rig.set ("m_fFlangerDelay", 5.0f);
    rig.set ("m_fFlangerWidth", 2.0f);
    rig.set ("m_fFlangerFeedback", 0.0f);
    rig.set ("m_fFlangerDryWet", 100.0f);
    rig.set ("m_bFlangerOnOff", 1.0f);
    Rig::prepare (fx, 48000, false, 512);
    Rig::settleFade (fx);
    juce::AudioBuffer<float> b (2, 2000);
    b.clear();
    b.setSample (0, 0, 1.0f);
    Rig::run (fx, b);
    EXPECT_FLOAT_EQ (b.getSample (0, 0), 1.0f);
    int peak = 1;
    for (int i = 1; i < 2000; ++i)
        if (std::abs (b.getSample (0, i)) > std::abs (b.getSample (0, peak)))
            peak = i;
    EXPECT_GE (peak, 240 - 1);
    EXPECT_LE (peak, 336 + 1);
}

// An all-pass stage shifts the phase but keeps the amplitude, so a sine must keep its RMS of 0.5 /
// sqrt (2), about 0.354. Feedback is 0 because it would add resonances that change the level. The
// first 4000 samples are left out to let the stages settle.
TEST (Phaser, FourAllPassStagesKeepTheLevelAtFullWet)
{
    Rig rig;
    auto& fx = rig.effect (CZIRKFXBus::phaser);
    rig.set ("m_fPhaserFeedback", 0.0f);
    rig.set ("m_fPhaserDryWet", 100.0f);
    rig.set ("m_bPhaserOnOff", 1.0f);
    Rig::prepare (fx, 48000, false, 512);
    Rig::settleFade (fx);
    auto b = sine (48000, 2000.0, 48000, 0.5f);
    Rig::run (fx, b);
    EXPECT_NEAR (rms (b, 0, 4000, 48000), 0.5 / std::sqrt (2.0), 0.02);
}
} // namespace

namespace
{
// Runs an impulse through both reverb modes, each on a fresh rig so that no tail carries over. The
// early window from 50 ms to 0.5 s must contain sound, and the fourth second must be at least 20
// dB below it. The pre-delay is 0 so that the early window is not shifted into silence.
TEST (Reverb, BothNetworksRingAfterAnImpulseAndDecay)
{
    for (float mode : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (mode);
        Rig rig;
        auto& fx = rig.effect (CZIRKFXBus::reverb);
        rig.set ("m_uReverbMode", mode);
        rig.set ("m_fReverbDryWet", 100.0f);
        rig.set ("m_fReverbPredelay", 0.0f);
        rig.set ("m_bReverbOnOff", 1.0f);
        Rig::prepare (fx, 48000, false, 512);
        Rig::settleFade (fx);

        juce::AudioBuffer<float> b (2, 48000 * 4);
        b.clear();
        b.setSample (0, 0, 1.0f);
        b.setSample (1, 0, 1.0f);
        Rig::run (fx, b);
        const double early = rms (b, 0, 2400, 24000);
        const double late = rms (b, 0, 48000 * 3, 48000 * 4);
        EXPECT_GT (early, 1.0e-4);
        EXPECT_LT (late, early * 0.1);
        EXPECT_TRUE (allFinite (b, 2.0f));
    }
}
} // namespace

namespace
{
// A second-order section's response at f (Hz), with y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
std::complex<double> biquadAt (double f, double fs, double b0, double b1, double b2, double a1, double a2)
{
    // z1 stands for a delay of one sample at frequency f. The coefficients must already be divided
    // by a0, because the denominator starts with 1.
    const auto z1 = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * f / fs);
    const auto z2 = z1 * z1;
    return (b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2);
}

// The complex gain of the settled output against the input sine, over whole cycles.
std::complex<double> measuredGain (const juce::AudioBuffer<float>& out, double f, double fs, int start, int n)
{
    // Multiplying by a rotating phasor and summing keeps only the part at f. The angle uses the
    // absolute index i, so the input must be a sine that starts at phase 0 at sample 0, while
    // start itself may be anywhere. The count n must span whole cycles, otherwise the component at
    // twice the frequency does not cancel. The caller still has to divide by the input amplitude.
    std::complex<double> sum = 0.0;
    for (int i = start; i < start + n; ++i)
        sum += (double) out.getSample (0, i) * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * f * i / fs);
    // The input sin(w i) projects to -j/2 per sample.
    return sum / ((double) n * std::complex<double> (0.0, -0.5));
}
} // namespace

// Fully wet, with drive 0 and fuzz 0, a small signal comes out inverted at 0.06 of what the
// pre-emphasis, the lowcut and the de-emphasis pass of it.
TEST (EffectWetPath, DistortionSmallSignalIsTheInvertedEmphasisChainTimesPointZeroSix)
{
    Rig rig;
    auto& fx = rig.effect (CZIRKFXBus::distortion);
    for (auto [id, value] : { std::pair { "m_fDistDryWet", 100.0f }, { "m_fDistDrive", 0.0f }, { "m_fDistFuzz", 0.0f },
                              { "m_fDistPreGain", 100.0f }, { "m_fDistGain", 100.0f }, { "m_bDistortionOnOff", 1.0f } })
        rig.set (id, value);
    Rig::prepare (fx, hostRate, true, 512);
    Rig::settleFade (fx);

    const double fs = 4.0 * hostRate, sqrt2 = std::sqrt (2.0), sqrt20 = std::sqrt (20.0);
    // This section passes high frequencies at 1 and lowers the bass to 0.1, which is 20 dB down.
    // The tangent maps 800 Hz onto the bilinear transform without shifting it, and d normalises a0
    // to 1.
    auto preEmphasis = [&] (double f)
    {
        const double K = std::tan (juce::MathConstants<double>::pi * 800.0 / fs), d = 1.0 + sqrt20 * K + 10.0 * K * K;
        return biquadAt (f, fs, (1.0 + sqrt2 * K + K * K) / d, 2.0 * (K * K - 1.0) / d, (1.0 - sqrt2 * K + K * K) / d,
                         2.0 * (10.0 * K * K - 1.0) / d, (1.0 - sqrt20 * K + 10.0 * K * K) / d);
    };
    // The counterpart around 2000 Hz: low frequencies pass at 1 and the treble falls to 0.1.
    auto deEmphasis = [&] (double f)
    {
        const double K = std::tan (juce::MathConstants<double>::pi * 2000.0 / fs), d = 10.0 + sqrt20 * K + K * K;
        return biquadAt (f, fs, (1.0 + sqrt2 * K + K * K) / d, 2.0 * (K * K - 1.0) / d, (1.0 - sqrt2 * K + K * K) / d,
                         2.0 * (K * K - 10.0) / d, (10.0 - sqrt20 * K + K * K) / d);
    };
    // A second-order Butterworth high-pass at 50 Hz, with a gain of 0 at DC and 1 at the top.
    auto lowcut = [&] (double f)
    {
        const double K = std::tan (juce::MathConstants<double>::pi * 50.0 / fs), n = 1.0 / (1.0 + sqrt2 * K + K * K);
        return biquadAt (f, fs, n, -2.0 * n, n, 2.0 * (K * K - 1.0) * n, (1.0 - sqrt2 * K + K * K) * n);
    };

    // 176400 / 10 = 17640 samples, which hold 20, 100 and 500 cycles of the three test
    // frequencies.
    const int period = (int) fs / 10; // 0.1 s: whole cycles of every test frequency
    for (const double f : { 200.0, 1000.0, 5000.0 })
    {
        SCOPED_TRACE (juce::String (f) + " Hz");
        // The amplitude is kept tiny so that the distortion curve acts as a plain factor and a
        // linear model can be compared with it.
        const float amplitude = 0.002f;
        // Three periods are run and only the last is measured, so the filters have two to settle
        // after the change of frequency.
        auto buffer = sine (3 * period, f, fs, amplitude);
        Rig::run (fx, buffer);
        const auto expected = -0.06 * preEmphasis (f) * lowcut (f) * deEmphasis (f);
        const auto measured = measuredGain (buffer, f, fs, 2 * period, period) / (double) amplitude;
        EXPECT_NEAR (std::abs (measured) / std::abs (expected), 1.0, 0.01);
        // Dividing before taking the angle avoids a jump of a full turn near pi, where an inverted
        // signal lies. A missing inversion would show as an error of about pi.
        EXPECT_NEAR (std::arg (measured / expected), 0.0, 0.01);
        EXPECT_LT (std::abs (expected), 0.012); // the wet gain is near 0
    }
}

// Fully wet the formant filter still passes a fifth of the dry signal: its impulse answer
// starts at 0.2 plus the tiny first coefficient, and after that only the filter speaks.
TEST (EffectWetPath, FormantFilterKeepsAFifthOfTheDrySignalAtFullWet)
{
    // The dry share is 1 - 0.8 * wet: 0.2 at 100 percent and 0.6 at 50 percent.
    for (const auto [dryWet, dryShare] : { std::pair { 100.0f, 0.2 }, { 50.0f, 0.6 } })
    {
        SCOPED_TRACE (dryWet);
        Rig rig;
        auto& fx = rig.effect (CZIRKFXBus::formantFilter);
        rig.set ("m_fFormantVowelOne", 1.0f); // "E", c0 = 4.36215e-06, c1 = 8.90438318
        rig.set ("m_fFormantVowelMix", 0.0f);
        rig.set ("m_fFormantGain", 100.0f);
        rig.set ("m_fFormantDryWet", dryWet);
        rig.set ("m_bFormantOnOff", 1.0f);
        Rig::prepare (fx, hostRate, false, 512);
        Rig::settleFade (fx);

        auto impulse = constant (64, 0.0f, 0.0f);
        impulse.setSample (0, 0, 1.0f);
        Rig::run (fx, impulse);
        const double wetShare = 1.0 - dryShare;
        // At full wet the first sample is 0.2 + 0.8 * 4.36215e-06, about 0.2000035. The second has
        // no dry part left and is about 3.1e-05, which needs the tighter tolerance there.
        EXPECT_NEAR (impulse.getSample (0, 0), dryShare + wetShare * 4.36215e-06, 1.0e-6);
        // The next sample is the filter alone: c1 times its first output.
        EXPECT_NEAR (impulse.getSample (0, 1), wetShare * 8.90438318 * 4.36215e-06, 1.0e-7);
        // The impulse was on the left only, so the right channel must stay exactly 0.
        EXPECT_EQ (impulse.getSample (1, 0), 0.0f);
    }
}
