/*
 * Measures the filters by their impulse response and shows the result as level over frequency.
 * Requests enter through updateContentAsync; startRendering takes what it needs from the
 * components and runs renderNow on a single worker thread, and requests made meanwhile wait as one
 * flag. renderNow draws on a copy of the prebuilt background and publishes the picture, which
 * timerCallback or paint then picks up. displayImage belongs to the message thread, whereas
 * backgroundImage, renderedImage, lastResponse and newImageReady are shared and need imageLock.
 */
#include "nebulor/editor/panels/ZIRKFilterDisplay.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/engine/CZIRKFilterBlock.h"
#include "nebulor/engine/CZIRKParamState.h"
#include "nebulor/engine/CZIRKVcf.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

// The three filter slots of voice 0, side by side as the filter block indexes them.
struct ZIRKFilterDisplay::FilterSet
{
    explicit FilterSet (CZIRKSettings* settings) : slots { { settings, 0, 0 }, { settings, 0, 1 }, { settings, 0, 2 } } {}
    CZIRKVcf slots[3];
};

namespace
{
// Shrinks each channel's distance to white by factor: 1 leaves the colour alone, 0 gives white,
// and a channel of 55 with 0.8 becomes 255 - 200 * 0.8 = 95.
juce::Colour lightened (juce::Colour c, float factor)
{
    auto up = [factor] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * factor); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}

juce::Colour darkened (juce::Colour c)
{
    auto down = [] (juce::uint8 v) { return (juce::uint8) ((float) v * 0.5f); };
    return juce::Colour (down (c.getRed()), down (c.getGreen()), down (c.getBlue()), c.getAlpha());
}

constexpr int primingSamples = 64;

// A slot whose parameter pointer is null counts as off. The cast truncates, so 0.99 is still off
// and 1.0 is on.
bool isSlotOn (const CZIRKParamState& p, int slot)
{
    const std::atomic<float>* on[3] = { p.m_bOnOff_Filter1, p.m_bOnOff_Filter2, p.m_bOnOff_Filter3 };
    return on[slot] != nullptr && (int) on[slot]->load() == 1;
}
} // namespace

ZIRKFilterDisplay::ZIRKFilterDisplay (ZIRKAudioProcessor* p) : processor (p)
{
    setAudioProcessor (p);
    filters = std::make_unique<FilterSet> (&processor->getEngine().getSettings());
    filterBlock = std::make_unique<CZIRKFilterBlock>();
    // The frequency-only transform of juce::dsp::FFT works in place and needs room for twice the
    // transform size.
    work.assign ((size_t) fftSize * 2, 0.0f);
    impulseLeft.assign ((size_t) fftSize, 0.0f);
    impulseRight.assign ((size_t) fftSize, 0.0f);
    setOpaque (true);
    // The component has no parent yet, so isShowing is false and this call can prepare the
    // background at most; renderings come later.
    resized();
    setComponentID ("filterDisplay");
    startTimer (50);
}

ZIRKFilterDisplay::~ZIRKFilterDisplay()
{
    stopTimer();
    // A rendering in flight uses the filters and images: it ends before they go.
    if (renderer.joinable())
        renderer.join();
}

void ZIRKFilterDisplay::updateContentAsync (bool force)
{
    // A hidden display drops the request outright, even a forced one; force only overrides the
    // size test in startRendering.
    if (! isShowing())
        return;
    startRendering (force);
}

void ZIRKFilterDisplay::startRendering (bool force)
{
    // The count is raised before the thread exists and lowered as the thread's last act, so it
    // covers the whole rendering. Requests arriving in that time collapse into one flag, which
    // timerCallback turns into a single unforced request.
    if (renderCount.load() > 0)
    {
        renderPending = true;
        return;
    }
    // The previous thread is done but still joinable, and assigning to a joinable std::thread
    // terminates the program. After the join no worker runs, so the colours and stroke values
    // below can be written without a lock.
    if (renderer.joinable())
        renderer.join();

    // Theme colours and the stroke width are taken here, on the message thread.
    auto* theme = editor != nullptr ? editor->getCurrentTheme() : nullptr;
    colours.fill = ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::filterCurveFillColourId);
    colours.curve = ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::filterCurveColourId);
    curveThickness = processor != nullptr ? processor->getPluginScaleWidth() : 1.0f;
    // The image is as wide as the component is in screen pixels, so the stroke must grow by the
    // same ratio: 800 units shown on 1200 pixels give 1.5.
    if (getWidth() > 0)
        screenRatioX = (float) getScreenBounds().getWidth() / (float) getWidth();

    // What the render thread must not ask a component off the message thread.
    const bool wanted = force || (isShowing() && getWidth() > 1 && getHeight() > 1);
    ++renderCount;
    renderer = std::thread ([this, wanted]
    {
        if (wanted)
            renderNow (true);
        --renderCount;
    });
}

void ZIRKFilterDisplay::timerCallback()
{
    bool ready = false;
    {
        const juce::ScopedLock sl (imageLock);
        if (newImageReady)
        {
            // Copying a juce::Image shares its pixels, which keeps the lock short. Sharing works
            // because renderNow makes a new canvas each time instead of drawing into a published
            // one.
            displayImage = renderedImage;
            newImageReady = false;
            ready = true;
        }
    }
    if (ready)
        repaint();
    // The flag is cleared before the request; if a rendering is still running, startRendering sets
    // it again and the next tick retries.
    if (renderPending.exchange (false))
        updateContentAsync (false);
}

void ZIRKFilterDisplay::paint (juce::Graphics& g)
{
    if (! firstPaintDone)
    {
        updateContentAsync (true);
        firstPaintDone = true;
    }
    {
        const juce::ScopedLock sl (imageLock);
        // A repaint for another reason can come before the timer tick, so a finished image is
        // taken here too.
        if (newImageReady)
        {
            displayImage = renderedImage;
            newImageReady = false;
        }
    }
    if (displayImage.isValid())
        g.drawImage (displayImage, getLocalBounds().toFloat());
    else
        g.fillAll (juce::Colours::black);
}

void ZIRKFilterDisplay::resized()
{
    // The background comes first because renderNow copies it.
    buildBackground();
    if (processor != nullptr)
        updateContentAsync (true);
}

void ZIRKFilterDisplay::lookAndFeelChanged()
{
    if (processor != nullptr && processor->isUIInitialised() && editor != nullptr && editor->getMainComponent() != nullptr)
    {
        firstPaintDone = false;
        resized();
    }
}

void ZIRKFilterDisplay::buildBackground()
{
    if (processor == nullptr || ! processor->isUIInitialised())
        return;

    const auto screen = getScreenBounds();
    const int width = juce::jmax (1, screen.getWidth()), height = juce::jmax (1, screen.getHeight());
    juce::Image image (juce::Image::RGB, width, height, true);
    if (editor != nullptr)
    {
        auto* theme = editor->getCurrentTheme();
        auto colour = [theme] (int id) { return ZIRKAudioProcessorEditor::themeColour (theme, id); };
        const float w = (float) width, h = (float) height;
        juce::Graphics g (image);
        const auto background = colour (ZIRKColours::displayBackgroundColourId);
        g.fillAll (background);
        g.setGradientFill (juce::ColourGradient (lightened (background, 0.9433963f), 0.0f, 0.0f, darkened (background), w, h, false));
        g.fillAll();

        for (int i = 0; i < 8; ++i)
        {
            g.setColour (i % 2 == 1 ? colour (ZIRKColours::gridColourId) : lightened (colour (ZIRKColours::gridColourId), 0.8f));
            const float y = (float) i * h * 0.125f;
            g.drawLine (0.0f, y, w, y, 0.5f);
        }
        g.setColour (colour (ZIRKColours::displayFrameColourId));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 0.5f);
        g.drawLine (1.0f, h / 2.0f, w - 1.0f, h / 2.0f, 0.5f);

        juce::Font font = theme != nullptr ? theme->getRegularFont().withHeight (0.016f * w) : juce::Font (0.016f * w);
        g.setFont (font);
        const float fs = (float) processor->getEngine().getSettings().sampleRate.load();
        const int ascent = (int) font.getAscent();
        for (int step = 0; step < 29; ++step)
        {
            // Steps 0 to 8 give 100 to 900 Hz, 9 to 17 give 1000 to 9000 and 18 to 28 give 10000
            // to 20000.
            const float f = step < 9 ? 100.0f * (float) (step + 1)
                            : step < 18 ? 1000.0f * (float) (step - 8) : 10000.0f + 1000.0f * (float) (step - 18);
            // The factor is 1 / ln 256, so the width spans eight octaves from fs / 512 to fs / 2,
            // the scale renderNow uses for its bins. At 48000 Hz the left edge is 93.75 Hz and
            // 1000 Hz lands at ln (10.667) * 0.1803 = 0.427 of the width. At 96000 Hz the 100 Hz
            // line gets a negative x and falls outside the image.
            const float x = w * std::log (f / fs * 512.0f) * 0.18033688f;
            const char* label = nullptr;
            switch ((int) f)
            {
                case 100: label = "100"; break;
                case 200: label = "200"; break;
                case 500: label = "500"; break;
                case 1000: label = "1k"; break;
                case 2000: label = "2k"; break;
                case 5000: label = "5k"; break;
                case 10000: label = "10k"; break;
                case 20000: label = "20k"; break;
                default: break;
            }
            if (label != nullptr)
            {
                g.setColour (colour (ZIRKColours::gridTextColourId));
                g.drawText (label, juce::Rectangle<int> ((int) (x - 15.0f), (int) (h - (float) ascent - 4.0f), 30, ascent + 2),
                            juce::Justification::centred);
            }
            g.setColour (lightened (colour (ZIRKColours::gridColourId), 0.8f));
            g.drawLine (x, 0.0f, x, h, 0.5f);
        }
        g.setColour (colour (ZIRKColours::gridTextColourId));
        const float textWidth = font.getStringWidthFloat ("+48dB");
        g.drawText ("+48dB", juce::Rectangle<int> ((int) (w - textWidth - 4.0f), 2, (int) textWidth, ascent + 2),
                    juce::Justification::centredRight);
    }

    const juce::ScopedLock sl (imageLock);
    backgroundImage = image;
}

bool ZIRKFilterDisplay::hasNewImage() const
{
    const juce::ScopedLock sl (imageLock);
    return newImageReady;
}

juce::Image ZIRKFilterDisplay::getRenderedImage() const
{
    const juce::ScopedLock sl (imageLock);
    return renderedImage;
}

std::vector<float> ZIRKFilterDisplay::getLastResponse() const
{
    const juce::ScopedLock sl (imageLock);
    return lastResponse;
}

bool ZIRKFilterDisplay::renderNow (bool force)
{
    if (! force && ! (isShowing() && getWidth() > 1 && getHeight() > 1))
        return false;
    if (processor == nullptr || ! processor->isInitialised() || editor == nullptr)
        return false;
    auto* params = processor->getEngine().getParamState();
    if (params == nullptr)
        return false;

    juce::Image canvas;
    {
        const juce::ScopedLock sl (imageLock);
        if (! backgroundImage.isValid())
            return false;
        // A deep copy keeps the stored background free of curves.
        canvas = backgroundImage.createCopy();
    }
    const int W = canvas.getWidth() - 6, H = canvas.getHeight() - 6;
    if (W <= 0 || H <= 0)
        return false;

    auto& settings = processor->getEngine().getSettings();
    const int rate = settings.sampleRate.load();
    if (rate != lastSampleRate)
        filterBlockReady = false;
    lastSampleRate = rate;
    if (! filterBlockReady)
    {
        filterBlock->init();
        fft = std::make_unique<juce::dsp::FFT> (fftOrder);
        filterBlockReady = true;
    }
    for (auto& f : filters->slots)
    {
        f.initFilter();
        f.prepareToPlay ((double) rate, (double) settings.a4Frequency);
    }

    std::fill (impulseLeft.begin(), impulseLeft.end(), 0.0f);
    std::fill (impulseRight.begin(), impulseRight.end(), 0.0f);
    // A single unit sample has magnitude 1 at every frequency, so with all slots off the curve is
    // flat at 0 dB. The filters write into these buffers, hence the refill for each rendering.
    impulseLeft[0] = impulseRight[0] = 1.0f;
    float* channels[2] = { impulseLeft.data(), impulseRight.data() };

    CZIRKFilterBlock::Environment env;
    env.sampleRate = (double) rate;
    env.a4 = (double) settings.a4Frequency;
    env.voiceCount = 1;
    // Each enabled slot filters the impulse once, in series. A forced re-initialisation run
    // only settles the slot and writes nothing, so it runs on silence: run on the impulse it
    // would leave the impulse's own response in the filter state for the real run.
    float silenceLeft[primingSamples] {}, silenceRight[primingSamples] {};
    float* silence[2] = { silenceLeft, silenceRight };
    for (int slot = 0; slot < 3; ++slot)
    {
        if (! isSlotOn (*params, slot))
            continue;
        const auto raw = CZIRKFilterBlock::readSlotValues (*params, slot);
        filterBlock->processFilter (nullptr, raw, env, slot, silence, 0, primingSamples, true, filters->slots, true);
        filterBlock->processFilter (nullptr, raw, env, slot, channels, 0, fftSize, true, filters->slots, false);
    }

    // Only the left response is transformed; the right buffer is there because processFilter is
    // given two channels.
    std::copy (impulseLeft.begin(), impulseLeft.end(), work.begin());
    std::fill (work.begin() + fftSize, work.end(), 0.0f);
    fft->performFrequencyOnlyForwardTransform (work.data());

    std::vector<float> levels ((size_t) W);
    juce::Path curve;
    juce::Graphics g (canvas);
    for (int k = 0; k < W; ++k)
    {
        // Column k reads bin 32 * 256^(k / W): 32 at the left edge, 512 in the middle and close to
        // fftSize / 2 = 8192 at the right. In a wide plot neighbouring columns on the left share a
        // bin.
        const int bin = juce::jlimit (0, fftSize / 2, (int) (32.0 * std::pow (256.0, (double) k / (double) W)));
        const float m = work[(size_t) bin];
        float level = -48.0f;
        // Zero has no finite logarithm, so such a bin keeps the -48 dB floor.
        if (m > 0.0f)
            level = juce::jlimit (-48.0f, 48.0f, juce::jmax (-100.0f, 20.0f * std::log10 (m)));
        levels[(size_t) k] = level;
        // The factor is 1 / 96 and maps -48..48 dB to 0..1: a magnitude of 1 is 0 dB, giving v =
        // 0.5 and mid-height, while 48 dB gives y = 3.
        const float v = (level + 48.0f) * 0.010416667f;
        const float x = (float) (k + 3), y = (float) (H + 3) - (float) H * v;
        if (k == 0)
            curve.startNewSubPath (3.0f, y);
        else
            curve.lineTo (x, y);

        // The gradient is radial, but on a strip one pixel wide it looks like a fade from clear at
        // the bottom to the full colour at the curve.
        g.setGradientFill (juce::ColourGradient (colours.fill.withAlpha (0.0f), x, (float) (H + 3), colours.fill, x, y, true));
        g.fillRect (juce::Rectangle<float> (x, y, 1.0f, (float) (H + 3) - y));
    }
    g.setColour (colours.curve);
    g.strokePath (curve, juce::PathStrokeType (curveThickness * screenRatioX, juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::butt));

    const juce::ScopedLock sl (imageLock);
    // Image, levels and flag change under one lock, so whoever sees newImageReady set finds the
    // matching image.
    renderedImage = canvas;
    lastResponse = std::move (levels);
    newImageReady = true;
    ++completedRenders;
    return true;
}

void ZIRKFilterDisplay::setAudioProcessor (ZIRKAudioProcessor* p)
{
    processor = p;
    rest.set (p != nullptr ? &p->getViewRest() : nullptr, *this);
}
