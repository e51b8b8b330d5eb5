#pragma once

#include <map>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKParameterSlider;

// One registered parameter slider, handed out by value.
struct ParameterControlEntry
{
    juce::Component* control = nullptr;
    juce::String controlId;
    juce::String parameterId;
    int modDestination = 0;
    juce::RangedAudioParameter* parameter = nullptr;
    juce::String parameterOwnId;
    juce::Component* parentAtRegistration = nullptr;
    int panelCode = 0;
    int panelIndex = 0;
};

// The editor's index of parameter sliders (by parameter id) and modulation drag sources (by
// source number). It owns nothing; panels rebuild controls, so every record watches its
// component and a destroyed one is never handed out: lookups then fall to the newest live
// registration of the same id.
class ParameterControlRegistry
{
public:
    ParameterControlRegistry (ZIRKAudioProcessor* processor, ZIRKAudioProcessorEditor* editor);

    void addParameterControl (ZIRKParameterSlider* control, const juce::String& id, int panelCode, int panelIndex);
    void addDragSource (juce::Component* component, int sourceId);

    juce::Component* findDragSource (int sourceId);
    ParameterControlEntry getParameterControl (const juce::String& id);

    void clearHighlights();
    void repaintVisibleControls();

    int getEntryCount() const noexcept { return entryCount; }
    int getDragSourceCount() const noexcept { return dragSourceCount; }

private:
    struct Record
    {
        ParameterControlEntry entry;
        juce::Component::SafePointer<ZIRKParameterSlider> live;
        juce::Component::SafePointer<juce::Component> parent;
    };
    struct DragSourceRecord
    {
        int sourceId = 0;
        juce::Component::SafePointer<juce::Component> component;
    };

    // Drops records whose component is gone once they make up half the list.
    void compact();
    int findLiveEntry (const juce::String& id) const;

    ZIRKAudioProcessor* processor;
    ZIRKAudioProcessorEditor* editor;
    std::vector<Record> entries;
    std::vector<DragSourceRecord> dragSources;
    std::map<juce::String, int> entryIndexById;
    std::map<int, int> dragSourceIndexById;
    int entryCount = 0;
    int dragSourceCount = 0;

    JUCE_DECLARE_NON_COPYABLE (ParameterControlRegistry)
};
