#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Zelinde_Ui_Refresher;
class UiLookAndFeel;
class ZelindeSynthData;
class Zelinde_Ui_DragPad;

// The mouse surface of the morph pad: a drag ramps the four morph amounts towards the mix that
// the position stands for, a double click ramps them all back to the left sources.
class DragPad : public juce::Component
{
public:
    DragPad (ZelindeSynthData* synth_data, Zelinde_Ui_DragPad* owner);
    ~DragPad() override;

    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    // The ramp targets of the OSC, FILTER, ARP and FX amounts for a position (fractions 0..1,
    // top-left is 0, 0). The corners are full right sources, the centre all left ones.
    struct Targets
    {
        float osc, filter, arp, fx;
    };
    static Targets targets_for (float fx, float fy) noexcept;

    ZelindeSynthData* const synth_data;
    Zelinde_Ui_DragPad* const pad_owner;

private:
    int motor_time_ms() const;

    JUCE_DECLARE_NON_COPYABLE (DragPad)
};

// The XY field of the morph editor: draws the dot where the pad was last dragged to.
class Zelinde_Ui_DragPad : public juce::Component
{
public:
    explicit Zelinde_Ui_DragPad (Zelinde_Ui_Refresher* refresher);
    ~Zelinde_Ui_DragPad() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void set_point (float x, float y);

    const float design_width = 80.0f;
    const float design_height = 130.0f;
    Zelinde_Ui_Refresher* const refresher;
    UiLookAndFeel* const look_and_feel;
    float point_x = 0.5f;
    float point_y = 0.5f;
    std::unique_ptr<DragPad> pad;

private:
    JUCE_DECLARE_NON_COPYABLE (Zelinde_Ui_DragPad)
};

std::unique_ptr<Zelinde_Ui_DragPad> make_drag_pad (Zelinde_Ui_Refresher* refresher);
