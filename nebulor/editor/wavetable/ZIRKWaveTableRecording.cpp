// Record mode: the bank appends a snapshot of the recorded position to every table the audio
// thread takes over; the editor switches it, blinks the record icon and ends it at 256 positions.
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"

#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
const juce::Colour white (0xffffffff);
const juce::Colour red (0xffff0000);
} // namespace

// Swaps one exact colour for another in the normal and over images. It works on whatever colour is
// there now, so callers have to name the current colour as from.
void ZIRKWaveTableEditorComponent::setRecordIconColour (juce::Colour from, juce::Colour to)
{
    if (recordButton == nullptr)
        return;
    for (auto* image : { recordButton->getNormalImage(), recordButton->getOverImage() })
        if (image != nullptr)
            image->replaceColour (from, to);
    recordButton->repaint();
}

void ZIRKWaveTableEditorComponent::startWTRecording()
{
    // Without an edited bank nothing has changed yet, so no timer runs and the icon keeps its
    // colour.
    auto* bank = getEditedOscillatorBank();
    if (bank == nullptr)
        return;
    recording = true;
    startTimer (recordTimer, 500);
    setRecordIconColour (white, red);
    recordBlink = true;
    // The bank is remembered by its index, so stopWTRecording reaches the one that was started
    // even if editedBank changes meanwhile.
    recordingBank = editedBank;
    bank->startPositionRecording (getWtPos());
}

void ZIRKWaveTableEditorComponent::stopWTRecording()
{
    if (! recording)
        return;
    recording = false;
    stopTimer (recordTimer);
    // Right in either phase of the blink: if the icon is already white, there is no red to
    // replace.
    setRecordIconColour (red, white);
    if (processor != nullptr && recordingBank >= 0)
        processor->getEngine().getPoly().getOscillatorBank (recordingBank).stopPositionRecording();
    recordingBank = -1;
}

void ZIRKWaveTableEditorComponent::recordTimerTick()
{
    if (! recording)
    {
        stopWTRecording();
        return;
    }
    const bool wasOn = recordBlink;
    recordBlink = ! recordBlink;
    if (wasOn)
        setRecordIconColour (white, red);
    else
        setRecordIconColour (red, white);

    // The table's length is looked at once per 500 ms tick, and a full table ends the recording
    // through the same path as a manual stop.
    if (processor != nullptr && recordingBank >= 0)
        if (auto table = processor->getEngine().getPoly().getOscillatorBank (recordingBank).getWavetable())
            if (table->getNumPositions() >= CZIRKWaveTable::maxPositions)
                stopWTRecording();
}
