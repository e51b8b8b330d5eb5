/*
 * Builds the four looks the editor can switch between, each handing its own colour table and
 * drawing parameters to setUpTheme. The table named here must be the one the same class's
 * findZIRKColour reads, or the stored colours and the looked-up ones would disagree.
 */
#include "nebulor/editor/shell/ZIRKLookAndFeelThemes.h"

ZIRKLookAndFeelThemeDefault::ZIRKLookAndFeelThemeDefault (ZIRKAudioProcessor* p) : ZIRKLookAndFeel (p, false)
{
    setUpTheme (ZIRKColours::classic, 0.95f, 0, 1, 12.0f);
}

ZIRKLookAndFeelThemeIce::ZIRKLookAndFeelThemeIce (ZIRKAudioProcessor* p) : ZIRKLookAndFeel (p, true)
{
    setColour (juce::GroupComponent::outlineColourId, juce::Colour (0xff555555));
    setColour (juce::GroupComponent::textColourId, juce::Colour (0xff000000));
    setUpTheme (ZIRKColours::iceCubes, 0.85f, 2, 3, 8.0f);
}

ZIRKLookAndFeelThemeTech::ZIRKLookAndFeelThemeTech (ZIRKAudioProcessor* p) : ZIRKLookAndFeel (p, false)
{
    setUpTheme (ZIRKColours::bloodTech, 0.9f, 4, 5, 12.0f);
}

ZIRKLookAndFeelThemeDark::ZIRKLookAndFeelThemeDark (ZIRKAudioProcessor* p) : ZIRKLookAndFeel (p, false)
{
    setUpTheme (ZIRKColours::dark, 0.85f, 6, 7, 12.0f);
}

std::vector<std::unique_ptr<ZIRKLookAndFeel>> createZIRKThemes (ZIRKAudioProcessor* p)
{
    // Position in the vector is the skin index: Default 0, Ice 1, Tech 2, Dark 3. Inserting in the
    // middle would shift every later skin.
    std::vector<std::unique_ptr<ZIRKLookAndFeel>> themes;
    themes.push_back (std::make_unique<ZIRKLookAndFeelThemeDefault> (p));
    themes.push_back (std::make_unique<ZIRKLookAndFeelThemeIce> (p));
    themes.push_back (std::make_unique<ZIRKLookAndFeelThemeTech> (p));
    themes.push_back (std::make_unique<ZIRKLookAndFeelThemeDark> (p));
    return themes;
}
