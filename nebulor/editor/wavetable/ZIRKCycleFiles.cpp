/*
 * Writes single wavetable cycles to sound files, one position or the whole selection, and can
 * report the outcome in a message box. The exports resolve a position to a pointer into the
 * table's own cycle and hand it to writeCycle, which refuses a null pointer, so a missing or short
 * cycle ends as an ordinary failed write. The reporting functions only wrap the plain ones and
 * turn their results into text.
 */
#include "nebulor/editor/wavetable/ZIRKCycleFiles.h"

#include "nebulor/engine/CZIRKWaveTable.h"

namespace ZIRKCycleFiles
{
namespace
{
constexpr int N = CZIRKWaveTable::cycleLength;

const float* cycleOf (const CZIRKWaveTable& table, int position)
{
    // getNaiveTable has no const form; the table is only read here.
    auto& cycle = const_cast<CZIRKWaveTable&> (table).getNaiveTable (position);
    // The pointer refers to the table's own samples, not a copy, so it holds only while that cycle
    // stays unchanged. A cycle of fewer than N samples gives null, because writeCycle reads
    // exactly N.
    return cycle.size() >= (size_t) N ? cycle.data() : nullptr;
}

void show (juce::Component* associated, const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, title, message, "Continue", associated);
}
} // namespace

bool writeCycle (const juce::File& file, const float* cycle)
{
    if (cycle == nullptr || file.isDirectory())
        return false;
    juce::TemporaryFile temp (file);
    {
        auto stream = temp.getFile().createOutputStream();
        if (stream == nullptr)
            return false;
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), 44100.0, juce::AudioChannelSet::mono(), 32, {}, 0));
        if (writer == nullptr)
            return false;
        // The writer owns the stream only once it has been created, so the release must follow the
        // null check; before it, the unique_ptr still deletes the stream.
        stream.release();
        const float* channels[] = { cycle };
        if (! writer->writeFromFloatArrays (channels, 1, N) || ! writer->flush())
            return false;
    }
    // The block above has closed the writer and its stream by now, which completes the temporary
    // file before it replaces the target.
    return temp.overwriteTargetFileWithTemporary();
}

bool exportPosition (const juce::File& file, const CZIRKWaveTable& table, int cell)
{
    const int count = table.getNumPositions();
    if (count <= 0 || cell < 0 || cell > count)
        return false;
    // With 8 positions, cell 8 writes position 0, while cell 9 was refused above.
    return writeCycle (file, cycleOf (table, cell == count ? 0 : cell));
}

ExportResult exportPositions (const juce::File& chosen, const CZIRKWaveTable& table)
{
    ExportResult result;
    const auto extension = chosen.getFileExtension();
    if (chosen == juce::File() || extension.isEmpty())
    {
        result.positions = -1;
        return result;
    }
    const auto stem = chosen.getFileNameWithoutExtension();
    const auto folder = chosen.getParentDirectory();
    const int count = table.getNumPositions();
    const int first = table.getSelectionStart(), last = table.getSelectionEnd();
    for (int p = first; p <= last; ++p)
    {
        // Counted before the attempt, so a selected position outside the table shows up as one
        // that could not be written.
        ++result.positions;
        if (p >= 0 && p < count && writeCycle (folder.getChildFile (stem + juce::String (p + 1) + extension), cycleOf (table, p)))
            ++result.written;
    }
    return result;
}

void exportPositionAndReport (const juce::File& file, const CZIRKWaveTable& table, int cell, juce::Component* associated)
{
    if (file == juce::File())
        return;
    if (exportPosition (file, table, cell))
        show (associated, "Files exported", "Wavetable saved.");
    else
        show (associated, "Failed", "The file could not be written: " + file.getFullPathName());
}

void exportPositionsAndReport (const juce::File& chosen, const CZIRKWaveTable& table, juce::Component* associated)
{
    const auto result = exportPositions (chosen, table);
    if (result.positions < 0)
        return;
    if (result.written == result.positions)
        show (associated, "Files exported", juce::String (result.written) + " files created.");
    else
        show (associated, "Failed",
              juce::String (result.written) + " files created, " + juce::String (result.positions - result.written)
                  + " could not be written.");
}

bool isInterestedInFiles (const juce::StringArray& paths)
{
    // Only the ending is compared, without regard to case, so PAD.WAV counts; no file is opened
    // here.
    for (auto& path : paths)
        for (auto* ending : { ".wav", ".aif", ".flac", ".mp3" })
            if (path.endsWithIgnoreCase (ending))
                return true;
    return false;
}
} // namespace ZIRKCycleFiles
