/*
 * Draws the spectrum of one wavetable position as two rows of bars, magnitude in the upper 64
 * percent and phase in the lower 36, and turns mouse gestures into edits of its bins. Mouse moves
 * and resizes raise a redraw flag; the timer then renders the part in view into an image, which
 * paint stretches over that area. Edits go the other way: a pointer position becomes a bin and a
 * value, copies of the selected positions' spectra are changed, and the editor component receives
 * them as a job. Until setReferences has supplied its objects, rendering and editing return early.
 */
#include "nebulor/editor/wavetable/ZIRKFreqDomainViewport.h"

#include <cmath>
#include <sstream>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/wavetable/ZIRKManualFreqdomainValueEditor.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

bool isPowerOfTwo (int b) noexcept
{
    // A power of two has a single bit set, so clearing the lowest one leaves zero: 8 & 7 is 0,
    // while 6 & 5 is 4.
    return b > 0 && (b & (b - 1)) == 0;
}

juce::String sixDigits (float v)
{
    // A stream's default format keeps six significant digits, so 0.123456789 reads 0.123457.
    std::ostringstream s;
    s << v;
    return s.str();
}
} // namespace

//==============================================================================
float ZIRKFreqDomainViewport::binLevel (std::complex<float> z)
{
    // Maps a magnitude to a bar height from 0 to 1: 20 times the natural logarithm, limited to
    // -192 to -16, scaled to 0 to 1 and cubed. A magnitude of 0.0055 gives about -104, then 0.5,
    // then 0.125. setBinLevel inverts this curve, so the constants of both must change together.
    float d = 20.0f * std::log (std::abs (z));
    // A magnitude of zero gives minus infinity, which becomes the floor and therefore level 0.
    if (std::isinf (d) || std::isnan (d))
        d = -192.0f;
    d = juce::jlimit (-192.0f, -16.0f, d);
    const float l = (d + 192.0f) / 176.0f;
    return l * l * l;
}

std::complex<float> ZIRKFreqDomainViewport::setBinLevel (float level, std::complex<float> z)
{
    const float old = binLevel (z);
    // An unchanged level returns the bin untouched, which also preserves magnitudes beyond the
    // scale: one above about 0.449 reads as 1 and survives a request for 1.
    if (old == level)
        return z;
    // Undoes binLevel: the cube root first, then the scale, where 8.8 is 176 / 20 and 9.6 is 192 /
    // 20. Level 0.125 gives c = 0.5 and exp (-5.2), about 0.0055. Level 0 has its own case because
    // the exponential would still leave exp (-9.6).
    const float c = std::pow (juce::jlimit (0.0f, 1.0f, level), 0.33333334f);
    const float magnitude = c == 0.0f ? 0.0f : std::exp (8.8f * c - 9.6f);
    // A silent bin has no angle of its own to keep.
    const float angle = old < 0.001f ? pi : std::arg (z);
    return { magnitude * std::cos (angle), magnitude * std::sin (angle) };
}

std::complex<float> ZIRKFreqDomainViewport::setBinPhase (float phase, std::complex<float> z)
{
    // Phase 0, 0.5 and 1 stand for the angles -pi, 0 and pi. The magnitude is kept, so a bin of
    // magnitude 0 stays 0 and cannot hold a phase.
    const float angle = juce::jlimit (0.0f, 1.0f, phase) * 2.0f * pi - pi;
    const float magnitude = std::abs (z);
    return { magnitude * std::cos (angle), magnitude * std::sin (angle) };
}

float ZIRKFreqDomainViewport::binPhase (std::complex<float> z)
{
    // Brings the angle back to 0 to 1. Both ends of that range are the same angle, so values close
    // to either end read as 0; the angle pi that setBinLevel gives a silent bin thus shows as
    // phase 0.
    const float q = std::arg (z) / (2.0f * pi) + 0.5f;
    return q < 0.001f || q > 0.95f ? 0.0f : q;
}

//==============================================================================
ZIRKFreqDomainViewport::ZIRKFreqDomainViewport()
    : image (juce::Image::ARGB, 400, 300, true)
{
    setName ("freqDomainViewport");
    // A plain placeholder that paint can show until updateContent has rendered the first picture.
    image.clear (image.getBounds(), juce::Colour::fromFloatRGBA (0.1f, 0.1f, 0.12f, 1.0f));
    setOpaque (true);
    // This calls resized at once, which does nothing yet because there is no parent viewport.
    setSize (1500, 100);
}

ZIRKFreqDomainViewport::~ZIRKFreqDomainViewport()
{
    stopTimer();
    binList.clear();
    image = {};
}

void ZIRKFreqDomainViewport::setReferences (ZIRKAudioProcessor* p, ZIRKAudioProcessorEditor* e,
                                            ZIRKWaveTableEditorComponent* c)
{
    processor = p;
    rest.set (p != nullptr ? &p->getViewRest() : nullptr, *this);
    pluginEditor = e;
    editorComponent = c;
    // Forces a setZoom on the next update even when the screen ratio is unchanged, since the width
    // also depends on the processor's scale.
    layoutPending = true;
    refresh = true;
}

juce::Viewport* ZIRKFreqDomainViewport::getHostViewport() const
{
    return findParentComponentOfClass<juce::Viewport>();
}

bool ZIRKFreqDomainViewport::hasReferences() const
{
    return processor != nullptr && editorComponent != nullptr && getHostViewport() != nullptr;
}

ZIRKLookAndFeel* ZIRKFreqDomainViewport::getTheme() const
{
    if (pluginEditor != nullptr)
        return pluginEditor->getCurrentTheme();
    return processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
}

juce::Colour ZIRKFreqDomainViewport::colour (int id) const
{
    return ZIRKAudioProcessorEditor::themeColour (getTheme(), id);
}

void ZIRKFreqDomainViewport::computeScale()
{
    auto* viewport = getHostViewport();
    if (viewport == nullptr || viewport->getWidth() == 0 || viewport->getHeight() == 0 || processor == nullptr)
        return;
    const auto screen = viewport->getScreenBounds();
    // Screen pixels per component unit. The picture is rendered in screen pixels, so barWidth and
    // pitch are image pixels, and dividing them by sx leads back to component units.
    sx = (float) screen.getWidth() / (float) viewport->getWidth();
    sy = (float) screen.getHeight() / (float) viewport->getHeight();
    // The negated comparison catches NaN as well as zero; both ratios serve as divisors elsewhere.
    if (! (sx > 0.0f))
        sx = 1.0f;
    if (! (sy > 0.0f))
        sy = 1.0f;
    const float scale = processor->getPluginScaleWidth();
    barWidth = scale * (float) zoom * sx;
    spacing = scale;
    // One bin's width including the gap on both sides of its bar. With scale 1, zoom 8 and sx 2,
    // barWidth is 16 and pitch is 20.
    pitch = 2.0f * spacing * sx + barWidth;
}

void ZIRKFreqDomainViewport::setZoom (int z)
{
    auto* viewport = getHostViewport();
    if (editorComponent == nullptr || processor == nullptr || viewport == nullptr || viewport->getWidth() == 0)
        return;
    zoom = z;
    computeScale();
    // Room for 1023 bins and 50 spare image pixels: pitch 20 and sx 2 give 20510 / 2 = 10255
    // units. A changed size leads through resized to the redraw flag.
    const int width = (int) ((float) (int) (1023.0f * pitch + 50.0f) / sx);
    // The height the viewport can show, not the part of the old height it shows now.
    setBounds (getX(), getY(), width, viewport->getMaximumVisibleHeight());
}

int ZIRKFreqDomainViewport::getBinAtX (int x) const
{
    auto* viewport = getHostViewport();
    const float viewX = viewport != nullptr ? (float) viewport->getViewPositionX() : 0.0f;
    // The picture starts with a whole bin at the left edge of the view, so the part of a pitch
    // scrolled past is taken off first. At sx 1, pitch 10 and view position 25 the offset is 5,
    // and x = 25 gives i = 2, which is bin 3, the first one drawn.
    const float offset = viewX - (float) (int) (viewX / pitch) * pitch;
    const int i = (int) ((float) (int) ((float) x - offset) * sx / pitch);
    return i < 0 ? 1 : std::min (i + 1, lastBin);
}

std::shared_ptr<CZIRKWaveTable> ZIRKFreqDomainViewport::currentTable() const
{
    if (editorComponent == nullptr)
        return {};
    // The shared pointer keeps the table alive for as long as the caller works with it.
    auto* bank = editorComponent->getEditedOscillatorBank();
    return bank != nullptr ? bank->getWavetable() : nullptr;
}

std::vector<int> ZIRKFreqDomainViewport::selectedPositions (CZIRKWaveTable& table) const
{
    std::vector<int> list;
    const int count = table.getNumPositions();
    const int first = table.isMultiSelect() ? table.getSelectionStart() : table.getSelectedPosition();
    const int last = table.isMultiSelect() ? table.getSelectionEnd() : table.getSelectedPosition();
    // Limits the range to existing positions, so the list may be empty. It is in ascending order,
    // and editBins relies on getting the same order as the snapshot taken in mouseDown.
    for (int p = std::max (0, first); p <= std::min (last, count - 1); ++p)
        list.push_back (p);
    return list;
}

bool ZIRKFreqDomainViewport::clipMode() const
{
    return processor != nullptr && processor->getWTEditorBinMode() == 0;
}

//==============================================================================
void ZIRKFreqDomainViewport::updateContent (bool force)
{
    if (! force && ! isShowing())
        return;
    if (getWidth() <= 1 || getHeight() <= 1 || ! hasReferences())
        return;
    auto* bank = editorComponent->getEditedOscillatorBank();
    if (bank == nullptr)
        return;
    // The bank's change flag is asked last, so a forced or already requested pass does not take
    // it.
    if (! force && ! refresh.load() && ! bank->takeFreqDomainViewChanged())
        return;

    // Cleared before the work, so a request raised during it, such as the one from resized when
    // setZoom changes the size, leads to another pass.
    refresh = false;
    auto* viewport = getHostViewport();
    const auto screen = viewport->getScreenBounds();
    const float ratio = viewport->getWidth() > 0 ? (float) screen.getWidth() / (float) viewport->getWidth() : 1.0f;
    // The ratio changes when the editor is scaled on screen; the component's width was computed
    // from the old one and has to be redone.
    if (layoutPending || ! juce::approximatelyEqual (sx, ratio))
    {
        setZoom (zoom);
        layoutPending = false;
    }

    auto table = bank->getWavetable();
    // A return here leaves the previous picture on show.
    if (table == nullptr || table->isBusy() || table->getNumPositions() == 0)
        return;

    const auto visible = viewport->getViewArea();
    const int W = std::max (1, (int) ((float) visible.getWidth() * sx));
    const int H = std::max (1, (int) ((float) visible.getHeight() * sy));
    // The image is not cleared on creation because fillAll covers it; a side of at least 1 keeps
    // it valid.
    juce::Image next (juce::Image::ARGB, W, H, false);
    juce::Graphics g (next);
    g.fillAll (colour (ZIRKColours::freqDomainBackgroundColourId));

    computeScale();
    const float h = (float) H;
    // getAreaBorder and phaseValueAt read this height, so the mouse code works with the picture
    // last rendered.
    imageHeight = h;
    magnitudeTop = 0.0f;
    magnitudeBottom = phaseTop = 0.64f * h;
    phaseBottom = h;
    const float viewX = (float) visible.getX();
    // Bin 0 is never drawn, hence the + 1: view position 25 with pitch 10 starts at bin 3.
    const int first = (int) (viewX / pitch) + 1;
    const int last = std::min ((int) ((viewX + (float) W) / pitch), lastBin);

    int p = editorComponent->getWtPos();
    if (p >= table->getNumPositions())
        p = table->getNumPositions() - 1;
    std::vector<std::complex<float>> spectrum;
    {
        // The lock is held only for copying the spectrum, not while drawing.
        const juce::ScopedLock sl (table->getLock());
        spectrum = table->getFreqDomainBuffer (std::max (0, p));
    }
    // Ensures that every bin index used below exists, whatever size the table returned; added bins
    // are silent.
    spectrum.resize ((size_t) CZIRKWaveTable::cycleLength);

    const float line = processor->getPluginScaleWidth();
    const float area = 0.64f * h;
    for (int b = first; b <= last; ++b)
    {
        const float X = (float) (b - first) * pitch;
        g.setColour (colour (b == hoveredBin ? ZIRKColours::freqDomainBinHighlightColourId
                                             : ZIRKColours::freqDomainBinColourId));
        g.drawRect (juce::Rectangle<float> (X, 0.0f, pitch, area), line);
        g.drawRect (juce::Rectangle<float> (X, area, pitch, 0.36f * h), line);
        // Bins 1, 2, 4, 8 and so on, the octaves of the fundamental, get a backdrop. It goes in
        // before the value bars, which would otherwise be hidden.
        if (isPowerOfTwo (b))
        {
            g.setColour (colour (ZIRKColours::freqDomainFill1ColourId));
            g.fillRect (juce::Rectangle<float> (X + spacing, 0.0f, barWidth, area));
            g.fillRect (juce::Rectangle<float> (X + spacing, area, barWidth, 0.36f * h));
        }
        const float m = area * binLevel (spectrum[(size_t) b]);
        if (! std::isnan (m))
        {
            g.setColour (colour (ZIRKColours::freqDomainFill2ColourId));
            g.fillRect (juce::Rectangle<float> (X + spacing, area - m, barWidth, m));
        }
        // The angle of a practically silent bin means nothing, so its phase bar is left out.
        if (m > 0.01f)
        {
            const float q = 0.36f * h * binPhase (spectrum[(size_t) b]);
            if (! std::isnan (q))
            {
                g.setColour (colour (ZIRKColours::freqDomainFill3ColourId));
                g.fillRect (juce::Rectangle<float> (X + spacing, h - q, barWidth, q));
            }
        }
    }
    // The finished picture replaces the old one in a single step, after all early returns.
    image = next;
    repaint();
}

void ZIRKFreqDomainViewport::paint (juce::Graphics& g)
{
    auto* viewport = getHostViewport();
    const auto area = viewport != nullptr ? viewport->getViewArea() : getLocalBounds();
    if (! g.getClipBounds().intersects (area))
        return;
    // The image holds just the visible part, so it is placed at the view area and not at the
    // component's origin, and scaled from screen pixels to component units.
    g.drawImage (image, area.toFloat(), juce::RectanglePlacement::stretchToFit);
}

void ZIRKFreqDomainViewport::resized()
{
    if (! hasReferences())
        return;
    computeScale();
    refresh = true;
}

void ZIRKFreqDomainViewport::timerCallback()
{
    if (processor != nullptr && processor->isInitialised())
        updateContent (false);
}

//==============================================================================
float ZIRKFreqDomainViewport::getAreaBorder() const
{
    // The line between magnitude and phase in component units, the unit of mouse positions; an
    // image height of 600 with sy 2 gives 192.
    return 0.64f * imageHeight / sy;
}

float ZIRKFreqDomainViewport::magnitudeValueAt (float y) const
{
    // With the border at 192, y = 48 gives 0.75. Values under 0.08, and positions below the
    // border, snap to 0, so a bin can be silenced without hitting the exact edge.
    const float a = getAreaBorder();
    const float v = a > 0.0f ? (a - y) / a : 0.0f;
    return v < 0.08f ? 0.0f : v;
}

float ZIRKFreqDomainViewport::phaseValueAt (float y) const
{
    // 2.7777777 is 1 / 0.36, the share of the phase area. At height 300 it spans 192 to 300, and y
    // = 246 gives 0.5. The upper limit of 0.94 stays under the 0.95 from which binPhase reads 0,
    // so a bar dragged to the top does not collapse.
    const float b = imageHeight / sy;
    const float v = b > 0.0f ? (b - y) * (2.7777777f / b) : 0.0f;
    return v > 0.94f ? 0.94f : v < 0.06f ? 0.0f : v;
}

void ZIRKFreqDomainViewport::mouseMove (const juce::MouseEvent& e)
{
    hoveredBin = juce::approximatelyEqual (e.position.y, getAreaBorder()) ? -1 : getBinAtX (e.x);
    refresh = true;
}

void ZIRKFreqDomainViewport::mouseExit (const juce::MouseEvent&)
{
    hoveredBin = -1;
}

void ZIRKFreqDomainViewport::mouseDown (const juce::MouseEvent& e)
{
    const int b = getBinAtX (e.x);
    if (editorComponent == nullptr || processor == nullptr)
        return;
    pressBin = b;
    pressY = e.position.y;
    auto table = currentTable();
    const int editMode = processor->getWTEditorBinEditMode();
    if (editMode == 4 || editMode == 5)
    {
        // Drag & Shift and Drag & Stretch compute each step from the spectra as they were at the
        // press. The snapshot must therefore be taken before the first setMagnitude or setPhase
        // below; without it, successive steps would add up.
        binList.clear();
        if (table != nullptr)
        {
            const juce::ScopedLock sl (table->getLock());
            for (int p : selectedPositions (*table))
                binList.push_back ({ p, table->getFreqDomainBuffer (p) });
        }
    }

    // Checked before the left button, because on macOS a ctrl-click counts as both and would
    // otherwise edit the bin.
    if (e.mods.isPopupMenu())
    {
        float level = 0.0f, phase = 0.0f;
        if (table != nullptr && table->getNumPositions() > 0)
        {
            const juce::ScopedLock sl (table->getLock());
            const int p = juce::jlimit (0, table->getNumPositions() - 1, editorComponent->getWtPos());
            const auto z = table->getFreqDomainBuffer (p)[(size_t) b];
            level = binLevel (z);
            phase = binPhase (z);
        }
        auto menu = buildMenu (b, level, phase);
        const float y = pressY;
        // The call returns at once and the menu answers later. The safe pointer turns null if this
        // view has been deleted by then, and the captured values still describe the bin that was
        // clicked.
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                            [safe = juce::Component::SafePointer<ZIRKFreqDomainViewport> (this), b, level, phase, y] (int result)
                            {
                                if (safe != nullptr)
                                    safe->handleMenuResult (result, b, level, phase, y);
                            });
        return;
    }

    if (e.mods.isLeftButtonDown())
    {
        const float a = getAreaBorder();
        if (pressY < a)
            setMagnitude (b, magnitudeValueAt (pressY));
        else if (pressY > a)
            setPhase (b, phaseValueAt (pressY));
    }
}

void ZIRKFreqDomainViewport::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    // Keeps a drag that leaves the view on its nearest edge; the inner maximum gives jlimit a
    // valid range for an empty view.
    const float x = juce::jlimit (0.0f, (float) std::max (0, getWidth() - 1), e.position.x);
    const float y = juce::jlimit (0.0f, (float) std::max (0, getHeight() - 1), e.position.y);
    const int b = getBinAtX ((int) x);
    const float a = getAreaBorder();
    // The area of the press decides, not the current one, so a magnitude drag that crosses the
    // border goes on editing magnitude, with value 0.
    if (pressY < a)
        setMagnitude (b, magnitudeValueAt (y));
    else if (pressY > a)
        setPhase (b, phaseValueAt (y));
}

void ZIRKFreqDomainViewport::mouseDoubleClick (const juce::MouseEvent& e)
{
    const int b = getBinAtX (e.x);
    const float a = getAreaBorder();
    if (e.position.y < a)
        setMagnitude (b, 0.0f);
    else if (e.position.y > a)
        setPhase (b, 0.0f);
}

juce::PopupMenu ZIRKFreqDomainViewport::buildMenu (int b, float level, float phase) const
{
    const int binMode = processor != nullptr ? processor->getWTEditorBinMode() : 0;
    const int editMode = processor != nullptr ? processor->getWTEditorBinEditMode() : 0;
    juce::PopupMenu menu;
    if (auto* theme = getTheme())
        menu.setLookAndFeel (theme);
    menu.addSectionHeader ("Bin (harmonics) data");
    menu.addItem (1, "Bin number: " + juce::String (b), false);
    menu.addItem (2, "Cur. magnitude value: " + sixDigits (level), false);
    menu.addItem (3, "Cur. phase value: " + sixDigits (phase), false);
    menu.addItem (4, "Type in values");
    menu.addSeparator();
    menu.addSectionHeader ("Clip mode");
    juce::PopupMenu clip;
    // Ids 11 and 12 are the bin mode plus 11, and 14 to 19 the edit mode plus 14; handleMenuResult
    // subtracts the same offsets, so the numbers and the order of names must stay in step with it.
    clip.addItem (11, "Clip", true, binMode == 0);
    clip.addItem (12, "Normalize", true, binMode == 1);
    menu.addSubMenu ("Clip mode types", clip);
    menu.addSeparator();
    menu.addSectionHeader ("Edit mode");
    juce::PopupMenu edit;
    const char* names[] = { "Single bin", "Every 2nd", "Every third", "Pile", "Drag & Shift", "Drag & Stretch" };
    for (int i = 0; i < 6; ++i)
        edit.addItem (14 + i, names[i], true, editMode == i);
    menu.addSubMenu ("Edit mode types", edit);
    menu.addSeparator();
    menu.addSectionHeader ("Filter");
    juce::PopupMenu filter;
    filter.addItem (20, "Clear on left (high pass filter)");
    filter.addItem (21, "Clear on right (low pass filter)");
    menu.addSubMenu ("Filter types", filter);
    return menu;
}

//==============================================================================
void ZIRKFreqDomainViewport::setMagnitude (int bin, float value)
{
    editBins (bin, value, true);
}

void ZIRKFreqDomainViewport::setPhase (int bin, float value)
{
    editBins (bin, value, false);
}

void ZIRKFreqDomainViewport::editBins (int b, float v, bool magnitude)
{
    if (editorComponent == nullptr || processor == nullptr)
        return;
    auto table = currentTable();
    if (table == nullptr)
        return;
    // Bin 0, the constant part, is kept out of reach of mouse edits.
    b = juce::jlimit (1, lastBin, b);
    const int mode = processor->getWTEditorBinEditMode();
    auto set = [magnitude] (std::vector<std::complex<float>>& out, int k, float t)
    {
        out[(size_t) k] = magnitude ? setBinLevel (t, out[(size_t) k]) : setBinPhase (t, out[(size_t) k]);
    };

    ZIRKWaveTableEditorComponent::FreqDomainBinList list;
    const auto positions = selectedPositions (*table);
    for (size_t i = 0; i < positions.size(); ++i)
    {
        std::vector<std::complex<float>> out;
        {
            const juce::ScopedLock sl (table->getLock());
            out = table->getFreqDomainBuffer (positions[i]);
        }
        out.resize ((size_t) CZIRKWaveTable::cycleLength);
        switch (mode)
        {
            case 0: set (out, b, v); break;
            case 1:
            case 2:
                for (int j = 0; j <= 1023 - b; ++j)
                {
                    // Spreads the value over the harmonics above b, fading as it goes. Every 2nd
                    // writes j = 0, 2, 4 and every third j = 0, 3, 6, and both give v, 2/3 v, 1/2
                    // v there. Bins whose share is 0.001 or less keep their content.
                    const float t = 2.0f * v / ((mode == 1 ? 0.5f : 0.33333334f) * (float) j + 2.0f);
                    if (t > 0.001f && j % (mode == 1 ? 2 : 3) == 0)
                        set (out, b + j, t);
                }
                break;
            case 3:
                for (int j = 0; j <= 9; ++j)
                {
                    // The same fade on both sides of b: v at the centre, 2/3 v one bin away, 2/11
                    // v nine bins away. The index checks stop the pile at bins 1 and 1023.
                    const float t = 2.0f * v / (float) (j + 2);
                    if (t > 0.05f)
                    {
                        if (b + j < 1024)
                            set (out, b + j, t);
                        if (b - j > 0)
                            set (out, b - j, t);
                    }
                }
                break;
            case 4:
            case 5:
            {
                // The snapshot is matched by index to the selected positions; a position without a
                // complete one is left out of the job.
                if (i >= binList.size())
                    continue;
                const auto& snap = binList[i].bins;
                if (snap.size() < 1024)
                    continue;
                if (mode == 4)
                {
                    for (int k = 1; k <= 1023; ++k)
                    {
                        // Shifts the whole spectrum by the distance dragged, whatever v is.
                        // Pressed on 10 and dragged to 15, bin 15 takes old bin 10, and bins 1 to
                        // 5 have no source and fall silent.
                        const int from = k + (pressBin - b);
                        out[(size_t) k] = from >= 1 && from <= 1023 ? snap[(size_t) from] : std::complex<float> {};
                    }
                }
                else if (b == pressBin)
                {
                    for (int k = 1; k <= 1023; ++k)
                        out[(size_t) k] = snap[(size_t) k];
                }
                else
                {
                    for (int k = 1; k <= 1023; ++k)
                        out[(size_t) k] = {};
                    const float d = (float) (b - pressBin) / 8.0f;
                    // Eight bins to the right give d = 1 and f = 2, so bin k moves to 2k; eight to
                    // the left give d = -1 and f = 0.5. Bins were cleared first, so stretching
                    // leaves silent gaps. When squeezing, several bins share a target and the
                    // highest k wins; targets outside 1 to 1023 are dropped.
                    const float f = b >= pressBin ? d + 1.0f : std::abs (1.0f / (d - 1.0f));
                    for (int k = 1; k <= 1023; ++k)
                    {
                        const int n = (int) ((float) k * f);
                        if (n >= 1 && n <= 1023)
                            out[(size_t) n] = snap[(size_t) k];
                    }
                }
                break;
            }
            default: break;
        }
        list.push_back ({ positions[i], std::move (out) });
    }
    // Up to here only copies were changed; the editor component takes them over together with the
    // clip or normalize choice.
    editorComponent->startFreqDomainJob (std::move (list), clipMode());
}

//==============================================================================
void ZIRKFreqDomainViewport::handleMenuResult (int result, int b, float level, float phase, float y)
{
    if (editorComponent == nullptr || processor == nullptr)
        return;
    switch (result)
    {
        case 4: showValueEditor (b, level, phase); break;
        case 11:
        case 12:
            editorComponent->setBinMode (result - 11);
            editorComponent->updateAll (true);
            break;
        case 14: case 15: case 16: case 17: case 18: case 19:
            editorComponent->setBinEditMode (result - 14);
            editorComponent->updateAll (true);
            break;
        case 20:
        case 21:
        {
            auto table = currentTable();
            if (table == nullptr)
                return;
            // A right-click in the magnitude area clears level and phase, one in the phase area
            // resets the phase alone.
            const bool magnitudeArea = y < getAreaBorder();
            ZIRKWaveTableEditorComponent::FreqDomainBinList list;
            for (int p : selectedPositions (*table))
            {
                std::vector<std::complex<float>> out;
                {
                    const juce::ScopedLock sl (table->getLock());
                    out = table->getFreqDomainBuffer (p);
                }
                out.resize ((size_t) CZIRKWaveTable::cycleLength);
                // The clicked bin itself survives: for b = 5 the high pass clears bins 0 to 4 and
                // the low pass 6 to 1023.
                const int from = result == 20 ? 0 : b + 1;
                const int to = result == 20 ? b - 1 : 1023;
                for (int k = from; k <= to; ++k)
                {
                    out[(size_t) k] = setBinPhase (0.0f, out[(size_t) k]);
                    if (magnitudeArea)
                        out[(size_t) k] = setBinLevel (0.0f, out[(size_t) k]);
                }
                list.push_back ({ p, std::move (out) });
            }
            editorComponent->startFreqDomainJob (std::move (list), clipMode());
            break;
        }
        default: break;
    }
}

void ZIRKFreqDomainViewport::showValueEditor (int b, float level, float phase)
{
    auto* main = pluginEditor != nullptr ? pluginEditor->getMainComponent() : nullptr;
    if (main == nullptr || processor == nullptr)
        return;
    auto valueEditor = std::make_unique<ZIRKManualFreqdomainValueEditor> (processor, editorComponent, b);
    if (auto* theme = getTheme())
        valueEditor->setLookAndFeel (theme);
    valueEditor->setSize ((int) (300.0f * processor->getPluginScaleWidth()), (int) (60.0f * processor->getPluginScaleHeight()));
    valueEditor->setOpaque (true);
    valueEditor->setMagnitudeText (juce::String (level));
    valueEditor->setPhaseText (juce::String (phase));
    const float w = pitch / sx;
    // The column of bin b in component units: with pitch 20 and sx 2, bin 5 starts at x = 40 and
    // is 10 wide.
    const juce::Rectangle<int> at ((int) ((float) (b - 1) * pitch / sx), -getHeight() / 2, std::max (1, (int) w), getHeight());
    // The call-out box takes ownership of the value editor; the area is converted because the box
    // is placed in the main component's coordinates.
    juce::CallOutBox::launchAsynchronously (std::move (valueEditor), main->getLocalArea (this, at), main);
}
