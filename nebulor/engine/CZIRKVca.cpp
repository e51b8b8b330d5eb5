/*
 * Drives a voice's five envelopes as one unit. Starting, releasing and state queries skip
 * envelopes not in use, while a reset reaches all five. The released flag is cleared at note start
 * and set by note-off or reset.
 */
#include "nebulor/engine/CZIRKVca.h"

#include "nebulor/engine/CZIRKSettings.h"

CZIRKVca::CZIRKVca (CZIRKSettings& s, int voice)
    : envelopes { { CZIRKMSEGEnvelope (s, &s.mseg[0], &s.msegEditor[0], 0, voice),
                    CZIRKMSEGEnvelope (s, &s.mseg[1], &s.msegEditor[1], 1, voice),
                    CZIRKMSEGEnvelope (s, &s.mseg[2], &s.msegEditor[2], 2, voice),
                    CZIRKMSEGEnvelope (s, &s.mseg[3], &s.msegEditor[3], 3, voice),
                    CZIRKMSEGEnvelope (s, &s.mseg[4], &s.msegEditor[4], 4, voice) } },
      settings (&s),
      voiceNumber (voice)
{
}

CZIRKVca::~CZIRKVca()
{
    released.exchange (true);
}

bool CZIRKVca::fastReleaseEnvelopes()
{
    // Only running envelopes not already in fast release are marked, so repeated calls change
    // nothing.
    for (int k = 0; k < numEnvelopes; ++k)
    {
        auto& e = envelopes[(size_t) k];
        if (isInUse (k) && e.active.load() && ! e.fastRelease.load())
            e.fastRelease.exchange (true);
    }
    return true;
}

bool CZIRKVca::isAnyEnvelopeFastReleasing() const
{
    for (int k = 0; k < numEnvelopes; ++k)
        if (isInUse (k) && envelopes[(size_t) k].fastRelease.load())
            return true;
    return false;
}

bool CZIRKVca::isAnyEnvelopeActive() const
{
    for (int k = 0; k < numEnvelopes; ++k)
        if (isInUse (k) && envelopes[(size_t) k].active.load())
            return true;
    return false;
}

void CZIRKVca::startEnvelopes (int64_t startTime, bool keepPosition)
{
    noteStartTime = startTime;
    for (int k = 0; k < numEnvelopes; ++k)
        if (isInUse (k))
            envelopes[(size_t) k].retrigger (startTime, keepPosition);
    released.exchange (false);
}

// Covers unused envelopes too, so one that comes into use later doesn't begin from an old
// position.
void CZIRKVca::resetEnvelopes()
{
    for (auto& e : envelopes)
    {
        e.position = 0.0;
        e.reset();
    }
    released.exchange (true);
}

void CZIRKVca::noteOff (double velocity)
{
    // Set first, then withdrawn if an envelope in use is still active with its
    // noteOffInFastRelease flag raised. One such envelope is enough to keep the voice unreleased.
    released.exchange (true);
    for (int k = 0; k < numEnvelopes; ++k)
    {
        if (! isInUse (k))
            continue;
        auto& e = envelopes[(size_t) k];
        e.noteOff (velocity);
        if (e.active.load() && e.noteOffInFastRelease.load())
            released.exchange (false);
    }
}
