// Sample files into sampler sounds, with the root key and loop the file carries.
#include "nebulor/editor/ZIRKWaveTableEditorComponent.h"

#include <cmath>
#include <limits>
#include <new>

#include "nebulor/editor/ZIRKWavetableFile.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/processor/ZIRKConverters.h"

namespace
{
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
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->numChannels <= 0)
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
    int unity = 0;
    if (findMetadata (reader->metadataValues, "MidiUnityNote", unity) && unity > 0 && unity <= 127)
    {
        root = unity;
        if (processor != nullptr)
            processor->setParameterText ("m_uSamplerRootKey", midiNoteToText ((float) unity), true);
    }

    juce::BigInteger notes;
    notes.setRange (0, 128, true);
    ZIRKSamplerSound::Ptr sound;
    try
    {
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
    // A damaged float file can hold NaN or infinity, which the sampler would play into the mix.
    for (auto* audio : { sound->getAudioData(), sound->getAudioDataPending() })
        for (int ch = 0; audio != nullptr && ch < audio->getNumChannels(); ++ch)
            for (auto* v = audio->getWritePointer (ch), *end = v + audio->getNumSamples(); v != end; ++v)
                if (! std::isfinite (*v))
                    *v = 0.0f;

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
