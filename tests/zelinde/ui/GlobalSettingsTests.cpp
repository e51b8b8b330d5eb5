#include <gtest/gtest.h>

#include "../ZelindeTestHome.h"
#include "EditorTestSupport.h"
#include "WindowFixture.h"
#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/mainwindow/MainwindowPanels.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"

#include <memory>

namespace
{
class GlobalSettings : public zelindeuitest::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        zelindeuitest::click (*window->setup_button);
        panel = window->global_settings.get();
        ASSERT_NE (panel, nullptr);
        // Ticks come from the test: a window that is not on screen never has the focus that
        // SAVE AS waits for.
        processor->get_refresher()->stopTimer();
    }

    ZelindeSynthData& sd() { return *processor->get_synth_data(); }
    ComponentColours& colours() { return processor->look_and_feel.colours; }
    void tick() { panel->refresh(); }
    // A colour typed into the hex field and taken over by the next tick.
    void type_colour (const juce::String& text)
    {
        panel->hex_code_label->setText (text, juce::sendNotificationSync);
        tick();
    }
    void choose (int set, int element)
    {
        zelindeuitest::click (*panel->section_button (set));
        zelindeuitest::click (*panel->element_button (element));
        tick();
    }
    // SAVE AS, then a name typed into the list box's text and committed.
    void save_as (const juce::String& name)
    {
        zelindeuitest::click (*panel->save_as_button);
        ASSERT_TRUE (panel->themes_combo->isTextEditable());
        juce::Label* text = nullptr;
        for (auto* c : panel->themes_combo->getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (c))
                text = l;
        ASSERT_NE (text, nullptr);
        text->setText (name, juce::sendNotificationSync);
        zelindeuitest::pump();
    }
    juce::File themes_folder() { return sd().get_theme_file ("x").getParentDirectory(); }

    Zelinde_Ui_GlobalSettings* panel = nullptr;
};
} // namespace

TEST_F (GlobalSettings, OpensOverTheKeyboardWithItsHeadingsAndClosesByEitherButton)
{
    EXPECT_EQ (panel->getBounds(), window->keyboard->getBounds());
    EXPECT_EQ (panel->audio_cpu_label->getText(), "ZELINDE 1.1");
    EXPECT_EQ (panel->trademark_label->getText(), "VST is a trademark of Steinberg Media Technologies GmbH");
    EXPECT_FALSE (panel->cpu_label->isVisible());
    EXPECT_FALSE (panel->cpu_usage_label->isVisible());
    EXPECT_TRUE (panel->format_logo->isVisible());
    EXPECT_EQ (panel->section_name_label->getText(), "SECTION: Background");
    EXPECT_EQ (panel->element_name_label->getText(), "ELEMENT: Section Background");
    window->refresh();
    EXPECT_EQ ((int) window->setup_button->getProperties()["5"], 9);

    // The markers sit on the chosen section and element buttons.
    choose (2, 9);
    EXPECT_EQ (panel->section_name_label->getText(), "SECTION: Filters");
    EXPECT_EQ (panel->element_name_label->getText(), "ELEMENT: Back Slider");
    EXPECT_EQ (panel->section_marker->getPosition(), panel->filter_section_button->getPosition() + juce::Point<int> (1, 1));
    EXPECT_EQ (panel->element_marker->getPosition(), panel->back_slider_colour_button->getPosition() + juce::Point<int> (1, 1));
    EXPECT_EQ ((int) panel->front_slider_colour_button->getProperties()["0"], 2);
    EXPECT_EQ ((int) panel->front_slider_colour_button->getProperties()["5"], 8);

    tick();
    if (const auto dir = juce::SystemStats::getEnvironmentVariable ("ZELINDE_PICTURE_DIR", {}); dir.isNotEmpty())
    {
        auto file = juce::File (dir).getChildFile ("zelinde-settings.png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (window->createComponentSnapshot (window->getLocalBounds(), false), out);
    }

    zelindeuitest::click (*panel->close_button);
    EXPECT_EQ (window->global_settings, nullptr);
    window->refresh();
    EXPECT_EQ ((int) window->setup_button->getProperties()["5"], 0);
    zelindeuitest::click (*window->setup_button);
    ASSERT_NE (window->global_settings, nullptr);
    zelindeuitest::click (*window->setup_button);
    EXPECT_EQ (window->global_settings, nullptr);
}

// The standalone program has no format to name: its about box shows the audio and CPU labels.
TEST_F (GlobalSettings, TheStandaloneAboutBoxShowsAudioAndCpu)
{
    const auto wrapper = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    Zelinde_Ui_GlobalSettings standalone (window->refresher, window.get());
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = wrapper;
    EXPECT_EQ (standalone.audio_cpu_label->getText(), "AUDIO & CPU");
    EXPECT_EQ (standalone.cpu_label->getText(), "CPU");
    EXPECT_EQ (standalone.cpu_usage_label->getText(), "20%");
    EXPECT_TRUE (standalone.cpu_label->isVisible() && standalone.cpu_usage_label->isVisible());
    for (juce::Component* c : { (juce::Component*) standalone.trademark_label.get(), (juce::Component*) standalone.motto_label.get(),
                                (juce::Component*) standalone.maker_label.get(), (juce::Component*) standalone.format_logo.get(),
                                (juce::Component*) standalone.credits_poper.get() })
        EXPECT_FALSE (c->isVisible());
}

TEST_F (GlobalSettings, AnEditedThemeSavedAndReloadedEqualsItself)
{
    choose (2, 9);
    type_colour ("336699");
    EXPECT_EQ (colours()[2].value_2_slider_track, 0xff336699u);
    EXPECT_EQ (panel->hex_code_label->getText(), "ff336699");
    choose (7, 17);
    type_colour ("#FF8800");
    EXPECT_EQ (colours()[7].oszi_1, 0xffff8800u);

    // SAVE AS: a typed name that is not in the list.
    save_as ("My Theme");
    ASSERT_TRUE (sd().get_theme_file ("My Theme").existsAsFile());
    EXPECT_EQ (sd().current_theme_name, "My Theme");
    EXPECT_EQ (panel->themes_combo->getText(), "My Theme");
    const ComponentColours saved (colours());

    // Other colours, then the theme chosen from the list again.
    colours() = UiLookAndFeel::default_colours();
    ASSERT_NE (colours(), saved);
    const int id = panel->themes_combo->getSelectedId();
    panel->themes_combo->setSelectedId (0, juce::dontSendNotification);
    panel->themes_combo->setSelectedId (id, juce::sendNotificationSync);
    EXPECT_EQ (colours(), saved);
    EXPECT_EQ (colours()[2].value_2_slider_track, 0xff336699u);
    // The selector shows the edited colour of the loaded theme; the next tick changes nothing.
    tick();
    EXPECT_EQ (colours(), saved);

    // The name of another theme is made unique; committing the selected name does nothing.
    save_as ("Second");
    ASSERT_EQ (sd().current_theme_name, "Second");
    save_as ("My Theme");
    EXPECT_TRUE (sd().get_theme_file ("My Theme - 1").existsAsFile());
    EXPECT_EQ (panel->themes_combo->getText(), "My Theme - 1");
    const int files = themes_folder().getNumberOfChildFiles (juce::File::findFiles);
    save_as ("My Theme - 1");
    EXPECT_EQ (themes_folder().getNumberOfChildFiles (juce::File::findFiles), files);

    // A file of another kind changes nothing but the list.
    sd().get_theme_file ("Alien").replaceWithText ("<PROJECT-1.0/>");
    panel->update_theme_list();
    const ComponentColours before (colours());
    panel->themes_combo->setSelectedItemIndex (panel->themes_combo->indexOfItemId (
                                                   1 + sd().refresh_theme_list().indexOf ("Alien")),
                                               juce::sendNotificationSync);
    EXPECT_EQ (colours(), before);
    EXPECT_EQ (sd().current_theme_name, "My Theme - 1");
}

// SAVE writes the list box's theme; a missing one shows as "MISS: " and its name, and no
// current theme at all is saved under the name the synth data gives it.
TEST_F (GlobalSettings, SaveOfAMissingThemeWritesItUnderItsOwnName)
{
    struct Case
    {
        const char* current;
        const char* shown;
        const char* saved;
        juce::uint32 colour;
    };
    for (const auto& c : { Case { "Gone Theme", "MISS: Gone Theme", "Gone Theme", 0xff123456 },
                           Case { "", "MISS: ", "SAVED AS - MISSING ORIGINAL", 0xff654321 } })
    {
        sd().current_theme_name = c.current;
        panel->update_theme_list();
        EXPECT_EQ (panel->themes_combo->getText(), c.shown);
        choose (0, 13);
        type_colour (juce::String::toHexString ((int) c.colour));

        zelindeuitest::click (*panel->save_button);
        EXPECT_TRUE (sd().get_theme_file (c.saved).existsAsFile()) << c.saved;
        for (const auto& f : themes_folder().findChildFiles (juce::File::findFiles, false, "*"))
            EXPECT_FALSE (f.getFileName().startsWith ("MISS") || f.getFileName().startsWith (".")) << f.getFileName();
        EXPECT_EQ (panel->themes_combo->getText(), c.saved);
        EXPECT_EQ (sd().current_theme_name, c.saved);

        // The file holds the edit.
        colours()[0].button_on = 0xff000000;
        ASSERT_TRUE (sd().load_theme (c.saved));
        EXPECT_EQ (colours()[0].button_on, c.colour);
    }
}

TEST_F (GlobalSettings, ForAllSpreadsAnElementOverEverySectionButTheBackground)
{
    for (bool for_all : { false, true })
    {
        colours() = UiLookAndFeel::default_colours();
        const ComponentColours before (colours());
        panel->for_all_toggle->setToggleState (for_all, juce::dontSendNotification);
        choose (2, 9);
        type_colour (for_all ? "aa0001" : "aa0002");
        const juce::uint32 written = for_all ? 0xffaa0001 : 0xffaa0002;
        for (int set = 0; set < 9; ++set)
        {
            const bool changes = set == 2 || (for_all && set != 7);
            EXPECT_EQ (colours()[(size_t) set].value_2_slider_track, changes ? written : before[(size_t) set].value_2_slider_track)
                << "set " << set << " for all " << for_all;
            EXPECT_EQ (colours()[(size_t) set].value_slider_track, before[(size_t) set].value_slider_track);
        }
    }

    // A pasted section spreads its value of the current element at the next tick.
    colours() = UiLookAndFeel::default_colours();
    panel->for_all_toggle->setToggleState (true, juce::dontSendNotification);
    choose (0, 9);
    const auto copied = colours()[0].value_2_slider_track;
    zelindeuitest::click (*panel->copy_section_button);
    choose (4, 9);
    type_colour ("445566");
    ASSERT_NE (copied, 0xff445566u);
    zelindeuitest::click (*panel->paste_section_button);
    tick();
    for (int set : { 0, 1, 2, 3, 4, 5, 6, 8 })
        EXPECT_EQ (colours()[(size_t) set].value_2_slider_track, copied) << set;

    // An element stored with alpha below 0xff gets 0xff at the next tick, and FOR ALL spreads it.
    colours()[3].oszi_3 = 0x80123456;
    choose (3, 19);
    EXPECT_EQ (colours()[3].oszi_3, 0xff123456u);
    EXPECT_EQ (colours()[5].oszi_3, 0xff123456u);
    EXPECT_NE (colours()[7].oszi_3, 0xff123456u);
}

TEST_F (GlobalSettings, CopyAndPasteOfColoursAndSections)
{
    // Nothing copied yet: a section paste does nothing, a colour paste gives white.
    const ComponentColours before (colours());
    choose (4, 8);
    zelindeuitest::click (*panel->paste_section_button);
    tick();
    EXPECT_EQ (colours(), before);
    zelindeuitest::click (*panel->paste_colour_button);
    tick();
    EXPECT_EQ (colours()[4].value_slider_track, 0xffffffffu);

    // One colour from set 4 to set 1.
    type_colour ("010203");
    zelindeuitest::click (*panel->copy_colour_button);
    choose (1, 15);
    zelindeuitest::click (*panel->paste_colour_button);
    tick();
    EXPECT_EQ (colours()[1].button_off, 0xff010203u);

    // A whole section from 0 to 6; the section number stays.
    choose (0, 6);
    zelindeuitest::click (*panel->copy_section_button);
    choose (6, 6);
    zelindeuitest::click (*panel->paste_section_button);
    tick();
    for (size_t c = 0; c < SectionColours::num_colours; ++c)
        EXPECT_EQ (colours()[6][c], colours()[0][c] | 0xff000000u) << c;
    EXPECT_EQ (colours()[6].section, 6);
}

TEST_F (GlobalSettings, SwitchesSetTheirParametersAndTheTooltipWindow)
{
    auto& slot = *sd().slot;
    struct Case
    {
        juce::ToggleButton* toggle;
        Parameter* parameter;
    };
    for (const auto& c : { Case { panel->ani_env_toggle.get(), slot.animate_envs },
                           Case { panel->ani_morph_toggle.get(), slot.animate_sliders },
                           Case { panel->tooltips_toggle.get(), slot.show_tooltips } })
    {
        tick();
        ASSERT_EQ (c.toggle->getToggleState(), c.parameter->is_on());
        const bool was = c.parameter->is_on();
        c.toggle->triggerClick();
        zelindeuitest::pump();
        EXPECT_NE (c.parameter->is_on(), was);
        EXPECT_EQ (c.parameter == slot.show_tooltips, window->tooltip_window == nullptr) << "off now";
        c.parameter->set_value (was ? 1.0f : 0.0f);
        tick();
        EXPECT_EQ (c.toggle->getToggleState(), was);
    }
    panel->tooltips_toggle->setToggleState (false, juce::dontSendNotification);
    panel->tooltips_toggle->triggerClick();
    zelindeuitest::pump();
    ASSERT_NE (window->tooltip_window, nullptr);
    EXPECT_EQ (window->tooltip_delay_ms, 3000);
}

//==============================================================================
// The window goes while MIDI learn waits on one of its controls (the settings panel open too).
using WindowTeardown = GlobalSettings;

TEST_F (WindowTeardown, EndsMidiLearnAndForgetsTheHighlightedControls)
{
    auto* handler = processor->get_midi_learn_handler();
    handler->toggle_learning();
    handler->set_learning_parameter (sd().filters[0]->cutoff, window->filter_cutoff_slider_1.get());
    ASSERT_FALSE (handler->highlighted_components.isEmpty());
    ASSERT_NE (processor->look_and_feel.midi_learn_component, nullptr);

    window.reset();
    EXPECT_FALSE (handler->is_learning.load());
    EXPECT_EQ (handler->learning_parameter.load(), nullptr);
    EXPECT_TRUE (handler->highlighted_components.isEmpty());
    EXPECT_EQ (processor->look_and_feel.midi_learn_component, nullptr);
    // A controller that arrives afterwards finds nothing to learn or to repaint.
    handler->clear();
    zelindeuitest::pump();
}
