// Damaged audio files through the wavetable reader and the sample loader: cut short, chunk
// sizes that lie, zero channels, nonsense formats and garbage. Either may refuse them or read
// what is there; neither crashes, and what they give is something the engine can play.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "WTFilesSupport.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWavetableFile.h"
#include <unistd.h>

namespace
{
constexpr int N = CZIRKWaveTable::cycleLength;

// One case: the whole contents of a file, and a label that names the case in a failure message.
struct Damaged
{
    std::string label;
    std::string bytes;
};

// The length is passed explicitly because audio bytes contain zeros, at which a plain C string
// would end.
std::string fileBytes (const juce::File& f)
{
    juce::MemoryBlock m;
    f.loadFileAsData (m);
    return std::string (static_cast<const char*> (m.getData()), m.getSize());
}

// Overwrites four bytes at the given offset, low byte first as in WAV headers: 8193 becomes 01 20
// 00 00. Bytes that would fall past the end are dropped, so the string keeps its length.
void put32le (std::string& s, size_t at, juce::uint32 v)
{
    for (int i = 0; i < 4 && at + (size_t) i < s.size(); ++i)
        s[at + (size_t) i] = (char) ((v >> (8 * i)) & 0xff);
}

// The AIFF counterpart with the high byte first: 0x7fffffff becomes 7f ff ff ff.
void put32be (std::string& s, size_t at, juce::uint32 v)
{
    for (int i = 0; i < 4 && at + (size_t) i < s.size(); ++i)
        s[at + (size_t) i] = (char) ((v >> (8 * (3 - i))) & 0xff);
}

// Writes both bytes or, when they do not fit, none. In big-endian order 40 becomes 00 28, in
// little-endian order 28 00. The value is cut to its low 16 bits, so 65535 becomes ff ff.
void put16 (std::string& s, size_t at, int v, bool bigEndian)
{
    if (at + 1 >= s.size())
        return;
    s[at + (bigEndian ? 1 : 0)] = (char) (v & 0xff);
    s[at + (bigEndian ? 0 : 1)] = (char) ((v >> 8) & 0xff);
}

// A fixed seed gives the same bytes on each run, so a failing case can be repeated. Each use has
// its own seed to keep the cases different.
std::string garbage (size_t n, juce::int64 seed)
{
    juce::Random r (seed);
    std::string s (n, '\0');
    for (auto& c : s)
        c = (char) r.nextInt (256);
    return s;
}

// Makes the cases from one good WAV, which must contain both tags, since the offsets are counted
// from where they are found. From the start of "fmt " the size is at 4, the format tag at 8,
// channels at 10, sample rate at 12, byte rate at 16, block align at 20 and bits at 22. From
// "data" the size is at 4 and the audio starts at 8.
std::vector<Damaged> damagedWavs (const std::string& wav)
{
    std::vector<Damaged> out;
    const auto fmt = wav.find ("fmt ");
    const auto data = wav.find ("data");
    // The cuts fall at and inside the fields: 4 leaves just "RIFF", 11 splits "WAVE", 12 leaves a
    // header without chunks, fmt + 6 and data + 6 split a chunk size, and data + 9 leaves a single
    // byte of audio.
    for (size_t cut : { (size_t) 0, (size_t) 4, (size_t) 11, (size_t) 12, fmt + 6, fmt + 16, data, data + 6, data + 9,
                        wav.size() / 2, wav.size() - 1 })
        out.push_back ({ "cut at " + std::to_string (cut), wav.substr (0, cut) });

    // Applies one change to a fresh copy, so damage does not add up from case to case.
    auto with = [&] (const std::string& label, auto&& change)
    {
        auto s = wav;
        change (s);
        out.push_back ({ label, s });
    };
    with ("RIFF size 0", [] (std::string& s) { put32le (s, 4, 0); });
    with ("RIFF size huge", [] (std::string& s) { put32le (s, 4, 0xffffffffu); });
    with ("fmt size 0", [&] (std::string& s) { put32le (s, fmt + 4, 0); });
    with ("fmt size 2", [&] (std::string& s) { put32le (s, fmt + 4, 2); });
    with ("fmt size huge", [&] (std::string& s) { put32le (s, fmt + 4, 0xfffffff0u); });
    with ("data size huge", [&] (std::string& s) { put32le (s, data + 4, 0xffffffffu); });
    // Claims eight cycles of 4-byte samples where the test's file holds two.
    with ("data size beyond the file", [&] (std::string& s) { put32le (s, data + 4, (juce::uint32) (8 * N * 4)); });
    // 8193 bytes are 2048 float samples and one byte more, so the chunk ends inside a sample.
    with ("data size odd", [&] (std::string& s) { put32le (s, data + 4, 8193); });
    with ("data size 0", [&] (std::string& s) { put32le (s, data + 4, 0); });
    with ("zero channels", [&] (std::string& s) { put16 (s, fmt + 10, 0, false); });
    with ("65535 channels", [&] (std::string& s) { put16 (s, fmt + 10, 65535, false); });
    // A count over 32767 reads as negative; with a width over 64 JUCE takes the frame size from
    // the byte rate, so the length still comes out positive.
    with ("44802 channels, width from the byte rate", [&] (std::string& s) {
        // As a signed 16-bit number 44802 is -20734. The byte rate of 176400 over 44100 samples a
        // second gives a frame of 4 bytes, so the length looks sound although the channel count
        // does not.
        put16 (s, fmt + 10, 44802, false);
        put32le (s, fmt + 16, 44100 * 4);
        put16 (s, fmt + 22, 69, false);
    });
    with ("sample rate 0", [&] (std::string& s) { put32le (s, fmt + 12, 0); });
    with ("block align 0", [&] (std::string& s) { put16 (s, fmt + 20, 0, false); });
    for (int bits : { 0, 7, 12, 64, 65535 })
        with ("bits " + std::to_string (bits), [&] (std::string& s) { put16 (s, fmt + 22, bits, false); });
    for (int tag : { 0, 2, 0xfffe })
        with ("format tag " + std::to_string (tag), [&] (std::string& s) { put16 (s, fmt + 8, tag, false); });
    // The new tag is as long as the old one, so the chunk is skipped as an unknown one and what
    // follows keeps its offset.
    with ("no fmt chunk", [&] (std::string& s) { s.replace (fmt, 4, "xyz "); });
    with ("garbage after the header", [&] (std::string& s) { s.replace (12, s.size() - 12, garbage (s.size() - 12, 1)); });
    // The headers stay valid here and just the audio is random. Random bits read as floats can be
    // NaN, infinite or huge, which is what the finiteness checks in the test look for.
    with ("garbage samples", [&] (std::string& s) { s.replace (data + 8, s.size() - data - 8, garbage (s.size() - data - 8, 2)); });
    // The four random bytes after "RIFF" stand where the length belongs, so that field is garbage
    // too.
    out.push_back ({ "RIFF header then garbage", "RIFF" + garbage (4, 3) + "WAVE" + garbage (5000, 4) });
    out.push_back ({ "garbage", garbage (9000, 5) });
    out.push_back ({ "empty", "" });
    return out;
}

// The same for AIFF, whose numbers are big-endian. From the start of "COMM" the size is at 4,
// channels at 8, the frame count at 10, bits at 14 and the ten-byte sample rate at 16. From "SSND"
// the size is at 4 and the data offset at 8.
std::vector<Damaged> damagedAiffs (const std::string& aiff)
{
    std::vector<Damaged> out;
    const auto comm = aiff.find ("COMM");
    const auto ssnd = aiff.find ("SSND");
    for (size_t cut : { (size_t) 8, comm + 9, comm + 20, ssnd + 10, aiff.size() / 2 })
        out.push_back ({ "aiff cut at " + std::to_string (cut), aiff.substr (0, cut) });
    auto with = [&] (const std::string& label, auto&& change)
    {
        auto s = aiff;
        change (s);
        out.push_back ({ label, s });
    };
    with ("aiff zero channels", [&] (std::string& s) { put16 (s, comm + 8, 0, true); });
    with ("aiff frames huge", [&] (std::string& s) { put32be (s, comm + 10, 0x7fffffffu); });
    with ("aiff bits 0", [&] (std::string& s) { put16 (s, comm + 14, 0, true); });
    with ("aiff bits 40", [&] (std::string& s) { put16 (s, comm + 14, 40, true); });
    with ("aiff rate garbage", [&] (std::string& s) { s.replace (comm + 16, 10, garbage (10, 6)); });
    with ("aiff COMM size huge", [&] (std::string& s) { put32be (s, comm + 4, 0xfffffff0u); });
    with ("aiff SSND size huge", [&] (std::string& s) { put32be (s, ssnd + 4, 0xfffffff0u); });
    with ("aiff SSND offset huge", [&] (std::string& s) { put32be (s, ssnd + 8, 0x7ffffff0u); });
    out.push_back ({ "FORM AIFF then garbage", "FORM" + garbage (4, 7) + "AIFF" + garbage (5000, 8) });
    return out;
}
} // namespace

TEST (WTFilesDamaged, TheReadersRefuseOrReadDamagedFilesAndNeverCrash)
{
    // The process id and a name not yet taken keep test runs that go on at the same time out of
    // each other's files.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("zirk-tests")
                            .getNonexistentChildFile ("wtdamaged-" + juce::String ((int) getpid()), "", false);
    ASSERT_TRUE (folder.createDirectory());
    const auto wavFile = folder.getChildFile ("good.wav");
    const auto aiffFile = folder.getChildFile ("good.aiff");
    ASSERT_TRUE (wtfiles::writeAudioFile (wavFile, false, 1, 2 * N, 44100.0, 32, wtfiles::rampValue));
    ASSERT_TRUE (wtfiles::writeAudioFile (aiffFile, true, 1, 2 * N, 44100.0, 16, wtfiles::rampValue));
    // Both sources must load undamaged first. Otherwise a refusal further down would say nothing
    // about the damage.
    ASSERT_EQ (ZIRKWavetableFile::read (wavFile).status, ZIRKWavetableFile::ReadResult::Status::loaded);
    ASSERT_EQ (ZIRKWavetableFile::read (aiffFile).status, ZIRKWavetableFile::ReadResult::Status::loaded);

    auto cases = damagedWavs (fileBytes (wavFile));
    for (auto& c : damagedAiffs (fileBytes (aiffFile)))
        cases.push_back (c);

    nebulortest::ignoreXErrors();
    ZIRKWaveTableEditorComponent loader (nullptr, nullptr);
    int refused = 0, soundsRefused = 0;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Every case is written under this one name, so the AIFF cases arrive with a .wav
        // extension, and each case replaces the file of the one before.
        const auto file = folder.getChildFile ("damaged.wav");
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));

        if (auto sound = loader.loadSampleFile (file.getFullPathName()))
        {
            // The header may claim 0 or 65535 channels; a sound that is given back must still have
            // one or two, and at least one sample.
            auto& audio = *sound->getAudioDataPending();
            EXPECT_GT (audio.getNumSamples(), 0);
            EXPECT_GE (audio.getNumChannels(), 1);
            EXPECT_LE (audio.getNumChannels(), 2);
            // The result is gathered in one flag so that a bad file gives one failure instead of
            // one for each sample.
            bool finite = true;
            for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    finite = finite && std::isfinite (audio.getSample (ch, i));
            EXPECT_TRUE (finite);
        }
        else
            ++soundsRefused;
        // Clears the messages the loader may have put up for this case before the next one starts.
        wtfiles::takeMessages();

        const auto result = ZIRKWavetableFile::read (file);
        if (result.status != ZIRKWavetableFile::ReadResult::Status::loaded)
        {
            // A refusal must not hand out a half-read table along with its status.
            EXPECT_EQ (result.source, nullptr);
            ++refused;
            continue;
        }
        ASSERT_NE (result.source, nullptr);
        EXPECT_GE (result.source->numCycles, 1);
        EXPECT_LE (result.source->numCycles, CZIRKWaveTable::maxPositions);
        // The samples must fill whole cycles exactly. A shorter vector would let code that indexes
        // by cycle and sample run past its end.
        EXPECT_EQ (result.source->samples.size(), (size_t) result.source->numCycles * (size_t) N);
        bool finite = true;
        for (float v : result.source->samples)
            finite = finite && std::isfinite (v);
        EXPECT_TRUE (finite) << "a table the voices would play as noise or silence forever";
    }
    // These bounds keep the test from passing with readers that accept nearly everything. There
    // are 53 cases, 39 WAV and 14 AIFF, so at least 27 must be refused as wavetables and at least
    // 18 as samples.
    EXPECT_GT (refused, (int) cases.size() / 2);
    EXPECT_GT (soundsRefused, (int) cases.size() / 3);
    folder.deleteRecursively();
}

// JUCE's WAV reader would parse XML metadata chunks with JUCE's own XML parser, which loops for
// ever on some damaged texts and reads past others. Neither reader needs that metadata: a file
// carrying such chunks loads as the same file without them.
TEST (WTFilesDamaged, XmlMetadataChunksAreNotParsed)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("zirk-tests")
                            .getNonexistentChildFile ("wtxmlchunks-" + juce::String ((int) getpid()), "", false);
    ASSERT_TRUE (folder.createDirectory());
    const auto plainFile = folder.getChildFile ("plain.wav");
    ASSERT_TRUE (wtfiles::writeAudioFile (plainFile, false, 1, 2 * N, 44100.0, 16, wtfiles::rampValue));
    // This reading of the file without extra chunks is what the others are compared with.
    const auto plain = ZIRKWavetableFile::read (plainFile);
    ASSERT_EQ (plain.status, ZIRKWavetableFile::ReadResult::Status::loaded);

    nebulortest::ignoreXErrors();
    ZIRKWaveTableEditorComponent loader (nullptr, nullptr);
    const std::string hangs = "<BWFXML><a b c=\"<?x?>y\"/></BWFXML>";
    // The length is given explicitly, as the text is raw bytes and not a C string to be measured.
    const std::string cut ("\xbc\x58\xbe\x30\xf5\x01\x36\xfd\xbe\x8a\x4e\x10\x73\xd5\x8a\x6c\xff", 17);
    for (const char* id : { "iXML", "axml" })
        for (const auto& text : { hangs, cut })
        {
            SCOPED_TRACE (std::string (id) + " " + std::to_string (text.size()));
            auto bytes = fileBytes (plainFile);
            // The four spaces hold the place of the chunk size, which the next line writes over
            // them at offset 4.
            std::string chunk = std::string (id) + "    " + text;
            put32le (chunk, 4, (juce::uint32) text.size());
            // RIFF chunks start at even offsets. The text of 17 bytes gets a pad byte that its
            // size does not count; the one of 34 needs none. Without the pad the format chunk
            // after it would be looked for one byte off.
            if (text.size() & 1)
                chunk += '\0';
            bytes.insert (12, chunk);   // before the format chunk, as some recorders write it
            // The insertion made the file longer, so the RIFF length is written anew as the total
            // less 8.
            put32le (bytes, 4, (juce::uint32) bytes.size() - 8);
            const auto file = folder.getChildFile ("with-xml.wav");
            ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

            const auto result = ZIRKWavetableFile::read (file);
            ASSERT_EQ (result.status, ZIRKWavetableFile::ReadResult::Status::loaded);
            // Exact equality is right here: both files hold the same audio bytes, so a difference
            // would mean that the inserted chunk shifted or changed the audio.
            EXPECT_EQ (result.source->samples, plain.source->samples);
            auto sound = loader.loadSampleFile (file.getFullPathName());
            ASSERT_NE (sound, nullptr);
            EXPECT_EQ (sound->getLengthPending(), 2 * N);
            wtfiles::takeMessages();
        }
    folder.deleteRecursively();
}
