#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZIRKAudioProcessor;
class ZIRKPresetComponent;

// The header's preset box: shows the current preset and, instead of a list, opens and closes
// the preset browser over the editor. It creates the browser on first use and keeps it.
class ZIRKComboPreset : public juce::ComboBox
{
public:
    explicit ZIRKComboPreset (const juce::String& name);
    ~ZIRKComboPreset() override;

    void setProcessor (ZIRKAudioProcessor* p) noexcept { processor = p; }
    void mouseDown (const juce::MouseEvent& e) override;
    void showPopup() override;
    void closeBrowser();

    ZIRKPresetComponent* getBrowser() const noexcept { return browser.get(); }
    bool isBrowserShowing() const;

private:
    ZIRKAudioProcessor* processor = nullptr;
    std::unique_ptr<ZIRKPresetComponent> browser;
};
