#include <gtest/gtest.h>

#include "../ZelindeEngineFixture.h"
#include "../ZelindeTestHome.h"
#include "EditorTestSupport.h"
#include "support/AllocationCounter.h"
#include "zelinde/core/dsp/FXProcessor.h"
#include "zelinde/core/dsp/RuntimeNotifyer.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/dsp/ZelindeSynthesiserVoice.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/mainwindow/MainwindowPanels.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"

#include <cmath>
#include <memory>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
// The newest `count` samples of a ring, oldest first.
std::vector<float> newest (const EndlessBuffer& ring, int count)
{
    std::vector<float> v ((size_t) count);
    const int n = ring.size();
    int index = ring.position.load() - count + 1;
    for (int i = 0; i < count; ++i, ++index)
        v[(size_t) i] = ring.samples.at ((index % n + n) % n);
    return v;
}

// With ZELINDE_PICTURE_DIR=<folder> set, a picture is written there to be looked at.
void keep_picture (const juce::Image& image, const juce::String& name)
{
    const auto dir = juce::SystemStats::getEnvironmentVariable ("ZELINDE_PICTURE_DIR", {});
    if (dir.isEmpty())
        return;
    auto file = juce::File (dir).getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

int non_zero (const EndlessBuffer::Ring& ring)
{
    int count = 0;
    for (int i = 0; i < ring.length(); ++i)
        count += ring.at (i) != 0.0f ? 1 : 0;
    return count;
}
} // namespace

TEST (ZelindeScopeRings, WritesWrapAndResizesRestartTheRings)
{
    RuntimeNotifyer notifier;
    notifier.set_sample_rate (1000.0);
    notifier.set_block_size (10);
    EndlessSwitchBuffer ring (&notifier);
    ASSERT_EQ (ring.size(), 2010);
    ASSERT_EQ (ring.switch_size(), 2010);
    for (int i = 0; i < ring.size(); ++i)
        ASSERT_EQ (ring.switch_samples.at (i), 1.0f);

    // Blocks of 7 run over the end: each sample lands after the previous one, flags beside it.
    std::vector<float> values (7), starts (7, 0.0f);
    starts[3] = 1.0f;
    int written = 0;
    for (int b = 0; b < 400; ++b)
    {
        for (int i = 0; i < 7; ++i)
            values[(size_t) i] = (float) (written + i);
        ring.write_with_switches (values.data(), starts.data(), 7);
        written += 7;
        const int p = ring.position.load();
        ASSERT_EQ (p, (written) % ring.size());
        ASSERT_EQ (ring.samples.at (p), (float) (written - 1));
        ASSERT_EQ (ring.switch_samples.at ((p - 3 + ring.size()) % ring.size()), 1.0f);
        ASSERT_EQ (ring.switch_samples.at ((p - 2 + ring.size()) % ring.size()), 0.0f);
    }

    // The soft sum of two signals: plain sum for opposite signs, saturating for equal ones.
    EndlessBuffer sum (&notifier);
    const float a[] = { 0.5f, -0.5f, 0.5f, 1.0f };
    const float b[] = { 0.5f, -0.5f, -0.25f, 1.0f };
    sum.write_sum (a, b, 4);
    EXPECT_EQ (newest (sum, 4), (std::vector<float> { 0.75f, -0.75f, 0.25f, 1.0f }));

    // A new rate: longer rings, positions back at 0, zeros and fresh flags; the block size too.
    const auto* before = ring.samples.data();
    notifier.set_sample_rate (2000.0);
    EXPECT_EQ (ring.size(), 4010);
    EXPECT_EQ (ring.position.load(), 0);
    EXPECT_EQ (non_zero (ring.samples), 0);
    EXPECT_EQ (non_zero (ring.switch_samples), ring.switch_size());
    EXPECT_NE (ring.samples.data(), before);
    sum.write (a, 4);
    notifier.set_block_size (20);
    EXPECT_EQ (sum.size(), 4020);
    EXPECT_EQ (sum.position.load(), 0);
    EXPECT_EQ (non_zero (sum.samples), 0);
}

//==============================================================================
namespace
{
class PreparedZelinde : public zelindetest::PlayingProcessor
{
protected:
    static juce::MidiBuffer note_on (int note = 69)
    {
        return event (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));
    }

    SlotParameters& slot() { return *processor->get_synth_data()->slot; }
};

class ScopeFeed : public PreparedZelinde
{
protected:
    void SetUp() override
    {
        PreparedZelinde::SetUp();
        painter = std::make_unique<Zelinde_Ui_AmpPainter> (processor->get_synth_data(), &processor->look_and_feel);
        head.playing = true;
    }
    void TearDown() override
    {
        processor->set_amp_painter (nullptr);
        painter.reset();
        PreparedZelinde::TearDown();
    }

    std::unique_ptr<Zelinde_Ui_AmpPainter> painter;
};
} // namespace

TEST_F (ScopeFeed, TheRingsReceiveTheVoiceAlignedAndWithoutAllocationOrWaiting)
{
    processor->set_amp_painter (painter.get());
    render (note_on(), 4);
    {
        testsupport::ScopedAllocationCounter counter;
        render ({}, 86); // about a second
        EXPECT_EQ (counter.allocations(), 0u);
        EXPECT_EQ (counter.lockWaits(), 0u);
    }

    // The main output ring holds exactly what the host got, as the soft sum of both sides.
    const auto out = newest (*painter->main_out_buffer, 512);
    for (int i = 0; i < 512; ++i)
        ASSERT_FLOAT_EQ (out[(size_t) i], EndlessBuffer::soft_sum (buffer.getSample (0, i), buffer.getSample (1, i)))
            << i;
    EXPECT_GT (*std::max_element (out.begin(), out.end()), 0.05f);

    // All rings end at oscillator 1's position.
    const int p = painter->osc_1_buffer->position.load();
    EXPECT_EQ (painter->write_start.load(), (p - 512 + painter->osc_1_buffer->size()) % painter->osc_1_buffer->size());
    for (auto* ring : { painter->osc_buffers[0], painter->osc_buffers[1], painter->filter_out_buffers[0],
                        painter->filter_out_buffers[2], painter->filter_mod_buffers[1], painter->eq_buffer.get(),
                        painter->amp_env_buffer.get(), painter->main_out_buffer.get() })
        EXPECT_EQ (ring->position.load(), p);

    // A held A4: about 440 cycle starts a second, and a sounding oscillator and envelope.
    int starts = 0;
    for (int i = 0; i < 44100; ++i)
        starts += painter->osc_1_buffer->switch_samples.at ((p - i + painter->osc_1_buffer->size()) % painter->osc_1_buffer->size()) != 0.0f;
    EXPECT_NEAR (starts, 440, 6);
    const auto osc = newest (*painter->osc_1_buffer, 512);
    EXPECT_GT (*std::max_element (osc.begin(), osc.end()), 0.5f);
    EXPECT_LT (*std::min_element (osc.begin(), osc.end()), -0.5f);
    for (float e : newest (*painter->amp_env_buffer, 512))
        ASSERT_TRUE (e > 0.0f && e <= 1.0f) << e;

    // Closed: nothing is written any more.
    processor->set_amp_painter (nullptr);
    render ({}, 3);
    EXPECT_EQ (painter->osc_1_buffer->position.load(), p);
}

TEST_F (ScopeFeed, AnOpenScopeKeepsTheVoiceRunningAndATransportStopClearsAllButTheOscillators)
{
    // Silence from a fresh instance: the voice idles unless a scope is open.
    render ({}, 40);
    EXPECT_TRUE (processor->get_voice()->idle_reset_done);
    processor->set_amp_painter (painter.get());
    render ({}, 40);
    EXPECT_EQ (processor->get_voice()->fx->silence_count, 0);
    EXPECT_FALSE (processor->get_voice()->idle_reset_done);
    EXPECT_EQ (painter->main_out_buffer->position.load(), painter->osc_1_buffer->position.load());

    render (note_on(), 40);
    ASSERT_GT (non_zero (painter->main_out_buffer->samples), 10000);
    const int osc_before = non_zero (painter->osc_1_buffer->samples);

    // The block in which the transport stops is drawn after the clear: at most its 512 remain.
    head.playing = false;
    render ({}, 1);
    for (auto* ring : { painter->filter_out_buffers[0], painter->filter_out_buffers[1], painter->filter_out_buffers[2],
                        painter->filter_mod_buffers[0], painter->eq_buffer.get(), painter->amp_env_buffer.get(),
                        painter->main_out_buffer.get() })
        EXPECT_LE (non_zero (ring->samples), 512);
    EXPECT_GE (non_zero (painter->osc_1_buffer->samples), osc_before);
    // Stopped stays stopped: nothing more is cleared.
    render ({}, 2);
    EXPECT_GT (non_zero (painter->main_out_buffer->samples), 1024);
}

//==============================================================================
namespace
{
class ScopePanel : public PreparedZelinde
{
protected:
    void SetUp() override
    {
        PreparedZelinde::SetUp();
        painter = std::make_unique<Zelinde_Ui_AmpPainter> (processor->get_synth_data(), &processor->look_and_feel);
        painter->setBounds (0, 0, 1465, 180);
    }
    void TearDown() override
    {
        painter.reset();
        PreparedZelinde::TearDown();
    }

    std::unique_ptr<Zelinde_Ui_AmpPainter> painter;
};
} // namespace

TEST_F (ScopePanel, TriggerAndDrawnLength)
{
    auto& ring = *painter->osc_1_buffer;
    const int size = ring.size();
    // Fresh: every index is a cycle start, so the trigger is the start itself.
    ring.position = 5000;
    EXPECT_EQ (painter->find_trigger (1000), 4000);
    // No cycle start anywhere: drawing starts after index 0.
    ring.switch_samples.fill (0.0f);
    EXPECT_EQ (painter->find_trigger (1000), 0);
    // The nearest start at or before the start index; from index 0 the search goes on at the end.
    ring.switch_samples.data()[3210] = 1.0f;
    EXPECT_EQ (painter->find_trigger (1000), 3210);
    ring.switch_samples.data()[size - 1] = 1.0f;
    ring.position = 1000;
    EXPECT_EQ (painter->find_trigger (1000), size - 1);
    ring.position = 200;
    EXPECT_EQ (painter->find_trigger (1000), 3210) << "start wraps to size - 800";

    struct Case
    {
        double rate;
        float range;
        int shown;
    };
    for (const auto& c : { Case { 44100.0, 0.05f, 1102 }, Case { 48000.0, 1.0f, 24000 }, Case { 44100.0, 0.0f, 0 } })
    {
        processor->prepareToPlay (c.rate, 512);
        slot().osci_show_range->set_value (c.range);
        EXPECT_EQ (painter->shown_samples(), c.shown) << c.rate << " " << c.range;
    }
}

TEST_F (ScopePanel, TracesAreDrawnFromTheRingsInTheirSectionColoursAndButtonsFollowTheSwitches)
{
    auto& colours = processor->look_and_feel.colours;
    for (auto* p : { slot().osci_show_osc[1], slot().osci_show_osc[2], slot().osci_show_flt[0], slot().osci_show_flt[1],
                     slot().osci_show_flt[2], slot().osci_show_out })
        p->set_value (0.0f);
    slot().osci_show_osc[0]->set_value (1.0f);
    slot().osci_show_range->set_value (0.05f);
    const juce::Colour trace (colours[0].oszi_1), backdrop (colours[7].oszi_1);
    const auto screen = painter->screen->getBounds();
    const int centre = (int) (screen.getY() + 1 + (screen.getHeight() - 3) * 0.5f);
    const int reach = (int) ((screen.getHeight() - 3) * 0.5f * 0.5f);
    const int x = screen.getCentreX();

    struct Case
    {
        float value;
        int dot_y;
        int bare_y;
    };
    for (const auto& c : { Case { 0.5f, centre - reach, centre + reach }, Case { -0.5f, centre + reach, centre - reach } })
    {
        auto* data = painter->osc_1_buffer->samples.data();
        std::fill (data, data + painter->osc_1_buffer->size(), c.value);
        const auto image = painter->createComponentSnapshot (painter->getLocalBounds(), false);
        auto distance = [] (juce::Colour a, juce::Colour b) {
            return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
        };
        // The dot row and the faint band towards the centre take the trace colour; the other side is bare.
        // The dots stand on fractional pixels and cover about half of each: the nearest of a patch.
        int nearest = 1000;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                nearest = std::min (nearest, distance (image.getPixelAt (x + dx, c.dot_y + dy), trace));
        EXPECT_LT (nearest, distance (backdrop, trace) * 6 / 10) << c.value;
        const auto band = image.getPixelAt (x, (c.dot_y + centre) / 2);
        EXPECT_GT (distance (band, backdrop), 10) << c.value;
        EXPECT_EQ (image.getPixelAt (x, c.bare_y), backdrop) << c.value;
    }

    // Switches: OSC2 off shows unlit in set 5 at the next tick, on again in set 0 with colour 18.
    painter->update_buttons();
    auto& props = painter->osc_2_button->getProperties();
    EXPECT_EQ ((int) props["0"], 5);
    painter->osc_2_button->triggerClick();
    zelindeuitest::pump();
    EXPECT_TRUE (slot().osci_show_osc[1]->is_on());
    EXPECT_EQ ((int) props["0"], 5) << "the button changes at the tick";
    painter->timerCallback();
    EXPECT_EQ ((int) props["0"], 0);
    EXPECT_EQ ((int) props["5"], 18);
    painter->osc_2_button->triggerClick();
    zelindeuitest::pump();
    painter->timerCallback();
    EXPECT_EQ ((int) props["0"], 5);
    EXPECT_EQ ((int) props["5"], 0);

    painter->time_slider->setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (slot().osci_show_range->get_value(), 0.25f);
}

//==============================================================================
namespace
{
class ScopeWindow : public PreparedZelinde
{
protected:
    void SetUp() override
    {
        PreparedZelinde::SetUp();
        window.reset (dynamic_cast<Zelinde_Ui_Mainwindow*> (processor->createEditor()));
    }
    void TearDown() override
    {
        window.reset();
        PreparedZelinde::TearDown();
    }
    Parameter* osci_open() { return slot().is_osci_open; }

    std::unique_ptr<Zelinde_Ui_Mainwindow> window;
};
} // namespace

TEST_F (ScopeWindow, OsciButtonOpensAndClosesThePanelOverTheKeyboardAndTheProcessorFollows)
{
    zelindeuitest::click (*window->oscilloscope_button);
    ASSERT_NE (window->oscilloscope, nullptr);
    EXPECT_EQ (processor->get_amp_painter(), window->oscilloscope.get());
    EXPECT_TRUE (osci_open()->is_on());
    EXPECT_EQ (window->oscilloscope->getBounds(), window->keyboard->getBounds());
    window->refresh();
    EXPECT_EQ ((int) window->oscilloscope_button->getProperties()["5"], 8);

    zelindeuitest::click (*window->oscilloscope_button);
    EXPECT_EQ (window->oscilloscope, nullptr);
    EXPECT_EQ (processor->get_amp_painter(), nullptr);
    EXPECT_FALSE (osci_open()->is_on());
    window->refresh();
    EXPECT_EQ ((int) window->oscilloscope_button->getProperties()["5"], 0);

    // Another panel closes the scope but keeps it marked open: the next editor shows it again.
    zelindeuitest::click (*window->oscilloscope_button);
    zelindeuitest::click (*window->info_button);
    EXPECT_EQ (window->oscilloscope, nullptr);
    EXPECT_EQ (processor->get_amp_painter(), nullptr);
    EXPECT_TRUE (osci_open()->is_on());
    window.reset();
    window.reset (dynamic_cast<Zelinde_Ui_Mainwindow*> (processor->createEditor()));
    ASSERT_NE (window->oscilloscope, nullptr);
    EXPECT_EQ (processor->get_amp_painter(), window->oscilloscope.get());

    // Teardown takes the panel from the processor before deleting it.
    window.reset();
    EXPECT_EQ (processor->get_amp_painter(), nullptr);
    render (note_on(), 2);
}

TEST_F (ScopeWindow, WithANotePlayingTheOpenScopeDrawsTheVoice)
{
    zelindeuitest::click (*window->oscilloscope_button);
    ASSERT_NE (window->oscilloscope, nullptr);
    auto& painter = *window->oscilloscope;
    const auto screen = painter.screen->getBounds() + painter.getPosition();
    // Silence draws every trace on the centre line; a note moves them off it.
    const int centre = (int) (screen.getY() + 1 + (screen.getHeight() - 3) * 0.5f);
    const auto silent = window->createComponentSnapshot (window->getLocalBounds(), false);
    auto off_centre = [&] (const juce::Image& image) {
        int count = 0;
        for (int y = screen.getY(); y < screen.getBottom(); ++y)
            for (int x = screen.getX(); x < screen.getRight(); ++x)
                count += std::abs (y - centre) > 2 && image.getPixelAt (x, y) != silent.getPixelAt (x, y);
        return count;
    };

    head.playing = true;
    render (note_on (57), 20);
    const auto image = window->createComponentSnapshot (window->getLocalBounds(), false);
    EXPECT_GT (off_centre (image), screen.getWidth() * screen.getHeight() / 4) << "the traces swing across the screen";
    keep_picture (image, "zelinde-scope-note");
}
