#pragma once

#include "zelinde/core/params/ArpSequencerData.h"
#include "zelinde/core/params/ChorusData.h"
#include "zelinde/core/params/EQData.h"
#include "zelinde/core/params/ENVData.h"
#include "zelinde/core/params/FMOscData.h"
#include "zelinde/core/params/FilterData.h"
#include "zelinde/core/params/LFOData.h"
#include "zelinde/core/params/MorphGroup.h"
#include "zelinde/core/params/OSCData.h"
#include "zelinde/core/params/ReverbData.h"
#include "zelinde/core/dsp/SignalTables.h"
#include "zelinde/core/params/SlotParameters.h"
#include "zelinde/core/dsp/TuningMaster.h"

#include <atomic>
#include <memory>

class UiLookAndFeel;
class zel_AudioDeviceManager;
class RuntimeNotifyer;
class SmoothManager;
class ZelindeSynthesiserVoice;
struct ClockRecord;

// One complete program slot. The master (id 2) also owns the eight morph copies (left id 0,
// right id 1), the morph groups, the bank, program and theme state and the user files.
class ZelindeSynthData : public ParameterListener
{
public:
    static constexpr int master_id = 2;
    static constexpr int num_banks = 26;
    static constexpr int num_morph_sections = SlotParameters::num_morph_sections;
    static constexpr const char* program_tag = "PROJECT-1.0";
    static constexpr const char* old_program_tag = "VELDRina";
    static constexpr const char* theme_tag = "THEME-1.0";
    static constexpr const char* midi_map_tag = "MIDI-PATCH-1.0";
    static constexpr const char* settings_tag = "SETTINGS-1.0";

    ZelindeSynthData (int id, UiLookAndFeel* look_and_feel, zel_AudioDeviceManager* processor,
                      RuntimeNotifyer* notifier, ClockRecord* clock, ZelindeSynthData* master);
    ~ZelindeSynthData() override;

    void parameter_value_changed (Parameter* p) override;
    void parameter_value_changed_by_ramp (Parameter* p) override;

    const juce::Array<Parameter*>& get_program_parameters() const noexcept { return program_parameters; }
    const juce::Array<Parameter*>& get_host_parameters() const noexcept { return host_parameters; }
    // The processor puts the automated list into host order once it is built.
    void set_host_parameters (const juce::Array<Parameter*>& list) { host_parameters = list; }
    const juce::Array<Parameter*>& get_global_settings() const noexcept { return global_settings; }
    const juce::Array<Parameter*>& get_all_parameters() const noexcept { return all_parameters; }
    const juce::Array<Parameter*>& get_stereo_pan_list() const noexcept { return stereo_pans; }
    // Every parameter the slot owns, listed or not.
    juce::Array<Parameter*> get_every_parameter() const;
    Parameter* find_parameter (const juce::String& name) const;

    void set_stereo (bool on);

    // Morphing
    void refresh_morph_groups();
    void refresh_morph_switch (int section);
    void set_morph_amount (int section, float value, bool stop_ramp);
    bool is_morph_switch_on (int section) const;
    juce::String get_morph_source_name (int n) const;
    bool load_morph_program_left (int section, int bank, int program);
    bool load_morph_program_right (int section, int bank, int program);
    void set_morph_source_to_user (int section, bool right_side, bool refresh);
    MorphGroup* get_morph_group (int section) const { return morph_groups[section].get(); }
    ZelindeSynthData* get_left_copy (int section) const { return left_copies[section]; }
    ZelindeSynthData* get_right_copy (int section) const { return right_copies[section]; }

    // The program state a host saves and restores (values, program and source names, bank and
    // program) is read and changed under this lock, never on the audio thread: the host's thread
    // saves and restores while the message thread loads and edits programs. Copies take their
    // master's lock. Recursive on one thread.
    class StateLock
    {
    public:
        explicit StateLock (const ZelindeSynthData& data);
        ~StateLock();

    private:
        const ZelindeSynthData& owner;
        JUCE_DECLARE_NON_COPYABLE (StateLock)
    };
    // True on the thread that holds the state lock.
    bool is_state_locked_here() const noexcept;
    // What the host sees of the programs: the selected one as an index over all banks'
    // programs (the count of them when none is selected) and that count; read together under
    // the state lock if it is free. False, and nothing read, while another thread holds the
    // lock: never waits, so any thread may ask.
    bool try_read_host_programs (int& index, int& count) const noexcept;

    // Program element and files
    void write_to (juce::XmlElement& element);
    void read_from (const juce::XmlElement* element);
    bool save_to_file (const juce::String& bank_name, const juce::String& program_name);
    bool load_from_file (const juce::String& bank_name, const juce::String& program_name);
    void load_default();
    static bool is_program_tag (const juce::XmlElement& element);

    // Banks and programs
    void refresh_banks_and_programs();
    void collect_bank_programs (int bank_index, juce::StringArray& list);
    static void fill_bank_names (juce::StringArray& list);
    void update_global_program_index();
    void set_current_bank (int bank_index);
    void set_current_program (int index);
    void select_program_by_global_index (int index);
    juce::String get_program_name_by_global_index (int index) const;
    int get_total_program_count() const;
    const juce::StringArray& get_bank_names() const noexcept { return bank_names; }
    juce::StringArray get_bank_programs (int bank_index) const;
    juce::StringArray get_current_bank_programs() const { return get_bank_programs (current_bank); }
    int get_current_bank() const noexcept { return current_bank; }
    int get_current_program() const noexcept { return current_program; }
    int get_global_program_index() const noexcept { return global_program_index; }
    juce::String get_current_program_name() const;
    juce::String get_current_bank_name() const;
    bool load_program();
    bool load_next_program();
    bool load_prev_program();
    bool replace_program();
    bool create_program (const juce::String& name);
    bool rename_program (const juce::String& new_name);
    bool remove_program();
    void make_unique_program_name (const juce::String& bank_name, juce::String& name) const;
    void set_last_program (const juce::String& program_name, const juce::String& bank_name);
    void copy_bank_lists_to_morph_copies();

    // Themes
    bool save_theme (const juce::String& name);
    bool save_theme_as_missing_original (const juce::String& name);
    bool load_theme (const juce::String& name);
    juce::StringArray refresh_theme_list();
    bool remove_theme();
    juce::String get_current_theme_name() const { return current_theme_name; }
    void make_unique_theme_name (juce::String& name) const;
    juce::File get_theme_file (const juce::String& name) const;

    // The curve of an envelope for drawing: attack to release with one second of sustain.
    void render_env_preview (ENVData* env_data, juce::Array<float>& values);

    // MIDI map and settings
    void read_midi_map();
    void write_midi_map();
    void load_settings();
    void save_settings();
    // First-run installation of the factory programs and themes; true once "version.cfg" exists.
    bool install_factory_content();

    ZelindeSynthData* master;
    UiLookAndFeel* look_and_feel;
    zel_AudioDeviceManager* processor;
    SmoothManager* smooth_manager = nullptr;
    RuntimeNotifyer* runtime_notifier;
    ClockRecord* clock;
    ZelindeSynthesiserVoice* voice = nullptr;
    std::unique_ptr<LookupTables> tables;
    std::unique_ptr<TuningMaster> tuning;
    int id;

    std::unique_ptr<SlotParameters> slot;
    std::unique_ptr<ENVData> main_env;
    std::unique_ptr<LFOData> lfos[3];
    std::unique_ptr<LFOData> mfos[4];
    std::unique_ptr<OSCData> oscs[3];
    std::unique_ptr<FMOscData> fm_osc;
    std::unique_ptr<FilterData> filters[3];
    std::unique_ptr<EQData> eq;
    std::unique_ptr<ArpSequencerData> arp;
    std::unique_ptr<ReverbData> reverb;
    std::unique_ptr<ChorusData> chorus;

    std::atomic<bool> arp_was_running_at_load { false };
    std::atomic<int> program_load_counter { -3 };

    std::unique_ptr<MorphGroup> morph_groups[num_morph_sections];
    ZelindeSynthData* left_copies[num_morph_sections] {};
    ZelindeSynthData* right_copies[num_morph_sections] {};
    juce::StringArray left_source_names;
    juce::StringArray right_source_names;
    juce::CriticalSection morph_lock;
    // Morph sections whose switch or factor change found the lock taken: applied at block start.
    std::atomic<int> pending_morph_switches { 0 }, pending_morph_factors { 0 };
    void apply_pending_morph() noexcept;
    bool enter_morph_lock (std::atomic<int>& pending, int section) noexcept;

    juce::StringArray bank_names;
    juce::Array<juce::StringArray> program_names;
    juce::String last_program_name;
    juce::String last_bank_name;
    int current_program = -1;
    int global_program_index = -1;
    int current_bank = 0;
    juce::String current_theme_name { "DARK" };
    juce::StringArray theme_names;
    juce::String program_display_name { "NO PROGRAM SELECTED" };
    juce::String error_program_name { "ERROR" };
    std::unique_ptr<juce::XmlElement> default_program;
    std::atomic<bool> program_read { false };
    int restore_time_ms = 1500;
    static constexpr int max_restore_time_ms = 60000; // a minute: far beyond any host's restore

    // Set by the processor when it runs as a standalone application.
    bool is_standalone = false;

private:
    void setup_morph_groups (int id, ZelindeSynthData* master);
    void build_program_list();
    void build_master_lists();
    bool load_morph_program (int section, int bank, int program, bool right_side);
    void copy_program_values();
    void send_all_feedback();
    juce::XmlElement* get_default_program();

    mutable juce::CriticalSection state_lock;
    mutable std::atomic<juce::Thread::ThreadID> state_holder { nullptr };
    mutable int state_depth = 0; // under state_lock

    juce::Array<Parameter*> program_parameters;
    juce::Array<Parameter*> host_parameters;
    juce::Array<Parameter*> global_settings;
    juce::Array<Parameter*> all_parameters;
    juce::Array<Parameter*> stereo_pans;

    // Set when an existing settings or map file could not be opened: it is then kept rather
    // than replaced by values that never came from it.
    bool keep_settings_file = false;
    bool keep_midi_map_file = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelindeSynthData)
};
