#pragma once

#include "zelinde/core/params/BoolParameter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class ZelindeSynthData;

// One colour section: what one group of controls is drawn with.
struct SectionColours
{
    static constexpr int num_colours = 14;

    juce::int32 section = 0;
    juce::uint32 area = 0;
    juce::uint32 area_font = 0;
    juce::uint32 value_slider_track = 0;
    juce::uint32 value_2_slider_track = 0;
    juce::uint32 mod_slider_track = 0;
    juce::uint32 disabled_track = 0;
    juce::uint32 slider_bg = 0;
    juce::uint32 button_on_font = 0;
    juce::uint32 button_on = 0;
    juce::uint32 button_off_font = 0;
    juce::uint32 button_off = 0;
    juce::uint32 oszi_1 = 0;
    juce::uint32 oszi_2 = 0;
    juce::uint32 oszi_3 = 0;

    // The colours by field position (0 = area .. 13 = oszi_3), as the files list them.
    juce::uint32& operator[] (size_t index) noexcept { return this->*fields()[index]; }
    juce::uint32 operator[] (size_t index) const noexcept { return this->*fields()[index]; }
    void set_all (const std::array<juce::uint32, num_colours>& values) noexcept;
    bool operator== (const SectionColours& other) const noexcept;
    bool operator!= (const SectionColours& other) const noexcept { return ! (*this == other); }

    static const std::array<juce::uint32 SectionColours::*, num_colours>& fields() noexcept;
};

// The colour of a set for a colour id: 7 area_font .. 19 oszi_3; every other id is area.
juce::uint32* colour_slot_for_id (SectionColours* set, int colour_id) noexcept;

// The editor's whole colour model: nine sections and the MIDI-learn colour.
struct ComponentColours
{
    static constexpr int num_sections = 9;

    ComponentColours();
    ComponentColours (const ComponentColours& other);
    ComponentColours& operator= (const ComponentColours& other);

    SectionColours* get_colour_set (int index) noexcept
    {
        return &colour_sets[(size_t) juce::jlimit (0, num_sections - 1, index)];
    }
    SectionColours& operator[] (size_t index) noexcept { return colour_sets[index]; }
    const SectionColours& operator[] (size_t index) const noexcept { return colour_sets[index]; }
    bool operator== (const ComponentColours& other) const noexcept;
    bool operator!= (const ComponentColours& other) const noexcept { return ! (*this == other); }

    // The theme editor's copied section; made on its first copy.
    std::unique_ptr<SectionColours> section_clipboard;
    std::array<SectionColours, num_sections> colour_sets;
    juce::uint32 midi_learn_colour = 0xffff0000;
};

// The editor's one look-and-feel, shared by every editor of a processor: the colour model,
// the fonts, the global switches and sliders, and the drawing of every control.
class UiLookAndFeel : public juce::LookAndFeel_V2, public juce::Slider::Listener
{
public:
    static constexpr int num_sections = ComponentColours::num_sections;
    static constexpr int colours_per_section = SectionColours::num_colours;
    using ColourRecord = ComponentColours;

    UiLookAndFeel();
    ~UiLookAndFeel() override;

    // Attribute suffixes of the colours, in field order.
    static const juce::StringArray& colour_names();
    // The built-in default theme.
    static ComponentColours default_colours();
    static const char* default_theme_xml();

    // Adds a "COLOURS" child with one attribute "c_<section>_<colour>" per colour.
    static void write_colours (const ComponentColours& colours, juce::XmlElement& parent);
    // Reads the first "COLOURS" child; a colour missing in both name forms keeps its value.
    static void read_colours (ComponentColours& colours, const juce::XmlElement& parent);

    // Contrast ratio (1 .. 21, relative luminance as WCAG defines it) of a colour drawn over
    // another that lies on `base`; translucent colours count as they show.
    static float contrast_ratio (juce::Colour front, juce::Colour back,
                                 juce::Colour base = juce::Colours::black) noexcept;
    // False when some text of the editor would not show at all: a label or button text of a
    // section (0 .. 7) that is about as transparent, or as bright, as what it is drawn on.
    static bool texts_are_visible (const ComponentColours& colours) noexcept;

    // The set a component draws with (its property "0").
    SectionColours& set_of (const juce::Component& component) noexcept;

    void sliderValueChanged (juce::Slider* slider) override;

    // Buttons
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                               bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool enabled, bool highlighted, bool down) override;

    // Text editors
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

    // Alert windows
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // Popup menus
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    // Combo boxes
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // The font of a button's or label's text in a w x h control: 0.55 h high, narrowed to fit.
    static juce::Font box_text_font (const juce::Font& font, const juce::String& text, float w, float h);
    // A knob's value or unit text in a box of this width, at most at this height: smaller when
    // it would not fit squeezed to 0.7 of its width.
    static juce::Font knob_text_font (const juce::Font& font, const juce::String& text, float width, float height);

    // Labels
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    // Sliders
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                                juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;

    // Window frames
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void fillResizableWindowBackground (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                        juce::ResizableWindow&) override;
    void drawResizableWindowBorder (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                    juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;

    // Tooltips: the text with the help footer, in the monospace face.
    juce::TextLayout make_tooltip_layout (const juce::String& text, juce::Colour colour);
    static juce::String tooltip_footer();
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // The round buttons of a standalone window's title bar.
    class GlassWindowButton : public juce::Button
    {
    public:
        GlassWindowButton (const juce::String& name, juce::Colour colour, const juce::Path& normal,
                           const juce::Path& toggled);
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

        juce::Colour colour;
        juce::Path normal_shape, toggled_shape;
    };

    // The main window while one is open: the synth data asks it to refresh its program boxes.
    juce::AsyncUpdater* main_window = nullptr;
    // Set by the open main window: re-applies the drag settings after a global slider moved.
    std::function<void()> apply_slider_handling;

    BoolParameter is_global_user_return;
    BoolParameter is_global_factory_return;
    BoolParameter is_global_program_return;
    BoolParameter is_global_undo_return;
    ZelindeSynthData* synth_data = nullptr;
    ComponentColours colours;
    juce::Component* midi_learn_component = nullptr;
    BoolParameter show_values_always;
    juce::Font default_font;
    // The tooltip face; made once, not on every tooltip.
    juce::Typeface::Ptr tooltip_typeface;

    std::unique_ptr<juce::Slider> smooth_motor_time_slider;
    std::unique_ptr<juce::Slider> linear_sensitivity_slider;
    std::unique_ptr<juce::Slider> rotary_sensitivity_slider;
    std::unique_ptr<juce::Slider> midi_pickup_offset_slider;

private:
    void apply_colour_table();

    JUCE_DECLARE_NON_COPYABLE (UiLookAndFeel)
};
