/*
 * Builds a two-part panel from a constant table in which a row gives a control's kind, its
 * parameter id or caption, and its place as fractions of the panel. The constructor turns the rows
 * into child components, then binds them to the processor's parameters in one call. Resizing
 * reapplies the stored fractions, so the layout follows the panel's size. Painting lays down only
 * the backgrounds, header strips and caption bands; the children draw themselves on top. The
 * fractions in the table and those in the paint code have to agree, since the bands sit behind
 * captions placed by the table.
 */
#include "nebulor/editor/panels/ZIRKSamplerNoiseComponent.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

using ZIRKPanelParts::near;

namespace
{
// Selects the component class built for a row; label and heading both become captions and differ
// only in font.
enum Kind { knob, label, heading, toggle, box };
// Only caption rows use this; the control rows carry none.
enum Just { none, left, right, centre };

// One entry of the form. To add a control, add a row; the constructor and the layout pick it up
// without further code.
struct Row
{
    Kind kind;
    const char* text; // parameter id, or the caption's text
    Just justification;
    // Left and width are fractions of the panel's width, top and height of its height. A caption
    // may start slightly outside the panel (negative x) so that its centred text falls under a
    // knob near the edge.
    float x, y, w, h;
};

// In creation order; sampler controls in the left part, noise controls in the right.
constexpr Row rows[] = {
    { knob, "m_uSamplerRootKey", none, 0.0168f, 0.5462f, 0.0746f, 0.3077f },
    { knob, "m_fNoiseGain", none, 0.5504f, 0.1231f, 0.0746f, 0.3077f },
    { heading, "NOISE\n", left, 0.5616f, 0.0f, 0.153f, 0.1231f },
    { heading, "SAMPLER", left, 0.0317f, 0.0f, 0.153f, 0.1231f },
    { toggle, "m_bSamplerOnOff", none, 0.0f, 0.0f, 0.0336f, 0.1385f },
    { label, "GAIN", centre, 0.5224f, 0.4231f, 0.1287f, 0.0923f },
    { label, "GAIN", centre, -0.0112f, 0.4231f, 0.1287f, 0.0923f },
    { label, "PAN", centre, 0.069f, 0.4231f, 0.1287f, 0.0923f },
    { label, "ROOT", centre, -0.0093f, 0.8461f, 0.1287f, 0.0923f },
    { label, "KEYTRACK", left, 0.3918f, 0.6615f, 0.1287f, 0.0923f },
    { label, "LOOP", left, 0.3918f, 0.1692f, 0.1287f, 0.0923f },
    { label, "TYPE", right, 0.6866f, 0.1692f, 0.1287f, 0.0923f },
    { label, "ENV", right, 0.7463f, 0.8461f, 0.1287f, 0.0923f },
    { knob, "m_fNoisePan", none, 0.6287f, 0.1231f, 0.0746f, 0.3077f },
    { label, "PAN", centre, 0.6082f, 0.4231f, 0.1287f, 0.0923f },
    { knob, "m_fNoiseLowCut", none, 0.5504f, 0.5462f, 0.0746f, 0.3077f },
    { label, "LOW CUT", centre, 0.5187f, 0.8461f, 0.1287f, 0.0923f },
    { label, "ENV", right, 0.1101f, 0.0462f, 0.0448f, 0.0077f },
    { label, "2", right, 0.2892f, 0.0154f, 0.1287f, 0.0923f },
    { label, "1", right, 0.1418f, 0.0154f, 0.1287f, 0.0923f },
    { label, "2", right, 0.7649f, 0.0154f, 0.1287f, 0.0923f },
    { label, "1", right, 0.6381f, 0.0154f, 0.1194f, 0.0923f },
    { label, "POLY", left, 0.3918f, 0.5385f, 0.1287f, 0.0923f },
    { box, "m_uSamplerRouting2", none, 0.4142f, 0.0154f, 0.1026f, 0.1077f },
    { box, "m_uSamplerRouting1", none, 0.2687f, 0.0154f, 0.1026f, 0.1077f },
    { toggle, "m_bNoiseOnOff", none, 0.5299f, 0.0f, 0.0336f, 0.1385f },
    { box, "m_uNoiseRouting1", none, 0.7556f, 0.0154f, 0.1026f, 0.1077f },
    { knob, "m_fSamplerGain", none, 0.0168f, 0.1231f, 0.0746f, 0.3077f },
    { knob, "m_fSamplerPan", none, 0.0952f, 0.1231f, 0.0746f, 0.3077f },
    { toggle, "m_bSamplerPoly", none, 0.3601f, 0.5154f, 0.0336f, 0.1385f },
    { toggle, "m_bSamplerKeytrack", none, 0.3601f, 0.6385f, 0.0336f, 0.1385f },
    { toggle, "m_bSamplerLoop", none, 0.3601f, 0.1462f, 0.0336f, 0.1385f },
    { box, "m_uVCAEnv_Sampler", none, 0.3974f, 0.8385f, 0.1194f, 0.1077f },
    { box, "m_uVCAEnv_Noise", none, 0.8713f, 0.8308f, 0.1194f, 0.1077f },
    { box, "m_uNoiseType", none, 0.8134f, 0.1538f, 0.1791f, 0.1077f },
    { box, "m_uNoiseRouting2", none, 0.8899f, 0.0154f, 0.1026f, 0.1077f },
    { label, "ENV", right, 0.2742f, 0.8461f, 0.1287f, 0.0923f },
    { knob, "m_fSamplerCents", none, 0.0952f, 0.5462f, 0.0746f, 0.3077f },
    { label, "CENTS", centre, 0.0672f, 0.8461f, 0.1287f, 0.0923f },
    { label, "ONLY", left, 0.3918f, 0.2923f, 0.1287f, 0.0923f },
    { toggle, "m_bSamplerLoopOnly", none, 0.3601f, 0.2692f, 0.0336f, 0.1385f },
    { label, "PINGPONG", left, 0.3918f, 0.4154f, 0.1287f, 0.0923f },
    { toggle, "m_bSamplerLoopPingpong", none, 0.3601f, 0.3923f, 0.0336f, 0.1385f },
    { knob, "m_fSamplerLoopRange", none, 0.1754f, 0.5462f, 0.0746f, 0.3077f },
    { label, "RANGE", centre, 0.153f, 0.8461f, 0.1287f, 0.0923f },
    { knob, "m_fNoiseResonance", none, 0.7146f, 0.5462f, 0.0746f, 0.3077f },
    { label, "RESO", centre, 0.6847f, 0.8461f, 0.1287f, 0.0923f },
    { knob, "m_fNoiseHighCut", none, 0.6287f, 0.5462f, 0.0746f, 0.3077f },
    { label, "HI CUT", centre, 0.6082f, 0.8461f, 0.1287f, 0.0923f },
    { knob, "m_fSamplerGrainInteronset", none, 0.1754f, 0.1231f, 0.0746f, 0.3077f },
    { label, "GRAIN", centre, 0.1511f, 0.4231f, 0.1287f, 0.0846f },
    { knob, "m_fSamplerGrainRandom", none, 0.2556f, 0.1231f, 0.0746f, 0.3077f },
    { label, "RND", centre, 0.2295f, 0.4231f, 0.1287f, 0.0846f },
    { label, "SHAPE", centre, 0.2332f, 0.8461f, 0.1287f, 0.0923f },
    { knob, "m_fSamplerGrainShape", none, 0.2556f, 0.5462f, 0.0746f, 0.3077f },
};

// Both centre and none end in the default branch, so a row without a justification would be
// centred.
juce::Justification toJustification (Just j)
{
    switch (j)
    {
        case left: return juce::Justification::centredLeft;
        case right: return juce::Justification::centredRight;
        default: return juce::Justification::centred;
    }
}
} // namespace

ZIRKSamplerNoiseComponent::ZIRKSamplerNoiseComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : editor (e), processor (p)
{
    // Table order is also the stacking order: where bounds overlap, a later row lies above an
    // earlier one and gets the mouse first.
    for (const auto& row : rows)
    {
        // Holds the child under its base type. The cases set it up through the concrete type
        // first, because styling and listener calls need that type, and then move it in here.
        std::unique_ptr<juce::Component> c;
        switch (row.kind)
        {
            case knob:
            {
                auto k = std::make_unique<ZIRKParameterSlider> (row.text);
                ZIRKPanelParts::styleKnob (*k);
                k->addListener (this);
                c = std::move (k);
                break;
            }
            case toggle:
            {
                auto b = std::make_unique<ZIRKParameterButton> (row.text);
                // The button carries no text of its own; its caption is a separate label row in
                // the table.
                b->setButtonText ({});
                b->addListener (this);
                c = std::move (b);
                break;
            }
            case box:
            {
                auto b = std::make_unique<ZIRKParameterComboBox> (row.text);
                ZIRKPanelParts::styleComboBox (*b);
                b->addListener (this);
                c = std::move (b);
                break;
            }
            case label:
            case heading:
            {
                // Headings are 13 high and bold, ordinary captions 11 and plain.
                c = ZIRKPanelParts::makeCaption (row.text,
                                                 row.kind == heading ? ZIRKPanelParts::syntaxFont (13.0f).withTypefaceStyle ("Bold")
                                                                     : ZIRKPanelParts::syntaxFont (11.0f),
                                                 toJustification (row.justification));
                break;
            }
        }
        // Must come before the move below, which leaves c empty. The child itself stays at the
        // same heap address when the vector grows, so the parent's pointer to it remains valid.
        addAndMakeVisible (*c);
        children.push_back ({ std::move (c), row.x, row.y, row.w, row.h });
    }

    // Runs after the loop, when all the controls are children of this panel. Without a processor
    // the form is still built and laid out, but its controls are not bound here.
    if (processor != nullptr)
        zirkBindParameterControls (*this, *processor, editor, panelCode);
    // An opaque component promises to fill its whole area, as JUCE then skips painting what lies
    // behind it. The black fill at the start of paint keeps that promise, so the two belong
    // together.
    setOpaque (true);
}

ZIRKSamplerNoiseComponent::~ZIRKSamplerNoiseComponent()
{
    // Destroys the children while this panel is still whole: they are registered with it as their
    // parent and, for the controls, as their listener. The vector entries stay, with empty
    // pointers.
    for (auto& child : children)
        child.component.reset();
}

void ZIRKSamplerNoiseComponent::resized()
{
    // Positions are computed afresh from the fractions, so rounding errors don't build up over
    // repeated resizes. At 536 x 130 the "m_uSamplerRootKey" knob gets x = 9, y = 71 and a size of
    // 40 x 40.
    for (auto& child : children)
        child.component->setBounds (ZIRKPanelParts::fractionBounds (getWidth(), getHeight(), child.x, child.y, child.w, child.h));
}

void ZIRKSamplerNoiseComponent::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // The editor's theme wins; the processor's is the fallback when there is no editor. With
    // neither, the theme passed on is null.
    const auto* theme = editor != nullptr ? editor->getCurrentTheme()
                                          : processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
    // Rectangles and gradient points as fractions of the panel, each rounded.
    auto fill = [&] (float x, float y, float w, float h, int from, float x1, float y1, int to, float x2, float y2)
    {
        // The rectangle arrives already in pixels, while the gradient points arrive as fractions
        // and are scaled here. Calls below therefore multiply the first four arguments by W or H,
        // but not the points.
        ZIRKPanelParts::fillThemeGradient (g, theme, { near (x), near (y), near (w), near (h) }, from,
                                           { near (x1 * W), near (y1 * H) }, to, { near (x2 * W), near (y2 * H) });
    };

    // Covers any pixel that rounding leaves between the two halves, and the edges that the fills
    // leave open.
    g.fillAll (juce::Colours::black);
    // The ramp starts and ends outside the panel: at 536 x 130 it runs from (-6, -4) to (544,
    // 136), while the fill stops at x = 283, so the left half shows only about the first half of
    // the blend.
    fill (0, 0, 0.528f * W, H, ZIRKColours::panelBackgroundFromColourId, -0.0113f, -0.0293f,
          ZIRKColours::panelBackgroundToColourId, 1.0149f, 1.0461f);
    // Header strip, painted over the background and inset by one pixel at the left and top so that
    // a thin edge of the background stays visible.
    fill (1, 1, 0.5261f * W, 0.1231f * H, ZIRKColours::sectionHeaderFromColourId, -0.0113f, -0.0293f,
          ZIRKColours::sectionHeaderToColourId, 0.5224f, 0.4546f);
    // The right half starts where the left one ends, since 0.528 + 0.472 = 1; at a width of 536
    // both meet at x = 283.
    fill (W - 0.472f * W, 0, 0.472f * W, H, ZIRKColours::panelBackgroundFromColourId, 0.5075f, 0.0f,
          ZIRKColours::panelBackgroundToColourId, 1.2985f, 1.1692f);
    fill (W - 0.472f * W, 1, 0.472f * W, 0.1231f * H, ZIRKColours::sectionHeaderFromColourId, 0.5075f, -0.0909f,
          ZIRKColours::sectionHeaderToColourId, 1.0448f, 0.4546f);
    // Band behind the captions under the lower left knobs. It starts at 0.8538, where those knobs
    // end (0.5462 + 0.3077), and stops just before the "m_uVCAEnv_Sampler" box at 0.3974.
    fill (0.0075f * W, 0.8538f * H, 0.3881f * W, 0.0846f * H, ZIRKColours::sectionHeaderFromColourId, 0.0f, 0.8f,
          ZIRKColours::sectionHeaderToColourId, 0.2687f, 0.9231f);
    fill (0.5373f * W, 0.8538f * H, 0.2481f * W, 0.0846f * H, ZIRKColours::sectionHeaderFromColourId, 0.5224f, 0.8f,
          ZIRKColours::sectionHeaderToColourId, 0.806f, 0.9846f);
    // Band behind the four captions under the upper left knobs, from GAIN to RND; it begins at the
    // captions' own top, 0.4231.
    fill (0.008f * W, 0.4231f * H, 0.328f * W, 0.0846f * H, ZIRKColours::sectionHeaderFromColourId, 0.0f, 0.3692f,
          ZIRKColours::sectionHeaderToColourId, 0.1791f, 0.5538f);
    // Here the gradient runs backwards, from the lower right to the upper left, unlike the other
    // bands.
    fill (0.5373f * W, 0.4231f * H, 0.1642f * W, 0.0846f * H, ZIRKColours::sectionHeaderFromColourId, 0.7313f, 0.5538f,
          ZIRKColours::sectionHeaderToColourId, 0.5373f, 0.3692f);
}
