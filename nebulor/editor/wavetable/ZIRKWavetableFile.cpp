/*
 * Turns a wavetable into a WAV file and an audio file back into the samples of a table. Writing
 * sends the fixed header and then one block per position to a temporary file, which takes the
 * target's place only after the byte count has been checked. Reading goes through a chain of
 * checks: the chunk sizes first, then the channel count and metadata chunks while the stream is
 * opened, then the finished reader and its length. The order matters, because JUCE parses the
 * header as soon as it creates a reader.
 */
#include "nebulor/editor/wavetable/ZIRKWavetableFile.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace ZIRKWavetableFile
{
namespace
{
constexpr int N = CZIRKWaveTable::cycleLength;
// 29 + 17 + 2 characters: the cycle length, eight zeros and who wrote the file.
constexpr char clmText[] = "<!>2048 00000000 wavetable ( www.zirkaudio.net )";
// sizeof counts the terminating zero, which is not written. makeHeader repeats the 48 as chunk
// size and copy length, so a text of another length would move the data chunk.
static_assert (sizeof (clmText) - 1 == 48, "the clm chunk holds 48 characters");

// Stores the lowest byte first on any machine, as RIFF requires: 44100 (0xAC44) becomes 44 AC 00
// 00.
void put32 (char* at, juce::uint32 v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = (char) ((v >> (8 * i)) & 0xff);
}

void put16 (char* at, juce::uint16 v)
{
    at[0] = (char) (v & 0xff);
    at[1] = (char) (v >> 8);
}
} // namespace

juce::MemoryBlock makeHeader (int numPositions)
{
    juce::MemoryBlock block ((size_t) headerSize, true);
    auto* h = static_cast<char*> (block.getData());
    const auto dataBytes = (juce::uint32) numPositions * (juce::uint32) bytesPerPosition;
    std::memcpy (h, "RIFF", 4);
    // The RIFF size leaves out its own 8-byte preamble. One position has 8192 data bytes, which
    // gives 8192 + 100 - 8 = 8284.
    put32 (h + 4, dataBytes + headerSize - 8);
    std::memcpy (h + 8, "WAVEfmt ", 8);
    put32 (h + 16, 16);
    // Format 3 is IEEE float. The fields after it have to agree: 1 channel of 32 bits makes 4
    // bytes a frame, and 44100 * 4 = 176400 bytes a second.
    put16 (h + 20, 3);
    put16 (h + 22, 1);
    put32 (h + 24, 44100);
    put32 (h + 28, 176400);
    put16 (h + 32, 4);
    put16 (h + 34, 32);
    std::memcpy (h + 36, "clm ", 4);
    put32 (h + 40, 48);
    std::memcpy (h + 44, clmText, 48);
    std::memcpy (h + 92, "data", 4);
    put32 (h + 96, dataBytes);
    return block;
}

bool write (const juce::File& file, const CZIRKWaveTable& table)
{
    if (file.isDirectory())
        return false;
    juce::TemporaryFile temp (file);
    {
        // The stream lives in its own scope so that it is closed before the temporary file
        // replaces the target; an open handle can block that on Windows.
        juce::FileOutputStream out (temp.getFile(), 32768);
        if (! out.openedOk())
            return false;

        // getNaiveTable has no const form; the table is only read here.
        auto& source = const_cast<CZIRKWaveTable&> (table);
        const int count = source.getNumPositions();
        const auto header = makeHeader (count);
        bool ok = out.write (header.getData(), header.getSize());

        float block[N];
        for (int p = 0; p < count && ok; ++p)
        {
            const auto& cycle = source.getNaiveTable (p);
            for (int i = 0; i < N; ++i)
            {
                // A cycle shorter than N is padded with silence, so each position fills exactly
                // bytesPerPosition bytes.
                const float v = i < (int) cycle.size() ? cycle[(size_t) i] : 0.0f;
                juce::uint32 bits;
                std::memcpy (&bits, &v, 4);
                bits = juce::ByteOrder::swapIfBigEndian (bits);
                std::memcpy (block + i, &bits, 4);
            }
            ok = out.write (block, sizeof (block));
        }
        // Buffered bytes reach the disk here, so a late write error shows in the status below.
        // Three positions must end at 100 + 3 * 8192 = 24676.
        out.flush();
        if (! ok || out.getStatus().failed() || out.getPosition() != headerSize + (juce::int64) count * bytesPerPosition)
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}

namespace
{
// Shows the chunk ids at the given offsets as "JUNK", whatever the reads that cover them.
class MaskedChunkIds : public juce::InputStream
{
public:
    MaskedChunkIds (std::unique_ptr<juce::InputStream> s, std::vector<juce::int64> ids)
        : source (std::move (s)), idOffsets (std::move (ids)) {}

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition (juce::int64 position) override { return source->setPosition (position); }
    // The start is taken before the read moves the source, since idOffsets are absolute file
    // positions. An id may be covered only partly: with an id at 36 and a read from 38, its last
    // two bytes land in out[0] and out[1] as "NK". Chunk lengths and contents pass through
    // unchanged, so the reader still steps over the chunk correctly.
    int read (void* destination, int bytes) override
    {
        const auto start = source->getPosition();
        const int got = source->read (destination, bytes);
        auto* out = static_cast<char*> (destination);
        for (const auto id : idOffsets)
            for (int i = 0; i < 4; ++i)
                if (id + i >= start && id + i < start + got)
                    out[id + i - start] = "JUNK"[i];
        return got;
    }

private:
    std::unique_ptr<juce::InputStream> source;
    std::vector<juce::int64> idOffsets;
};
} // namespace

std::unique_ptr<juce::InputStream> openForReading (const juce::File& file)
{
    auto in = std::make_unique<juce::FileInputStream> (file);
    if (! in->openedOk())
        return nullptr;
    std::vector<juce::int64> xmlChunks;
    const auto size = in->getTotalLength();
    char riff[12] = {};
    // Files of other formats skip the walk and are handed on unmasked.
    if (in->read (riff, 12) == 12 && (std::memcmp (riff, "RIFF", 4) == 0 || std::memcmp (riff, "RF64", 4) == 0)
        && std::memcmp (riff + 8, "WAVE", 4) == 0)
    {
        // The top-level chunks, as JUCE walks them; every step moves on by 8 bytes at least.
        for (juce::int64 pos = 12; pos + 8 <= size;)
        {
            char id[4] = {};
            if (! in->setPosition (pos) || in->read (id, 4) != 4)
                break;
            if (std::memcmp (id, "iXML", 4) == 0 || std::memcmp (id, "axml", 4) == 0)
                xmlChunks.push_back (pos);
            const auto length = (juce::int64) (juce::uint32) in->readInt();
            // JUCE names each channel beyond its layouts as a discrete speaker, an enumerator it
            // runs out of past 128: no file with more channels is read.
            if (std::memcmp (id, "fmt ", 4) == 0 && length >= 4)
            {
                // Skips the format tag; the channel count is the second 16-bit field of the chunk.
                in->skipNextBytes (2);
                if ((juce::uint16) in->readShort() > 128)
                    return nullptr;
            }
            // Chunks are padded to an even length that the size field does not include: a length
            // of 5 moves on by 8 + 5 + 1 = 14.
            pos += 8 + length + (length & 1);
        }
    }
    // The walk has moved the stream, and the reader expects to start at the RIFF id.
    if (! in->setPosition (0))
        return nullptr;
    if (xmlChunks.empty())
        return in;
    return std::make_unique<MaskedChunkIds> (std::move (in), std::move (xmlChunks));
}

bool chunksFitTheFile (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return true;
    const auto size = in.getTotalLength();
    char riff[12] = {};
    if (in.read (riff, 12) != 12 || std::memcmp (riff, "RIFF", 4) != 0 || std::memcmp (riff + 8, "WAVE", 4) != 0)
        return true;

    for (juce::int64 pos = 12; pos + 8 <= size;)
    {
        char id[4] = {};
        if (! in.setPosition (pos) || in.read (id, 4) != 4)
            return true;
        const auto length = (juce::int64) (juce::uint32) in.readInt();
        // Never negative, as the loop condition guarantees room for the 8-byte chunk header. In a
        // file of 1000 bytes, a chunk at 900 may claim at most 92.
        const auto rest = size - pos - 8;
        if (length > rest)
            // The audio data may be cut short (its reader reads what is there); nothing else may.
            return std::memcmp (id, "data", 4) == 0;
        pos += 8 + length + (length & 1);
    }
    return true;
}

bool audioClaimFitsTheFile (const juce::AudioFormatReader& reader, juce::int64 fileSize)
{
    if (reader.getFormatName() != "WAV file" && reader.getFormatName() != "AIFF file")
        return true;
    // A damaged header can come out below a byte a sample (JUCE derives the width from the byte
    // rate when the stated one is out of range).
    const auto bytesPerSample = (juce::int64) juce::jmax (1u, (reader.bitsPerSample + 7) / 8);
    // The product is taken in 64 bits. 1000 samples of 16-bit stereo need 1000 * 2 * 2 = 4000
    // bytes; widths are rounded up to whole bytes, so 12 bits count as 2.
    return reader.lengthInSamples * (juce::int64) reader.numChannels * bytesPerSample <= fileSize;
}

bool channelCountIsReadable (const juce::AudioFormatReader& reader)
{
    // numChannels is unsigned, so a count read as -1 arrives as 4294967295 and fails the upper
    // limit.
    return reader.numChannels >= 1 && reader.numChannels <= (unsigned int) std::numeric_limits<juce::int16>::max();
}

ReadResult read (const juce::File& file)
{
    ReadResult result;
    // Has to come before createReaderFor, which already acts on the sizes the header claims.
    // Returns up to the reader check leave the status at unreadable.
    if (! chunksFitTheFile (file))
        return result;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto input = openForReading (file);
    if (input == nullptr)
        return result;
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (input)));
    if (reader == nullptr || ! channelCountIsReadable (*reader))
        return result;

    // From here on the file is known to be audio, so a failure is reported as a wrong structure.
    // 5000 samples fail, as they leave 904 over after two cycles.
    result.status = ReadResult::Status::invalidStructure;
    const juce::int64 length = reader->lengthInSamples;
    if (length <= 0 || length % N != 0 || length / N > CZIRKWaveTable::maxPositions)
        return result;

    // At most 256 * 2048 = 524288 samples get this far, so the int arithmetic cannot overflow.
    const int cycles = (int) (length / N);
    auto source = std::make_unique<CZIRKWaveTable::SampleSource>();
    source->samples.assign ((size_t) cycles * (size_t) N, 0.0f);
    float* channels[] = { source->samples.data() };
    // Passing a single destination channel takes just the first one from a file with several.
    if (! reader->read (channels, 1, 0, cycles * N))
        return result;

    // A damaged float file can hold NaN or infinity, which would poison every voice and the host's mix.
    for (auto& v : source->samples)
        if (! std::isfinite (v))
            v = 0.0f;

    source->numCycles = cycles;
    source->name = file.getFileName();
    result.source = std::move (source);
    result.status = ReadResult::Status::loaded;
    return result;
}

juce::File fileFromPath (const juce::String& path)
{
    if (path.isEmpty())
        return {};
    // juce::File expects an absolute path, so a relative one is resolved against the working
    // directory first.
    return juce::File::isAbsolutePath (path) ? juce::File (path)
                                             : juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
} // namespace ZIRKWavetableFile
