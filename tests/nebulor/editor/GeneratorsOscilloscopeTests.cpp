// The oscillator panels' oscilloscope: what it draws from a bank's table, its parameters and
// the playing voices, rendered into its image on the message thread.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace nebulortest
{
void ignoreXErrors();
}

namespace
{
struct Scope : ::testing::Test
{
    Scope()
    {
        processor.setSkinIndex (3);
        panel.setComponentID ("OscA");
        panel.setSize (400, 140);
        panel.addAndMakeVisible (scope);
        scope.setProcessor (&processor);
        scope.setBounds (0, 0, width, height);
        setParameter ("m_bOscOnOff_OscA", 1.0f);
        // A window beyond the screen's edge: the oscilloscope's own ticks render only while it shows.
        if (std::getenv ("DISPLAY") != nullptr)
        {
            nebulortest::ignoreXErrors();
            panel.setTopLeftPosition (6000, 6000);
            panel.addToDesktop (0);
            panel.setVisible (true);
        }
    }

    // What the 80 ms timer does.
    void tick()
    {
        ASSERT_TRUE (scope.isShowing());
        scope.timerCallback();
    }

    void setParameter (const juce::String& id, float plainValue)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    // A table of constant or shaped cycles on bank A, playing at once.
    void install (int positions, std::function<float (int position, int sample)> value)
    {
        auto table = std::make_shared<CZIRKWaveTable> (processor.getEngine().getSettings());
        for (int p = 0; p < positions; ++p)
        {
            table->addPosition();
            std::vector<float> cycle ((size_t) CZIRKWaveTable::cycleLength);
            for (int k = 0; k < CZIRKWaveTable::cycleLength; ++k)
                cycle[(size_t) k] = value (p, k);
            table->setNaiveTable (p, cycle, false, 0);
        }
        bank().replaceWavetable (table);
    }

    CZIRKOscillatorBank& bank() { return processor.getEngine().getPoly().getOscillatorBank (0); }
    juce::Colour colour (int id) { return processor.getCurrentZIRKLookAndFeel()->findZIRKColour (id); }

    static bool near (juce::Colour a, juce::Colour b, int tolerance = 24)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
               && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    // Mean row of the line colour's pixels in one column of the base image, -1 when none.
    float lineRow (int x, int colourId = 63)
    {
        const auto& image = scope.getBaseImage();
        const auto line = colour (colourId);
        float sum = 0.0f;
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            if (near (image.getPixelAt (x, y), line))
                sum += (float) y, ++n;
        return n > 0 ? sum / (float) n : -1.0f;
    }

    int linePixels()
    {
        int n = 0;
        for (int x = 0; x < scope.getBaseImage().getWidth(); x += 3)
            if (lineRow (x) >= 0.0f)
                ++n;
        return n;
    }

    // Where a sample value lies in an image of height h.
    static float rowOf (float s, float h) { return (h * 0.5f - s * h * 0.5f) * 0.96f + 0.02f * h; }

    static constexpr int width = 300, height = 100;
    ZIRKAudioProcessor processor;
    juce::Component panel;
    ZIRKOscilloscope scope;
};

float squareWave (int, int k) { return k < 1024 ? 0.8f : -0.8f; }
} // namespace

TEST_F (Scope, DrawsTheCycleThePositionAndPhaseParametersSelect)
{
    // Positions hold the constants 0.8, 0.4, 0, -0.4, -0.8 (table "dc"), or one square wave.
    struct Case
    {
        const char* what;
        bool dc;
        float wtPos, phase;
        int column;
        float expected;
        const char* counter;
    };
    const Case cases[] = {
        { "first half of a square", false, 0.0f, 0.0f, 10, 0.8f, "1/1" },
        { "second half of a square", false, 0.0f, 0.0f, width - 60, -0.8f, "1/1" },
        { "phase 0.5 starts at sample 1024", false, 0.0f, 50.0f, 10, -0.8f, "1/1" },
        { "phase 0.5 wraps past sample 2047", false, 0.0f, 50.0f, width - 60, 0.8f, "1/1" },
        { "position 3.25 mixes 3 and 4", true, 81.25f, 0.0f, 150, 0.75f * -0.4f + 0.25f * -0.8f, "4/5" },
        { "the last position is not mixed", true, 100.0f, 0.0f, 150, -0.8f, "5/5" },
        { "position 1.5 halfway", true, 37.5f, 0.0f, 150, 0.2f, "2/5" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.dc)
            install (5, [] (int p, int) { return 0.8f - 0.4f * (float) p; });
        else
            install (1, squareWave);
        setParameter ("m_fOscWTPos_OscA", c.wtPos);
        setParameter ("m_fOscPhase_OscA", c.phase);
        scope.updateContent (true);
        EXPECT_FALSE (scope.isChanged());
        EXPECT_NEAR (lineRow (c.column), rowOf (c.expected, (float) height), 1.5f);
        EXPECT_EQ (scope.getCounterText(), c.counter);
    }
}

TEST_F (Scope, ASilentBankShowsTheBackgroundAndItsFrameOnly)
{
    install (4, squareWave);
    scope.updateContent (true);
    ASSERT_GT (linePixels(), 50);

    // Switching the bank off alone reaches the picture at the next tick, and so does switching it on.
    setParameter ("m_bOscOnOff_OscA", 0.0f);
    tick();
    EXPECT_EQ (linePixels(), 0);
    EXPECT_TRUE (near (scope.getBaseImage().getPixelAt (width / 2, height / 2), colour (62), 4));
    EXPECT_TRUE (near (scope.getOverlayImage().getPixelAt (width / 2, 0), scope.getFrameColour(), 8));

    setParameter ("m_bOscOnOff_OscA", 1.0f);
    tick();
    EXPECT_GT (linePixels(), 50);
}

TEST_F (Scope, PerspectiveStacksPositionsAndSkipsCrowdedBaselines)
{
    processor.togglePerspectiveDisplay (0);
    ASSERT_TRUE (processor.getPerspectiveDisplay (0));

    // One position: still the single cycle.
    install (1, squareWave);
    scope.updateContent (true);
    EXPECT_TRUE (scope.getDrawnStackPositions().empty());
    EXPECT_EQ (scope.getCounterText(), "1/1");
    EXPECT_NEAR (lineRow (10), rowOf (0.8f, (float) height), 1.5f);

    const int n = 200;
    install (n, [] (int p, int k) { return std::sin ((float) k * 0.003f * (float) (p + 1)); });
    scope.updateContent (true);
    const auto drawn = scope.getDrawnStackPositions();
    ASSERT_GE (drawn.size(), 2u);
    EXPECT_EQ (drawn.front(), n - 1) << "the back position is drawn first";
    EXPECT_EQ (drawn.back(), 0) << "and the front one last";

    // Baselines of drawn neighbours lie more than 4 pixels apart, except next to the front one;
    // every skipped position lies within 4 pixels of the one drawn before it.
    const float Z = height * 0.5f;
    auto baseline = [&] (int r) { return Z - 0.4f * Z - ((float) r / (float) (n - 1)) * 1.2f * Z; };
    size_t next = 1;
    for (int r = n - 2; r > 0; --r)
    {
        const float gap = std::abs (baseline (r) - baseline (drawn[next - 1]));
        if (next < drawn.size() && drawn[next] == r)
        {
            EXPECT_GT (gap, 4.0f) << r;
            ++next;
        }
        else
            EXPECT_LE (gap, 4.0f) << r;
    }
    EXPECT_TRUE (scope.isPerspectiveCacheValid());

    // A replaced table renders the stack anew at the next tick.
    install (3, squareWave);
    tick();
    EXPECT_EQ (scope.getDrawnStackPositions().size(), 3u);
}

TEST_F (Scope, FollowsThePlayingVoiceAndReturnsToTheParameters)
{
    processor.prepareToPlay (48000.0, 256);
    install (5, [] (int p, int) { return 0.8f - 0.4f * (float) p; });
    setParameter ("m_fOscWTPos_OscA", 50.0f);
    auto play = [this] (juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        processor.processBlock (buffer, midi);
    };
    juce::MidiBuffer on;
    on.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    play (on);
    for (int i = 0; i < 4; ++i)
        play();
    auto& synth = processor.getEngine().getPoly().getSynthesiser();
    const int voice = synth.newestVoice.load();
    ASSERT_TRUE (synth.isVoiceSounding (voice));

    // The voice keeps the position it plays until the next block; the parameter has moved on.
    setParameter ("m_fOscWTPos_OscA", 0.0f);
    tick();
    EXPECT_TRUE (scope.isFollowingVoice());
    EXPECT_NEAR (scope.getDisplayedPosition(), 2.0f, 0.01f);

    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    off.addEvent (juce::MidiMessage::allSoundOff (1), 0);
    play (off);
    for (int i = 0; i < 2000 && synth.isVoiceSounding (voice); ++i)
        play();
    ASSERT_FALSE (synth.isVoiceSounding (voice));
    tick();
    EXPECT_FALSE (scope.isFollowingVoice());
    EXPECT_NEAR (scope.getDisplayedPosition(), 0.0f, 1e-6f);
    EXPECT_EQ (scope.getCounterText(), "1/5");
}

TEST_F (Scope, DrawsTheWavetableEffectWithoutWritingThePlayedTable)
{
    install (2, [] (int, int) { return 0.5f; });
    setParameter ("m_uWTFX_OscA", 16.0f); // mirror: at 100 every sample changes its sign
    setParameter ("m_fWTFXVal_OscA", 100.0f);
    scope.updateContent (true);
    EXPECT_NEAR (lineRow (150), rowOf (-0.5f, (float) height), 1.5f);

    // The audio thread copies its effect results into the table's display cycles: the editor
    // must leave them alone.
    CZIRKWaveTablePosition* record = nullptr;
    ASSERT_TRUE (bank().getWavetable()->getPosition (0, record));
    for (float s : record->naiveTableWtfxDisplay)
        ASSERT_EQ (s, 0.0f);
}

TEST_F (Scope, ANaNSampleLeavesTheRenderDueAndTheNextTickTriesAgain)
{
    install (1, [] (int, int k) { return k >= 600 && k < 800 ? std::numeric_limits<float>::quiet_NaN() : 0.25f; });
    scope.updateContent (true);
    EXPECT_TRUE (scope.isChanged());

    install (1, [] (int, int) { return 0.25f; });
    tick();
    EXPECT_FALSE (scope.isChanged());
    EXPECT_NEAR (lineRow (150), rowOf (0.25f, (float) height), 1.5f);
}

TEST_F (Scope, HighDensityDisplaysCentreTheWaveInTheirImage)
{
    // At a global scale of 2 the image has twice the component's pixels; the line of a silent
    // cycle must still run along the image's middle row.
    install (1, [] (int, int) { return 0.0f; });
    auto& desktop = juce::Desktop::getInstance();
    desktop.setGlobalScaleFactor (2.0f);
    scope.updateContent (true);
    desktop.setGlobalScaleFactor (1.0f);
    ASSERT_EQ (scope.getBaseImage().getHeight(), 2 * height);
    EXPECT_NEAR (lineRow (300), (float) height, 1.0f);
}

TEST (NebulorOscilloscope, AParentWithAnotherIdRendersNothing)
{
    ZIRKAudioProcessor processor;
    juce::Component parent;
    parent.setComponentID ("somethingElse");
    ZIRKOscilloscope scope;
    parent.addAndMakeVisible (scope);
    scope.setProcessor (&processor);
    scope.setBounds (0, 0, 100, 50);
    EXPECT_EQ (scope.getBankIndex(), -1);
    scope.updateContent (true);
    EXPECT_FALSE (scope.getBaseImage().isValid());
    EXPECT_TRUE (scope.isChanged());
}
