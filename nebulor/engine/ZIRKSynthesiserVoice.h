/*
 * Defines the interface a voice implements, together with the note state that the synthesiser and
 * the voice share. Unless a subclass overrides it, isVoiceActive follows from the note number
 * alone. The voice number, note and channel are atomic, while the sound pointer, pedal flags,
 * sample rate and start counter are plain members, so only the atomics suit reading from another
 * thread.
 */
#pragma once

#include <atomic>
#include <cstdint>

#include <juce_audio_basics/juce_audio_basics.h>

class ZIRKBlockBuffers;

// Base of every voice the synthesiser plays. Unlike juce::SynthesiserVoice it carries its voice
// number (which selects its per-voice buffers) and renders into the engine's block pool. The
// synthesiser writes the note state directly; the editor reads the atomics.
class ZIRKSynthesiserVoice
{
public:
    explicit ZIRKSynthesiserVoice (int number = 0) noexcept : voiceNumber (number) {}
    virtual ~ZIRKSynthesiserVoice();

    virtual bool canPlaySound (juce::SynthesiserSound* sound) = 0;
    virtual void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                            int currentPitchWheelPosition, bool legato) = 0;
    virtual void stopNote (float velocity, bool allowTailOff) = 0;
    // Note 0 is a valid MIDI note, so the test includes zero and only a negative number means
    // idle.
    virtual bool isVoiceActive() const { return currentlyPlayingNote.load() >= 0; }
    virtual void pitchWheelMoved (int newPitchWheelValue, bool isGlobal) = 0;
    virtual void controllerMoved (int controllerNumber, int newControllerValue) = 0;
    virtual void aftertouchChanged (int newAftertouchValue) = 0;
    virtual void channelPressureChanged (int newChannelPressureValue) = 0;
    virtual void renderNextBlock (ZIRKBlockBuffers& buffers, int startSample, int numSamples) = 0;
    virtual void setCurrentPlaybackSampleRate (double newRate) { currentPlaybackSampleRate = newRate; }
    virtual bool isPlayingChannel (int midiChannel) const { return currentPlayingMidiChannel.load() == midiChannel; }
    virtual bool isPlayingButReleased() const = 0;
    virtual void clearCurrentNote() = 0;

    // Start order: the synthesiser's note-on counter at the voice's start (wraps like unsigned).
    bool wasStartedBefore (const ZIRKSynthesiserVoice& other) const noexcept { return noteOnTime < other.noteOnTime; }

    int getVoiceNumber() const noexcept { return voiceNumber.load(); }
    int getCurrentlyPlayingNote() const noexcept { return currentlyPlayingNote.load(); }
    int getCurrentPlayingMidiChannel() const noexcept { return currentPlayingMidiChannel.load(); }
    // Returns a counted pointer, so the sound stays alive for the caller even if the voice lets go
    // of it meanwhile.
    juce::SynthesiserSound::Ptr getCurrentlyPlayingSound() const noexcept { return currentlyPlayingSound; }
    double getSampleRate() const noexcept { return currentPlaybackSampleRate; }
    bool isKeyDown() const noexcept { return keyIsDown; }
    bool isSustainPedalDown() const noexcept { return sustainPedalDown; }
    bool isSostenutoPedalDown() const noexcept { return sostenutoPedalDown; }

    std::atomic<int> voiceNumber { 0 };
    std::atomic<int> currentlyPlayingNote { -1 };
    // MIDI channels run from 1 to 16, so the initial 0 matches none of them in isPlayingChannel.
    std::atomic<int> currentPlayingMidiChannel { 0 };
    juce::SynthesiserSound::Ptr currentlyPlayingSound;
    // Stands until setCurrentPlaybackSampleRate is called, so code that divides by the rate does
    // not meet a zero before that.
    double currentPlaybackSampleRate = 44100.0;
    uint32_t noteOnTime = 0;
    bool keyIsDown = false;
    bool sustainPedalDown = false;
    bool sostenutoPedalDown = false;
    juce::AudioBuffer<float> tempBuffer;

private:
    JUCE_DECLARE_NON_COPYABLE (ZIRKSynthesiserVoice)
};
