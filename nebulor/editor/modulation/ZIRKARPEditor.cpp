/*
 * Draws an arpeggiator pattern into an off-screen image and turns mouse gestures and dropped MIDI
 * files into changes of that pattern. The geometry is the shared base: drawing uses its image
 * pixels directly, while hit tests divide by sx and sy to get back to component units. Rendering
 * fills the image and clears the dirty flag, and painting just copies the finished image. Presses
 * and drags do not redraw the grid themselves; a new image follows from the timer, once the
 * audio-side pattern reports a change, or from a forced update.
 */
#include "nebulor/editor/modulation/ZIRKARPEditor.h"

#include <cmath>
#include <memory>

#include <juce_audio_basics/juce_audio_basics.h>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/engine/ZIRKARPData.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
juce::Colour colourOf (ZIRKAudioProcessor* processor, int id)
{
    return ZIRKAudioProcessorEditor::themeColour (processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr, id);
}

bool isMidiFileName (const juce::String& path)
{
    return path.endsWithIgnoreCase (".mid");
}
} // namespace

ZIRKARPEditor::ZIRKARPEditor (ZIRKAudioProcessor* processor, ZIRKARPData* data, ZIRKARPData* dataAudio)
    : m_processor (processor), m_data (data), m_dataAudio (dataAudio)
{
    setOpaque (true);
    m_bNeedsRender = true;
}

ZIRKARPEditor::~ZIRKARPEditor()
{
    stopTimer();
    m_gridImage = {};
}

// Margins are 2% of the width and 5% of the height on each side, in screen pixels. A component 800
// wide shown at 1200 gives sx = 1.5, mx = 24 and gw = 1152; 24 / 1.5 = 16 is the same margin in
// component units. The image size and n are at least 1, so column() never divides by 0.
ZIRKARPEditor::Geometry ZIRKARPEditor::computeGeometry() const
{
    Geometry g;
    const auto screen = getScreenBounds();
    g.imageW = juce::jmax (1, screen.getWidth());
    g.imageH = juce::jmax (1, screen.getHeight());
    g.sx = getWidth() > 0 ? (float) screen.getWidth() / (float) getWidth() : 1.0f;
    g.sy = getHeight() > 0 ? (float) screen.getHeight() / (float) getHeight() : 1.0f;
    const float w = (float) screen.getWidth(), h = (float) screen.getHeight();
    g.mx = 0.02f * w;
    g.my = 0.05f * h;
    g.gh = h - 2.0f * g.my;
    g.gw = w - 2.0f * g.mx;
    g.n = m_data != nullptr ? juce::jmax (1, m_data->getNumSteps()) : 1;
    return g;
}

// With 4 steps in a grid 768 units wide behind a margin of 16, x = 400 gives (400 - 16) / 768 * 4
// = 2, the third column. The grid's right edge gives 4 and so returns -1.
int ZIRKARPEditor::stepAtX (float x) const
{
    const auto g = computeGeometry();
    if (g.gw <= 0.0f)
        return -1;
    // Floor, not truncation: a press in the left margin is left of the first column, not in it.
    const auto column = (int) std::floor (((float) juce::roundToInt (x) - g.mx / g.sx) / (g.gw / g.sx) * (float) g.n);
    return column >= 0 && column < g.n ? column : -1;
}

// Not clamped: positions above the grid give less than 0 and those below it more than 1, so
// callers must check the range. A grid without height gives -1, which the edits in mouseDown
// reject.
float ZIRKARPEditor::gridFraction (float y) const
{
    const auto g = computeGeometry();
    return g.gh > 0.0f ? (y - g.my / g.sy) / (g.gh / g.sy) : -1.0f;
}

float ZIRKARPEditor::parameterValue (const char* id) const
{
    if (m_processor == nullptr)
        return 0.0f;
    auto* value = m_processor->getParameterTree().getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

juce::String ZIRKARPEditor::getDurationText() const
{
    const int n = m_data != nullptr ? m_data->getNumSteps() : 0;
    if (parameterValue ("m_bARPSynch") == 0.0f)
    {
        const double h = 0.001 * (double) parameterValue ("m_fARPSpeed");
        return juce::String ((juce::int64) ((double) n * h * 1000.0)) + " ms";
    }
    // The tempo cancels out when length is divided by h, which leaves n * factor rounded to a
    // whole beat: 4 steps of 0.25 at 120 bpm give h = 0.125 and length = 0.125, so 1 beat.
    double factor = 0.0, bpm = 120.0;
    if (m_processor != nullptr)
    {
        auto& settings = m_processor->getEngine().getSettings();
        factor = settings.getTimeBeatsFactor ((int) parameterValue ("m_uARPTimeBeats"));
        bpm = settings.tempoBpm.load();
    }
    if (bpm < 3.0)
        bpm = 120.0;
    // n steps of f beats each, in beats; with no division the length is 0 beats.
    const double h = factor * 60000.0 / bpm * 0.001;
    const double length = (double) n * factor * h;
    return juce::String (h > 0.0 ? (juce::int64) (length / h + 0.5) : (juce::int64) 0) + " beats";
}

// Forcing skips the visibility and dirty checks but not the first guard, because render uses both
// patterns unchecked. An unforced call on a hidden grid leaves the flag set, so a later tick
// catches up once the grid shows.
void ZIRKARPEditor::updateContent (bool force)
{
    if (m_data == nullptr || m_dataAudio == nullptr || getWidth() <= 1 || getHeight() <= 1)
        return;
    if (! force && ! (isShowing() && m_bNeedsRender))
        return;
    render();
}

// Works in image pixels. Drawing order is stacking order: background, playing step, each velocity
// bar with its note block on top, then the frame and grid lines, so no block hides them.
void ZIRKARPEditor::render()
{
    const auto geo = computeGeometry();
    m_fImageScaleW = geo.sx;
    m_fImageScaleH = geo.sy;
    m_fMarginLeft = geo.mx;
    m_fMarginTop = geo.my;
    m_fDrawWidth = geo.gw;
    m_fDrawHeight = geo.gh;

    auto* theme = m_processor != nullptr ? m_processor->getCurrentZIRKLookAndFeel() : nullptr;
    juce::Font font = theme != nullptr ? theme->getRegularFont() : juce::Font();
    font.setHeight (juce::jmax (1.0f, 0.016f * geo.gw));

    const float p = m_processor != nullptr ? m_processor->getPluginScaleWidth() : 1.0f;
    const float d = 2.0f * p * geo.sx;
    const float mx = geo.mx, my = geo.my, gw = geo.gw, gh = geo.gh;
    const int n = geo.n;
    const float c = geo.column(), r = geo.row();

    m_gridImage = juce::Image (juce::Image::RGB, geo.imageW, geo.imageH, false);
    juce::Graphics g (m_gridImage);
    g.fillAll (colourOf (m_processor, ZIRKColours::displayBackgroundColourId));
    g.setFont (font);

    const int playing = m_dataAudio->getCurrentStep();
    if (playing >= 0 && playing < n)
    {
        g.setColour (colourOf (m_processor, ZIRKColours::arpEditorLineColourId));
        g.fillRect (mx + (float) playing * c + d, my + d, c - 2.0f * d, gh - 2.0f * d);
    }

    // Spans the whole grid rather than one bar, so a bar's colours depend on where it lies in the
    // grid.
    const juce::ColourGradient velocityGradient (colourOf (m_processor, ZIRKColours::arpEditorGradientBottomColourId), mx,
                                                 my + gh, colourOf (m_processor, ZIRKColours::arpEditorGradientTopColourId),
                                                 mx + gw, my, false);
    const int stored = m_data->getNumStoredSteps();
    // Both limits are needed: the geometry reports at least 1 step, even for a pattern that has
    // none.
    for (int i = 0; i < n && i < stored; ++i)
    {
        const auto step = m_data->getStep (i);
        if (step.gate <= 0)
            continue;
        const float x = mx + (float) i * c + d;
        const float b = (float) step.velocity * (gh - 2.0f * d) / 127.0f;
        g.setGradientFill (velocityGradient);
        g.fillRect (x, my + gh - b, c - 2.0f * d, b - 2.0f * d);

        // Of the seven rows, octave 0 sits in row 3, and a semitone is a twelfth of a row. Octave
        // 2 with 11 semitones starts at 3 - 2 - 11/12 = 1/12 of a row, still inside the grid. Gate
        // counts quarters of a column, so 4 fills it.
        const juce::Rectangle<float> block (x, my + (float) (3 - step.octave) * r - (float) step.semitones * r / 12.0f + d,
                                            (float) step.gate * 0.25f * c - 2.0f * d, r - 2.0f * d);
        g.setColour (colourOf (m_processor,
                               step.semitones != 0 ? ZIRKColours::arpEditorFill1ColourId : ZIRKColours::arpEditorFill3ColourId));
        g.fillRoundedRectangle (block, 8.0f * p * geo.sx);
        if (step.semitones != 0)
        {
            g.setColour (colourOf (m_processor, ZIRKColours::arpEditorFill2ColourId));
            g.drawText (juce::String (step.semitones), block, juce::Justification::centred, false);
        }
    }

    g.setColour (colourOf (m_processor, ZIRKColours::arpEditorFill4ColourId));
    g.drawRect (juce::Rectangle<float> (mx, my, gw, gh), p * geo.sx);
    // The casts drop the fraction, so a one-pixel line starts on a whole pixel instead of being
    // smeared over two.
    for (int i = 0; i < n; ++i)
        g.fillRect ((float) (int) (mx + (float) i * c), my, 1.0f, gh);
    for (int j = 0; j < 7; ++j)
        g.fillRect (mx, (float) (int) (my + (float) j * r), gw, 1.0f);

    g.setColour (colourOf (m_processor, ZIRKColours::textColourId));
    const int t = (int) font.getHeight();
    const auto W = (float) geo.imageW, H = (float) geo.imageH;
    g.drawText (getDurationText(), (int) (0.8f * W), (int) (H - (float) t - 2.0f), (int) (0.2f * W - mx), t + 2,
                juce::Justification::centredRight, false);

    // Has to be cleared for the repaint to show anything, as paint returns at once while the flag
    // is set.
    m_bNeedsRender = false;
    repaint();
}

void ZIRKARPEditor::paint (juce::Graphics& g)
{
    if (m_bNeedsRender || ! m_gridImage.isValid())
        return;
    g.drawImage (m_gridImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

// Just marks the image as stale; the next tick or forced update draws it at the new size.
void ZIRKARPEditor::resized()
{
    m_bNeedsRender = true;
}

// Forced, because a theme change does not set the dirty flag.
void ZIRKARPEditor::lookAndFeelChanged()
{
    if (m_processor != nullptr && m_processor->isUIInitialised())
        updateContent (true);
}

// The second branch serves redraws that no pattern change announces, such as after a resize.
void ZIRKARPEditor::timerCallback()
{
    if (m_dataAudio == nullptr)
        return;
    if (m_dataAudio->takeChanged())
    {
        m_bNeedsRender = true;
        updateContent (false);
    }
    else if (m_bNeedsRender)
        updateContent (false);
}

// The outline is drawn straight into the grid image, so the full render beforehand is what removes
// the one from the previous position.
void ZIRKARPEditor::mouseMove (const juce::MouseEvent& e)
{
    updateContent (true);
    const auto geo = computeGeometry();
    const auto column = (int) std::floor (((float) juce::roundToInt (e.position.x) - geo.mx / geo.sx) / (geo.gw / geo.sx)
                                          * (float) geo.n);
    m_iHoverIndex = column;
    if (m_gridImage.isValid() && column >= 0 && column < geo.n)
    {
        juce::Graphics g (m_gridImage);
        const auto outline = colourOf (m_processor, ZIRKColours::displayFrameColourId);
        // Darkens each colour channel to 150/255: 200 becomes 200 * 150 / 255 = 117. Dividing
        // first would give 0 for anything below 255.
        g.setColour (juce::Colour ((juce::uint8) (outline.getRed() * 150 / 255), (juce::uint8) (outline.getGreen() * 150 / 255),
                                   (juce::uint8) (outline.getBlue() * 150 / 255), outline.getAlpha()));
        g.drawRect (juce::Rectangle<float> (geo.mx + (float) column * geo.column(), geo.my, geo.column(), geo.gh), 1.0f);
    }
    repaint();
}

void ZIRKARPEditor::mouseExit (const juce::MouseEvent&)
{
    updateContent (true);
}

// A double click arrives as two presses, so the first one has already been handled as a single
// click. The step is remembered whichever branch ran, and a drag keeps editing it even when the
// pointer leaves the column.
void ZIRKARPEditor::mouseDown (const juce::MouseEvent& e)
{
    if (m_data == nullptr)
        return;
    const int i = stepAtX (e.position.x);
    if (i < 0)
        return;

    const float q = gridFraction ((float) juce::roundToInt (e.position.y));
    if (e.getNumberOfClicks() > 1)
    {
        if (e.mods.isLeftButtonDown())
            m_data->cycleStepGate (i);
    }
    else if (e.mods.isRightButtonDown())
    {
        // Only inside the grid: below its bottom edge the velocity would be cut to 0.
        const int v = (int) (127.0f - q * 127.0f);
        if (q >= 0.0f && q <= 1.0f && v >= 0 && v <= 127)
            m_data->setStepVelocity (i, v);
    }
    else if (e.mods.isLeftButtonDown())
    {
        // The inverse of the row placement in render: q = 0.2 gives round(3 - 1.4 + 0.5) = 2 and
        // the middle, q = 0.5, gives 0. The top and bottom rows fall outside -2 to 2 and change
        // nothing.
        const int o = (int) std::round (3.0f - q * 6.9999995f + 0.5f);
        if (o >= -2 && o <= 2)
        {
            m_data->setStepOctave (i, o);
            m_data->setStepSemitones (i, 0);
        }
    }
    m_iDragIndex = i;
    repaint();
}

void ZIRKARPEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (m_data == nullptr)
        return;
    // Checked on every move, as the pattern may have changed since the press.
    if (m_iDragIndex >= 0 && m_iDragIndex < m_data->getNumStoredSteps())
    {
        const int dy = juce::roundToInt (e.position.y - e.mouseDownPosition.y);
        if (e.mods.isRightButtonDown())
        {
            const float q = gridFraction ((float) (juce::roundToInt (e.mouseDownPosition.y) + dy));
            const int v = (int) (127.0f - q * 127.0f);
            if (q >= 0.0f && q <= 1.0f && v >= 0 && v <= 127)
                m_data->setStepVelocity (m_iDragIndex, v);
        }
        else if (e.mods.isLeftButtonDown())
        {
            const auto geo = computeGeometry();
            // The full grid height stands for 24 semitones: at 240 units k is 0.1, and dragging up
            // by 30 gives dy = -30 and so +3. Moves beyond 11 are ignored and the last accepted
            // value stays.
            const float k = 24.0f / (geo.gh / geo.sy);
            // Counted from the press point: no movement keeps the pitch the press gave it.
            const int semitones = -(int) std::round ((float) dy * k);
            if (semitones >= -11 && semitones <= 11)
                m_data->setStepSemitones (m_iDragIndex, semitones);
        }
    }
    repaint();
}

void ZIRKARPEditor::mouseUp (const juce::MouseEvent&)
{
    m_iDragIndex = -1;
}

bool ZIRKARPEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    for (const auto& f : files)
        if (isMidiFileName (f))
            return true;
    return false;
}

void ZIRKARPEditor::filesDropped (const juce::StringArray& files, int, int)
{
    // The drop was accepted for its MIDI file, which need not be the first of the files.
    for (const auto& f : files)
        if (isMidiFileName (f))
        {
            importMidiFile (juce::File (f));
            break;
        }
}

// Note-ons become steps in their stored order and their times are not read, so a chord turns into
// successive steps. Gates are not set here.
bool ZIRKARPEditor::importMidiFile (const juce::File& file)
{
    if (m_data == nullptr)
        return false;
    auto stream = file.createInputStream();
    if (stream == nullptr || ! stream->openedOk())
        return false;
    juce::MidiFile midi;
    if (! midi.readFrom (*stream))
        return false;

    // With false, a note-on of velocity 0 counts as a note-off.
    auto isNoteOn = [] (const juce::MidiMessage& m) { return ! m.isSysEx() && m.isNoteOn (false); };
    const juce::MidiMessageSequence* track = nullptr;
    for (int t = 0; t < midi.getNumTracks() && track == nullptr; ++t)
        for (const auto* event : *midi.getTrack (t))
            if (isNoteOn (event->message))
            {
                track = midi.getTrack (t);
                break;
            }
    if (track == nullptr)
        return false;

    // Built on a copy and handed over in one piece, so the engine never plays half an import.
    auto pattern = std::make_unique<ZIRKARPData>();
    pattern->copyFrom (*m_data);
    int k = 0, reference = -1;
    for (const auto* event : *track)
    {
        const auto& m = event->message;
        if (! isNoteOn (m))
            continue;
        if (reference < 0)
            reference = m.getNoteNumber();
        // Counted before the range check, so a rejected note still uses up its step number; that
        // step is left unwritten.
        ++k;
        const int diff = m.getNoteNumber() - reference;
        // Division truncates toward zero, so both parts share a sign: 14 gives 1 and 2, -13 gives
        // -1 and -1. Notes up to 35 semitones from the reference fit; 36 makes octave 3 and is
        // skipped.
        const int octave = diff / 12;
        const int semitones = diff - 12 * octave;
        const int velocity = (int) m.getVelocity();
        if (octave < -2 || octave > 2 || semitones < -11 || semitones > 11 || velocity > 127)
            continue;
        if (k > maxSteps)
            break;
        pattern->setNumSteps (k);
        pattern->setStepSemitones (k - 1, semitones);
        pattern->setStepOctave (k - 1, octave);
        pattern->setStepVelocity (k - 1, velocity);
    }
    m_data->copyFrom (*pattern);
    updateContent (true);
    return true;
}

juce::String ZIRKARPEditor::getTooltip()
{
    return "Left mouse click: choose octave (-2..2). Left drag up/down: choose semitone (-11..11). Left doubleclick: "
           "toggle note gate length (off, 1/4, 1/2, 3/4, legato). Right drag up/down: choose note velocity.";
}
