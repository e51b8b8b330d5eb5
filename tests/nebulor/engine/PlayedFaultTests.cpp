// Faults heard from outside: parameters that must reach the first voices, attacks under held
// keys, state round trips, glide time, stolen voices and resonant tails.
#include "PlayRig.h"

#include <functional>
#include <thread>

#include "platform/Clock.h"

#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"

using namespace playrig;

namespace
{
void loadSine (Player& p)
{
    juce::AudioBuffer<float> data (1, 48000);
    for (int i = 0; i < data.getNumSamples(); ++i)
        data.setSample (0, i, 0.5f * std::sin (0.05f * (float) i));
    juce::BigInteger notes;
    notes.setRange (0, 128, true);
    p.processor->getEngine().getPoly().getSynthSound()->setSamplerSound (
        new ZIRKSamplerSound ("sine", data, data.getNumSamples(), 48000, notes, 60));
}

struct GroupCase
{
    const char* name;
    std::function<void (Player&)> setup; // applied to both renders
    std::function<void (Player&)> move;  // the parameter of the group
    std::vector<Note> notes;
};
} // namespace

// Each group is created after the voices the default patch starts with; the first note must hear it.
TEST (NebulorPlayedFaults, LateCreatedParameterGroupsReachTheFirstVoices)
{
    const std::vector<Note> one { { 60, 0.0, -1.0 } };
    const GroupCase cases[] = {
        { "wavetable effect", [] (Player&) {},
          [] (Player& p) { p.set ("m_uWTFX_OscA", 7.0f); p.set ("m_fWTFXVal_OscA", 80.0f); }, one },
        { "sampler grains",
          [] (Player& p) { loadSine (p); p.set ("m_bOscOnOff_OscA", 0.0f); p.set ("m_bSamplerOnOff", 1.0f); },
          [] (Player& p) { p.set ("m_fSamplerGrainInteronset", 60.0f); p.set ("m_fSamplerGrainShape", 70.0f); }, one },
        { "MSEG per voice", [] (Player& p) { p.set ("m_fAttackTime_MSEG1", 300.0f); },
          [] (Player& p) { p.set ("m_bMSEGPerVoice_MSEG1", 0.0f); }, { { 60, 0.0, -1.0 }, { 67, 0.15, -1.0 } } },
        { "MSEG envelope for LFO",
          [] (Player& p) {
              p.set ("m_bLFOPerVoice_LFO1", 1.0f);
              p.set ("m_uModMatSrce1", 9.0f); // LFO1
              p.set ("m_uModMatDest1", 1.0f); // Pitch
              p.set ("m_fModMatVal1", 80.0f);
              p.set ("m_fSustainLevel_MSEG2", 0.0f);
              p.set ("m_fDecayTime_MSEG2", 30.0f);
          },
          [] (Player& p) { p.set ("m_uLFOMSEG_LFO1", 2.0f); }, one },
    };
    for (const auto& c : cases)
    {
        Player plain, moved;
        c.setup (plain);
        c.setup (moved);
        c.move (moved);
        const auto a = plain.play (c.notes, 0.4);
        const auto b = moved.play (c.notes, 0.4);
        EXPECT_GT (rms (a, 0.05, 0.4, 48000.0), 0.01f) << c.name;
        EXPECT_GT (peakDifference (a, b), 0.01f) << c.name;
    }
}

// A note started while another key is held has its own attack in every poly mode.
TEST (NebulorPlayedFaults, SecondNoteUnderAHeldKeyStillRisesOverItsAttack)
{
    for (const float mode : { 1.0f, 2.0f, 3.0f })
    {
        Player held, both, sole;
        for (auto* p : { &held, &both, &sole })
        {
            p->set ("m_uPolyMode", mode);
            p->set ("m_fAttackTime_MSEG1", 542.0f);
        }
        const auto h = held.play ({ { 48, 0.0, -1.0 } }, 1.1);
        const auto hb = both.play ({ { 48, 0.0, -1.0 }, { 67, 1.0, -1.0 } }, 1.1);
        const auto s = sole.play ({ { 67, 0.0, -1.0 } }, 0.8);

        // What the second note adds to the held one.
        juce::AudioBuffer<float> added (hb);
        for (int c = 0; c < 2; ++c)
            added.addFrom (c, 0, h, c, 0, h.getNumSamples(), -1.0f);

        const float full = rms (s, 0.6, 0.8, 48000.0);
        const float early = rms (s, 0.0, 0.05, 48000.0);
        const float addedEarly = rms (added, 1.0, 1.05, 48000.0);
        ASSERT_GT (full, 0.02f);
        EXPECT_LT (early, 0.3f * full) << "mode " << mode;
        EXPECT_LT (addedEarly, 0.3f * full) << "mode " << mode;
        EXPECT_GT (addedEarly, 0.3f * early) << "mode " << mode;
    }
}

// A restored state saves back byte-identical, however often it is passed on; here with synced
// MSEG times, which a restore must not convert again. The restores run on the thread that
// renders, as an offline bounce may do them.
TEST (NebulorPlayedFaults, RestoredStateSavesBackIdenticalThroughManyInstances)
{
    Player first;
    first.set ("m_fAttackTime_MSEG1", 300.0f);
    first.set ("m_fReleaseTime_MSEG1", 900.0f);
    first.set ("m_bMSEGSynch_MSEG1", 1.0f);
    first.set ("m_uMSEGTimeBeats_MSEG1", 7.0f); // 1/4
    first.set ("m_bMSEGSynch_MSEG3", 1.0f);
    first.set ("m_uMSEGTimeBeats_MSEG3", 12.0f); // 2
    const std::vector<Note> phrase { { 60, 0.0, 0.15 } };
    first.play (phrase, 0.4);
    juce::MemoryBlock state;
    first.processor->getStateInformation (state);
    const auto original = state;
    juce::AudioBuffer<float> restoredRender;

    for (int trip = 1; trip <= 3; ++trip)
    {
        Player next;
        juce::MemoryBlock saved;
        std::thread audio ([&] {
            juce::AudioBuffer<float> buffer (2, next.block);
            juce::MidiBuffer none;
            next.processor->processBlock (buffer, none);
            next.processor->setStateInformation (state.getData(), (int) state.getSize());
            next.processor->getStateInformation (saved);
        });
        audio.join();
        EXPECT_TRUE (saved == original) << "round trip " << trip;
        // Every restored instance plays alike (each starts with the same fade-in after its load).
        const auto render = next.play (phrase, 0.4);
        if (trip == 1)
            restoredRender = render;
        else
            EXPECT_EQ (peakDifference (render, restoredRender), 0.0f) << "round trip " << trip;
        state = saved;
    }
}

namespace
{
// The pitch of channel 0 around `centre` (seconds), searched between 200 and 480 Hz, from the
// minimum of the squared difference over one window, interpolated between lags.
double pitchAt (const juce::AudioBuffer<float>& audio, double rate, double centre)
{
    const int window = (int) (rate * 0.02);
    const int start = (int) (centre * rate) - window / 2;
    const int minLag = (int) (rate / 480.0), maxLag = (int) (rate / 200.0) + 1;
    if (start < 0 || start + window + maxLag + 1 >= audio.getNumSamples())
        return 0.0;
    const float* x = audio.getReadPointer (0);
    auto d = [&] (int lag)
    {
        double sum = 0.0;
        for (int i = start; i < start + window; ++i)
            sum += (double) (x[i] - x[i + lag]) * (x[i] - x[i + lag]);
        return sum;
    };
    int best = minLag;
    double bestValue = d (minLag);
    for (int lag = minLag + 1; lag <= maxLag; ++lag)
        if (const double v = d (lag); v < bestValue)
            best = lag, bestValue = v;
    const double a = d (best - 1), c = d (best + 1);
    const double shift = (a - 2.0 * bestValue + c) > 0.0 ? 0.5 * (a - c) / (a - 2.0 * bestValue + c) : 0.0;
    return rate / ((double) best + shift);
}

// Seconds after `from` at which the pitch first reaches `hz`.
double timeToReach (const juce::AudioBuffer<float>& audio, double rate, double from, double hz)
{
    for (double t = from; t < (double) audio.getNumSamples() / rate - 0.05; t += 0.002)
        if (pitchAt (audio, rate, t) >= hz)
            return t - from;
    return -1.0;
}
} // namespace

// The glide from 220 to 440 Hz takes the set time, linear in frequency, at any unison count
// and rate.
TEST (NebulorPlayedFaults, PortamentoGlidesInTheSetTime)
{
    for (const double rate : { 48000.0, 96000.0 })
        for (const float unison : { 1.0f, 16.0f })
        {
            Player p (rate, 256);
            p.set ("m_uPolyMode", 0.0f); // mono, legato
            p.set ("m_iNumOscs_OscA", unison);
            p.set ("m_fPortamento", 1000.0f);
            const auto out = p.play ({ { 57, 0.0, -1.0 }, { 69, 0.3, -1.0 } }, 1.6);
            SCOPED_TRACE (juce::String (rate) + " Hz, unison " + juce::String (unison));
            ASSERT_NEAR (pitchAt (out, rate, 0.2), 220.0, 2.0);
            EXPECT_NEAR (timeToReach (out, rate, 0.3, 330.0), 0.5, 0.03);
            EXPECT_NEAR (timeToReach (out, rate, 0.3, 0.99 * 440.0), 0.98, 0.03);
            EXPECT_NEAR (pitchAt (out, rate, 1.45), 440.0, 2.0);
        }
}

// A self-oscillating voice filter rings on after the note's envelopes have ended, but not for
// ever: after at most two seconds of tail the voice fades out within a few milliseconds.
TEST (NebulorPlayedFaults, SelfOscillatingFilterTailEndsWithinTheBoundedTime)
{
    struct Case
    {
        const char* name;
        float type, resonance;
    };
    for (const auto& c : { Case { "DQF LPF 12", 0.0f, 100.0f }, Case { "SVF LPF 12", 49.0f, 80.0f } })
    {
        SCOPED_TRACE (c.name);
        Player p;
        p.set ("m_uOscRouting1_OscA", 1.0f); // Filter1
        p.set ("m_bOnOff_Filter1", 1.0f);
        p.set ("m_uFilterType_Filter1", c.type);
        p.set ("m_fFilterReso_Filter1", c.resonance);
        const auto out = p.play ({ { 48, 0.0, 0.2 } }, 3.0);
        // Envelopes end about 0.3 s in: the tail may ring until 2.3 s and must be gone after.
        float lastPeak = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            lastPeak = juce::jmax (lastPeak, out.getMagnitude (ch, (int) (2.45 * 48000.0), (int) (0.55 * 48000.0)));
        EXPECT_LT (lastPeak, 1.0e-4f);
        // Not cut off either: each step stays small while the tail fades.
        float step = 0.0f;
        for (int i = (int) (1.5 * 48000.0); i < (int) (2.45 * 48000.0); ++i)
            step = juce::jmax (step, std::abs (out.getSample (0, i) - out.getSample (0, i - 1)));
        EXPECT_LT (step, 0.05f);
    }
}

namespace
{
// Bank A plays a sine, so that any jump in the output is the voice handling's, not the wave's.
void playSines (Player& p)
{
    auto& engine = p.processor->getEngine();
    auto table = std::make_shared<CZIRKWaveTable> (engine.getSettings());
    if (table->getNumPositions() < 1)
        table->addPositions (1);
    auto& cycle = table->getNaiveTable (0);
    for (size_t i = 0; i < cycle.size(); ++i)
        cycle[i] = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * (double) i / (double) cycle.size());
    table->markPositionChanged (0, false, 0);
    engine.getPoly().getOscillatorBank (0).replaceWavetable (table);
}

float largestStep (const juce::AudioBuffer<float>& audio, double from, double to, double rate)
{
    float step = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = juce::jmax (1, (int) (from * rate)); i < juce::jmin (audio.getNumSamples(), (int) (to * rate)); ++i)
            step = juce::jmax (step, std::abs (audio.getSample (ch, i) - audio.getSample (ch, i - 1)));
    return step;
}
} // namespace

// Poly4 with four keys held: the fifth key takes a voice only after that voice has faded out
// over its fast release, so the steal makes no click.
TEST (NebulorPlayedFaults, StolenVoiceFadesBeforeTheNewNoteTakesIt)
{
    auto prepare = [] (Player& p)
    {
        p.set ("m_uPolyMode", 1.0f);
        p.set ("m_fAttackTime_MSEG1", 5.0f);
        playSines (p);
    };
    Player alone, stolen;
    prepare (alone);
    prepare (stolen);
    const auto one = alone.play ({ { 40, 0.0, -1.0 } }, 0.4);
    const float level = one.getMagnitude (0, (int) (0.2 * 48000.0), (int) (0.2 * 48000.0)); // one voice's peak
    ASSERT_GT (level, 0.05f);

    const auto out = stolen.play ({ { 36, 0.0, -1.0 }, { 40, 0.01, -1.0 }, { 43, 0.02, -1.0 }, { 47, 0.03, -1.0 },
                                   { 48, 0.5, -1.0 } }, 0.8);
    // Four sines at 65..123 Hz move by at most 5 % of a voice's peak per sample; a voice cut
    // off at the steal jumps by up to its whole level.
    EXPECT_LT (largestStep (out, 0.3, 0.5, 48000.0), 0.06f * level);
    EXPECT_LT (largestStep (out, 0.5, 0.7, 48000.0), 0.08f * level);
    // The fifth note plays, in place of one of the four.
    auto& synth = stolen.processor->getEngine().getPoly().getSynthesiser();
    int playing48 = 0, playingAny = 0;
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (synth.getVoice (i)->isVoiceActive() && i < 4)
        {
            ++playingAny;
            playing48 += synth.getVoice (i)->getCurrentlyPlayingNote() == 48 ? 1 : 0;
        }
    EXPECT_EQ (playing48, 1);
    EXPECT_EQ (playingAny, 4);
    const float late = out.getMagnitude (0, (int) (0.6 * 48000.0), (int) (0.15 * 48000.0));
    EXPECT_GT (late, 0.5f * level);
}

// Drift, free-running unison phases and grain scatter draw random numbers: two instances
// playing at once on their own threads each render what one renders alone.
TEST (NebulorPlayedFaults, TwoInstancesPlayingAtOnceRenderWhatOneRendersAlone)
{
    auto setUp = [] (Player& p) {
        p.set ("m_bExciterOnOff_OscA", 1.0f);
        p.set ("m_bOscRetrigOnOff_OscA", 0.0f);
        p.set ("m_iNumOscs_OscA", 4.0f);
        loadSine (p);
        p.set ("m_bSamplerOnOff", 1.0f);
        p.set ("m_fSamplerGrainInteronset", 60.0f);
    };
    const std::vector<Note> notes { { 48, 0.0, 0.5 }, { 55, 0.1, 0.6 }, { 60, 0.2, -1.0 } };
    // The oscillators seed from the clock's second: the same second for all three.
    platform::Clock::setManualTime (1700000000000);
    Player alone, first, second;
    platform::Clock::useRealTime();
    for (auto* p : { &alone, &first, &second })
        setUp (*p);

    const auto reference = alone.play (notes, 0.8);
    ASSERT_GT (rms (reference, 0.1, 0.8, 48000.0), 0.01f);
    juce::AudioBuffer<float> a, b;
    std::thread other ([&] { b = second.play (notes, 0.8); });
    a = first.play (notes, 0.8);
    other.join();
    EXPECT_EQ (peakDifference (a, reference), 0.0f);
    EXPECT_EQ (peakDifference (b, reference), 0.0f);
}

// The bitcrusher's jitter draws from a generator seeded by the clock's second, through the same
// clock as the oscillators: instances made in one pinned second render the same, and another
// second gives other jitter.
TEST (NebulorPlayedFaults, BitcrushJitterFollowsThePinnedClock)
{
    auto make = [] (int64_t ms)
    {
        platform::Clock::setManualTime (ms);
        auto p = std::make_unique<Player>();
        platform::Clock::useRealTime();
        p->set ("m_bBitcrushOnOff", 1.0f);
        p->set ("m_fBitcrushBitrate", 70.0f);
        p->set ("m_fBitcrushJitter", 90.0f);
        return p;
    };
    const std::vector<Note> notes { { 36, 0.0, 0.3 }, { 67, 0.1, 0.4 }, { 98, 0.2, 0.5 } };
    auto first = make (1700000000000), second = make (1700000000000), later = make (1700000007000);
    const auto reference = first->play (notes, 0.6);
    ASSERT_GT (rms (reference, 0.05, 0.5, 48000.0), 0.01f);
    EXPECT_EQ (peakDifference (second->play (notes, 0.6), reference), 0.0f);
    EXPECT_GT (peakDifference (later->play (notes, 0.6), reference), 1.0e-3f);
}
