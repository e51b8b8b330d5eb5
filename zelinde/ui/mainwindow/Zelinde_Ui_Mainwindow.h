/*
 * Declares the plug-in's main editor window, which owns its controls, panels and popups through
 * unique_ptr members. Private factory methods build the controls, and the layout methods place
 * them on the stretched design grid. User input comes in through JUCE's button, combo box, mouse
 * and key callbacks and goes on to helpers for parameters, programs and popups. State flows the
 * other way on the refresher's clock, through refresh(). The order of the data members matters,
 * because it fixes the order of construction and destruction, and among the controls it also
 * mirrors what lies in front of what.
 */
#pragma once

#include "zelinde/core/params/ParameterListener.h"
#include "platform/ViewRest.h"
#include "platform/X11EventPump.h"
#include "zelinde/ui/lookandfeel/Zelinde_Ui_Refresher.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

// Forward declarations are enough here because the class holds these types only by pointer or
// unique_ptr. A unique_ptr needs the complete type wherever it may delete its object, so the
// editor's constructor and destructor have to be defined in a source file that includes the full
// headers. Defaulting either of them in this header would stop other files that include it from
// compiling.
class ZelindeAudioProcessor;
class ZelindeSynthesiserVoice;
class ModulationSliderConfigBase;
class DelayRecordSlConfig;
class MIDIControl;
class Parameter;
class Zelinde_Ui_DualSlider;
class Zelinde_Ui_SegmentedMeter;
class Zelinde_Ui_Info;
class zelinde_ui_Overlay;
class zelinde_ui_Credits;
class CreditsPoper;
class Zelinde_Ui_OptionPopup;
class Zelinde_Ui_MainwindowPopup;
class Zelinde_Ui_ENVPopup;
class ENVData;
class LFOData;
class Zelinde_Ui_MFOPopup;
class Zelinde_Ui_MorphConfig;
class Zelinde_Ui_GlobalSettings;
class Zelinde_Ui_AmpPainter;

// The editor of the monosynth: 103 dual sliders, the section buttons, the arpeggiator step row,
// the program bar and the keyboard, laid out on a 1465 x 1210 design grid and stretched to the
// window. It listens to no parameter: the refresher's 50 ms tick brings it in step, every
// 250 ms while no block comes, the pointer is elsewhere and nothing changed for a second.
class Zelinde_Ui_Mainwindow : public juce::AudioProcessorEditor,
                              public Zelinde_Ui_Refreshable,
                              public juce::AsyncUpdater,
                              public ParameterListener,
                              public juce::Button::Listener,
                              public juce::ComboBox::Listener
{
public:
    // The pointer must not be null: a member initialiser further down dereferences the inherited
    // refresher before the constructor's body starts.
    explicit Zelinde_Ui_Mainwindow (Zelinde_Ui_Refresher* refresher);
    // After this body has run, the members are destroyed in reverse order of declaration: the
    // controls first, then the flasher, the cleaner and the popups declared above them. An object
    // that still points to a button therefore has to be reset in the body, while that button
    // exists.
    ~Zelinde_Ui_Mainwindow() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    // Returning false tells JUCE that the key change was not used, so it is offered to the parent
    // component next. The answer of keyPressed() works the same way: true consumes the key, false
    // passes it on.
    bool keyStateChanged (bool) override { return false; }
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    // JUCE calls this synchronously from setSize() when the size changes, even inside the
    // constructor. The controls must exist before the first such call, or the layout would go
    // through empty pointers.
    void resized() override;
    // AsyncUpdater merges triggers: several of them before the message loop gets round to this
    // give one call. It therefore cannot count events and has to read the current state instead.
    // The call comes on the message thread.
    void handleAsyncUpdate() override;
    // At the 50 ms interval this runs 20 times a second, at the resting one 4 times. Costly work
    // belongs behind a comparison with a remembered value, such as shown_bank or shown_program.
    void refresh() override;
    // One callback serves buttons of many kinds. open_env_popup_of_button() and
    // parameter_of_button() answer false or null for a button that is not theirs, so handlers can
    // be tried in turn and an unknown button falls through without effect.
    void buttonClicked (juce::Button* button) override;
    // In JUCE a selected id of 0 means that no item is chosen, which is also the case when text
    // typed into an editable box matches no item. An id of 0 must therefore not be turned into a
    // program or bank index.
    void comboBoxChanged (juce::ComboBox* box) override;

    // Refresh cycle
    void update_all_controls();
    // ComboBox::clear() and setSelectedId() notify listeners by default. A refill that leaves the
    // notification on comes back through comboBoxChanged() as if the user had picked an entry, so
    // updates made from here need dontSendNotification.
    void update_program_lists (bool force);
    void sync_shift_mode();
    void update_all_return_markers();
    void update_tooltip_window (bool fast);

    // Slider handling, size and the arpeggiator step row
    void apply_slider_handling (juce::Component* parent);
    void update_size();
    void place_arp_steps (bool force);
    static bool is_auv3_wrapper();

    // Popups, panels and press-and-hold actions
    void switch_fx_eq_view (bool show_fx);
    void close_all_subeditors();
    void resize_subeditors();
    void toggle_modulation_slider_top_button (juce::TextButton* button, bool forced);
    void open_midi_assign_popup (juce::Component* component, MIDIControl* control);
    // A juce::StringRef only points to the caller's characters. The four texts must stay alive for
    // the whole call, and whatever keeps one of them longer has to copy it into a juce::String.
    void open_option_popup (juce::Component* component, Parameter* on, Parameter* off, juce::StringRef on_caption,
                            juce::StringRef off_caption, juce::StringRef on_tooltip, juce::StringRef off_tooltip);
    void handle_popup_request (Parameter* changed);
    // The popups ask for their own deletion through these.
    void close_option_popup();
    // The pointer left the button the option popup belongs to: the popup closes unless the
    // pointer went over it (or is still over the button).
    void close_option_popup_unless_over (juce::Component* button, const juce::MouseEvent& exit);
    void close_midi_assign_popup();
    // Opens, switches (other data) or closes (same or no data) the envelope popup.
    void open_env_popup (ENVData* data, Parameter* sustain, juce::Button* button, Zelinde_Ui_DualSlider* slider);
    void click_env_button_of_slider (Zelinde_Ui_DualSlider* slider);
    // The action of an envelope button: its envelope in the popup. False for other buttons.
    bool open_env_popup_of_button (juce::Button* button);
    // The same for the LFO and morph oscillator popup; colour 8 without data only closes.
    void open_mfo_popup (LFOData* data, juce::Button* button, Zelinde_Ui_DualSlider* slider, int colour_section);
    void click_lfo_button_of_slider (Zelinde_Ui_DualSlider* slider);
    bool open_mfo_popup_of_button (juce::Button* button);
    // The array holds plain pointers and owns nothing. Build it afresh after a panel or popup has
    // closed, since an older list may still name a deleted component.
    juce::Array<juce::Component*> popup_watch_list (juce::Component* button, juce::Component* sibling,
                                                    bool without_morph_editor);
    void toggle_info_panel();
    void toggle_morph_editor();
    void toggle_global_settings();
    void toggle_oscilloscope();
    // Takes the oscilloscope from the processor before it is deleted.
    void close_oscilloscope();
    // Reports a program operation on its button: green or red flashes.
    void flash (juce::Button* button, bool success, int count);

    bool has_chorus_cleaner() const noexcept { return chorus_cleaner != nullptr; }
    // The cleaner is destroyed on the spot, and its timer stops with it, so a countdown still
    // running goes no further. If the cleaner itself makes this call, it must not touch its own
    // members afterwards. With no cleaner present the call does nothing.
    void delete_chorus_cleaner() { chorus_cleaner.reset(); }

    // Zero is a real mode here, a pending save-as, so program_edit_mode has to be compared with
    // no_program_edit. A plain test for non-zero would take 0 for idle and 5 for a running edit.
    enum ProgramEditMode
    {
        save_as_pending = 0,
        rename_pending = 1,
        no_program_edit = 5
    };

    // Flashes a button green or red a number of times, then gives it back its light.
    class ButtonFlasher : private juce::Timer, private juce::AsyncUpdater
    {
    public:
        ButtonFlasher (Zelinde_Ui_Mainwindow* owner, juce::Button* button, bool success, int count);
        // The JUCE base classes stop the timer and drop a pending update when the flasher is
        // destroyed on the message thread, so no callback arrives later. Putting the button's
        // light back in mid-flash has to happen here, since no further tick will do it.
        ~ButtonFlasher() override;

    private:
        void timerCallback() override;
        void handleAsyncUpdate() override;

        Zelinde_Ui_Mainwindow* owner;
        // Not owned. The button must outlive the flasher, which goes on using it from its timer
        // ticks.
        juce::Button* button;
        int ticks = 0;
        // The button's light from before the flashing. It has no default value, nor have success
        // and count, so the constructor must set them before the first tick reads them.
        bool had_light;
        bool success;
        int count;
    };

    // Counts 3.2 seconds down on a button, then clears the delay's loop buffer.
    class ChorusCleaner : private juce::Timer, private juce::AsyncUpdater
    {
    public:
        ChorusCleaner (Zelinde_Ui_Mainwindow* owner, juce::TextButton* button, bool forced);
        ~ChorusCleaner() override;

    private:
        void timerCallback() override;
        void handleAsyncUpdate() override;
        void show (const juce::String& text);

        juce::TextButton* button;
        // The configuration that names the button, when it is a dual slider's top button.
        DelayRecordSlConfig* caption_owner = nullptr;
        // The caption the button had before the countdown took its place. It must be taken before
        // the first call of show(), or a countdown text would be put back as the name.
        juce::String saved_text;
        Zelinde_Ui_Mainwindow* owner;
        int ticks = 0;
        bool forced;
    };

    // The data members from here to reverb_label are public, so classes outside the editor may use
    // them directly; a change of name or type can reach beyond this class. The start value -1 is
    // no MIDI note, as those run from 0 to 127, so the first real note always differs from it.
    int last_voice_note = -1;
    // Not owned. JUCE requires an editor to be deleted before its processor, so the pointer holds
    // for the editor's whole life.
    ZelindeAudioProcessor* audio_processor;
    std::unique_ptr<zelinde_ui_Credits> credits;
    std::unique_ptr<Zelinde_Ui_MorphConfig> morph_editor;
    std::unique_ptr<Zelinde_Ui_Info> info_popup;
    std::unique_ptr<Zelinde_Ui_GlobalSettings> global_settings;
    // End it through close_oscilloscope() and not with a bare reset(), which would skip the step
    // that takes it from the processor and leave a pointer to a deleted object there.
    std::unique_ptr<Zelinde_Ui_AmpPainter> oscilloscope;
    // Closing a popup deletes it, so this pointer and those of the other popups are null while
    // nothing is open and need a test before use. A popup that asks for its own deletion must not
    // use its members after the request.
    std::unique_ptr<Zelinde_Ui_OptionPopup> option_popup;
    std::unique_ptr<Zelinde_Ui_ENVPopup> env_popup;
    std::unique_ptr<Zelinde_Ui_MFOPopup> mfo_popup;
    std::unique_ptr<Zelinde_Ui_MainwindowPopup> midi_assign_popup;
    bool last_shift_state = false;
    // Starts below zero so that a comparison with a distance of 0 or more finds a difference the
    // first time, even when there is no shuffle at all.
    float arp_shuffle_pixels = -1.0f;
    // This array and the other component arrays below hold plain pointers to controls owned by the
    // unique_ptr members. Replacing one of those controls means updating its array entries too, or
    // they are left dangling.
    juce::Array<Zelinde_Ui_DualSlider*> arp_step_sliders;
    juce::Array<juce::TextButton*> arp_step_buttons_by_step;
    juce::Array<juce::TextButton*> arp_step_buttons;
    // A juce::CriticalSection is re-entrant: a method that holds it may call another one that
    // takes it again on the same thread without blocking itself.
    juce::CriticalSection arp_layout_lock;
    juce::Array<Zelinde_Ui_DualSlider*> dual_sliders;
    // The grid is 1465 units wide and base_height units high, a ratio of about 1.21. A window of
    // 2930 x 2420 is this grid doubled in both directions. At any other ratio the two factors
    // differ and the controls are stretched unevenly.
    const float base_width = 1465.0f;
    const float base_height = 1210.0f;
    // Both shown values start at -1, which equals no index counted from 0, so the first comparison
    // with the real bank and program finds a difference.
    int shown_bank = -1;
    int shown_program = -1;
    int program_edit_mode = no_program_edit;
    std::unique_ptr<ChorusCleaner> chorus_cleaner;
    std::unique_ptr<ButtonFlasher> button_flasher;
    int last_env_popup_value = 0;
    int last_lfo_popup_value = 0;
    int arp_step_offset = 0;
    int arp_fine_offset = 0;
    juce::Array<juce::Point<int>> arp_step_positions;
    std::unique_ptr<juce::ResizableCornerComponent> resizer;
    // JUCE takes a constrainer by plain pointer and does not own it. It is a member so that it
    // lives on after the constructor returns; a local object would be gone by the first drag.
    juce::ComponentBoundsConstrainer aspect_constrainer;
    std::unique_ptr<juce::TooltipWindow> tooltip_window;
    // The delay last given to tooltip_window (the window does not tell it).
    int tooltip_delay_ms = 0;
    static constexpr int refresh_interval_ms = 50;
    static constexpr int resting_refresh_interval_ms = 250;
    platform::ViewRest view_rest;
    // Every parameter's value folded into one number, so the clock sees a change from any
    // thread (the host's included) without listening.
    juce::uint64 parameter_fingerprint() const;
    // Equal numbers do not strictly prove equal values, since many parameter sets share one 64-bit
    // result. A change missed that way is still drawn by the resting refresh, so the cost is a
    // delay of up to about 250 ms.
    juce::uint64 last_parameter_fingerprint = 0;
    // Must stay below view_rest: the registration is given a reference to it, so view_rest has to
    // be built first and destroyed last. The constructor's parameter is not visible in a member
    // initialiser, so refresher here is the inherited member, which the base class must have set
    // by then.
    platform::ViewRest::Registration refresher_rest { view_rest, *refresher, resting_refresh_interval_ms };

    // The controls, in creation order (also their z-order).
    std::unique_ptr<zelinde_ui_Overlay> overlay;
    std::unique_ptr<juce::Label> title_label;
    std::unique_ptr<CreditsPoper> credits_poper;
    std::unique_ptr<juce::Label> delay_label;
    // The number in a name says nothing about the position in this list: the bands run from 7 down
    // to 1, and further down morph slider 4 comes before 3. Code that needs an index must take it
    // from the name or from an array filled in the right order.
    std::unique_ptr<Zelinde_Ui_DualSlider> eq_band_slider_7;
    std::unique_ptr<Zelinde_Ui_DualSlider> eq_band_slider_6;
    std::unique_ptr<Zelinde_Ui_DualSlider> eq_band_slider_5;
    std::unique_ptr<Zelinde_Ui_DualSlider> eq_band_slider_4;
    std::unique_ptr<Zelinde_Ui_DualSlider> eq_band_slider_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> eq_band_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> eq_band_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> fx_distortion_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> chorus_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> delay_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> delay_reflexion_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> delay_record_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> reverb_room_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> reverb_dry_slider;
    std::unique_ptr<juce::Label> lfo_label_3;
    std::unique_ptr<juce::Label> lfo_label_2;
    std::unique_ptr<juce::Label> lfo_label_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> lfo_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> lfo_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> lfo_slider_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> morph_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> morph_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> morph_slider_4;
    std::unique_ptr<Zelinde_Ui_DualSlider> morph_slider_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_input_slider_3_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_input_slider_3_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_input_slider_3_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_input_slider_2_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_input_slider_2_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_input_slider_2_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_input_slider_1_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_input_slider_1_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_input_slider_1_1;
    std::unique_ptr<juce::TextButton> lfo_popup_button_1;
    std::unique_ptr<juce::TextButton> lfo_popup_button_2;
    std::unique_ptr<juce::TextButton> lfo_popup_button_3;
    std::unique_ptr<juce::TextButton> input_env_popup_button_3_3;
    std::unique_ptr<juce::TextButton> input_env_popup_button_3_2;
    std::unique_ptr<juce::TextButton> input_env_popup_button_3_1;
    std::unique_ptr<juce::TextButton> input_env_popup_button_2_1;
    std::unique_ptr<juce::TextButton> input_env_popup_button_2_2;
    std::unique_ptr<juce::TextButton> input_env_popup_button_2_3;
    std::unique_ptr<juce::TextButton> input_env_popup_button_1_3;
    std::unique_ptr<juce::TextButton> input_env_popup_button_1_2;
    std::unique_ptr<juce::TextButton> input_env_popup_button_1_1;
    std::unique_ptr<juce::TextButton> mfo_popup_button_4;
    std::unique_ptr<juce::TextButton> mfo_popup_button_3;
    std::unique_ptr<juce::TextButton> mfo_popup_button_2;
    std::unique_ptr<juce::TextButton> mfo_popup_button_1;
    std::unique_ptr<juce::TextButton> eq_env_popup_button_1;
    std::unique_ptr<juce::TextButton> eq_env_popup_button_2;
    std::unique_ptr<juce::TextButton> eq_bank_button;
    std::unique_ptr<juce::TextButton> eq_env_popup_button_7;
    std::unique_ptr<juce::TextButton> eq_env_popup_button_3;
    std::unique_ptr<juce::TextButton> eq_env_popup_button_4;
    std::unique_ptr<juce::TextButton> eq_env_popup_button_5;
    std::unique_ptr<juce::TextButton> eq_env_popup_button_6;
    // Each backplate stands before the type buttons of its filter, so it is created first and lies
    // behind them. Moved below them, it would be in front, covering them where they overlap and
    // taking their clicks.
    std::unique_ptr<juce::TextButton> filter_type_backplate_3;
    std::unique_ptr<juce::TextButton> filter_type_hp_button_3;
    std::unique_ptr<juce::TextButton> filter_type_backplate_2;
    std::unique_ptr<juce::TextButton> filter_type_hp_button_2;
    std::unique_ptr<juce::TextButton> filter_type_backplate_1;
    std::unique_ptr<juce::TextButton> filter_type_hp_button_1;
    std::unique_ptr<juce::TextButton> morph_osc_toggle_button;
    std::unique_ptr<juce::TextButton> morph_filter_toggle_button;
    std::unique_ptr<juce::TextButton> morph_arp_toggle_button;
    std::unique_ptr<juce::TextButton> morph_fx_toggle_button;
    std::unique_ptr<juce::Label> eq_band_label_5;
    std::unique_ptr<juce::Label> eq_band_label_6;
    std::unique_ptr<juce::Label> eq_band_label_4;
    std::unique_ptr<juce::Label> eq_band_label_1;
    std::unique_ptr<juce::Label> morph_headline_label;
    std::unique_ptr<juce::Label> eq_band_label_7;
    std::unique_ptr<juce::Label> arp_headline_label;
    std::unique_ptr<juce::TextButton> program_save_button;
    std::unique_ptr<juce::TextButton> program_save_as_button;
    std::unique_ptr<Zelinde_Ui_DualSlider> fx_mix_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> eq_mix_slider;
    std::unique_ptr<juce::Label> eq_band_label_2;
    std::unique_ptr<juce::Label> eq_band_label_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> speed_multi_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> osc_wave_slider_3;
    std::unique_ptr<juce::MidiKeyboardComponent> keyboard;
    std::unique_ptr<Zelinde_Ui_DualSlider> glide_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_16;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_15;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_14;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_13;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_12;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_11;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_10;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_9;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_8;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_7;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_6;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_5;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_4;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> arp_step_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> shuffle_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> amp_env_sustain_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> amp_env_decay_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> amp_env_attack_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_release_slider_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_sustain_time_slider_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_sustain_slider_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_decay_slider_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_attack_slider_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_release_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_sustain_time_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_sustain_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_decay_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_attack_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_release_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_sustain_time_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_sustain_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_decay_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_attack_slider_1;
    std::unique_ptr<juce::TextButton> filter_type_bp_button_1;
    std::unique_ptr<juce::TextButton> filter_type_bp_button_2;
    std::unique_ptr<juce::TextButton> filter_type_bp_button_3;
    std::unique_ptr<juce::TextButton> filter_type_pass_button_1;
    std::unique_ptr<juce::TextButton> filter_type_pass_button_2;
    std::unique_ptr<juce::TextButton> filter_type_pass_button_3;
    std::unique_ptr<juce::TextButton> arp_step_button_2;
    std::unique_ptr<juce::TextButton> arp_step_button_3;
    std::unique_ptr<juce::TextButton> arp_step_button_4;
    std::unique_ptr<juce::TextButton> arp_step_button_5;
    std::unique_ptr<juce::TextButton> arp_step_button_6;
    std::unique_ptr<juce::TextButton> arp_step_button_7;
    std::unique_ptr<juce::TextButton> arp_step_button_8;
    std::unique_ptr<juce::TextButton> arp_step_button_9;
    std::unique_ptr<juce::TextButton> arp_step_button_10;
    std::unique_ptr<juce::TextButton> arp_step_button_11;
    std::unique_ptr<juce::TextButton> arp_step_button_12;
    std::unique_ptr<juce::TextButton> arp_step_button_13;
    std::unique_ptr<juce::TextButton> arp_step_button_14;
    std::unique_ptr<juce::TextButton> arp_step_button_15;
    std::unique_ptr<juce::TextButton> arp_step_button_16;
    std::unique_ptr<juce::ComboBox> program_combo;
    std::unique_ptr<juce::TextButton> program_prev_button;
    std::unique_ptr<juce::TextButton> program_next_button;
    std::unique_ptr<juce::TextButton> oscilloscope_button;
    std::unique_ptr<juce::TextButton> info_button;
    std::unique_ptr<juce::TextButton> midi_learn_button;
    std::unique_ptr<juce::ComboBox> bank_combo;
    std::unique_ptr<juce::TextButton> program_load_button;
    std::unique_ptr<Zelinde_Ui_DualSlider> osc_tune_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> osc_tune_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> osc_tune_slider_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_cutoff_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_cutoff_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_cutoff_slider_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_distortion_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_resonance_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_resonance_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_resonance_slider_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_volume_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_volume_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_volume_slider_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> env_lfo_mix_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> env_lfo_mix_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> env_lfo_mix_slider_3;
    // Step 1 stands far below steps 2 to 16, so it is created after them and lies in front of
    // them. Walking the step buttons in declaration order would put the first step last.
    std::unique_ptr<juce::TextButton> arp_step_button_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> amp_env_release_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> master_volume_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_distortion_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_distortion_slider_3;
    std::unique_ptr<juce::TextButton> speed_multi_reset_button;
    std::unique_ptr<Zelinde_Ui_DualSlider> fm_freq_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> fm_amount_slider;
    std::unique_ptr<Zelinde_Ui_DualSlider> osc_wave_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> osc_wave_slider_2;
    std::unique_ptr<juce::TextButton> program_delete_button;
    std::unique_ptr<juce::TextButton> filter_type_lp_button_1;
    std::unique_ptr<juce::TextButton> filter_type_lp_button_2;
    std::unique_ptr<juce::TextButton> filter_type_lp_button_3;
    std::unique_ptr<juce::TextButton> shift_mode_button;
    std::unique_ptr<Zelinde_Ui_DualSlider> bpm_slider;
    std::unique_ptr<juce::TextButton> morph_editor_button;
    std::unique_ptr<juce::TextButton> fx_bank_button;
    std::unique_ptr<juce::TextButton> ctrl_mode_button;
    std::unique_ptr<Zelinde_Ui_DualSlider> octave_offset_slider;
    std::unique_ptr<juce::Label> filter_inputs_headline_label;
    std::unique_ptr<juce::Label> osc_headline_label;
    std::unique_ptr<juce::Label> filter_env_headline_label;
    std::unique_ptr<juce::Label> lfo_headline_label;
    std::unique_ptr<juce::Label> filter_config_headline_label;
    std::unique_ptr<juce::Label> filter_fx_headline_label;
    std::unique_ptr<juce::Label> output_headline_label;
    std::unique_ptr<juce::Label> amp_env_headline_label;
    std::unique_ptr<juce::Label> glide_label;
    std::unique_ptr<juce::Label> speed_label;
    std::unique_ptr<juce::Label> tune_label;
    std::unique_ptr<juce::Label> fm_headline_label;
    std::unique_ptr<Zelinde_Ui_SegmentedMeter> level_meter;
    std::unique_ptr<juce::TextButton> setup_button;
    std::unique_ptr<juce::Label> mod_mix_headline_label;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_pan_slider_3;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_pan_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_pan_slider_1;
    std::unique_ptr<juce::TextButton> arp_reset_button;
    std::unique_ptr<juce::TextButton> filter_2_flow_dot_6;
    std::unique_ptr<juce::TextButton> filter_2_flow_dot_5;
    std::unique_ptr<juce::TextButton> filter_2_flow_dot_4;
    std::unique_ptr<juce::TextButton> filter_2_flow_dot_3;
    std::unique_ptr<juce::TextButton> filter_2_flow_dot_2;
    std::unique_ptr<juce::TextButton> filter_2_flow_dot_1;
    std::unique_ptr<juce::TextButton> filter_3_flow_dot_6;
    std::unique_ptr<juce::TextButton> filter_3_flow_dot_5;
    std::unique_ptr<juce::TextButton> filter_3_flow_dot_4;
    std::unique_ptr<juce::TextButton> filter_3_flow_dot_3;
    std::unique_ptr<juce::TextButton> filter_3_flow_dot_2;
    std::unique_ptr<juce::TextButton> filter_3_flow_dot_1;
    std::unique_ptr<juce::TextButton> program_rename_button;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_shape_slider_1;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_shape_slider_2;
    std::unique_ptr<Zelinde_Ui_DualSlider> filter_env_shape_slider_3;
    std::unique_ptr<juce::TextButton> program_init_button;
    std::unique_ptr<Zelinde_Ui_DualSlider> amp_env_shape_slider;
    // The last control in the list is the frontmost and the first to be destroyed. The event pump,
    // declared still later, is gone before it, so it pumps no events into an editor whose controls
    // are half taken down.
    std::unique_ptr<juce::Label> reverb_label;

private:
    // Must run before set_colour_sections() and place_controls(), which work on controls that are
    // empty pointers until then. Its order of creation has to match the member list, which
    // promises to show the z-order.
    void create_controls();
    void set_colour_sections();
    void place_controls (float c, float d);
    std::unique_ptr<Zelinde_Ui_DualSlider> slider (ModulationSliderConfigBase* config);
    // The short factory names are easily hidden. In a method with a parameter called button, such
    // as buttonClicked(), the plain name means the parameter, and the factory needs
    // this->button(...). The connected edges are JUCE flags added together: left is 1 and right is
    // 2, so a button joined on both sides gets 3.
    std::unique_ptr<juce::TextButton> button (const juce::String& name, const juce::String& tooltip,
                                              const juce::String& text, int connected_edges, bool listen);
    std::unique_ptr<juce::Label> label (const juce::String& name, const juce::String& text, float font_height);
    std::unique_ptr<juce::ComboBox> combo (const juce::String& tooltip, bool editable, const juce::String& none_text,
                                           const juce::String& no_choices_text);
    std::unique_ptr<zelinde_ui_Overlay> make_overlay();
    std::unique_ptr<CreditsPoper> make_credits_poper();
    // A MidiKeyboardComponent keeps a reference to a MidiKeyboardState. This class declares no
    // such state, so it belongs to another object, which has to outlive the keyboard.
    std::unique_ptr<juce::MidiKeyboardComponent> make_keyboard();
    std::unique_ptr<Zelinde_Ui_SegmentedMeter> make_level_meter();

    bool midi_learn_active() const;
    // What a click on a parameter button does when MIDI learn is not active; null when the
    // button is not a parameter button.
    Parameter* parameter_of_button (juce::Button* button);
    int filter_type_button_index (juce::Button* button) const;
    bool parameter_button_action (juce::Button* button);
    void program_button_clicked (juce::Button* button);
    bool click_under_mouse_for_learning();
    static void set_light (juce::Component* component, const juce::var& value);
    // The tooltip window and tooltip_delay_ms have to change together. A delay set on the window
    // directly would leave the remembered number out of date, and a later comparison with it would
    // mislead.
    void set_tooltip_delay (int milliseconds);

    // Events JUCE read from the X server but left waiting (a click's release) are handled.
    platform::X11EventPump x_event_pump;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zelinde_Ui_Mainwindow)
};
