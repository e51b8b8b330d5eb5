#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The help picture over the whole window: the sections of the editor marked and named.
// Hidden until called up; a click hides it.
class zelinde_ui_Overlay : public juce::Component
{
public:
    zelinde_ui_Overlay();
    ~zelinde_ui_Overlay() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override;

    static const char* overlay_svg();

    std::unique_ptr<juce::Drawable> overlay_drawable;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (zelinde_ui_Overlay)
};
