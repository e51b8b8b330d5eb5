/*
 * Collects two lines of build facts once, in the constructor, and then serves both the painted
 * text and the COPY button from that same list, so what is copied matches what is shown. The
 * static helpers turn compiler macros into readable text and depend on no object.
 */
#include "zelinde/ui/panels/Zelinde_Ui_Info.h"

#ifndef ZELINDE_COMMIT
 // A build that defines this itself must pass a quoted string, because version_text() appends it
 // as text.
 #define ZELINDE_COMMIT "unknown"
#endif

Zelinde_Ui_Info::Zelinde_Ui_Info()
{
    // The operating system is the one the program is running on, not the one it was built on.
    build_info_lines.add (version_text() + " on " + juce::SystemStats::getOperatingSystemName());
    build_info_lines.add (build_date() + " at " + build_time() + " using " + compiler_text());

    copy_button = std::make_unique<juce::TextButton> ("COPY");
    copy_button->setTooltip ("Copy Build Info");
    copy_button->getProperties().set ("0", 5);
    copy_button->addListener (this);
    addAndMakeVisible (*copy_button);
}

Zelinde_Ui_Info::~Zelinde_Ui_Info() { copy_button.reset(); }

juce::String Zelinde_Ui_Info::version_text()
{
    return juce::String (JucePlugin_VersionString) + ".main." + ZELINDE_COMMIT;
}

juce::String Zelinde_Ui_Info::build_date()
{
    // __DATE__ is "Mmm dd yyyy".
    const juce::String d (__DATE__);
    // indexOf counts from 0, hence the + 1: "Mar" is index 2, so month 3, padded to "03". A
    // one-digit day is padded with a space in __DATE__, so " 7" is trimmed, parsed and padded to
    // "07".
    const auto month = juce::StringArray ({ "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" })
                           .indexOf (d.substring (0, 3)) + 1;
    return d.substring (7, 11) + "-" + juce::String (month).paddedLeft ('0', 2) + "-"
           + juce::String (d.substring (4, 6).trim().getIntValue()).paddedLeft ('0', 2);
}

juce::String Zelinde_Ui_Info::build_time() { return __TIME__; }

juce::String Zelinde_Ui_Info::compiler_text()
{
#if defined(__clang__)
    // Clang also defines __GNUC__, so it has to be tested first or it would be reported as GCC.
    return "Clang " __clang_version__;
#elif defined(__GNUC__)
    return "GCC " __VERSION__;
#else
    return "an unknown compiler";
#endif
}

juce::String Zelinde_Ui_Info::clipboard_text() const
{
    juce::String text;
    for (const auto& line : build_info_lines)
        text << line << "\n";
    return text;
}

void Zelinde_Ui_Info::buttonClicked (juce::Button* button)
{
    const auto text = clipboard_text();
    if (button == copy_button.get())
        juce::SystemClipboard::copyTextToClipboard (text);
}

void Zelinde_Ui_Info::paint (juce::Graphics& g)
{
    const auto box = juce::Rectangle<float> (3.0f, 3.0f, (float) getWidth() - 6.0f, (float) getHeight() - 6.0f);
    g.setColour (juce::Colour (0xff000a12));
    g.fillRoundedRectangle (box, 1.0f);
    g.setColour (juce::Colour (0xff00ffff));
    g.drawRoundedRectangle (box, 1.0f, 1.0f);
    g.setColour (juce::Colour (0xffd3d3d3));
    g.setFont (14.0f);
    // Each line is centred in a row 64 high, so the first is centred 42 pixels above the bottom
    // edge and the second, moved down by 20, at 22.
    juce::Rectangle<int> row (0, getHeight() - 74, getWidth(), 64);
    for (const auto& line : build_info_lines)
    {
        g.drawText (line, row, juce::Justification::centred, true);
        row.translate (0, 20);
    }
}

void Zelinde_Ui_Info::resized() { copy_button->setBounds (10, 10, 60, 30); }
