/*
 * Walks the entries of a zip held in memory, creating folders and writing the files that are not
 * there yet. A failure ends the walk but leaves what was already written, so a later run skips
 * those files and carries on.
 */
#include "zelinde/core/files/FactoryInstaller.h"

#include "platform/SafeFileWriter.h"
#include "platform/UserFolders.h"

bool FactoryInstaller::extract (const void* zip_data, size_t zip_size, const juce::File& root)
{
    if (zip_data == nullptr || zip_size == 0)
        return false;

    // The stream refers to the caller's bytes without copying them, so they must stay valid until
    // the return.
    juce::MemoryInputStream stream (zip_data, zip_size, false);
    juce::ZipFile zip (stream);
    if (zip.getNumEntries() == 0)
        return false;

    if (! root.isDirectory() && ! root.createDirectory())
        return false;

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr)
            return false;

        const auto target = platform::childFileFromStoredPath (root, entry->filename);
        // An entry whose path does not resolve to somewhere below root ends the extraction.
        if (! target.isAChildOf (root))
            return false;

        if (entry->filename.endsWithChar ('/') || entry->filename.endsWithChar ('\\'))
        {
            if (! target.isDirectory() && ! target.createDirectory())
                return false;
            continue;
        }
        if (target.existsAsFile())
            continue;

        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
        if (in == nullptr)
            return false;
        juce::MemoryBlock data;
        in->readIntoMemoryBlock (data);
        // A short read must not reach the disk: the file would exist, and later runs would skip
        // it.
        if ((juce::int64) data.getSize() != entry->uncompressedSize)
            return false;
        if (! platform::SafeFileWriter::write (target, data))
            return false;
    }
    return true;
}
