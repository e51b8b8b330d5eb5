/*
 * Turns the text of a tuning file into a table of note frequencies. The path overload of Read
 * checks the string and hands over to the File overload, which checks existence and size and
 * passes the content to ReadFromText, where the parsing happens. That method gathers cents in
 * local arrays and assigns the frequencies after the last check has passed, so a failed read
 * changes nothing but the error text.
 */
#include "platform/anamark/CSingleScale.h"

#include "platform/NumberText.h"
#include "platform/SafeXml.h"

#include <cmath>
#include <limits>

namespace TUN
{
namespace
{
    // Tuning files are small; anything larger is not one.
    constexpr juce::int64 maxFileBytes = 1 << 20;
    // 200000 cents are about 167 octaves: 2^167 is still well inside a double, and at the negative
    // end the result stays above zero.
    constexpr double maxCents = 200000.0; // far above hearing, keeps frequencies finite

    // Accepts "Note 69" as well as "note69". Because just digits may follow, "note -1" is refused.
    // The note may already hold an out-of-range number when the result is false, so test the
    // result first.
    bool parseNoteKey (const juce::String& key, int& note)
    {
        auto k = key.trim().toLowerCase();
        if (! k.startsWith ("note"))
            return false;
        auto number = k.substring (4).trim();
        if (number.isEmpty() || ! number.containsOnly ("0123456789"))
            return false;
        note = platform::NumberText::toInt (number);
        return note >= 0 && note < CSingleScale::numNotes;
    }
} // namespace

void CSingleScale::Reset()
{
    // Note 69 gives exactly 440 Hz, and note 60 lies nine semitones lower at about 261.63 Hz.
    for (int n = 0; n < numNotes; ++n)
        frequencies[(size_t) n] = 440.0 * std::pow (2.0, (n - 69) / 12.0);
    lastError.clear();
}

bool CSingleScale::Read (const char* path)
{
    if (path == nullptr || *path == 0)
    {
        lastError = "no tuning file given";
        return false;
    }
    auto text = juce::String::fromUTF8 (path);
    // juce::File expects an absolute path, so a relative one is turned away before a File is built
    // from it.
    if (! juce::File::isAbsolutePath (text))
    {
        lastError = "tuning file path is not absolute";
        return false;
    }
    return Read (juce::File (text));
}

bool CSingleScale::Read (const juce::File& file)
{
    if (! file.existsAsFile())
    {
        lastError = "tuning file not found";
        return false;
    }
    // Checked before loading, so an oversized file is not pulled into memory first.
    if (file.getSize() > maxFileBytes)
    {
        lastError = "tuning file too large";
        return false;
    }
    return ReadFromText (file.loadFileAsString());
}

bool CSingleScale::ReadFromText (const juce::String& text)
{
    std::array<double, numNotes> tuningCents {}, exactCents {};
    std::array<bool, numNotes> tuningSet {}, exactSet {};
    double baseFrequency = defaultBaseFrequencyHz;
    bool haveTuning = false, haveExact = false;

    if (! platform::SafeXml::isValidUtf8 (text))
    {
        lastError = "tuning file is not UTF-8 text";
        return false;
    }

    juce::String section;
    for (auto line : juce::StringArray::fromLines (text))
    {
        // The comment goes first, so a '[' or '=' behind a ';' cannot be taken for a section or a
        // key.
        line = line.upToFirstOccurrenceOf (";", false, false).trim();
        if (line.isEmpty())
            continue;

        if (line.startsWithChar ('['))
        {
            section = line.removeCharacters ("[]").trim().toLowerCase();
            // Seeing the header is enough: a file with an empty section is accepted and yields
            // equal temperament.
            haveTuning = haveTuning || section == "tuning";
            haveExact = haveExact || section == "exact tuning";
            continue;
        }

        if (! line.containsChar ('='))
            continue;

        const auto key = line.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto valueText = line.fromFirstOccurrenceOf ("=", false, false).trim();
        if (! valueText.containsOnly ("0123456789+-.eE") || valueText.isEmpty())
            continue;
        // A digit run beyond a double counts as out of range below.
        const double value = platform::NumberText::toDouble (valueText, std::numeric_limits<double>::infinity());

        if (section == "exact tuning" && key.equalsIgnoreCase ("basefreq"))
        {
            // The negated form also refuses NaN, for which both comparisons are false.
            if (! (value > 0.0 && value < 100000.0))
            {
                lastError = "BaseFreq out of range";
                return false;
            }
            baseFrequency = value;
            continue;
        }

        int note = 0;
        if (! parseNoteKey (key, note))
            continue;
        if (! (std::abs (value) <= maxCents))
        {
            lastError = "cent value out of range";
            return false;
        }

        if (section == "tuning")
        {
            // If a note is given twice in a section, the later line wins.
            tuningCents[(size_t) note] = value;
            tuningSet[(size_t) note] = true;
        }
        else if (section == "exact tuning")
        {
            exactCents[(size_t) note] = value;
            exactSet[(size_t) note] = true;
        }
    }

    if (! haveTuning && ! haveExact)
    {
        lastError = "no [Tuning] or [Exact Tuning] section";
        return false;
    }

    // Notes a file leaves out keep their equal-tempered place (100 cents per note from cent 0).
    std::array<double, numNotes> result {};
    for (int n = 0; n < numNotes; ++n)
    {
        double cents = n * 100.0;
        const double base = haveExact ? baseFrequency : defaultBaseFrequencyHz;
        if (haveExact && exactSet[(size_t) n])
            cents = exactCents[(size_t) n];
        else if (tuningSet[(size_t) n])
            cents = tuningCents[(size_t) n];
        // With the default base, 6900 cents give 8.1758 * 2^5.75, which is 440 Hz.
        result[(size_t) n] = base * std::pow (2.0, cents / 1200.0);
    }

    frequencies = result;
    lastError.clear();
    return true;
}
} // namespace TUN
