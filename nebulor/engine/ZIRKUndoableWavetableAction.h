#pragma once

#include <juce_data_structures/juce_data_structures.h>

class CZIRKOscillatorBank;

// One undo step of a bank's wavetable. The edit is already applied when it is recorded, and
// the bank keeps the snapshot to return to; the action only knows the bank.
class ZIRKUndoableWavetableAction : public juce::UndoableAction
{
public:
    explicit ZIRKUndoableWavetableAction (CZIRKOscillatorBank* bank);
    ~ZIRKUndoableWavetableAction() override;

    bool perform() override;
    bool undo() override;

private:
    CZIRKOscillatorBank* bank;
};
