#pragma once

// Damaged stored XML for every reader: what hung or overran JUCE 7.0.5's parser, built around a
// reader's real text so that everything but the damage is what the reader expects.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport
{
struct DamagedText
{
    std::string label;
    std::string bytes;
};

inline size_t rootStartOf (const std::string& real)
{
    return real.find ('<', real.rfind ("<?xml", 0) == 0 ? real.find ("?>") + 2 : 0);
}

inline std::string rootNameOf (const std::string& real)
{
    const auto start = rootStartOf (real) + 1;
    return real.substr (start, real.find_first_of (" \t\r\n/>", start) - start);
}

// The real text with more put right after its root's start tag.
inline std::string withInsideRoot (const std::string& real, const std::string& more)
{
    auto s = real;
    s.insert (real.find ('>', rootStartOf (real)) + 1, more);
    return s;
}

// The real text with damage put right after its root's start tag, at its end, or in place of it.
inline std::vector<DamagedText> damagedVersionsOf (const std::string& real)
{
    const auto afterRootTag = real.find ('>', rootStartOf (real)) + 1;
    auto inside = [&] (const std::string& damage) { return withInsideRoot (real, damage); };
    const auto root = rootNameOf (real);
    std::string deep = real.substr (0, afterRootTag);
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";

    return {
        { "8 bytes that hang the parser", std::string ("<0><?" "?>0", 8) },
        // An attribute without a value, then an instruction in a quoted value.
        { "25 bytes that hang the parser", "<" + root + "><a b c=\"<?x?>y\"/></" + root + ">" },
        { "attribute without a value inside the real text", inside ("<a b c=\"<?x?>y\"/>") },
        { "truncated multi-byte character at the end", std::string ("<e\xf9", 3) },
        { "truncated 2-byte character", inside ("<b c=\"\xc3\"/>") },
        { "truncated 3-byte character", inside ("\xe2\x82") },
        { "overlong '<'", inside ("\xc0\xbc") },
        { "surrogate", inside ("<b c=\"\xed\xa0\x80\"/>") },
        { "above U+10FFFF", inside ("\xf4\x90\x80\x80") },
        { "stray continuation byte", inside ("\x80") },
        { "lone <?", inside ("<?") },
        { "cut character reference", real.substr (0, afterRootTag) + "&#x" },
        { "undeclared entity", inside ("<b c=\"&x\";\"/>") },
        { "document type with entities", "<!DOCTYPE r [<!ENTITY e \"&e;\">]>" + real },
        { "nesting 100000 deep", deep },
    };
}

// Well-formed additions the reader reads past: the text loads as the real text does.
inline std::vector<DamagedText> readablePiecesInsideOf (const std::string& real)
{
    return {
        { "processing instruction inside the root", withInsideRoot (real, "<?x?>") },
        { "comment and instructions inside the root", withInsideRoot (real, "<!-- c --><?x y?>\n<?z?>") },
    };
}

// A state chunk as AudioProcessor::copyXmlToBinary writes it, around any bytes.
inline juce::MemoryBlock stateChunkOf (const std::string& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.write ("VC2!", 4);
    out.writeInt ((int) text.size() + 1);
    out.write (text.data(), text.size());
    out.writeByte (0);
    out.flush();
    return block;
}

inline std::string textOfStateChunk (const juce::MemoryBlock& chunk)
{
    return chunk.getSize() > 9 ? std::string (static_cast<const char*> (chunk.getData()) + 8, chunk.getSize() - 9) : std::string();
}

// Ends the whole test program if a call does not come back: a hang cannot be failed any other way.
class HangWatchdog
{
public:
    HangWatchdog (std::string whatRuns, std::chrono::seconds limit)
        : what (std::move (whatRuns)), thread ([this, limit]
          {
              std::unique_lock<std::mutex> lock (mutex);
              if (! done.wait_for (lock, limit, [this] { return finished; }))
              {
                  std::fprintf (stderr, "HUNG: %s did not return within %d s\n", what.c_str(), (int) limit.count());
                  std::fflush (stderr);
                  std::abort();
              }
          })
    {
    }

    ~HangWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        done.notify_all();
        thread.join();
    }

private:
    std::string what;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};

// Seeded damage of a real text or chunk: bytes flipped, markup bytes and broken UTF-8 put in,
// bytes dropped or repeated.
inline std::string mutated (const std::string& real, juce::Random& random)
{
    static const char* pieces[] = { "<", ">", "<?", "?>", "&", "&#x", "&#", "\"", "'", "/", "<!", "]]>",
                                    "\xf9", "\xc0", "\x80", "\xed\xa0\x80", "\xf4\x90", "\0", "9999999999999999999999" };
    auto s = real;
    const int edits = 1 + random.nextInt (4);
    for (int e = 0; e < edits && ! s.empty(); ++e)
    {
        const auto at = (size_t) random.nextInt ((int) s.size());
        switch (random.nextInt (4))
        {
            case 0: s[at] = (char) random.nextInt (256); break;
            case 1:
            {
                const std::string piece = pieces[random.nextInt ((int) (sizeof (pieces) / sizeof (pieces[0])))];
                s.insert (at, piece.empty() ? std::string (1, '\0') : piece);
                break;
            }
            case 2: s.erase (at, (size_t) (1 + random.nextInt (8))); break;
            default: s.insert (at, s.substr (at, (size_t) random.nextInt (40))); break;
        }
    }
    return s;
}
inline juce::MemoryBlock stateOf (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

inline void feedState (juce::AudioProcessor& p, const juce::MemoryBlock& chunk, const std::string& label)
{
    HangWatchdog watchdog ("setStateInformation: " + label, std::chrono::seconds (30));
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());
}

// Every damaged chunk is answered as one that plainly is no XML: the state after it is the state
// after such a chunk (for most instruments, the state from before).
inline void expectDamagedChunksFailToParse (juce::AudioProcessor& p)
{
    const auto real = textOfStateChunk (stateOf (p));
    ASSERT_FALSE (real.empty());
    feedState (p, stateChunkOf ("not xml at all"), "plain parse failure");
    const auto failed = stateOf (p);

    for (const auto& damaged : damagedVersionsOf (real))
    {
        feedState (p, stateChunkOf (damaged.bytes), damaged.label);
        EXPECT_EQ (stateOf (p), failed) << damaged.label;
    }

    // The 12 bytes that overran JUCE: a length of 3 and a cut 4-byte character.
    const juce::MemoryBlock twelve ("VC2!\x03\0\0\0<e\xf9\0", 12);
    feedState (p, twelve, "12-byte chunk");
    EXPECT_EQ (stateOf (p), failed);

    feedState (p, stateChunkOf (real), "the real text");
    const auto loaded = stateOf (p);
    for (const auto& readable : readablePiecesInsideOf (real))
    {
        feedState (p, stateChunkOf (readable.bytes), readable.label);
        EXPECT_EQ (stateOf (p), loaded) << readable.label;
    }
}

// A seeded loop of damaged copies of a real chunk; afterwards the real chunk still loads as it did.
inline void expectMutatedChunksSurvive (juce::AudioProcessor& p, int iterations, juce::int64 seed)
{
    const auto original = stateOf (p);
    const std::string bytes (static_cast<const char*> (original.getData()), original.getSize());
    juce::Random random (seed);
    for (int i = 0; i < iterations; ++i)
    {
        auto damaged = mutated (bytes, random);
        feedState (p, juce::MemoryBlock (damaged.data(), damaged.size()), "mutation " + std::to_string (i));
    }
    feedState (p, original, "the real chunk");
    EXPECT_EQ (stateOf (p), original);
}
} // namespace testsupport
