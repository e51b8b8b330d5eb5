/*
 * Routes mouse events from a dual slider's children to whatever acts on them. Hover goes to the
 * owner and is dropped while owner is null. Presses on the top button go to the main window if one
 * is set, and the countdown held there links mouseDown to mouseUp.
 */
#include "zelinde/ui/widgets/Zelinde_Ui_DualSliderParts.h"

#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"

void SnapSlider::mouseEnter (const juce::MouseEvent& e) { if (owner != nullptr) owner->mouseEnter (e); }
void SnapSlider::mouseExit (const juce::MouseEvent& e) { if (owner != nullptr) owner->mouseExit (e); }
void Left2MiddleSlider::mouseEnter (const juce::MouseEvent& e) { if (owner != nullptr) owner->mouseEnter (e); }
void Left2MiddleSlider::mouseExit (const juce::MouseEvent& e) { if (owner != nullptr) owner->mouseExit (e); }
void EventButton::mouseEnter (const juce::MouseEvent&) { if (owner != nullptr) owner->on_top_button_enter(); }
void EventButton::mouseExit (const juce::MouseEvent& e) { if (owner != nullptr) owner->on_top_button_exit (e); }
void EventButton::mouseDown (const juce::MouseEvent& e)
{
    if (main_window == nullptr)
    {
        juce::TextButton::mouseDown (e);
        return;
    }
    // The base class is not told of this press, so its own click handling never starts and mouseUp
    // has to issue the click.
    main_window->toggle_modulation_slider_top_button (this, false);
}

void EventButton::mouseUp (const juce::MouseEvent& e)
{
    if (main_window == nullptr)
    {
        juce::TextButton::mouseUp (e);
        return;
    }
    // A countdown that already ran out did its clearing: the release does nothing then.
    if (main_window->has_chorus_cleaner())
    {
        main_window->delete_chorus_cleaner();
        // Posts the click asynchronously, so button listeners run after this handler returns, with
        // the countdown already deleted.
        triggerClick();
    }
}

void BottomButton::mouseEnter (const juce::MouseEvent& e) { if (owner != nullptr) owner->mouseEnter (e); }
void BottomButton::mouseExit (const juce::MouseEvent& e) { if (owner != nullptr) owner->mouseExit (e); }
void Labels::mouseEnter (const juce::MouseEvent& e) { if (owner != nullptr) owner->mouseEnter (e); }
void Labels::mouseExit (const juce::MouseEvent& e) { if (owner != nullptr) owner->mouseExit (e); }

// The new label's owner is still null; the caller must set it before hover events get through.
std::unique_ptr<Labels> make_labels (const juce::String& name, const juce::String& text)
{
    return std::make_unique<Labels> (name, text);
}
