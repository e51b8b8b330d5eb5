/*
 * Loads a VST3 plug-in, runs it offline and reads back what it produces: audio, state, parameters,
 * buses and a picture of its editor. Host::load makes the instance that the rendering, state and
 * editor functions work on, while readModuleCodes opens the module binary directly and asks its
 * factory for the class id. Rendering takes a time-sorted MIDI sequence in seconds, from the
 * built-in phrase or a file, and feeds it block by block. Functions that can fail return false or
 * null and put the reason in the error string. initialiseX11 has to run before any other X call.
 */
#include "PlugHost.h"
#include "TransportPlayHead.h"
#include "platform/SafeXml.h"

#include <dlfcn.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace plughost
{
namespace vst3abi
{
// The few VST3 factory declarations needed to read class ids (ABI of pluginterfaces/base).
// Kept out of an anonymous namespace: the compiler would otherwise assume no class
// implements them and devirtualise the calls into the module.
struct PClassInfo
{
    // The module fills this struct by its memory layout, so the order and sizes of the fields are
    // fixed: 16 + 4 + 32 + 64 = 116 bytes without padding.
    char cid[16];
    int32_t cardinality;
    char category[32];
    char name[64];
};

// Calls go through the virtual table by position, so the order of these declarations is the
// contract. Moving a method, or adding a virtual destructor, would make later calls land on the
// wrong function.
struct IPluginFactory
{
    virtual int32_t queryInterface (const char*, void**) = 0;
    virtual uint32_t addRef() = 0;
    virtual uint32_t release() = 0;
    virtual int32_t getFactoryInfo (void*) = 0;
    virtual int32_t countClasses() = 0;
    virtual int32_t getClassInfo (int32_t index, PClassInfo* info) = 0;
};
} // namespace vst3abi

namespace
{
    // Xlib's default handler ends the process on an error. With this one the failing call just
    // returns, and grabScreen can report a null image.
    int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

    // The id bytes have no terminator, so they are copied in front of a zero. A zero byte among
    // the four shortens the text.
    juce::String fourCC (const char* bytes)
    {
        char text[5] = { bytes[0], bytes[1], bytes[2], bytes[3], 0 };
        return juce::String (text);
    }

} // namespace

void initialiseX11()
{
    // Xlib requires this ahead of its other calls when several threads use it.
    XInitThreads();
    XSetErrorHandler (ignoreXErrors);
}

Host::Host()
{
    // load fetches this format as index 0, so any further format has to be added after it.
    formats.addFormat (new juce::VST3PluginFormat());
}

// Checks the path, scans the bundle and creates the first plug-in type found in it. The caller
// owns the instance; on failure the result is null and error says which stage failed.
std::unique_ptr<juce::AudioPluginInstance> Host::load (const juce::File& bundle, double sampleRate, int blockSize,
                                                       juce::String& error)
{
    if (! bundle.exists())
    {
        error = "no plug-in bundle at " + bundle.getFullPathName();
        return {};
    }

    auto* format = formats.getFormat (0);
    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
    {
        error = "not a loadable VST3 module: " + bundle.getFullPathName();
        return {};
    }

    juce::String loadError;
    auto instance = formats.createPluginInstance (*types[0], sampleRate, blockSize, loadError);
    if (instance == nullptr)
    {
        // The format may fail without giving a reason, so its text is added only when there is
        // one.
        error = "could not create the plug-in in " + bundle.getFullPathName()
              + (loadError.isNotEmpty() ? ": " + loadError : juce::String());
        return {};
    }
    return instance;
}

// Accepts either a bare module file or a bundle folder. For a folder named Synth.vst3 the result
// is Contents/x86_64-linux/Synth.so inside it; whether that file exists is left to the caller to
// check.
juce::File moduleBinaryFor (const juce::File& bundle)
{
    if (bundle.existsAsFile())
        return bundle;
    return bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

// The factory is the module's own class behind our copy of the VST3 interface: the same ABI, but
// no type UBSan's vptr check can match across the module boundary.
__attribute__ ((no_sanitize ("vptr")))
bool readModuleCodes (const juce::File& bundle, ModuleCodes& codes, juce::String& error)
{
    auto binary = moduleBinaryFor (bundle);
    if (! binary.existsAsFile())
    {
        error = "no module binary at " + binary.getFullPathName();
        return false;
    }

    // RTLD_NOW resolves all symbols here, so a missing dependency shows up as an error with a
    // message and not as a crash in a later call. RTLD_LOCAL keeps the module's symbols away from
    // libraries loaded afterwards.
    void* handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        error = "cannot open " + binary.getFullPathName() + ": " + juce::String (dlerror());
        return false;
    }

    using FactoryProc = vst3abi::IPluginFactory* (*)();
    bool found = false;

    if (auto getFactory = reinterpret_cast<FactoryProc> (dlsym (handle, "GetPluginFactory")))
    {
        if (auto* factory = getFactory())
        {
            // Stops at the first audio processor class; entries that cannot be read or have
            // another category are passed over.
            for (int32_t i = 0; i < factory->countClasses() && ! found; ++i)
            {
                vst3abi::PClassInfo info {};
                if (factory->getClassInfo (i, &info) != 0)
                    continue;

                // The length is bounded by the array, so a category that fills all 32 bytes
                // without a terminator is still read correctly.
                const juce::String category (juce::CharPointer_UTF8 (info.category),
                                             strnlen (info.category, sizeof (info.category)));
                if (category != "Audio Module Class")
                    continue;

                // JUCE puts the manufacturer code in bytes 8 to 11 of the class id and the plug-in
                // code in bytes 12 to 15. For a module built with another framework these bytes
                // need not be readable text.
                codes.manufacturer = fourCC (info.cid + 8);
                codes.plugin = fourCC (info.cid + 12);
                codes.className = juce::String (juce::CharPointer_UTF8 (info.name), strnlen (info.name, sizeof (info.name)));
                codes.category = category;
                found = true;
            }
            // The factory's code lives in the module, so it must be released before dlclose. The
            // codes are already copied into strings and do not point into the module.
            factory->release();
        }
        else
            error = "the module's factory is missing";
    }
    else
        error = "no GetPluginFactory in " + binary.getFullPathName();

    dlclose (handle);

    // Set only when nothing above gave a more exact reason.
    if (! found && error.isEmpty())
        error = "the module has no audio processor class";
    return found;
}

// Gives one line for each bus, inputs before outputs, with its index, name, layout and channel
// count; a disabled bus is marked as such.
juce::String describeBuses (juce::AudioProcessor& processor)
{
    juce::String text;
    for (bool isInput : { true, false })
    {
        for (int i = 0; i < processor.getBusCount (isInput); ++i)
        {
            auto* bus = processor.getBus (isInput, i);
            text << (isInput ? "input " : "output ") << i << ": \"" << bus->getName() << "\" "
                 << bus->getCurrentLayout().getDescription() << " (" << bus->getNumberOfChannels() << " ch"
                 << (bus->isEnabled() ? "" : ", disabled") << ")\n";
        }
    }
    return text;
}

std::vector<ParameterInfo> listParameters (juce::AudioProcessor& processor)
{
    std::vector<ParameterInfo> result;
    auto& params = processor.getParameters();
    result.reserve ((size_t) params.size());

    for (auto* p : params)
    {
        ParameterInfo info;
        info.index = p->getParameterIndex();
        // Parameters of a hosted plug-in and those of a processor built in this program expose
        // their id through different classes. A parameter of neither kind keeps an empty id.
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            info.id = hosted->getParameterID();
        else if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            info.id = withId->paramID;
        info.name = p->getName (1024);
        // The default is in the normalised range 0 to 1; getText turns that same number into the
        // text a user would see.
        info.defaultValue = p->getDefaultValue();
        info.defaultText = p->getText (info.defaultValue, 1024);
        result.push_back (info);
    }
    return result;
}

// Sixteen steps of 0.25 seconds fill the first 4 seconds, and the chord lasts from 4.0 to 5.5. A
// render has to run longer than 5.5 seconds to catch the chord's release.
juce::MidiMessageSequence builtInPhrase()
{
    juce::MidiMessageSequence seq;
    const double step = 0.25; // eighth notes at 120 bpm

    const int notes[] = { 36, 48, 43, 46, 36, 51, 48, 43, 38, 50, 45, 48, 36, 55, 48, 60 };
    for (int i = 0; i < 16; ++i)
    {
        const double start = i * step;
        // Every fourth note is accented, so a response to velocity can be heard.
        const auto velocity = (juce::uint8) ((i % 4) == 0 ? 120 : 80);
        seq.addEvent (juce::MidiMessage::noteOn (1, notes[i], velocity), start);
        // The note is held for 0.2 of its 0.25 seconds, which leaves a gap before the next one
        // starts.
        seq.addEvent (juce::MidiMessage::noteOff (1, notes[i]), start + step * 0.8);
    }

    // A held chord at the end, so sustained sounds and release tails are heard too.
    for (int n : { 48, 55, 60, 64 })
    {
        seq.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 100), 4.0);
        seq.addEvent (juce::MidiMessage::noteOff (1, n), 5.5);
    }

    seq.updateMatchedPairs();
    // render walks the events once from front to back, so they must be in time order.
    seq.sort();
    return seq;
}

bool readMidiFile (const juce::File& file, juce::MidiMessageSequence& sequence, juce::String& error)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
    {
        error = "cannot read MIDI file " + file.getFullPathName();
        return false;
    }

    juce::MidiFile midiFile;
    int fileType = 0;
    if (! midiFile.readFrom (in, true, &fileType) || midiFile.getNumTracks() == 0)
    {
        error = "not a readable MIDI file: " + file.getFullPathName();
        return false;
    }

    // Ticks become seconds through the file's tempo events. This must come before the tracks are
    // merged, because render reads the timestamps as seconds.
    midiFile.convertTimestampTicksToSeconds();
    // Cleared only once the file has been parsed, so a failed read leaves the caller's sequence as
    // it was.
    sequence.clear();
    for (int t = 0; t < midiFile.getNumTracks(); ++t)
        sequence.addSequence (*midiFile.getTrack (t), 0.0);
    sequence.updateMatchedPairs();
    sequence.sort();
    return true;
}

// Renders in fixed blocks and returns just the output channels. It does not prepare the plug-in
// itself, so sampleRate and blockSize should match what the instance was prepared with. Events at
// or after the end of the render are not sent.
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::MidiMessageSequence& sequence,
                                 double sampleRate, int blockSize, double seconds)
{
    const int totalSamples = juce::jmax (0, (int) std::llround (seconds * sampleRate));
    // processBlock works in place: the same buffer brings the input and takes the output, so it
    // needs the larger of the two channel counts.
    const int channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 1);
    const int outChannels = juce::jmax (plugin.getTotalNumOutputChannels(), 1);

    juce::AudioBuffer<float> out (outChannels, totalSamples);
    out.clear();
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;

    plughost::TransportPlayHead playHead (sampleRate);
    plugin.setPlayHead (&playHead);

    int nextEvent = 0;
    for (int pos = 0; pos < totalSamples; pos += blockSize)
    {
        const int n = juce::jmin (blockSize, totalSamples - pos);
        // The last block may be shorter: 1000 samples in blocks of 512 run as 512 and 488. The
        // final argument keeps the memory already allocated.
        block.setSize (channels, n, false, false, true);
        // Clearing gives the plug-in silent input; otherwise it would be fed its own output from
        // the block before.
        block.clear();
        midi.clear();

        const double blockEnd = (double) (pos + n) / sampleRate;
        while (nextEvent < sequence.getNumEvents())
        {
            auto* ev = sequence.getEventPointer (nextEvent);
            // The block end is exclusive, so an event exactly on it goes to sample 0 of the next
            // block.
            if (ev->message.getTimeStamp() >= blockEnd)
                break;
            // At 44100 Hz an event at 0.25 seconds is sample 11025, which is offset 273 in the
            // block starting at 10752. The clamp below keeps rounding at the edges, or a negative
            // time, inside the block.
            const auto offset = (int) std::floor (ev->message.getTimeStamp() * sampleRate) - pos;
            if (! ev->message.isMetaEvent())
                midi.addEvent (ev->message, juce::jlimit (0, n - 1, offset));
            ++nextEvent;
        }

        // Set before the call, because the plug-in asks for the position while it processes the
        // block.
        playHead.samplePosition = pos;
        plugin.processBlock (block, midi);

        for (int c = 0; c < outChannels && c < block.getNumChannels(); ++c)
            out.copyFrom (c, pos, block, c, 0, n);
    }

    // The play head is a local object, so the plug-in must let go of it before this function
    // returns.
    plugin.setPlayHead (nullptr);
    return out;
}

// Counts NaN and infinite values in each channel separately, so a frame that is bad in both
// channels counts twice.
int countNonFinite (const juce::AudioBuffer<float>& buffer)
{
    int count = 0;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* data = buffer.getReadPointer (c);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (data[i]))
                ++count;
    }
    return count;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error)
{
    // The stream would otherwise open an existing file at its end and append a second WAV to it.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 24, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot create a WAV writer for " + file.getFullPathName();
        return false;
    }
    // From here the writer owns the stream. Releasing it before the null check would leak it when
    // no writer could be made.
    stream.release();

    if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
    {
        error = "writing " + file.getFullPathName() + " failed";
        return false;
    }
    return true;
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& error)
{
    juce::WavAudioFormat wav;
    // The flag true makes the format delete the stream when it cannot read it, so no separate
    // owner is needed. The outputs are changed only after this has succeeded.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    if (reader == nullptr)
    {
        error = "not a readable WAV file: " + file.getFullPathName();
        return false;
    }
    audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, (int) reader->lengthInSamples, 0, true, true);
    sampleRate = reader->sampleRate;
    return true;
}

juce::MemoryBlock saveState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation (block);
    return block;
}

bool loadState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state, juce::String& error)
{
    // JUCE's VST3 host keeps the component's chunk as base64 inside its own XML.
    auto xml = platform::SafeXml::parseStateChunk (state.getData(), (int) state.getSize());
    // setStateInformation returns no result, so a chunk of the wrong kind has to be caught here,
    // before the plug-in is touched.
    if (xml == nullptr || ! xml->hasTagName ("VST3PluginState") || xml->getChildByName ("IComponent") == nullptr)
    {
        error = "not a saved state of a VST3 plug-in";
        return false;
    }

    juce::MemoryBlock component;
    if (! component.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText()) || component.isEmpty())
    {
        error = "the saved state holds no component data";
        return false;
    }

    // The plug-in gets the whole original chunk; the decoded component above serves only as a
    // check that there is data in it.
    plugin.setStateInformation (state.getData(), (int) state.getSize());
    return true;
}

// Tells a painted editor from a blank window by counting distinct colours, and stops as soon as
// the eighth is found. A picture with seven colours or fewer at the sampled points counts as not
// drawn.
bool looksDrawn (const juce::Image& image)
{
    if (! image.isValid())
        return false;
    // A coarse grid over the window; a painted editor has many colours in it.
    constexpr int steps = 40, enoughColours = 8;
    juce::Array<juce::uint32> colours;
    for (int j = 0; j < steps; ++j)
        for (int i = 0; i < steps; ++i)
        {
            // Dividing by steps - 1 makes the grid reach both edges: i = 39 gives the last column.
            const int x = i * (image.getWidth() - 1) / (steps - 1), y = j * (image.getHeight() - 1) / (steps - 1);
            colours.addIfNotAlreadyThere (image.getPixelAt (x, y).getARGB());
            if (colours.size() >= enoughColours)
                return true;
        }
    return false;
}

bool snapshotEditor (juce::AudioPluginInstance& plugin, juce::Image& image, juce::String& error, int settleMs, int untilDrawnMs)
{
    if (! plugin.hasEditor())
    {
        error = "the plug-in has no editor";
        return false;
    }

    // Opened only to learn whether a display is there, so its absence is reported before an editor
    // is created.
    if (auto* display = XOpenDisplay (nullptr))
        XCloseDisplay (display);
    else
    {
        error = "no X display (run under xvfb-run)";
        return false;
    }

    // The caller owns the editor this returns, so it is held here and destroyed below, ahead of
    // its window.
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor == nullptr)
    {
        error = "the plug-in created no editor";
        return false;
    }

    auto window = std::make_unique<juce::Component>();
    window->setOpaque (true);
    window->setSize (editor->getWidth(), editor->getHeight());
    window->addAndMakeVisible (*editor);
    window->setTopLeftPosition (0, 0);
    // This creates a real X window, which is needed because the picture is read from the screen
    // and not painted by the component.
    window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window->setVisible (true);

    // Painting and timers run only while messages are dispatched, so a plain sleep would leave the
    // window blank. This has to be called on the message thread.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMs);

    bool ok = grabScreen (window->getScreenBounds(), image, error);
    const auto drawnBy = juce::Time::getMillisecondCounterHiRes() + untilDrawnMs;
    // Grabs again about every 100 ms until the picture looks drawn or untilDrawnMs has passed.
    // Running out of time is not an error: the last picture is returned and ok stays true. With
    // untilDrawnMs at 0 the first grab is final.
    while (ok && ! looksDrawn (image) && juce::Time::getMillisecondCounterHiRes() < drawnBy)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        ok = grabScreen (window->getScreenBounds(), image, error);
    }
    // The editor is taken out of the window before either is destroyed, so the window never holds
    // a deleted child.
    window->removeChildComponent (editor.get());
    editor.reset();
    window.reset();
    // Lets messages left over from closing the windows run before the caller goes on.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    return ok;
}

bool grabScreen (juce::Rectangle<int> area, juce::Image& image, juce::String& error)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        error = "no X display (run under xvfb-run)";
        return false;
    }

    // Only what lies on the screen can be read back.
    XWindowAttributes rootAttributes {};
    XGetWindowAttributes (display, DefaultRootWindow (display), &rootAttributes);
    // A window 1200 pixels wide at x = 0 on a screen of 1024 yields 1024 columns, so the image can
    // be smaller than the area asked for.
    const auto bounds = area.getIntersection ({ 0, 0, rootAttributes.width, rootAttributes.height });
    // X rejects an image of zero width or height, so an empty area still asks for one pixel.
    const int width = juce::jmax (1, bounds.getWidth());
    const int height = juce::jmax (1, bounds.getHeight());

    // Waits until the server has handled the requests of this connection; False keeps queued
    // events.
    XSync (display, False);
    XImage* ximage = XGetImage (display, DefaultRootWindow (display), bounds.getX(), bounds.getY(),
                                (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);

    bool ok = false;
    if (ximage != nullptr)
    {
        image = juce::Image (juce::Image::RGB, width, height, true);
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // The masks expect red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
                // 0x336699 gives 0x33, 0x66 and 0x99.
                const auto p = XGetPixel (ximage, x, y);
                pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) ((p >> 16) & 0xff),
                                                           (juce::uint8) ((p >> 8) & 0xff),
                                                           (juce::uint8) (p & 0xff)));
            }
        // Frees the pixel data together with the structure; the colours are already copied into
        // image.
        XDestroyImage (ximage);
        ok = true;
    }
    else
        error = "could not read the pixels from the X server";
    // Reached with or without an image, so the connection is closed on both paths.
    XCloseDisplay (display);
    return ok;
}
} // namespace plughost
