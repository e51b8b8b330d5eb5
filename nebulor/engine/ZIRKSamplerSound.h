#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <memory>

// The sample the sampler oscillator plays: up to two channels with root note, loop and zero
// crossings. Applied and pending copies of audio and loop let the editor change a sound that
// the engine copies for playback at a block end.
class ZIRKSamplerSound : public juce::SynthesiserSound
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<ZIRKSamplerSound>;

    ZIRKSamplerSound (const juce::String& name, const juce::AudioBuffer<float>& source, int numSamples,
                      int sourceSampleRate, const juce::BigInteger& notes, int rootNote);
    ZIRKSamplerSound (const juce::String& name, juce::AudioFormatReader& reader, const juce::BigInteger& notes,
                      int rootNote);
    ZIRKSamplerSound (const ZIRKSamplerSound& other);
    ~ZIRKSamplerSound() override;

    // The largest magnitude a sample holds (60 dB over full scale): whatever a file or a state
    // carries, the voices, filters and effects downstream stay finite.
    static constexpr float maxMagnitude = 1000.0f;
    // Non-finite values become 0 and the rest are limited to +-maxMagnitude.
    static void boundSamples (juce::AudioBuffer<float>& audio) noexcept;

    bool appliesToNote (int midiNoteNumber) override;
    bool appliesToChannel (int midiChannel) override;

    // Audio thread, end of block: takes the pending loop and audio over; false when unchanged.
    bool applyPendingChanges();
    void setAudioChanged();
    void setChanged() noexcept { changed = true; }
    bool isChanged() const noexcept { return changed; }
    void setLoopPending (int start, int end);
    void clearLoopPending();
    void setLoop (int start, int end);
    void calcZeroCrossings();

    void setName (const juce::String& newName);
    juce::String getName() const;
    juce::AudioBuffer<float>* getAudioData() const noexcept { return audioData.get(); }
    juce::AudioBuffer<float>* getAudioDataPending() const noexcept { return audioDataPending.get(); }
    int getLength() const noexcept { return audioData != nullptr ? audioData->getNumSamples() : 0; }
    int getLengthPending() const noexcept { return audioDataPending != nullptr ? audioDataPending->getNumSamples() : 0; }
    int getSourceSampleRate() const noexcept { return (int) sourceSampleRate; }
    int getMidiRootNote() const noexcept { return midiRootNote; }
    void setMidiRootNote (int note) noexcept { midiRootNote = note; }
    int getAttackSamples() const noexcept { return attackSamples; }
    int getReleaseSamples() const noexcept { return releaseSamples; }
    bool getHasLoop() const noexcept { return hasLoop; }
    int getLoopStart() const noexcept { return loopStart; }
    int getLoopEnd() const noexcept { return loopEnd; }
    bool getHasLoopPending() const noexcept { return hasLoopPending; }
    int getLoopStartPending() const noexcept { return loopStartPending; }
    int getLoopEndPending() const noexcept { return loopEndPending; }
    const juce::Array<int>& getZeroCrossings() const noexcept { return zeroCrossings; }
    const juce::BigInteger& getMidiNotes() const noexcept { return midiNotes; }
    bool takePlaybackActivity() noexcept { return playbackActivity.exchange (false); }
    void raisePlaybackActivity() noexcept { playbackActivity = true; }

    // The sampleData patch element
    void writeToValueTree (juce::ValueTree& element) const;
    static Ptr createFromValueTree (const juce::ValueTree& element);

private:
    void setEnvelopeLengths();

    juce::String name;
    mutable juce::SpinLock nameLock;
    std::unique_ptr<juce::AudioBuffer<float>> audioData;
    std::unique_ptr<juce::AudioBuffer<float>> audioDataPending;
    bool changed = true;
    bool audioChanged = true;
    double sourceSampleRate = 0.0;
    juce::BigInteger midiNotes;
    int attackSamples = 0;
    int releaseSamples = 0;
    int midiRootNote = 60;
    bool hasLoop = false;
    int loopStart = 0, loopEnd = 0;
    bool hasLoopPending = false;
    int loopStartPending = 0, loopEndPending = 0;
    juce::Array<int> zeroCrossings;
    std::atomic<bool> playbackActivity { false };

    JUCE_LEAK_DETECTOR (ZIRKSamplerSound)
};
