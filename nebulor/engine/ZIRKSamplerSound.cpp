/*
 * Keeps a sample as two sides, the applied audio and loop and the pending ones that edits go to.
 * Edits mark the sound as changed, and applyPendingChanges then copies the pending side over the
 * applied one. Zero crossings follow the pending audio, so they can be ahead of what is applied.
 * Audio is bounded when a sound is built from a buffer or reader and again when an edit is
 * announced. Patches store the applied side, and loading one fills both sides again.
 */
#include "ZIRKSamplerSound.h"

#include "ZIRKHexSampleText.h"

#include <cmath>

ZIRKSamplerSound::ZIRKSamplerSound (const juce::String& n, const juce::AudioBuffer<float>& source, int numSamples,
                                    int rate, const juce::BigInteger& notes, int rootNote)
    : name (n), sourceSampleRate (rate), midiNotes (notes), midiRootNote (rootNote)
{
    const int channels = juce::jmin (source.getNumChannels(), 2);
    numSamples = juce::jmax (0, numSamples);
    audioData = std::make_unique<juce::AudioBuffer<float>> (channels, numSamples);
    audioDataPending = std::make_unique<juce::AudioBuffer<float>> (channels, numSamples);
    audioData->clear();
    audioDataPending->clear();
    // A source shorter than numSamples is followed by silence: 600 samples in a length of 1000
    // leave 400 zeros at the end.
    const int copyLength = juce::jmin (numSamples, source.getNumSamples());
    if (copyLength > 0)
        for (int c = 0; c < channels; ++c)
        {
            audioData->copyFrom (c, 0, source, c, 0, copyLength);
            audioDataPending->copyFrom (c, 0, source, c, 0, copyLength);
        }
    boundSamples (*audioData);
    boundSamples (*audioDataPending);
    setEnvelopeLengths();
    calcZeroCrossings();
}

ZIRKSamplerSound::ZIRKSamplerSound (const juce::String& n, juce::AudioFormatReader& reader,
                                    const juce::BigInteger& notes, int rootNote)
    : name (n), sourceSampleRate (reader.sampleRate), midiNotes (notes), midiRootNote (rootNote)
{
    // AudioBuffer counts samples in int, so longer files are refused. When this test fails both
    // buffers stay null, and the length getters return 0.
    if (reader.sampleRate > 0.0 && reader.lengthInSamples > 0 && reader.lengthInSamples <= std::numeric_limits<int>::max())
    {
        const int channels = juce::jmin ((int) reader.numChannels, 2);
        const auto length = (int) reader.lengthInSamples;
        audioData = std::make_unique<juce::AudioBuffer<float>> (channels, length);
        audioDataPending = std::make_unique<juce::AudioBuffer<float>> (channels, length);
        audioData->clear();
        audioDataPending->clear();
        reader.read (audioData.get(), 0, length, 0, true, channels > 1);
        boundSamples (*audioData);
        // Copied after bounding, so the pending side needs no pass of its own.
        audioDataPending->makeCopyOf (*audioData, true);
    }
    setEnvelopeLengths();
    calcZeroCrossings();
}

// The base class is default-constructed here, so the copy starts with a reference count of its
// own. The audio buffers are deep copies, and the change flags come along, so an edit still
// pending in the source is pending in the copy too.
ZIRKSamplerSound::ZIRKSamplerSound (const ZIRKSamplerSound& other)
    : name (other.getName()),
      changed (other.changed),
      audioChanged (other.audioChanged),
      sourceSampleRate (other.sourceSampleRate),
      midiNotes (other.midiNotes),
      attackSamples (other.attackSamples),
      releaseSamples (other.releaseSamples),
      midiRootNote (other.midiRootNote),
      hasLoop (other.hasLoop),
      loopStart (other.loopStart),
      loopEnd (other.loopEnd),
      hasLoopPending (other.hasLoopPending),
      loopStartPending (other.loopStartPending),
      loopEndPending (other.loopEndPending),
      zeroCrossings (other.zeroCrossings),
      playbackActivity (other.playbackActivity.load())
{
    if (other.audioData != nullptr)
        audioData = std::make_unique<juce::AudioBuffer<float>> (*other.audioData);
    if (other.audioDataPending != nullptr)
        audioDataPending = std::make_unique<juce::AudioBuffer<float>> (*other.audioDataPending);
}

ZIRKSamplerSound::~ZIRKSamplerSound() = default;

void ZIRKSamplerSound::setEnvelopeLengths()
{
    // At 44100 Hz this gives 4 and 220 samples. The float 0.005f lies slightly below 0.005, so the
    // release comes to just under 220.5 and rounds down.
    attackSamples = juce::roundToInt (sourceSampleRate * (double) 0.0001f);
    releaseSamples = juce::roundToInt (sourceSampleRate * (double) 0.005f);
}

bool ZIRKSamplerSound::appliesToNote (int note)
{
    // An empty note set has a highest bit of -1, so no note passes.
    return note >= 0 && note <= midiNotes.getHighestBit() && midiNotes[note];
}

bool ZIRKSamplerSound::appliesToChannel (int)
{
    return true;
}

bool ZIRKSamplerSound::applyPendingChanges()
{
    if (! changed)
        return false;
    // The loop is taken over on every change, the audio only when audioChanged is set, so moving a
    // loop point costs no sample copy.
    hasLoop = hasLoopPending;
    loopStart = loopStartPending;
    loopEnd = loopEndPending;
    if (audioChanged && audioDataPending != nullptr)
    {
        if (audioData == nullptr)
            audioData = std::make_unique<juce::AudioBuffer<float>>();
        // Audio of the same shape is copied in place. Only a new shape reaches setSize, which may
        // allocate; the old contents need no keeping because the loop below overwrites every
        // channel.
        if (audioData->getNumChannels() != audioDataPending->getNumChannels()
            || audioData->getNumSamples() != audioDataPending->getNumSamples())
            audioData->setSize (audioDataPending->getNumChannels(), audioDataPending->getNumSamples());
        for (int c = 0; c < audioDataPending->getNumChannels(); ++c)
            audioData->copyFrom (c, 0, *audioDataPending, c, 0, audioDataPending->getNumSamples());
    }
    changed = false;
    audioChanged = false;
    return true;
}

void ZIRKSamplerSound::boundSamples (juce::AudioBuffer<float>& audio) noexcept
{
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (auto* v = audio.getWritePointer (ch), *end = v + audio.getNumSamples(); v != end; ++v)
            *v = std::isfinite (*v) ? juce::jlimit (-maxMagnitude, maxMagnitude, *v) : 0.0f;
}

// To be called after writing into the pending buffer. Bounding comes before the zero crossings are
// rebuilt, so they are found in the values that will be applied.
void ZIRKSamplerSound::setAudioChanged()
{
    if (audioDataPending != nullptr)
        boundSamples (*audioDataPending);
    changed = true;
    audioChanged = true;
    calcZeroCrossings();
}

void ZIRKSamplerSound::setLoopPending (int start, int end)
{
    hasLoopPending = true;
    // Both ends are sample indices: with 1000 samples the largest end is 999, and start may equal
    // end. A pair outside the range leaves the earlier points in place, and empty audio accepts
    // none.
    if (0 <= start && start <= end && end <= getLengthPending() - 1)
    {
        loopStartPending = start;
        loopEndPending = end;
        changed = true;
    }
}

void ZIRKSamplerSound::clearLoopPending()
{
    hasLoopPending = false;
    loopStartPending = loopEndPending = 0;
    changed = true;
}

// Writes the applied side directly, checked against the applied length, and does not mark a
// change. The next applyPendingChanges that finds a change replaces these values with the pending
// ones, so a loop that is to last must be set on both sides.
void ZIRKSamplerSound::setLoop (int start, int end)
{
    hasLoop = true;
    if (0 <= start && start <= end && end <= getLength() - 1)
    {
        loopStart = start;
        loopEnd = end;
    }
}

// Lists each index whose next sample lies strictly on the other side of zero, looking at the first
// channel only. For 0.5, -0.2, 0, 0.3 the result is 0 and 2: the step from -0.2 to 0 does not
// count, the one from 0 to 0.3 does. Fewer than two samples give an empty list.
void ZIRKSamplerSound::calcZeroCrossings()
{
    zeroCrossings.clearQuick();
    if (audioDataPending == nullptr || audioDataPending->getNumChannels() < 1 || audioDataPending->getNumSamples() < 2)
        return;
    const float* x = audioDataPending->getReadPointer (0);
    const int n = audioDataPending->getNumSamples();
    for (int i = 0; i <= n - 2; ++i)
        if ((x[i] >= 0.0f && x[i + 1] < 0.0f) || (x[i] <= 0.0f && x[i + 1] > 0.0f))
            zeroCrossings.add (i);
}

void ZIRKSamplerSound::setName (const juce::String& newName)
{
    // Declared before the lock, so the old text it holds after the swap is released once the lock
    // is open again. The spin lock covers nothing but the swap.
    juce::String copy (newName);
    const juce::SpinLock::ScopedLockType sl (nameLock);
    name.swapWith (copy);
}

juce::String ZIRKSamplerSound::getName() const
{
    const juce::SpinLock::ScopedLockType sl (nameLock);
    return name;
}

// Saves the applied side, so edits still pending are not in the patch.
void ZIRKSamplerSound::writeToValueTree (juce::ValueTree& element) const
{
    // Without this, a mono sound written over a stereo element would leave the old
    // audioChannelData1 behind.
    element.removeAllChildren (nullptr);
    element.removeAllProperties (nullptr);
    const int channels = audioData != nullptr ? audioData->getNumChannels() : 0;
    const int length = audioData != nullptr ? audioData->getNumSamples() : 0;
    element.setProperty ("sampleName", getName(), nullptr);
    element.setProperty ("midiRootNote", midiRootNote, nullptr);
    element.setProperty ("sourceSampleRate", sourceSampleRate, nullptr);
    // createFromValueTree returns null for an element with this set to true.
    element.setProperty ("isInitial", false, nullptr);
    element.setProperty ("audioDataChannels", channels, nullptr);
    element.setProperty ("audioDataLength", length, nullptr);
    element.setProperty ("hasLoop", hasLoop, nullptr);
    element.setProperty ("loopStart", loopStart, nullptr);
    element.setProperty ("loopEnd", loopEnd, nullptr);
    for (int c = 0; c < channels; ++c)
        element.setProperty ("audioChannelData" + juce::String (c),
                             ZIRKHexSampleText::encode (audioData->getReadPointer (c), length), nullptr);
}

// Returns null for an initial element, a negative count, or channel text that is too short or
// fails to decode. Missing counts read as 0 and give an empty sound.
ZIRKSamplerSound::Ptr ZIRKSamplerSound::createFromValueTree (const juce::ValueTree& element)
{
    const auto sampleName = element.getProperty ("sampleName").toString();
    if ((bool) element.getProperty ("isInitial", false))
        return nullptr;

    const int declaredChannels = (int) element.getProperty ("audioDataChannels", 0);
    const int length = (int) element.getProperty ("audioDataLength", 0);
    if (declaredChannels < 0 || length < 0)
        return nullptr;

    // Only two channels are kept, so only two are decoded. Each text must be long enough for
    // the declared length before the buffer is allocated, so a bogus length costs nothing.
    const int channels = juce::jmin (declaredChannels, 2);
    for (int c = 0; c < channels && length > 0; ++c)
    {
        const auto bytes = (juce::int64) element.getProperty ("audioChannelData" + juce::String (c)).toString().getNumBytesAsUTF8();
        // Multiplied in 64 bits, so a huge declared length cannot wrap round to a small number and
        // pass.
        if (bytes < (juce::int64) (length - 1) * ZIRKHexSampleText::charsPerSample)
            return nullptr;
    }
    juce::AudioBuffer<float> buffer (channels, length);
    for (int c = 0; c < channels; ++c)
    {
        const auto text = element.getProperty ("audioChannelData" + juce::String (c)).toString();
        if (! ZIRKHexSampleText::decodeSampleChannel (text, buffer.getWritePointer (c), length))
            return nullptr;
    }

    juce::BigInteger notes;
    // The patch holds no note set, so a loaded sound answers to all notes from 0 to 127.
    notes.setRange (0, 128, true);
    const int root = (int) element.getProperty ("midiRootNote", 0);
    const auto rate = (int) (double) element.getProperty ("sourceSampleRate", 0.0);
    const bool loop = (bool) element.getProperty ("hasLoop", false);
    const int start = (int) element.getProperty ("loopStart", 0);
    const int end = (int) element.getProperty ("loopEnd", 0);

    Ptr sound (new ZIRKSamplerSound (sampleName, buffer, length, rate, notes, root));
    if (loop)
    {
        // The loop has to reach both sides. A new sound starts out marked as changed, so the first
        // applyPendingChanges would otherwise switch the loop off by copying the pending defaults.
        sound->setLoop (start, end);
        sound->hasLoopPending = true;
        if (0 <= start && start <= end && end <= sound->getLengthPending() - 1)
        {
            sound->loopStartPending = start;
            sound->loopEndPending = end;
            sound->changed = true;
        }
    }
    return sound;
}
