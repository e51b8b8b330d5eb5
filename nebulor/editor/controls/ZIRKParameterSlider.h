#pragma once

#include <array>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/controls/ZIRKModulationTarget.h"
#include "nebulor/editor/controls/ZIRKPopupHandler.h"
#include "platform/PolledParameterAttachment.h"
#include "platform/ViewRest.h"

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKParameterSlider;

// The one 25 ms clock of all knobs' modulation displays. A timer per knob would have the
// timer thread re-sort hundreds of timers forty times a second in an idle editor.
class ZIRKModulationDisplayClock : private juce::Timer
{
public:
    ~ZIRKModulationDisplayClock() override { stopTimer(); }
    void add (ZIRKParameterSlider* slider);
    void remove (ZIRKParameterSlider* slider);
    int getNumSliders() const noexcept { return sliders.size(); }

private:
    void timerCallback() override;
    juce::Array<ZIRKParameterSlider*> sliders;
    int idleTicks = 0;
    platform::ViewRest::SharedRegistration rest { *this };
};

// A knob or fader bound to one host parameter by id: moves it with undo and host gestures,
// follows automation from any thread, accepts dropped modulation sources and sets the
// modulation amount with a right-button drag.
class ZIRKParameterSlider : public juce::Slider,
                            public juce::DragAndDropTarget,
                            public ZIRKModulationTarget
{
public:
    explicit ZIRKParameterSlider (const juce::String& name);
    ~ZIRKParameterSlider() override;

    void setAudioProcessor (ZIRKAudioProcessor* processor) { audioProcessor = processor; }
    ZIRKAudioProcessor* getAudioProcessor() const noexcept { return audioProcessor; }
    ZIRKPopupHandler& getPopupHandler() noexcept { return popupHandler; }
    ZIRKAudioProcessorEditor* getEditor() const noexcept { return editor; }

    void bindParameter (ZIRKAudioProcessorEditor* editor, const juce::String& parameterId, int panelCode, int panelIndex);
    bool isBound() const noexcept { return attachment != nullptr && attachment->attachment != nullptr; }

    void setModulationHighlight (bool highlight) noexcept { modulationHighlight = highlight; }
    bool isModulationHighlighted() const noexcept { return modulationHighlight; }
    bool isDragOver() const noexcept { return dragOver; }

    // Computed on the message thread from the matrix and the voices, for the knob drawing.
    ZIRKModulationArcs getModulationArcs() const override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    // Creates (or finds) the matrix slot a dropped source "c_dd_<source>" asks for; -1 when
    // the name is no source or all slots are in use.
    int addModulationFromSource (const juce::String& dragSourceName);

    // One step of the live modulation display (every 25 ms from the first paint on): repaints
    // when a showing, modulated knob's per-voice source values changed. True for a knob that is
    // showing and modulated.
    bool modulationDisplayTick();
    bool isModulationDisplayRunning() const noexcept { return modulationTimerStarted; }

private:
    struct AttachmentHolder
    {
        std::unique_ptr<platform::PolledSliderAttachment> attachment;
    };

    void setSourceHighlight (bool highlight);

    ZIRKPopupHandler popupHandler;
    ZIRKAudioProcessor* audioProcessor = nullptr;
    ZIRKAudioProcessorEditor* editor = nullptr;
    std::unique_ptr<AttachmentHolder> attachment;
    bool modulationTimerStarted = false;
    // The destination number of the bound parameter, -1 for none (looked up once, at binding).
    int modulationDestination = -1;
    juce::SharedResourcePointer<ZIRKModulationDisplayClock> displayClock;
    std::array<float, ZIRKModulationArcs::numVoices> lastSourceValues {};
    bool modulationHighlight = false;
    bool dragOver = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKParameterSlider)
};
