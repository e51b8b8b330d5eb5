#pragma once

#include <array>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKComboBox;
class ZIRKDrawableButton;
class ZIRKLookAndFeel;
class ZIRKParameterSlider;
class ZIRKSlider;
class ZIRKWaveTableEditorComponent;

// The toolbar of the wavetable editor view. Its knobs, buttons and name field report to the
// wavetable editor component, which carries out the commands; the header itself keeps only the
// four mode lists in line with the processor's stored modes.
class ZIRKWaveTableEditorViewHeader : public juce::Component,
                                      public juce::Slider::Listener,
                                      public juce::ComboBox::Listener
{
public:
    static constexpr int locationCode = 23;

    ZIRKWaveTableEditorViewHeader (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor,
                                   ZIRKWaveTableEditorComponent* editorComponent);
    ~ZIRKWaveTableEditorViewHeader() override;

    void visibilityChanged() override {}
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override {}
    void comboBoxChanged (juce::ComboBox* box) override;

    // Each mode list selects the item at the processor's stored mode (nothing when there is none).
    void updateModeComboBoxes();
    void refreshNameFieldFont();
    // "first+1-last+1/count", for example 3-5/16.
    void setPositionLabel (int first, int last, int count);

    // The eleven knobs that transform the selection, in the order of their operation numbers
    // (level 0 ... connect 10).
    std::array<ZIRKSlider*, 11> getTransformKnobs() const;

    std::unique_ptr<ZIRKSlider> c_Phase, c_Freq, c_Offset, c_bitDepth, c_Smooth, c_Clean;
    std::unique_ptr<juce::ToggleButton> c_oscA, c_oscB, c_oscC, c_oscD;
    std::unique_ptr<ZIRKParameterSlider> m_iWTEditorZoom;
    std::unique_ptr<juce::TextEditor> c_wtName;
    std::unique_ptr<ZIRKSlider> c_FreqMod, c_genMax, c_Bend, c_Bloat, c_Level;
    std::unique_ptr<ZIRKDrawableButton> c_iconSelectAll, c_iconAddPos, c_iconDelPos, c_iconPaste, c_iconDuplicate,
        c_iconThinOut, c_iconNormalize, c_iconCopy, c_iconSine, c_iconHalfSine, c_iconTriangle, c_iconZeros, c_iconSaw,
        c_iconSquare, c_iconRamp, c_iconRandom, c_iconSinc, c_iconReverse, c_iconInvert, c_iconClearWT, c_iconLoadWT,
        c_iconArcConnect, c_iconRampConnect, c_iconSave;
    std::unique_ptr<ZIRKComboBox> c_applyOptions, c_generationOptions;
    std::unique_ptr<ZIRKDrawableButton> c_iconApply, c_iconGenerate;
    std::unique_ptr<ZIRKSlider> c_Connect, c_applyMax;
    std::unique_ptr<juce::TextButton> c_WTableNext, c_WTablePrevious;
    std::unique_ptr<juce::ToggleButton> c_soloSelection;
    std::unique_ptr<ZIRKComboBox> c_gridMode, c_drawMode, c_binMode, c_binEditMode;
    std::unique_ptr<ZIRKDrawableButton> c_iconSampleHold;
    std::unique_ptr<juce::Label> c_positionLabel;
    std::unique_ptr<ZIRKDrawableButton> c_iconMaximizeEditor;
    std::unique_ptr<juce::ToggleButton> c_snap, c_stretch;
    std::unique_ptr<ZIRKDrawableButton> c_iconRecordWT;

    // The captions, in the order they were made.
    const std::vector<std::unique_ptr<juce::Label>>& getCaptions() const noexcept { return captions; }
    const juce::Drawable* getZoomInDrawable() const noexcept { return zoomIn.get(); }

private:
    ZIRKLookAndFeel* getTheme() const;
    juce::Label& addCaption (const juce::String& text);
    std::unique_ptr<ZIRKSlider> makeKnob (const char* name, double min, double max, double step, const char* tooltip);
    std::unique_ptr<ZIRKDrawableButton> makeIcon (const char* name, const char* tooltip);
    std::unique_ptr<ZIRKComboBox> makeList (const char* name, const char* tooltip, const juce::StringArray& items);
    std::unique_ptr<juce::ToggleButton> makeSwitch (const char* name, const char* tooltip);

    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    ZIRKWaveTableEditorComponent* editorComponent;
    std::vector<std::unique_ptr<juce::Label>> captions;
    std::unique_ptr<juce::Drawable> zoomIn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKWaveTableEditorViewHeader)
};
