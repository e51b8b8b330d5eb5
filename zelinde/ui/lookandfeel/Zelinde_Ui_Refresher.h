#pragma once

#include <juce_events/juce_events.h>

class ZelindeAudioProcessor;
class UiLookAndFeel;
class MIDILearnHandler;
class ZelindeSynthData;
class ZelindeSynthesiserVoice;
class Zelinde_Ui_Mainwindow;
class Zelinde_Ui_Refreshable;

// The editor's one refresh clock: every tick calls refresh on every registered component.
// Owned by the processor, so that it outlives every editor window.
class Zelinde_Ui_Refresher : public juce::Timer
{
public:
    Zelinde_Ui_Refresher (ZelindeAudioProcessor* processor, UiLookAndFeel* look_and_feel,
                          MIDILearnHandler* midi_control_handler, ZelindeSynthData* synth_data,
                          ZelindeSynthesiserVoice* voice);
    ~Zelinde_Ui_Refresher() override;

    void timerCallback() override;

    void add (Zelinde_Ui_Refreshable* refreshable);
    void remove (Zelinde_Ui_Refreshable* refreshable);
    void remove_all();
    int size() const;

    ZelindeAudioProcessor* const processor;
    UiLookAndFeel* const look_and_feel;
    MIDILearnHandler* const midi_control_handler;
    ZelindeSynthData* const synth_data;
    ZelindeSynthesiserVoice* const voice;
    Zelinde_Ui_Mainwindow* editor = nullptr;

private:
    juce::CriticalSection lock;
    juce::Array<Zelinde_Ui_Refreshable*> refreshables;

    JUCE_DECLARE_NON_COPYABLE (Zelinde_Ui_Refresher)
};

// Mixed into every component that shows live state; registers itself for the lifetime of
// the object.
class Zelinde_Ui_Refreshable
{
public:
    explicit Zelinde_Ui_Refreshable (Zelinde_Ui_Refresher* refresher);
    virtual ~Zelinde_Ui_Refreshable();

    virtual void refresh() = 0;

    Zelinde_Ui_Mainwindow* editor() const noexcept { return refresher->editor; }

    Zelinde_Ui_Refresher* const refresher;
    UiLookAndFeel* const look_and_feel;
    MIDILearnHandler* const midi_control_handler;
    ZelindeSynthData* const synth_data;
    ZelindeSynthesiserVoice* const voice;

    JUCE_DECLARE_NON_COPYABLE (Zelinde_Ui_Refreshable)
};
