/*
 * Lets an undo manager step a wavetable back by passing the undo on to the bank.
 */
#include "ZIRKUndoableWavetableAction.h"

#include "CZIRKOscillatorBank.h"

ZIRKUndoableWavetableAction::ZIRKUndoableWavetableAction (CZIRKOscillatorBank* b) : bank (b) {}

ZIRKUndoableWavetableAction::~ZIRKUndoableWavetableAction() = default;

bool ZIRKUndoableWavetableAction::perform()
{
    // Reports success because JUCE's undo manager does not keep an action whose perform fails.
    return true;
}

bool ZIRKUndoableWavetableAction::undo()
{
    return bank != nullptr && bank->undoWavetableChange();
}
