// Plays each hosted bundle as a busy DAW session does: notes on an audio thread, a second
// thread automating every parameter of the instrument, and program changes and state loads on
// the message thread, all while blocks run. Whatever the audio thread allocates, frees or waits
// for inside `process` is counted by the interposed allocator and pthread calls.
#include <gtest/gtest.h>

#include "PlugHost.h"
#include "TransportPlayHead.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <regex>
#include <set>
#include <thread>

namespace
{
struct Session
{
    const char* label;
    const char* path;
    // Parameters left out of the automation (by name), for a case tested on its own.
    std::vector<juce::String> leftOut;
    // Only these parameters are automated, when not empty.
    std::vector<juce::String> only;
    // A fault known and being mended elsewhere: the case runs and reports, and skips instead of
    // failing while the fault is there.
    const char* knownFault = nullptr;
    // The editor is opened and closed again and again on the message thread meanwhile, as a
    // user looking in while the host plays and automates.
    bool withEditor = false;
};

void PrintTo (const Session& s, std::ostream* os) { *os << s.label; }

struct Counts
{
    size_t blocks = 0, allocations = 0, frees = 0, locks = 0, contended = 0;
    // Blocks that came out with sound: a session that stays silent tests nothing.
    size_t soundingBlocks = 0;
    double longestWaitUs = 0.0;
    size_t editorOpenings = 0;
};

bool isWrapperParameter (const juce::String& name)
{
    return name.startsWith ("MIDI CC ") || name == "Bypass" || name == "Program";
}

// Notes that overlap (legato and chords), velocity, pitch bend and the mod wheel.
void addPerformance (juce::MidiBuffer& midi, juce::Random& random, std::vector<int>& held, int blockSize)
{
    if (random.nextInt (4) == 0)
    {
        const int note = 36 + random.nextInt (48);
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) (20 + random.nextInt (107))),
                       random.nextInt (blockSize));
        held.push_back (note);
    }
    if (held.size() > 3 || (! held.empty() && random.nextInt (6) == 0))
    {
        midi.addEvent (juce::MidiMessage::noteOff (1, held.front()), blockSize - 1);
        held.erase (held.begin());
    }
    if (random.nextInt (8) == 0)
        midi.addEvent (juce::MidiMessage::pitchWheel (1, random.nextInt (16384)), random.nextInt (blockSize));
    if (random.nextInt (8) == 0)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, random.nextInt (128)), random.nextInt (blockSize));
}

// The hosted editor in a window of its own on the screen, as a DAW shows it.
class EditorWindow
{
public:
    explicit EditorWindow (juce::AudioPluginInstance& plugin) : editor (plugin.createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;
        window.setOpaque (true);
        window.setSize (editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.setTopLeftPosition (0, 0);
        window.addToDesktop (0);
        window.setVisible (true);
    }
    ~EditorWindow()
    {
        if (editor != nullptr)
            window.removeChildComponent (editor.get());
        editor.reset();
    }
    bool isOpen() const noexcept { return editor != nullptr; }

private:
    juce::Component window;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

class AudioThreadUnderHostLoad : public ::testing::TestWithParam<Session>
{
protected:
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 256;
    // Blocks between two steps of the message thread (80 ms).
    static constexpr int blocksPerStep = 15;

    // Runs the session for `seconds` of audio (faster than real time when the machine allows).
    Counts run (juce::AudioPluginInstance& plugin, double seconds)
    {
        const auto& session = GetParam();
        std::vector<juce::AudioProcessorParameter*> automated;
        for (auto* p : plugin.getParameters())
        {
            const auto name = p->getName (256);
            if (isWrapperParameter (name))
                continue;
            if (std::find (session.leftOut.begin(), session.leftOut.end(), name) != session.leftOut.end())
                continue;
            if (! session.only.empty() && std::find (session.only.begin(), session.only.end(), name) == session.only.end())
                continue;
            automated.push_back (p);
        }
        EXPECT_FALSE (automated.empty());

        // Two states to load in turn: the one it started with, and one after some automation.
        const auto firstState = plughost::saveState (plugin);
        juce::Random tweak (7);
        for (auto* p : automated)
            if (tweak.nextInt (3) == 0)
                p->setValue (tweak.nextFloat());
        const auto secondState = plughost::saveState (plugin);

        plugin.prepareToPlay (rate, blockSize);
        const int totalBlocks = (int) (seconds * rate / blockSize);
        std::atomic<bool> finished { false };
        std::atomic<int> blocksDone { 0 }, soundingDone { 0 };
        Counts counts;

        std::thread audio ([&] {
            juce::AudioBuffer<float> buffer (juce::jmax (2, plugin.getTotalNumInputChannels(),
                                                         plugin.getTotalNumOutputChannels()),
                                             blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            std::vector<int> held;
            held.reserve (64);
            juce::Random random (11);
            plughost::TransportPlayHead playHead (rate);
            plugin.setPlayHead (&playHead);
            // The first call on a new thread sets up the module's thread-local storage in the
            // dynamic loader (a DAW's audio thread pays that once too): not counted.
            plugin.processBlock (buffer, midi);
            testsupport::captureStacks (24, std::getenv ("ZIRK_LOCK_STACKS") != nullptr);

            // A host calls for the next block once the previous one is due, not sooner.
            const auto start = std::chrono::steady_clock::now();
            const auto blockPeriod = std::chrono::duration<double> (blockSize / rate);
            for (int b = 0; b < totalBlocks; ++b)
            {
                std::this_thread::sleep_until (start + std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockPeriod * b));
                buffer.clear();
                midi.clear();
                addPerformance (midi, random, held, blockSize);
                playHead.samplePosition = (juce::int64) b * blockSize;
                {
                    testsupport::ScopedAllocationCounter inBlock;
                    plugin.processBlock (buffer, midi);
                    counts.allocations += inBlock.allocations();
                    counts.frees += inBlock.frees();
                    counts.locks += inBlock.locks();
                    counts.contended += inBlock.lockWaits();
                    counts.longestWaitUs = std::max (counts.longestWaitUs, inBlock.longestWaitMicroseconds());
                }
                ++counts.blocks;
                if (buffer.getMagnitude (0, blockSize) > 0.0f)
                    soundingDone = (int) ++counts.soundingBlocks;
                blocksDone = b + 1;
            }
            plugin.setPlayHead (nullptr);
            finished = true;
        });

        std::thread automation ([&] {
            juce::Random random (5);
            while (! finished)
            {
                for (int i = 0; i < 16; ++i)
                    automated[(size_t) random.nextInt ((int) automated.size())]->setValue (random.nextFloat());
                std::this_thread::sleep_for (std::chrono::microseconds (300));
            }
        });

        // The message thread: programs, state loads and saves, and JUCE's own parameter dispatch.
        juce::Random random (3);
        const int programs = plugin.getNumPrograms();
        std::unique_ptr<EditorWindow> editor;
        for (int step = 0; ! finished; ++step)
        {
            // Steps follow the audio, not the clock, so a loaded machine (or a sanitizer) plays the
            // same session: each waits until the instrument has played again since the last one.
            const int due = blocksDone + blocksPerStep, sounding = soundingDone + blocksPerStep / 2,
                      latest = blocksDone + 400;
            while (! finished && (blocksDone < due || soundingDone < sounding) && blocksDone < latest)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
            if (finished)
                break;
            if (programs > 1 && step % 5 == 0)
                plugin.setCurrentProgram (random.nextInt (programs));
            if (step % 7 == 3)
            {
                juce::String error;
                EXPECT_TRUE (plughost::loadState (plugin, step % 2 == 0 ? firstState : secondState, error)) << error;
            }
            if (step % 11 == 6)
                plughost::saveState (plugin);
            // Open for about a third of a second, then closed for as long; opening and closing
            // both fall on blocks being rendered and parameters being automated.
            if (session.withEditor && step % 4 == 0)
            {
                if (editor == nullptr)
                {
                    editor = std::make_unique<EditorWindow> (plugin);
                    EXPECT_TRUE (editor->isOpen());
                    ++counts.editorOpenings;
                }
                else
                    editor.reset();
            }
            // A DAW's message thread is at times busy elsewhere (drawing, writing a project) while
            // blocks go on: whatever the instrument hands to its message thread waits meanwhile.
            if (step % 13 == 9)
                std::this_thread::sleep_for (std::chrono::milliseconds (400));
        }
        editor.reset();
        automation.join();
        audio.join();
        testsupport::stopCapturing();
        plugin.releaseResources();
        return counts;
    }

    // Where the audio thread allocated or waited, while the bundle is still loaded.
    static std::string stacks()
    {
        std::string text;
        std::set<std::string> seen;
        for (const auto& event : testsupport::capturedStacks())
        {
            std::string stack;
            for (const auto& line : testsupport::describeStack (event))
                stack += "    " + line + "\n";
            if (seen.insert (stack).second)
                text += std::string ("  ") + testsupport::kindName (event.kind) + " at\n" + stack;
        }
        return text;
    }
};
} // namespace

// JUCE 7.0.5's VST3 wrapper copies each input bus's channel mapping (a std::vector) in every
// block before it looks at the bus (ClientBufferMapperData::setUpInputChannels): one allocation
// and one free per block in an instrument with an input bus, whatever the instrument does.
bool isJuceWrapperBlockCopy (const std::string& function, testsupport::CountedEvent::Kind kind)
{
    return (kind == testsupport::CountedEvent::allocation || kind == testsupport::CountedEvent::release)
           && function.find ("JuceVST3Component::processAudio") != std::string::npos;
}

// JUCE's wrapper hands each automation point to the parameter and its listeners under the
// parameter's listener lock (or the parameter tree's listener lock of that parameter), and does the
// same on the message thread for the edit controller's copy of the change: the two can meet there
// while no code of the instrument is on the stack.
bool isJuceParameterListenerLock (const std::vector<std::string>& stack, const juce::String& module)
{
    for (const auto& line : stack)
    {
        if (! juce::String (line).startsWith (module + "+"))
            continue;
        if (line.find ("JuceVST3Component::processParameterChanges") != std::string::npos)
            return true;
        const auto function = line.substr (line.find (' ') + 1);
        // A std::function frame calling a lambda of JUCE's (the parameter tree's adapter) is JUCE's too.
        static const std::regex juceFunctor (R"(^std::_Function_handler<[^<>]*\), juce::)");
        const bool juceLambda = std::regex_search (function, juceFunctor);
        if (function.rfind ("juce::", 0) != 0 && function.rfind ("Steinberg::", 0) != 0 && ! juceLambda)
            return false;
    }
    return false;
}

TEST_P (AudioThreadUnderHostLoad, NeitherAllocatesNorWaits)
{
    if (GetParam().withEditor)
        ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "the editor sessions need an X display (xvfb-run)";
    plughost::Host host;
    juce::String error;
    auto plugin = host.load (juce::File (GetParam().path), rate, blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;
    const double seconds = std::getenv ("ZIRK_HOST_LOAD_SECONDS") != nullptr ? std::atof (std::getenv ("ZIRK_HOST_LOAD_SECONDS"))
                                                                              : 20.0;
    // Under ThreadSanitizer the same session is the race test: the sanitizer judges it, and
    // nothing is counted.
    if (! testsupport::ScopedAllocationCounter::countsLocks())
    {
        if (GetParam().knownFault != nullptr)
            GTEST_SKIP() << "known fault: " << GetParam().knownFault;
        const auto counts = run (*plugin, seconds / 4.0);
        std::cout << GetParam().label << ": " << counts.blocks << " blocks, " << counts.soundingBlocks << " with sound\n";
        // A sanitized load takes seconds, with the engine parked meanwhile.
        EXPECT_GT (counts.soundingBlocks, 0u);
        return;
    }

    // JUCE's hosting side is not under test: only what the bundle's code causes counts.
    const auto module = plughost::moduleBinaryFor (juce::File (GetParam().path)).getFileName();
    ASSERT_TRUE (testsupport::countOnlyWithinModule (module.toRawUTF8())) << module;
    const auto counts = run (*plugin, seconds);
    const auto where = stacks();

    // Per place in the bundle: what it did, and whether it is the one tolerated case.
    size_t allocations = 0, frees = 0, contended = 0, tolerated = 0;
    std::string sites;
    for (const auto& site : testsupport::countedSites())
    {
        const auto line = testsupport::describeAddress (site.address);
        if (std::getenv ("ZIRK_LOCK_STACKS") != nullptr && site.counts[testsupport::CountedEvent::lock] > 0)
            std::cout << "  " << site.counts[testsupport::CountedEvent::lock] << " x lock at " << line << "\n";
        for (auto kind : { testsupport::CountedEvent::allocation, testsupport::CountedEvent::release })
        {
            const auto n = site.counts[kind];
            if (n == 0)
                continue;
            if (isJuceWrapperBlockCopy (line, kind))
            {
                tolerated += n;
                continue;
            }
            (kind == testsupport::CountedEvent::allocation ? allocations : frees) += n;
            sites += "  " + std::to_string (n) + " x " + testsupport::kindName (kind) + " at " + line + "\n";
        }
    }
    size_t juceListenerWaits = 0;
    for (const auto& event : testsupport::contendedLockStacks())
    {
        const auto stack = testsupport::describeStack (event);
        if (isJuceParameterListenerLock (stack, module))
        {
            ++juceListenerWaits;
            continue;
        }
        ++contended;
        sites += "  contended lock or wait at\n";
        for (const auto& line : stack)
            sites += "    " + line + "\n";
    }
    testsupport::countOnlyWithinModule (nullptr);

    std::cout << GetParam().label << " on the audio thread: " << counts.blocks << " blocks, " << counts.allocations
              << " allocations and " << counts.frees << " frees (" << tolerated
              << " of these JUCE's per-block bus copy), " << counts.locks << " locks, " << counts.contended
              << " contended (" << juceListenerWaits << " in JUCE's parameter listener lock; longest wait "
              << counts.longestWaitUs << " us); " << counts.soundingBlocks << " blocks with sound";
    if (GetParam().withEditor)
        std::cout << "; editor opened " << counts.editorOpenings << " times";
    std::cout << "\n";
    if (GetParam().withEditor)
        EXPECT_GT (counts.editorOpenings, 5u);
    EXPECT_GT (counts.soundingBlocks, counts.blocks / 10);
    // Every event the counter saw is accounted for by a place in the bundle.
    EXPECT_EQ (allocations + frees + tolerated, counts.allocations + counts.frees);
    if (GetParam().knownFault != nullptr && allocations + frees + contended > 0)
    {
        std::cout << sites;
        GTEST_SKIP() << "known fault: " << GetParam().knownFault;
    }
    EXPECT_EQ (allocations + frees + contended, 0u) << sites << "first stacks:\n" << where;
}

INSTANTIATE_TEST_SUITE_P (Instruments, AudioThreadUnderHostLoad,
                          ::testing::Values (Session { "Zelinde", ZELINDE_BUNDLE, {}, {} },
                                             Session { "Vornax", VORNAX_BUNDLE, {}, {} },
                                             // The overdrive model alone: each change swaps a model in at a block start.
                                             Session { "VornaxOverdriveModel", VORNAX_BUNDLE, {}, { "Overdrive Model Index" } },
                                             Session { "Nebulor", NEBULOR_BUNDLE, {}, {} },
                                             Session { "ZelindeWithEditor", ZELINDE_BUNDLE, {}, {}, nullptr, true },
                                             Session { "VornaxWithEditor", VORNAX_BUNDLE, {}, {}, nullptr, true },
                                             Session { "NebulorWithEditor", NEBULOR_BUNDLE, {}, {}, nullptr, true }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.label); });
