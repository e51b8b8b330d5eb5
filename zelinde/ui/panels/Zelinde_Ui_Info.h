#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The build information popup: version and build, date and compiler, and a COPY button.
class Zelinde_Ui_Info : public juce::Button::Listener, public juce::Component
{
public:
    Zelinde_Ui_Info();
    ~Zelinde_Ui_Info() override;

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // "1.0.0.main.<commit>", the build date "yyyy-mm-dd" and time "hh:mm:ss", the compiler.
    static juce::String version_text();
    static juce::String build_date();
    static juce::String build_time();
    static juce::String compiler_text();
    // The two lines joined, each followed by a line feed: what COPY puts on the clipboard.
    juce::String clipboard_text() const;

    juce::StringArray build_info_lines;
    std::unique_ptr<juce::TextButton> copy_button;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zelinde_Ui_Info)
};
