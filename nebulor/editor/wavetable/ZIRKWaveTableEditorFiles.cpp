// The wavetable editor's file reads and writes: wavetable files on worker threads.
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"

#include "nebulor/editor/shell/ZIRKJobLiveness.h"
#include "nebulor/editor/wavetable/ZIRKWavetableFile.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

// Static, so a worker can call it without touching the editor object. The returned flag is the
// only word of a failure, and the caller decides how to show it.
bool ZIRKWaveTableEditorComponent::writeWavetableFile (const juce::File& file, const CZIRKWaveTable& table)
{
    return ZIRKWavetableFile::write (file, table);
}

// Call it on the message thread with a table that no longer changes, since the worker reads that
// same object rather than a copy. A null table is ignored without a message.
void ZIRKWaveTableEditorComponent::saveWavetableFileAsync (const juce::File& file, WaveTablePtr table)
{
    if (table == nullptr)
        return;
    auto token = getJobLiveness().getToken();
    juce::Component::SafePointer<ZIRKWaveTableEditorComponent> safe (this);
    // Counted up before the thread starts, so the job's own decrement can't come first and take
    // the count below zero.
    ++runningFileJobs;
    // The old file stays until the new one is complete; the job's own reference keeps the
    // table whole while the bank moves on.
    const bool started = ZIRKStartDetachedJob ([this, token, safe, file, table]
                                               {
                                                   // The write runs before the liveness scope is taken
                                                   // and uses only the captured file and table, so a
                                                   // slow disk doesn't hold the scope and the editor
                                                   // may go away meanwhile.
                                                   const bool written = writeWavetableFile (file, *table);
                                                   ZIRKJobLiveness::Scope scope (token);
                                                   // Without a scope the editor is gone. The job
                                                   // counter is one of its members, so it must not be
                                                   // touched either.
                                                   if (! scope)
                                                       return;
                                                   // Message boxes belong on the message thread. The
                                                   // posted call runs after this scope has ended, so it
                                                   // checks the safe pointer again instead of relying
                                                   // on the token.
                                                   if (! written)
                                                       juce::MessageManager::callAsync ([safe, file]
                                                                                        {
                                                                                            if (safe != nullptr)
                                                                                                safe->showSaveFailed (file);
                                                                                        });
                                                   --runningFileJobs;
                                               });
    if (! started)
    {
        // The job never ran, so nobody else takes back the increment.
        --runningFileJobs;
        showSaveFailed (file);
    }
}

void ZIRKWaveTableEditorComponent::showSaveFailed (const juce::File& file)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Failed",
                                            "The wavetable file could not be written: " + file.getFullPathName(),
                                            "Continue", this);
}

void ZIRKWaveTableEditorComponent::loadWavetableFile (const juce::String& path)
{
    const auto file = ZIRKWavetableFile::fileFromPath (path);
    // A folder fails this test as well as a missing path. Returning here leaves the sliders, the
    // selection and a table still waiting as they were.
    if (! file.existsAsFile())
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Failed",
                                                "Wavetable file does not exist.", "Continue", this);
        return;
    }
    loadWavetableFileAsync (file);
    // These run straight away, while the worker may still be reading. The job resets the selection
    // once more after it has published its result.
    resetEditSliders();
    resetSelection();
    requestRefresh();
}

void ZIRKWaveTableEditorComponent::loadWavetableFileAsync (const juce::File& file)
{
    // The earlier table and failure flag are cleared before the worker exists. Done later, this
    // could wipe out the new result, and left out, timer 1 could take an old result for this
    // read's.
    setLoadedWavetable ({});
    loadFailed = false;
    auto token = getJobLiveness().getToken();
    ++runningFileJobs;
    juce::Component::SafePointer<ZIRKWaveTableEditorComponent> safe (this);
    const bool started = ZIRKStartDetachedJob ([this, token, safe, file]
                                               {
                                                   // Reading needs only the captured file, so it stays
                                                   // outside the scope. Everything after it uses the
                                                   // editor and has to be inside.
                                                   auto result = ZIRKWavetableFile::read (file);
                                                   ZIRKJobLiveness::Scope scope (token);
                                                   if (! scope)
                                                       return;
                                                   publishLoadedWavetable (result);
                                                   // Resetting the selection scrolls the strip: message thread.
                                                   juce::MessageManager::callAsync ([safe]
                                                                                    {
                                                                                        if (safe != nullptr)
                                                                                            safe->resetSelection();
                                                                                    });
                                                   --runningFileJobs;
                                               });
    if (! started)
    {
        --runningFileJobs;
        return;
    }
    // Collection starts only once a job is running. A read that finishes before this call loses
    // nothing, because its result stays stored until it is collected.
    startLoadCollection();
}

// Blocks until the file is read. It neither counts as a running job nor clears an earlier result
// nor starts timer 1, so the caller has to arrange the collection.
void ZIRKWaveTableEditorComponent::loadWavetableFileThread (const juce::File& file)
{
    auto result = ZIRKWavetableFile::read (file);
    publishLoadedWavetable (result);
}

void ZIRKWaveTableEditorComponent::publishLoadedWavetable (ZIRKWavetableFile::ReadResult& result)
{
    // A source decides first: the status is looked at only when there is no source or no
    // processor.
    if (result.source != nullptr && processor != nullptr)
    {
        auto table = std::make_shared<CZIRKWaveTable> (processor->getEngine().getSettings());
        // The table is filled and its selection cleared while this function holds the only
        // reference. The hand-over comes last, so the collecting side can't meet a half-built
        // table.
        table->setFromSampleArrays (*result.source, processor->getWTmode());
        table->clearSelection();
        loadFailed = false;
        setLoadedWavetable (std::move (table));
    }
    else if (result.status == ZIRKWavetableFile::ReadResult::Status::invalidStructure)
        setLoadFailed();
}
