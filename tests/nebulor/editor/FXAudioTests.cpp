// The FX bus pages against a playing engine: a swap made by dropping a handle is what the bus
// plays from the next block on, and the pages build, paint, edit and close while audio runs.
#include "FXSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/engine/CZIRKParamState.h"
#include "nebulor/engine/CZIRKXperience.h"

using fxtest::FXRig;

namespace
{
constexpr int rate = 48000;
constexpr int blockSize = 512;

// Bus 1 of a prepared processor, fed with a sine from oscillator bank A alone, with the
// equalizer and the distortion on: a gain before or after a waveshaper sounds different.
struct BusPlayer
{
    // The player keeps only a reference, so the processor must outlive it. Everything is set
    // before the first block: the parameters, then the preparation, then the routings.
    explicit BusPlayer (ZIRKAudioProcessor& p) : processor (p)
    {
        auto& tree = processor.getParameterTree();
        // These values are normalised, 0 to 1, as setValueNotifyingHost expects: 0.15 for the gain
        // is a position in the parameter's range, not a level.
        for (auto [id, value] : { std::pair { "m_bEQOnOff", 1.0f }, std::pair { "m_fEQGain", 0.15f },
                                  std::pair { "m_bDistortionOnOff", 1.0f }, std::pair { "m_fDistDrive", 0.8f },
                                  std::pair { "m_fDistDryWet", 1.0f } })
            tree.getParameter (id)->setValueNotifyingHost (value);
        processor.prepareToPlay (rate, blockSize);
        // The routings are stored straight into the engine's values, past the parameter tree. The
        // loop zeroes bank A's own two as well, so the single store of 4 has to follow it or it
        // would be wiped out.
        auto& s = *processor.getEngine().getParamState();
        for (auto* routing : { s.m_uOscRouting1_OscA, s.m_uOscRouting2_OscA, s.m_uOscRouting1_OscB, s.m_uOscRouting2_OscB,
                               s.m_uOscRouting1_OscC, s.m_uOscRouting2_OscC, s.m_uOscRouting1_OscD, s.m_uOscRouting2_OscD,
                               s.m_uNoiseRouting1, s.m_uNoiseRouting2, s.m_uSamplerRouting1, s.m_uSamplerRouting2,
                               s.m_uFilterRouting_Filter1, s.m_uFilterRouting2_Filter1, s.m_uFilterRouting_Filter2,
                               s.m_uFilterRouting2_Filter2, s.m_uFilterRouting_Filter3, s.m_uFilterRouting2_Filter3 })
            routing->store (0.0f);
        s.m_uOscRouting1_OscA->store (4.0f);   // FXBus1
    }

    // The next blocks of bus 1's left output.
    std::vector<float> play (int blocks)
    {
        std::vector<float> out;
        auto& pool = processor.getEngine().getBlockBuffers();
        for (int b = 0; b < blocks; ++b)
        {
            pool.prepareForBlock (blockSize, true);
            auto& source = pool.getSourceBuffer (ZIRKBlockBuffers::oscA);
            // The counter t runs on across blocks and calls, so the sine has no jump where one
            // play() ends and the next begins. Players that have rendered equally many blocks have
            // received identical input, which the comparisons between them depend on.
            for (int i = 0; i < blockSize; ++i, ++t)
            {
                const float x = 0.5f * (float) std::sin (2.0 * 3.141592653589793 * 220.0 * t / rate);
                source.setSample (0, i, x);
                source.setSample (1, i, x);
            }
            processor.getEngine().getFXBus (0).processBuffer (pool, midi);
            auto& bus = pool.getBusBuffer (0);
            out.insert (out.end(), bus.getReadPointer (0), bus.getReadPointer (0) + blockSize);
        }
        return out;
    }

    ZIRKAudioProcessor& processor;
    juce::MidiBuffer midi;
    long t = 0;
};

// Covers the half-open range from..to and returns 0 when it is empty. Both vectors must hold at
// least `to` samples.
float largestDifference (const std::vector<float>& a, const std::vector<float>& b, size_t from, size_t to)
{
    float d = 0.0f;
    for (size_t i = from; i < to; ++i)
        d = std::max (d, std::abs (a[i] - b[i]));
    return d;
}

// Each colour channel has to be within the tolerance by itself: with 12, a red of 100 matches 112
// but not 113. Alpha is not compared.
bool near (juce::Colour a, juce::Colour b, int tolerance = 12)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace

TEST (FXAudio, DroppedSwapIsPlayedFromTheNextBlock)
{
    FXRig dragged;
    ASSERT_NE (dragged.fx, nullptr);
    ZIRKAudioProcessor swappedByEngine, untouched;
    BusPlayer a (*dragged.processor), b (swappedByEngine), c (untouched);

    constexpr int before = 20, after = 20;
    auto outA = a.play (before);
    auto outB = b.play (before);
    auto outC = c.play (before);

    // Distortion (5) exchanged with the equalizer (0): by the row's handle, and by the engine itself.
    dragged.drop (0, CZIRKFXBus::distortion, 0, CZIRKFXBus::equalizer);
    auto& bus = swappedByEngine.getEngine().getFXBus (0);
    // The engine swaps places, not effects, so each effect is first looked up for the place it
    // holds now.
    bus.swapPositionsInSequence (bus.findPositionInSequence (CZIRKFXBus::equalizer), bus.findPositionInSequence (CZIRKFXBus::distortion));
    ASSERT_EQ (fxtest::order (dragged.bus (0)), fxtest::order (bus));
    // Distortion in first place shows that a swap really happened; two equal but unchanged orders
    // would pass the check above.
    ASSERT_EQ (fxtest::order (bus)[0], (int) CZIRKFXBus::distortion);

    for (auto [player, out] : { std::pair { &a, &outA }, std::pair { &b, &outB }, std::pair { &c, &outC } })
    {
        auto more = player->play (after);
        out->insert (out->end(), more.begin(), more.end());
    }

    // With 20 blocks of 512 the swap falls at sample 10240 and the vectors end at 20480. The last
    // check looks only at samples 10240 to 10751, so a swap that took effect one block late would
    // fail it.
    const size_t swapAt = (size_t) before * blockSize, end = outA.size();
    EXPECT_EQ (largestDifference (outA, outC, 0, swapAt), 0.0f) << "the same until the swap";
    EXPECT_LT (largestDifference (outA, outB, 0, end), 1e-6f) << "the dragged order is the engine's swapped order";
    EXPECT_GT (largestDifference (outA, outC, swapAt, swapAt + blockSize), 1e-2f) << "heard in the first block after the drop";
}

TEST (FXAudio, PagesBuildPaintEditAndCloseWhileAudioRuns)
{
    editortest::removeSettingsFile();
    ZIRKAudioProcessor processor;
    processor.prepareToPlay (rate, 256);
    // The test thread clears running; the audio thread writes the other two. A bad sample is only
    // recorded there and judged at the end by the test thread.
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        while (running.load())
        {
            juce::MidiBuffer midi;
            if (blocks.load() % 200 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            buffer.clear();
            processor.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        finite = false;
            ++blocks;
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });

    // The second round opens a new editor on the same processor, which still has the switches and
    // orders left by the first.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        auto* editor = dynamic_cast<ZIRKAudioProcessorEditor*> (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        for (int i = 0; i <= ZIRKAudioProcessorEditor::warmUpTickCount; ++i)
            editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
        auto* tabs = editor->getMainComponent()->getTabbedComponent();
        tabs->setCurrentTabIndex (4);
        auto* fx = dynamic_cast<ZIRKFXComponent*> (tabs->getBuiltPage (4));
        ASSERT_NE (fx, nullptr);
        auto* theme = processor.getCurrentZIRKLookAndFeel();

        for (int bus = 0; bus < 3; ++bus)
        {
            SCOPED_TRACE (bus);
            fx->getTabs().setCurrentTabIndex (bus);
            auto& page = *dynamic_cast<ZIRKFXPane*> (fx->getTabs().getTabContentComponent (bus));
            auto& list = page.getSelectionPane().getSelector();
            auto& effects = page.getEffectPane();
            // Round 0 takes effects 0, 1, 2 on buses 0, 1, 2 and round 1 takes 3, 4, 5, so no bus
            // gets the same effect twice.
            const int effect = (3 * round + bus) % CZIRKFXBus::numEffects;
            // A click toggles, so an effect that is already on is left alone; clicking it would
            // hide the editor that is expected to be visible below.
            if (! list.getRow (effect)->getSwitch().getToggleState())
                list.getRow (effect)->getSwitch().triggerClick();
            const juce::DragAndDropTarget::SourceDetails handle ("h", &list.getRow (13)->getHandle(), {});
            list.getRow (effect)->itemDropped (handle);
            editortest::pump (60);
            page.updateAll();
            ASSERT_TRUE (effects.getEditor (effect)->isVisible());

            const auto image = page.createComponentSnapshot (page.getLocalBounds());
            const auto selection = page.getSelectionViewport().getBounds();
            const auto column = page.getEffectViewport().getBounds();
            const auto editorTop = effects.getEditor (effect)->getY();
            // The selection column's ground, and the gradient of the editor shown first.
            EXPECT_TRUE (near (image.getPixelAt (selection.getX() + 2, selection.getBottom() - 3), theme->findZIRKColour (119)));
            // The sampled pixel belongs to this effect's editor only when that editor is topmost;
            // with another one above it, the check is skipped.
            if (editorTop == 0)
                EXPECT_TRUE (near (image.getPixelAt (column.getX() + 2, 2), theme->findZIRKColour (121), 20));
        }
        // The processor must forget the editor before it is deleted, or createEditorIfNeeded would
        // hand out the dead pointer in the next round.
        processor.editorBeingDeleted (editor);
        delete editor;
    }

    // Counted after the last editor is gone, so the comparison shows that blocks are still
    // rendered once the pages have closed.
    const int seen = blocks.load();
    editortest::pump (50);
    running = false;
    audio.join();
    EXPECT_GT (blocks.load(), seen) << "audio kept running";
    EXPECT_TRUE (finite.load());
}
