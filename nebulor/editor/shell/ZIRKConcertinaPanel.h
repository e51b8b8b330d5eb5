#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;

// Two panels sharing one extent (stacked or side by side). The second panel's header strip
// switches between collapsed, split and maximised by gesture or double-click; changes animate.
// The content components stay owned by the caller.
class ZIRKConcertinaPanel : public juce::Component
{
public:
    enum Mode
    {
        collapsed = 0,
        split = 1,
        maximized = 2,
        splitFromMaximized = 3
    };

    ZIRKConcertinaPanel (ZIRKAudioProcessor* processor, bool isVertical);
    ~ZIRKConcertinaPanel() override;

    void resized() override;

    void addPanels (juce::Component* first, juce::Component* second, float splitProportion, bool allowMaximize,
                    bool allowCollapse, bool freeDrag);
    void updateLayout (bool animate);
    void setMaximized (bool shouldBeMaximized);
    void restore();
    void cycleMode();
    bool isPanelMaximized (bool second) const noexcept { return second ? mode == maximized : mode == collapsed; }

    void addPanel (juce::Component* component);
    int indexOfComp (juce::Component* component) const noexcept;
    juce::Component* getPanel (int index) const noexcept;
    int getNumPanels() const noexcept;
    bool setPanelSize (juce::Component* component, int size, bool animate);
    bool expandPanelFully (juce::Component* component, bool animate);
    void setPanelHeaderSize (juce::Component* component, int headerSize);
    void setMaximumPanelSize (juce::Component* component, int maximumSize);

    // Owners may write the mode directly and then call updateLayout.
    int mode = splitFromMaximized;
    float splitProportion = 0.4f;
    bool allowMaximize = false;
    bool allowCollapse = false;
    bool freeDrag = true;

    int getHeaderSize() const noexcept { return headerSize; }
    bool isVerticalLayout() const noexcept { return isVertical; }

    struct PanelSizes;
    class PanelHolder;

    // The extent of each panel (header included), in panel order.
    juce::Array<int> getPanelExtents() const;
    // The size record arithmetic, open for tests: extents, minimums and maximums in panel order.
    static juce::Array<int> resizedPanelSizes (const juce::Array<int>& sizes, const juce::Array<int>& minimums,
                                               const juce::Array<int>& maximums, int index, int size, int total);

private:
    int getMainExtent() const noexcept;
    void setLayout (const PanelSizes& sizes, bool animate);
    void applyLayout (const PanelSizes& sizes, bool animate);
    PanelSizes getFittedSizes() const;
    void modeFromFreeDrag();
    void dragGesture (int distance);

    ZIRKAudioProcessor* processor;
    std::unique_ptr<PanelSizes> currentSizes;
    juce::OwnedArray<PanelHolder> holders;
    juce::ComponentAnimator animator;
    int headerSize = 10;
    const bool isVertical;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKConcertinaPanel)
};
