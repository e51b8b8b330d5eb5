#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"

#include <cmath>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
constexpr const char* bankSuffixes[] = { "OscA", "OscB", "OscC", "OscD" };
constexpr const char* parameterStems[] = { "m_fOscWTPos_", "m_fOscPhase_", "m_uWTFX_", "m_fWTFXVal_", "m_iNumOscs_", "m_bOscOnOff_" };
enum ParameterSlot { wtPosSlot, phaseSlot, wtfxTypeSlot, wtfxValueSlot, numOscsSlot, onOffSlot };

int wrapSample (double v)
{
    const int n = ZIRKOscilloscope::cycleLength;
    int k = (int) v % n;
    return k < 0 ? k + n : k;
}

// 255 - (255 - c) / 1.4 per channel.
juce::Colour brightenedForCounter (juce::Colour c)
{
    auto lift = [] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) (255.0f - (255.0f - (float) v) / 1.4f)); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}
} // namespace

ZIRKOscilloscope::ZIRKOscilloscope()
{
    setComponentID ("audioOscilloscope");
    pixelSelectionEnd = getWidth();
}

ZIRKOscilloscope::~ZIRKOscilloscope()
{
    stopTimer();
}

void ZIRKOscilloscope::startAutoUpdate (bool isEditor)
{
    startTimer (isEditor ? editorIntervalMs : panelIntervalMs);
}

void ZIRKOscilloscope::timerCallback()
{
    updateContent (false);
}

ZIRKLookAndFeel* ZIRKOscilloscope::getTheme() const
{
    if (editor != nullptr)
        return editor->getCurrentTheme();
    return processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
}

juce::Colour ZIRKOscilloscope::colour (int id) const
{
    return ZIRKAudioProcessorEditor::themeColour (getTheme(), id);
}

int ZIRKOscilloscope::getBankIndex() const
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return -1;
    const auto id = parent->getComponentID();
    for (int i = 0; i < 4; ++i)
        if (id == bankSuffixes[i])
            return i;
    if (id == "WTEditorView")
    {
        if (waveTableEditor != nullptr && editor != nullptr)
            if (auto* main = editor->getMainComponent())
                return juce::jlimit (0, 3, main->getEditedBank());
        return 0;
    }
    return -1;
}

bool ZIRKOscilloscope::canRender() const
{
    return getWidth() > 1 && getHeight() > 1 && processor != nullptr && processor->isInitialised()
           && ! processor->isEngineSuspendRequested();
}

float ZIRKOscilloscope::pixelScale() const
{
    return horizontalScale.load() * juce::Desktop::getInstance().getGlobalScaleFactor();
}

ZIRKOscilloscope::ParameterValues ZIRKOscilloscope::readParameters (int bank)
{
    if (bank != parameterBank)
    {
        auto& tree = processor->getParameterTree();
        for (size_t i = 0; i < parameters.size(); ++i)
            parameters[i] = tree.getRawParameterValue (juce::String (parameterStems[i]) + bankSuffixes[bank]);
        parameterBank = bank;
    }
    auto read = [this] (int slot, float fallback) { return parameters[(size_t) slot] != nullptr ? parameters[(size_t) slot]->load() : fallback; };

    ParameterValues v;
    v.position = read (wtPosSlot, 0.0f) / 100.0f;
    v.phase = read (phaseSlot, 0.0f) / 100.0f;
    v.wtfxType = (int) read (wtfxTypeSlot, 0.0f);
    v.wtfxAmount = read (wtfxValueSlot, 0.0f);
    v.silent = read (numOscsSlot, 1.0f) <= 0.0f || read (onOffSlot, 1.0f) != 1.0f;
    return v;
}

void ZIRKOscilloscope::ensureBackground()
{
    if (backgroundImage.isValid())
        return;
    lookAndFeelChanged();
    const auto screen = getScreenBounds();
    const float g = juce::Desktop::getInstance().getGlobalScaleFactor();
    backgroundImage = backgroundImage.rescaled (juce::jmax (1, juce::roundToInt ((float) screen.getWidth() * g)),
                                                juce::jmax (1, juce::roundToInt ((float) screen.getHeight() * g)),
                                                juce::Graphics::mediumResamplingQuality);
}

void ZIRKOscilloscope::updateContent (bool force)
{
    if (! force && ! isShowing())
        return;
    if (! canRender())
        return;
    if (force)
        perspectiveCacheValid = false;
    ensureBackground();

    const int bank = getBankIndex();
    if (bank < 0)
    {
        repaint();
        return;
    }

    auto& engine = processor->getEngine();
    auto& oscBank = engine.getPoly().getOscillatorBank (bank);
    auto table = oscBank.getWavetable();
    if (table == nullptr)
        return;

    if (isEditorMode())
    {
        const int count = table->getNumPositions();
        if (count > 0)
            displayedPosition.store ((float) juce::jlimit (0, count - 1, table->getSelectedPosition()));
        if (table->isBusy())
            return;
        const bool bankChanged = oscBank.takeOscilloscopeContentChanged();
        if (! (bankChanged || force || changed.load()))
            return;
        changed.store (true);
        phaseOffset.store (0.0f);
        lastWtfxType = 0;
        lastWtfxAmount = 0.0f;
        followingVoice = false;
        if (count <= 0 || ! fetchCycle (*table, (int) displayedPosition.load(), 0, 0.0f, cycleBuffer))
        {
            changed.store (false);
            return;
        }
        beginRender();
        drawGrid();
        if (drawSingleCycle (cycleBuffer, nullptr, 0.0f, false))
            finishRender();
        return;
    }

    if (table->isBusy())
        return;

    const int count = table->getNumPositions();
    auto params = readParameters (bank);
    if (count <= 0)
        params.position = params.phase = params.wtfxAmount = 0.0f, params.wtfxType = 0;

    const bool solo = oscBank.getDisplayFlag();
    const bool multi = table->isMultiSelect();
    // A selection left over from a longer table must not point past this one.
    const int last = juce::jmax (0, count - 1);
    const int selBegin = juce::jlimit (0, last, juce::jmin (table->getSelectionStart(), table->getSelectionEnd()));
    const int selEnd = juce::jlimit (0, last, juce::jmax (table->getSelectionStart(), table->getSelectionEnd()));
    const int current = juce::jlimit (0, last, table->getSelectedPosition());
    auto mapped = [&] (float fraction)
    {
        if (! solo)
            return (float) (count - 1) * fraction;
        return multi ? (float) selBegin + (float) (selEnd - selBegin) * fraction : (float) current;
    };

    auto& synth = engine.getPoly().getSynthesiser();
    const int newest = juce::jlimit (0, ZIRKSynthesiser::maxVoices - 1, synth.newestVoice.load());
    const bool voicePlaying = synth.isVoiceSounding (newest);
    float voicePhase = 0.0f, target;
    if (voicePlaying)
    {
        auto& poly = engine.getPoly();
        const float v = juce::jlimit (0.0f, 1.0f, poly.wtPosDisplay[bank * CZIRKPoly::maxVoices + newest].load());
        voicePhase = poly.phaseOffsetDisplay[bank * CZIRKPoly::maxVoices + newest].load();
        if (! std::isfinite (voicePhase))
            voicePhase = 0.0f;
        target = mapped (v);
    }
    else
        target = mapped (params.position);
    target = juce::jlimit (0.0f, (float) last, std::isfinite (target) ? target : 0.0f);

    if (oscBank.takeSoftChangeCommitted())
        perspectiveCacheValid = false;
    if (solo != lastSolo)
    {
        perspectiveCacheValid = false;
        lastSolo = solo;
    }
    const bool bankChanged = oscBank.takeOscilloscopeChanged();
    const float phase = voicePlaying ? voicePhase : params.phase;
    const bool due = bankChanged || params.wtfxType != lastWtfxType || params.wtfxAmount != lastWtfxAmount
                     || phase != phaseOffset.load() || force || target != displayedPosition.load() || changed.load()
                     || voicePlaying != followingVoice;
    if (! due)
        return;

    displayedPosition.store (target);
    phaseOffset.store (phase);
    followingVoice = voicePlaying;
    lastWtfxType = params.wtfxType;
    lastWtfxAmount = params.wtfxAmount;

    if (params.silent)
    {
        renderBlank();
        return;
    }
    if (count <= 0)
    {
        changed.store (false);
        return;
    }

    if (processor->getPerspectiveDisplay (bank) && count > 1)
    {
        beginRender();
        drawPerspective (bank, solo);
        finishRender();
        return;
    }

    const int index = (int) target;
    if (! fetchCycle (*table, index, params.wtfxType, params.wtfxAmount, cycleBuffer))
    {
        changed.store (false);
        return;
    }
    const bool hasNext = index < count - 1;
    if (hasNext && ! fetchCycle (*table, index + 1, params.wtfxType, params.wtfxAmount, nextBuffer))
    {
        changed.store (false);
        return;
    }
    beginRender();
    if (drawSingleCycle (cycleBuffer, hasNext ? &nextBuffer : nullptr, target - (float) index, solo))
    {
        drawCounter (count);
        finishRender();
    }
}

bool ZIRKOscilloscope::fetchCycle (CZIRKWaveTable& table, int position, int type, float amount, std::vector<float>& out)
{
    {
        // The audio thread only ever tries this lock, so holding it never makes it wait.
        const juce::ScopedLock sl (table.getLock());
        if (position < 0 || position >= table.getNumPositions())
            return false;
        const auto& cycle = table.getNaiveTable (position);
        if (cycle.size() != (size_t) cycleLength)
            return false;
        out.assign (cycle.begin(), cycle.end());
    }
    if (type != 0 && type != CZIRKWaveTableEffects::fmFromNextType)
        if (auto fn = CZIRKWaveTable::getWtfxFunction (type))
            fn (out.data(), amount);
    return true;
}

void ZIRKOscilloscope::renderBlank()
{
    const float s = pixelScale();
    const int w = juce::jmax (1, juce::roundToInt ((float) getWidth() * s));
    const int h = juce::jmax (1, juce::roundToInt ((float) getHeight() * s));
    // Rescaled to its own size an image comes back sharing its pixels: the next render would
    // draw into the background and a later blank would show that waveform again.
    baseImage = backgroundImage.rescaled (w, h, juce::Graphics::mediumResamplingQuality);
    if (baseImage.getPixelData() == backgroundImage.getPixelData())
        baseImage = backgroundImage.createCopy();
    counterText.clear();
    renderOverlay();
    repaint();
    snapshotImage = overlayImage.createCopy();
    changed.store (false);
}

void ZIRKOscilloscope::beginRender()
{
    const auto screen = getScreenBounds();
    horizontalScale.store (getWidth() > 0 ? (float) screen.getWidth() / (float) getWidth() : 1.0f);
    verticalScale.store (getHeight() > 0 ? (float) screen.getHeight() / (float) getHeight() : 1.0f);
    // The image has the component's size in physical pixels: a finished image is only scaled
    // by paint, never re-rendered there.
    const float g = juce::Desktop::getInstance().getGlobalScaleFactor();
    const int w = juce::jmax (1, juce::roundToInt ((float) juce::jmax (1, screen.getWidth()) * g));
    const int h = juce::jmax (1, juce::roundToInt ((float) juce::jmax (1, screen.getHeight()) * g));
    const auto fill = colour (ZIRKColours::displayBackgroundColourId);
    if (! baseImage.isValid() || baseImage.getWidth() != w || baseImage.getHeight() != h)
        baseImage = juce::Image (juce::Image::ARGB, w, h, false);
    baseImage.clear (baseImage.getBounds(), fill);
    if (! overlayImage.isValid() || overlayImage.getWidth() != w || overlayImage.getHeight() != h)
        overlayImage = juce::Image (juce::Image::ARGB, w, h, false);
    overlayImage.clear (overlayImage.getBounds(), fill);
    counterText.clear();
}

void ZIRKOscilloscope::finishRender()
{
    renderOverlay();
    snapshotImage = overlayImage.createCopy();
    changed.store (false);
    repaint();
}

void ZIRKOscilloscope::drawGrid()
{
    const int gridMode = processor->getWTEditorGridMode();
    if (gridMode < 1 || gridMode > 6)
        return;
    const float W = (float) baseImage.getWidth(), H = (float) baseImage.getHeight();
    const int n = 1 << (gridMode + 1);
    juce::Graphics g (baseImage);
    g.setColour (juce::Colour::fromFloatRGBA (0.5f, 0.7f, 0.5f, 0.25f));
    const float thickness = pixelScale();
    for (int i = 0; i <= n; ++i)
    {
        if (i > 0 && i < n)
        {
            const float x = W * (float) i / (float) n;
            g.drawLine (x, 0.02f * H, x, 0.96f * H + 0.02f * H, thickness);
        }
        const float y = H * ((float) i / (float) n) * 0.96f + 0.02f * H;
        g.drawLine (0.0f, y, W, y, thickness);
    }
}

bool ZIRKOscilloscope::drawSingleCycle (const std::vector<float>& cycle, const std::vector<float>* next, float weight,
                                        bool solo)
{
    const int W = baseImage.getWidth();
    const float H = (float) baseImage.getHeight();
    const float Z = H * 0.5f;
    const float top = 0.02f * H;
    const double samplesPerPixel = (double) cycleLength / (double) W;
    const double phaseStart = (double) cycleLength * (double) phaseOffset.load();

    juce::Path outline, fill;
    fill.startNewSubPath (0.0f, Z);
    for (int x = 0; x < W; ++x)
    {
        const int k = wrapSample (std::trunc ((double) x * samplesPerPixel + phaseStart));
        float s = cycle[(size_t) k];
        if (next != nullptr)
            s = (1.0f - weight) * s + weight * (*next)[(size_t) k];
        if (std::isnan (s))
            return false; // the changed flag stays set: the next tick tries again
        const float y = (Z - s * Z) * 0.96f + top;
        if (x == 0)
            outline.startNewSubPath (0.0f, y);
        else
            outline.lineTo ((float) x, y);
        fill.lineTo ((float) x, y);
    }
    fill.lineTo ((float) W, top + 0.96f * Z);
    fill.closeSubPath();

    juce::Graphics g (baseImage);
    const auto fillColour = colour (solo ? ZIRKColours::waveformSecondFillColourId : ZIRKColours::waveformFillColourId);
    juce::ColourGradient gradient (fillColour, 0.0f, H, fillColour, 0.0f, 0.0f, false);
    gradient.addColour (0.5, fillColour.withAlpha ((juce::uint8) 26));
    g.setGradientFill (gradient);
    g.fillPath (fill);
    g.setColour (colour (solo ? ZIRKColours::waveformSecondLineColourId : ZIRKColours::waveformLineColourId));
    g.strokePath (outline, juce::PathStrokeType (1.8f * pixelScale()));
    return true;
}

void ZIRKOscilloscope::drawPerspective (int bank, bool solo)
{
    auto& engine = processor->getEngine();
    auto& oscBank = engine.getPoly().getOscillatorBank (bank);
    auto table = oscBank.getWavetable();
    if (table == nullptr)
        return;

    int first = 0, last = 0;
    {
        const juce::ScopedLock sl (table->getLock());
        const int count = table->getNumPositions();
        if (count <= 0)
            return;
        const int top = count - 1;
        if (solo)
        {
            if (table->isMultiSelect())
            {
                first = juce::jlimit (0, top, juce::jmin (table->getSelectionStart(), table->getSelectionEnd()));
                last = juce::jlimit (0, top, juce::jmax (table->getSelectionStart(), table->getSelectionEnd()));
            }
            else
                first = last = juce::jlimit (0, top, table->getSelectedPosition());
        }
        else
            last = top;

        if (! perspectiveCacheValid)
        {
            stackCycles.resize ((size_t) (last - first + 1));
            for (int p = first; p <= last; ++p)
            {
                const auto& cycle = table->getNaiveTable (p);
                auto& copy = stackCycles[(size_t) (p - first)];
                if (cycle.size() == (size_t) cycleLength)
                    copy.assign (cycle.begin(), cycle.end());
                else
                    copy.assign ((size_t) cycleLength, 0.0f);
            }
        }
    }
    const int n = last - first + 1;
    if ((int) stackCycles.size() != n)
        perspectiveCacheValid = false;

    const float W = (float) baseImage.getWidth(), H = (float) baseImage.getHeight();
    const float Z = H * 0.5f, top = 0.02f * H;
    const float t = W * 0.2f;
    const int c = juce::jmax (1, (int) (n > 1 ? W - t : W));
    const double samplesPerPixel = (double) cycleLength / (double) c;
    const double phaseStart = (double) cycleLength * (double) phaseOffset.load();

    auto rowPath = [&] (float r, auto&& sampleAt)
    {
        const float xo = n > 1 ? t * r / (float) (n - 1) : 0.0f;
        const float yo = n > 1 ? Z - 0.4f * Z - (r / (float) (n - 1)) * 1.2f * Z : 0.0f;
        juce::Path path;
        for (int j = 0; j < c; ++j)
        {
            const int k = wrapSample (std::trunc ((double) j * samplesPerPixel + phaseStart));
            float s = sampleAt (k);
            if (! std::isfinite (s))
                s = 0.0f;
            const float y = ((Z + yo) * 0.96f + top - Z * s * 0.2f) * 0.96f + top;
            if (j == 0)
                path.startNewSubPath (xo, y);
            else
                path.lineTo ((float) j + xo, y);
        }
        return std::make_pair (path, yo);
    };

    juce::Graphics g (baseImage);
    const float thickness = 1.8f * pixelScale();
    if (perspectiveCacheValid && perspectiveCache.isValid() && perspectiveCache.getBounds() == baseImage.getBounds())
        g.drawImageAt (perspectiveCache, 0, 0);
    else
    {
        drawnStack.clear();
        const auto stackColour = colour (solo ? ZIRKColours::waveformSecondFillColourId : ZIRKColours::waveformFillColourId);
        g.setColour (stackColour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (stackColour.getAlpha() * 0.3f))));
        float lastYo = 0.0f;
        bool anyDrawn = false;
        for (int r = n - 1; r >= 0; --r)
        {
            const auto& cycle = stackCycles[(size_t) r];
            auto [path, yo] = rowPath ((float) r, [&cycle] (int k) { return cycle[(size_t) k]; });
            if (anyDrawn && r != 0 && std::abs (yo - lastYo) <= 4.0f)
                continue;
            g.strokePath (path, juce::PathStrokeType (thickness));
            drawnStack.push_back (first + r);
            lastYo = yo;
            anyDrawn = true;
        }
        perspectiveCacheValid = true;
        perspectiveCache = baseImage.createCopy();
    }

    // The voices' positions, or the displayed position while no voice plays.
    auto& poly = engine.getPoly();
    auto& synth = poly.getSynthesiser();
    const int voiceCount = juce::jlimit (1, CZIRKPoly::maxVoices, engine.getSettings().numberOfVoices.load());
    const float displayed = displayedPosition.load();
    const float fraction = displayed - std::floor (displayed);
    const float lineThickness = 1.8f * horizontalScale.load() * processor->getPluginScaleWidth();
    bool voiceDrawn = false;
    for (int i = voiceCount - 1; i >= -1; --i)
    {
        float r;
        if (i >= 0)
        {
            if (! synth.isVoiceSounding (i))
                continue;
            r = (float) (n - 1) * juce::jlimit (0.0f, 1.0f, poly.wtPosDisplay[bank * CZIRKPoly::maxVoices + i].load());
            voiceDrawn = true;
        }
        else
        {
            if (voiceDrawn)
                break;
            r = displayed - (float) first;
        }
        r = juce::jlimit (0.0f, (float) (n - 1), std::isfinite (r) ? r : 0.0f);
        const int lower = (int) r;
        const bool mix = r < (float) (n - 1);
        const auto& a = stackCycles[(size_t) lower];
        const auto& b = stackCycles[(size_t) juce::jmin (n - 1, lower + 1)];
        auto [path, yo] = rowPath (r, [&] (int k) { return mix ? (1.0f - fraction) * a[(size_t) k] + fraction * b[(size_t) k] : a[(size_t) k]; });
        juce::ignoreUnused (yo);

        juce::Colour lineColour;
        if (solo)
            lineColour = colour (ZIRKColours::waveformSecondLineColourId);
        else if (i < 0)
            lineColour = colour (ZIRKColours::waveformLineColourId);
        else
        {
            const float amount = (float) i / (float) voiceCount;
            const auto base = colour (ZIRKColours::waveformLineColourId);
            lineColour = base.overlaidWith ((base.getPerceivedBrightness() >= 0.5f ? juce::Colours::black : juce::Colours::white)
                                                .withAlpha (amount));
            const float darken = 1.0f / (1.0f + amount);
            lineColour = juce::Colour::fromFloatRGBA (lineColour.getFloatRed() * darken, lineColour.getFloatGreen() * darken,
                                                      lineColour.getFloatBlue() * darken, lineColour.getFloatAlpha());
        }
        g.setColour (lineColour);
        g.strokePath (path, juce::PathStrokeType (lineThickness));
    }

    drawCounter (oscBank.getWavetable() != nullptr ? oscBank.getWavetable()->getNumPositions() : n);
}

void ZIRKOscilloscope::drawCounter (int numPositions)
{
    const int W = baseImage.getWidth(), H = baseImage.getHeight();
    counterText = juce::String ((int) displayedPosition.load() + 1) + "/" + juce::String (numPositions);
    juce::Graphics g (baseImage);
    auto font = getTheme() != nullptr ? getTheme()->getRegularFont() : juce::Font();
    g.setFont (font.withHeight ((float) W * 0.053333335f));
    g.setColour (brightenedForCounter (colour (ZIRKColours::positionCursorColourId)));
    g.drawText (counterText, juce::Rectangle<int> (0, 0, W - 6, H - 3), juce::Justification::bottomRight, false);
}

juce::Colour ZIRKOscilloscope::getFrameColour() const
{
    const auto frame = colour (ZIRKColours::displayFrameColourId);
    bool edited = false;
    if (! isEditorMode() && editor != nullptr)
        if (auto* main = editor->getMainComponent())
            edited = main->getEditorTab() != nullptr && main->getEditedBank() == getBankIndex();
    if (edited)
        return frame;
    const float k = hover ? 0.625f : 0.5f;
    return juce::Colour::fromFloatRGBA (frame.getFloatRed() * k, frame.getFloatGreen() * k, frame.getFloatBlue() * k,
                                        frame.getFloatAlpha());
}

void ZIRKOscilloscope::renderOverlay()
{
    if (! canRender())
        return;
    if (! baseImage.isValid())
        return;
    if (! overlayImage.isValid() || overlayImage.getBounds() != baseImage.getBounds())
        overlayImage = baseImage.createCopy();

    const int W = baseImage.getWidth(), H = baseImage.getHeight();
    juce::Graphics g (overlayImage);
    g.drawImageAt (baseImage, 0, 0);
    const float thickness = pixelScale();
    g.setColour (getFrameColour());
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) (W - 1), (float) (H - 1)), thickness);

    auto* parent = getParentComponent();
    if (parent != nullptr && parent->getComponentID() == "WTEditorView" && getWidth() > 0 && getHeight() > 0)
    {
        const float x0 = (float) selectionStart / 2047.0f * (float) (W - 1);
        const float x1 = (float) selectionEnd / 2047.0f * (float) (W - 1);
        g.setColour (colour (ZIRKColours::displayFrameColourId));
        g.drawRect (juce::Rectangle<float> (x0, 0.0f, x1 - x0, (float) (H - 1)), thickness);
    }
}

void ZIRKOscilloscope::selectWholeCycle (bool noUpdate)
{
    if (! isEditorMode())
        return;
    pixelSelectionStart = 0;
    pixelSelectionEnd = getWidth();
    selectionStart = 0;
    selectionEnd = cycleLength - 1;
    if (! noUpdate)
        updateContent (true);
}

void ZIRKOscilloscope::setSampleSelection (int start, int end)
{
    selectionStart = juce::jlimit (0, cycleLength - 1, juce::jmin (start, end));
    selectionEnd = juce::jlimit (0, cycleLength - 1, juce::jmax (start, end));
    pixelSelectionStart = juce::roundToInt ((float) selectionStart / 2047.0f * (float) getWidth());
    pixelSelectionEnd = juce::roundToInt ((float) selectionEnd / 2047.0f * (float) getWidth());
}

void ZIRKOscilloscope::mouseMove (const juce::MouseEvent&)
{
    hover = true;
    renderOverlay();
    repaint();
}

void ZIRKOscilloscope::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    renderOverlay();
    repaint();
}

void ZIRKOscilloscope::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool suspended = processor != nullptr && processor->isEngineSuspendRequested();
    const juce::Image* image = nullptr;
    if (changed.load() && ! suspended)
        image = snapshotImage.isValid() ? &snapshotImage : &backgroundImage;
    else
    {
        if (! overlayImage.isValid() && baseImage.isValid())
            overlayImage = baseImage.createCopy();
        image = &overlayImage;
    }
    if (image->isValid())
        g.drawImage (*image, bounds, juce::RectanglePlacement::stretchToFit);
    else
        g.fillAll (colour (ZIRKColours::waveformBackgroundColourId));
}

void ZIRKOscilloscope::resized()
{
    if (processor != nullptr && getWidth() > 0)
        horizontalScale.store ((float) getScreenBounds().getWidth() / (float) getWidth());
    const auto screen = getScreenBounds();
    const int w = juce::jmax (1, screen.getWidth()), h = juce::jmax (1, screen.getHeight());
    if (backgroundImage.isValid())
        backgroundImage = backgroundImage.rescaled (w, h, juce::Graphics::lowResamplingQuality);
    if (overlayImage.isValid())
        overlayImage = overlayImage.rescaled (w, h, juce::Graphics::highResamplingQuality);
    perspectiveCacheValid = false;
    pixelSelectionEnd = getWidth();

    juce::WeakReference<ZIRKOscilloscope> safe (this);
    juce::Timer::callAfterDelay (50, [safe]
    {
        if (auto* self = safe.get())
            self->setChanged();
    });
}

void ZIRKOscilloscope::lookAndFeelChanged()
{
    backgroundImage = juce::Image (juce::Image::ARGB, 400, 500, true);
    backgroundImage.clear (backgroundImage.getBounds(), colour (ZIRKColours::waveformBackgroundColourId));
    changed.store (true);
    perspectiveCacheValid = false;
}

void ZIRKOscilloscope::setProcessor (ZIRKAudioProcessor* p)
{
    processor = p;
    rest.set (p != nullptr ? &p->getViewRest() : nullptr, *this);
}
