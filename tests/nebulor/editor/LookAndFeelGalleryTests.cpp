// Every kind of control the look-and-feel draws, in each theme at 100 % and 200 %: the pixels a
// user would see at known places, and (with NEBULOR_EDITOR_PICTURES set to a folder) the pictures.
#include <gtest/gtest.h>

#include "nebulor/editor/shell/ZIRKLookAndFeelThemes.h"
#include "nebulor/editor/controls/ZIRKModulationTarget.h"
#include "nebulor/editor/panels/ZIRKVUMeter.h"

namespace
{
using namespace ZIRKColours;

// Channels are compared one by one and alpha is ignored. The limit is inclusive: with a tolerance
// of 6, red 100 matches 106 but not 107. The getters return unsigned bytes, which promote to int
// before the subtraction, so a negative difference reaches abs intact.
bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// A knob of a routed modulation destination with two sounding voices.
struct ModulatedKnob : juce::Slider, ZIRKModulationTarget
{
    // Answers with the same fixed picture on each call; just the two flags below can change it.
    // Voices 0 and 5 are not neighbours, so drawing has to look at each slot's sounding flag and
    // not stop at the first silent one.
    ZIRKModulationArcs getModulationArcs() const override
    {
        ZIRKModulationArcs a;
        a.modulatable = true;
        a.modulated = modulated;
        a.dragOver = dragOver;
        a.lo = 0.2f;
        a.hi = 0.8f;
        a.showVoices = true;
        a.voiceSounding[0] = a.voiceSounding[5] = true;
        a.voicePosition[0] = 0.3f;
        a.voicePosition[5] = 0.7f;
        return a;
    }
    // Read afresh on each call, so a knob can be switched to unrouted after construction, as long
    // as that happens before it is painted.
    bool modulated = true, dragOver = false;
};

// Holds one of each control on a 620 by 240 design grid multiplied by the scale. It needs no
// window: the test sets a theme on it and takes a snapshot.
struct Gallery : juce::Component
{
    explicit Gallery (float scaleToUse) : scale (scaleToUse)
    {
        // The braced list must deduce a single pointer type, hence the casts of the two derived
        // knobs to juce::Slider.
        for (auto* s : { &plainKnob, (juce::Slider*) &modKnob, (juce::Slider*) &unroutedKnob })
        {
            s->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            s->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            s->setRange (0.0, 1.0);
            s->setDoubleClickReturnValue (true, 0.2);
            // The return value 0.2 and this value lie on either side of 0.5, the 12 o'clock
            // position, so an arc drawn between them passes through the top of the knob.
            s->setValue (0.65, juce::dontSendNotification);
            addAndMakeVisible (s);
        }
        unroutedKnob.modulated = false;
        fader.setSliderStyle (juce::Slider::LinearVertical);
        fader.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        addAndMakeVisible (fader);
        button.setButtonText ("Init");
        addAndMakeVisible (button);
        toggleOn.setToggleState (true, juce::dontSendNotification);
        addAndMakeVisible (toggleOn);
        addAndMakeVisible (toggleOff);
        label.setText ("Cutoff", juce::dontSendNotification);
        addAndMakeVisible (label);
        combo.addItem ("Low pass 24", 1);
        combo.setSelectedId (1, juce::dontSendNotification);
        addAndMakeVisible (combo);
        editor.setText ("Bells 3");
        addAndMakeVisible (editor);
        group.setText ("Envelope");
        addAndMakeVisible (group);
        tabs.addTab ("WT EDITOR", juce::Colour (0xff3e3e3e), 0);
        // The test repeats this colour when it checks the front tab, so change both together.
        tabs.addTab ("FILTER", juce::Colour (0xff334761), 1);
        tabs.addTab ("FX", juce::Colour (0xff7d7d3b), 2);
        tabs.setCurrentTabIndex (1);
        addAndMakeVisible (tabs);
        scrollBar.setRangeLimits (0.0, 100.0);
        // The arguments are a start and a size, so the thumb covers 20 to 50 of the 0 to 100
        // range.
        scrollBar.setCurrentRange (20.0, 30.0);
        addAndMakeVisible (scrollBar);
        header.addColumn ("Name", 1, 120);
        header.addColumn ("Author", 2, 90);
        // Takes a column id, not an index: this sorts by "Name", forwards.
        header.setSortColumnId (1, true);
        addAndMakeVisible (header);
        meterSource.reserveChannels (2);
        juce::AudioBuffer<float> block (2, 2048);
        for (int i = 0; i < 2048; ++i)
        {
            block.setSample (0, i, 0.6f * std::sin ((float) i * 0.05f));
            // The second channel peaks at about 1.2, above full scale, while the first stays below
            // it at 0.6, so the two meter channels show different states.
            block.setSample (1, i, 1.2f * std::sin ((float) i * 0.05f));
        }
        for (int i = 0; i < 8; ++i)
            meterSource.measureLevels (block, 1000 + i);
        meter.setSource (&meterSource);
        meter.setStyleFlags (ZIRKVUMeter::horizontalBarsStyle);
        addAndMakeVisible (meter);
        // Comes last because it calls resized() at once, which places the children and already
        // needs the scale. At 2.0 the size is 1240 by 480.
        setSize ((int) (620 * scale), (int) (240 * scale));
    }

    juce::Rectangle<int> at (int x, int y, int w, int h) const
    {
        // Each value is truncated on its own. Scales 1 and 2 give exact results; a fractional
        // scale could shift edges by a pixel.
        return { (int) ((float) x * scale), (int) ((float) y * scale), (int) ((float) w * scale), (int) ((float) h * scale) };
    }

    void resized() override
    {
        plainKnob.setBounds (at (10, 10, 60, 60));
        modKnob.setBounds (at (80, 10, 60, 60));
        unroutedKnob.setBounds (at (150, 10, 60, 60));
        fader.setBounds (at (220, 10, 30, 120));
        button.setBounds (at (260, 10, 80, 24));
        toggleOn.setBounds (at (260, 44, 30, 30));
        toggleOff.setBounds (at (300, 44, 30, 30));
        label.setBounds (at (10, 80, 100, 20));
        combo.setBounds (at (10, 110, 140, 22));
        editor.setBounds (at (10, 140, 140, 22));
        group.setBounds (at (350, 10, 150, 80));
        tabs.setBounds (at (350, 100, 260, 24));
        scrollBar.setBounds (at (160, 140, 100, 14));
        header.setBounds (at (350, 140, 210, 22));
        meter.setBounds (at (570, 10, 40, 120));
    }

    void paint (juce::Graphics& g) override
    {
        // Without a ZIRK theme on the component or its parents nothing is filled, so the theme
        // must be set before the snapshot.
        if (auto* lf = ZIRKLookAndFeel::find (*this))
            g.fillAll (lf->findZIRKColour (panelBackgroundToColourId));
    }

    float scale;
    juce::Slider plainKnob, fader;
    ModulatedKnob modKnob, unroutedKnob;
    juce::TextButton button;
    juce::ToggleButton toggleOn, toggleOff;
    juce::Label label;
    juce::ComboBox combo;
    juce::TextEditor editor;
    juce::GroupComponent group;
    juce::TabbedButtonBar tabs { juce::TabbedButtonBar::TabsAtTop };
    juce::ScrollBar scrollBar { false };
    juce::TableHeaderComponent header;
    // Declared before the meter that is given its address, so it is destroyed after it.
    ZIRKVUMeterSource meterSource;
    ZIRKVUMeter meter;
};

TEST (NebulorLookAndFeelGallery, EveryThemeAtBothZoomsDrawsItsColoursWhereExpected)
{
    const auto themes = createZIRKThemes (nullptr);
    const auto pictures = juce::SystemStats::getEnvironmentVariable ("NEBULOR_EDITOR_PICTURES", {});

    for (float scale : { 1.0f, 2.0f })
        for (size_t t = 0; t < themes.size(); ++t)
        {
            auto& lf = *themes[t];
            lf.setScaleFactors (scale, scale);
            // The same theme objects serve both scales, so knob caches from the 60 pixel pass must
            // not reach the 120 pixel one.
            lf.clearKnobCaches();
            Gallery gallery (scale);
            gallery.setLookAndFeel (&lf);
            // The gallery is already enlarged by its own scale, so the snapshot factor stays 1 and
            // component bounds can be used directly as pixel coordinates.
            const auto image = gallery.createComponentSnapshot (gallery.getLocalBounds(), true, 1.0f);
            // Names and themes are paired by index, so both lists must keep the same order.
            const auto name = getThemeNames()[(int) t];
            SCOPED_TRACE (name.toStdString() + " at " + juce::String (scale).toStdString());

            if (pictures.isNotEmpty())
            {
                juce::File file (juce::File (pictures).getChildFile ("laf-" + name + "-" + juce::String ((int) (scale * 100)) + ".png"));
                // juce::FileOutputStream appends to an existing file, so an old picture has to go
                // first.
                file.deleteFile();
                juce::FileOutputStream out (file);
                juce::PNGImageFormat().writeImageToStream (image, out);
            }

            // Text button: the lozenge body between its highlight and its bottom edge is colour 94.
            const auto b = gallery.button.getBounds();
            EXPECT_TRUE (near (image.getPixelAt (b.getX() + 4, b.getY() + (int) (b.getHeight() * 0.8f)),
                               lf.findZIRKColour (buttonBackgroundColourId).withMultipliedSaturation (0.9f), 6));
            // Combo box body.
            const auto c = gallery.combo.getBounds();
            EXPECT_TRUE (near (image.getPixelAt (c.getX() + 4, c.getBottom() - 4),
                               lf.findZIRKColour (textBoxBackgroundColourId), 4));
            // The modulated knob's range (0.2 .. 0.8) covers 12 o'clock in colour 29; the unrouted one
            // shows its default arc there (0.2 .. 0.65) in colour 27 over 26 and the panel.
            const auto m = gallery.modKnob.getBounds();
            // At 100 % the radius is 0.6 * 30 = 18 and 1.3 * 18 rounds to 23, so the sample is
            // (110, 17), 23 pixels above the centre (110, 40). At 200 % it is (220, 33).
            const float r = 0.6f * (float) (m.getWidth() / 2);
            const auto top = juce::Point<int> (m.getCentreX(), m.getCentreY() - (int) std::round (1.3f * r));
            EXPECT_TRUE (near (image.getPixelAt (top.x, top.y), lf.findZIRKColour (knobModulatedArcInnerColourId), 6));
            // The front tab is its colour darkened by 0.8.
            const auto tabArea = gallery.tabs.getTabButton (1)->getBoundsInParent() + gallery.tabs.getPosition();
            EXPECT_TRUE (near (image.getPixelAt (tabArea.getX() + 3, tabArea.getBottom() - 3),
                               juce::Colour (0xff334761).darker (0.8f), 4));
            // Meter background between its bars.
            const auto meterArea = gallery.meter.getBounds();
            // Two channels leave the middle third to the scale, so the centre column, x 590 at 100
            // %, misses both bars and clip boxes.
            EXPECT_TRUE (near (image.getPixelAt (meterArea.getCentreX(), meterArea.getY() + 2),
                               lf.findColour (meterBackgroundColourId), 4));

            // The themes outlive each gallery; detaching here means no control still refers to the
            // theme while the gallery is destroyed.
            gallery.setLookAndFeel (nullptr);
        }
}
} // namespace
