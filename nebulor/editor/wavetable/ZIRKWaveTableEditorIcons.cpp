/*
 * Keeps the editor's button icons as SVG text built into the program and hands them out by button
 * name. Two macros assemble each document at compile time from a shared opening tag and the path
 * data, so a table entry holds little more than its shape. The lookup walks that table, while the
 * zoom icon stands outside it and has its own accessor. All the text has static storage, so
 * callers may keep the returned pointers and must not free them.
 */
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorIcons.h"

#include <cstring>

// Leaves the svg element open: whatever is appended has to end with the closing tag. Raw literals
// spare the escaping of the quotes.
#define ZIRK_ICON_OPEN R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">)"
// d must be a string literal, because the pieces are joined by literal concatenation. "M2 10H18"
// ends up as d="M2 10H18" inside the path element. Data split over two literals joins without a
// space, which works as the second begins with the command letter M.
#define ZIRK_ICON_STROKE(d) ZIRK_ICON_OPEN R"(<path fill="none" stroke="#FFFFFF" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round" d=")" d R"("/></svg>)"

namespace
{
// The table fills this by position, name first, so swapping the fields would swap names and
// drawings without a compile error.
struct Icon
{
    const char* name;
    const char* svg;
};

// Line drawings on a 20 x 20 grid.
const Icon icons[] = {
    { "c_iconSelectAll", ZIRK_ICON_STROKE ("M10 2V18M2 10H18M10 2L7.5 4.5M10 2L12.5 4.5M10 18L7.5 15.5M10 18L12.5 15.5"
                                           "M2 10L4.5 7.5M2 10L4.5 12.5M18 10L15.5 7.5M18 10L15.5 12.5") },
    { "c_iconAddPos", ZIRK_ICON_STROKE ("M10 3V17M3 10H17") },
    { "c_iconDelPos", ZIRK_ICON_STROKE ("M4 5H16M8 5V3H12V5M5.5 5L6.5 17H13.5L14.5 5M8.5 8V14M11.5 8V14") },
    { "c_iconPaste", ZIRK_ICON_STROKE ("M10 2V11M6.5 7.5L10 11L13.5 7.5M3 12V17H17V12") },
    { "c_iconDuplicate", ZIRK_ICON_STROKE ("M4 9A2 2 0 0 1 6 7H11A2 2 0 0 1 13 9V14A2 2 0 0 1 11 16H6A2 2 0 0 1 4 14Z"
                                           "M8 5A2 2 0 0 1 10 3H14A2 2 0 0 1 16 5V10A2 2 0 0 1 14 12") },
    { "c_iconThinOut", ZIRK_ICON_STROKE ("M3 10H17") },
    { "c_iconNormalize", ZIRK_ICON_STROKE ("M10 2V8M7.5 5.5L10 8L12.5 5.5M10 18V12M7.5 14.5L10 12L12.5 14.5M3 10H17") },
    { "c_iconCopy", ZIRK_ICON_STROKE ("M2 6V2H6M14 2H18V6M18 14V18H14M6 18H2V14M7 7H13V13H7Z") },
    { "c_iconSine", ZIRK_ICON_STROKE ("M2 10C4 2 6 2 8 10S12 18 14 10S16 6 18 10") },
    { "c_iconHalfSine", ZIRK_ICON_STROKE ("M2 14C5 2 9 2 12 14M12 14H18") },
    { "c_iconTriangle", ZIRK_ICON_STROKE ("M2 10L6 4L14 16L18 10") },
    { "c_iconZeros", ZIRK_ICON_STROKE ("M2 10H18") },
    { "c_iconSaw", ZIRK_ICON_STROKE ("M2 15L10 4V15L18 4V15") },
    { "c_iconSquare", ZIRK_ICON_STROKE ("M2 15V5H10V15H18V5") },
    { "c_iconRamp", ZIRK_ICON_STROKE ("M2 16L18 4") },
    { "c_iconRandom", ZIRK_ICON_STROKE ("M2 11L4 6L6 13L8 4L10 15L12 8L14 12L16 5L18 10") },
    { "c_iconSinc", ZIRK_ICON_STROKE ("M2 12C3 14 4 10 5 12S7 15 8 12L10 3L12 12C13 15 14 14 15 12S17 10 18 12") },
    { "c_iconReverse", ZIRK_ICON_STROKE ("M3 10H17M12 5L17 10L12 15") },
    { "c_iconInvert", ZIRK_ICON_STROKE ("M10 17V3M5 8L10 3L15 8") },
    { "c_iconClearWT", ZIRK_ICON_STROKE ("M4 4L16 16M16 4L4 16") },
    { "c_iconLoadWT", ZIRK_ICON_STROKE ("M2 3H18V17H2ZM2 7H18M4.5 5H5M7 5H7.5M5 10H15M5 13H12") },
    { "c_iconArcConnect", ZIRK_ICON_STROKE ("M3 15Q10 -2 17 15M3 15H3.1M17 15H17.1") },
    { "c_iconRampConnect", ZIRK_ICON_STROKE ("M3 16L17 4M3 16H3.1M17 4H17.1") },
    { "c_iconSave", ZIRK_ICON_STROKE ("M3 3H14L17 6V17H3ZM6 3V8H13V3M6 17V12H14V17") },
    { "c_iconApply", ZIRK_ICON_STROKE ("M3 17L4 13L14 3L17 6L7 16ZM12 5L15 8M3 17H18") },
    { "c_iconGenerate", ZIRK_ICON_STROKE ("M3 17L13 7M11 5L15 9M15 2V5M18 5H15M17 2.5L15 5M6 3V6M4.5 4.5H7.5M16 12V15M14.5 13.5H17.5") },
    { "c_iconSampleHold", ZIRK_ICON_STROKE ("M2 12H5V6H8V14H11V4H14V10H18") },
    // White while idle: record mode turns it red.
    { "c_iconRecordWT", ZIRK_ICON_OPEN R"(<circle cx="10" cy="10" r="6" fill="#FFFFFF"/></svg>)" },
};

// Two half arcs of radius 5.5 between y 3 and y 14 make the lens, as one arc can't draw a full
// circle. The handle and the plus sign follow as further subpaths.
const char* const zoomIn = ZIRK_ICON_STROKE ("M8.5 3A5.5 5.5 0 1 1 8.5 14A5.5 5.5 0 1 1 8.5 3ZM12.5 12.5L18 18M8.5 6V11M6 8.5H11");
} // namespace

namespace ZIRKWaveTableEditorIcons
{
// Compares whole names, case included, and the first match wins. An unknown name gives an empty
// string rather than null, so the result can always be read as text. buttonName itself must not be
// null, since strcmp reads it.
const char* svgFor (const char* buttonName) noexcept
{
    for (const auto& icon : icons)
        if (std::strcmp (icon.name, buttonName) == 0)
            return icon.svg;
    return "";
}

const char* zoomInSvg() noexcept
{
    return zoomIn;
}
} // namespace ZIRKWaveTableEditorIcons
