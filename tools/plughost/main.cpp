// plughost: loads one of our .vst3 bundles as a DAW would, and lists, renders, saves or
// snapshots it. Exits 0 on success, 1 on bad usage, 2 when a file or bundle is unusable,
// 3 when the rendered audio holds NaN or infinity.
#include "PlugHost.h"

#include <iostream>

namespace
{
// run() prints this after the message whenever the arguments are too few, an option does not parse
// or the command is unknown, so a command added there needs its line here as well.
const char* usage =
    "usage: plughost <command> <bundle.vst3> [options]\n"
    "  info                       name, codes, buses, programs, latency and tail\n"
    "  params                     every parameter: index, id, name, default, text of the default\n"
    "  render --out F.wav         [--midi F.mid] [--seconds S] [--rate R] [--block N]\n"
    "                             [--load-state F] [--save-state F]\n"
    "  state --save F | --load F  save the state chunk, or load one and save it back with --save\n"
    "  snapshot --out F.png       [--load-state F] [--wait-ms MS] (needs an X display; after MS it\n"
    "                             waits up to 30 s more until the editor has painted)\n";

// Writes to stderr, which keeps stdout free for the tables and reports of a successful command. It
// hands the exit code back so that run() can report and leave in one statement: 1 for bad usage, 2
// (the default) for an unusable file or bundle, 3 for non-finite audio.
int fail (const juce::String& message, int code = 2)
{
    std::cerr << "plughost: " << message << std::endl;
    return code;
}

// Options by name without the leading dashes, all kept as strings; the command that uses a value
// converts it. StringPairArray ignores case in its keys by default, and setting a key twice keeps
// the last value.
struct Options
{
    juce::StringPairArray values;
    juce::String get (const juce::String& key, const juce::String& fallback = {}) const
    {
        return values.containsKey (key) ? values[key] : fallback;
    }
    bool has (const juce::String& key) const { return values.containsKey (key); }
};

// Each option takes exactly one value, so the loop consumes arguments in pairs: "--out a.wav"
// stores "a.wav" under "out". A word without dashes, or a last option with no value after it, ends
// parsing with an error.
bool parseOptions (const juce::StringArray& args, int start, Options& options, juce::String& error)
{
    for (int i = start; i < args.size(); ++i)
    {
        if (! args[i].startsWith ("--") || i + 1 >= args.size())
        {
            error = "unexpected argument " + args[i];
            return false;
        }
        options.values.set (args[i].substring (2), args[i + 1]);
        ++i;
    }
    return true;
}

// Resolves a relative path against the working directory, because juce::File itself expects
// absolute paths. An absolute path passes through getChildFile() unchanged.
juce::File argFile (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// An empty file counts as unreadable and never reaches loadState(). When loadState() refuses the
// data, its reason is kept and the file's path is put in front of it.
bool loadStateFile (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& error)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || data.isEmpty())
    {
        error = "cannot read state file " + file.getFullPathName();
        return false;
    }
    if (! plughost::loadState (plugin, data, error))
    {
        error = "state file " + file.getFullPathName() + " rejected: " + error;
        return false;
    }
    return true;
}

// replaceWithData() writes a temporary file and then swaps it in, so a failed write leaves an
// earlier state file as it was.
bool saveStateFile (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& error)
{
    auto data = plughost::saveState (plugin);
    if (! file.replaceWithData (data.getData(), data.getSize()))
    {
        error = "cannot write state file " + file.getFullPathName();
        return false;
    }
    return true;
}

int run (const juce::StringArray& args)
{
    if (args.size() < 2)
        return fail (usage, 1);

    const auto command = args[0];
    const auto bundle = argFile (args[1]);

    Options options;
    juce::String error;
    if (! parseOptions (args, 2, options, error))
        return fail (error + "\n" + usage, 1);

    // Text that is not a number converts to 0, which the range check below refuses: "--rate abc"
    // becomes 0 Hz, under the 8000 limit.
    const double rate = options.get ("rate", "48000").getDoubleValue();
    const int block = options.get ("block", "512").getIntValue();
    if (rate < 8000.0 || rate > 384000.0 || block < 1 || block > 65536)
        return fail ("sample rate or block size out of range", 1);

    plughost::Host host;

    // Handled before the shared load below, because it first reads the codes from the module's
    // factory and needs no options beyond rate and block.
    if (command == "info")
    {
        plughost::ModuleCodes codes;
        if (! plughost::readModuleCodes (bundle, codes, error))
            return fail (error);

        auto plugin = host.load (bundle, rate, block, error);
        if (plugin == nullptr)
            return fail (error);

        const auto desc = plugin->getPluginDescription();
        std::cout << "name: " << plugin->getName() << "\n"
                  << "class: " << codes.className << "\n"
                  << "manufacturer: " << desc.manufacturerName << "\n"
                  << "version: " << desc.version << "\n"
                  << "manufacturer code: " << codes.manufacturer << "\n"
                  << "plug-in code: " << codes.plugin << "\n"
                  << "category: " << desc.category << "\n"
                  << "instrument: " << (desc.isInstrument ? "yes" : "no") << "\n"
                  << "accepts MIDI: " << (plugin->acceptsMidi() ? "yes" : "no") << "\n"
                  << "produces MIDI: " << (plugin->producesMidi() ? "yes" : "no") << "\n"
                  << "tail: " << plugin->getTailLengthSeconds() << " s\n"
                  << "latency: " << plugin->getLatencySamples() << " samples\n"
                  << "programs: " << plugin->getNumPrograms() << "\n"
                  << "parameters: " << plugin->getParameters().size() << "\n"
                  << plughost::describeBuses (*plugin);
        return 0;
    }

    // The remaining commands share this instance. It is declared after host, so it is destroyed
    // before the format manager inside host. An unknown command name is reported only once the
    // bundle has loaded.
    auto plugin = host.load (bundle, rate, block, error);
    if (plugin == nullptr)
        return fail (error);

    if (command == "params")
    {
        std::cout << "index\tid\tname\tdefault\ttext\n";
        for (auto& p : plughost::listParameters (*plugin))
            std::cout << p.index << "\t" << p.id << "\t" << p.name << "\t" << p.defaultValue << "\t" << p.defaultText
                      << "\n";
        return 0;
    }

    if (command == "render")
    {
        if (! options.has ("out"))
            return fail ("render needs --out F.wav", 1);

        juce::MidiMessageSequence sequence;
        // Two bars of 4/4 at 120 bpm last 4 s, so the built-in phrase gets about 2 s more for its
        // notes to die away.
        double seconds = 6.0;
        if (options.has ("midi"))
        {
            if (! plughost::readMidiFile (argFile (options.get ("midi")), sequence, error))
                return fail (error);
            // One second past the last event leaves room for releases: a file ending at 7.5 s
            // renders 8.5 s unless --seconds overrides it.
            seconds = sequence.getEndTime() + 1.0;
        }
        else
            sequence = plughost::builtInPhrase();

        if (options.has ("seconds"))
            seconds = options.get ("seconds").getDoubleValue();
        // Also covers the length taken from a MIDI file, and refuses a --seconds value that is not
        // a number, since that converts to 0.
        if (seconds <= 0.0 || seconds > 3600.0)
            return fail ("--seconds must be between 0 and 3600", 1);

        // The state goes in before prepareToPlay(), so the plug-in prepares itself with the loaded
        // settings.
        if (options.has ("load-state") && ! loadStateFile (*plugin, argFile (options.get ("load-state")), error))
            return fail (error);

        // Offline mode is set before preparing so that the plug-in can take it into account there.
        // render() relies on the instance being prepared at this same rate.
        plugin->setNonRealtime (true);
        plugin->prepareToPlay (rate, block);
        auto audio = plughost::render (*plugin, sequence, rate, block, seconds);
        plugin->releaseResources();

        // Counted now but acted on last: the WAV and the state are still written, so bad audio can
        // be examined, and a failed write returns 2 before the 3 is reached.
        const int bad = plughost::countNonFinite (audio);
        if (! plughost::writeWav (argFile (options.get ("out")), audio, rate, error))
            return fail (error);

        // Saved after rendering, so the chunk includes whatever playing has changed in the
        // plug-in.
        if (options.has ("save-state") && ! saveStateFile (*plugin, argFile (options.get ("save-state")), error))
            return fail (error);

        float peak = 0.0f;
        for (int c = 0; c < audio.getNumChannels(); ++c)
            peak = juce::jmax (peak, audio.getMagnitude (c, 0, audio.getNumSamples()));

        // gainToDecibels() stops at -100 dB, so silence prints -100 rather than minus infinity; a
        // peak of 0.5 prints about -6.02.
        std::cout << "rendered " << audio.getNumSamples() << " samples, " << audio.getNumChannels()
                  << " channels at " << rate << " Hz, peak " << juce::Decibels::gainToDecibels (peak) << " dBFS\n";
        if (bad > 0)
            return fail (juce::String (bad) + " samples are NaN or infinite", 3);
        return 0;
    }

    if (command == "state")
    {
        // Loading comes before saving, so giving both options makes a round trip: the file written
        // is what the plug-in made of the file read. With --save alone the freshly loaded
        // plug-in's own state is written.
        if (options.has ("load") && ! loadStateFile (*plugin, argFile (options.get ("load")), error))
            return fail (error);
        if (options.has ("save") && ! saveStateFile (*plugin, argFile (options.get ("save")), error))
            return fail (error);
        if (! options.has ("load") && ! options.has ("save"))
            return fail ("state needs --save F or --load F", 1);
        return 0;
    }

    if (command == "snapshot")
    {
        if (! options.has ("out"))
            return fail ("snapshot needs --out F.png", 1);
        if (options.has ("load-state") && ! loadStateFile (*plugin, argFile (options.get ("load-state")), error))
            return fail (error);

        juce::Image image;
        if (! plughost::snapshotEditor (*plugin, image, error, options.get ("wait-ms", "1500").getIntValue(), 30000))
            return fail (error);

        auto out = argFile (options.get ("out"));
        // FileOutputStream appends to an existing file, so without the delete the new PNG would
        // land behind the old bytes.
        out.deleteFile();
        juce::FileOutputStream stream (out);
        juce::PNGImageFormat png;
        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
            return fail ("cannot write " + out.getFullPathName());
        std::cout << "editor " << image.getWidth() << "x" << image.getHeight() << " saved to "
                  << out.getFullPathName() << "\n";
        return 0;
    }

    return fail ("unknown command " + command + "\n" + usage, 1);
}
} // namespace

int main (int argc, char* argv[])
{
    // Must stay ahead of the JUCE initialiser on the next line, which may already touch X11.
    plughost::initialiseX11();
    // Keeps JUCE's message manager alive until run() has returned and its plug-in instance is
    // gone.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    // Skips the program name, so args[0] is the command and args[1] the bundle. Decoding as UTF-8
    // keeps accented paths intact.
    for (int i = 1; i < argc; ++i)
        args.add (juce::String (juce::CharPointer_UTF8 (argv[i])));

    return run (args);
}
