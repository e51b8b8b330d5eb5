#pragma once

#include "vornax/editor/AssignableSlider.h"
#include "platform/PolledParameterAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The small display that reaches the parameters without a knob of their own: a title line with
// the page name and one item line with the selected item and its value. It also binds the two
// assignable knobs to parameters of the "Modifications" page. The shown item's value is read on
// a timer: automation changes parameters on the audio thread, which must not post to the editor.
class MenuPage : public juce::Component,
                 private juce::Timer
{
public:
    enum ItemKind
    {
        parameterItem = 0,
        choiceItem = 1,
        placeholderItem = 2
    };

    struct Item
    {
        juce::String id;
        juce::String label;
        int kind = placeholderItem;
        juce::StringArray choices;
        float step = 0.0f;
        juce::StringArray valueTexts;
    };

    struct Page
    {
        juce::String name;
        std::vector<Item> items;
    };

    struct SliderSlot
    {
        juce::String parameterId;
        AssignableSlider* slider = nullptr;
        juce::Label* label = nullptr;
        std::unique_ptr<platform::PolledSliderAttachment> attachment;
    };

    static std::vector<Page> buildPages (const juce::StringArray& modelNames);

    MenuPage (juce::AudioProcessorValueTreeState& parameterTree, std::vector<Page> pageList);
    ~MenuPage() override;

    const Item& getCurrentItem() const;
    void moveSelection (int delta);

    void bindAssignableSlider (int slot, AssignableSlider* slider, juce::Label* label);
    void setSliderParameter (int slot, const juce::String& id);
    void rebindSlider (int slot);

    void updateDisplay();
    void updateSliderFromParameter();

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;

    juce::Font fitFont (const juce::String& text, int width) const;

    std::function<void (float)> onItemValueChanged;
    std::function<void (int)> onSlotRebound;

    juce::AudioProcessorValueTreeState& parameters;
    std::vector<Page> pages;
    std::array<SliderSlot, 2> slots;
    int currentPage = 0;
    int currentItem = 0;
    std::vector<int> rememberedItems;
    int modificationsPage = -1;
    juce::Font font;
    juce::LookAndFeel_V4 menuLookAndFeel;
    juce::Label titleLabel;
    juce::Label entryLabel;
    juce::Label valueLabel;

private:
    // What the display last showed: the item and its parameter's normalised value.
    const Item* shownItem = nullptr;
    float shownValue = 0.0f;

    void timerCallback() override;
    juce::RangedAudioParameter* parameterFor (const Item& item) const;
    juce::String valueTextFor (const Item& item) const;
    void assignFromDoubleClick (int slot);
    void showItemMenu();
    void selectItem (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuPage)
};
