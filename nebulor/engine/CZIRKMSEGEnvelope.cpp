/*
 * Plays a multi-point envelope for one voice, turning the control points of data into a level per
 * sample. retrigger starts it, noteOff jumps to the segment behind the sustain point, and
 * startFastRelease replaces normal play with a short linear fall. renderSamples fills a run of
 * samples and getNextSample makes one, optionally locked to the host's song position; both raise
 * the counters first, then step inside the segment or let endOfSegment choose between the next
 * segment, a loop jump, a hold, a restart and the end. segment, segmentSample, position and value
 * carry the state from call to call.
 */
#include "nebulor/engine/CZIRKMSEGEnvelope.h"

#include "nebulor/engine/CZIRKParamState.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/ZIRKMSEGData.h"
#include "platform/Clock.h"

#include <cmath>

namespace
{
constexpr int idleDisplayLength = 10000000;

// The audio thread is the only writer: a plain load and store instead of a locked increment.
void bump (std::atomic<int>& counter) noexcept
{
    counter.store (counter.load (std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
} // namespace

CZIRKMSEGEnvelope::CZIRKMSEGEnvelope (CZIRKSettings& s, ZIRKMSEGData* d, ZIRKMSEGData* display, int index,
                                      int voiceNumber, int stepSeq)
    : voice (voiceNumber), msegIndex (index), settings (s), data (d), displayData (display), stepSeqNumber (stepSeq)
{
}

// Gives null for an index outside the points as well as for missing data, so callers can ask for
// an end point that may not exist and test the result.
const ZIRKMSEGControlPoint* CZIRKMSEGEnvelope::point (int index) const noexcept
{
    if (data == nullptr || index < 0 || index >= data->getNumControlPoints())
        return nullptr;
    return &data->getControlPoints()[(size_t) index];
}

// Ties startIndex and endIndex to segment and records in cachedSegment which segment they belong
// to; free-running play calls it when the two numbers differ.
void CZIRKMSEGEnvelope::fetchPoints()
{
    const int seg = segment.load();
    startIndex = seg;
    endIndex = seg + 1;
    cachedSegment = seg;
    segmentCount = data != nullptr ? data->getNumControlPoints() - 1 : 0;
}

// Returns whether data had this voice marked active, read before the display state is overwritten;
// false without data or with a voice number out of range.
bool CZIRKMSEGEnvelope::reset()
{
    // The counters rest at -1 because the render methods raise them before use, which makes the
    // first sample number 0.
    sampleCounter = -1;
    segmentSample = -1;
    segment = 0;
    cachedSegment = -1;
    value = 0.0;
    position = 0.0;
    rising = true;
    active = false;
    fastRelease = false;
    noteOffInFastRelease = false;
    released = false;
    releaseStarted = false;
    releaseLevel = 0.0;
    noteOffVelocity = 0.0;
    releaseStartLevel = 0.0;
    startIndex = 0;
    endIndex = 1;

    bool wasActive = false;
    if (data != nullptr && voice >= 0 && voice < ZIRKMSEGData::maxVoices)
    {
        wasActive = data->getVoiceActive (voice);
        data->setVoiceDisplayState (0, 0, idleDisplayLength, voice, false);
        if (displayData != nullptr)
            displayData->setVoiceDisplayState (0, 0, idleDisplayLength, voice, false);
    }
    return wasActive;
}

// With keepPosition the level, segment and counters run on and only the release and fast-release
// state is cleared, so the level does not jump. Otherwise play begins at the level of point 0.
void CZIRKMSEGEnvelope::retrigger (int64_t newStartTime, bool keepPosition)
{
    if (! keepPosition)
    {
        startTime = newStartTime;
        sampleCounter = -1;
        segmentSample = -1;
        segment = 0;
        // -1 matches no segment, so the next free-running sample has to fetch its points again.
        cachedSegment = -1;
    }
    startIndex = segment.load();
    endIndex = startIndex + 1;
    if (! keepPosition)
    {
        const auto* s = point (startIndex);
        const auto* e = point (endIndex);
        const double b = s != nullptr ? s->yVal : 0.0;
        const double c = e != nullptr ? e->yVal : 0.0;
        rising = c >= b;
        // In free-running play position goes from 0 to 1 while rising and from 1 to 0 while
        // falling, so either direction begins at the start level. Points 0.8 and 0.2 give rising
        // false, position 1 and value 0.8.
        position = rising ? 0.0 : 1.0;
        value = b;
    }
    released = false;
    active = true;
    fastRelease = false;
    noteOffInFastRelease = false;
    releaseStarted = false;
    releaseLevel = 0.0;
    noteOffVelocity = 0.0;
    releaseStartLevel = 0.0;
}

void CZIRKMSEGEnvelope::restartNow()
{
    retrigger (platform::Clock::nowMs(), false);
}

void CZIRKMSEGEnvelope::noteOff (double velocity)
{
    if (! active)
        return;
    // The level is already falling to zero, so the note-off is only remembered in a flag and does
    // not move the segment.
    if (fastRelease)
    {
        noteOffInFastRelease = true;
        return;
    }
    released = true;
    noteOffVelocity = velocity;
    if (data == nullptr)
        return;
    const int s = data->getSustainPoint();
    const int points = data->getNumControlPoints();
    // The sustain point needs a point after it to release into. With 4 points, s = 2 plays the
    // segment from point 2 to 3, s = 3 ends the envelope at once, and a negative s lets the
    // current segment play on with released set, which rules out loop jumps and holds.
    if (s >= 0 && s < points - 1)
    {
        segment = s;
        segmentSample = -1;
        releaseStarted = true;
        // Captures the level reached at this moment, which may differ from the sustain point's if
        // the note ends early; levels uses it as the start of the release segment.
        releaseLevel = value.load();
        startIndex = s;
        endIndex = s + 1;
        rising = point (endIndex)->yVal > point (startIndex)->yVal;
        position = rising ? 0.0 : 1.0;
    }
    else if (s >= 0 && s == points - 1)
    {
        reset();
    }
}

// True only for the call that begins the fall; false if one is already running or the envelope is
// idle.
bool CZIRKMSEGEnvelope::startFastRelease() noexcept
{
    if (active && ! fastRelease)
    {
        fastRelease = true;
        return true;
    }
    return false;
}

void CZIRKMSEGEnvelope::resetToZero()
{
    value = 0.0;
    reset();
}

// Takes over the playing state and the data pointers, while voice, settings and renderedSamples
// stay this object's own, so display writes still go to its own voice slot. The fields are loaded
// one by one, so the source must not be rendering meanwhile if the copy is to be consistent.
void CZIRKMSEGEnvelope::copyStateFrom (const CZIRKMSEGEnvelope& o)
{
    sampleCounter = o.sampleCounter.load();
    segmentSample = o.segmentSample.load();
    segment = o.segment.load();
    rising = o.rising.load();
    released = o.released.load();
    value = o.value.load();
    position = o.position.load();
    active = o.active.load();
    fastRelease = o.fastRelease.load();
    noteOffInFastRelease = o.noteOffInFastRelease.load();
    releaseStarted = o.releaseStarted.load();
    releaseLevel = o.releaseLevel.load();
    noteOffVelocity = o.noteOffVelocity.load();
    releaseStartLevel = o.releaseStartLevel.load();
    msegIndex = o.msegIndex;
    startTime = o.startTime.load();
    data = o.data;
    displayData = o.displayData;
    stepSeqNumber = o.stepSeqNumber;
    startIndex = o.startIndex;
    endIndex = o.endIndex;
    cachedSegment = o.cachedSegment;
    segmentCount = o.segmentCount;
    syncLength = o.syncLength;
}

// data must not be null here, while displayData may be. A negative length, used for a missing end
// point, publishes nothing, and the sample shown is kept within 0 to length.
void CZIRKMSEGEnvelope::writeDisplay (int length)
{
    if (length < 0 || voice < 0 || voice >= ZIRKMSEGData::maxVoices)
        return;
    const int s = segmentSample.load();
    const int shown = s < 0 ? 0 : juce::jmin (s, length);
    data->setVoiceDisplayState (segment.load(), shown, length, voice, active.load());
    if (displayData != nullptr)
        displayData->setVoiceDisplayState (segment.load(), shown, length, voice, active.load());
}

void CZIRKMSEGEnvelope::levels (double& start, double& end, bool applyLift) noexcept
{
    const auto* s = point (startIndex);
    const auto* e = point (endIndex);
    start = s != nullptr ? s->yVal : 0.0;
    end = e != nullptr ? e->yVal : 0.0;
    if (! releaseStarted || s == nullptr || e == nullptr)
        return;
    const bool startIsSustain = startIndex == data->getSustainPoint();
    if (startIsSustain)
    {
        // The point's own level is kept aside and the captured one takes its place. With a sustain
        // point of 0.8, a note-off at 0.3 and a next point of 0, the segment runs from 0.3 to 0
        // and its middle position gives 0.15.
        releaseStartLevel = start;
        start = releaseLevel.load();
    }
    if (applyLift)
    {
        // A lift point is scaled by the note-off velocity both as the end of one segment and as
        // the start of the next, so the two meet: 0.5 at velocity 0.6 is 0.3 on both sides. A
        // sustain start is exempt because it already holds the captured level.
        if (e->isMPELift)
            end *= noteOffVelocity.load();
        if (s->isMPELift && ! startIsSustain)
            start *= noteOffVelocity.load();
    }
}

double CZIRKMSEGEnvelope::stepPosition (double a, double b, double start, double end, bool& bad)
{
    double p = position.load (std::memory_order_relaxed) * a + b;
    bad = std::isnan (p);
    if (bad)
        return 0.0;
    double v;
    if (rising.load (std::memory_order_relaxed))
    {
        // The limit at the far end makes an overshoot land on the end level; the falling branch
        // does the same at 0.
        p = juce::jmin (p, 1.0);
        v = start + (end - start) * p;
    }
    else
    {
        p = juce::jmax (p, 0.0);
        v = start - (start - end) * (1.0 - p);
    }
    position.store (p, std::memory_order_relaxed);
    return v;
}

// value is left alone, so the sample that changes segment repeats the last level and sample 0 of
// the new segment follows on the next one. A segment of length 3 thus steps at 0, 1 and 2 and
// changes at 3.
void CZIRKMSEGEnvelope::enterSegment (int newSegment)
{
    segment = newSegment;
    segmentSample = -1;
    startIndex = newSegment;
    endIndex = newSegment + 1;
    const auto* s = point (startIndex);
    const auto* e = point (endIndex);
    rising = ! ((s != nullptr ? s->yVal : 0.0) > (e != nullptr ? e->yVal : 0.0));
    position = rising ? 0.0 : 1.0;
}

// Decides what follows once segmentSample has reached length; data must not be null. A loop jump
// comes before a sustain hold, and a note-off disables both. After played and held, value is the
// sample to output; after stopped and restarted the callers output 0.
CZIRKMSEGEnvelope::SegmentEnd CZIRKMSEGEnvelope::endOfSegment (bool ignoreSustain, int length)
{
    const int seg = segment.load();
    const int numSegments = data->getNumControlPoints() - 1;
    // The loop closes at the point numbered getSustainIndex: with index 3 and loop start 1, the
    // end of segment 2 leads back to segment 1.
    const bool loopJump = ! released && data->isLoopActive() && data->getSustainIndex() == seg + 1;
    const int loopStart = data->getLoopStart();

    int target;
    if (seg < numSegments - 1)
    {
        const auto* e = point (endIndex);
        if (loopJump)
            target = loopStart;
        else if (ignoreSustain || released || e == nullptr || ! e->isSustain)
            target = seg + 1;
        else
        {
            position.store (rising.load (std::memory_order_relaxed) ? 1.0 : 0.0, std::memory_order_relaxed);
            // The next sample raises this to length again, so a hold returns here sample after
            // sample until something such as a note-off changes the outcome: with length 100 the
            // counter goes 99, 100, 99.
            segmentSample.store (length - 1, std::memory_order_relaxed);
            double b, c;
            levels (b, c, true);
            value.store (c, std::memory_order_relaxed);
            return SegmentEnd::held;
        }
    }
    else
    {
        // On the last segment an active loop that closes at another point starts the whole
        // envelope over while the note is held; without a loop, or after a note-off, the envelope
        // stops.
        if (loopJump)
            target = loopStart;
        else if (released || ! data->isLoopActive())
        {
            reset();
            return SegmentEnd::stopped;
        }
        else
        {
            restartNow();
            return SegmentEnd::restarted;
        }
    }

    // A loop start without a segment of its own restarts the envelope instead of indexing past the
    // points.
    if (target < 0 || target >= numSegments)
    {
        restartNow();
        return SegmentEnd::restarted;
    }
    enterSegment (target);
    return SegmentEnd::played;
}

// Runs on its own counters and does not consult the host position; ignoreSustain makes the
// envelope pass through sustain points instead of holding.
void CZIRKMSEGEnvelope::renderSamples (float* buffer, int offset, int count, bool ignoreSustain)
{
    renderedSamples += (float) count;
    float* out = buffer + offset;
    if (data == nullptr)
    {
        for (int n = 0; n < count; ++n)
            out[n] = 0.0f;
        return;
    }

    const int rate = settings.sampleRate.load();
    // Full scale falls to zero in 20 ms: 1 / 960 per sample at 48000 Hz, so a level of 0.5 is gone
    // after 480 samples. jmax keeps a zero rate from dividing by zero.
    const double fallStep = 1.0 / (juce::jmax (1, rate) * 0.02);
    bool prepared = false;

    for (int n = 0; n < count; ++n)
    {
        bump (sampleCounter);
        bump (segmentSample);
        if (! active.load (std::memory_order_relaxed))
        {
            out[n] = 0.0f;
            continue;
        }
        if (fastRelease)
        {
            double v = value.load();
            if (v > 0.0)
                v -= fallStep;
            if (v <= 0.0)
            {
                // reset also clears active, so the remaining samples of the call come out as
                // zeros.
                reset();
                v = 0.0;
            }
            value.store (v, std::memory_order_relaxed);
            out[n] = (float) v;
            continue;
        }
        // A segment needs an end point: with 4 points, segment 3 has none and the envelope
        // restarts.
        if (segmentSample < 0 || segment >= data->getNumControlPoints() - 1)
        {
            restartNow();
            out[n] = 0.0f;
            continue;
        }
        if (! prepared || segment != cachedSegment)
        {
            if (segment != cachedSegment)
                fetchPoints();
            // Done once per segment and call, before segmentSamples, segmentCoeff and segmentBase
            // are read from the end point.
            data->calcSegmentCoefficients (rate, segment);
            prepared = true;
            if (const auto* ep = point (endIndex))
                writeDisplay (ep->segmentSamples);
        }

        const auto* e = point (endIndex);
        const int length = e != nullptr ? e->segmentSamples : -1;
        if (length < 0)
        {
            restartNow();
            out[n] = 0.0f;
            continue;
        }
        if (segmentSample < length)
        {
            // The rest of the segment within this call steps here: nothing the checks above or
            // the levels read changes while the segment plays, only the position moves.
            double b, c;
            levels (b, c, true);
            const double coeff = e->segmentCoeff, base = e->segmentBase;
            // stepPosition's steps with the position, level and counters in registers; the
            // shared state takes them where the run ends (or before a restart reads it).
            const bool up = rising.load (std::memory_order_relaxed);
            double p = position.load (std::memory_order_relaxed);
            double v = 0.0;
            int steps = 0;
            bool stepped = false, bad = false;
            // The run ends at the block's or the segment's last sample. From n = 10, segmentSample
            // 5 and length 20 in a block of 64, it writes out[10] to out[24] and leaves steps at
            // 14, because the first sample was counted by the bumps above; segmentSample becomes
            // 19 and the next pass reaches 20.
            for (int s = segmentSample.load (std::memory_order_relaxed);;)
            {
                double q = p * coeff + base;
                if (std::isnan (q))
                {
                    bad = true;
                    break;
                }
                if (up)
                {
                    q = juce::jmin (q, 1.0);
                    v = b + (c - b) * q;
                }
                else
                {
                    q = juce::jmax (q, 0.0);
                    v = b - (b - c) * (1.0 - q);
                }
                p = q;
                stepped = true;
                out[n] = (float) v;
                if (n + 1 >= count || s + 1 >= length)
                    break;
                ++n;
                ++s;
                ++steps;
            }
            position.store (p, std::memory_order_relaxed);
            if (stepped)
                value.store (v, std::memory_order_relaxed);
            sampleCounter.store (sampleCounter.load (std::memory_order_relaxed) + steps, std::memory_order_relaxed);
            segmentSample.store (segmentSample.load (std::memory_order_relaxed) + steps, std::memory_order_relaxed);
            if (bad)
            {
                // n already stands on the failing sample and the ones before it are written, so
                // only this one becomes zero before the envelope starts over.
                restartNow();
                out[n] = 0.0f;
            }
            continue;
        }

        const auto result = endOfSegment (ignoreSustain, length);
        // A loop over a single segment comes back to the same number, which the cachedSegment test
        // alone would not notice.
        if (result == SegmentEnd::played)
            prepared = false;
        out[n] = result == SegmentEnd::played || result == SegmentEnd::held ? (float) value.load() : 0.0f;
        if (result == SegmentEnd::held)
        {
            // Nothing a held level depends on changes within the call: every later sample holds
            // it too, leaving the same state as stepping through them.
            const int rest = count - n - 1;
            // segmentSample stays at length - 1, as a sample-by-sample hold would leave it. With
            // count 64 and a hold at n = 20, the remaining 43 samples are filled.
            sampleCounter.store (sampleCounter.load (std::memory_order_relaxed) + rest, std::memory_order_relaxed);
            std::fill (out + n + 1, out + count, out[n]);
            return;
        }
    }
}

// False means free-running play, and the three outputs are then not meaningful.
bool CZIRKMSEGEnvelope::syncedToHost (double& samplesPerStep, double& beatsPerStep, double& secondsPerStep) const noexcept
{
    auto* ps = settings.paramState.get();
    if (ps == nullptr || stepSeqNumber < 0 || stepSeqNumber > 2 || ! settings.hostIsPlaying.load())
        return false;
    const std::atomic<float>* synch[] = { ps->m_bStepSeqSynch_STEPSEQ1, ps->m_bStepSeqSynch_STEPSEQ2,
                                          ps->m_bStepSeqSynch_STEPSEQ3 };
    const std::atomic<float>* beats[] = { ps->m_uStepSeqTimeBeats_STEPSEQ1, ps->m_uStepSeqTimeBeats_STEPSEQ2,
                                          ps->m_uStepSeqTimeBeats_STEPSEQ3 };
    if (synch[stepSeqNumber] == nullptr || synch[stepSeqNumber]->load() == 0.0f || beats[stepSeqNumber] == nullptr)
        return false;
    double bpm = settings.tempoBpm.load();
    if (bpm < 3.0)
        bpm = 120.0;
    beatsPerStep = settings.getTimeBeatsFactor ((int) beats[stepSeqNumber]->load());
    // An unknown division has no length; play free-running rather than divide by zero.
    if (beatsPerStep <= 0.0)
        return false;
    secondsPerStep = (60000.0 / bpm * beatsPerStep) * 0.001;
    // Rounded up to whole samples: 120 bpm, 0.25 beats per step and 44100 Hz give 0.125 s, which
    // is 5512.5 and so 5513 samples.
    samplesPerStep = std::ceil (settings.sampleRate.load() * secondsPerStep);
    return samplesPerStep > 0.0;
}

// sampleInBlock counts from the block start to which ppqPosition belongs; synced play finds its
// place from these two, not from the counters.
float CZIRKMSEGEnvelope::getNextSample (int sampleInBlock)
{
    if (data == nullptr)
        return 0.0f;
    bump (sampleCounter);
    bump (segmentSample);
    if (! active.load (std::memory_order_relaxed))
        return 0.0f;

    const int rate = settings.sampleRate.load();
    if (fastRelease)
    {
        double v = value.load();
        if (v > 0.0)
            v -= 1.0 / (juce::jmax (1, rate) * 0.02);
        if (v <= 0.0)
        {
            reset();
            v = 0.0;
        }
        value = v;
        return (float) v;
    }
    const int points = data->getNumControlPoints();
    if (segmentSample < 0 || segment >= points - 1)
    {
        restartNow();
        return 0.0f;
    }

    double samplesPerStep = 0.0, beatsPerStep = 0.0, secondsPerStep = 0.0;
    const int patternLength = syncedToHost (samplesPerStep, beatsPerStep, secondsPerStep)
                                  ? (int) (data->getNumSteps() * samplesPerStep) : 0;
    if (patternLength > 0)
    {
        const double ppq = settings.ppqPosition.load();
        // A position that falls on a whole sample must not read as the sample before it through
        // rounding: where the host's block starts would then move the pattern by a sample.
        long long p = (long long) std::floor (((double) sampleInBlock / (rate * secondsPerStep) + ppq / beatsPerStep)
                                                  * samplesPerStep
                                              + 1.0e-6);
        // With 0.25 beats and 6000 samples per step, ppq 1.5 and sampleInBlock 10 give 36010,
        // which a pattern of 24000 wraps to 12010. The remainder of a negative position is
        // negative, so -10 is moved to 23990.
        p %= patternLength;
        if (p < 0)
            p += patternLength;

        if (points >= 2)
        {
            const auto& cps = data->getControlPoints();
            long long sum = 0;
            int found = points - 2;
            int foundLength = 0;
            long long foundSum = 0;
            for (int i = 0; i + 1 < points; ++i)
            {
                const int len = (int) ((cps[(size_t) i + 1].xVal - cps[(size_t) i].xVal) * patternLength);
                sum += len;
                found = i;
                foundLength = len;
                foundSum = sum;
                if (sum > p)
                    break;
            }
            segment = found;
            // foundSum is the end of the found segment, so this is the distance from its start.
            // Lengths 6000 and 18000 with p = 12010 give segment 1 and 18000 + 12010 - 24000 =
            // 6010. Truncated lengths can add up to less than patternLength; jmin then stops at
            // the segment's end.
            segmentSample = (int) juce::jmin ((long long) foundLength, foundLength + p - foundSum);
            syncLength = foundLength;
            fetchPoints();
        }
        writeDisplay (syncLength);

        const int length = syncLength;
        if (segmentSample < length)
        {
            const auto* s = point (startIndex);
            const auto* e = point (endIndex);
            const double t = length > 0 ? (double) segmentSample.load() / length : 1.0;
            rising = e->yVal >= s->yVal;
            // Here position runs from 0 to 1 for falling segments too, as the level formula below
            // needs; falling only mirrors the curve through 1 - curvy.
            const double p01 = CZIRKSettings::applyBiasCurve (t, rising ? e->curvy : 1.0 - e->curvy);
            double b, c;
            levels (b, c, false);
            position = juce::jmin (p01, 1.0);
            value = b + (c - b) * position.load();
            return (float) value.load();
        }
        // Reached when p lies past the sum of the truncated lengths. Until then the host position
        // alone picks the segment, and sustain and loop points have no say.
        const auto result = endOfSegment (false, length);
        return result == SegmentEnd::played || result == SegmentEnd::held ? (float) value.load() : 0.0f;
    }

    if (segment != cachedSegment)
        fetchPoints();
    data->calcSegmentCoefficients (rate, segment);
    const auto* e = point (endIndex);
    const int length = e != nullptr ? e->segmentSamples : -1;
    // Free-running play publishes the display at the block's first sample, synced play at each
    // sample.
    if (sampleInBlock == 0)
        writeDisplay (length);
    if (length < 0)
    {
        restartNow();
        return 0.0f;
    }
    if (segmentSample < length)
    {
        double b, c;
        levels (b, c, false);
        bool bad = false;
        const double v = stepPosition (e->segmentCoeff, e->segmentBase, b, c, bad);
        if (bad)
        {
            restartNow();
            return 0.0f;
        }
        value = v;
        return (float) v;
    }
    const auto result = endOfSegment (false, length);
    return result == SegmentEnd::played || result == SegmentEnd::held ? (float) value.load() : 0.0f;
}
