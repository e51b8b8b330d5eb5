#include <gtest/gtest.h>

#include "support/ProcessorChecks.h"
#include "zelinde/core/ZelindeAudioProcessor.h"

TEST (ZelindeProcessor, AnswersTheHostQueries)
{
    ZelindeAudioProcessor p;
    EXPECT_EQ (p.getName(), "Zelinde");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getBusCount (true), 0);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getMainBusNumOutputChannels(), 2);
    EXPECT_GE (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (p.getNumPrograms()), "ERROR");

    testsupport::expectOutputOnlyLayouts (p);
}

TEST (ZelindeProcessor, StateAndBlocks)
{
    ZelindeAudioProcessor p;
    testsupport::expectStateRoundTrip (p);
    testsupport::expectBadStateIgnored (p);
    testsupport::expectFiniteBlocks (p, 44100.0, 256);
}
