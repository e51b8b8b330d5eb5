#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKModulationPane;

// The editor pane of one modulation source, named as its tab: kind "MSEG", "LFO", "STEPSEQ" or "ARP", index from 0.
// A kind without an editor of its own gets the empty pane.
std::unique_ptr<ZIRKModulationPane> zirkMakeModulationPane (const juce::String& kind, int index, const juce::String& name,
                                                            ZIRKAudioProcessorEditor* editor,
                                                            ZIRKAudioProcessor* processor);
