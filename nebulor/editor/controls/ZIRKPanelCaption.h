#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

// The caption of a panel's control: "new label", centred, not editable, light grey text in the
// panels' caption face at height 11.
std::unique_ptr<juce::Label> zirkMakePanelCaption (const juce::String& text);
