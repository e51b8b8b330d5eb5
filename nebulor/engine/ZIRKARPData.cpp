/*
 * Holds an arpeggiator pattern as a list of steps plus a count of the steps in use, and fills it
 * from built-in tables, single edits, another object or a stored tree. Shrinking lowers only the
 * count, so steps may hold more entries than numSteps. Edits run under dataLock and raise changed;
 * tryTakeOverFrom lowers that flag on its source as it copies. The try variants give up rather
 * than wait and keep the step list within its reserved memory, while copyFrom waits and may
 * allocate.
 */
#include "ZIRKARPData.h"

#include <algorithm>

namespace
{
// One row of the table. Lists shorter than 64 are filled up with zeros, so { 0 } means zero for
// each step; numSteps says how many entries count and must not exceed 64.
struct ZIRKARPBuiltInPattern
{
    const char* name;
    int numSteps;
    int octaves[64];
    int semitones[64];
    int velocities[64];
    int gates[64];
};

// The position in this table is the index loadBuiltInPattern takes and the order of
// getBuiltInPatternNames, so inserting a row renumbers those after it. Row 0 is also the start
// pattern and the fallback for an empty stored one. Keep numBuiltInPatterns equal to the number of
// rows: with too few rows the code still compiles, but the rest have null names and no steps.
const ZIRKARPBuiltInPattern builtInArpPatterns[ZIRKARPData::numBuiltInPatterns] = {
    { "Default pattern", 4, { 0, 0, 1, 1 }, { 0, 0, 0, 7 }, { 127, 30, 127, 60 }, { 3, 3, 3, 3 } },
    { "Single 75Gate", 1, { 0 }, { 0 }, { 127 }, { 3 } },
    { "Single 50Gate", 1, { 0 }, { 0 }, { 127 }, { 2 } },
    { "Single 25Gate", 1, { 0 }, { 0 }, { 127 }, { 1 } },
    { "Octaves", 2, { 0, 1 }, { 0, 0 }, { 127, 127 }, { 2, 2 } },
    { "SEQ RaveChannel", 16, { 0, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0 }, { 0 },
      { 110, 0, 90, 110, 90, 0, 110, 100, 0, 0, 110, 90, 100, 98, 0, 90 },
      { 3, 0, 3, 2, 4, 3, 3, 4, 3, 0, 4, 3, 3, 4, 0, 3 } },
    { "SEQ MinorScale", 8, { 0, 0, 0, 0, 0, 0, 0, 1 }, { 0, 2, 3, 5, 7, 8, 10, 0 },
      { 127, 127, 127, 127, 127, 127, 127, 127 }, { 3, 3, 3, 3, 3, 3, 3, 3 } },
    { "SEQ MajorScale", 8, { 0, 0, 0, 0, 0, 0, 0, 1 }, { 0, 2, 4, 5, 7, 9, 11, 0 },
      { 127, 127, 127, 127, 127, 127, 127, 127 }, { 3, 3, 3, 3, 3, 3, 3, 3 } },
    { "SEQ Trancer", 16, { 0 }, { 8, 0, 7, 0, 10, 0, 7, 0, 8, 0, 7, 0, 3, 0, 7, 0 },
      { 105, 84, 112, 82, 126, 94, 101, 85, 67, 44, 73, 55, 75, 48, 83, 69 },
      { 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3 } },
    { "SEQ Chords", 16, { -1, 0, -2, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, { 0 },
      { 100, 0, 100, 0, 100, 0, 63, 21, 0, 100, 0, 25, 60, 0, 100, 100 },
      { 3, 0, 2, 0, 4, 3, 3, 3, 0, 4, 3, 3, 4, 3, 3, 3 } },
    { "SEQ Echoes", 4, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 127, 100, 70, 10 }, { 3, 2, 1, 1 } },
    { "SEQ Thrills", 32,
      { 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0 },
      { 10, 10, 0, 10, 10, 0, 10, 10, 0, 3, 3, 0, 2, 2, 0, 0, 2, 2, 0, 2, 2, 0, 2, 2, 0, 3, 3, 0, 7, 7, 0, 0 },
      { 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 0,
        100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 0 },
      { 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0 } },
    { "SEQ Trance Hook", 16, { 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, -1 }, { 0 },
      { 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100 },
      { 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3 } },
    { "SEQ Trance Invader", 16, { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
      { 0, 0, 0, 8, 0, 0, 7, 0, 0, 10, 0, 0, 3, 0, 0, 10 },
      { 100, 100, 80, 90, 90, 70, 80, 80, 90, 70, 70, 90, 100, 100, 90, 60 },
      { 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3 } },
    { "SEQ Minor 7", 16, { 0 }, { 0, 4, 7, 11, 7, 4, 0, 4, 7, 11, 7, 4, 0, 4, 7, 11 },
      { 100, 100, 80, 90, 90, 70, 100, 80, 90, 70, 70, 90, 100, 100, 90, 60 },
      { 3, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 3, 2, 2, 2 } },
    { "SEQ Trance Hook Hold", 16, { 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, -1 }, { 0 },
      { 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100 },
      { 4, 3, 3, 3, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 3 } },
    { "SEQ Trance Invader Hold", 16, { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
      { 0, 0, 0, 8, 8, 0, 7, 7, 0, 10, 10, 0, 3, 3, 0, 10 },
      { 100, 100, 80, 90, 90, 70, 80, 80, 90, 70, 70, 90, 100, 100, 90, 60 },
      { 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 3 } },
};

// Stored counts beyond this are cut to the children actually present.
constexpr int maxStoredSteps = 4096;
} // namespace

ZIRKARPData::ZIRKARPData()
{
    // The audio thread copies patterns into this list: it must never have to grow there.
    steps.reserve ((size_t) maxStoredSteps);
    loadBuiltInPattern (0);
}

// An index out of range asserts in debug builds and leaves the current pattern as it is.
// currentStep is not reset.
void ZIRKARPData::loadBuiltInPattern (int index)
{
    if (index < 0 || index >= numBuiltInPatterns)
    {
        jassertfalse;
        return;
    }
    const juce::ScopedLock sl (dataLock);
    const auto& p = builtInArpPatterns[index];
    // clear keeps the reserved capacity, so refilling up to 64 steps does not reallocate the list.
    steps.clear();
    for (int k = 0; k < p.numSteps; ++k)
        steps.push_back ({ p.octaves[k], p.semitones[k], p.velocities[k], p.gates[k] });
    patternName = p.name;
    numSteps = p.numSteps;
    changed = true;
}

juce::StringArray ZIRKARPData::getBuiltInPatternNames()
{
    juce::StringArray names;
    for (const auto& p : builtInArpPatterns)
        names.add (p.name);
    return names;
}

// Shrinking keeps the steps past the new count, and growing brings them back: 16 steps set to 4
// and then to 8 show steps 4 to 7 with their old values. A count of 0 or less is ignored, though
// changed is still raised.
void ZIRKARPData::setNumSteps (int n)
{
    const juce::ScopedLock sl (dataLock);
    if (n < numSteps)
    {
        if (n > 0)
            numSteps = n;
    }
    else
    {
        while (numSteps < n)
        {
            ++numSteps;
            // A default step (velocity 127, gate 3) is added only where no step is stored at that
            // position.
            if ((int) steps.size() < numSteps)
                steps.push_back ({ 0, 0, 127, 3 });
        }
    }
    changed = true;
}

// Unlike setNumSteps it never grows the pattern and does not raise changed, so the cut does not
// count as an edit.
void ZIRKARPData::shrinkNumSteps (int n)
{
    const juce::ScopedLock sl (dataLock);
    if (n > 0 && n <= numSteps)
        numSteps = n;
}

void ZIRKARPData::addStep (const ZIRKARPStep& step)
{
    const juce::ScopedLock sl (dataLock);
    changed = true;
    ++numSteps;
    // The given step is stored only if the list has no entry at the new position; after a shrink,
    // the entry already there comes back into use.
    if ((int) steps.size() < numSteps)
        steps.push_back (step);
}

// As in the other step setters, the index is not checked: it must be from 0 to below the number of
// stored steps. Only velocity is limited to a range; semitones and octave are stored as given.
void ZIRKARPData::setStepVelocity (int step, int velocity)
{
    const juce::ScopedLock sl (dataLock);
    steps[(size_t) step].velocity = juce::jlimit (0, 127, velocity);
    changed = true;
}

void ZIRKARPData::setStepSemitones (int step, int semitones)
{
    const juce::ScopedLock sl (dataLock);
    steps[(size_t) step].semitones = semitones;
    changed = true;
}

void ZIRKARPData::setStepOctave (int step, int octave)
{
    const juce::ScopedLock sl (dataLock);
    steps[(size_t) step].octave = octave;
    changed = true;
}

void ZIRKARPData::cycleStepGate (int step)
{
    const juce::ScopedLock sl (dataLock);
    auto& gate = steps[(size_t) step].gate;
    // Runs through 0 to 4 and wraps: 3 becomes 4, then 0.
    gate = (gate + 1) % 5;
    changed = true;
}

// Takes no lock, so it never waits for an edit or a copy in progress. Setting the same step again
// does not raise changed.
void ZIRKARPData::setCurrentStep (int step) noexcept
{
    if (step != currentStep.load())
        changed = true;
    currentStep = step;
}

// The caller holds both locks. With withinCapacity the list is cut to what fits the memory already
// reserved, so assign does not allocate.
void ZIRKARPData::copyFieldsFrom (const ZIRKARPData& other, bool withinCapacity)
{
    // A vector must not be assigned from its own range, so a copy onto itself skips the list.
    if (&other != this)
    {
        auto count = other.steps.size();
        if (withinCapacity)
            count = std::min (count, steps.capacity());
        steps.assign (other.steps.begin(), other.steps.begin() + (std::ptrdiff_t) count);
    }
    numSteps = other.numSteps;
    patternName = other.patternName;
    currentStep = other.currentStep.load();
    changed = true;
}

// Waits for both locks and may enlarge the list, so it does not suit the audio thread; tryCopyFrom
// is the variant for that.
void ZIRKARPData::copyFrom (const ZIRKARPData& other)
{
    const juce::ScopedLock a (other.dataLock);
    const juce::ScopedLock b (dataLock);
    copyFieldsFrom (other, false);
}

// Returns false, with nothing changed, as soon as either lock is busy. The caller has to try again
// later.
bool ZIRKARPData::tryCopyFrom (const ZIRKARPData& other)
{
    const juce::ScopedTryLock a (other.dataLock);
    if (! a.isLocked())
        return false;
    const juce::ScopedTryLock b (dataLock);
    if (! b.isLocked())
        return false;
    copyFieldsFrom (other, true);
    return true;
}

// Works as tryCopyFrom but also clears the source's changed flag. When it returns false the flag
// is still up, so the edit is not lost and a later call can take it.
bool ZIRKARPData::tryTakeOverFrom (ZIRKARPData& src)
{
    const juce::ScopedTryLock a (src.dataLock);
    if (! a.isLocked())
        return false;
    const juce::ScopedTryLock b (dataLock);
    if (! b.isLocked())
        return false;
    // Cleared before the copy: an edit flagged after this point is taken at the next block
    // instead of being marked as taken over.
    src.changed = false;
    // The lock keeps step edits out during this copy, but setCurrentStep takes none and can still
    // raise src.changed here.
    copyFieldsFrom (src, true);
    return true;
}

void ZIRKARPData::writeToValueTree (juce::ValueTree& element) const
{
    const juce::ScopedLock sl (dataLock);
    // Old children must go first: steps are appended, and reading looks them up by name, so a
    // leftover arpStep0 would be found before the new one.
    element.removeAllChildren (nullptr);
    element.removeAllProperties (nullptr);
    element.setProperty ("patternName", patternName.toString(), nullptr);
    element.setProperty ("numSteps", numSteps, nullptr);
    // Writes each stored step, also those past numSteps. Reading takes only numSteps of them, so
    // steps hidden by a shrink do not survive a save and reload.
    for (size_t i = 0; i < steps.size(); ++i)
    {
        juce::ValueTree child ("arpStep" + juce::String ((int) i));
        child.setProperty ("octave", steps[i].octave, nullptr);
        child.setProperty ("semitones", steps[i].semitones, nullptr);
        child.setProperty ("gate", steps[i].gate, nullptr);
        child.setProperty ("velocity", steps[i].velocity, nullptr);
        element.appendChild (child, nullptr);
    }
}

// Replaces the whole pattern except currentStep. Missing properties read as 0.
void ZIRKARPData::readFromValueTree (const juce::ValueTree& element)
{
    const juce::ScopedLock sl (dataLock);
    patternName = element.getProperty ("patternName").toString();
    steps.clear();
    int n = (int) element.getProperty ("numSteps", 0);
    // A negative count plays nothing; it is read as an empty pattern (the built-in default).
    if (n < 0)
        n = 0;
    // Guards against a huge stored count: 5000 with 16 children becomes 16. Counts up to 4096 are
    // taken as they stand.
    if (n > maxStoredSteps)
        n = std::min (n, element.getNumChildren());
    numSteps = n;
    for (int i = 0; i < n; ++i)
    {
        // A missing child gives an invalid tree, whose properties fall back to 0, so the step is
        // added with velocity 0 and gate 0 and the later ones keep their positions.
        const auto child = element.getChildWithName ("arpStep" + juce::String (i));
        steps.push_back ({ (int) child.getProperty ("octave", 0), (int) child.getProperty ("semitones", 0),
                           (int) child.getProperty ("velocity", 0), (int) child.getProperty ("gate", 0) });
    }
    // Also replaces the name read above. The call takes dataLock a second time, which works
    // because a juce::CriticalSection can be re-entered by the thread that holds it.
    if (numSteps == 0)
        loadBuiltInPattern (0);
    changed = true;
}
