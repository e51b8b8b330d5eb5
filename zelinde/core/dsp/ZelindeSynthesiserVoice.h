#pragma once

#include "zelinde/core/dsp/ArpSequencer.h"
#include "zelinde/core/dsp/EQSection.h"
#include "zelinde/core/dsp/FXProcessor.h"
#include "zelinde/core/dsp/FilterSection.h"
#include "zelinde/core/dsp/LFO.h"
#include "zelinde/core/dsp/LinearRamp.h"
#include "zelinde/core/dsp/MasterOSC.h"
#include "zelinde/core/dsp/SecondOSC.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

class ZelindeAudioProcessor;
class ZelindeSynthData;
class HeldNoteTracker;
class DataBuffer;
struct RuntimeInfo;

// The one voice of the monosynth. Last-note priority with legato return, and rendering cut
// at the arpeggiator's step boundaries; every segment runs the whole chain of stages.
class ZelindeSynthesiserVoice : public juce::SynthesiserVoice
{
public:
    ZelindeSynthesiserVoice (ZelindeAudioProcessor* processor, ZelindeSynthData* synth_data, RuntimeNotifyer* notifier,
                             RuntimeInfo* runtime_info, DataBuffer* data_buffer);
    ~ZelindeSynthesiserVoice() override;

    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int note, float velocity, juce::SynthesiserSound*, int wheel) override;
    void stopNote (float, bool) override {}
    void pitchWheelMoved (int value) override;
    void controllerMoved (int, int) override {}
    using juce::SynthesiserVoice::renderNextBlock;
    void renderNextBlock (juce::AudioBuffer<float>& output, int start, int n) override;

    // The block's tempo and positions, taken before its events are handled: a key that starts
    // the arpeggiator is placed from them.
    void begin_block() noexcept;
    void handle_note_off (const juce::MidiMessage& message, int sample_position);
    void release_arp_step() noexcept;
    void release_pedal_envelopes() noexcept;
    void free_if_silent() noexcept;
    void reset_all() noexcept;
    // Filters and equalizer start afresh when their output went non-finite; true if they did.
    bool recover_non_finite_mix (int count) noexcept;
    void release_all_envelopes() noexcept;
    float get_arp_step_light (int step) const noexcept;
    float get_mfo_value (int index) const noexcept;
    void clear_delay_record() noexcept { fx->clear_loop(); }

    bool is_arp_running() const noexcept;
    bool is_arp_engaged() const noexcept;
    bool is_arp_held() const noexcept;
    int current_arp_step() const noexcept;

    ZelindeAudioProcessor* processor;
    ZelindeSynthData* synth_data;
    RuntimeInfo* runtime_info;
    DataBuffer* data_buffer;
    std::unique_ptr<ArpSequencer> arp;
    std::unique_ptr<EQSection> eq;
    LinearRamp fade;
    int fade_length = 1323;
    bool idle_reset_done = false;
    std::unique_ptr<FXProcessor> fx;
    std::unique_ptr<MasterOSC> master_osc;
    std::unique_ptr<SecondOSC> second_oscs[2];
    std::unique_ptr<LFO> lfos[3];
    std::unique_ptr<LFO> mfos[4];
    std::unique_ptr<FilterSection> filters[3];
    std::atomic<int> current_note { -1 }; // the editor shows it
    float pitch_bend = 0.0f;
    bool sostenuto = false, sostenuto_pending = false, soft = false, soft_copy = false, sustain = false,
         sustain_pending = false;
    float note_level = 0.0f;
    int last_step = 0;
    int current_step = 0;
    bool arp_note_playing = false;
    int key_position = 0; // the sample of the block at which the key being started was pressed
    HeldNoteTracker* note_tracker = nullptr;

    // A morph group's smoothed parameter with its left and right source parameters.
    struct MorphLink
    {
        SmoothedParameter* smoother;
        const Parameter* left;
        const Parameter* right;
    };
    std::vector<MorphLink> morph_links[4];
    bool morph_fading[4] {};

private:
    // The key that started the arpeggiator, until its first step: the note becomes current
    // there, so the samples before the key sound as they would without it.
    int key_note = -1;
    float key_velocity = 0.0f;
    bool first_key_step = false;
    void build_morph_links();
    void run_morph_group (int group, int count, bool modulated) noexcept;
    void start_internal (int note, float velocity, int offset, bool from_key, bool trigger, bool is_return);
    void render_segment (juce::AudioBuffer<float>& output, int step, int t, int d) noexcept;
    void run_smoothers (int count) noexcept;
    void set_oscillator_notes (float note, int offset) noexcept;
    void retrigger_filter_envelopes() noexcept;
    void release_filter_envelopes() noexcept;
    bool any_step_on() const noexcept;
};
