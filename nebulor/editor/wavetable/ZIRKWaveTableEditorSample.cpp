// Sample files into sampler sounds, with the root key and loop the file carries.
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"

#include <cmath>
#include <limits>
#include <new>

#include "nebulor/editor/wavetable/ZIRKWavetableFile.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/engine/ZIRKConverters.h"

namespace
{
// Notes whether a read came up short once the header has been read. JUCE's WAV and AIFF readers
// fill what a file lacks with silence, so a header that claims more audio than the file holds
// would load as a padded sample.
class ShortReadWatch : public juce::InputStream
{
public:
    explicit ShortReadWatch (std::unique_ptr<juce::InputStream> s) : source (std::move (s)) {}

    void startWatching() noexcept { watching = true; }
    bool cameUpShort() const noexcept { return shortRead; }

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition (juce::int64 position) override { return source->setPosition (position); }
    int read (void* destination, int bytes) override
    {
        const int got = source->read (destination, bytes);
        if (watching && got < bytes)
            shortRead = true;
        return got;
    }

private:
    std::unique_ptr<juce::InputStream> source;
    bool watching = false, shortRead = false;
};

// The value of the first key that is exactly this one (JUCE's own lookup ignores case).
bool findMetadata (const juce::StringPairArray& metadata, const juce::String& key, int& value)
{
    const auto& keys = metadata.getAllKeys();
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
        {
            value = metadata.getAllValues()[i].getIntValue();
            return true;
        }
    return false;
}
} // namespace

ZIRKSamplerSound::Ptr ZIRKWaveTableEditorComponent::loadSampleFile (const juce::String& path)
{
    const auto file = ZIRKWavetableFile::fileFromPath (path);
    if (! file.existsAsFile() || ! ZIRKWavetableFile::chunksFitTheFile (file))
        return nullptr;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto input = ZIRKWavetableFile::openForReading (file);
    if (input == nullptr)
        return nullptr;
    auto watched = std::make_unique<ShortReadWatch> (std::move (input));
    auto* watch = watched.get();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (watched)));
    if (reader == nullptr || reader->lengthInSamples <= 0 || ! ZIRKWavetableFile::channelCountIsReadable (*reader))
        return nullptr;
    // The decoders (FLAC, MP3) read ahead in blocks of their own: only the plain formats' reads
    // are exactly the audio the header claims.
    const bool plainFormat = reader->getFormatName() == "WAV file" || reader->getFormatName() == "AIFF file";
    if (plainFormat)
        watch->startWatching();
    // A header that claims more audio than the file holds is refused before room for it is made.
    if (! ZIRKWavetableFile::audioClaimFitsTheFile (*reader, file.getSize()))
        return nullptr;
    // A damaged header can claim no rate at all: no length in seconds to check.
    if (! (reader->sampleRate > 0.0) || ! std::isfinite (reader->sampleRate))
        return nullptr;

    if ((double) reader->lengthInSamples / reader->sampleRate >= 600.0)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, "Failed",
                                                "The audio file is too long. 600 seconds is the maximum.", "Continue",
                                                this);
        return nullptr;
    }
    if (reader->lengthInSamples > std::numeric_limits<int>::max())
        return nullptr;

    int root = 60;
    if (processor != nullptr)
        if (auto* current = processor->getParameterTree().getRawParameterValue ("m_uSamplerRootKey"))
            root = (int) current->load();

    juce::BigInteger notes;
    notes.setRange (0, 128, true);
    ZIRKSamplerSound::Ptr sound;
    try
    {
        // The sound bounds what it holds: a damaged float file's NaN, infinity or huge values
        // would otherwise play into the mix.
        sound = new ZIRKSamplerSound (file.getFileName(), *reader, notes, root);
    }
    catch (const std::bad_alloc&)
    {
        // A header that claims more audio than memory holds.
        return nullptr;
    }
    const int length = sound->getLengthPending();
    if (length <= 0)
        return nullptr;
    // A file cut short, or a header that lies about its size: unreadable, and the current
    // sample stays.
    if (watch->cameUpShort())
        return nullptr;

    int unity = 0;
    if (findMetadata (reader->metadataValues, "MidiUnityNote", unity) && unity > 0 && unity <= 127)
    {
        sound->setMidiRootNote (unity);
        if (processor != nullptr)
            processor->setParameterText ("m_uSamplerRootKey", midiNoteToText ((float) unity), true);
    }

    int loopStart = 0, loopEnd = 0;
    if (findMetadata (reader->metadataValues, "Loop0Start", loopStart))
    {
        findMetadata (reader->metadataValues, "Loop0End", loopEnd);
        // A loop that runs past the sample ends at its last sample; one that lies wholly
        // outside it, or backwards, is dropped. Either would otherwise play as a loop of the
        // first sample only.
        const int end = juce::jmin (loopEnd, length - 1);
        if (loopStart > 0 && loopEnd > 0 && loopStart <= end)
            sound->setLoopPending (loopStart, end);
    }
    return sound;
}
