/*
 * Drives the segmented level meter and the info, credits and overlay panels directly and compares
 * what they hold or paint with fixed expectations. The meter works in two steps whose order
 * matters: process takes in audio, then refresh, called by hand in place of a timer, turns the
 * level into lit_segments and lets it decay. The audio is first a synthetic sine and later the
 * processor's own output, which reaches the meter only while it is registered.
 */
#include "EditorTestSupport.h"
#include "../ZelindeEngineFixture.h"

#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/panels/CreditsPoper.h"
#include "zelinde/ui/panels/Zelinde_Ui_Info.h"
#include "zelinde/ui/panels/Zelinde_Ui_SegmentedMeter.h"
#include "zelinde/ui/panels/zelinde_ui_Credits.h"
#include "zelinde/ui/panels/zelinde_ui_Overlay.h"

#include <cmath>
#include <thread>

using namespace zelindeuitest;

namespace
{
// What the effect chain hands the meter: a sine of the given peak, in blocks.
void feed_sine (PeakFinder& meter, float amplitude, int samples, int block = 512)
{
    std::vector<float> buffer ((size_t) block);
    // Only whole blocks are sent, so samples is rounded up: 4096 gives eight blocks of 512, and
    // 4097 would give nine.
    for (int done = 0; done < samples; done += block)
    {
        // Adding done keeps the phase running across block edges; a restart at each block would
        // put jumps into the wave. At 441 Hz and 44100 samples a second a period is 100 samples,
        // so a block of 512 holds five full ones.
        for (int i = 0; i < block; ++i)
            buffer[(size_t) i] = amplitude * std::sin (2.0f * juce::MathConstants<float>::pi * 441.0f * (float) (done + i) / 44100.0f);
        meter.process (buffer.data(), block);
    }
}

using ZelindeMeter = EditorFixture;
} // namespace

TEST_F (ZelindeMeter, SegmentsForSineLevels)
{
    struct Case { float amplitude; int segments; };
    // Each doubling of the amplitude adds two segments: 0.5, 1, 2 and 4 light 5, 7, 9 and 11. The
    // 0.1 row is a signal that is present but too low for the first segment.
    for (const auto& c : { Case { 1.0f, 7 }, Case { 0.5f, 5 }, Case { 2.0f, 9 }, Case { 4.0f, 11 }, Case { 0.0f, 0 },
                           Case { 0.1f, 0 } })
    {
        Zelinde_Ui_SegmentedMeter meter (refresher);
        feed_sine (meter, c.amplitude, 4096);
        meter.refresh();
        EXPECT_EQ (meter.lit_segments, c.segments) << c.amplitude;
    }

    // A steady input sets the level back each run; a tick without a completed run shows the decay.
    Zelinde_Ui_SegmentedMeter meter (refresher);
    feed_sine (meter, 1.0f, 2048);
    meter.refresh();
    EXPECT_EQ (meter.lit_segments, 7);
    meter.refresh();
    EXPECT_EQ (meter.lit_segments, 6);
    feed_sine (meter, 1.0f, 2048);
    meter.refresh();
    EXPECT_EQ (meter.lit_segments, 7);

    // After the input stops the bar falls, and is dark from the twelfth tick on.
    juce::Array<int> fall;
    for (int i = 0; i < 12; ++i)
    {
        meter.refresh();
        fall.add (meter.lit_segments);
    }
    // With a factor of 0.8 a tick, 1.0 goes to 0.8, 0.64, 0.512 and 0.41, which read 6, 6, 5 and
    // 4. The tenth value, about 0.107, still lights one segment; the eleventh, about 0.086, lights
    // none.
    EXPECT_EQ (fall, (juce::Array<int> { 6, 6, 5, 4, 4, 3, 2, 2, 1, 1, 0, 0 }));
}

TEST_F (ZelindeMeter, RepaintsOnlyWhenTheCountChangesAndPaintsFromTheLeft)
{
    Zelinde_Ui_SegmentedMeter meter (refresher);
    meter.setSize (181, 20);
    // JUCE drops the repaint of an invisible component, so without this the probe would count
    // nothing.
    meter.setVisible (true);
    auto& probe = RepaintProbe::attach (meter);
    feed_sine (meter, 1.0f, 2048);
    meter.refresh();
    EXPECT_GT (probe.take(), 0);
    meter.refresh(); // 0.8: six segments
    EXPECT_GT (probe.take(), 0);
    meter.refresh(); // 0.64: six again
    EXPECT_EQ (probe.take(), 0);
    // The component owns its cached image and null deletes it; probe is not read again after this
    // line.
    meter.setCachedComponentImage (nullptr);

    feed_sine (meter, 1.0f, 2048);
    meter.refresh();
    ASSERT_EQ (meter.lit_segments, 7);
    auto near = [] (juce::Colour got, juce::Colour want)
    { return std::abs (got.getRed() - want.getRed()) <= 3 && std::abs (got.getGreen() - want.getGreen()) <= 3
             && std::abs (got.getBlue() - want.getBlue()) <= 3; };
    auto image = meter.createComponentSnapshot (meter.getLocalBounds());
    // Segment 1 (oszi_1, lit), segment 7 (oszi_2, lit), segment 8 (oszi_3, unlit), a gap.
    EXPECT_TRUE (near (image.getPixelAt (10, 10), juce::Colour (0xff33feff))) << image.getPixelAt (10, 10).toString();
    // Segments repeat every 20 pixels: number 7 is hit at 6 * 20 + 10 = 130 and number 8 at 150.
    EXPECT_TRUE (near (image.getPixelAt (130, 10), juce::Colour (0xffffb269))) << image.getPixelAt (130, 10).toString();
    EXPECT_TRUE (near (image.getPixelAt (150, 10), juce::Colour (0xff400000))) << image.getPixelAt (150, 10).toString();
    EXPECT_TRUE (near (image.getPixelAt (21, 10), juce::Colour (0xff131313))) << image.getPixelAt (21, 10).toString();

    // A theme edit: one paint rebuilds, the next shows the new colour.
    processor->look_and_feel.colours[4].oszi_2 = 0xff0000ff;
    meter.createComponentSnapshot (meter.getLocalBounds());
    image = meter.createComponentSnapshot (meter.getLocalBounds());
    // The lit colour is lighter than the theme entry: 0x0000ff is expected as 0x3333ff, its empty
    // channels raised to 0x33.
    EXPECT_TRUE (near (image.getPixelAt (130, 10), juce::Colour (0xff3333ff))) << image.getPixelAt (130, 10).toString();
}

TEST_F (ZelindeMeter, FedByTheProcessorWhileRegistered)
{
    Zelinde_Ui_SegmentedMeter meter (refresher);
    zelindetest::TestPlayHead head;
    head.playing = true;
    processor->setPlayHead (&head);
    processor->setRateAndBufferSizeDetails (44100.0, 512);
    processor->prepareToPlay (44100.0, 512);
    processor->get_synth_data()->arp->is_on->set_value (0.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    auto render = [&] (int blocks, bool note)
    {
        // The note starts in the first block of a call that asks for it and is not released, so
        // the later calls with false still carry its sound.
        for (int i = 0; i < blocks; ++i)
        {
            juce::MidiBuffer midi;
            if (note && i == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
            buffer.clear();
            processor->processBlock (buffer, midi);
            head.time_in_samples += 512;
        }
    };
    render (20, true);
    meter.refresh();
    EXPECT_EQ (meter.lit_segments, 0);

    processor->register_editor_component (&meter);
    render (20, false);
    const float peak = meter.peak.load();
    meter.refresh();
    EXPECT_GT (meter.lit_segments, 0) << peak << " out " << buffer.getMagnitude (0, 0, 512);
    processor->unregister_editor_component();
    // Thirty ticks shrink the remaining level by 0.8 to the power 30, to about a thousandth, so a
    // segment lit below could only come from new audio.
    for (int i = 0; i < 30; ++i)
        meter.refresh();
    render (20, false);
    meter.refresh();
    EXPECT_EQ (meter.lit_segments, 0);
    // head lives on this function's stack while the processor belongs to the fixture, so the
    // pointer has to be cleared before the test returns.
    processor->setPlayHead (nullptr);
}

using ZelindePanels = EditorFixture;

TEST_F (ZelindePanels, InfoCreditsAndOverlay)
{
    Zelinde_Ui_Info info;
    info.setSize (400, 120);
    ASSERT_EQ (info.build_info_lines.size(), 2);
    EXPECT_TRUE (info.build_info_lines[0].startsWith (JucePlugin_VersionString));
    EXPECT_TRUE (info.build_info_lines[1].contains (" at ") && info.build_info_lines[1].contains (" using "));
    EXPECT_EQ (info.copy_button->getBounds(), juce::Rectangle<int> (10, 10, 60, 30));
    const auto text = info.clipboard_text();
    EXPECT_EQ (text, info.build_info_lines[0] + "\n" + info.build_info_lines[1] + "\n");

    zelinde_ui_Credits credits (refresher);
    EXPECT_EQ (credits.getWidth(), 540);
    EXPECT_NE (credits.logo_drawable, nullptr);
    credits.setSize (270, 300);
    EXPECT_EQ (credits.credit_role_labels[7]->getBounds(), juce::Rectangle<int> (0, 215, 270, 15));
    EXPECT_EQ (credits.thanks_heading_label->getFont().getHeight(), 25.0f);
    EXPECT_EQ (credits.credit_name_labels[3]->getFont().getHeight(), 19.0f);
    EXPECT_EQ (credits.author_label->findColour (juce::Label::textColourId).getARGB(), 0xffffffffu);
    for (auto& label : credits.credit_name_labels)
        EXPECT_TRUE (label->getText().startsWith ("TARVOLT")) << label->getText();

    // The window's poper shows the credits only with tooltips on; leaving always hides them.
    auto* tips = processor->get_synth_data()->slot->show_tooltips;
    // Both popers drive the same credits component, so each step starts from the visibility the
    // last one left. With true as the third argument the tooltip setting is ignored.
    CreditsPoper window_poper (&credits, tips, false), settings_poper (&credits, tips, true);
    const auto e = mouse_at (window_poper, {}, {});
    tips->set_value (0.0f);
    window_poper.mouseEnter (e);
    EXPECT_FALSE (credits.isVisible());
    settings_poper.mouseEnter (e);
    EXPECT_TRUE (credits.isVisible());
    EXPECT_TRUE (credits.isAlwaysOnTop());
    settings_poper.mouseExit (e);
    EXPECT_FALSE (credits.isVisible());
    tips->set_value (1.0f);
    window_poper.mouseEnter (e);
    EXPECT_TRUE (credits.isVisible());
    credits.mouseDown (mouse_at (credits, {}, {}));
    EXPECT_FALSE (credits.isVisible());
    EXPECT_FALSE (credits.isAlwaysOnTop());

    zelinde_ui_Overlay overlay;
    EXPECT_EQ (overlay.getBounds().getWidth(), 1465);
    EXPECT_EQ (overlay.getBounds().getHeight(), 1235);
    ASSERT_NE (overlay.overlay_drawable, nullptr);
    const auto picture = overlay.createComponentSnapshot ({ 0, 0, 1465, 1235 });
    const auto corner = picture.getPixelAt (2, 2);
    EXPECT_EQ (corner.getAlpha(), 0xbc);
    // ARGB images store colours multiplied by alpha, so a channel read back can be off by one:
    // 0x29 at alpha 0xbc is stored as about 30 and comes back as 40 or 41. Alpha itself is exact.
    EXPECT_NEAR (corner.getRed(), 0x29, 1);
}
