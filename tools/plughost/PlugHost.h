#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_formats/juce_audio_formats.h>

// A small VST3 host on JUCE's own hosting: what a DAW does with our bundles, as a library
// for the command-line tool and the end-to-end tests.
namespace plughost
{
struct ModuleCodes
{
    juce::String manufacturer, plugin, className, category;
};

struct ParameterInfo
{
    int index = 0;
    juce::String id, name, defaultText;
    float defaultValue = 0.0f;
};

class Host
{
public:
    Host();

    // Empty result and a one-line error when the bundle is missing, not a VST3 module, or fails to load.
    std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, double sampleRate, int blockSize,
                                                     juce::String& error);

    juce::AudioPluginFormatManager& getFormatManager() noexcept { return formats; }

private:
    juce::AudioPluginFormatManager formats;
};

// Reads the processor class of the module straight from its factory: the VST3 class id
// carries the four-letter manufacturer and plug-in codes.
bool readModuleCodes (const juce::File& bundle, ModuleCodes& codes, juce::String& error);

juce::File moduleBinaryFor (const juce::File& bundle);

juce::String describeBuses (juce::AudioProcessor& processor);
std::vector<ParameterInfo> listParameters (juce::AudioProcessor& processor);

// A two-bar phrase of notes, velocities and a held chord at 120 bpm, in seconds.
juce::MidiMessageSequence builtInPhrase();
bool readMidiFile (const juce::File& file, juce::MidiMessageSequence& sequence, juce::String& error);

// Renders `seconds` of audio in blocks of `blockSize`, feeding the sequence (timestamps in
// seconds) and a playing 120 bpm transport. The instance must have been prepared at `sampleRate`.
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::MidiMessageSequence& sequence,
                                 double sampleRate, int blockSize, double seconds);

int countNonFinite (const juce::AudioBuffer<float>& buffer);
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error);
bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& error);

juce::MemoryBlock saveState (juce::AudioPluginInstance& plugin);
// Refuses data that is not a state saved by this host for a VST3 component.
bool loadState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state, juce::String& error);

// Opens the editor in a window, lets it paint, and grabs its pixels from the X server. With
// untilDrawnMs, after settleMs it also waits (up to that long) until the picture looksDrawn():
// a loaded machine paints an editor late.
bool snapshotEditor (juce::AudioPluginInstance& plugin, juce::Image& image, juce::String& error, int settleMs = 1500,
                     int untilDrawnMs = 0);
// Whether a grabbed window shows a painted editor: one that has not painted yet is a flat colour.
bool looksDrawn (const juce::Image& image);
// The screen's pixels of an area (child windows and GL content included), clipped to the screen.
bool grabScreen (juce::Rectangle<int> area, juce::Image& image, juce::String& error);

// Call first in main: JUCE does not set up Xlib for a console program.
void initialiseX11();
} // namespace plughost
