/*
 * Checks the plugin's fixed answers to the host, then hands layout, saved state and audio output
 * to the shared testsupport checks.
 */
#include <gtest/gtest.h>

#include "support/ProcessorChecks.h"
#include "vornax/processor/Vornax.h"

TEST (VornaxProcessor, AnswersTheHostQueries)
{
    Vornax p;
    EXPECT_EQ (p.getName(), "Vornax");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getBusCount (true), 0);
    // Must hold before the next line, which dereferences the pointer to output bus 0.
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "");

    testsupport::expectOutputOnlyLayouts (p);
}

TEST (VornaxProcessor, StateAndBlocks)
{
    Vornax p;
    testsupport::expectStateRoundTrip (p);
    testsupport::expectBadStateIgnored (p);
    testsupport::expectFiniteBlocks (p, 48000.0, 512);
}
