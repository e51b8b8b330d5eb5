// Every voice filter type as a player meets it through the processor: it sounds at every common
// sample rate however it was chosen (automation, preset, restored state, program change, before
// or after the host prepares).
#include <gtest/gtest.h>

#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "tests/nebulor/patch/PatchTestSupport.h"

#include <cmath>
#include <thread>

namespace
{
constexpr int numFilterTypes = 62;
constexpr int block = 512;
const double rates[] = { 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };

void setPlain (ZIRKAudioProcessor& p, const juce::String& id, float plain)
{
    auto* parameter = p.getParameterTree().getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

void setText (ZIRKAudioProcessor& p, const juce::String& id, const juce::String& text)
{
    auto* parameter = p.getParameterTree().getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->getValueForText (text));
    ASSERT_EQ (parameter->getCurrentValueAsText(), text) << id;
}

// Oscillator A through filter 1 only; the type is set separately.
void routeThroughFilter1 (ZIRKAudioProcessor& p)
{
    setText (p, "m_uOscRouting1_OscA", "Filter1");
    setText (p, "m_bOnOff_Filter1", "On");
    setPlain (p, "m_fFilterCutoff_Filter1", 1500.0f);
    setPlain (p, "m_fFilterReso_Filter1", 30.0f);
}

void setType (ZIRKAudioProcessor& p, int type) { setPlain (p, "m_uFilterType_Filter1", (float) type); }

// Renders `seconds` in host blocks with one note starting at sample `onset`, on a thread of its
// own as a host's audio thread: this thread stays the message thread that sets parameters.
juce::AudioBuffer<float> play (ZIRKAudioProcessor& p, double rate, int note, int onset, double seconds, int hostBlock = block)
{
    const int total = (int) (seconds * rate);
    juce::AudioBuffer<float> out (2, total);
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, hostBlock);
        for (int start = 0; start < total; start += hostBlock)
        {
            const int n = std::min (hostBlock, total - start);
            buffer.setSize (2, n, false, false, true);
            buffer.clear();
            juce::MidiBuffer midi;
            if (onset >= start && onset < start + n)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), onset - start);
            p.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                out.copyFrom (c, start, buffer, c, 0, n);
        }
        // The note ends, so the next render starts from silence.
        juce::MidiBuffer off;
        off.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        for (int i = 0; i < (int) (0.5 * rate) / hostBlock + 1; ++i)
        {
            buffer.setSize (2, hostBlock, false, false, true);
            buffer.clear();
            p.processBlock (buffer, off);
            off.clear();
        }
    });
    audio.join();
    return out;
}

double rmsOf (const juce::AudioBuffer<float>& audio, int start, int length)
{
    double sum = 0.0;
    length = std::min (length, audio.getNumSamples() - start);
    for (int c = 0; c < 2; ++c)
        for (int i = start; i < start + length; ++i)
            sum += (double) audio.getSample (c, i) * audio.getSample (c, i);
    return std::sqrt (sum / std::max (1, 2 * length));
}

// The level after the first block: the part a silent comb used to lose.
double levelAfterFirstBlock (const juce::AudioBuffer<float>& audio) { return rmsOf (audio, block, audio.getNumSamples() - block); }

bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (c, i)))
                return false;
    return true;
}

std::unique_ptr<ZIRKAudioProcessor> preparedProcessor (double rate)
{
    auto p = patchtest::makeProcessor();
    p->setPlayConfigDetails (0, 2, rate, block);
    p->prepareToPlay (rate, block);
    return p;
}

constexpr double audible = 1.0e-3;

// One preset per type in the factory folder of a scratch home, so program changes choose them:
// program t + 1 selects type t.
struct FilterTypePresets
{
    FilterTypePresets()
    {
        auto maker = patchtest::makeProcessor();
        routeThroughFilter1 (*maker);
        for (int type = 0; type < numFilterTypes; ++type)
        {
            setType (*maker, type);
            maker->getPresetData().getCurrentPreset().name = "Type " + juce::String (type).paddedLeft ('0', 2);
            maker->getPresetData().getCurrentPreset().category = "FX";
            files.add (home.factoryPresets().getChildFile ("FX Type " + juce::String (type).paddedLeft ('0', 2) + ".znp"));
            files.getReference (type).getParentDirectory().createDirectory();
            EXPECT_TRUE (maker->savePatchXML (files[type]));
            states.push_back (patchtest::stateOf (*maker));
        }
    }

    patchtest::ScopedHome home;
    juce::Array<juce::File> files;
    std::vector<juce::MemoryBlock> states;
};

enum class Path { automation, state, program, preset };
const char* nameOf (Path path)
{
    switch (path)
    {
        case Path::automation: return "automation";
        case Path::state: return "state restore";
        case Path::program: return "program change";
        case Path::preset: return "preset file";
    }
    return "";
}

void choose (ZIRKAudioProcessor& p, const FilterTypePresets& presets, int type, Path path)
{
    switch (path)
    {
        case Path::automation:
            setType (p, type);
            break;
        case Path::state:
            p.setStateInformation (presets.states[(size_t) type].getData(), (int) presets.states[(size_t) type].getSize());
            break;
        case Path::program:
        {
            const int loads = p.getCompletedLoadCount();
            p.setCurrentProgram (type + 1);
            // While audio runs the change waits for the next block.
            if (p.getPendingProgram() >= 0)
                std::thread ([&p] {
                    juce::AudioBuffer<float> buffer (2, block);
                    buffer.clear();
                    juce::MidiBuffer midi;
                    p.processBlock (buffer, midi);
                }).join();
            EXPECT_TRUE (patchtest::waitForLoads (p, loads + 1));
            break;
        }
        case Path::preset:
        {
            const int loads = p.getCompletedLoadCount();
            p.loadPatchFromFile (presets.files[type]);
            EXPECT_TRUE (patchtest::waitForLoads (p, loads + 1));
            break;
        }
    }
    EXPECT_EQ ((int) std::lround (p.getParameterTree().getParameter ("m_uFilterType_Filter1")->convertFrom0to1 (
                  p.getParameterTree().getParameter ("m_uFilterType_Filter1")->getValue())), type) << nameOf (path);
}
} // namespace

// The table: 62 types x 6 rates, each chosen by automation, state, program change and preset on
// a playing instance, and on a fresh instance before the host prepares it.
TEST (NebulorFilterTypes, EveryTypeSoundsAtEveryRateHoweverItIsChosen)
{
    const FilterTypePresets presets;
    const Path paths[] = { Path::automation, Path::state, Path::program, Path::preset };
    for (size_t r = 0; r < std::size (rates); ++r)
    {
        const double rate = rates[r];
        SCOPED_TRACE (rate);
        // A program change right after a state restore is ignored, as hosts expect: states are
        // restored into an instance of their own.
        auto playing = preparedProcessor (rate), restoring = preparedProcessor (rate);
        ASSERT_EQ (playing->getNumPrograms(), numFilterTypes + 1);
        routeThroughFilter1 (*playing);
        routeThroughFilter1 (*restoring);
        for (int type = 0; type < numFilterTypes; ++type)
        {
            SCOPED_TRACE (type);
            for (auto path : paths)
            {
                auto& p = path == Path::state ? *restoring : *playing;
                // From another type, so the choice is a change.
                setType (p, (type + 31) % numFilterTypes);
                choose (p, presets, type, path);
                const auto audio = play (p, rate, 48, 0, 0.3);
                EXPECT_TRUE (allFinite (audio)) << nameOf (path);
                EXPECT_GT (levelAfterFirstBlock (audio), audible) << nameOf (path) << " while playing";
            }

            // Before the host prepares: each type on one path per rate, every path over the rates.
            const auto path = paths[(size_t) (type + (int) r) % std::size (paths)];
            auto fresh = patchtest::makeProcessor();
            if (path != Path::state && path != Path::program && path != Path::preset)
                routeThroughFilter1 (*fresh);
            choose (*fresh, presets, type, path);
            fresh->setPlayConfigDetails (0, 2, rate, block);
            fresh->prepareToPlay (rate, block);
            const auto audio = play (*fresh, rate, 48, 0, 0.3);
            EXPECT_GT (levelAfterFirstBlock (audio), audible) << nameOf (path) << " before prepare";
        }
    }
}

// A host's thread that once rendered blocks (another instance's, or an offline bounce) and then
// automates an instance is not that instance's audio thread: a comb chosen from it gets its
// delay lines at once and sounds.
TEST (NebulorFilterTypes, ACombChosenFromAThreadThatOnceRenderedSounds)
{
    constexpr int combFilter = 58, screamFilter = 59;
    for (int type : { combFilter, screamFilter })
    {
        SCOPED_TRACE (type);
        auto other = preparedProcessor (48000.0);
        juce::AudioBuffer<float> buffer (2, block);
        buffer.clear();
        juce::MidiBuffer midi;
        other->processBlock (buffer, midi);   // on this thread

        auto p = preparedProcessor (48000.0);
        routeThroughFilter1 (*p);
        setType (*p, (type + 31) % numFilterTypes);
        setType (*p, type);
        const auto audio = play (*p, 48000.0, 48, 0, 0.3);
        EXPECT_GT (levelAfterFirstBlock (audio), audible);
    }
}

namespace
{
// The engine fades in over 50 ms after a prepare (and after a patch load), so a note at sample 0
// starts under that fade and one at 0.05 s does not: the levels are compared after it, and the
// first block only for being heard.
constexpr int fadeWindow = 2400;

struct NoteLevels
{
    double whole = 0.0;      // over the note's own length after the fade window
    double secondHalf = 0.0; // over the second half of its first host block
};

// Renders one note held for `length` samples from `onset` on. The oscillator restarts at phase
// 0, so two renders differ only where the engine does.
NoteLevels noteLevels (ZIRKAudioProcessor& p, int note, int onset, int length)
{
    const int total = onset + length;
    double sum = 0.0, early = 0.0;
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, block);
        for (int start = 0; start < total; start += block)
        {
            const int n = std::min (block, total - start);
            buffer.setSize (2, n, false, false, true);
            buffer.clear();
            juce::MidiBuffer midi;
            if (onset >= start && onset < start + n)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), onset - start);
            p.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = std::max (0, onset - start); i < n; ++i)
                {
                    const double x = buffer.getSample (c, i);
                    const int age = start + i - onset;
                    if (age >= block / 2 && age < block)
                        early += x * x;
                    if (age >= fadeWindow)
                        sum += x * x;
                }
        }
    });
    audio.join();
    return { std::sqrt (sum / (2.0 * (length - fadeWindow))), std::sqrt (early / (2.0 * (block / 2))) };
}

std::unique_ptr<ZIRKAudioProcessor> freshFilterPatch (double rate, int type, int prepares)
{
    auto p = patchtest::makeProcessor();
    routeThroughFilter1 (*p);
    setText (*p, "m_bOscRetrigOnOff_OscA", "On");
    setType (*p, type);
    for (int i = 0; i < prepares; ++i)
    {
        p->setPlayConfigDetails (0, 2, rate, block);
        p->prepareToPlay (rate, block);
    }
    return p;
}

double decibels (double a, double b)
{
    constexpr double floor = 1.0e-6; // both below it: silence either way
    return 20.0 * std::log10 ((a + floor) / (b + floor));
}
} // namespace

// A note in the first block after prepare is filtered as one that starts later: every type, low,
// middle and high notes, after the host's first and after a second prepare. Under the fade the
// second half of the early note's first block lies about 15 dB down; a muted block is far below.
TEST (NebulorFilterTypes, ANoteSoundsTheSameWhicheverBlockItStartsIn)
{
    constexpr double rate = 48000.0;
    constexpr int later = 2400, length = 12000;
    const int notes[] = { 36, 60, 96 };
    for (int prepares = 1; prepares <= 2; ++prepares)
        for (int type = 0; type < numFilterTypes; ++type)
            for (int note : notes)
            {
                SCOPED_TRACE ("type " + juce::String (type) + " note " + juce::String (note) + " prepares " + juce::String (prepares));
                auto first = freshFilterPatch (rate, type, prepares);
                auto second = freshFilterPatch (rate, type, prepares);
                const auto atStart = noteLevels (*first, note, 0, length);
                const auto atLater = noteLevels (*second, note, later, length);
                EXPECT_GT (atLater.whole, 1.0e-5);
                EXPECT_LT (std::fabs (decibels (atStart.whole, atLater.whole)), 0.5)
                    << "rms " << atStart.whole << " at sample 0, " << atLater.whole << " at " << later;
                EXPECT_GT (decibels (atStart.secondHalf, atLater.secondHalf), -20.0)
                    << "first block rms " << atStart.secondHalf << " at sample 0, " << atLater.secondHalf << " at " << later;
            }
}
