#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include "nebulor/editor/shell/ZIRKThemeColours.h"

class ZIRKAudioProcessor;

// The look-and-feel of the Nebulor2 editor. Every themed colour comes from findZIRKColour, which
// each of the four themes answers from its own table; fonts and line widths follow the editor's
// zoom. Only the message thread draws with it; findZIRKColour is safe on any thread.
class ZIRKLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ~ZIRKLookAndFeel() override;

    virtual juce::Colour findZIRKColour (int colourId) const = 0;
    virtual void createTabTextLayout (const juce::TabBarButton& button, float length, float depth,
                                      juce::Colour colour, juce::TextLayout& layout);

    // The look-and-feel a component draws with, when it is one of ours.
    static ZIRKLookAndFeel* find (const juce::Component& component);

    // A text box of a slider: the mouse wheel over it moves nothing.
    class SliderLabelComp : public juce::Label
    {
    public:
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    };

    bool isIceTheme() const noexcept { return iceTheme; }
    ZIRKAudioProcessor* getProcessor() const noexcept { return processor; }

    void setScaleFactors (float widthScaleToUse, float heightScaleToUse) noexcept;
    float getWidthScale() const noexcept { return widthScale; }
    float getHeightScale() const noexcept { return heightScale; }

    // The UI font-size setting: 1 larger (x 1.2), 2 smaller (x 0.8), anything else normal.
    void setFontSizeMode (int mode) noexcept;
    float getFontScale() const noexcept { return fontScale; }
    float getBaseFontScale() const noexcept { return baseFontScale; }

    juce::Font getRegularFont() const { return regularFont; }
    juce::Font getBoldFont() const { return boldFont; }
    juce::Font getTextEditorFont (const juce::TextEditor& editor);
    float getTextEditorFontHeight() const noexcept { return textEditorFontHeight; }

    // Knob bodies are rendered once per area size and state; a resize of the editor empties them.
    void clearKnobCaches();
    int getNumCachedKnobImages() const noexcept { return knobImageCache.size(); }
    int getNumCachedKnobHoverImages() const noexcept { return knobHoverImageCache.size(); }

    // Level meter: the cached bar gradient, rebuilt on the first paint after a meter resize.
    juce::ColourGradient& getMeterBarGradient() noexcept { return meterVerticalGradient; }
    void clearMeterGradients();

    // True when the processor has armed a MIDI learn for the control of this name.
    bool isMidiLearnTarget (const juce::Component& component) const;

    //==============================================================================
    // Sliders
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;
    juce::Button* createSliderButton (juce::Slider&, bool isIncrement) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    static void drawShadedBar (juce::Graphics&, float top, float width, float height, juce::Colour colour,
                               bool flagA, bool flagB);

    // Buttons
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void drawImageButton (juce::Graphics&, juce::Image*, int imageX, int imageY, int imageW, int imageH,
                          const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton&) override;
    static void drawButtonLozenge (juce::Graphics&, float x, float y, float width, float height, juce::Colour colour,
                                   float outlineThickness, bool flatOnLeft, bool flatOnRight, bool flatOnTop,
                                   bool flatOnBottom);

    // Labels, combo boxes, text editors
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
    // The label's text as drawLabel draws it (upper case in the Ice theme for most labels).
    juce::String getLabelTextAsDrawn (const juce::Label&) const;
    // The width the label's text may take: its box, less what neighbours and the parent claim.
    float getLabelTextRoom (juce::Label&);
    juce::BorderSize<int> getLabelBorderSize (juce::Label&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    // Popup menus and tooltips
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    bool shouldPopupMenuScaleWithTargetComponent (const juce::PopupMenu::Options&) override { return true; }
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // Tabs, group outlines, table headers, scroll bars
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    juce::Font getTabButtonFont (juce::TabBarButton&, float height) override;
    void drawGroupComponentOutline (juce::Graphics&, int width, int height, const juce::String& text,
                                    const juce::Justification&, juce::GroupComponent&) override;
    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool highlighted, bool down) override;
    int getDefaultScrollbarWidth() override { return 12; }

    // Alert windows, call-out boxes, side panels, file browsers
    juce::Array<int> getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>&) override;
    int getAlertWindowButtonHeight() override { return 28; }
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override { return 0; }
    float getCallOutBoxCornerSize (const juce::CallOutBox&) override { return 0.0f; }
    juce::Font getSidePanelTitleFont (juce::SidePanel&) override;
    juce::Justification getSidePanelTitleJustification (juce::SidePanel&) override
    {
        return juce::Justification::centredLeft;
    }
    juce::Path getSidePanelDismissButtonShape (juce::SidePanel&) override;
    void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                     juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                     juce::TextEditor* filenameBox, juce::Button* goUpButton) override;

protected:
    // Only the themes construct one: they set the fonts, the font scale and the colours.
    ZIRKLookAndFeel (ZIRKAudioProcessor* processorOrNull, bool isIce);

    // The theme constructor's steps: JUCE colour ids, font scale, the regular and bold faces (slots of
    // the embedded font table) and the level-meter colours.
    void setUpTheme (ZIRKColours::Theme theme, float themeFontScale, int regularSlot, int boldSlot, float fontHeight);

private:
    juce::Font getScaledFont (const juce::Font& base, float height) const;
    void applyEditorFont (juce::TextEditor& editor);
    juce::Colour findMeterColour (int id) const { return findColour (id); }

    ZIRKAudioProcessor* processor = nullptr;
    const bool iceTheme;
    float textEditorFontHeight = 16.0f;
    juce::Array<juce::Image> knobImageCache;
    juce::Array<juce::Image> knobHoverImageCache;
    float baseFontScale = 1.0f;
    float fontScale = 1.0f;
    juce::Font regularFont;
    juce::Font boldFont;
    juce::ColourGradient meterVerticalGradient;
    juce::ColourGradient meterHorizontalGradient;
    float widthScale = 1.0f;
    float heightScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKLookAndFeel)
};
