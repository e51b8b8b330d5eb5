/*
 * Holds the colours of the themes as compile-time tables and answers colour queries from them.
 * General colours sit in rows, one line per colour id with a value per theme; makeIndex turns that
 * list into rowIndex, a direct map from id to row, so lookup needs no search. Level-meter colours
 * live in a second table, ordered by theme first, and meterColour finds the column by scanning
 * meterIds. Both queries fall back to unknownColour after a debug assertion. The tables are
 * constant, so no call has to come before another.
 */
#include "nebulor/editor/shell/ZIRKThemeColours.h"

#include <array>

namespace ZIRKColours
{
namespace
{
// One line of the rows table. Plain integers instead of juce::Colour objects keep the struct an
// aggregate that can be built and read at compile time, which makeIndex needs. The integer becomes
// a juce::Colour only when lookup returns it.
struct Row
{
    // Also the position under which makeIndex enters this row, so it must lie between 0 and
    // numColourIds - 1. If two rows carried the same id, the later one would win and the earlier
    // one could no longer be reached.
    int id;
    // Indexed by Theme, so the values must stand in the order of that enum. A row with fewer
    // values than numThemes still compiles, and the missing ones become 0x00000000, which is fully
    // transparent. Alpha is the top byte: 0x80afafaf is a grey with alpha 128 of 255, about half
    // opaque.
    juce::uint32 argb[numThemes];
};

// Values per theme, AARRGGBB: Classic, IceCubes, BloodTech, Dark.
constexpr Row rows[] = {
    { textColourId, { 0xffe2e2e2, 0xff3b3b42, 0xffb8b8b8, 0xffe2e2e2 } },
    { headerTextColourId, { 0xffe2e2e2, 0xfff2f2fa, 0xfff2f2fa, 0xffe2e2e2 } },
    { labelOutlineColourId, { 0x00000000, 0x00000000, 0x00000000, 0x00000000 } },
    { labelFrameColourId, { 0xbfe0ec65, 0xbfe0ec65, 0xbfe0ec65, 0xbfe0ec65 } },
    { labelBackgroundColourId, { 0x00000000, 0x00000000, 0x00000000, 0x00000000 } },
    { customTextColourId, { 0xffffff00, 0xffaa2e00, 0xffffff00, 0xffffff00 } },
    { textBoxTextColourId, { 0xff657f87, 0xff4c456b, 0xffd84631, 0xff4ab095 } },
    { textBoxBackgroundColourId, { 0xff000d00, 0xffadc9e6, 0xff170c0c, 0xff001100 } },
    { comboBoxArrowColourId, { 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff } },
    { textBoxOutlineColourId, { 0x80afafaf, 0x80555555, 0x80ffffff, 0x80afafaf } },
    { midiLearnHighlightColourId, { 0xff8b0000, 0xff8b0000, 0xff8b0000, 0xff8b0000 } },
    { fileSearchPathBackgroundColourId, { 0xffff0000, 0xffff0000, 0xffff0000, 0xffff0000 } },
    { fileChooserTitleTextColourId, { 0xffff0000, 0xffff0000, 0xffff0000, 0xffff0000 } },
    { knobPointerShadowColourId, { 0xff000000, 0x661a1a26, 0x661a1a26, 0xff000000 } },
    { knobPointerColourId, { 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff } },
    { knobPointerTipColourId, { 0xff008b8b, 0xff008b8b, 0xffff4500, 0xff008b8b } },
    { scrollbarButtonColourId, { 0xff808080, 0xff808080, 0xff808080, 0xff808080 } },
    { scrollbarButtonDownColourId, { 0xffd3d3d3, 0xffd3d3d3, 0xffd3d3d3, 0xffd3d3d3 } },
    { scrollbarThumbColourId, { 0x00000000, 0x00000000, 0x00000000, 0x00000000 } },
    { knobModulatableTrackColourId, { 0xff8c9999, 0xa6333333, 0x80cccccc, 0xff8c9999 } },
    { knobValueArcColourId, { 0xb233cc66, 0xcc52bff0, 0xffaa6e00, 0xb233cc66 } },
    { knobValueArcInnerColourId, { 0xb2ffffff, 0xffffffff, 0xffffa500, 0xb2ffffff } },
    { knobModulatedArcColourId, { 0xffb8860b, 0xffc4c400, 0xffb8860b, 0xffb8860b } },
    { knobModulatedArcInnerColourId, { 0xffffff00, 0xffffff00, 0xffffff00, 0xffffff00 } },
    { knobPlainArcColourId, { 0xff4066b2, 0x804080e6, 0xff330000, 0xff4066b2 } },
    { knobPlainArcInnerColourId, { 0xff8c8ce6, 0xff4080e6, 0xff661a00, 0xff8c8ce6 } },
    { knobRimFromColourId, { 0xffe6e6ff, 0xfff2f2fa, 0xffd12108, 0xffe6e6ff } },
    { knobRimToColourId, { 0xff1a1a1a, 0xffd1d4db, 0xff8b1605, 0xff1a1a1a } },
    { knobBodyFromColourId, { 0xff808c8c, 0xffe6f2f2, 0xff999999, 0xff7c7982 } },
    { knobBodyToColourId, { 0xff1a1a26, 0xffccccd9, 0xff000000, 0xff171717 } },
    { knobBodyHoverFromColourId, { 0xff99a6a6, 0xffb2bfbf, 0xffb2b2b2, 0xff99a6a6 } },
    { knobBodyHoverToColourId, { 0xff333340, 0xff9999a6, 0xff1a1a1a, 0xff333340 } },
    { knobShadowColourId, { 0xff000000, 0xff000000, 0xff000000, 0xff000000 } },
    { toggleFrameColourId, { 0x1ab2b2b2, 0x1ab2b2b2, 0x1accb2b2, 0x1ab2b2b2 } },
    { toggleFrameHighlightColourId, { 0x66b2b2b2, 0x66b2b2b2, 0x66ccb2b2, 0x66b2b2b2 } },
    { toggleBoxColourId, { 0xff999999, 0xff999999, 0xff6b0000, 0xff999999 } },
    { toggleLampFromColourId, { 0xff808080, 0xff808080, 0xff996666, 0xff808080 } },
    { toggleLampToColourId, { 0xff262626, 0xff262626, 0xff330000, 0xff262626 } },
    { toggleFrameOnColourId, { 0x59b2e6ff, 0x59b2e6ff, 0x59f27814, 0x59b2e6ff } },
    { toggleFrameOnHighlightColourId, { 0xbfb2e6ff, 0xbfb2e6ff, 0xbfffffe6, 0xbfb2e6ff } },
    { toggleBoxOnColourId, { 0xffb2e6ff, 0xffb2e6ff, 0xffff8c00, 0xffb2e6ff } },
    { toggleLampOnFromColourId, { 0xffccccff, 0xffccccff, 0xffffffb2, 0xffccccff } },
    { toggleLampOnToColourId, { 0xff1a66b2, 0xff1a66b2, 0xfff24514, 0xff1a66b2 } },
    { toggleOutlineColourId, { 0xff000000, 0xff000000, 0xff000000, 0xff000000 } },
    { presetEditorBackgroundFromColourId, { 0x4f616d7e, 0xfff2f2fa, 0xff2b2e30, 0xff2b3134 } },
    { presetEditorBackgroundToColourId, { 0xbd03070a, 0xffd1d4db, 0xff292b30, 0xff2e2a37 } },
    { groupTextColourId, { 0xffe2e2e2, 0xff3b3b42, 0xffb8b8b8, 0xffe2e2e2 } },
    { groupTextBackgroundColourId, { 0xffe2e2e2, 0xff3b3b42, 0xff3b3b42, 0xffe2e2e2 } },
    { groupOutlineColourId, { 0x1acccccc, 0x1a1a1a1a, 0x33cccc99, 0x1acccccc } },
    { panelBackgroundFromColourId, { 0xff56646c, 0xfff2f2fa, 0xff2b2e30, 0xff2b3134 } },
    { panelBackgroundToColourId, { 0xff232527, 0xffd1d4db, 0xff292b30, 0xff2e2a37 } },
    { sectionHeaderFromColourId, { 0xff3a4145, 0xfff2f2fa, 0xff4e5052, 0xff000000 } },
    { sectionHeaderToColourId, { 0xff33393c, 0xffd1d4db, 0xff4c4e52, 0xff000000 } },
    { displayBackgroundColourId, { 0xff1a1a1f, 0xffadc9e6, 0xff1c0f0f, 0xff000000 } },
    { waveformBackgroundColourId, { 0xff0d140d, 0xff1a2633, 0xff100808, 0xff000000 } },
    { waveformLineColourId, { 0xff66e61a, 0xff33334c, 0xffd12108, 0xff61e6c2 } },
    { waveformSecondLineColourId, { 0xff1a4ce6, 0xff6666e6, 0xffe6b20d, 0xff1a4ce6 } },
    { waveformFillColourId, { 0x4c66e61a, 0x4c33334c, 0xff8b1605, 0xff2e8080 } },
    { waveformSecondFillColourId, { 0x801a4ce6, 0x4c6666e6, 0xff997608, 0x991a4ce6 } },
    { displayFrameColourId, { 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff } },
    { tabWTEditorColourId, { 0xff3e3e3e, 0xffd1d4db, 0xff52545c, 0xff2b3134 } },
    { tabFilterColourId, { 0xff334761, 0xffd1d4db, 0xff52545c, 0xff2b3134 } },
    { tabModulationColourId, { 0xff68493e, 0xffd1d4db, 0xff52545c, 0xff2b3134 } },
    { tabMatrixColourId, { 0xff2d5f33, 0xffd1d4db, 0xff52545c, 0xff2b3134 } },
    { tabFXColourId, { 0xff7d7d3b, 0xffd1d4db, 0xff52545c, 0xff2b3134 } },
    { tabArpColourId, { 0xff73376c, 0xffd1d4db, 0xff52545c, 0xff2b3134 } },
    { tabPresetColourId, { 0xff3d6065, 0xffd1d4db, 0xff52545c, 0xff2b3134 } },
    { tabFrontTextColourId, { 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff } },
    { tabTextColourId, { 0xff000000, 0xff000000, 0xff000000, 0xff000000 } },
    { logoBackgroundColourId, { 0xff1a1a1a, 0xff1a2633, 0xff100808, 0xff000d0d } },
    { headerBackgroundFromColourId, { 0xff1a1a1a, 0xff1a2633, 0xff100808, 0xff000d0d } },
    { headerBackgroundToColourId, { 0xff212527, 0xff1a2633, 0xff100808, 0xff0b0b0b } },
    { keyboardBackgroundFromColourId, { 0xff212527, 0xff1a2633, 0xff100808, 0xff0b0b0b } },
    { keyboardBackgroundToColourId, { 0xff212527, 0xff1a2633, 0xff100808, 0xff0b0b0b } },
    { viewHeaderFromColourId, { 0x4fa2a7b5, 0xfff2f2fa, 0xff2b2e30, 0xff2b3134 } },
    { viewHeaderToColourId, { 0xbd141618, 0xffd1d4db, 0xff292b30, 0xff2e2a37 } },
    { positionCursorColourId, { 0xffcccccc, 0xff333380, 0xfff2f2fa, 0xffcccccc } },
    { positionBoxFillColourId, { 0xffb2b21a, 0xffffffff, 0xffffffff, 0xffb2b21a } },
    { positionFrameFlaggedColourId, { 0xffff0000, 0xffff0000, 0xffff0000, 0xffff0000 } },
    { positionFrameFlagged2ColourId, { 0xff00ff00, 0xff00ff00, 0xff00ff00, 0xff00ff00 } },
    { positionFrameCurrentColourId, { 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff } },
    { positionFrameSelectedColourId, { 0xffffff00, 0xffffff00, 0xffffff00, 0xffffff00 } },
    { positionFrameColourId, { 0xff3b3b40, 0xff3b3b40, 0xff3b3b40, 0xff3b3b40 } },
    { samplerLoopColourId, { 0xff1a4cb2, 0xff33334c, 0xffd12108, 0xff0d1f66 } },
    { samplerLinesColourId, { 0x4c1a4cb2, 0x4c33334c, 0xff8b1605, 0x4c407399 } },
    { samplerZeroCrossingColourId, { 0xff777777, 0xff777777, 0xff777777, 0xff777777 } },
    { buttonBackgroundColourId, { 0xff181f22, 0xffd1d4db, 0xff52545c, 0xff181f22 } },
    { listHighlightColourId, { 0xffadd8e6, 0xffffffff, 0xffffffff, 0xffadd8e6 } },
    { freqDomainBackgroundColourId, { 0xff0d140d, 0xffadc9e6, 0xff1c0f0f, 0xff0d140d } },
    { freqDomainBinColourId, { 0xff545459, 0xff666666, 0xff666666, 0xff545459 } },
    { freqDomainBinHighlightColourId, { 0xff87878c, 0xff999999, 0xff999999, 0xff87878c } },
    { freqDomainFill1ColourId, { 0x8021522e, 0xffc4d8ed, 0xff5c5353, 0x8021522e } },
    { freqDomainFill2ColourId, { 0xffa1a1f2, 0xff33334c, 0xffd12108, 0xff1a808c } },
    { freqDomainFill3ColourId, { 0xffd4d4f2, 0x4c33334c, 0xff8b1605, 0xb21a808c } },
    { filterPanelFromColourId, { 0xbd142b47, 0xfff2f2fa, 0xff2b2e30, 0xff2b3134 } },
    { filterPanelToColourId, { 0x43121314, 0xffd1d4db, 0xff292b30, 0xff2e2a37 } },
    { filterCurveFillColourId, { 0xff21218c, 0x4c33334c, 0xff8b1605, 0x994a6180 } },
    { filterCurveColourId, { 0xff87a1f2, 0xff33334c, 0xffd12108, 0xff94c2ff } },
    { gridColourId, { 0xff545454, 0xff545454, 0xff545454, 0xff545454 } },
    { gridTextColourId, { 0xffe2e2e2, 0xff3b3b42, 0xffb8b8b8, 0xffe2e2e2 } },
    { matrixPanelFromColourId, { 0xbd1c341a, 0xfff2f2fa, 0xff2b2e30, 0xff2b3134 } },
    { matrixPanelToColourId, { 0x4307200a, 0xffd1d4db, 0xff292b30, 0xff2e2a37 } },
    { arpPanelFromColourId, { 0xff1a1a1a, 0xff1a2633, 0xff100808, 0xff2b3134 } },
    { arpPanelToColourId, { 0xff1a1a1a, 0xff1a2633, 0xff100808, 0xff2e2a37 } },
    { fxPanelFromColourId, { 0xff1a1a1a, 0xff1a2633, 0xff100808, 0xff2b3134 } },
    { fxPanelToColourId, { 0xff1a1a1a, 0xff1a2633, 0xff100808, 0xff2e2a37 } },
    { tabFXBus1ColourId, { 0xff7e7e60, 0xffd1d4db, 0xff52545c, 0xff7e7e60 } },
    { tabFXBus2ColourId, { 0xff8a9362, 0xffd1d4db, 0xff52545c, 0xff8a9362 } },
    { tabFXBus3ColourId, { 0xff9a9a90, 0xffd1d4db, 0xff52545c, 0xff9a9a90 } },
    { fxSelectionPaneColourId, { 0xff323e44, 0xfff2f2fa, 0xff2b2e30, 0xff2b3134 } },
    { fxEffectPaneColourId, { 0xff000000, 0xff1a2633, 0xff100808, 0xff000000 } },
    { genericEditorFromColourId, { 0xff3a454f, 0xfff2f2fa, 0xff2b2e30, 0xff2b3134 } },
    { genericEditorToColourId, { 0xff121417, 0xffd1d4db, 0xff292b30, 0xff2e2a37 } },
    { tabMSEG1ColourId, { 0x90bc6445, 0xffd1d4db, 0xff52545c, 0x80b2ffcc } },
    { tabMSEG2ColourId, { 0x80bc6445, 0xffd1d4db, 0xff52545c, 0x73b2ffcc } },
    { tabMSEG3ColourId, { 0x70bc6445, 0xffd1d4db, 0xff52545c, 0x66b2ffcc } },
    { tabMSEG4ColourId, { 0x60bc6445, 0xffd1d4db, 0xff52545c, 0x59b2ffcc } },
    { tabMSEG5ColourId, { 0x50bc6445, 0xffd1d4db, 0xff52545c, 0x4cb2ffcc } },
    { tabLFO1ColourId, { 0xff002a32, 0xffd1d4db, 0xff52545c, 0x8094c2ff } },
    { tabLFO2ColourId, { 0xf0002a32, 0xffd1d4db, 0xff52545c, 0x7394c2ff } },
    { tabLFO3ColourId, { 0xe0002a32, 0xffd1d4db, 0xff52545c, 0x6694c2ff } },
    { tabLFO4ColourId, { 0xd0002a32, 0xffd1d4db, 0xff52545c, 0x5994c2ff } },
    { tabLFO5ColourId, { 0xc0002a32, 0xffd1d4db, 0xff52545c, 0x4c94c2ff } },
    { modulationPanelColourId, { 0xff1a1a1a, 0xff1a2633, 0xff100808, 0xff2b3134 } },
    { tabArpPanel1ColourId, { 0x90bc6445, 0xffd1d4db, 0xff52545c, 0x8050bfa1 } },
    { tabArpPanel2ColourId, { 0x80bc6445, 0xffd1d4db, 0xff52545c, 0x7350bfa1 } },
    { tabArpPanel3ColourId, { 0x70bc6445, 0xffd1d4db, 0xff52545c, 0x6650bfa1 } },
    { tabArpPanel4ColourId, { 0xff002a32, 0xffd1d4db, 0xff52545c, 0xff002a32 } },
    { msegPaneFromColourId, { 0xff3f4446, 0xfff2f2fa, 0xff2b2e30, 0xff2b3134 } },
    { msegPaneToColourId, { 0xff4c5457, 0xffd1d4db, 0xff292b30, 0xff2e2a37 } },
    { lfoPaneFromColourId, { 0x50bc6445, 0xffadc9e6, 0xff1c0f0f, 0xff2b3134 } },
    { lfoPaneToColourId, { 0xff141516, 0xffadc9e6, 0xff1c0f0f, 0xff2e2a37 } },
    { lfoPaneFrom2ColourId, { 0xff3f4446, 0xfff2f2fa, 0xff2b2e30, 0xff2b3134 } },
    { lfoPaneTo2ColourId, { 0xff4c5457, 0xffd1d4db, 0xff292b30, 0xff2e2a37 } },
    { arpPaneFromColourId, { 0x50bc6445, 0xffadc9e6, 0xff1c0f0f, 0xff2b3134 } },
    { arpPaneToColourId, { 0xff141516, 0xffadc9e6, 0xff1c0f0f, 0xff2e2a37 } },
    { arpPaneFrom2ColourId, { 0xff3f4446, 0xfff2f2fa, 0xff2b2e30, 0xff2b3134 } },
    { arpPaneTo2ColourId, { 0xff4c5457, 0xffd1d4db, 0xff292b30, 0xff2e2a37 } },
    { stepSeqPaneFromColourId, { 0x50bc6445, 0xffadc9e6, 0xff1c0f0f, 0xff2b3134 } },
    { stepSeqPaneToColourId, { 0xff141516, 0xffadc9e6, 0xff1c0f0f, 0xff2e2a37 } },
    { stepSeqPaneFrom2ColourId, { 0xff3f4446, 0xfff2f2fa, 0xff2b2e30, 0xff2b3134 } },
    { stepSeqPaneTo2ColourId, { 0xff4c5457, 0xffd1d4db, 0xff292b30, 0xff2e2a37 } },
    { dragImageColourId, { 0xfffafad2, 0xff555555, 0xfffafad2, 0xfffafad2 } },
    { arpEditorLineColourId, { 0x4cffff00, 0x4cffff00, 0x4cffff00, 0x3350bfa1 } },
    { arpEditorGradientTopColourId, { 0x80ffffff, 0x4c33334c, 0xff8b1605, 0x80ffffff } },
    { arpEditorGradientBottomColourId, { 0x0dffffff, 0x0d33334c, 0x0d8b1605, 0x0dffffff } },
    { arpEditorFill1ColourId, { 0x80b67500, 0xff6666e6, 0xffe6b20d, 0xff7ba1d4 } },
    { arpEditorFill2ColourId, { 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff } },
    { arpEditorFill3ColourId, { 0xff548b54, 0xff33334c, 0xffd12108, 0xff50bfa1 } },
    { arpEditorFill4ColourId, { 0xff000000, 0x80000000, 0x80000000, 0xff000000 } },
    { stepSeqEditorFill1ColourId, { 0x4cadd8e6, 0x666666e6, 0x66e6b20d, 0x4cadd8e6 } },
    { stepSeqEditorFill2ColourId, { 0xffe0ffff, 0xff33334c, 0xffd12108, 0xff50bfa1 } },
    { stepSeqEditorFill3ColourId, { 0xffe2e2e2, 0xff002a32, 0xff002a32, 0xffe2e2e2 } },
    { lfoCurveColourId, { 0xcccccccc, 0xff33334c, 0xffd12108, 0xff94c2ff } },
    { lfoCurveFillColourId, { 0x596495ed, 0x6633334c, 0x668b1605, 0x9994c2ff } },
    { playPositionColourId, { 0x4cffff00, 0x4cffff00, 0x4cffff00, 0x4cffff00 } },
    { msegEditorFillColourId, { 0x4cadd8e6, 0x666666e6, 0x66e6b20d, 0x4cadd8e6 } },
    { msegEditorLineColourId, { 0xffe0ffff, 0xff33334c, 0xffd12108, 0xffb2ffcc } },
    { msegEditorPointColourId, { 0xff002a32, 0xff002a32, 0xff002a32, 0xff002a32 } },
    { msegEditorSecondLineColourId, { 0xffe0ffff, 0xffe0ffff, 0xffe0ffff, 0xffe0ffff } },
    { msegEditorSecondPointColourId, { 0xccffff00, 0xccffff00, 0xccffff00, 0xccffff00 } },
    { dragHighlightColourId, { 0xffff6400, 0xffff6400, 0xffff6400, 0xffff6400 } },
};

// Level-meter colours in table order: ticks, background, clip on, outline, box background,
// hold low/mid/high, gradient low/mid/high.
constexpr int meterIds[] = { meterTicksColourId, meterBackgroundColourId, meterClipOnColourId, meterOutlineColourId,
                             meterBoxBackgroundColourId, meterHoldLowColourId, meterHoldMidColourId,
                             meterHoldHighColourId, meterGradientLowColourId, meterGradientMidColourId,
                             meterGradientHighColourId };

// The first index is the theme and the second the position in meterIds, the other way round from
// rows. A new meter id needs a value at the same position in each theme's line; a line left short
// is filled with 0x00000000 without a compile error. For example, meterHoldLowColourId is at
// position 5, so theme 1 gives 0xff33334c.
constexpr juce::uint32 meterColours[numThemes][std::size (meterIds)] = {
    { 0x00000000, 0xff0b0b0b, 0x33ff0000, 0xff000000, 0xff090909, 0xffd3d3d3, 0x4cffa500, 0x4c8b0000, 0x99005a00,
      0x99e3e3be, 0x997e0000 },
    { 0x00000000, 0xff1a2633, 0x33daa520, 0xff000000, 0xff1a2633, 0xff33334c, 0x806666e6, 0xff6666e6, 0x8033334c,
      0xff33334c, 0xff6666e6 },
    { 0x00000000, 0xff0b0b0b, 0x33ff0000, 0xff000000, 0xff100808, 0xffd12108, 0x80e6b20d, 0xffe6b20d, 0x80d12108,
      0xffd12108, 0xffe6b20d },
    { 0x00000000, 0xff0b0b0b, 0x33ff0000, 0xff000000, 0xff090909, 0xffd3d3d3, 0x4cffa500, 0x4c8b0000, 0x9961e6c2,
      0x99e3e3be, 0x997e0000 },
};

// Taken from the table itself, so adding a row needs no change here. It is signed to match the
// loop counter in makeIndex, and row numbers must fit a short because that is how the index stores
// them.
constexpr int numRows = (int) (sizeof (rows) / sizeof (rows[0]));

// Inverts rows into a map from id to row number, which lets the rows stand in any order.
// textColourId is in row 0 and headerTextColourId in row 1, so their entries become 0 and 1
// whatever the numeric values of the ids are.
constexpr std::array<short, numColourIds> makeIndex()
{
    // The braces are needed because a constexpr function could not leave a variable uninitialised
    // before C++20. The zeros they give would point at the first row, so the loop below replaces
    // them with -1, the mark for an id without a row.
    std::array<short, numColourIds> index {};
    for (auto& i : index)
        i = -1;
    // An id outside the array would be an invalid access during constant evaluation, so such a row
    // stops the build instead of writing past the end. An id that has no row is not caught here:
    // its entry stays -1 and isKnownId reports it as unknown.
    for (int r = 0; r < numRows; ++r)
        index[(size_t) rows[r].id] = (short) r;
    return index;
}

// Being constexpr, this is worked out by the compiler and costs nothing at startup. It is also
// ready before any static object's constructor runs, so colours can be looked up that early.
constexpr auto rowIndex = makeIndex();
} // namespace

// True for ids that have a line in rows. The level-meter ids are not listed there; their colours
// come from meterColour. Callers that may hold a foreign id can test it here first, since lookup
// asserts on an unknown one.
bool isKnownId (int id) noexcept
{
    // The range tests must come before the array access. A negative id cast to size_t would turn
    // into a huge index, and the short-circuit of the && keeps it from being used. The last test
    // rejects ids within the range that have no row.
    return id >= 0 && id < numColourIds && rowIndex[(size_t) id] >= 0;
}

// Goes from id to row through rowIndex, then from theme to column. For theme 1 and
// headerTextColourId that is row 1, column 1, so the result is 0xfff2f2fa. The theme comes from
// the caller; no current theme is kept here.
juce::Colour lookup (Theme theme, int id) noexcept
{
    // Without the id check, the -1 of an id without a row would read before the start of rows. The
    // theme is checked too, because an enum variable can carry a number that names no theme, for
    // instance after a cast from an integer.
    if (! isKnownId (id) || theme < 0 || theme >= numThemes)
    {
        // Halts a debug build under a debugger at the bad id or theme. A release build normally
        // carries on and gets unknownColour, so the caller has a colour to draw with in either
        // case.
        jassertfalse;
        return juce::Colour (unknownColour);
    }
    return juce::Colour (rows[rowIndex[(size_t) id]].argb[theme]);
}

// Scans meterIds because rows, and so rowIndex, has no entry for these ids; with eleven ids the
// scan is short. The position found is the column in meterColours: meterGradientLowColourId is at
// position 8, so theme 3 gives 0x9961e6c2.
juce::Colour meterColour (Theme theme, int meterId) noexcept
{
    // The theme is tested together with the id, so a theme out of range never reaches the table.
    // The loop then runs to its end and lands in the same fallback as an unknown id.
    for (size_t i = 0; i < std::size (meterIds); ++i)
        if (meterIds[i] == meterId && theme >= 0 && theme < numThemes)
            return juce::Colour (meterColours[theme][i]);
    jassertfalse;
    return juce::Colour (unknownColour);
}

// Hands out the internal array, not a copy. The pointer stays valid for the whole run and must not
// be freed, and count is overwritten with the number of ids, now 11. Passing each id to
// meterColour yields the complete set of meter colours for a theme.
const int* getMeterIds (int& count) noexcept
{
    count = (int) std::size (meterIds);
    return meterIds;
}

// The position of a name is the theme's number and its column in rows, so the order must match the
// Theme enum. A new theme needs a name here, a value in each line of rows and a line in
// meterColours. The compiler does not compare the number of names with numThemes. The names are
// returned untranslated, in a new array on each call.
juce::StringArray getThemeNames()
{
    return { "Classic", "IceCubes", "BloodTech", "Dark" };
}
} // namespace ZIRKColours
