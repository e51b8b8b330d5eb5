/*
 * Checks how a scale turns tuning text into a frequency for each MIDI note. Values in the text are
 * cents above a base frequency, so a note sounds at base * 2^(cents / 1200). A read either
 * succeeds and replaces the tuning, or fails, leaves an error message and keeps the earlier
 * frequencies. Lines that make no sense within an otherwise good text are skipped and do not fail
 * the read.
 */
#include <gtest/gtest.h>

#include "platform/anamark/CSingleScale.h"

TEST (TuningScale, DefaultsToEqualTemperamentAtA440)
{
    TUN::CSingleScale scale;
    EXPECT_NEAR (scale.GetMIDINoteFreqHz (69), 440.0, 1e-9);
    // Each semitone is a factor of 2^(1/12). Note 60 is nine below A4, so 440 * 2^(-9/12) gives
    // about 261.63 Hz.
    EXPECT_NEAR (scale.GetMIDINoteFreqHz (60), 261.6255653, 1e-6);
    EXPECT_NEAR (scale.GetMIDINoteFreqHz (0), 8.1757989156, 1e-9);
    EXPECT_NEAR (scale.GetMIDINoteFreqHz (127), 12543.8539514, 1e-6);
    // Note numbers outside 0 to 127 take the frequency of the nearest end.
    EXPECT_EQ (scale.GetMIDINoteFreqHz (-5), scale.GetMIDINoteFreqHz (0));
    EXPECT_EQ (scale.GetMIDINoteFreqHz (500), scale.GetMIDINoteFreqHz (127));
}

TEST (TuningScale, ReadsTuningAndExactSections)
{
    TUN::CSingleScale scale;
    // A quarter-tone lower A4 in the plain section; exact section overrides note 60 and the base.
    ASSERT_TRUE (scale.ReadFromText ("; a test scale\n[Tuning]\nnote 69 = 6850\n\n"));
    // 6850 cents above the base is about 427.47 Hz, 50 cents below the usual 440.
    EXPECT_NEAR (scale.GetMIDINoteFreqHz (69), 8.1757989156437 * std::pow (2.0, 6850.0 / 1200.0), 1e-9);
    // Note 70 is not in the text, so it keeps its default of 7000 cents.
    EXPECT_NEAR (scale.GetMIDINoteFreqHz (70), 8.1757989156437 * std::pow (2.0, 7000.0 / 1200.0), 1e-9);

    ASSERT_TRUE (scale.ReadFromText ("[Exact Tuning]\nBaseFreq = 10.0\nNOTE 60=6000 ; middle\n"));
    // 6000 cents are five octaves, so the base of 10 Hz becomes 320 Hz.
    EXPECT_NEAR (scale.GetMIDINoteFreqHz (60), 10.0 * std::pow (2.0, 5.0), 1e-9);
    EXPECT_NEAR (scale.GetMIDINoteFreqHz (0), 10.0, 1e-12);
}

TEST (TuningScale, BadFilesLeaveTheScaleAlone)
{
    TUN::CSingleScale scale;
    // Starts from a tuning that is not the default, so a failed read that reset the scale would be
    // noticed.
    ASSERT_TRUE (scale.ReadFromText ("[Tuning]\nnote 69=6800\n"));
    // auto without a reference makes a copy, so the later comparisons are against the old values
    // and not the live ones.
    const auto before = scale.GetNoteFrequenciesHz();

    const char* bad[] = {
        "",
        "just some text\nwithout sections",
        "[Exact Tuning]\nBaseFreq = -3\n",
        "[Exact Tuning]\nBaseFreq = 1e300\n",
        "[Tuning]\nnote 5 = 1e12\n",
        // A digit run too long for a double (it overran JUCE's number reader).
        "[Tuning]\nnote 5 = 99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
        "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
        "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999\n",
    };
    for (auto* text : bad)
    {
        EXPECT_FALSE (scale.ReadFromText (text)) << text;
        EXPECT_TRUE (scale.GetLastError().isNotEmpty());
        EXPECT_EQ (scale.GetNoteFrequenciesHz(), before);
    }

    EXPECT_FALSE (scale.Read ("/no/such/file.tun"));
    EXPECT_FALSE (scale.Read (""));
    EXPECT_FALSE (scale.Read ((const char*) nullptr));
    EXPECT_EQ (scale.GetNoteFrequenciesHz(), before);

    // Text that is not UTF-8 is refused before any line is looked at.
    EXPECT_FALSE (scale.ReadFromText (juce::String::fromUTF8 ("[Tuning]\nnote 69 = 6900\n\xf9", 25)));
    EXPECT_EQ (scale.GetNoteFrequenciesHz(), before);

    // Unknown keys, out-of-range notes and junk values are skipped, not fatal; a long digit run
    // that is a fine number is read in full.
    ASSERT_TRUE (scale.ReadFromText ("[Tuning]\nnote 200 = 5\nnote x = 4\nnote 69 = abc\nfoo=1\nnote 71 = 7100."
                                     + juce::String::repeatedString ("0", 5000) + "\n"));
    // 7100 cents is two semitones above A4, about 493.88 Hz.
    EXPECT_NEAR (scale.GetMIDINoteFreqHz (71), 440.0 * std::pow (2.0, 2.0 / 12.0), 1e-9);
    for (auto f : scale.GetNoteFrequenciesHz())
        EXPECT_TRUE (std::isfinite (f));
    // The scale stood at 6800 cents for this note before the read. Its junk line is skipped and
    // 440 comes out, so a successful read starts from the defaults and not from the previous
    // tuning.
    EXPECT_NEAR (scale.GetMIDINoteFreqHz (69), 440.0, 1e-9);
}

TEST (TuningScale, ReadsAFileFromDisk)
{
    auto file = juce::File::createTempFile (".tun");
    // The note lines sit between other section headings, which the reader has to pass over.
    // createTempFile only chose a name; this call creates the file.
    ASSERT_TRUE (file.replaceWithText ("[Scale Begin]\n[Tuning]\nnote 69 = 6900\nnote 57 = 5700\n[Scale End]\n"));
    TUN::CSingleScale scale;
    EXPECT_TRUE (scale.Read (file.getFullPathName().toRawUTF8()));
    // Note 57 is an octave below A4: 5700 cents is 1200 less than 6900, which halves 440 to 220.
    EXPECT_NEAR (scale.GetMIDINoteFreqHz (57), 220.0, 1e-9);
    file.deleteFile();
}
