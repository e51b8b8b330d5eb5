/*
 * Drives the effect base class through a minimal subclass and checks its on/off fade, its
 * oversampled rate and the parameters it creates. Switching only makes a request; repeated fade
 * steps then move a counter between 0 and 2000 and settle the off flag. Parameter changes arrive
 * through the value tree's listener call and end in the subclass's handler, which does the
 * switching.
 */
#include <gtest/gtest.h>

#include "nebulor/effects/CZIRKEffect.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "tests/support/BareAudioProcessor.h"

namespace
{
// A bus effect reduced to what the base decides: state machine, rate and parameter creation.
class ProbeEffect : public CZIRKEffect
{
public:
    // Starts in the resting state, with the off flag set, off requested and the counter at 0, so
    // that isFullyOff() holds before any step. Buses count from 0 here, so bus 2 yields the id
    // suffix "_bus3".
    ProbeEffect (ZIRKAudioProcessor* p, int bus, const juce::String& name)
    {
        m_processor = p;
        m_busNumber = bus;
        setEffectName (name);
        isOff = true;
        offRequested = true;
        fadeCounter = 0;
    }

    void handleParameterChange (const juce::String& id, float value) override
    {
        lastId = id;
        // The id is compared with its bus suffix included, and any value other than exactly 1.0
        // switches off.
        if (id == getOnOffParameterId())
            value == 1.0f ? switchOn() : switchOff();
    }
    bool init() override { return true; }
    void initCompatibilityParameters() override {}
    void initCompatibilityParameters5() override {}
    // Counts the calls so that a test can tell a new rate from a new preparation. The fade
    // restarts here, so an effect that is on rises from 0 again after being prepared.
    void prepareToPlay (double rate, int block) override
    {
        ++prepares;
        preparedRate = rate;
        samplesPerBlock = block;
        restartFadeIn();
    }
    void updateTiming() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&, int) override {}

    int fade() const { return fadeCounter.load(); }
    bool off() const { return isOff.load(); }
    int rate() const { return sampleRate; }
    void runSteps (int n) { for (int i = 0; i < n; ++i) stepOnOffFade(); }

    int prepares = 0;
    double preparedRate = 0.0;
    juce::String lastId;
};
} // namespace

TEST (NebulorEffectBase, FadesInAndOutOverTwoThousandSteps)
{
    ProbeEffect e (nullptr, 0, "PROBE");
    EXPECT_TRUE (e.isFullyOff());

    e.switchOn();
    // The counter reaches 2000 after 2000 steps, but the off flag is cleared only by the step
    // after that, hence the single extra step below.
    e.runSteps (2000);
    EXPECT_EQ (e.fade(), 2000);
    EXPECT_TRUE (e.off());
    e.runSteps (1);
    EXPECT_FALSE (e.off());
    EXPECT_FALSE (e.isOffOrSwitchingOff());

    e.switchOff();
    // Half the ramp down leaves 1000, and the effect already counts as switching off although it
    // is still audible.
    e.runSteps (1000);
    EXPECT_EQ (e.fade(), 1000);
    EXPECT_TRUE (e.isOffOrSwitchingOff());

    // Reversing midway jumps to full level at the next step.
    e.switchOn();
    e.runSteps (1);
    EXPECT_EQ (e.fade(), 2000);

    e.switchOff();
    e.runSteps (2001);
    EXPECT_TRUE (e.isFullyOff());

    // Switching off during a fade-in falls silent at once.
    e.switchOn();
    e.runSteps (500);
    e.switchOff();
    // The effect had not finished fading in, so one step takes the counter from 500 to 0 rather
    // than to 499.
    e.runSteps (1);
    EXPECT_EQ (e.fade(), 0);
}

TEST (NebulorEffectBase, RestartFadeInOnlyForAnEffectThatIsOn)
{
    ProbeEffect e (nullptr, 0, "PROBE");
    e.restartFadeIn();
    EXPECT_TRUE (e.isFullyOff());

    e.switchOn();
    e.runSteps (2001);
    e.restartFadeIn();
    // Restarting clears the counter and sets the off flag but keeps the request to be on. That
    // request is why isFullyOff() stays false, and on an effect that is off the call changes
    // nothing.
    EXPECT_EQ (e.fade(), 0);
    EXPECT_TRUE (e.off());
    EXPECT_FALSE (e.isFullyOff());
}

TEST (NebulorEffectBase, OversamplingSetsTheRateAndReprepares)
{
    ProbeEffect e (nullptr, 0, "PROBE");
    EXPECT_EQ (e.rate(), 41000);
    // Oversampling multiplies the rate by four: 48000 becomes 192000 and 44100 becomes 176400.
    // Going from 48000 to 44100 with the flag still on updates the rate without another
    // prepareToPlay; turning the flag off prepares again.
    e.setOversampling (48000, true);
    EXPECT_EQ (e.rate(), 192000);
    EXPECT_EQ (e.prepares, 1);
    EXPECT_EQ (e.preparedRate, 192000.0);
    e.setOversampling (44100, true);
    EXPECT_EQ (e.rate(), 176400);
    EXPECT_EQ (e.prepares, 1);
    e.setOversampling (44100, false);
    EXPECT_EQ (e.rate(), 44100);
    EXPECT_EQ (e.prepares, 2);
}

TEST (NebulorEffectBase, CreatesParametersWithBusSuffixPrefixAndCut)
{
    // A bare processor and tree of its own, so the probe's parameters stay out of Nebulor's list.
    testsupport::BareAudioProcessor host;
    juce::AudioProcessorValueTreeState probeTree (host, nullptr);

    ProbeEffect bus1 (nullptr, 0, "COMB FILTER"), bus3 (nullptr, 2, "COMB FILTER"), engine (nullptr, 0, "Nebulor2");
    std::atomic<float>* level1 = nullptr;
    std::atomic<float>* level3 = nullptr;
    std::atomic<float>* onOff3 = nullptr;
    std::atomic<float>* engineValue = nullptr;
    const juce::NormalisableRange<float> range (0.0f, 100.0f);

    bus1.createAndAddParameter (&level1, probeTree, "m_fCombLevel", "Comb filter level", "Level", 2, 144, range, 50.0f,
                                floatToText, textToFloat, false, true, false, false, false);
    bus3.createAndAddParameter (&level3, probeTree, "m_fCombLevel", "Comb filter level", "Level", 2, 144, range, 50.0f,
                                floatToText, textToFloat, false, true, false, false, false);
    // Added after the level parameter but with the lower key 0, so it has to come first in
    // getParameters(). Its long name tests the cut: the 8 characters of "FXBUS 3 " leave room for
    // 23 more.
    bus3.createAndAddParameter (&onOff3, probeTree, "m_bCombOnOff", "Comb filter on / off and a long tail of words", "On",
                                0, 0, { 0.0f, 1.0f, 1.0f }, 0.0f, onOffToText, textToOnOff, false, true, true, true, true);
    // A name of exactly 31 characters must survive whole, and an effect with this name gets no bus
    // prefix.
    engine.createAndAddParameter (&engineValue, probeTree, "m_fProbe", "Exactly thirty-one characters!!", "", 0, 0,
                                  range, 0.0f, floatToText, textToFloat, false, true, false, false, false);

    auto* p1 = probeTree.getParameter ("m_fCombLevel");
    auto* p3 = probeTree.getParameter ("m_fCombLevel_bus3");
    auto* s3 = probeTree.getParameter ("m_bCombOnOff_bus3");
    ASSERT_NE (p1, nullptr);
    ASSERT_NE (p3, nullptr);
    ASSERT_NE (s3, nullptr);
    EXPECT_EQ (p1->getName (100), "FXBUS 1 Comb filter level");
    EXPECT_EQ (p3->getName (100), "FXBUS 3 Comb filter level");
    EXPECT_EQ (s3->getName (100), "FXBUS 3 Comb filter on / off an");
    EXPECT_EQ (s3->getName (100).length(), 31);
    EXPECT_EQ (probeTree.getParameter ("m_fProbe")->getName (100), "Exactly thirty-one characters!!");
    EXPECT_EQ (level1, probeTree.getRawParameterValue ("m_fCombLevel"));
    EXPECT_EQ (level3, probeTree.getRawParameterValue ("m_fCombLevel_bus3"));
    EXPECT_EQ (bus3.getOnOffParameterId(), "m_bCombOnOff_bus3");
    ASSERT_EQ (bus3.getParameters().size(), 2);
    EXPECT_EQ (bus3.getParameters()[0], s3);  // key 0 comes before key 2

    // Only the listened parameter reaches the effect; only exactly 1.0 switches it on.
    s3->setValueNotifyingHost (1.0f);
    EXPECT_EQ (bus3.lastId, "m_bCombOnOff_bus3");
    EXPECT_FALSE (bus3.isFullyOff());
    bus3.runSteps (2001);
    EXPECT_FALSE (bus3.isOffOrSwitchingOff());
    // Calls the listener directly, because the range's step of 1 would snap 0.5 to a whole number
    // on the way through the parameter.
    bus3.parameterChanged ("m_bCombOnOff_bus3", 0.5f);
    EXPECT_TRUE (bus3.isOffOrSwitchingOff());
    p3->setValueNotifyingHost (0.2f);
    EXPECT_EQ (bus3.lastId, "m_bCombOnOff_bus3");

    // The effects are declared after the tree and therefore destroyed before it, so the tree must
    // let go of its listener while bus3 still exists.
    probeTree.removeParameterListener ("m_bCombOnOff_bus3", &bus3);
}
