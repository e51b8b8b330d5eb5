#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's shared colour vocabulary: every component asks the active theme for a colour by
// one of these numbers, so a theme switch recolours the editor without any component knowing
// which theme is active. The numbering has gaps; ids keep their numbers.
namespace ZIRKColours
{
enum Id : int
{
    textColourId = 0, // plain label and caption text, toggle-button text, curve-editor captions
    headerTextColourId = 1, // side-panel titles and labels named "Headertext"
    labelOutlineColourId = 2, // outline of a value label that is not an inc/dec box
    labelFrameColourId = 3, // frame round an enabled label while it is being edited
    labelBackgroundColourId = 4, // background of a plain label
    customTextColourId = 5, // text of labels named "CustomLabel"
    textBoxTextColourId = 6, // text in text editors, combo boxes, value boxes and the preset list
    textBoxBackgroundColourId = 7, // background of text editors, combo boxes and value boxes
    comboBoxArrowColourId = 8, // the drop-down arrow of a combo box
    textBoxOutlineColourId = 9, // outline of text editors, combo boxes and inc/dec value boxes
    midiLearnHighlightColourId = 10, // marker on a control that is waiting for MIDI learn
    fileSearchPathBackgroundColourId = 13, // background of the file search-path list
    fileChooserTitleTextColourId = 14, // title text of the file chooser dialog
    knobPointerShadowColourId = 18, // shadow under a knob's pointer
    knobPointerColourId = 19, // a knob's pointer
    knobPointerTipColourId = 20, // the tip of a knob's pointer
    scrollbarButtonColourId = 21, // scroll-bar arrow buttons
    scrollbarButtonDownColourId = 22, // scroll-bar arrow buttons while pressed
    scrollbarThumbColourId = 23, // start of the scroll-bar thumb gradient
    knobModulatableTrackColourId = 25, // the track round a knob that can be a modulation target
    knobValueArcColourId = 26, // outer stroke of a knob's value arc
    knobValueArcInnerColourId = 27, // inner stroke of a knob's value arc
    knobModulatedArcColourId = 28, // outer stroke of the arc showing a knob's modulation range
    knobModulatedArcInnerColourId = 29, // inner stroke of that modulation arc; drag-source glyphs derive from it
    knobPlainArcColourId = 30, // outer stroke of the arc of a knob that is not modulatable
    knobPlainArcInnerColourId = 31, // inner stroke of that plain arc
    knobRimFromColourId = 32, // start of a knob rim's gradient
    knobRimToColourId = 33, // end of a knob rim's gradient
    knobBodyFromColourId = 34, // start of a knob body's gradient
    knobBodyToColourId = 35, // end of a knob body's gradient
    knobBodyHoverFromColourId = 36, // start of a knob body's gradient under the mouse
    knobBodyHoverToColourId = 37, // end of a knob body's gradient under the mouse
    knobShadowColourId = 38, // drop shadow of knobs and slider thumbs
    toggleFrameColourId = 39, // ring of a toggle that is off
    toggleFrameHighlightColourId = 40, // ring of a toggle that is off, under the mouse
    toggleBoxColourId = 41, // centre gradient start of a toggle that is off
    toggleLampFromColourId = 42, // inner lamp of a toggle that is off
    toggleLampToColourId = 43, // centre gradient end of a toggle that is off
    toggleFrameOnColourId = 44, // ring of a toggle that is on
    toggleFrameOnHighlightColourId = 45, // ring of a toggle that is on, under the mouse
    toggleBoxOnColourId = 46, // centre gradient start of a toggle that is on
    toggleLampOnFromColourId = 47, // inner lamp of a toggle that is on
    toggleLampOnToColourId = 48, // centre gradient end of a toggle that is on
    toggleOutlineColourId = 49, // thin outline round every toggle
    presetEditorBackgroundFromColourId = 52, // start of the preset-settings page gradient
    presetEditorBackgroundToColourId = 53, // end of the preset-settings page gradient
    groupTextColourId = 54, // group captions and the window sizer's text
    groupTextBackgroundColourId = 55, // background behind the window sizer's text
    groupOutlineColourId = 56, // group frames and the outline of drag-and-drop tiles
    panelBackgroundFromColourId = 57, // start of the common panel gradient (oscillator, noise, side and preset panels)
    panelBackgroundToColourId = 58, // end of the common panel gradient
    sectionHeaderFromColourId = 59, // start of the gradient of section title strips and drag tiles
    sectionHeaderToColourId = 60, // end of the gradient of section title strips and drag tiles
    displayBackgroundColourId = 61, // background of scopes, curve editors and the filter display
    waveformBackgroundColourId = 62, // background behind the wavetable scopes and the position strip
    waveformLineColourId = 63, // the waveform line, and the dots of modulation curves
    waveformSecondLineColourId = 64, // the second waveform line (a played or stacked wave)
    waveformFillColourId = 65, // fill under the waveform and the line of modulation curves
    waveformSecondFillColourId = 66, // fill under the second waveform
    displayFrameColourId = 67, // frame round scopes and curve displays
    tabWTEditorColourId = 68, // main tab 1 (wavetable editor); the main tabs take this id plus their index
    tabFilterColourId = 69, // main tab 2 (filters)
    tabModulationColourId = 70, // main tab 3 (modulation)
    tabMatrixColourId = 71, // main tab 4 (matrix)
    tabFXColourId = 72, // main tab 5 (effects)
    tabArpColourId = 73, // main tab 6 (arpeggiator and step sequencers)
    tabPresetColourId = 74, // main tab 7 (presets)
    tabFrontTextColourId = 75, // text of the front tab of a tab bar
    tabTextColourId = 76, // text of the other tabs of a tab bar
    logoBackgroundColourId = 77, // the plate behind the logo
    headerBackgroundFromColourId = 78, // start of the header bar gradient
    headerBackgroundToColourId = 79, // end of the header bar gradient
    keyboardBackgroundFromColourId = 80, // start of the keyboard and master-voicing gradient
    keyboardBackgroundToColourId = 81, // end of the keyboard and master-voicing gradient
    viewHeaderFromColourId = 82, // start of the wavetable and sample editor header gradient
    viewHeaderToColourId = 83, // end of the wavetable and sample editor header gradient
    positionCursorColourId = 84, // the current-position cursor in scopes and the position strip
    positionBoxFillColourId = 85, // fill of a selected cell in the position strip
    positionFrameFlaggedColourId = 86, // frame of a flagged position cell (kept in the table; not drawn yet)
    positionFrameFlagged2ColourId = 87, // frame of a second-kind flagged position cell (kept in the table; not drawn yet)
    positionFrameCurrentColourId = 88, // frame of the current position cell (kept in the table; not drawn yet)
    positionFrameSelectedColourId = 89, // frame of a selected position cell (kept in the table; not drawn yet)
    positionFrameColourId = 90, // frame of a position cell (kept in the table; not drawn yet)
    samplerLoopColourId = 91, // loop markers in the sample view
    samplerLinesColourId = 92, // the sample waveform lines
    samplerZeroCrossingColourId = 93, // zero-crossing markers in the sample view
    buttonBackgroundColourId = 94, // background of text and drawable buttons
    listHighlightColourId = 97, // the selected row of the preset list and tree views
    freqDomainBackgroundColourId = 98, // background of the spectrum editor
    freqDomainBinColourId = 99, // a spectrum bin
    freqDomainBinHighlightColourId = 100, // the spectrum bin under the mouse
    freqDomainFill1ColourId = 101, // spectrum bin fill, first layer
    freqDomainFill2ColourId = 102, // spectrum bin fill, second layer
    freqDomainFill3ColourId = 103, // spectrum bin fill, third layer
    filterPanelFromColourId = 104, // start of the filter page gradient
    filterPanelToColourId = 105, // end of the filter page gradient
    filterCurveFillColourId = 106, // fill under the filter response curve
    filterCurveColourId = 107, // the filter response curve
    gridColourId = 108, // grid lines of the filter display and curve editors
    gridTextColourId = 109, // grid labels of the filter display
    matrixPanelFromColourId = 110, // start of the matrix page gradient
    matrixPanelToColourId = 111, // end of the matrix page gradient
    arpPanelFromColourId = 112, // start of the arpeggiator page gradient
    arpPanelToColourId = 113, // end of the arpeggiator page gradient
    fxPanelFromColourId = 114, // start of the effects page gradient
    fxPanelToColourId = 115, // end of the effects page gradient
    tabFXBus1ColourId = 116, // effects bus tab 1; the bus tabs take this id plus their index
    tabFXBus2ColourId = 117, // effects bus tab 2
    tabFXBus3ColourId = 118, // effects bus tab 3
    fxSelectionPaneColourId = 119, // background of the effect selection pane
    fxEffectPaneColourId = 120, // background of the effect pane
    genericEditorFromColourId = 121, // start of an effect's generic editor gradient
    genericEditorToColourId = 122, // end of an effect's generic editor gradient
    tabMSEG1ColourId = 123, // MSEG tab 1; the MSEG tabs take this id plus their index
    tabMSEG2ColourId = 124, // MSEG tab 2
    tabMSEG3ColourId = 125, // MSEG tab 3
    tabMSEG4ColourId = 126, // MSEG tab 4
    tabMSEG5ColourId = 127, // MSEG tab 5
    tabLFO1ColourId = 128, // LFO tab 1; the LFO tabs take this id plus their index
    tabLFO2ColourId = 129, // LFO tab 2
    tabLFO3ColourId = 130, // LFO tab 3
    tabLFO4ColourId = 131, // LFO tab 4
    tabLFO5ColourId = 132, // LFO tab 5
    modulationPanelColourId = 133, // the modulation page background (both ends of its gradient)
    tabArpPanel1ColourId = 135, // arpeggiator page upper tab 1; its tabs take this id plus their index
    tabArpPanel2ColourId = 136, // arpeggiator page upper tab 2
    tabArpPanel3ColourId = 137, // arpeggiator page upper tab 3
    tabArpPanel4ColourId = 138, // first tab of the arpeggiator page's lower bar (step sequencers)
    msegPaneFromColourId = 141, // start of the MSEG pane title-strip gradient
    msegPaneToColourId = 142, // end of the MSEG pane title-strip gradient
    lfoPaneFromColourId = 143, // start of the LFO pane gradient
    lfoPaneToColourId = 144, // end of the LFO pane gradient
    lfoPaneFrom2ColourId = 145, // start of the LFO pane title-strip gradient
    lfoPaneTo2ColourId = 146, // end of the LFO pane title-strip gradient
    arpPaneFromColourId = 147, // start of the arpeggiator pane gradient
    arpPaneToColourId = 148, // end of the arpeggiator pane gradient
    arpPaneFrom2ColourId = 149, // start of the arpeggiator pane title-strip gradient
    arpPaneTo2ColourId = 150, // end of the arpeggiator pane title-strip gradient
    stepSeqPaneFromColourId = 151, // start of the step-sequencer pane gradient
    stepSeqPaneToColourId = 152, // end of the step-sequencer pane gradient
    stepSeqPaneFrom2ColourId = 153, // start of the step-sequencer pane title-strip gradient
    stepSeqPaneTo2ColourId = 154, // end of the step-sequencer pane title-strip gradient
    dragImageColourId = 155, // the picture on image buttons (drag handles)
    arpEditorLineColourId = 156, // the playing step's column in the arpeggiator editor
    arpEditorGradientTopColourId = 157, // top of the arpeggiator velocity-bar gradient
    arpEditorGradientBottomColourId = 158, // bottom of the arpeggiator velocity-bar gradient
    arpEditorFill1ColourId = 159, // an arpeggiator note block that is transposed
    arpEditorFill2ColourId = 160, // the semitone text on an arpeggiator note block
    arpEditorFill3ColourId = 161, // an arpeggiator note block that is not transposed
    arpEditorFill4ColourId = 162, // the arpeggiator editor's frame and grid
    stepSeqEditorFill1ColourId = 164, // step-sequencer flags
    stepSeqEditorFill2ColourId = 165, // the step-sequencer curve
    stepSeqEditorFill3ColourId = 166, // step-sequencer flag letters
    lfoCurveColourId = 167, // the LFO wave line
    lfoCurveFillColourId = 168, // fill under the LFO wave
    playPositionColourId = 169, // the play-position indicator of LFO, MSEG, step sequencer and sample views
    msegEditorFillColourId = 170, // MSEG flags and fill
    msegEditorLineColourId = 171, // MSEG segments
    msegEditorPointColourId = 172, // fill of MSEG curve handles
    msegEditorSecondLineColourId = 173, // outline of MSEG curve handles
    msegEditorSecondPointColourId = 174, // MSEG points
    dragHighlightColourId = 175, // drop-target highlight while a modulation source is dragged
};

// JUCE colour ids of the level meter, set on each theme by its constructor.
enum MeterId : int
{
    meterTicksColourId = 0x2200004,
    meterBackgroundColourId = 0x2200006,
    meterClipOnColourId = 0x2200007,
    meterOutlineColourId = 0x2200009,
    meterBoxBackgroundColourId = 0x220000a,
    meterHoldLowColourId = 0x220000b,
    meterHoldMidColourId = 0x220000c,
    meterHoldHighColourId = 0x220000d,
    meterGradientLowColourId = 0x220000e,
    meterGradientMidColourId = 0x220000f,
    meterGradientHighColourId = 0x2200010,
};

enum Theme : int
{
    classic = 0,
    iceCubes = 1,
    bloodTech = 2,
    dark = 3,
    numThemes = 4
};

constexpr int numColourIds = 176;
constexpr juce::uint32 unknownColour = 0xff555555;

// The theme's colour for an id; an id outside the vocabulary is a programming error and gives
// unknownColour. A pure lookup: safe on any thread.
juce::Colour lookup (Theme theme, int id) noexcept;
bool isKnownId (int id) noexcept;
// The level-meter colours each theme sets as JUCE colour ids.
juce::Colour meterColour (Theme theme, int meterId) noexcept;
const int* getMeterIds (int& count) noexcept;
// "Classic", "IceCubes", "BloodTech", "Dark".
juce::StringArray getThemeNames();
} // namespace ZIRKColours
