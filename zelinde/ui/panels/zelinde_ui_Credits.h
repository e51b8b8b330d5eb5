#pragma once

#include "zelinde/ui/lookandfeel/Zelinde_Ui_Refresher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The credits panel: who made the instrument, a thanks line, the maker's logo and the
// version. Hidden until a CreditsPoper shows it; a click hides it.
class zelinde_ui_Credits : public juce::Component, public Zelinde_Ui_Refreshable
{
public:
    static constexpr int num_credits = 8;

    explicit zelinde_ui_Credits (Zelinde_Ui_Refresher* refresher);
    ~zelinde_ui_Credits() override;

    void refresh() override {}
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    // The SVG of the maker's logo.
    static const char* logo_svg();

    std::unique_ptr<juce::LookAndFeel_V3> own_look_and_feel;
    const float design_width = 540.0f;
    const float design_height = 600.0f;
    std::unique_ptr<juce::Label> thanks_heading_label;
    std::array<std::unique_ptr<juce::Label>, num_credits> credit_name_labels;
    std::array<std::unique_ptr<juce::Label>, num_credits> credit_role_labels;
    std::unique_ptr<juce::Label> friends_label;
    std::unique_ptr<juce::Label> author_label;
    std::unique_ptr<juce::Drawable> logo_drawable;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (zelinde_ui_Credits)
};
