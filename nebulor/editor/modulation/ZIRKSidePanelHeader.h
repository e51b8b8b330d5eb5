#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKNebulorComponent;

// The side panel's own title row: the title and a button that slides the panel out again.
class ZIRKSidePanelHeader : public juce::Component
{
public:
    explicit ZIRKSidePanelHeader (ZIRKNebulorComponent* mainComponent);
    ~ZIRKSidePanelHeader() override;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::ShapeButton& getDismissButton() noexcept { return dismissButton; }

private:
    ZIRKNebulorComponent* mainComponent;
    juce::Label titleLabel;
    juce::ShapeButton dismissButton { "dismissButton", juce::Colour (0xffd3d3d3), juce::Colour (0xffd3d3d3),
                                      juce::Colour (0xffffffff) };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKSidePanelHeader)
};
