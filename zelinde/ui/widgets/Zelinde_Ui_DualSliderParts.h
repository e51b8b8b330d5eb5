#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Zelinde_Ui_DualSlider;
class Zelinde_Ui_Mainwindow;

// The children of a dual slider. Each passes the pointer's entering and leaving up to its
// owner, so that the owner knows whether the pointer is anywhere over it.

class SnapSlider : public juce::Slider
{
public:
    explicit SnapSlider (const juce::String& name) : juce::Slider (name) {}
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    Zelinde_Ui_DualSlider* owner = nullptr;
};

class Left2MiddleSlider : public juce::Slider
{
public:
    explicit Left2MiddleSlider (const juce::String& name) : juce::Slider (name) {}
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    // The back layer takes clicks anywhere in its bounds while it is the enabled one.
    bool hitTest (int, int) override { return true; }

    Zelinde_Ui_DualSlider* owner = nullptr;
};

class EventButton : public juce::TextButton
{
public:
    explicit EventButton (const juce::String& name) : juce::TextButton (name) {}
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    // With a main window: press starts (or cancels) its press-and-hold countdown, a release
    // before the end clicks; otherwise a plain button.
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    Zelinde_Ui_DualSlider* owner = nullptr;
    // Set by the main window for top buttons with a press-and-hold action.
    Zelinde_Ui_Mainwindow* main_window = nullptr;
};

class BottomButton : public juce::TextButton
{
public:
    explicit BottomButton (const juce::String& name) : juce::TextButton (name) {}
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    Zelinde_Ui_DualSlider* owner = nullptr;
};

class Labels : public juce::Label
{
public:
    Labels (const juce::String& name, const juce::String& text) : juce::Label (name, text) {}
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    Zelinde_Ui_DualSlider* owner = nullptr;
};

std::unique_ptr<Labels> make_labels (const juce::String& name, const juce::String& text);
