#include <gtest/gtest.h>

#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "support/ProcessorChecks.h"

TEST (NebulorProcessor, AnswersTheHostQueries)
{
    auto instance = std::make_unique<ZIRKAudioProcessor>();
    auto& p = *instance;
    EXPECT_EQ (p.getName(), "Nebulor2");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.hasEditor());
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());
    EXPECT_EQ (p.getBusCount (true), 1);
    EXPECT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (p.getMainBusNumOutputChannels(), 2);
}

TEST (NebulorProcessor, AcceptsOnlyTheListedBusLayouts)
{
    using S = juce::AudioChannelSet;
    struct Case { S in, out; bool accepted; };
    const Case cases[] = {
        { S::stereo(), S::stereo(), true },    { S::disabled(), S::stereo(), true },
        { S::mono(), S::mono(), true },        { S::disabled(), S::mono(), true },
        { S::disabled(), S::disabled(), true }, { S::mono(), S::stereo(), false },
        { S::stereo(), S::mono(), false },     { S::stereo(), S::create5point1(), false },
        { S::quadraphonic(), S::quadraphonic(), false }, { S::stereo(), S::disabled(), false },
    };

    auto p = std::make_unique<ZIRKAudioProcessor>();
    for (auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p->checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (NebulorProcessor, StateAndBlocks)
{
    auto p = std::make_unique<ZIRKAudioProcessor>();
    testsupport::expectStateRoundTrip (*p);
    testsupport::expectBadStateIgnored (*p);
    testsupport::expectFiniteBlocks (*p, 48000.0, 512);
}

// The preset requests raise the editor's UI update without values of their own: a pending
// update keeps what it asked to redraw, and the preset data learns it was pending already.
TEST (NebulorProcessor, PresetRequestsKeepAPendingUIUpdate)
{
    auto p = std::make_unique<ZIRKAudioProcessor>();
    p->requestUIUpdate (false, true, true, 7, 3);
    EXPECT_TRUE (p->requestUIPresetBrowserUpdate());
    p->requestUIPresetTreeRefresh();
    p->requestUIPresetReload();

    ASSERT_TRUE (p->isUIUpdateRequested());
    auto update = p->getUIUpdateRequest();
    EXPECT_FALSE (update.all);
    EXPECT_TRUE (update.matrix);
    EXPECT_TRUE (update.parameterControls);
    EXPECT_EQ (update.modDestination1, 7);
    EXPECT_EQ (update.modDestination2, 3);

    // Served: nothing is left to redraw until the next raise with values (a preset scan on its
    // own thread may raise the request again meanwhile, without values).
    p->clearUIUpdateRequest();
    update = p->getUIUpdateRequest();
    EXPECT_FALSE (update.matrix || update.parameterControls);
    EXPECT_EQ (update.modDestination1, -1);
    EXPECT_EQ (update.modDestination2, -1);
}
