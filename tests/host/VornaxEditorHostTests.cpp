// The Vornax editor in a VST3 host: it opens at its fixed size with its panel drawn, survives
// being opened and closed while audio runs, and shows parameter values set by the host.
#include <gtest/gtest.h>

#include "PlugHost.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace
{
// Returns null after recording the failure, so callers assert on the result. They declare the host
// first, which makes the plugin go before it.
std::unique_ptr<juce::AudioPluginInstance> loadVornaxWithEditor (plughost::Host& host)
{
    juce::String error;
    auto plugin = host.load (juce::File (VORNAX_BUNDLE), 48000.0, 256, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

// Matches the displayed name exactly, not an id, and the first match wins. Null if there is none.
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (64) == name)
            return p;
    return nullptr;
}

// Mean brightness difference of two grabs over an editor rectangle.
float difference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    // Brightness runs 0..1, so the result does too. For a 60 x 60 knob the 0.01 limit means a
    // summed change of 36 over 3600 pixels. An empty area gives 0.
    double sum = 0.0;
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x, ++count)
            sum += std::abs (a.getPixelAt (x, y).getBrightness() - b.getPixelAt (x, y).getBrightness());
    return count > 0 ? (float) (sum / count) : 0.0f;
}
} // namespace

TEST (VornaxEditorHosted, OpensAtItsSizeAndShowsHostValues)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";

    plughost::Host host;
    auto plugin = loadVornaxWithEditor (host);
    ASSERT_NE (plugin, nullptr);
    auto* cutoff = parameterNamed (*plugin, "Cutoff");
    ASSERT_NE (cutoff, nullptr);

    juce::Image before, after;
    juce::String error;
    // Set to the bottom before the first grab and to the top before the second, so the knob
    // differs as much as it can.
    cutoff->setValueNotifyingHost (0.0f);
    ASSERT_TRUE (plughost::snapshotEditor (*plugin, before, error, 800, 30000)) << error;
    // Fatal, because the pixel positions and knob rectangles below hold only for this size.
    ASSERT_EQ (before.getWidth(), 930);
    ASSERT_EQ (before.getHeight(), 540);
    EXPECT_LT (before.getPixelAt (5, 5).getBrightness(), 0.25f);    // dark top bar
    EXPECT_GT (before.getPixelAt (20, 170).getBrightness(), 0.6f);  // silver knob plate

    cutoff->setValueNotifyingHost (1.0f);
    ASSERT_TRUE (plughost::snapshotEditor (*plugin, after, error, 800, 30000)) << error;
    // The second knob is the control: its parameter is not touched, so a change there would mean
    // the whole picture had shifted or been redrawn differently.
    const juce::Rectangle<int> cutoffKnob (156, 80, 60, 60), waveformKnob (45, 80, 60, 60);
    EXPECT_GT (difference (before, after, cutoffKnob), 0.01f);
    EXPECT_LT (difference (before, after, waveformKnob), 0.002f);

    if (auto* dir = std::getenv ("ZIRK_SNAPSHOT_DIR"))
    {
        auto file = juce::File (dir).getChildFile ("vornax-editor-hosted.png");
        // FileOutputStream appends to an existing file, so an older picture has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (after, out);
    }
}

TEST (VornaxEditorHosted, OpensAndClosesRepeatedlyWhileAudioRuns)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";

    plughost::Host host;
    auto plugin = loadVornaxWithEditor (host);
    ASSERT_NE (plugin, nullptr);
    auto* play = parameterNamed (*plugin, "Seq Play State");
    ASSERT_NE (play, nullptr);
    play->setValueNotifyingHost (1.0f);
    plugin->prepareToPlay (48000.0, 256);

    // These two atomics carry the signals between the threads; the buffers belong to the audio
    // thread alone.
    std::atomic<bool> stop { false };
    std::atomic<int> nonFinite { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (juce::jmax (2, plugin->getTotalNumOutputChannels()), 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            // The buffer is reused, so without this the last block's output would be fed back in
            // as input.
            buffer.clear();
            midi.clear();
            plugin->processBlock (buffer, midi);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        ++nonFinite;
            // A block lasts 5.3 ms at 48 kHz, so with a 2 ms pause the calls can come faster than
            // real time while still yielding to the editor's thread.
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    juce::String error;
    for (int round = 0; round < 6; ++round)
    {
        juce::Image image;
        ASSERT_TRUE (plughost::snapshotEditor (*plugin, image, error, 150)) << round << ": " << error;
        EXPECT_EQ (image.getWidth(), 930);
    }

    // The order matters: the thread must be joined before releaseResources, or a processBlock
    // could still be running, and nonFinite is final only after the join.
    stop.store (true);
    audio.join();
    plugin->releaseResources();
    EXPECT_EQ (nonFinite.load(), 0);
}
