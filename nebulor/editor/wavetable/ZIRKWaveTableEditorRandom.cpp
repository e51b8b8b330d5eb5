// The random patch's wavetables and sample: a random file from the user's folders, or a table
// grown by random apply and generate passes recorded one after the other.
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/processor/ZIRKFolders.h"
#include "nebulor/engine/ZIRKErrorCodes.h"

namespace
{
// Every file below the folders (recursively, in the order the file system gives) whose name
// matches one of the patterns, ignoring case.
juce::Array<juce::File> collectFiles (const juce::StringArray& folders, const juce::StringArray& patterns)
{
    juce::Array<juce::File> found;
    for (auto& path : folders)
    {
        if (! juce::File::isAbsolutePath (path))
            continue;
        const juce::File folder (path);
        if (! folder.isDirectory())
            continue;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
        {
            const auto name = entry.getFile().getFileName();
            for (auto& pattern : patterns)
                if (name.matchesWildcard (pattern, true))
                {
                    found.add (entry.getFile());
                    break;
                }
        }
    }
    return found;
}

// One generator per call. Seeded from the clock alone, two calls within one second would make
// the same choices; the call count keeps them apart.
juce::Random makeRandom()
{
    static std::atomic<juce::int64> calls { 0 };
    return juce::Random (juce::Time::currentTimeMillis() ^ (++calls * (juce::int64) 0x9E3779B97F4A7C15LL));
}

// |v| mod count without the overflow of std::abs at the most negative int.
int pick (int v, int count)
{
    return (int) (std::llabs ((long long) v) % count);
}
} // namespace

void ZIRKWaveTableEditorComponent::loadRandomSample()
{
    if (processor == nullptr)
        return;
    auto random = makeRandom();
    const auto files = collectFiles (ZIRKFolders::contentFolderList (processor->getWavRootFolder(), ZIRKFolders::noisesFolderName), { "*.wav", "*.aiff" });
    if (files.isEmpty())
        return;
    if (auto sound = loadSampleFile (files[pick (random.nextInt(), files.size())].getFullPathName()))
        if (auto* synthSound = processor->getEngine().getPoly().getSynthSound())
            synthSound->addSamplerSoundChanged (sound.get());
}

void ZIRKWaveTableEditorComponent::randomizeWavetable (int bankIndex, bool analog, bool digital)
{
    if (processor == nullptr)
        return;
    selectOscBank (bankIndex);
    auto& engine = processor->getEngine();
    auto& bank = *getEditedOscillatorBank();
    const int wtMode = processor->getWTmode();

    const bool suspended = engine.suspendProcessing();
    const bool parked = suspended && processor->holdEngine (30, 100);
    if (! parked)
        processor->setErrorState (ZIRKError::audioPrepareFailed);

    // The audio thread is parked: this thread takes the changed tables over itself. Otherwise
    // the audio thread takes them at its next block.
    auto takeOver = [&engine, parked]
    {
        if (! parked)
            return;
        engine.swapChangedWavetables();
        engine.applyPendingDataChanges();
    };

    auto random = makeRandom();
    const int r1 = random.nextInt();
    if (analog || digital)
    {
        const auto files = collectFiles (ZIRKFolders::contentFolderList (processor->getWavetableRootFolder(), ZIRKFolders::tablesFolderName),
                                         analog ? juce::StringArray { "*analog*.wav", "*analog*.aiff" }
                                                : juce::StringArray { "*digital*.wav", "*digital*.aiff" });
        if (! files.isEmpty())
        {
            const auto file = files[pick (random.nextInt(), files.size())];
            setLoadedWavetable ({});
            loadFailed = false;
            loadWavetableFileThread (file);
            if (auto table = std::atomic_load (&loadedWavetable))
            {
                bank.beginBackgroundEdit();
                bank.setWavetable (table);
                bank.endBackgroundEdit();
                takeOver();
            }
            // Neither the table nor a refusal is left for the load timer to report.
            setLoadedWavetable ({});
            loadFailed = false;
        }
    }
    else
    {
        const int passes = pick (r1, 255);
        bank.invalidateAllFreqTables();
        auto table = std::make_shared<CZIRKWaveTable> (engine.getSettings());
        table->addPosition();
        table->clearSelection();
        if (bankIndex == 0)
        {
            CZIRKWaveTable::generateWaveform (table->getNaiveTable (0).data(), pick (random.nextInt(), 7));
            table->setWaveTableName ("Random");
            table->markPositionChanged (0, true, wtMode);
        }
        bank.beginBackgroundEdit();
        bank.setWavetable (table);
        bank.endBackgroundEdit();
        takeOver();
        if (auto current = bank.getWavetable())
            setCopyPasteWavetable (current->getClonedInstance (false, true));

        startWTRecording();
        const auto selection = getEditorSampleSelection();
        for (int i = 0; i < passes; ++i)
        {
            const int mode = pick (random.nextInt(), 48);
            const double x = random.nextFloat() * 100.0f;
            const float c = random.nextFloat() * 2.0f - 1.0f;
            const float d = random.nextFloat() * 2.0f - 1.0f;
            applyOrGenerate (mode, x, selection.getStart(), selection.getEnd(), c, d, {}, false);
            takeOver();
        }
        stopWTRecording();
    }

    // One common peak over all positions; through the bank's editable copy, so that a refused
    // suspension leaves no table edited in place under the audio thread.
    if (auto current = bank.getWavetable())
    {
        auto source = current->getClonedInstance (false, false);
        const int count = source->getNumPositions();
        changeWavetable (bank, false, true, [&] (CZIRKWaveTable& target)
                         { normalizePositions (0, count - 1, target, *source, false, wtMode); });
        takeOver();
    }

    if (suspended && ! engine.resumeProcessing())
        processor->setErrorState (ZIRKError::audioPrepareFailed);
}
