#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "nebulor/engine/ZIRKModDestinationRecord.h"

// What the engine needs of the processor that owns it. The engine's classes hold this type where
// they held the processor; the processor implements it, so the same object answers every call.
class ZIRKEngineHost
{
public:
    virtual ~ZIRKEngineHost() = default;

    // Any thread; the tree outlives the engine.
    virtual juce::AudioProcessorValueTreeState& getParameterTree() = 0;
    // Any thread; the host's parameter list, filled once while the processor is constructed.
    virtual const juce::Array<juce::AudioProcessorParameter*>& getHostParameters() const = 0;
    // Any thread; written only while the parameters are built.
    virtual const ZIRKModDestinationRecord& getModDestinationRecord (int destination) const = 0;

    // The undo history the oscillator banks record their edits into (message thread, or a thread
    // holding the undo lock), and that lock: a load or save off the message thread holds it while
    // it records.
    virtual juce::UndoManager& getUndoManager() noexcept = 0;
    virtual const juce::CriticalSection& getUndoLock() const noexcept = 0;

    // Any thread: the processor's constructor has finished.
    virtual bool isInitialised() const = 0;
    // Any thread: true on the thread that renders this instance's blocks.
    virtual bool isOwnAudioThread() const noexcept = 0;
    // Any thread: the audio thread's data may be rewritten from here now.
    virtual bool canTouchAudioData() const = 0;

    // Any thread, never blocks.
    virtual void setErrorState (int code) = 0;
    // Any thread, never blocks: raises the editor's update request.
    virtual void requestUIUpdate (bool updateAll, bool updateMatrix, bool updateParameterControls,
                                  int modDestination1, int modDestination2) = 0;
    // Any thread.
    virtual bool isEditorShowing() const noexcept = 0;

    // Audio thread: one MIDI controller message (learn or mapped parameter).
    virtual void handleMidiController (int controller, int value) noexcept = 0;
    // Any thread: the user's MPE choice and per-voice bend range, and the custom modulator (1..4,
    // else none) the mod wheel drives.
    virtual bool isMPEActive() const = 0;
    virtual int getPitchBendRange() const noexcept = 0;
    virtual int getModWheelPermaLink() const = 0;

    // Audio thread, for a MIDI program change: the preset list index of the program in the bank
    // (-1 when there is none), and the switch to it.
    virtual int getProgramChangeListIndex (int bank, int programNumber) = 0;
    virtual void setCurrentProgram (int listIndex) = 0;
};
