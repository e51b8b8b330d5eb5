#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;

// Binds every direct child of a panel whose name begins with "m_" by its kind:
// parameter sliders are registered with the panel code, combo boxes and buttons are not.
// Nested panels bind their own children with their own codes.
void zirkBindParameterControls (juce::Component& panel, ZIRKAudioProcessor& processor,
                                ZIRKAudioProcessorEditor* editor, int panelCode);
