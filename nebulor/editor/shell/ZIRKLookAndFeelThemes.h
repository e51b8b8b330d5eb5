#pragma once

#include "nebulor/editor/shell/ZIRKLookAndFeel.h"

// The four colour themes, in skin-index order. Each only answers the colour lookup from its own
// column of the colour table; all drawing is the base class's.
class ZIRKLookAndFeelThemeDefault : public ZIRKLookAndFeel
{
public:
    explicit ZIRKLookAndFeelThemeDefault (ZIRKAudioProcessor* processorOrNull);
    ~ZIRKLookAndFeelThemeDefault() override = default;
    juce::Colour findZIRKColour (int colourId) const override { return ZIRKColours::lookup (ZIRKColours::classic, colourId); }
};

class ZIRKLookAndFeelThemeIce : public ZIRKLookAndFeel
{
public:
    explicit ZIRKLookAndFeelThemeIce (ZIRKAudioProcessor* processorOrNull);
    ~ZIRKLookAndFeelThemeIce() override = default;
    juce::Colour findZIRKColour (int colourId) const override { return ZIRKColours::lookup (ZIRKColours::iceCubes, colourId); }
};

class ZIRKLookAndFeelThemeTech : public ZIRKLookAndFeel
{
public:
    explicit ZIRKLookAndFeelThemeTech (ZIRKAudioProcessor* processorOrNull);
    ~ZIRKLookAndFeelThemeTech() override = default;
    juce::Colour findZIRKColour (int colourId) const override { return ZIRKColours::lookup (ZIRKColours::bloodTech, colourId); }
};

class ZIRKLookAndFeelThemeDark : public ZIRKLookAndFeel
{
public:
    explicit ZIRKLookAndFeelThemeDark (ZIRKAudioProcessor* processorOrNull);
    ~ZIRKLookAndFeelThemeDark() override = default;
    juce::Colour findZIRKColour (int colourId) const override { return ZIRKColours::lookup (ZIRKColours::dark, colourId); }
};

// The four themes in skin-index order ("Classic", "IceCubes", "BloodTech", "Dark").
std::vector<std::unique_ptr<ZIRKLookAndFeel>> createZIRKThemes (ZIRKAudioProcessor* processorOrNull);
