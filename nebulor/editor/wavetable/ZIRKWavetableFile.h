#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

#include "nebulor/engine/CZIRKWaveTable.h"

// The wavetable file: a 32-bit float mono WAV at 44100 Hz whose every 2048 samples are one
// position, marked by a "clm " chunk. Any audio file JUCE reads whose length is a whole number
// of 2048-sample cycles (1 to 256 of them) loads as a table; the first channel is used.
namespace ZIRKWavetableFile
{
constexpr int headerSize = 100;
constexpr int bytesPerPosition = CZIRKWaveTable::cycleLength * 4;

// The 100 bytes before the samples of a table of numPositions positions.
juce::MemoryBlock makeHeader (int numPositions);

// Writes to a temporary file beside the target and then replaces it, so a failed write keeps
// the old file. True when the new file is in place.
bool write (const juce::File& file, const CZIRKWaveTable& table);

struct ReadResult
{
    enum class Status
    {
        unreadable, // no reader for the file: nothing to report
        invalidStructure,
        loaded
    };
    Status status = Status::unreadable;
    std::unique_ptr<CZIRKWaveTable::SampleSource> source;
};

ReadResult read (const juce::File& file);

// False for a WAV file with a chunk (other than the audio data) that claims more bytes than the
// file holds: JUCE's reader allocates what such a header claims and loops over what it counts.
// Other files pass.
bool chunksFitTheFile (const juce::File& file);

// The file to hand to JUCE's readers. JUCE's WAV reader parses the iXML and axml metadata chunks
// with its own XML parser, which can hang or read past its text on damaged input; nothing here
// uses that metadata, so those chunks are shown to it as JUNK. Null if the file cannot be opened.
std::unique_ptr<juce::InputStream> openForReading (const juce::File& file);

// False for a plain (WAV or AIFF) reader whose header claims more audio than a file of this size
// can hold; its audio is stored as it plays, at a byte a sample at least. Other readers pass.
bool audioClaimFitsTheFile (const juce::AudioFormatReader& reader, juce::int64 fileSize);

// False for a reader with no channels, or with a count JUCE read as a negative 16-bit number
// (it then indexes the caller's channel list backwards).
bool channelCountIsReadable (const juce::AudioFormatReader& reader);

// A path handed in from outside (a drop, a setting); empty for an empty path.
juce::File fileFromPath (const juce::String& path);
} // namespace ZIRKWavetableFile
