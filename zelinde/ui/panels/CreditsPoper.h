#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Parameter;

// An invisible hover zone: while the pointer is over it, the credits panel shows on top.
// Without always_show it shows the credits only while tooltips are on.
class CreditsPoper : public juce::Component
{
public:
    CreditsPoper (juce::Component* credits, Parameter* show_tooltips, bool always_show);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    juce::Component* credits;
    Parameter* const show_tooltips;
    const bool always_show;
};
