/*
 * Replaces a file only after the new content has been written to a temporary file beside it and
 * read back unchanged, so a failure before the swap leaves the old target as it was.
 */
#include "platform/SafeFileWriter.h"

namespace platform
{
bool SafeFileWriter::write (const juce::File& target, const void* data, size_t numBytes)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    if (! target.getParentDirectory().createDirectory())
        return false;

    // Its destructor deletes the temporary file on an early return.
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);

    {
        // The inner scope closes the stream before the file is read back and moved.
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk())
            return false;
        if (numBytes > 0 && ! out.write (data, numBytes))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    juce::MemoryBlock check;
    if (! temp.getFile().loadFileAsData (check) || check.getSize() != numBytes
        || (numBytes > 0 && std::memcmp (check.getData(), data, numBytes) != 0))
        return false;

    return temp.overwriteTargetFileWithTemporary();
}

bool SafeFileWriter::write (const juce::File& target, const juce::MemoryBlock& data)
{
    return write (target, data.getData(), data.getSize());
}

bool SafeFileWriter::writeText (const juce::File& target, const juce::String& text)
{
    auto utf8 = text.toUTF8();
    // sizeInBytes counts the terminating zero: "abc" gives 4, and 3 bytes are written.
    return write (target, utf8.getAddress(), utf8.sizeInBytes() - 1);
}
} // namespace platform
