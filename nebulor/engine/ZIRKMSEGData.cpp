/*
 * Keeps a modulation shape twice, as points with x from 0 to 1 and as attack, decay and release
 * times in milliseconds, and carries changes from one form to the other. Editing point positions
 * runs calcTimesFromPoints; setting a time runs calcPointsFromTimes. calcSegmentCoefficients then
 * derives sample counts and curve factors from both, and skips the work while m_bChanged is clear
 * and the sample rate is the same. Step patterns are expanded into the same point list, with their
 * whole length held as decay time. Edits to the point list hold dataLock, and copies hold the
 * locks of both objects.
 */
#include "ZIRKMSEGData.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Stored counts beyond this are cut to the children actually present, so a corrupt element
// cannot make the reader allocate without bound.
constexpr int maxStoredItems = 4096;

// Sample counts from long automated times stay in int's range (a plain cast is undefined there
// and came out negative, which collapsed the segment); NaN and negatives give 0.
int samplesFrom (double samples) noexcept
{
    if (! (samples > 0.0))
        return 0;
    return samples >= (double) std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : (int) samples;
}

// A count up to maxStoredItems is taken as it stands even when fewer children exist; the reader
// then gets property defaults for the absent ones. A larger count is cut to the children present:
// 5000 with 12 children gives 12, while 5000 with 5000 children stays 5000.
int boundedCount (const juce::ValueTree& element, const juce::Identifier& property)
{
    int n = (int) element.getProperty (property, 0);
    if (n < 0)
        return 0;
    if (n > maxStoredItems)
        n = std::min (n, element.getNumChildren());
    return n;
}
} // namespace

// The vectors get their capacity up front, so later copies and edits that fit within it do not
// allocate.
ZIRKMSEGData::ZIRKMSEGData()
{
    controlPoints.reserve (reservedPoints);
    barHeights.reserve (reservedSteps);
    initToADSR (0);
}

// A new vector does not inherit the source's capacity, so it is reserved again before the copy.
ZIRKMSEGData::ZIRKMSEGData (const ZIRKMSEGData& other)
{
    controlPoints.reserve (reservedPoints);
    barHeights.reserve (reservedSteps);
    copyDataFrom (other);
}

// Does not raise m_bVoicePositionsChanged itself; the methods that call this set the flag
// alongside.
void ZIRKMSEGData::zeroVoiceState()
{
    for (int v = 0; v < maxVoices; ++v)
    {
        voiceSegment[(size_t) v] = 0;
        voicePosition[(size_t) v] = 0;
        voiceSegmentLength[(size_t) v] = 0;
        voiceActive[(size_t) v] = false;
    }
}

// m_bChanged makes the next calcSegmentCoefficients recompute and is cleared there.
// m_bDisplayChanged is separate, so that recomputing does not swallow a pending redraw.
void ZIRKMSEGData::markShapeChanged() noexcept
{
    m_bChanged = true;
    m_bDisplayChanged = true;
}

// The caller holds both data locks. Atomics cannot be copied as a whole, so they go over one by
// one, and the vectors use assign to reuse the capacity they already have. The changed flags are
// raised here rather than copied, so the destination recomputes its segments whatever state the
// source was in.
void ZIRKMSEGData::copyFieldsFrom (const ZIRKMSEGData& src)
{
    if (&src != this)
        controlPoints.assign (src.controlPoints.begin(), src.controlPoints.end());
    m_fAttackTime = src.m_fAttackTime.load();
    m_fDecayTime = src.m_fDecayTime.load();
    m_fReleaseTime = src.m_fReleaseTime.load();
    m_fSustainLevel = src.m_fSustainLevel.load();
    m_fAttackTimeExternalSet = src.m_fAttackTimeExternalSet.load();
    m_fDecayTimeExternalSet = src.m_fDecayTimeExternalSet.load();
    m_fReleaseTimeExternalSet = src.m_fReleaseTimeExternalSet.load();
    m_fSustainLevelExternalSet = src.m_fSustainLevelExternalSet.load();
    m_bLoopActive = src.m_bLoopActive;
    m_iLoopStart = src.m_iLoopStart.load();
    m_iSustainPoint = src.m_iSustainPoint.load();
    m_bSynch = src.m_bSynch;
    m_uTimeBeats = src.m_uTimeBeats.load();
    m_fAttackSteps = src.m_fAttackSteps.load();
    m_fDecaySteps = src.m_fDecaySteps.load();
    m_fReleaseSteps = src.m_fReleaseSteps.load();
    for (int v = 0; v < maxVoices; ++v)
    {
        voiceSegment[(size_t) v] = src.voiceSegment[(size_t) v].load();
        voicePosition[(size_t) v] = src.voicePosition[(size_t) v].load();
        voiceSegmentLength[(size_t) v] = src.voiceSegmentLength[(size_t) v].load();
        voiceActive[(size_t) v] = src.voiceActive[(size_t) v].load();
    }
    env_mode = src.env_mode;
    patternName = src.patternName;
    invert = src.invert;
    if (&src != this)
        barHeights.assign (src.barHeights.begin(), src.barHeights.end());
    numSteps = src.numSteps;
    m_fStepSeqGate = src.m_fStepSeqGate;
    m_fStepSeqGlide = src.m_fStepSeqGlide;
    m_iCoeffSampleRate = src.m_iCoeffSampleRate;
    m_iEnvIndex = src.m_iEnvIndex;
    m_iStepSeqNumber = src.m_iStepSeqNumber;
    m_fStepSeqSpeed = src.m_fStepSeqSpeed;
    m_bParametersChanged = true;
    m_bChanged = true;
    m_bDisplayChanged = true;
}

// Waits for both locks, the source's first, which is the order the two try variants below use as
// well.
void ZIRKMSEGData::copyDataFrom (const ZIRKMSEGData& src)
{
    const juce::ScopedLock a (src.dataLock);
    const juce::ScopedLock b (dataLock);
    copyFieldsFrom (src);
}

// Never waits: if either lock is busy it returns false with this object untouched, and the caller
// can try again later.
bool ZIRKMSEGData::tryCopyDataFrom (const ZIRKMSEGData& src)
{
    const juce::ScopedTryLock a (src.dataLock);
    if (! a.isLocked())
        return false;
    const juce::ScopedTryLock b (dataLock);
    if (! b.isLocked())
        return false;
    copyFieldsFrom (src);
    return true;
}

// Works like tryCopyDataFrom but also marks the source's edit as consumed. When a lock is busy the
// source keeps its flag, so the edit is still pending for the next attempt.
bool ZIRKMSEGData::tryTakeOverFrom (ZIRKMSEGData& src)
{
    const juce::ScopedTryLock a (src.dataLock);
    if (! a.isLocked())
        return false;
    const juce::ScopedTryLock b (dataLock);
    if (! b.isLocked())
        return false;
    // Cleared before the copy: a writer that sets the flag after this point has its edit taken
    // at the next block instead of being marked as taken over.
    src.m_bChanged = false;
    copyFieldsFrom (src);
    return true;
}

//==============================================================================
void ZIRKMSEGData::initShape (int envIndex, const juce::String& shapeName, std::initializer_list<ShapePoint> points)
{
    // The stage times are not reset: calcTimesFromPoints at the end spreads the present total over
    // the new shape's widths. A shape without a decay or sustain point first loses the attack or
    // release time from that total, see calcTotalTime.
    const juce::ScopedLock sl (dataLock);
    m_bChanged = true;
    m_bDisplayChanged = true;
    m_bVoicePositionsChanged = true;
    m_bParametersChanged = true;
    zeroVoiceState();
    controlPoints.clear();
    m_iEnvIndex = envIndex;
    patternName = shapeName;
    for (const auto& p : points)
    {
        ZIRKMSEGControlPoint cp;
        cp.xVal = p.x;
        cp.yVal = p.y;
        cp.curvy = (float) p.curvy;
        cp.isDecay = p.decay;
        cp.isSustain = p.sustain;
        cp.isLoopStart = p.loopStart;
        cp.curveStyle = 1;
        controlPoints.push_back (cp);
        // Run after each push so that the cached indices match the list at every step; the last
        // run leaves the final result.
        findLoopAndSustainPoints();
    }
    calcTimesFromPoints();
}

// The x values are the running sums of 10, 100 and 1000 over their total of 1110: 10 / 1110 =
// 0.009009 and 110 / 1110 = 0.099099. A total of 1110 ms therefore splits into those three stage
// times. The decay stage is flat, as both of its ends sit at 1.0.
void ZIRKMSEGData::initToADSR (int envIndex)
{
    initShape (envIndex, "ADSR",
               { { 0.0, 0.0, 0.5 },
                 { 0.009009009, 1.0, 0.5, true },
                 { (double) 0.0990991f, 1.0, (double) 0.2f, false, true },
                 { 1.0, 0.0, (double) 0.2f } });
}

// Only the first and last segments are attack and release, 0.1 of the width each. The three
// segments between the decay point and the sustain point share the remaining 0.8 and count
// together as decay time.
void ZIRKMSEGData::initToAHDSR (int envIndex)
{
    initShape (envIndex, "AHDSR",
               { { 0.0, 0.0, 0.5 },
                 { 0.1, 1.0, (double) 0.6f, true },
                 { (double) 0.2f, 1.0, 0.5 },
                 { (double) 0.3f, (double) 0.6f, (double) 0.4f },
                 { (double) 0.9f, (double) 0.6f, 0.5, false, true },
                 { 1.0, 0.0, (double) 0.2f } });
}

// Without a sustain point there is no release stage, so everything behind the decay point counts
// as decay: about 0.009 of the total is attack and 0.991 is decay.
void ZIRKMSEGData::initToADR (int envIndex)
{
    initShape (envIndex, "ADR",
               { { 0.0, 0.0, 0.5 },
                 { (double) 0.009009009f, 1.0, (double) 0.8f, true },
                 { (double) 0.0990991f, 1.0, (double) 0.2f },
                 { 1.0, 0.0, (double) 0.2f } });
}

// The last three points share x = 1, so the attack takes the full width and the decay and release
// stages get none.
void ZIRKMSEGData::initToRamp (int envIndex)
{
    initShape (envIndex, "Ramp",
               { { 0.0, 0.0, 0.5 }, { 1.0, 1.0, 0.5, true }, { 1.0, 1.0, 0.5, false, true }, { 1.0, 1.0, 0.5 } });
}

// The loop runs from the first point to the last. With no decay point and the sustain on the final
// point there is neither attack nor release, so the decay time is the length of one cycle.
void ZIRKMSEGData::initToSine (int envIndex)
{
    initShape (envIndex, "Sine",
               { { 0.0, 0.5, 0.5, false, false, true },
                 { 0.25, 1.0, 0.75 },
                 { 0.5, 0.5, 0.75 },
                 { 0.75, 0.0, 0.25 },
                 { 1.0, 0.5, 0.25, false, true } });
}

// Two points at the same x make a vertical step; calcSegmentCoefficients gives such a segment zero
// samples. The loop covers the whole shape, as in the sine.
void ZIRKMSEGData::initToStairs (int envIndex)
{
    initShape (envIndex, "Stairs",
               { { 0.0, 0.0, 0.5, false, false, true },
                 { 0.0, 0.25, 0.5 },
                 { 0.25, 0.25, 0.5 },
                 { 0.25, 0.5, 0.5 },
                 { 0.5, 0.5, 0.5 },
                 { 0.5, 0.75, 0.5 },
                 { 0.75, 0.75, 0.5 },
                 { 0.75, 1.0, 0.5 },
                 { 1.0, 1.0, 0.5, false, true } });
}

//==============================================================================
void ZIRKMSEGData::addControlPoint (const ZIRKMSEGControlPoint& point)
{
    // Appends without sorting, normalising or touching the stage times. Callers add points in
    // ascending x and bring times and positions into line themselves.
    const juce::ScopedLock sl (dataLock);
    controlPoints.push_back (point);
    findLoopAndSustainPoints();
    markShapeChanged();
}

void ZIRKMSEGData::insertControlPointKeepTimes (int index, const ZIRKMSEGControlPoint& point)
{
    const juce::ScopedLock sl (dataLock);
    // An index equal to the size is allowed and appends; anything outside the list is pulled to
    // the nearer end.
    index = juce::jlimit (0, (int) controlPoints.size(), index);
    controlPoints.insert (controlPoints.begin() + index, point);
    findLoopAndSustainPoints();
    markShapeChanged();
}

// The inner call takes dataLock again, which works because juce::CriticalSection is re-entrant.
// Holding it out here keeps another thread from seeing the new point with the old times.
void ZIRKMSEGData::insertControlPoint (int index, const ZIRKMSEGControlPoint& point)
{
    const juce::ScopedLock sl (dataLock);
    insertControlPointKeepTimes (index, point);
    calcTimesFromPoints();
}

void ZIRKMSEGData::removeControlPoint (int index)
{
    const juce::ScopedLock sl (dataLock);
    // Three points must remain, because calcTimesFromPoints and calcPointsFromTimes do nothing
    // with fewer. Removing the sustain point also ends the release stage: its time leaves the
    // total, and the segments behind it become decay.
    if (controlPoints.size() <= 3 || index < 0 || (size_t) index >= controlPoints.size())
        return;
    controlPoints.erase (controlPoints.begin() + index);
    findLoopAndSustainPoints();
    calcTimesFromPoints();
    markShapeChanged();
}

// The stage times survive an empty list; only points, cached indices and voice state are reset.
void ZIRKMSEGData::clearControlPoints()
{
    const juce::ScopedLock sl (dataLock);
    controlPoints.clear();
    m_bVoicePositionsChanged = true;
    m_bParametersChanged = true;
    zeroVoiceState();
    findLoopAndSustainPoints();
    markShapeChanged();
}

void ZIRKMSEGData::moveControlPoint (int index, double x, double y)
{
    const juce::ScopedLock sl (dataLock);
    if (index < 0 || (size_t) index >= controlPoints.size())
        return;
    const double lo = index == 0 ? 0.0 : controlPoints[(size_t) index - 1].xVal;
    const double hi = (size_t) index + 1 == controlPoints.size() ? 1.0 : controlPoints[(size_t) index + 1].xVal;
    controlPoints[(size_t) index].xVal = std::min (std::max (x, lo), hi);
    controlPoints[(size_t) index].yVal = juce::jlimit (0.0, 1.0, y);
    calcTimesFromPoints();
    markShapeChanged();
}

void ZIRKMSEGData::setCurvy (int index, double curvy)
{
    const juce::ScopedLock sl (dataLock);
    if (index < 0 || (size_t) index >= controlPoints.size())
        return;
    controlPoints[(size_t) index].curvy = (float) juce::jlimit (0.0, 1.0, curvy);
    markShapeChanged();
}

// The style is stored as given and saved with the point, but it has no part in
// calcSegmentCoefficients, which bends a segment by curvy alone.
void ZIRKMSEGData::setCurveStyle (int index, int style)
{
    const juce::ScopedLock sl (dataLock);
    if (index < 0 || (size_t) index >= controlPoints.size())
        return;
    controlPoints[(size_t) index].curveStyle = style;
    markShapeChanged();
}

// Keeps at most one decay point and keeps it in front of the sustain point: switching it on clears
// sustain flags at and before the index. With sustain at 2, choosing 3 as decay point removes the
// sustain, and with it the release stage. Choosing the marked point again only clears the mark.
void ZIRKMSEGData::toggleDecayPoint (int index)
{
    const juce::ScopedLock sl (dataLock);
    if (index < 0 || (size_t) index >= controlPoints.size())
        return;
    const bool now = ! controlPoints[(size_t) index].isDecay;
    for (auto& p : controlPoints)
        p.isDecay = false;
    controlPoints[(size_t) index].isDecay = now;
    if (now)
        for (int i = 0; i <= index; ++i)
            controlPoints[(size_t) i].isSustain = false;
    findLoopAndSustainPoints();
    calcTotalTime();
    calcTimesFromPoints();
    markShapeChanged();
}

// Mirror of toggleDecayPoint: switching sustain on clears decay flags at and behind the index.
// Marking a point at or before the decay point therefore also ends the attack stage.
void ZIRKMSEGData::toggleSustainPoint (int index)
{
    const juce::ScopedLock sl (dataLock);
    if (index < 0 || (size_t) index >= controlPoints.size())
        return;
    const bool now = ! controlPoints[(size_t) index].isSustain;
    for (auto& p : controlPoints)
        p.isSustain = false;
    controlPoints[(size_t) index].isSustain = now;
    if (now)
        for (size_t i = (size_t) index; i < controlPoints.size(); ++i)
            controlPoints[i].isDecay = false;
    findLoopAndSustainPoints();
    calcTotalTime();
    calcTimesFromPoints();
    markShapeChanged();
}

// A loop start does not separate stages, so the times need no new split. It has no effect on
// m_bLoopActive until a sustain point exists as well.
void ZIRKMSEGData::toggleLoopStart (int index)
{
    const juce::ScopedLock sl (dataLock);
    if (index < 0 || (size_t) index >= controlPoints.size())
        return;
    const bool now = ! controlPoints[(size_t) index].isLoopStart;
    for (auto& p : controlPoints)
        p.isLoopStart = false;
    controlPoints[(size_t) index].isLoopStart = now;
    findLoopAndSustainPoints();
    calcTotalTime();
    markShapeChanged();
}

// Unlike the other marks this one is not exclusive: several points may carry it, and toggling one
// leaves the rest alone.
void ZIRKMSEGData::toggleMPELift (int index)
{
    const juce::ScopedLock sl (dataLock);
    if (index < 0 || (size_t) index >= controlPoints.size())
        return;
    controlPoints[(size_t) index].isMPELift = ! controlPoints[(size_t) index].isMPELift;
    findLoopAndSustainPoints();
    calcTotalTime();
    markShapeChanged();
}

void ZIRKMSEGData::clearSustainAndLoopFlags()
{
    const juce::ScopedLock sl (dataLock);
    for (auto& p : controlPoints)
        p.isSustain = p.isLoopStart = false;
    markShapeChanged();
}

// Segment seg runs from point seg to point seg + 1. The pointer leads into controlPoints, so it
// must not be kept across an edit, which may move or remove the element.
const ZIRKMSEGControlPoint* ZIRKMSEGData::getSegmentStartPoint (int seg) const
{
    if (seg < 0 || seg >= getNumSegments())
        return nullptr;
    return &controlPoints[(size_t) seg];
}

const ZIRKMSEGControlPoint* ZIRKMSEGData::getSegmentEndPoint (int seg) const
{
    if (seg < 0 || seg >= getNumSegments())
        return nullptr;
    return &controlPoints[(size_t) seg + 1];
}

// Searches from the end, so if loaded data flags several points the last one counts;
// findLoopAndSustainPoints resolves duplicates the same way.
int ZIRKMSEGData::getDecayPoint() const
{
    for (int i = (int) controlPoints.size() - 1; i >= 0; --i)
        if (controlPoints[(size_t) i].isDecay)
            return i;
    return -1;
}

int ZIRKMSEGData::getSustainPoint() const
{
    for (int i = (int) controlPoints.size() - 1; i >= 0; --i)
        if (controlPoints[(size_t) i].isSustain)
            return i;
    return -1;
}

// Refreshes the cached indices, which go stale whenever points are added, removed or re-flagged.
// Looping needs both marks, since the sustain point is the end of the loop.
void ZIRKMSEGData::findLoopAndSustainPoints()
{
    int loop = -1, sustain = -1;
    for (size_t i = 0; i < controlPoints.size(); ++i)
    {
        if (controlPoints[i].isLoopStart)
            loop = (int) i;
        if (controlPoints[i].isSustain)
            sustain = (int) i;
    }
    m_iLoopStart = loop;
    m_iSustainPoint = sustain;
    m_bLoopActive = loop >= 0 && sustain >= 0;
}

// A decay point at index 0 has no segment in front of it and counts as no attack, the same as no
// decay point (-1).
bool ZIRKMSEGData::hasAttackSegment() const
{
    const int d = getDecayPoint();
    return d > 0;
}

// A sustain point on the last index leaves nothing to release through, so that case counts as no
// release.
bool ZIRKMSEGData::hasReleaseSegment() const
{
    const int s = getSustainPoint();
    return s >= 0 && s != (int) controlPoints.size() - 1;
}

//==============================================================================
double ZIRKMSEGData::calcTotalTime()
{
    // More than a sum: a stage whose segment is gone has its stored times set to zero here.
    // Callers that ignore the result use it for that effect, and calcTimesFromPoints relies on it
    // to drop a vanished stage from the total it shares out.
    double total = m_fDecayTimeExternalSet.load();
    if (hasAttackSegment())
        total += m_fAttackTimeExternalSet.load();
    else
    {
        m_fAttackTimeExternalSet = 0.0;
        m_fAttackTime = 0.0;
    }
    if (hasReleaseSegment())
        total += m_fReleaseTimeExternalSet.load();
    else
    {
        m_fReleaseTimeExternalSet = 0.0;
        m_fReleaseTime = 0.0;
    }
    return total;
}

// Splits the present total time among the stages by the width each covers. Moving a point thus
// shifts time from one stage to another while the total stays. With 1000 ms and stage widths 0.25,
// 0.25 and 0.5 the times become 250, 250 and 500 ms.
void ZIRKMSEGData::calcTimesFromPoints()
{
    const juce::ScopedLock sl (dataLock);
    const int n = (int) controlPoints.size();
    if (n < 3)
        return;

    // The first point goes to x = 0 before scaling, so that the last point's x is the full width.
    if (controlPoints[0].xVal >= 0.0)
    {
        const double x0 = controlPoints[0].xVal;
        for (auto& p : controlPoints)
            p.xVal -= x0;
    }
    const double last = controlPoints.back().xVal;
    // A shape squeezed to zero width keeps its positions: scaling by 1/0 would make them NaN.
    if (last < 1.0 && last > 0.0)
        for (auto& p : controlPoints)
            p.xVal *= 1.0 / last;

    const double T = calcTotalTime();

    const int sustain = getSustainPoint();
    if (sustain >= 0)
    {
        // The sustain point's height is the authority here: if the stored level differs from it,
        // the level follows the point.
        const auto level = (double) (float) controlPoints[(size_t) sustain].yVal;
        // Compared in single precision: a level set in double (a percentage times 0.01) is
        // already the point's level, and taking its rounded form would change a restored state.
        if ((float) level != (float) m_fSustainLevel.load())
        {
            m_fSustainLevel = level;
            m_fSustainLevelExternalSet = level;
            m_bParametersChanged = true;
        }
    }

    // Absent marks fall back to values that empty their stage: d = 0 lets no k from 1 up count as
    // attack, and s = n - 1 lets no k count as release.
    const int d = std::max (0, getDecayPoint());
    const int s = sustain >= 0 ? sustain : n - 1;
    const double span = controlPoints[(size_t) n - 1].xVal - controlPoints[0].xVal;
    if (span > 0.0)
    {
        double attack = 0.0, decay = 0.0, release = 0.0;
        for (int k = 1; k < n; ++k)
        {
            const double w = (controlPoints[(size_t) k].xVal - controlPoints[(size_t) k - 1].xVal) / span;
            if (k <= d)
                attack += w;
            else if (k > s)
                release += w;
            else
                decay += w;
        }
        // Times the points give back within rounding keep their stored value, so a patch
        // restores to exactly the times it was saved with.
        auto update = [this] (std::atomic<double>& time, std::atomic<double>& ext, double value)
        {
            const double current = time.load();
            // The tolerance is relative above 1 ms and absolute below: a stored 1000 ms stands
            // while the new value is within 0.000001 ms of it.
            if (std::abs (value - current) > 1.0e-9 * std::max (1.0, std::abs (current)))
            {
                time = value;
                ext = value;
                m_bParametersChanged = true;
            }
        };
        update (m_fAttackTime, m_fAttackTimeExternalSet, attack * T);
        update (m_fDecayTime, m_fDecayTimeExternalSet, decay * T);
        update (m_fReleaseTime, m_fReleaseTimeExternalSet, release * T);
    }
    calcTotalTime();
}

// Reverse of calcTimesFromPoints: moves the points so that each stage's width matches its share of
// the total time, keeping proportions inside a stage. Take x = 0, 0.25, 0.5, 1 with stages of 100,
// 100 and 200 ms, and raise the attack to 500. The shares become 500, 100 and 200 of 800, and the
// points land at 0, 0.625, 0.75 and 1.
void ZIRKMSEGData::calcPointsFromTimes()
{
    const juce::ScopedLock sl (dataLock);
    const int n = (int) controlPoints.size();
    if (n < 3)
        return;
    auto X = [this] (int i) -> double& { return controlPoints[(size_t) i].xVal; };

    const int decayPoint = getDecayPoint();
    const int sustainPoint = getSustainPoint();
    const int d = std::max (0, decayPoint);
    const int s = sustainPoint >= 0 ? sustainPoint : n - 1;
    const bool hasA = hasAttackSegment();
    const bool hasR = hasReleaseSegment();
    double fA = 0.0, fD = 0.0, fR = 0.0;
    const double span = X (n - 1) - X (0);
    if (span > 0.0)
        for (int k = 1; k < n; ++k)
        {
            const double w = (X (k) - X (k - 1)) / span;
            if (k <= d)
                fA += w;
            else if (k > s)
                fR += w;
            else
                fD += w;
        }

    // Nothing to share out, and the divisions below would be by zero.
    if (calcTotalTime() == 0.0)
        return;
    // The tiny addition keeps the share of a zero-length stage above zero, so its points stay
    // apart and its inner proportions can be recovered when the time grows again.
    double a = (1e-10 + m_fAttackTimeExternalSet.load()) / calcTotalTime();
    const double w = (1e-10 + m_fDecayTimeExternalSet.load()) / calcTotalTime();
    double v = (1e-10 + m_fReleaseTimeExternalSet.load()) / calcTotalTime();
    m_fAttackTime = m_fAttackTimeExternalSet.load();
    m_fDecayTime = m_fDecayTimeExternalSet.load();
    m_fReleaseTime = m_fReleaseTimeExternalSet.load();

    auto factor = [] (double share, double width) { return width == 0.0 ? 1e-10 : (width > 0.0 ? share / width : 0.0); };
    // The factor stretches a stage's old width to its new share: in the example above the attack
    // gets 0.625 / 0.25 = 2.5 and the decay 0.125 / 0.25 = 0.5.
    const double D = factor (w, fD);
    double F = 0.0, G = 0.0;
    if (hasA)
        F = factor (a, fA);
    else
        a = 0.0;
    if (hasR)
        G = factor (v, fR);
    else
        v = 0.0;

    // A shape with more points than the stack buffer holds keeps its positions. The stage times
    // were already taken over above.
    if (n > maxRetimedPoints)
        return;

    // The old positions are needed for the widths, because the loop below overwrites X (m - 1)
    // before it reaches point m.
    float oldX[maxRetimedPoints];
    for (int i = 0; i < n; ++i)
        oldX[i] = (float) X (i);

    auto normalise = [&] (bool onlyBelowOne)
    {
        if (X (0) > 0.0)
        {
            const double x0 = X (0);
            for (int i = 0; i < n; ++i)
                X (i) -= x0;
        }
        const double last = X (n - 1);
        if (last > 0.0 && (onlyBelowOne ? last < 1.0 : last != 1.0))
            for (int i = 0; i < n; ++i)
                X (i) /= last;
    };

    // First pass: lays the points out anew from left to right, with a least width of 1e-10 so that
    // neighbours do not collapse onto each other. Clamping and rescaling can leave the stage
    // borders slightly off their shares.
    for (int m = 1; m < n; ++m)
    {
        const double f = m <= d ? F : (m <= s ? D : G);
        const double oldWidth = (double) oldX[m] - (double) oldX[m - 1];
        X (m) = juce::jlimit (0.0, 1.0, X (m - 1) + std::max (oldWidth * f, 1e-10));
        normalise (true);
    }

    int I = 0;
    if (hasA)
    {
        // Second pass: pins the borders, with the decay point at a, the sustain point at a + w and
        // the end at a + w + v. In each loop the border point is the divisor and has the highest
        // index, so it is rewritten last.
        I = decayPoint;
        for (int k = 0; k <= I; ++k)
            X (k) = X (I) > 0.0 ? juce::jlimit (0.0, 1.0, X (k) / X (I) * a) : (k == I ? a : 0.0);
    }
    const int J = hasR ? sustainPoint : n - 1;
    // If a stage has no width left its points stay where they are, as dividing by that width is
    // impossible.
    for (int k = I + 1; k <= J; ++k)
        if (X (J) != X (I))
            X (k) = juce::jlimit (0.0, 1.0, (X (k) - X (I)) / (X (J) - X (I)) * w + a);
    if (hasR)
        for (int k = J + 1; k < n; ++k)
            if (X (n - 1) != X (J))
                X (k) = juce::jlimit (0.0, 1.0, (X (k) - X (J)) / (X (n - 1) - X (J)) * v + (a + w));

    // Rounding may leave a point just behind its predecessor; it is raised to it, so no segment
    // gets a negative width.
    for (int l = 0; l < n - 1; ++l)
        if (X (l) > X (l + 1))
            X (l + 1) = X (l);
    normalise (false);
}

// Without an attack segment the request is dropped and the external time becomes zero. Otherwise
// the external time has to be stored before calcPointsFromTimes, which reads it.
void ZIRKMSEGData::applyAttackTime (double ms)
{
    const juce::ScopedLock sl (dataLock);
    if (! hasAttackSegment())
    {
        m_fAttackTimeExternalSet = 0.0;
        return;
    }
    m_fAttackTimeExternalSet = ms;
    m_fAttackTime = ms;
    calcPointsFromTimes();
    markShapeChanged();
}

// With the decay mark on the last point no segment belongs to the decay stage, and the time is
// left as it was. The test also catches an empty list, where both sides are -1. No decay mark at
// all is fine: the decay then starts at the first point.
void ZIRKMSEGData::applyDecayTime (double ms)
{
    const juce::ScopedLock sl (dataLock);
    if (getDecayPoint() == (int) controlPoints.size() - 1)
        return;
    m_fDecayTimeExternalSet = ms;
    m_fDecayTime = ms;
    calcPointsFromTimes();
    markShapeChanged();
}

void ZIRKMSEGData::applyReleaseTime (double ms)
{
    const juce::ScopedLock sl (dataLock);
    if (! hasReleaseSegment())
    {
        m_fReleaseTimeExternalSet = 0.0;
        return;
    }
    m_fReleaseTimeExternalSet = ms;
    m_fReleaseTime = ms;
    calcPointsFromTimes();
    markShapeChanged();
}

// Times pass through single precision before they are stored, as the step setters below do too;
// 0.1 is kept as roughly 0.1000000015.
void ZIRKMSEGData::setAttackTime (double ms) { applyAttackTime ((double) (float) ms); }
void ZIRKMSEGData::setDecayTime (double ms) { applyDecayTime ((double) (float) ms); }
void ZIRKMSEGData::setReleaseTime (double ms) { applyReleaseTime ((double) (float) ms); }

double ZIRKMSEGData::beatMilliseconds (const TempoSource& tempo) const
{
    double bpm = tempo.getHostBpm();
    // Written as a negation so that NaN falls back to 120 as well, along with zero, negative and
    // very slow tempos. 120 bpm gives 500 ms per beat.
    if (! (bpm >= 3.0))
        bpm = 120.0;
    return (double) (float) (60000.0 / bpm);
}

// The step count is kept beside the time it yields, so that readFromValueTree can work the time
// out again at the current tempo. With a factor of 0.5, 4 steps at 120 bpm are 0.5 * 4 * 500 =
// 1000 ms.
void ZIRKMSEGData::setAttackSteps (double steps, const TempoSource& tempo)
{
    if (! hasAttackSegment())
        return;
    m_fAttackSteps = steps;
    const auto f = (float) tempo.getTimeBeatsFactor (m_uTimeBeats.load());
    applyAttackTime ((double) (float) (((double) f * steps) * beatMilliseconds (tempo)));
    m_bChanged = true;
}

void ZIRKMSEGData::setDecaySteps (double steps, const TempoSource& tempo)
{
    if (getDecayPoint() == (int) controlPoints.size() - 1)
        return;
    m_fDecaySteps = steps;
    const auto f = (float) tempo.getTimeBeatsFactor (m_uTimeBeats.load());
    applyDecayTime ((double) (float) (((double) f * steps) * beatMilliseconds (tempo)));
    m_bChanged = true;
}

void ZIRKMSEGData::setReleaseSteps (double steps, const TempoSource& tempo)
{
    if (! hasReleaseSegment())
        return;
    m_fReleaseSteps = steps;
    const auto f = (float) tempo.getTimeBeatsFactor (m_uTimeBeats.load());
    applyReleaseTime ((double) (float) (((double) f * steps) * beatMilliseconds (tempo)));
    m_bChanged = true;
}

// Inverse of the step setters: 1000 ms with a factor of 0.5 at 120 bpm is 1000 / 250 = 4 steps.
float ZIRKMSEGData::convertTimeToSteps (double ms, const TempoSource& tempo) const
{
    const auto f = (float) tempo.getTimeBeatsFactor (m_uTimeBeats.load());
    const float product = f * (float) beatMilliseconds (tempo);
    // A division without length ("None") has no steps; avoid an infinite count.
    if (! (product > 0.0f))
        return 0.0f;
    return (float) (ms / (double) product);
}

void ZIRKMSEGData::setSustainLevel (double level)
{
    const juce::ScopedLock sl (dataLock);
    m_fSustainLevel = juce::jlimit (0.0, 1.0, level);
    // The level goes into the sustain point too, because calcTimesFromPoints reads it back from
    // there. Without a sustain point only the member changes and the shape is not marked.
    const int s = getSustainPoint();
    if (! controlPoints.empty() && s >= 0)
    {
        controlPoints[(size_t) s].yVal = level;
        markShapeChanged();
    }
}

// The external copy is the one writeToValueTree saves; setSustainLevel alone leaves it as it was.
void ZIRKMSEGData::setSustainLevelExternal (double level)
{
    setSustainLevel (level);
    m_fSustainLevelExternalSet = level;
}

// Converts nothing: the times stay until a step setter or a state load computes them.
void ZIRKMSEGData::setSynch (bool synch)
{
    m_bSynch = synch;
    m_bChanged = true;
}

// The step setters read the division when they run, so a new one reaches the times only with the
// next of those calls.
void ZIRKMSEGData::setTimeBeats (int timeBeats)
{
    m_uTimeBeats = timeBeats;
    m_bChanged = true;
}

void ZIRKMSEGData::setEnvMode (int mode)
{
    env_mode = mode;
    markShapeChanged();
}

//==============================================================================
void ZIRKMSEGData::calcSegmentCoefficients (int sampleRate, int currentSegment)
{
    // A segment index past the end of the list forces the computation even if no flag is set.
    // Otherwise an unchanged shape at an unchanged rate returns at once.
    if (currentSegment >= getNumSegments())
        m_bChanged = true;
    else if (! m_bChanged && sampleRate == m_iCoeffSampleRate)
        return;
    m_iCoeffSampleRate = sampleRate;

    const double T = calcTotalTime();
    const auto totalSamples = samplesFrom (T * 0.001 * sampleRate);
    for (size_t i = 0; i + 1 < controlPoints.size(); ++i)
    {
        const auto& S = controlPoints[i];
        auto& E = controlPoints[i + 1];
        // Each segment gets its share of the total, rounded down: 1000 ms at 48000 Hz are 48000
        // samples, and a segment from x = 0.25 to 0.5 gets 12000. Rounding can leave the sum a few
        // samples below the total.
        const int N = samplesFrom ((double) totalSamples * (E.xVal - S.xVal));
        E.segmentSamples = N;
        E.segmentCoeff = 0.0;
        E.segmentBase = 0.0;
        // A vertical step has no samples; going on would divide by zero below.
        if (N == 0)
            continue;
        const double g = E.curvy;
        const bool rising = E.yVal > S.yVal;
        // r sets how straight the curve is. At curvy 0.5 it is e^5, about 148, which is nearly a
        // line; at 0 or 1 it is e^-15, which bends very sharply.
        const double r = g >= 0.5 ? std::exp (5.0 - (g - 0.5) * 40.0) : std::exp (5.0 - (0.5 - g) * 40.0);
        // c is chosen so that c^N = r / (r + 1). Repeating y = y * segmentCoeff + segmentBase N
        // times then leads from 0 to 1 when rising and from 1 to 0 otherwise; the point heights
        // only decide the direction. With N = 2 a rising segment is at about 0.501 after one step
        // for curvy 0.5, and at about 0.999 for curvy 1.
        const double c = std::exp (-std::log ((r + 1.0) / r) / N);
        if (g >= 0.5)
        {
            // From 0.5 upwards the curve bulges above the straight line in both directions: it
            // rises fast at first and falls slowly at first. Below 0.5 it sags under the line.
            E.segmentCoeff = rising ? c : 1.0 / c;
            E.segmentBase = rising ? (1.0 - c) * (r + 1.0) : (1.0 - 1.0 / c) * (r + 1.0);
        }
        else
        {
            E.segmentCoeff = rising ? 1.0 / c : c;
            E.segmentBase = rising ? (1.0 / c) * r - (1.0 / c) * r * c : (c - 1.0) * r;
        }
    }
    m_bChanged = false;
    m_bDisplayChanged = true;
}

void ZIRKMSEGData::setVoiceDisplayState (int segment, int position, int length, int voice, bool active)
{
    if (length < 0 || voice < 0 || voice >= maxVoices)
        return;
    const auto v = (size_t) voice;
    // Compared before the stores below, which would otherwise hide the change.
    if (segment != voiceSegment[v].load() || length != voiceSegmentLength[v].load() || active != voiceActive[v].load()
        || position != voicePosition[v].load())
        m_bVoicePositionsChanged = true;
    // Written several times per block and voice, mostly unchanged: store only what changed.
    auto update = [] (auto& target, auto value)
    {
        if (target.load (std::memory_order_relaxed) != value)
            target = value;
    };
    update (voiceActive[v], active);
    update (voiceSegment[v], segment);
    // The shown position stays within 0 and length, so a zero-length segment shows position 0.
    update (voicePosition[v], position < 0 ? 0 : std::min (length, position));
    update (voiceSegmentLength[v], length);
}

//==============================================================================
void ZIRKMSEGData::buildStepSeqPoints (float glide, float gate)
{
    // Rebuilds the whole point list from the bars. Glide and gate are percentages: gate is the
    // part of a step that sounds, and glide becomes the curvy value of the sloped segment.
    const juce::ScopedLock sl (dataLock);
    m_fStepSeqGlide = glide;
    m_fStepSeqGate = gate;
    controlPoints.clear();
    markShapeChanged();

    const int n = std::max (0, numSteps);
    if (barHeights.size() < (size_t) n)
        barHeights.resize ((size_t) n, 0.0f);
    // With no steps this is infinite, but only the loop below uses it, and that does not run.
    const float w = 1.0f / (float) n;
    const float c = glide * 0.01f;
    auto add = [this] (float x, float y, float curvy, bool loopStart)
    {
        ZIRKMSEGControlPoint p;
        p.xVal = x;
        p.yVal = y;
        p.curvy = curvy;
        p.curveStyle = 1;
        p.isLoopStart = loopStart;
        controlPoints.push_back (p);
    };
    for (int i = 0; i < n; ++i)
    {
        const float h = barHeights[(size_t) i];
        const float s = (float) i * w;
        if (! invert)
        {
            // The gate's end: for the second of four steps with gate 65 it is (0.65 + 1) * 0.25 =
            // 0.4125, while the step starts at 0.25.
            const float e = (gate * 0.01f + (float) i) * w;
            add (s, 0.0f, c, i == 0);
            add (s, h, 0.5f, false);
            add (e, h, 0.5f, false);
            // With glide the level slopes from here to the next step's first point, whose curvy is
            // c. Without it this extra point makes the drop vertical.
            if (glide == 0.0f)
                add (e, 0.0f, 0.5f, false);
        }
        else
        {
            // Inverted steps spend the ungated part first: they climb from 0 to the bar's height
            // until r, then hold it to the end of the step.
            const float r = ((100.0f - gate) * 0.01f + (float) i) * w;
            add (s, 0.0f, 0.0f, i == 0);
            if (glide == 0.0f)
                add (r, 0.0f, 0.5f, false);
            add (r, h, c, false);
            add ((float) (i + 1) * w, h, 0.5f, false);
        }
    }
    if (! invert)
    {
        // Closes the last step's slope at the right edge. Sustain on the final point, with the
        // loop start on the first, makes the whole pattern repeat and leaves no release stage.
        add (1.0f, 0.0f, c, false);
        controlPoints.back().isSustain = true;
    }
    else if (! controlPoints.empty())
    {
        controlPoints.back().isSustain = true;
    }
    findLoopAndSustainPoints();

    // With no decay mark and the sustain at the end, everything is decay time, so that one time
    // holds the pattern's length: 4 steps of 125 ms make 500 ms.
    const double total = (double) n * (double) m_fStepSeqSpeed;
    m_fDecayTime = total;
    m_fDecayTimeExternalSet = (double) (float) total;
    m_fAttackTime = m_fReleaseTime = 0.0;
    m_fAttackTimeExternalSet = m_fReleaseTimeExternalSet = 0.0;
    m_fSustainLevelExternalSet = 0.0;
    markShapeChanged();
}

void ZIRKMSEGData::setStepSeqSteps (int count, float glide, float gate)
{
    const juce::ScopedLock sl (dataLock);
    count = std::max (0, count);
    // New steps start at full height; this has to come before the rebuild, which would fill them
    // with 0. Fewer steps do not shrink the vector, so going from 8 to 4 and back to 8 brings the
    // old heights back.
    if ((size_t) count >= barHeights.size())
        barHeights.resize ((size_t) count, 1.0f);
    numSteps = count;
    buildStepSeqPoints (glide, gate);
}

void ZIRKMSEGData::setBarHeight (int step, float height)
{
    const juce::ScopedLock sl (dataLock);
    // The limit is the number of stored heights, not numSteps, so a bar beyond the current step
    // count can be set and shows up once the count grows.
    if (step < 0 || (size_t) step >= barHeights.size())
        return;
    barHeights[(size_t) step] = juce::jlimit (0.0f, 1.0f, height);
    buildStepSeqPoints (m_fStepSeqGlide, m_fStepSeqGate);
}

void ZIRKMSEGData::setStepSeqGlide (float glide) { buildStepSeqPoints (glide, m_fStepSeqGate); }
void ZIRKMSEGData::setStepSeqGate (float gate) { buildStepSeqPoints (m_fStepSeqGlide, gate); }

void ZIRKMSEGData::setStepSeqInvert (bool shouldInvert)
{
    const juce::ScopedLock sl (dataLock);
    invert = shouldInvert;
    buildStepSeqPoints (m_fStepSeqGlide, m_fStepSeqGate);
}

// Point positions are relative to the pattern's length, so a new speed changes only the total time
// and the points need no rebuild.
void ZIRKMSEGData::setStepSeqSpeed (double ms)
{
    m_fStepSeqSpeed = (float) ms;
    const double total = (double) numSteps * ms;
    m_fDecayTimeExternalSet = (double) (float) total;
    m_fAttackTime = m_fReleaseTime = 0.0;
    m_fAttackTimeExternalSet = m_fReleaseTimeExternalSet = 0.0;
    m_fSustainLevelExternalSet = 0.0;
    m_fDecayTime = total;
    markShapeChanged();
}

// Fewer heights than steps are allowed: the rebuild fills the rest with 0.
void ZIRKMSEGData::initStepPattern (const juce::String& name, int steps, const std::vector<float>& heights, float glide,
                                    float gate, bool inverted)
{
    const juce::ScopedLock sl (dataLock);
    invert = inverted;
    numSteps = steps;
    patternName = name;
    barHeights = heights;
    buildStepSeqPoints (glide, gate);
    m_bDisplayChanged = true;
}

void ZIRKMSEGData::initStepSeqDefault()
{
    std::vector<float> h;
    for (int i = 0; i < 4; ++i)
        h.push_back ((float) (4 - i + 1) / (float) (4 + 1));
    initStepPattern ("Default pattern", 4, h, 25.0f, 65.0f, false);
}

void ZIRKMSEGData::initStepSeqStairs()
{
    std::vector<float> h;
    for (int i = 0; i < 8; ++i)
        h.push_back ((float) (i + 1) / 8.0f);
    // At a gate of 100 each bar lasts until the next one starts, so the glide segment has no width
    // and the level changes at once.
    initStepPattern ("Stairs", 8, h, 50.0f, 100.0f, false);
}

void ZIRKMSEGData::initStepSeqSidechain()
{
    // One inverted step: the level climbs from 0 for the first 0.55 of the cycle, along a sagging
    // curve with curvy 0.2, and stays at 1 for the rest.
    initStepPattern ("Sidechain", 1, { 1.0f }, 20.0f, 45.0f, true);
}

//==============================================================================
void ZIRKMSEGData::writeToValueTree (juce::ValueTree& element, bool isMSEG) const
{
    // The element is emptied first, so no children from a longer shape remain. For a step pattern,
    // glide, gate and speed are not written; reading one back uses the values the object holds at
    // that time.
    const juce::ScopedLock sl (dataLock);
    element.removeAllChildren (nullptr);
    element.removeAllProperties (nullptr);
    element.setProperty ("patternName", patternName.toString(), nullptr);
    if (isMSEG)
    {
        element.setProperty ("env_mode", env_mode, nullptr);
        element.setProperty ("m_bSynch", m_bSynch, nullptr);
        element.setProperty ("m_uTimeBeats", m_uTimeBeats.load(), nullptr);
        element.setProperty ("m_fSustainLevelExternalSet", m_fSustainLevelExternalSet.load(), nullptr);
        element.setProperty ("m_fAttackTimeExternalSet", m_fAttackTimeExternalSet.load(), nullptr);
        element.setProperty ("m_fDecayTimeExternalSet", m_fDecayTimeExternalSet.load(), nullptr);
        element.setProperty ("m_fReleaseTimeExternalSet", m_fReleaseTimeExternalSet.load(), nullptr);
        element.setProperty ("m_fAttackSteps", m_fAttackSteps.load(), nullptr);
        element.setProperty ("m_fDecaySteps", m_fDecaySteps.load(), nullptr);
        element.setProperty ("m_fReleaseSteps", m_fReleaseSteps.load(), nullptr);
        element.setProperty ("numControlPoints", (int) controlPoints.size(), nullptr);
        for (size_t i = 0; i < controlPoints.size(); ++i)
        {
            const auto& p = controlPoints[i];
            juce::ValueTree child ("msegPoint" + juce::String ((int) i));
            child.setProperty ("isDecay", p.isDecay, nullptr);
            child.setProperty ("isSustain", p.isSustain, nullptr);
            child.setProperty ("isLoopStart", p.isLoopStart, nullptr);
            child.setProperty ("isMPELift", p.isMPELift, nullptr);
            child.setProperty ("xVal", p.xVal, nullptr);
            child.setProperty ("yVal", p.yVal, nullptr);
            child.setProperty ("curvy", (double) p.curvy, nullptr);
            child.setProperty ("curveStyle", p.curveStyle, nullptr);
            element.appendChild (child, nullptr);
        }
    }
    else
    {
        element.setProperty ("invert", invert, nullptr);
        element.setProperty ("numSteps", numSteps, nullptr);
        for (int i = 0; i < numSteps && (size_t) i < barHeights.size(); ++i)
        {
            juce::ValueTree child ("stepSeqStep" + juce::String (i));
            child.setProperty ("barHeight", (double) barHeights[(size_t) i], nullptr);
            element.appendChild (child, nullptr);
        }
    }
}

void ZIRKMSEGData::readFromValueTree (const juce::ValueTree& element, bool isMSEG, const TempoSource& tempo)
{
    const juce::ScopedLock sl (dataLock);
    m_bChanged = true;
    m_bDisplayChanged = true;
    m_bVoicePositionsChanged = true;
    m_bParametersChanged = true;
    controlPoints.clear();
    zeroVoiceState();
    patternName = element.getProperty ("patternName").toString();

    if (! isMSEG)
    {
        if (! element.hasProperty ("invert"))
        {
            initStepSeqDefault();
        }
        else
        {
            invert = (bool) element.getProperty ("invert", false);
            numSteps = boundedCount (element, "numSteps");
            barHeights.clear();
            for (int i = 0; i < numSteps; ++i)
            {
                // Children are found by their numbered name, so their order in the tree does not
                // matter.
                const auto child = element.getChildWithName ("stepSeqStep" + juce::String (i));
                barHeights.push_back (platform::NumberText::toFloat (child.getProperty ("barHeight").toString(), 0.0f));
            }
        }
        markShapeChanged();
        buildStepSeqPoints (m_fStepSeqGlide, m_fStepSeqGate);
        return;
    }

    env_mode = (int) element.getProperty ("env_mode", 0);
    m_bSynch = (bool) element.getProperty ("m_bSynch", false);
    m_uTimeBeats = (int) element.getProperty ("m_uTimeBeats", 0);
    m_fAttackTimeExternalSet = (double) element.getProperty ("m_fAttackTimeExternalSet", 0.0);
    m_fAttackTime = m_fAttackTimeExternalSet.load();
    m_fDecayTimeExternalSet = (double) element.getProperty ("m_fDecayTimeExternalSet", 0.0);
    m_fDecayTime = m_fDecayTimeExternalSet.load();
    m_fReleaseTimeExternalSet = (double) element.getProperty ("m_fReleaseTimeExternalSet", 0.0);
    m_fReleaseTime = m_fReleaseTimeExternalSet.load();
    m_fAttackSteps = (double) element.getProperty ("m_fAttackSteps", 0.0);
    m_fDecaySteps = (double) element.getProperty ("m_fDecaySteps", 0.0);
    m_fReleaseSteps = (double) element.getProperty ("m_fReleaseSteps", 0.0);

    const int n = boundedCount (element, "numControlPoints");
    double storedSustain = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const auto child = element.getChildWithName ("msegPoint" + juce::String (i));
        ZIRKMSEGControlPoint p;
        p.isDecay = (bool) child.getProperty ("isDecay", false);
        p.isSustain = (bool) child.getProperty ("isSustain", false);
        p.isLoopStart = (bool) child.getProperty ("isLoopStart", false);
        p.isMPELift = (bool) child.getProperty ("isMPELift", false);
        p.xVal = (double) child.getProperty ("xVal", 0.0);
        p.yVal = (double) child.getProperty ("yVal", 0.0);
        p.curvy = (float) (double) child.getProperty ("curvy", 0.0);
        p.curveStyle = (int) child.getProperty ("curveStyle", 0);
        // If several points carry the mark the last one wins, in line with getSustainPoint.
        if (p.isSustain)
            storedSustain = (double) (float) p.yVal;
        controlPoints.push_back (p);
    }
    // Fewer than two points make no segment, so the ADR shape replaces them. It shares out the
    // times read above.
    if (n < 2)
        initToADR (m_iEnvIndex);

    // An element without a level takes the height of its sustain point, or 0 when it has none.
    m_fSustainLevelExternalSet = element.hasProperty ("m_fSustainLevelExternalSet")
                                     ? (double) element.getProperty ("m_fSustainLevelExternalSet")
                                     : storedSustain;
    m_fSustainLevel = m_fSustainLevelExternalSet.load();
    markShapeChanged();
    // Step counts outrank the stored milliseconds when synched, as the tempo may differ now. This
    // has to follow the reading of the points, since the setters ask which stages exist.
    if (m_bSynch)
    {
        setAttackSteps (m_fAttackSteps.load(), tempo);
        setDecaySteps (m_fDecaySteps.load(), tempo);
        setReleaseSteps (m_fReleaseSteps.load(), tempo);
    }
    // The points were pushed directly, so the cached indices are still to be set.
    // calcTimesFromPoints then normalises the positions, and if the stored level and the sustain
    // point disagree, the point's height is taken.
    findLoopAndSustainPoints();
    calcTimesFromPoints();
    m_bParametersChanged = true;
}
