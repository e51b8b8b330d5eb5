#pragma once

#include "vornax/editor/AssignableSlider.h"
#include "vornax/editor/AttachedLabel.h"
#include "vornax/editor/KnobLookAndFeel.h"
#include "vornax/editor/MenuPage.h"
#include "vornax/editor/ModKnobLookAndFeel.h"
#include "vornax/editor/SeqKeyboard.h"
#include "vornax/editor/SequencerStepSelector.h"
#include "vornax/editor/SwitchButton.h"
#include "vornax/editor/SwitchStepSeqButton.h"
#include "platform/PolledParameterAttachment.h"
#include "platform/X11EventPump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

class Vornax;

// The Vornax window: knobs and switches bound to parameters, the menu page, the sequencer's
// step rows and keyboard. It polls the sequencer on a timer (every 30 ms while the sequencer runs
// or records, at most 63 ms apart while it rests) and edits the pattern directly.
class VornaxEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    static constexpr int editorWidth = 930;
    static constexpr int editorHeight = 540;
    static constexpr int numSteps = 16;

    VornaxEditor (Vornax& owner, juce::AudioProcessorValueTreeState& parameterTree);
    ~VornaxEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void setScaleFactor (float newScale) override;

    void layoutComponents();
    void selectMenuPage (int index);
    void updateKeyboardFromSelectedStep();

    static constexpr int activeIntervalMs = 30;
    static constexpr int blinkHalfPeriodMs = 250;

    // One poll of the sequencer, as the timer does it; it also sets the interval to the next.
    void timerCallback() override;
    // The timer's next interval: the active one, or one that lands just past the next quarter
    // of the selected step's blink half-period (63 ms at most).
    static int nextTimerInterval (bool sequencerActive, juce::uint32 nowMs) noexcept;
    using juce::Timer::getTimerInterval;
    // Whether the timer runs at its resting pace (the sequencer neither runs nor records).
    bool isTimerResting() const noexcept { return timerResting; }

    const juce::Image& getOverlayImage() const noexcept { return overlayImage; }

    // Declared first so that every component that refers to them is gone before them.
    KnobLookAndFeel knobLookAndFeel;
    ModKnobLookAndFeel modKnobLookAndFeel;

    Vornax& processor;
    juce::AudioProcessorValueTreeState& parameters;

    std::unique_ptr<juce::Slider> waveformKnob, tuningKnob, cutoffKnob, resonanceKnob, envModKnob, decayKnob, accentKnob,
        volumeKnob;
    std::unique_ptr<SwitchButton> modSwitch;
    std::unique_ptr<juce::Slider> driveKnob, dryWetKnob;
    std::unique_ptr<SwitchButton> overdriveSwitch;

    std::unique_ptr<juce::Slider> fillKnob, accentProbabilityKnob, slideProbabilityKnob, tieProbabilityKnob, tonesKnob,
        lowNoteKnob, rangeKnob;

    std::unique_ptr<SwitchStepSeqButton> playStopButton, generateButton, clearButton, recordButton, restButton;
    std::unique_ptr<juce::Label> playStopLabel, generateLabel, clearLabel, recordLabel, restLabel;

    std::array<std::unique_ptr<SequencerStepSelector>, 4> menuPageButtons;
    std::unique_ptr<SequencerStepSelector> menuPrevButton, menuNextButton, menuMinusButton, menuPlusButton;
    std::unique_ptr<juce::Slider> menuValueKnob;
    std::array<std::unique_ptr<AssignableSlider>, 2> assignableSliders;
    std::array<AttachedLabel*, 2> assignableLabels {};

    int currentMenuPage = 0;

    std::array<std::unique_ptr<SwitchButton>, numSteps> stepRestButtons;
    std::array<std::unique_ptr<SequencerStepSelector>, numSteps> stepAccentSelectors, stepSlideSelectors, stepTieSelectors,
        stepLeds;
    std::array<std::unique_ptr<juce::Label>, 5> rowLabels;

    int selectedStep = 0;

    // Polled, not listening: automation reaches the parameters on the audio thread.
    std::vector<std::unique_ptr<platform::PolledSliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<platform::PolledButtonAttachment>> buttonAttachments;

    std::unique_ptr<MenuPage> menuPage;
    std::unique_ptr<SeqKeyboard> keyboard;

private:
    enum class KnobKind
    {
        main,
        small,
        assignable
    };
    std::unique_ptr<juce::Slider> makeKnob (const juce::String& caption, KnobKind kind);
    AttachedLabel* configureKnob (juce::Slider& knob, const juce::String& caption, KnobKind kind);
    std::unique_ptr<juce::Label> makeButtonCaption (const juce::String& text, juce::Justification justification);
    void installMenuCallbacks();
    void installSequencerCallbacks();
    void createAttachments();
    void stepMenuValue (bool up);

    void selectStep (int index);
    void setPatternLength (int length);
    void enterRest();
    void enterNote (int note);
    void shiftOctave (int semitones);

    // Captions of knobs, kept so that the knobs stop telling them about moves before either goes.
    std::vector<std::pair<juce::Component*, std::unique_ptr<AttachedLabel>>> captions;

    juce::Image backgroundImage;
    juce::Image overlayImage;
    bool timerResting = false;
    // Events JUCE read from the X server but left waiting (a click's release) are handled.
    platform::X11EventPump xEventPump;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornaxEditor)
};
