/*
 * Drives one voice through pitch, pan, unison, stealing, glide, morph, legato, wavetable changes
 * and bank FM, and checks the rendered samples or the voice's own state. The tests follow one
 * pattern: set parameters, free the voice, start a note, render past the onset and then measure.
 * Where a loop runs several cases on the same voice, each case frees it first, so no envelope or
 * phase state is meant to carry over. Settings written directly, such as numberOfVoices, are put
 * back by hand.
 */
#include "SingleNoteFixture.h"

#include "support/AllocationCounter.h"

#include <numeric>

using SingleNoteOscillator = SingleNoteFixture;

TEST_F (SingleNoteOscillator, NoteRendersItsPitchThroughTheSawTable)
{
    struct Case { int note; int octave; float cents; double hz; };
    // An octave of 1 and 1200 cents must both double 440 Hz to 880, while note 57 lies twelve
    // semitones below 69 and gives 220.
    const Case cases[] = { { 69, 0, 0.0f, 440.0 }, { 57, 0, 0.0f, 220.0 }, { 69, 1, 0.0f, 880.0 }, { 69, 0, 1200.0f, 880.0 } };
    for (const auto& c : cases)
    {
        set ("m_iOscOct_OscA", (float) c.octave);
        set ("m_fOscCents_OscA", c.cents);
        left.clear();
        right.clear();
        voice->clearCurrentNote();
        start (c.note);
        renderSamples (24000);
        // The first 2048 samples are skipped; the remaining 21952 still hold about 100 cycles at
        // 220 Hz, enough for the half-hertz tolerance.
        EXPECT_NEAR (zeroCrossingFrequency (left, 2048), c.hz, 0.5) << "note " << c.note << " octave " << c.octave;
        EXPECT_GT (peak (left, 2048, left.size()), 0.1f);
    }
}

TEST_F (SingleNoteOscillator, PanSplitsByEqualPowerAndHardPanSilencesTheOtherSide)
{
    struct Case { float pan; bool leftSilent, rightSilent; };
    for (const auto& c : { Case { -100.0f, false, true }, Case { 100.0f, true, false }, Case { 0.0f, false, false } })
    {
        set ("m_fOscPan_OscA", c.pan);
        left.clear();
        right.clear();
        voice->clearCurrentNote();
        start (69);
        renderSamples (4096);
        const float l = peak (left, 1024, left.size()), r = peak (right, 1024, right.size());
        // cos (pi / 2) in float is about 4e-8, not 0.
        const float loud = std::max (l, r);
        ASSERT_GT (loud, 0.1f);
        // Silence is judged relative to the louder side, so the tiny cosine remainder passes as
        // silent at any level.
        EXPECT_EQ (l < 1e-6f * loud, c.leftSilent) << c.pan;
        EXPECT_EQ (r < 1e-6f * loud, c.rightSilent) << c.pan;
        if (c.pan == 0.0f)
        {
            // At the centre both sides get the same gain, so the channels must agree at each
            // sample and not just in their peaks.
            for (size_t i = 0; i < left.size(); ++i)
                ASSERT_NEAR (left[i], right[i], 1e-6f) << i;
        }
    }
}

TEST_F (SingleNoteOscillator, UnisonDetuneAveragesToOneAndSpreadZeroIsMono)
{
    set ("m_iNumOscs_OscA", 4.0f);
    set ("m_fOscDetune_OscA", 60.0f);
    set ("m_fSpread_OscA", 0.0f);
    start (60);
    renderSamples (4096);

    const auto& g = voice->getPitchGenerator (0);
    // The four detuned ratios must average to 1, so that detuning widens the sound without moving
    // its centre off the played note. The inequality below shows that the detune really took
    // effect, since four equal ratios of 1 would also pass the mean.
    const float mean = (g.ratio[0] + g.ratio[1] + g.ratio[2] + g.ratio[3]) / 4.0f;
    EXPECT_NEAR (mean, 1.0f, 1e-5f);
    EXPECT_NE (g.ratio[0], g.ratio[1]);
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_FLOAT_EQ (left[i], right[i]) << i;

    // The spread changes while the note sounds and no new start follows, so the running voice has
    // to pick it up by itself.
    set ("m_fSpread_OscA", 100.0f);
    left.clear();
    right.clear();
    renderSamples (4096);
    double difference = 0.0;
    for (size_t i = 0; i < left.size(); ++i)
        difference += std::abs (left[i] - right[i]);
    EXPECT_GT (difference / (double) left.size(), 0.01);
}

TEST_F (SingleNoteOscillator, StolenVoiceFadesOutAndEnds)
{
    start (69);
    renderSamples (4096);
    ASSERT_GT (peak (left, 2048, 4096), 0.1f);
    // Stopping without a tail is what a synthesiser does when it steals a voice. The voice must
    // still fade briefly instead of cutting off, which would click.
    voice->stopNote (0.0f, false);
    const size_t stop = left.size();
    renderSamples (4800);
    const size_t ms = (size_t) (rate / 1000.0);
    // One millisecond is 48 samples here. The level must have fallen between the first 5 ms and
    // the stretch from 10 to 15 ms, must still be above zero there, and must be exactly zero from
    // 25 ms on.
    EXPECT_GT (peak (left, stop, stop + 5 * ms), peak (left, stop + 10 * ms, stop + 15 * ms));
    EXPECT_GT (peak (left, stop + 10 * ms, stop + 15 * ms), 0.0f);
    EXPECT_EQ (peak (left, stop + 25 * ms, left.size()), 0.0f);
    EXPECT_FALSE (voice->isVoiceActive());
}

TEST_F (SingleNoteOscillator, GlideRunsFromThePreviousNoteOverThePortamentoTime)
{
    for (float portamento : { 100.0f, 0.0f })
    {
        set ("m_fPortamento", portamento);
        voice->clearCurrentNote();
        voice->updateOscillatorBanks();
        voice->setPortamentoTime (portamento);
        start (69);
        // The glide is prepared after the note has started and before anything is rendered, so the
        // first samples already begin at note 57, 220 Hz, and move towards 440.
        voice->prepareGlide (57, false);
        renderSamples (64);
        const float early = voice->getPitchGenerator (0).frequency[0];
        renderSamples (9600);
        const float late = voice->getPitchGenerator (0).frequency[0];
        // After 64 samples a glide has barely left 220 Hz. With a portamento of 0 the pitch is at
        // its target by then, although a previous note was named. Both cases must have arrived
        // after 9664 samples, about 201 ms.
        if (portamento > 0.0f)
        {
            EXPECT_GT (early, 219.0f);
            EXPECT_LT (early, 300.0f);
        }
        else
        {
            EXPECT_NEAR (early, 440.0f, 0.5f);
        }
        EXPECT_NEAR (late, 440.0f, 0.5f) << portamento;
    }
}

TEST_F (SingleNoteOscillator, MorphSetsHowFastTheWavetablePositionFollows)
{
    struct Case { float morph; float atMostAfter64; };
    for (const auto& c : { Case { 0.0f, 0.5f }, Case { 100.0f, 1.0f } })
    {
        set ("m_fOscMorph_OscA", c.morph);
        set ("m_fOscWTPos_OscA", 0.0f);
        voice->clearCurrentNote();
        start (69);
        renderSamples (512);
        // The position runs from 0 to 1 where the parameter runs from 0 to 100. It has to rest at
        // exactly 0 before the jump, or the movement measured next would mean nothing.
        ASSERT_EQ (voice->getWavetablePosition (0), 0.0f);
        set ("m_fOscWTPos_OscA", 100.0f);
        renderSamples (64);
        const float after64 = voice->getWavetablePosition (0);
        // With morph 0 the position is under way after 64 samples but not yet halfway; with morph
        // 100 it has already landed on exactly 1. After 1088 samples both must be there exactly,
        // so the follower may not merely creep towards its target.
        if (c.morph == 0.0f)
        {
            EXPECT_GT (after64, 0.0f);
            EXPECT_LT (after64, c.atMostAfter64);
        }
        else
        {
            EXPECT_EQ (after64, 1.0f);
        }
        renderSamples (1024);
        EXPECT_EQ (voice->getWavetablePosition (0), 1.0f) << c.morph;
    }
}

TEST_F (SingleNoteOscillator, LifeCycleSlots)
{
    // A free voice ignores clearing and stopping.
    voice->clearCurrentNote();
    voice->stopNote (0.0f, true);
    EXPECT_FALSE (voice->isVoiceActive());
    EXPECT_FALSE (voice->isPlayingButReleased());

    start (64);
    EXPECT_TRUE (voice->isVoiceActive());
    EXPECT_FALSE (voice->isPlayingButReleased());
    // With a tail allowed, stopping only releases the note: the voice counts as playing but
    // released until its envelopes end.
    voice->stopNote (0.0f, true);
    EXPECT_TRUE (voice->isPlayingButReleased());

    // Per-voice bend: centre is exactly 1, a full bend up is the processor's range.
    voice->pitchWheelMoved (8192, false);
    EXPECT_EQ (voice->pitchWheelRatio, 1.0f);
    voice->pitchWheelMoved (16383, false);
    const int range = processor->getPitchBendRange();
    // 98304 is 12 * 8192, so the centre gives 1/12 - 1/12 = 0 and a ratio of 1. At 16383 the
    // bracket is just under 1/12, and a range of 2 semitones would give about 1.1224.
    EXPECT_NEAR (voice->pitchWheelRatio, std::pow (2.0f, range * (16383.0f / 98304.0f - 1.0f / 12.0f)), 1e-5f);

    // Mono legato: only voice 0 plays.
    set ("m_bLegatoMode", 1.0f);
    // The voice count is written straight into the settings and restored below. The fixture's
    // voice has number 3, so it is refused while the count is 1, and accepted again afterwards
    // with legato mode still on.
    const int voices = settings->numberOfVoices;
    settings->numberOfVoices = 1;
    EXPECT_FALSE (voice->canPlaySound (sound.get()));
    CZIRKSingleNote first (settings, poly, 0);
    EXPECT_TRUE (first.canPlaySound (sound.get()));
    settings->numberOfVoices = voices;
    EXPECT_TRUE (voice->canPlaySound (sound.get()));
}

TEST_F (SingleNoteOscillator, RenderingAllSourcesDoesNotAllocate)
{
    for (auto bank : { "A", "B", "C", "D" })
    {
        set (juce::String ("m_bOscOnOff_Osc") + bank, 1.0f);
        set (juce::String ("m_iNumOscs_Osc") + bank, 4.0f);
    }
    set ("m_iNumOscs_OscA", 6.0f); // total stays below the 24-voice limit
    set ("m_bNoiseOnOff", 1.0f);
    set ("m_fOscDetune_OscA", 30.0f);
    start (60);
    renderSamples (4 * blockSize);
    // The four blocks above let first-time work happen before counting starts. Room for the eight
    // counted blocks is reserved because render() appends to both vectors and would otherwise
    // allocate by itself.
    left.reserve (left.size() + 8 * blockSize);
    right.reserve (right.size() + 8 * blockSize);

    testsupport::ScopedAllocationCounter counter;
    for (int i = 0; i < 8; ++i)
        render (blockSize);
    EXPECT_EQ (counter.allocations(), 0u);
    // The banks ask for 6 + 4 + 4 + 4 = 18 oscillators; a high count shows that the run without
    // allocations was not just a silent one.
    EXPECT_GT (voice->getActiveSourceCount(), 12);
}

TEST_F (SingleNoteOscillator, SoftWavetableChangeCrossfadesOverOneCycleThenTakesTheNewTable)
{
    // Sub-blocks of 8 samples, and of 1, where every cycle starts on a sub-block's first sample.
    for (int step : { 8, 1 })
    {
        auto& bank = poly->banks[0];
        bank.replaceWavetable (std::make_shared<CZIRKWaveTable> (*bank.getWavetable()));
        voice->clearCurrentNote();
        start (69);
        renderSamples (1024);
        const auto& state = voice->bankState[0];
        ASSERT_NE (state.current, nullptr);

        // The new table gets one position, which is filled first and marked as changed only after
        // its samples are written.
        auto sine = std::make_shared<CZIRKWaveTable> (*settings);
        sine->addPosition();
        CZIRKWaveTable::generateWaveform (sine->getNaiveTable (0).data(), 0);
        sine->markPositionChanged (0, true, settings->wtMode);
        bank.setWavetable (sine);
        bank.startSoftChange();
        ASSERT_EQ (bank.getSoftChangedWavetable(), sine);

        int fadeStart = -1, fadeEnd = -1;
        // t is the start of the sub-block just rendered, so both fade marks are exact only to one
        // step. The limit of 2000 samples ends the loop when no fade comes, leaving -1 for the
        // assertions to catch.
        for (int t = 0; t < 2000 && fadeEnd < 0; t += step)
        {
            render (step);
            if (fadeStart < 0 && state.fading)
            {
                fadeStart = t;
                EXPECT_TRUE (bank.isAnyVoiceFading());
            }
            if (fadeStart >= 0 && state.fadeDone)
                fadeEnd = t;
        }
        const double cycle = rate / 440.0;
        ASSERT_GE (fadeStart, 0) << step;
        EXPECT_LE (fadeStart, (int) cycle + step);
        ASSERT_GT (fadeEnd, fadeStart);
        // A cycle is 48000 / 440, about 109.1 samples. The fade must begin within one cycle of the
        // change, as it waits for a cycle start, and last one cycle, give or take 10 samples for
        // steps of 8 and 3 for steps of 1.
        EXPECT_NEAR (fadeEnd - fadeStart, cycle, 2.0 + step) << step;
        EXPECT_EQ (state.current, sine);
        EXPECT_FALSE (bank.isAnyVoiceFading());

        // Once the new table plays alone, the voice sounds a sine: no second harmonic worth noting.
        left.clear();
        // 4800 samples hold exactly 44 cycles of 440 Hz, so the sums for the first and second
        // harmonic do not leak into each other. Taking the hypotenuse of the cosine and sine sums
        // makes the result independent of the voice's phase.
        renderSamples (4800);
        double c2 = 0.0, s2 = 0.0, c1 = 0.0, s1 = 0.0;
        for (size_t i = 0; i < left.size(); ++i)
        {
            const double w = juce::MathConstants<double>::twoPi * 440.0 * (double) i / rate;
            c1 += left[i] * std::cos (w);
            s1 += left[i] * std::sin (w);
            c2 += left[i] * std::cos (2.0 * w);
            s2 += left[i] * std::sin (2.0 * w);
        }
        EXPECT_LT (std::hypot (c2, s2), 0.01 * std::hypot (c1, s1)) << step;
        bank.commitSoftChange (false);
    }
}

TEST_F (SingleNoteOscillator, LegatoIsRefusedWhileAMonoVoiceFastReleases)
{
    // A legato start keeps the smoothers running; a refused one resets them (firstBlock set).
    struct Case { int polyphony; bool fastRelease; bool legatoKept; };
    const int voices = settings->numberOfVoices;
    // The refusal needs both conditions: a single voice and a fast release. Dropping either one,
    // as the second and third case do, keeps the legato.
    for (const auto& c : { Case { 1, true, false }, Case { 1, false, true }, Case { 4, true, true } })
    {
        settings->numberOfVoices = c.polyphony;
        voice->clearCurrentNote();
        start (60);
        renderSamples (1024);
        // Rendering must have cleared firstBlock, otherwise a value of 1 after the second start
        // would not show a reset.
        ASSERT_EQ (voice->firstBlock, 0);
        if (c.fastRelease)
            voice->vca.fastReleaseEnvelopes();
        voice->startNote (62, 100.0f, sound.get(), 8192, true);
        EXPECT_EQ (voice->firstBlock == 0, c.legatoKept) << c.polyphony << " " << c.fastRelease;
        // The new note is taken over in every case; a refused legato changes how it starts, not
        // whether it plays.
        EXPECT_EQ (voice->playingNote, 62);
    }
    settings->numberOfVoices = voices;
}

TEST_F (SingleNoteOscillator, FmFromNextBankModulatesOnlyBanksThatHaveANextBank)
{
    // Bank A with type 29 is frequency-modulated by bank B; bank D has no next bank.
    for (int k = 1; k < CZIRKPoly::numOscillatorBanks; ++k)
        poly->banks[k].replaceWavetable (std::make_shared<CZIRKWaveTable> (*poly->banks[0].getWavetable()));
    struct Case { const char* bank; int source; bool changes; };
    for (const auto& c : { Case { "A", ZIRKBlockBuffers::oscA, true }, Case { "D", ZIRKBlockBuffers::oscD, false } })
    {
        for (auto b : { "A", "B", "C", "D" })
        {
            // Retrigger is on so that both renders start from the same phase and differ only by
            // the effect type. Bank B sounds in both as well, so its mere presence cannot cause a
            // difference.
            set (juce::String ("m_bOscOnOff_Osc") + b, 0.0f);
            set (juce::String ("m_bOscRetrigOnOff_Osc") + b, 1.0f);
            set (juce::String ("m_iNumOscs_Osc") + b, 1.0f);
        }
        set (juce::String ("m_bOscOnOff_Osc") + c.bank, 1.0f);
        set ("m_bOscOnOff_OscB", 1.0f);
        set (juce::String ("m_fWTFXVal_Osc") + c.bank, 50.0f);

        std::vector<float> rendered[2];
        for (int type : { 0, 29 })
        {
            set (juce::String ("m_uWTFX_Osc") + c.bank, (float) type);
            left.clear();
            right.clear();
            voice->clearCurrentNote();
            start (57);
            renderSamples (4096, c.source);
            rendered[type == 0 ? 0 : 1] = left;
        }
        double difference = 0.0;
        for (size_t i = 0; i < rendered[0].size(); ++i)
            difference += std::abs (rendered[0][i] - rendered[1][i]);
        // The absolute differences are summed over all 4096 samples. Bank A must exceed 1.0 in
        // total, while bank D must stay at or below it with type 29.
        EXPECT_EQ (difference > 1.0, c.changes) << c.bank << " " << difference;
        EXPECT_GT (peak (rendered[1], 1024, rendered[1].size()), 0.1f);
        // The type goes back to 0 so that the next case does not inherit it.
        set (juce::String ("m_uWTFX_Osc") + c.bank, 0.0f);
    }
}
