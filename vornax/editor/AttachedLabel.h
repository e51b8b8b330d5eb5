#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// juce::Label is already a (private) component listener; this gives the caption's own
// listener role a name, so it can be registered without ambiguity.
struct CaptionFollower : public juce::ComponentListener
{
};

// A caption that keeps itself centred above or below the component it is registered with.
class AttachedLabel : public juce::Label, public CaptionFollower
{
public:
    // Register this with the followed component (addComponentListener).
    juce::ComponentListener* asListener() noexcept { return static_cast<CaptionFollower*> (this); }

    AttachedLabel (int justificationFlags, bool placeBelow);

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component& component) override;

    int justification;
    bool below;

private:
    // A renamed caption (an assignable knob rebound) is fitted again around its component.
    void textWasChanged() override;

    juce::Component* followed = nullptr;
};
