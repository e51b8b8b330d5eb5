// Damaged audio files dropped on the sampler's view, and a saved state that carries a damaged
// sample: what reaches the voices is bounded, so the instrument's output stays finite, and a
// file that holds less audio than its header claims is refused, keeping the current sample.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "ControlTestSupport.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWavetableFile.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/ZIRKHexSampleText.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"

using namespace controltest;

namespace
{
juce::File fixture (const char* name)
{
    return juce::File (NEBULOR_TEST_SOURCE_DIR).getChildFile ("fixtures").getChildFile (name);
}

struct Rendered
{
    int nonFinite = 0;
    float peak = 0.0f;
};

// The sampler alone, notes over the whole keyboard, rendered on a thread of its own.
Rendered playSampler (ZIRKAudioProcessor& processor)
{
    auto set = [&] (const char* id, float plain)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    };
    set ("m_bOscOnOff_OscA", 0.0f);
    set ("m_bSamplerOnOff", 1.0f);
    set ("m_bSamplerLoop", 1.0f);

    Rendered result;
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int b = 0; b < 160; ++b)
        {
            midi.clear();
            if (b % 10 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 12 + (b / 10) * 7, (juce::uint8) 127), 0);
            if (b % 10 == 8)
                midi.addEvent (juce::MidiMessage::noteOff (1, 12 + (b / 10) * 7), 0);
            buffer.clear();
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    const float v = buffer.getSample (c, i);
                    if (! std::isfinite (v))
                        ++result.nonFinite;
                    else
                        result.peak = juce::jmax (result.peak, std::abs (v));
                }
        }
    });
    audio.join();
    return result;
}

// Renders a couple of blocks, so the engine takes over what the editor handed it.
void settleEngine (ZIRKAudioProcessor& processor)
{
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int i = 0; i < 2; ++i)
            processor.processBlock (buffer, midi);
    });
    audio.join();
}

float largestMagnitude (const ZIRKSamplerSound& sound, bool& finite)
{
    float largest = 0.0f;
    finite = true;
    for (auto* audio : { sound.getAudioData(), sound.getAudioDataPending() })
        for (int c = 0; c < audio->getNumChannels(); ++c)
            for (int i = 0; i < audio->getNumSamples(); ++i)
            {
                const float v = audio->getSample (c, i);
                finite = finite && std::isfinite (v);
                largest = juce::jmax (largest, std::abs (v));
            }
    return largest;
}

struct DamagedSampleDrop : ::testing::Test
{
    DamagedSampleDrop() : hub (*e.editor->getMainComponent()->getWaveTableEditor()), view (*hub.getSamplerViewport())
    {
        e.processor->setRateAndBufferSizeDetails (48000.0, 256);
        e.processor->prepareToPlay (48000.0, 256);
        hub.setSize (1000, 575);
        view.setSize (800, 200);
    }

    void drop (const juce::File& file)
    {
        ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
        view.filesDropped (juce::StringArray (file.getFullPathName()), 5, 5);
        settleEngine (*e.processor);
    }

    OpenEditor e;
    ZIRKWaveTableEditorComponent& hub;
    ZIRKSamplerViewport& view;
};
} // namespace

TEST_F (DamagedSampleDrop, FloatFilesWithHugeOrNonFiniteValuesPlayBoundedAndSoDoesTheStateThatKeepsThem)
{
    for (const char* name : { "sample_float_huge.wav", "sample_float_nan_inf.wav" })
    {
        SCOPED_TRACE (name);
        drop (fixture (name));
        auto sound = e.processor->getEngine().getPoly().getSamplerSound();
        ASSERT_NE (sound, nullptr) << "a readable file with damaged values still loads, bounded";
        bool finite = false;
        EXPECT_LE (largestMagnitude (*sound, finite), ZIRKSamplerSound::maxMagnitude);
        EXPECT_TRUE (finite);

        // Drawn at every size the view takes (values far beyond the view's height once overflowed
        // the drawing's rectangles).
        for (int height : { 40, 200, 1200 })
        {
            view.setSize (800, height);
            EXPECT_FALSE (view.createComponentSnapshot (view.getLocalBounds()).isNull());
        }

        const auto played = playSampler (*e.processor);
        EXPECT_EQ (played.nonFinite, 0);
        EXPECT_GT (played.peak, 0.0f) << "the sampler played";

        // The project saved with it plays the same bounded sample after a reload.
        juce::MemoryBlock state;
        e.processor->getStateInformation (state);
        ZIRKAudioProcessor reloaded;
        reloaded.setRateAndBufferSizeDetails (48000.0, 256);
        reloaded.prepareToPlay (48000.0, 256);
        reloaded.setStateInformation (state.getData(), (int) state.getSize());
        settleEngine (reloaded);
        const auto again = playSampler (reloaded);
        EXPECT_EQ (again.nonFinite, 0);
        EXPECT_GT (again.peak, 0.0f);
    }
}

// A state written elsewhere (an older build, or damaged on disk) with huge, infinite and NaN
// samples in its sample data.
TEST_F (DamagedSampleDrop, AStateCarryingDamagedSampleDataPlaysFinite)
{
    drop (fixture ("sample_float_peak_1000.wav"));
    juce::MemoryBlock state;
    e.processor->getStateInformation (state);
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    juce::XmlElement* sampleData = nullptr;
    std::function<void (juce::XmlElement&)> find = [&] (juce::XmlElement& element)
    {
        for (auto* child : element.getChildIterator())
            if (sampleData == nullptr)
            {
                if (child->hasTagName ("sampleData"))
                    sampleData = child;
                else
                    find (*child);
            }
    };
    find (*xml);
    ASSERT_NE (sampleData, nullptr);
    const int length = sampleData->getIntAttribute ("audioDataLength");
    ASSERT_GT (length, 0);
    std::vector<float> damaged ((size_t) length);
    for (int i = 0; i < length; ++i)
        damaged[(size_t) i] = i % 5 == 0 ? std::numeric_limits<float>::quiet_NaN()
                            : i % 5 == 1 ? std::numeric_limits<float>::infinity()
                                         : (i % 2 == 0 ? 3.0e38f : -3.0e38f);
    sampleData->setAttribute ("audioChannelData0", ZIRKHexSampleText::encode (damaged.data(), length));
    juce::MemoryBlock damagedState;
    juce::AudioProcessor::copyXmlToBinary (*xml, damagedState);

    ZIRKAudioProcessor reloaded;
    reloaded.setRateAndBufferSizeDetails (48000.0, 256);
    reloaded.prepareToPlay (48000.0, 256);
    reloaded.setStateInformation (damagedState.getData(), (int) damagedState.getSize());
    settleEngine (reloaded);
    auto sound = reloaded.getEngine().getPoly().getSamplerSound();
    ASSERT_NE (sound, nullptr);
    bool finite = false;
    EXPECT_LE (largestMagnitude (*sound, finite), ZIRKSamplerSound::maxMagnitude);
    EXPECT_TRUE (finite);
    const auto played = playSampler (reloaded);
    EXPECT_EQ (played.nonFinite, 0);
    EXPECT_GT (played.peak, 0.0f);
}

// Float files may go beyond full scale: one peaking at 1000 is kept as it is.
TEST_F (DamagedSampleDrop, ALoudButSaneFloatFileIsKeptAsItIs)
{
    drop (fixture ("sample_float_peak_1000.wav"));
    auto sound = e.processor->getEngine().getPoly().getSamplerSound();
    ASSERT_NE (sound, nullptr);
    bool finite = false;
    EXPECT_NEAR (largestMagnitude (*sound, finite), 1000.0f, 0.01f);
    EXPECT_TRUE (finite);
    EXPECT_EQ (playSampler (*e.processor).nonFinite, 0);
}

TEST_F (DamagedSampleDrop, AFileHoldingLessAudioThanItsHeaderClaimsIsRefusedAndTheCurrentSampleStays)
{
    drop (fixture ("sample_float_peak_1000.wav"));
    auto before = e.processor->getEngine().getPoly().getSamplerSound();
    ASSERT_NE (before, nullptr);
    const auto name = before->getName();
    const int length = before->getLength();

    const auto damaged = fixture ("sample_header_claims_more.wav");
    EXPECT_EQ (hub.loadSampleFile (damaged.getFullPathName()), nullptr);
    drop (damaged);
    auto after = e.processor->getEngine().getPoly().getSamplerSound();
    ASSERT_NE (after, nullptr);
    EXPECT_EQ (after->getName(), name);
    EXPECT_EQ (after->getLength(), length);
    ASSERT_NE (hub.getCurSamplerSound(), nullptr);
    EXPECT_EQ (hub.getCurSamplerSound()->getName(), name);

    // The same audio with a truthful header loads: only the lie is refused.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (damaged.loadFileAsData (bytes));
    auto* data = static_cast<juce::uint8*> (bytes.getData());
    const juce::uint32 held = (juce::uint32) bytes.getSize() - 44;
    for (int i = 0; i < 4; ++i)
        data[40 + i] = (juce::uint8) ((held >> (8 * i)) & 0xff);
    juce::TemporaryFile truthful (".wav");
    ASSERT_TRUE (truthful.getFile().replaceWithData (bytes.getData(), bytes.getSize()));
    auto sound = hub.loadSampleFile (truthful.getFile().getFullPathName());
    ASSERT_NE (sound, nullptr);
    EXPECT_EQ (sound->getLengthPending(), 2048);
}

// A format chunk whose width is out of range makes JUCE derive the width from the byte rate: with
// many channels that comes out below 8 bits, and the claim must still be weighed against the file.
TEST_F (DamagedSampleDrop, AHeaderWhoseSamplesComeOutNarrowerThanAByteStillCannotClaimMoreThanTheFile)
{
    juce::MemoryOutputStream wav;
    const int dataBytes = 2000000;
    wav.write ("RIFF", 4);
    wav.writeInt (36 + dataBytes);
    wav.write ("WAVEfmt ", 8);
    wav.writeInt (16);
    wav.writeShort (1);          // PCM
    wav.writeShort (16);         // channels
    wav.writeInt (1000000);      // rate
    wav.writeInt (1000000);      // bytes a second: one byte a frame, under a bit a sample
    wav.writeShort (1);
    wav.writeShort (100);        // a width JUCE does not take as it stands
    wav.write ("data", 4);
    wav.writeInt (dataBytes);    // claimed, not held
    for (int i = 0; i < 256; ++i)
        wav.writeByte ((char) (i * 37));
    juce::TemporaryFile file (".wav");
    ASSERT_TRUE (file.getFile().replaceWithData (wav.getData(), wav.getDataSize()));

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file.getFile()));
    ASSERT_NE (reader, nullptr);
    ASSERT_LT (reader->bitsPerSample, 8u);   // the case itself: the width rounds down to no bytes
    ASSERT_EQ (reader->lengthInSamples, dataBytes);

    // Refused before the loader makes room for the claim (read, the short audio is refused too).
    EXPECT_FALSE (ZIRKWavetableFile::audioClaimFitsTheFile (*reader, file.getFile().getSize()));
    EXPECT_EQ (hub.loadSampleFile (file.getFile().getFullPathName()), nullptr);
}
