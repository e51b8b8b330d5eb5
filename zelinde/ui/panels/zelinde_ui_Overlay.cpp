#include "zelinde/ui/panels/zelinde_ui_Overlay.h"

zelinde_ui_Overlay::zelinde_ui_Overlay()
{
    if (auto xml = juce::parseXML (overlay_svg()))
        overlay_drawable = juce::Drawable::createFromSVG (*xml);
    setSize (1465, 1235);
}

zelinde_ui_Overlay::~zelinde_ui_Overlay() = default;

const char* zelinde_ui_Overlay::overlay_svg()
{
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1014 871" width="1014" height="871">
  <rect x="0" y="40" width="1014" height="250" fill="#7ac943" fill-opacity="0.11"/>
  <rect x="12" y="48" width="990" height="234" rx="6" fill="none" stroke="#7ac943" stroke-width="2"/>
  <text x="507" y="173" font-family="sans-serif" font-size="22" font-weight="bold" text-anchor="middle" fill="#fcfcb2">OSCILLATORS  -  FM  -  FILTERS  -  FILTER ENVELOPES</text>
  <rect x="0" y="290" width="1014" height="200" fill="#ff6f91" fill-opacity="0.11"/>
  <rect x="12" y="298" width="990" height="184" rx="6" fill="none" stroke="#ff6f91" stroke-width="2"/>
  <text x="507" y="398" font-family="sans-serif" font-size="22" font-weight="bold" text-anchor="middle" fill="#fcfcb2">LFOS  -  EQUALIZER  -  DISTORTION  -  CHORUS  -  DELAY  -  REVERB</text>
  <rect x="0" y="510" width="1014" height="150" fill="#ff9f1c" fill-opacity="0.11"/>
  <rect x="12" y="518" width="990" height="134" rx="6" fill="none" stroke="#ff9f1c" stroke-width="2"/>
  <text x="507" y="593" font-family="sans-serif" font-size="22" font-weight="bold" text-anchor="middle" fill="#fcfcb2">ARPEGGIATOR  -  TEMPO  -  GLIDE  -  OCTAVE  -  MORPH</text>
  <rect x="0" y="680" width="1014" height="150" fill="#3fa9f5" fill-opacity="0.25"/>
  <rect x="12" y="688" width="990" height="134" rx="6" fill="none" stroke="#3fa9f5" stroke-width="2"/>
  <text x="507" y="763" font-family="sans-serif" font-size="22" font-weight="bold" text-anchor="middle" fill="#fcfcb2">PROGRAMS  -  BANKS  -  MASTER  -  KEYBOARD</text>
  <circle cx="60" cy="850" r="9" fill="#01feff"/>
  <path d="M60 841 L60 832" stroke="#c6c6c6" stroke-width="2"/>
  <circle cx="187" cy="850" r="9" fill="#ff9f44"/>
  <path d="M187 841 L187 832" stroke="#c6c6c6" stroke-width="2"/>
  <circle cx="314" cy="850" r="9" fill="#e3f628"/>
  <path d="M314 841 L314 832" stroke="#c6c6c6" stroke-width="2"/>
  <circle cx="441" cy="850" r="9" fill="#f64e28"/>
  <path d="M441 841 L441 832" stroke="#c6c6c6" stroke-width="2"/>
  <circle cx="568" cy="850" r="9" fill="#01feff"/>
  <path d="M568 841 L568 832" stroke="#c6c6c6" stroke-width="2"/>
  <circle cx="695" cy="850" r="9" fill="#ff9f44"/>
  <path d="M695 841 L695 832" stroke="#c6c6c6" stroke-width="2"/>
  <circle cx="822" cy="850" r="9" fill="#e3f628"/>
  <path d="M822 841 L822 832" stroke="#c6c6c6" stroke-width="2"/>
  <circle cx="949" cy="850" r="9" fill="#f64e28"/>
  <path d="M949 841 L949 832" stroke="#c6c6c6" stroke-width="2"/>
  <text x="507" y="24" font-family="sans-serif" font-size="18" text-anchor="middle" fill="#fcfcb2">HOLD SHIFT FOR THE SECOND LAYER  -  CTRL SHOWS EVERY VALUE  -  CLICK TO CLOSE</text>
</svg>)";
}

void zelinde_ui_Overlay::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    g.fillAll (juce::Colour (0xbc292929));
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
