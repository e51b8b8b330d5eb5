/*
 * Lays a dimmed sheet with an annotated picture over whatever is behind it. The constructor parses
 * the embedded SVG once into overlay_drawable, and paint() stretches that drawable into a
 * rectangle computed from the current size, so resizing needs no layout step. The drawable is
 * painted, not added as a child, so every click on the sheet reaches mouseDown(), which hides it.
 */
#include "zelinde/ui/panels/zelinde_ui_Overlay.h"

zelinde_ui_Overlay::zelinde_ui_Overlay()
{
    // If parsing fails the drawable stays null; paint() then shows just the dimmed sheet, and a
    // click still closes it.
    if (auto xml = juce::parseXML (overlay_svg()))
        overlay_drawable = juce::Drawable::createFromSVG (*xml);
    setSize (1465, 1235);
}

zelinde_ui_Overlay::~zelinde_ui_Overlay() = default;

// To move a band, convert back with the rule below: the second one, at y 512 with height 170,
// covers design rows from about 614 (512 * 1.0884 + 57) to 799 (682 * 1.0884 + 57).
const char* zelinde_ui_Overlay::overlay_svg()
{
    // The window's sections as the picture lands on them: it is stretched from its frame onto
    // the window's design rows y 57 .. 1005 (x 10 .. 1463), so a section at design y Y sits at
    // (Y - 57) / 1.0884 here. The top bar and the keyboard lie beyond it: their captions sit at
    // the picture's edges, next to them.
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1014 871" width="1014" height="871">
  <rect x="0" y="0" width="1014" height="871" fill="none"/>
  <path d="M380 16 L388 4 L396 16 Z" fill="#3fa9f5"/>
  <path d="M616 16 L624 4 L632 16 Z" fill="#3fa9f5"/>
  <text x="507" y="18" font-family="sans-serif" font-size="16" font-weight="bold" text-anchor="middle" fill="#fcfcb2">PROGRAMS  -  BANKS  -  SETUP</text>
  <rect x="0" y="26" width="1014" height="470" fill="#7ac943" fill-opacity="0.11"/>
  <rect x="6" y="30" width="1002" height="462" rx="6" fill="none" stroke="#7ac943" stroke-width="2"/>
  <text x="507" y="268" font-family="sans-serif" font-size="22" font-weight="bold" text-anchor="middle" fill="#fcfcb2">OSCILLATORS  -  FILTER INPUTS  -  FILTER ENVELOPES  -  LFOS  -  FILTERS</text>
  <text x="507" y="300" font-family="sans-serif" font-size="16" text-anchor="middle" fill="#fcfcb2">HOLD SHIFT FOR THE SECOND LAYER  -  CTRL SHOWS EVERY VALUE  -  CLICK TO CLOSE</text>
  <rect x="0" y="512" width="1014" height="170" fill="#ff6f91" fill-opacity="0.11"/>
  <rect x="6" y="516" width="1002" height="162" rx="6" fill="none" stroke="#ff6f91" stroke-width="2"/>
  <text x="507" y="605" font-family="sans-serif" font-size="22" font-weight="bold" text-anchor="middle" fill="#fcfcb2">FM  -  MORPH  -  AMP ENVELOPE  -  EQUALIZER  /  EFFECTS  -  MASTER</text>
  <rect x="0" y="690" width="1014" height="162" fill="#ff9f1c" fill-opacity="0.11"/>
  <rect x="6" y="694" width="1002" height="154" rx="6" fill="none" stroke="#ff9f1c" stroke-width="2"/>
  <text x="507" y="779" font-family="sans-serif" font-size="22" font-weight="bold" text-anchor="middle" fill="#fcfcb2">ARPEGGIATOR  -  SHUFFLE  -  GLIDE  -  TEMPO  -  SPEED  -  OCTAVE</text>
  <circle cx="60" cy="862" r="6" fill="#01feff"/>
  <circle cx="187" cy="862" r="6" fill="#ff9f44"/>
  <circle cx="314" cy="862" r="6" fill="#e3f628"/>
  <circle cx="441" cy="862" r="6" fill="#f64e28"/>
  <circle cx="568" cy="862" r="6" fill="#01feff"/>
  <circle cx="695" cy="862" r="6" fill="#ff9f44"/>
  <circle cx="822" cy="862" r="6" fill="#e3f628"/>
  <circle cx="949" cy="862" r="6" fill="#f64e28"/>
  <path d="M462 858 L468 868 L474 858 Z" fill="#3fa9f5"/>
  <path d="M540 858 L546 868 L552 858 Z" fill="#3fa9f5"/>
  <text x="507" y="869" font-family="sans-serif" font-size="13" font-weight="bold" text-anchor="middle" fill="#fcfcb2">KEYBOARD</text>
</svg>)";
}

void zelinde_ui_Overlay::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // An alpha of 0xbc, about 74 percent, lets the controls behind show through. The component
    // must therefore not be made opaque, or JUCE would stop painting what lies beneath it.
    g.fillAll (juce::Colour (0xbc292929));
    // The fractions keep the picture aligned at other sizes. At a width of 1465 it runs from x 11
    // to 1463. Width and height scale separately, by about 1.43 and 1.09 at the constructor's
    // size, so shapes and captions come out wider than drawn in the SVG.
    if (overlay_drawable != nullptr)
        overlay_drawable->drawWithin (g, { (float) juce::roundToInt (0.0075f * w), (float) juce::roundToInt (0.0567f * h),
                                           (float) juce::roundToInt (0.9911f * w), (float) juce::roundToInt (0.7668f * h) },
                                      juce::RectanglePlacement::stretchToFit, 1.0f);
}

void zelinde_ui_Overlay::mouseDown (const juce::MouseEvent&)
{
    setVisible (false);
    setAlwaysOnTop (false);
}
