// The sample editor's icons and its view's menu as a user gives them on the shown editor:
// loading a sample through the dialog, cutting it into the edited bank's positions, the
// zero-crossing loop, the fixed-length resampling call-out and the patches made from a sample.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ControlTestSupport.h"
#include "TabPanelTestSupport.h"
#include "WTFilesSupport.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/shell/ZIRKFileChooser.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/wavetable/ZIRKManualScaleEditor.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/wavetable/ZIRKSamplerEditorComponentHeader.h"
#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"
#include <unistd.h>

using controltest::pump;
using tabtest::click;

namespace
{
constexpr double twoPi = 6.283185307179586;

// Each test builds its own Rig. The helpers go through the base's processor and editor on every
// call rather than keeping pointers, so they follow a sound or table that was swapped in between.
// Editor pointers are dereferenced unchecked, so they are valid only while the editor is shown.
struct Rig : tabtest::ShownEditor
{
    // The base is constructed first, so the processor already exists here. The block size of 256
    // is the one playNote() renders with; change both together.
    Rig()
    {
        nebulortest::ignoreXErrors();
        processor->setRateAndBufferSizeDetails (48000.0, 256);
        processor->prepareToPlay (48000.0, 256);
    }
    // This body runs before the base's destructor, so the processor and the editor still exist
    // while open boxes are dismissed. JUCE delivers modal dismissals asynchronously; the final
    // pump lets them arrive before the components they refer to go.
    ~Rig()
    {
        wtfiles::takeMessages();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        pump (20);
    }

    ZIRKWaveTableEditorComponent& wt() { return *nebulor().getWaveTableEditor(); }
    ZIRKSamplerEditorComponentHeader& header() { return *wt().getSampleEditorHeader(); }
    ZIRKSamplerViewport& view() { return *wt().getSamplerViewport(); }
    CZIRKOscillatorBank& bank (int i) { return processor->getEngine().getPoly().getOscillatorBank (i); }
    // The id must be an existing parameter, since the tree returns a null pointer for an unknown
    // one and the result is dereferenced directly. The value is in the parameter's own units, such
    // as 500.0 for an attack time, not normalised to 0..1.
    float raw (const char* id) { return processor->getParameterTree().getRawParameterValue (id)->load(); }
    juce::String text (const char* id) { return processor->getParameterTree().getParameter (id)->getCurrentValueAsText(); }

    // A sound handed to the sampler as the editor's pending sound, as a load leaves it.
    ZIRKSamplerSound::Ptr give (int channels, int n, const std::function<float (int, int)>& value, int rate = 48000)
    {
        // AudioBuffer does not clear its memory, so the loops below write each sample of each
        // channel from value (channel, index).
        juce::AudioBuffer<float> audio (channels, n);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                audio.setSample (c, i, value (c, i));
        // Bits 0 to 127 cover the whole MIDI range, so note 60, which playNote() sends, is
        // accepted by the sound.
        juce::BigInteger notes;
        notes.setRange (0, 128, true);
        // The Ptr takes a reference before the raw pointer is handed on, and the returned copy
        // keeps the sound alive for the caller, who can go on reading its pending values.
        ZIRKSamplerSound::Ptr sound (new ZIRKSamplerSound ("take.wav", audio, n, rate, notes, 60));
        processor->getEngine().getPoly().getSynthSound()->addSamplerSoundChanged (sound.get());
        return sound;
    }

    // What a drag leaves: the view's selection and the sound's loop.
    void select (ZIRKSamplerSound& sound, int start, int end)
    {
        // Both halves must agree: setting one alone would leave the view and the sound with
        // different ranges for a command to work from.
        sound.setLoopPending (start, end);
        view().setSelection (start, end);
    }

    void settle()
    {
        // Returns as soon as no refresh is pending and gives up after 300 rounds, so a refresh
        // that never ends shows up in a later expectation instead of hanging the run.
        for (int i = 0; i < 300 && wt().isRefreshPending(); ++i)
            pump (10);
    }

    // Peaks of both output channels over some blocks with a note held from the second (the
    // first block's end hands the edits over).
    std::pair<float, float> playNote (int blocks = 40)
    {
        // The peaks are maxima over the whole run, so an attack or a moving table position may
        // leave early blocks quiet. The default 40 blocks are 10240 samples, about 0.21 s at 48
        // kHz, and the note is not released within them.
        float left = 0.0f, right = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            juce::AudioBuffer<float> buffer (2, 256);
            buffer.clear();
            juce::MidiBuffer midi;
            // Block 0 stays without a note so that the voice starts on the tables and sound taken
            // over at that block's end. A note in block 0 would start on the old ones, and calling
            // with a single block plays no note at all.
            if (b == 1)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.9f), 0);
            processor->processBlock (buffer, midi);
            left = juce::jmax (left, buffer.getMagnitude (0, 0, 256));
            right = juce::jmax (right, buffer.getMagnitude (1, 0, 256));
        }
        return { left, right };
    }

    // Looks at direct children of the sample editor only, so a call-out opened on the desktop or
    // inside another component gives null, which the caller treats as a failure.
    juce::CallOutBox* openCallOut()
    {
        for (auto* child : wt().getSampleEditor().getChildren())
            if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
                return box;
        return nullptr;
    }
};

// Alternating runs of 1000 samples at +0.5 and -0.5: sign changes after 999, 1999, ...
float blocks (int, int i)
{
    return (i / 1000) % 2 == 0 ? 0.5f : -0.5f;
}
} // namespace

// The steps share one Rig and build on each other: cancelled dialogs first, while no sound exists,
// then a successful load, then the failures that must leave that load in place. Moving a load
// before the cancelled cases would break their null check.
TEST (NebulorSampleHeaderCommands, TheLoadIconAsksForASampleWhichTheViewShowsWhollySelectedAndTheSamplerPlays)
{
    Rig rig;
    auto& wt = rig.wt();
    // The process id together with a name not yet taken keeps test processes running at the same
    // time out of each other's folders.
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("zirk-tests")
                      .getNonexistentChildFile ("samples-" + juce::String ((int) getpid()), "", false);
    ASSERT_TRUE (folder.createDirectory());
    const auto sample = folder.getChildFile ("choir.wav");
    // One second of 441 Hz at 44.1 kHz, stereo.
    ASSERT_TRUE (wtfiles::writeAudioFile (sample, false, 2, 44100, 44100.0, 16, [] (int c, int i)
                                          { return (float) ((c == 0 ? 0.5 : 0.25) * std::sin (twoPi * i / 100.0)); }));
    // The name ends in .wav, so it fits the dialog's pattern and it is the reading of the content
    // that fails.
    const auto notAudio = folder.getChildFile ("notes.wav");
    ASSERT_TRUE (notAudio.replaceWithText ("not a sample"));

    std::vector<ZIRKFileChooser::Request> asked;
    juce::File answer;
    // Stands in for the user: it records the request and returns the preset file, or an empty
    // Answer, meaning cancelled, when none is set. It captures asked and answer by reference, so
    // both are declared before it and outlive it.
    ZIRKFileChooser::ScopedAnswerer answerer ([&] (const ZIRKFileChooser::Request& r)
    {
        asked.push_back (r);
        return answer == juce::File() ? ZIRKFileChooser::Answer() : ZIRKFileChooser::Answer { answer };
    });
    auto loadThroughDialog = [&] (const juce::File& file)
    {
        answer = file;
        // Cleared before the click so that a size of 1 afterwards counts this click's dialogs
        // alone.
        asked.clear();
        click (*rig.header().iconLoadWav);
        pump (60);
        rig.settle();
    };

    // The dialog starts in the samples folder, the first one where the setting lists several.
    struct Folders
    {
        juce::String setting;
        juce::File start;
    };
    // The second setting quotes the first path and adds another after a semicolon, so the quotes
    // have to be stripped and the rest ignored. An empty setting gives an empty start location.
    const Folders settings[] = { { folder.getFullPathName(), folder },
                                 { "\"" + folder.getFullPathName() + "\" ; /elsewhere", folder },
                                 { {}, juce::File() } };
    for (const auto& s : settings)
    {
        SCOPED_TRACE (s.setting);
        rig.processor->setRootFolders ({}, {}, s.setting);
        loadThroughDialog ({});
        ASSERT_EQ (asked.size(), 1u);
        EXPECT_EQ (asked[0].title, "Please select the WAV / AIFF file you want to load to the sampler ...");
        EXPECT_EQ (asked[0].patterns, "*.wav;*.aiff");
        EXPECT_TRUE ((asked[0].flags & juce::FileBrowserComponent::openMode) != 0);
        EXPECT_EQ (asked[0].initialLocation, s.start);
        EXPECT_EQ (wt.getCurSamplerSound(), nullptr) << "cancelled: nothing loaded";
    }

    loadThroughDialog (sample);
    auto sound = wt.getCurSamplerSound();
    ASSERT_NE (sound, nullptr);
    EXPECT_EQ (sound->getName(), "choir.wav");
    EXPECT_EQ (sound->getLengthPending(), 44100);
    EXPECT_EQ (sound->getAudioDataPending()->getNumChannels(), 2);
    EXPECT_TRUE (sound->getHasLoopPending());
    EXPECT_EQ (sound->getLoopStartPending(), 0);
    // The loop end is the index of the last sample, not one past it: 44100 samples end at 44099.
    EXPECT_EQ (sound->getLoopEndPending(), 44099);

    // Shown: the whole sample selected, its name in the header, the waveform drawn.
    auto& view = rig.view();
    EXPECT_EQ (view.getSelectionStart(), 0);
    EXPECT_EQ (view.getSelectionEnd(), 44099);
    EXPECT_EQ (rig.header().wavName->getText(), "choir.wav");
    // The period is 100 samples, so 44100 / 100 = 441 Hz.
    EXPECT_NEAR (view.getEstimatedFrequency(), 441.0, 2.0);
    view.updateContent();
    const auto& image = view.getOverlayImage();
    EXPECT_EQ (view.getInfoTexts()[0], "Samples 44100 (0-44099)");
    // Columns painted over the background in the middle, none far above it (the sample peaks at 0.5).
    const auto background = rig.editor->getCurrentTheme()->findZIRKColour (61);
    // If the view's height spans -1 to 1, the 0.5 peak reaches a quarter of the height from the
    // top, while the row at h / 8 would need 0.75. That row must therefore stay background, and
    // the row two pixels above the middle must be covered in over nine tenths of the columns.
    const int h = image.getHeight();
    int waveform = 0, above = 0;
    for (int x = 2; x < image.getWidth() - 2; ++x)
    {
        waveform += image.getPixelAt (x, h / 2 - 2) != background;
        above += image.getPixelAt (x, h / 8) != background;
    }
    EXPECT_EQ (above, 0);
    EXPECT_GT (waveform, (image.getWidth() - 4) * 9 / 10) << "the waveform fills the middle of the view";

    const auto pictures = juce::SystemStats::getEnvironmentVariable ("NEBULOR_EDITOR_PICTURES", {});
    if (pictures.isNotEmpty())
    {
        wt.updateAll (false);
        pump (300);
        auto& area = wt.getSampleEditor();
        const auto picture = area.createComponentSnapshot (area.getLocalBounds());
        auto file = juce::File (pictures).getChildFile ("sample-loaded.png");
        // FileOutputStream appends to an existing file, so an earlier picture has to be deleted
        // first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }

    // Played: the sampler alone sounds once the audio thread has taken the sound over.
    rig.processor->setParameterText ("m_bOscOnOff_OscA", "Off", false);
    // With oscillator A off, the output measured below comes from the sampler. The right channel
    // was written at half the left's level, hence its lower threshold.
    rig.processor->setParameterText ("m_bSamplerOnOff", "On", false);
    const auto [left, right] = rig.playNote();
    auto playing = rig.processor->getEngine().getPoly().getSamplerSound();
    ASSERT_NE (playing, nullptr);
    EXPECT_EQ (playing->getName(), "choir.wav");
    EXPECT_EQ (playing->getLength(), 44100);
    EXPECT_GT (left, 0.05f);
    EXPECT_GT (right, 0.02f);

    // A file the readers refuse, or a cancelled dialog, keeps the sound that is loaded.
    for (const auto& file : { notAudio, juce::File() })
    {
        SCOPED_TRACE (file.getFullPathName());
        loadThroughDialog (file);
        // Checked on both sides: the editor still has the same sound object, and the engine still
        // plays it by name.
        EXPECT_EQ (wt.getCurSamplerSound(), sound);
        EXPECT_EQ (rig.processor->getEngine().getPoly().getSamplerSound()->getName(), "choir.wav");
    }
    folder.deleteRecursively();
}

TEST (NebulorSampleHeaderCommands, TheResampleIconCutsTheSelectionIntoOnePositionACycle)
{
    Rig rig;
    auto& wt = rig.wt();
    // Bank 1 rather than 0, so that a command writing to a fixed first bank would fail the check
    // on bank 0 below.
    wt.selectOscBank (1);
    // 480 Hz at 48 kHz: exactly 100 samples a period, no sample at a zero.
    float period[100];
    for (int i = 0; i < 100; ++i)
        period[i] = (float) std::sin (twoPi * (i + 0.5) / 100.0);
    auto sound = rig.give (1, 48000, [&] (int, int i) { return period[i % 100]; });
    struct Case
    {
        int start, end, positions;
    };
    // The number box asks for the cycles; one cycle is the selection over that number.
    const Case cases[] = { { 0, 3200, 32 }, { 250, 1050, 8 }, { 1000, 1400, 4 } };
    // Every selection divides into whole periods: 3200 / 32, 800 / 8 and 400 / 4 are all 100
    // samples. The starts differ in phase: 250 lies 50 samples into a period, so its tables begin
    // near sin (pi + 0.03), about -0.03, and not at the start of a sine.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.start);
        rig.select (*sound, c.start, c.end);
        // Sent synchronously, so the number box's listeners have run before the icon is clicked.
        rig.header().wavPosSlider->setValue (c.positions, juce::sendNotificationSync);
        click (*rig.header().iconToEditor);
        auto table = rig.bank (1).getChangedWavetable();
        ASSERT_NE (table, nullptr) << "handed to the edited bank";
        EXPECT_EQ (rig.bank (1).getRunningEditCount(), 0);
        EXPECT_EQ (rig.bank (0).getChangedWavetable(), nullptr) << "only the edited bank";
        ASSERT_EQ (table->getNumPositions(), c.positions);
        EXPECT_EQ (table->getWaveTableName(), "take.wav (L)");
        EXPECT_EQ (table->getSelectedPosition(), 0);
        EXPECT_FALSE (table->isMultiSelect());
        // Each position is one period from the selection's start phase.
        const double phase = twoPi * (c.start % 100 + 0.5) / 100.0;
        // The indices are the quarter points of a 2048-sample table. A wrong cycle length would
        // shift the phase further with each position, which is why all positions are compared;
        // 0.02 leaves room for interpolating 100 samples to 2048.
        for (int p = 0; p < c.positions; ++p)
            for (int j : { 0, 512, 1024, 1536 })
                ASSERT_NEAR (table->getNaiveTable (p)[(size_t) j], std::sin (twoPi * j / 2048.0 + phase), 0.02) << p << " " << j;
        // Running a block also empties the bank's waiting slot into the playing one, so the next
        // case's changed table is its own.
        controltest::playBlock (*rig.processor);
        EXPECT_EQ (rig.bank (1).getWavetable(), table) << "the audio thread took it over";
    }
}

TEST (NebulorSampleHeaderCommands, TheZeroLoopIconMovesTheSelectionInwardsToTheFirstSignChanges)
{
    Rig rig;
    auto sound = rig.give (1, 8000, blocks);
    struct Case
    {
        const char* label;
        int start, end; // -1: no selection
        int loopStart, loopEnd;
    };
    // Worked for the first case: from 500 the first change lies between 999 and 1000 and gives
    // 1001; back from 4500 the last lies between 3999 and 4000 and gives 3998. The loop thus
    // starts and ends one sample inside the new sign. For the whole sample the last change is 6999
    // to 7000, giving 6998.
    const Case cases[] = {
        { "across three changes", 500, 4500, 1001, 3998 },
        { "no selection: the whole sample", -1, -1, 1001, 6998 },
        { "no change inside: kept", 100, 900, 100, 900 },
        { "ends on the changes", 999, 3000, 1001, 2998 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        if (c.start < 0)
        {
            // Clearing the view's selection also has to drop the loop the previous case left on
            // the sound; the assertion makes sure this case really starts without one.
            rig.view().clearSelection();
            ASSERT_FALSE (sound->getHasLoopPending());
        }
        else
            rig.select (*sound, c.start, c.end);
        click (*rig.header().iconZeroLoop);
        EXPECT_TRUE (sound->getHasLoopPending());
        EXPECT_EQ (sound->getLoopStartPending(), c.loopStart);
        EXPECT_EQ (sound->getLoopEndPending(), c.loopEnd);
        EXPECT_EQ (rig.view().getSelectionStart(), c.loopStart);
        EXPECT_EQ (rig.view().getSelectionEnd(), c.loopEnd);
        // The click changes loop and selection at once but only schedules the redraw. Settling
        // afterwards keeps this case's refresh from satisfying the same check in the next.
        EXPECT_TRUE (rig.wt().isRefreshPending());
        rig.settle();
    }
    // The sampler plays the new loop from the next block end.
    controltest::playBlock (*rig.processor);
    auto playing = rig.processor->getEngine().getPoly().getSamplerSound();
    ASSERT_NE (playing, nullptr);
    // These are the last case's results, so they change with the table if cases are added or
    // reordered.
    EXPECT_EQ (playing->getLoopStart(), 1001);
    EXPECT_EQ (playing->getLoopEnd(), 2998);
}

TEST (NebulorSampleHeaderCommands, TheFixedLengthMenuItemOpensTheScaleCallOutWhoseOKResamples)
{
    Rig rig;
    auto& wt = rig.wt();
    wt.selectOscBank (0);
    // A ramp that rises by one every sample: each position's first value is its source sample.
    auto sound = rig.give (1, 20000, [] (int, int i) { return (float) i / 20000.0f; });
    auto& view = rig.view();

    struct Case
    {
        const char* label;
        int start, end, wanted;     // selection, the number box
        const char* cycles;         // prefilled
        const char* samples;        // prefilled
        juce::String typedCycles, typedSamples; // empty: kept
        bool ok;                    // OK, else Cancel
        int positions;              // of the edited bank's new table, 0: unchanged
        int perPosition;            // source samples a position takes
    };
    // Selections count both ends: 1000 to 5095 is 4096 samples, and 4096 / 32 = 128 is prefilled.
    // With 0 samples typed, the 1000 samples from 2000 to 2999 are shared by 5 cycles, 200 each.
    // 257 cycles are refused on OK: the box closes and the table stays.
    const Case cases[] = {
        { "as offered", 1000, 5095, 32, "32", "128", {}, {}, true, 32, 128 },
        { "typed cycles and samples", 1000, 5095, 32, "32", "128", "4", "512", true, 4, 512 },
        { "samples 0: the selection shared", 2000, 2999, 10, "10", "100", "5", "0", true, 5, 200 },
        { "cycles out of range", 1000, 5095, 32, "32", "128", "257", {}, true, 0, 0 },
        { "cancelled", 1000, 5095, 32, "32", "128", "4", "512", false, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // No block runs in this loop, so a table made by an earlier case is never taken over. The
        // cases that expect no changed table rely on this replacement having cleared it.
        rig.bank (0).replaceWavetable (std::make_shared<CZIRKWaveTable> (rig.processor->getEngine().getSettings()));
        rig.bank (0).getWavetable()->addPositions (3);
        // Holding the pointer keeps the old table alive, so a new one cannot reuse its address and
        // pass the comparison by chance.
        const auto before = rig.bank (0).getWavetable();
        rig.select (*sound, c.start, c.end);
        rig.header().wavPosSlider->setValue (c.wanted, juce::sendNotificationSync);

        view.handleMenuResult (18);
        pump (30);
        auto* box = rig.openCallOut();
        ASSERT_NE (box, nullptr) << "in the sample editor area";
        ZIRKManualScaleEditor* scale = nullptr;
        // The assignment sits inside the condition and the loop breaks at the first match; without
        // the break a later child would reset scale to null.
        for (auto* child : box->getChildren())
            if ((scale = dynamic_cast<ZIRKManualScaleEditor*> (child)) != nullptr)
                break;
        ASSERT_NE (scale, nullptr);
        EXPECT_EQ (scale->getWidth(), (int) (400.0f * rig.processor->getPluginScaleWidth()));
        EXPECT_EQ (scale->getCyclesEditor().getText(), c.cycles);
        EXPECT_EQ (scale->getSamplesEditor().getText(), c.samples);
        // The box is deleted when it closes, leaving the raw pointer dangling. The SafePointer
        // turns null at that moment, which is what the wait below looks for.
        juce::Component::SafePointer<juce::Component> alive (box);
        const auto pictures = juce::SystemStats::getEnvironmentVariable ("NEBULOR_EDITOR_PICTURES", {});
        if (pictures.isNotEmpty() && c.ok && c.typedCycles.isEmpty())
        {
            pump (300);
            auto& area = wt.getSampleEditor();
            auto file = juce::File (pictures).getChildFile ("sample-scale-callout.png");
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (area.createComponentSnapshot (area.getLocalBounds()), out);
        }

        // An empty entry leaves the prefilled text alone, so the case with 257 cycles still has
        // 128 in the samples editor.
        if (c.typedCycles.isNotEmpty())
            scale->getCyclesEditor().setText (c.typedCycles, true);
        if (c.typedSamples.isNotEmpty())
            scale->getSamplesEditor().setText (c.typedSamples, true);
        click (c.ok ? scale->getOKButton() : scale->getCancelButton());
        for (int i = 0; i < 100 && alive != nullptr; ++i)
            pump (10);
        EXPECT_EQ (alive, nullptr) << "the box closes";

        auto table = rig.bank (0).getChangedWavetable();
        if (c.positions == 0)
        {
            EXPECT_EQ (table, nullptr);
            EXPECT_EQ (rig.bank (0).getWavetable(), before);
            continue;
        }
        ASSERT_NE (table, nullptr);
        ASSERT_EQ (table->getNumPositions(), c.positions);
        // One source sample is a step of 1 / 20000 = 0.00005, fifty times the tolerance, so a
        // start off by a single sample fails. With 4 cycles of 512, position 3 starts at 1000 + 3
        // * 512 = 2536 and reads 0.1268.
        for (int p = 0; p < c.positions; ++p)
            EXPECT_NEAR (table->getNaiveTable (p)[0], (float) (c.start + p * c.perPosition) / 20000.0f, 1e-6f) << p;
        EXPECT_EQ (rig.bank (0).getRunningEditCount(), 0);
    }
}

TEST (NebulorSampleHeaderCommands, ThePatchMenuItemsBuildAPatchTheProcessorPlays)
{
    struct Case
    {
        int item;
        bool stereo, lfo;
    };
    for (const auto& c : { Case { 20, false, false }, Case { 21, true, false }, Case { 22, false, true }, Case { 23, true, true } })
    {
        SCOPED_TRACE (c.item);
        // A new Rig for each item, since a patch rewrites parameters and tables that the next
        // item's checks would otherwise find already set.
        Rig rig;
        auto& wt = rig.wt();
        // Half a second of 441 Hz, the right channel inverted and quieter.
        auto sound = rig.give (2, 44100, [] (int ch, int i)
                               { return (float) ((ch == 0 ? 0.5 : -0.3) * std::sin (twoPi * i / 100.0)); }, 44100);
        // 22050 samples at 44100 Hz are half a second. The timing checks follow from it: an attack
        // of 500 ms, or an LFO covering half a cycle in that time, which is 1 Hz.
        rig.select (*sound, 0, 22050);
        rig.header().wavPosSlider->setValue (20, juce::sendNotificationSync);
        // Starting on bank 2 makes the later check for bank 0 show that the command itself moved
        // the edited bank.
        wt.selectOscBank (2);
        const auto tableB = rig.bank (1).getWavetable();
        // Oscillator B and the sampler start in the opposite state to the one a stereo patch
        // needs, so the On and Off read below must come from the command; a mono patch has to
        // leave B off.
        rig.processor->setParameterText ("m_bOscOnOff_OscB", "Off", false);
        rig.processor->setParameterText ("m_bSamplerOnOff", "On", false);

        rig.view().handleMenuResult (c.item);
        EXPECT_EQ (wt.getEditedBank(), 0);
        const char* source = c.lfo ? "LFO5" : "MSEG5Env";
        EXPECT_EQ (rig.text ("m_uModMatSrce1"), source);
        EXPECT_EQ (rig.text ("m_uModMatDest1"), "OscAWTPos");
        EXPECT_EQ (rig.raw ("m_fModMatVal1"), 100.0f);
        if (c.stereo)
        {
            EXPECT_EQ (rig.text ("m_uModMatSrce2"), source);
            EXPECT_EQ (rig.text ("m_uModMatDest2"), "OscBWTPos");
        }
        if (c.lfo)
            EXPECT_FLOAT_EQ (rig.raw ("m_fLFOFreq_LFO5"), 1.0f) << "half a cycle over the half second";
        else
            EXPECT_FLOAT_EQ (rig.raw ("m_fAttackTime_MSEG5"), 500.0f);
        EXPECT_EQ (rig.text ("m_bSamplerOnOff"), "Off");
        EXPECT_EQ (rig.text ("m_bOscOnOff_OscA"), "On");
        EXPECT_EQ (rig.text ("m_bOscOnOff_OscB"), c.stereo ? "On" : "Off");
        EXPECT_EQ (rig.raw ("m_fOscPan_OscA"), c.stereo ? -100.0f : 0.0f);

        // The audio thread takes the tables over, and the note sounds from the new patch.
        const auto [left, right] = rig.playNote();
        auto tableA = rig.bank (0).getWavetable();
        EXPECT_EQ (tableA->getWaveTableName(), "take.wav (L)");
        EXPECT_GE (tableA->getNumPositions(), 19);
        // The source peaks at 0.5 on the left, so a table peak of 1 can only come from scaling.
        EXPECT_NEAR (wtfiles::peakOf (*tableA), 1.0f, 1e-4f) << "normalized";
        if (c.stereo)
        {
            EXPECT_EQ (rig.bank (1).getWavetable()->getWaveTableName(), "take.wav (R)");
            EXPECT_GT (left, 0.05f);
            EXPECT_GT (right, 0.05f);
        }
        else
        {
            EXPECT_EQ (rig.bank (1).getWavetable(), tableB) << "bank B untouched";
            EXPECT_GT (left, 0.05f);
            // The tolerance is relative, 5 % of the left peak, so it holds whatever level the
            // patch plays at.
            EXPECT_NEAR (left, right, 0.05f * left) << "oscillator A in the middle";
        }
    }
}
