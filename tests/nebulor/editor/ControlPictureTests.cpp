// The controls drawn by each theme: a knob armed for MIDI learn is filled with the learn colour,
// a knob under a dragged source lights its ring, a hovered source box takes the highlight colour,
// and the drag picture takes the theme's drag colour. With ZIRK_SNAPSHOT_DIR set, each theme's
// picture is written there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ControlTestSupport.h"
#include "nebulor/editor/modulation/ZIRKDragSource.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/controls/ZIRKManualDualValueEditor.h"
#include "nebulor/editor/controls/ZIRKManualValueEditor.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/engine/ZIRKModMatrixSlot.h"
#include "nebulor/engine/ZIRKNameTables.h"

using namespace controltest;

namespace
{
// Compares red, green and blue one by one and ignores alpha. The limit is inclusive: with the
// default tolerance, 100 against 124 matches and 100 against 125 does not.
bool near (juce::Colour a, juce::Colour b, int tolerance = 24)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

std::string describe (juce::Colour c)
{
    // true puts the alpha value into the hex string, so a failure message also shows a transparent
    // pixel that near would not tell apart.
    return c.toDisplayString (true).toStdString();
}

// A panel of every kind of control, bound to a real processor.
struct Gallery : juce::Component
{
    explicit Gallery (OpenEditor& e)
        : modulated ("m_fFilterCutoff_Filter1"), dragTarget ("m_fFilterReso_Filter1"), learning ("m_fFilterDrive_Filter1"),
          plainKnob ("m_fFilterCutoff_Filter2"), combo ("m_uFilterType_Filter1"), button ("m_bOnOff_Filter1"),
          slider ("c_amount"), lfo (modMatrixSourceNames.indexOf ("LFO1"), "c_dd_LFO1", "LFO1", "LFO 1"),
          custom (modMatrixSourceNames.indexOf ("CustomModulator1"), "c_dd_CustomModulator1", "", ""),
          valueEditor (e.processor.get(), "m_fFilterCutoff_Filter1", &modulated),
          dualEditor (e.processor.get(), "m_fFilterCutoff_Filter1", &modulated)
    {
        auto* p = e.processor.get();
        setSize (520, 260);
        e.main().addAndMakeVisible (*this);
        // The knobs are 60 wide and 70 apart, so they start at x = 10, 80, 150 and 220. The pixel
        // checks in the test use these positions, so a change here has to be made there too.
        int x = 10;
        for (auto* knob : { &modulated, &dragTarget, &learning, &plainKnob })
        {
            knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            addAndMakeVisible (*knob);
            knob->setBounds (x, 10, 60, 60);
            knob->setAudioProcessor (p);
            // The name given to each control in the initialiser list is also its parameter id, so
            // it can be passed on to the binding.
            knob->bindParameter (e.editor, knob->getName(), 5, 0);
            x += 70;
        }
        addAndMakeVisible (combo);
        combo.setBounds (300, 10, 160, 22);
        combo.setAudioProcessor (p);
        combo.bindParameter (e.editor, combo.getName());
        addAndMakeVisible (button);
        button.setBounds (300, 40, 24, 24);
        button.setAudioProcessor (p);
        button.bindParameter (nullptr, button.getName(), 0);
        addAndMakeVisible (slider);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.6);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setBounds (10, 80, 200, 24);
        for (auto* box : { &lfo, &custom })
        {
            addAndMakeVisible (*box);
            box->setAudioProcessor (p, e.editor);
        }
        // The right edge of this box is at 220 + 90 = 310. The hover check samples a pixel just
        // inside it.
        lfo.setBounds (220, 80, 90, 24);
        custom.setBounds (320, 80, 120, 24);
        addAndMakeVisible (valueEditor);
        valueEditor.setBounds (10, 120, 300, 30);
        valueEditor.setText ("1200.5");
        addAndMakeVisible (dualEditor);
        dualEditor.setBounds (10, 160, 300, 60);
        dualEditor.setStartText ("800");
        dualEditor.setEndText ("5000");
        dualEditor.setPolarity (0);
    }

    // An opaque background gives the pixels that no control covers a known colour.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff20242a)); }

    // The two value editors at the end receive a pointer to modulated. It is declared before them,
    // so it is built earlier and destroyed later than they are.
    ZIRKParameterSlider modulated, dragTarget, learning, plainKnob;
    ZIRKParameterComboBox combo;
    ZIRKParameterButton button;
    ZIRKSlider slider;
    ZIRKDragSource lfo, custom;
    ZIRKManualValueEditor valueEditor;
    ZIRKManualDualValueEditor dualEditor;
};
} // namespace

TEST (NebulorControlPictures, EachThemeDrawsTheControlsStates)
{
    OpenEditor e;
    auto& p = *e.processor;
    // The processor has to be prepared before the test plays blocks through it. The block size of
    // 256 matches the buffers playBlock uses.
    p.prepareToPlay (48000.0, 256);
    Gallery gallery (e);

    // LFO1 drives the cutoff knob, a note sounds, a source is dragged over the resonance knob,
    // the drive knob is armed for MIDI learn and the LFO1 box is hovered.
    p.setParameterText (ZIRKModMatrixSlot::sourceId (1), "LFO1", false);
    p.setParameterText (ZIRKModMatrixSlot::destinationId (1),
                        modMatrixDestinationNames[p.getModDestinationIndex ("m_fFilterCutoff_Filter1")], false);
    p.setParameterText (ZIRKModMatrixSlot::valueId (1), "40", false);
    p.getEngine().getSettings().updateModMatrixRouting();
    // Puts the knob at 40 % of its range, whatever that range is. The expected arc ends below
    // depend on this position.
    gallery.modulated.setValue (gallery.modulated.getMinimum()
                                    + 0.4 * (gallery.modulated.getMaximum() - gallery.modulated.getMinimum()),
                                juce::sendNotificationSync);
    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    playBlock (p, notes);
    // Together with the note's own block this makes 9 * 256 = 2304 samples, or 48 ms at 48 kHz,
    // during which the note is held.
    for (int i = 0; i < 8; ++i)
        playBlock (p);
    juce::Label source ("c_dd_LFO2");
    // No real drag takes place. The question JUCE puts to a drop target is asked directly, and the
    // lit ring checked below has to result from it.
    gallery.dragTarget.isInterestedInDragSource ({ juce::var ("c_dd_LFO2"), &source, {} });
    p.setMidiLearnParameter (e.parameter ("m_fFilterDrive_Filter1").getParameterIndex(), "m_fFilterDrive_Filter1");
    gallery.lfo.setHighlighted (true);

    const auto arcs = gallery.modulated.getModulationArcs();
    EXPECT_TRUE (arcs.modulatable);
    EXPECT_TRUE (arcs.modulated);
    // The knob stands at 0.4 and the slot's amount is 40, so the arc reaches 0.4 to each side:
    // from 0.0 to 0.8.
    EXPECT_NEAR (arcs.lo, 0.0f, 1e-4);
    EXPECT_NEAR (arcs.hi, 0.8f, 1e-3);

    const char* names[] = { "classic", "icecubes", "bloodtech", "dark" };
    for (int skin = 0; skin < 4; ++skin)
    {
        // The skin is chosen before the theme is fetched, because the colours compared below are
        // read from that theme object.
        p.setSkinIndex (skin);
        auto* theme = p.getCurrentZIRKLookAndFeel();
        gallery.setLookAndFeel (theme);
        // setLookAndFeel passes a change on only when the pointer differs from the one already
        // set. The direct call tells the source box in each round.
        gallery.lfo.lookAndFeelChanged();
        // At a scale of 1.0 a pixel of the picture has the same coordinates as in the gallery, so
        // the checks can use the bounds set there.
        const auto picture = gallery.createComponentSnapshot (gallery.getLocalBounds(), true, 1.0f);

        const auto learn = theme->findZIRKColour (10);
        // The armed knob starts at (150, 10), so this pixel is in its top left corner, outside the
        // round dial. The learn colour has to fill the knob's whole area to reach it.
        EXPECT_TRUE (near (picture.getPixelAt (150 + 2, 12), learn))
            << names[skin] << ": learn fill " << describe (picture.getPixelAt (152, 12)) << " vs " << describe (learn);
        const auto ring = theme->findZIRKColour (175);
        // The second knob starts at (80, 10). The pixel is at its horizontal middle, 7 below the
        // top edge, where the ring passes.
        EXPECT_TRUE (near (picture.getPixelAt (80 + 30, 10 + 7), ring))
            << names[skin] << ": drag-over ring " << describe (picture.getPixelAt (110, 17)) << " vs " << describe (ring);
        // Three pixels from the right edge of the box and at half its height. The highlight is
        // compared with the same theme colour as the ring.
        EXPECT_TRUE (near (picture.getPixelAt (220 + 87, 80 + 12), ring))
            << names[skin] << ": hovered source " << describe (picture.getPixelAt (307, 92));
        // The same corner of the first knob, which is not armed, must not show the learn colour.
        EXPECT_FALSE (near (picture.getPixelAt (10 + 2, 12), learn)) << names[skin] << ": only the armed knob is filled";

        const auto drag = gallery.lfo.getImageButton().createDragImage();
        // The centre of the 32 x 32 picture, compared with a tolerance of 8 because the shape
        // there has a single flat colour.
        EXPECT_TRUE (near (drag.getPixelAt (16, 16), theme->findZIRKColour (155), 8)) << names[skin];

        if (auto* dir = std::getenv ("ZIRK_SNAPSHOT_DIR"))
        {
            auto file = juce::File (dir).getChildFile (juce::String ("nebulor-controls-") + names[skin] + ".png");
            // JUCE's FileOutputStream writes at the end of an existing file, so a picture from an
            // earlier run has to be removed first.
            file.deleteFile();
            juce::FileOutputStream out (file);
            // The doubled size is for the written file only. The checks above have read the
            // unscaled picture.
            juce::PNGImageFormat().writeImageToStream (picture.rescaled (picture.getWidth() * 2, picture.getHeight() * 2),
                                                       out);
        }
    }
    // Takes the theme away again, so the gallery's controls no longer refer to an object they do
    // not own when they are destroyed.
    gallery.setLookAndFeel (nullptr);
}
