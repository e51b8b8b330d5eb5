#pragma once

#include "nebulor/engine/ZIRKPatternName.h"
#include "ZIRKARPStep.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <vector>

// The step pattern the arpeggiator plays, as an editor-side and an audio-side copy. The list
// may hold more steps than play, so shortening and lengthening a pattern keeps its steps.
class ZIRKARPData
{
public:
    static constexpr int numBuiltInPatterns = 17;

    ZIRKARPData();

    void loadBuiltInPattern (int index);
    static juce::StringArray getBuiltInPatternNames();

    void setNumSteps (int n);
    void shrinkNumSteps (int n);
    void addStep (const ZIRKARPStep& step);
    void setStepVelocity (int step, int velocity);
    void setStepSemitones (int step, int semitones);
    void setStepOctave (int step, int octave);
    void cycleStepGate (int step);
    ZIRKARPStep getStep (int index) const { return steps[(size_t) index]; }
    int getNumSteps() const noexcept { return numSteps; }
    int getNumStoredSteps() const noexcept { return (int) steps.size(); }
    juce::String getPatternName() const { return patternName.toString(); }
    int getCurrentStep() const noexcept { return currentStep.load(); }
    void setCurrentStep (int step) noexcept;

    void copyFrom (const ZIRKARPData& other);
    // The audio thread's form of the hand-over: false while the source's list is being changed.
    // It never allocates: steps beyond the reserved list play as rests.
    bool tryCopyFrom (const ZIRKARPData& other);
    // The engine's take-over of the editor-side pattern: as tryCopyFrom, with the source's changed
    // flag cleared under its lock before the copy and this copy's flag raised.
    bool tryTakeOverFrom (ZIRKARPData& src);
    juce::CriticalSection& getDataLock() const noexcept { return dataLock; }

    bool isChanged() const noexcept { return changed.load(); }
    void setChanged() noexcept { changed = true; }
    void clearChanged() noexcept { changed = false; }
    bool takeChanged() noexcept { return changed.exchange (false); }

    void writeToValueTree (juce::ValueTree& element) const;
    void readFromValueTree (const juce::ValueTree& element);

private:
    void copyFieldsFrom (const ZIRKARPData& other, bool withinCapacity);

    mutable juce::CriticalSection dataLock;
    ZIRKPatternName patternName { "unnamed" };
    std::atomic<int> currentStep { 0 };
    std::vector<ZIRKARPStep> steps;
    int numSteps = 0;
    std::atomic<bool> changed { true };
};
