#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;

// Binds every direct child of a panel whose name begins with "m_" by its kind:
// parameter sliders are registered with the panel code, combo boxes and buttons are not.
// Nested panels bind their own children with their own codes.
void zirkBindParameterControls (juce::Component& panel, ZIRKAudioProcessor& processor,
                                ZIRKAudioProcessorEditor* editor, int panelCode);

// The same for a pane of one of several modulation sources: every "m_" child is bound to its
// name, "_" and the suffix ("m_fLFOFreq" -> "m_fLFOFreq_LFO1"); sliders register with the
// panel code and the pane's index.
void zirkBindSuffixedParameterControls (juce::Component& pane, ZIRKAudioProcessor& processor,
                                        ZIRKAudioProcessorEditor* editor, int panelCode,
                                        const juce::String& suffix, int index);
