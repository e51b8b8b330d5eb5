#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "nebulor/editor/controls/ParameterControlRegistry.h"
#include "platform/X11EventPump.h"

class ZIRKAudioProcessor;
class ZIRKNebulorComponent;
class ZIRKLookAndFeel;

// The Nebulor2 window. It owns the main component, the tooltip window and the resize
// constrainer. The processor never calls in: two timers poll the processor's request flags
// (100 ms for refreshes, 10 ms for MIDI-mapped sliders) and clear each once served. The refresh
// timer is the window's clock: it lets the views' timers rest while nothing they show can
// change, and wakes them on the next block, parameter change, request or pointer move.
class ZIRKAudioProcessorEditor : public juce::AudioProcessorEditor,
                                 public juce::MultiTimer,
                                 private juce::ValueTree::Listener
{
public:
    static constexpr int minimumWidth = 425;
    static constexpr int minimumHeight = 300;
    static constexpr int warmUpTickCount = 10;
    static constexpr int refreshIntervalMs = 100;
    static constexpr int restingRefreshIntervalMs = 250;
    enum TimerIds
    {
        refreshTimer = 0,
        sliderMoveTimer = 1
    };

    explicit ZIRKAudioProcessorEditor (ZIRKAudioProcessor& processor);
    ~ZIRKAudioProcessorEditor() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void timerCallback (int timerID) override;

    void setActiveLookAndFeel (int skin);
    // The active theme; callers draw without one when there is none.
    ZIRKLookAndFeel* getCurrentTheme() const;
    // A theme colour id of the theme, mid grey without a theme.
    static juce::Colour themeColour (const ZIRKLookAndFeel* theme, int colourId);
    void clearLookAndFeelCaches();

    ZIRKAudioProcessor* getProcessor() const noexcept { return processor; }
    ParameterControlRegistry& getParameterControlRegistry() noexcept { return registry; }
    ZIRKNebulorComponent* getMainComponent() const noexcept { return mainComponent.get(); }
    bool isMainComponentShown() const noexcept { return ! initialising; }
    int getMaximumWidth() const noexcept { return maximumWidth; }
    int getMaximumHeight() const noexcept { return maximumHeight; }

    // Depth-first search of a root's children for the first component with that name.
    static juce::Component* findDescendantByName (juce::Component* root, const juce::String& name);

    // Replaces the whole sound by a random but playable patch named "Random".
    void randomizePatch();

    // "Error: " and the message of the processor's error code while its error flag is set.
    juce::String getHeaderErrorText() const;
    // What the header's message line shows: the error, or the processor's idle text.
    juce::String getMessageText() const;

private:
    class ZIRKComponentBoundsConstrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        explicit ZIRKComponentBoundsConstrainer (ZIRKAudioProcessorEditor& e) : editor (&e) {}
        void resizeStart() override;
        void resizeEnd() override;

    private:
        ZIRKAudioProcessorEditor* editor;
    };

    void serveRefreshRequests();
    bool hasRefreshRequests() const;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void serveSliderMove();
    void repaintControlOfDestination (int destination);

    std::unique_ptr<ZIRKNebulorComponent> mainComponent;
    int maximumWidth = 3550, maximumHeight = 2000;
    ZIRKAudioProcessor* processor;
    ParameterControlRegistry registry;
    juce::TooltipWindow tooltipWindow { this, 200 };
    int warmUpTicks = 0;
    int idleSliderMoveTicks = 0;
    bool initialising = false;
    ZIRKComponentBoundsConstrainer boundsConstrainer { *this };
    bool userResizing = false;
    // Events JUCE read from the X server but left waiting (a click's release) are handled.
    platform::X11EventPump xEventPump;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKAudioProcessorEditor)
};
