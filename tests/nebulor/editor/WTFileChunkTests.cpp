// WAV files whose chunk headers claim more than the file holds (a fuzzer's find: a "smpl" chunk
// claiming 673 MB made JUCE's reader allocate it and list 28 million loops).
#include <gtest/gtest.h>

#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWavetableFile.h"

namespace nebulortest
{
void ignoreXErrors();
}

namespace
{
// Builds a mono 32-bit float WAV in memory. The two length arguments and the loop count go into
// the headers as given, while the bytes that follow depend on samples alone, so a caller can make
// a header lie without changing the file's size.
juce::MemoryBlock wavWith (juce::uint32 smplLength, juce::uint32 loops, juce::uint32 dataLength, int samples)
{
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // Zero holds the place of the RIFF length, which is filled in once the total size is known.
    out.writeInt (0);
    out.write ("WAVE", 4);
    out.write ("fmt ", 4);
    out.writeInt (16);
    out.writeShort (3);       // float
    out.writeShort (1);
    out.writeInt (44100);
    out.writeInt (44100 * 4);
    out.writeShort (4);
    out.writeShort (32);
    out.write ("smpl", 4);
    out.writeInt ((int) smplLength);
    // Nine ints with the loop count at index 7, then six ints for one loop record: 36 + 24 = 60
    // bytes. A smplLength of 60 is therefore the honest value.
    for (int i = 0; i < 36 / 4; ++i)
        out.writeInt (i == 7 ? (int) loops : 0);
    for (int i = 0; i < 6; ++i)
        out.writeInt (0);
    out.write ("data", 4);
    out.writeInt ((int) dataLength);
    for (int i = 0; i < samples; ++i)
        out.writeFloat (0.5f * std::sin (0.01f * (float) i));
    auto block = out.getMemoryBlock();
    // The RIFF length leaves out its own 8-byte header. With 4096 samples the block is 16496 bytes
    // and 16488 is stored at offset 4.
    const auto riffLength = (juce::uint32) block.getSize() - 8;
    block.copyFrom (&riffLength, 4, 4);
    return block;
}
} // namespace

TEST (NebulorWavetableFile, AChunkClaimingMoreThanTheFileHoldsIsRefusedQuickly)
{
    const auto file = juce::File::createTempFile (".wav");
    const int samples = 2 * 2048;

    auto good = wavWith (60, 1, samples * 4, samples);
    ASSERT_TRUE (file.replaceWithData (good.getData(), good.getSize()));
    EXPECT_TRUE (ZIRKWavetableFile::chunksFitTheFile (file));
    EXPECT_EQ (ZIRKWavetableFile::read (file).status, ZIRKWavetableFile::ReadResult::Status::loaded);

    // The body still holds 60 bytes of "smpl" data; its header now claims 673,710,116.
    auto damaged = wavWith (0x28280024u, 0x28282828u, samples * 4, samples);
    ASSERT_TRUE (file.replaceWithData (damaged.getData(), damaged.getSize()));
    EXPECT_FALSE (ZIRKWavetableFile::chunksFitTheFile (file));
    EXPECT_EQ (ZIRKWavetableFile::read (file).status, ZIRKWavetableFile::ReadResult::Status::unreadable);
    // The sampler's loader refuses it as well.
    nebulortest::ignoreXErrors();
    ZIRKWaveTableEditorComponent loader (nullptr, nullptr);
    EXPECT_EQ (loader.loadSampleFile (file.getFullPathName()), nullptr);
    // The same path with honest contents loads again in the same loader, so the refusal above came
    // from the bytes and left nothing behind.
    good = wavWith (60, 1, samples * 4, samples);
    ASSERT_TRUE (file.replaceWithData (good.getData(), good.getSize()));
    EXPECT_NE (loader.loadSampleFile (file.getFullPathName()), nullptr);

    // Audio data cut short is not this check's to refuse.
    auto cut = wavWith (60, 1, 0x7fffff00u, samples);
    // Here "smpl" is honest and "data" claims about 2 GB, which the check has to let through.
    ASSERT_TRUE (file.replaceWithData (cut.getData(), cut.getSize()));
    EXPECT_TRUE (ZIRKWavetableFile::chunksFitTheFile (file));
    file.deleteFile();
}
