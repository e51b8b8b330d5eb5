/*
 * Builds the fixed table of factory sounds for banks A and B, and the starting point that each
 * family of sounds shares. An entry holds its design as a function, so building the table shapes
 * nothing; a sound takes form when its design runs on a SoundSketch. write_factory_programs loads
 * the default program into the master slot, calls sketch_kind, runs the design, derives the morph
 * sources, levels the result and saves it. The order matters: a design states just what differs
 * from its kind, and its later writes replace the earlier ones. The kind also picks the note at
 * which the finished sound is levelled.
 */
#include "FactorySounds.h"

namespace
{
using Kind = FactorySound::Kind;
using S = SoundSketch;
// Marks a step that stays silent. The tunes themselves use 0 and go below it (ARP DOWN reaches
// -5), so a rest needs a marker of its own and cannot be written as 0. A rest still takes up a
// position: the tune after it keeps its step number, and the velocity at the same index is passed
// over.
constexpr int R = SoundSketch::rest;

// Accents on the beats, softer steps between.
const std::initializer_list<float> accents { 1.0f, 0.6f, 0.75f, 0.6f, 1.0f, 0.6f, 0.75f, 0.6f,
                                             1.0f, 0.6f, 0.75f, 0.6f, 1.0f, 0.6f, 0.75f, 0.7f };
// Same velocity on all 16 steps, for patterns whose shape should come from the tunes alone. The
// list must keep 16 values, because velocities pair with tunes by position.
const std::initializer_list<float> even { 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f,
                                          0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f };
// Puts the 1.0 on steps 2, 6, 10 and 14, halfway between the beats, while the beats at 0, 4, 8 and
// 12 get 0.7. The last group rises through 0.6, 1.0 and 0.8 before the pattern starts over. As
// with the other two lists, the designs can use it without capturing it because it lives at
// namespace scope for the whole run of the program.
const std::initializer_list<float> offbeat_push { 0.7f, 0.5f, 1.0f, 0.5f, 0.7f, 0.5f, 1.0f, 0.6f,
                                                  0.7f, 0.5f, 1.0f, 0.5f, 0.7f, 0.6f, 1.0f, 0.8f };

// Fills the table in the order in which the programs are later written. The order carries no other
// meaning: the master slot is reloaded from the default program before each sound, so no design
// sees what another one left behind, and entries can be moved, added or removed freely. Bank and
// name together go to save_to_file, and no two entries here share both.
std::vector<FactorySound> make_sounds()
{
    std::vector<FactorySound> v;
    // Holds v by reference, which is fine because add is used only while make_sounds runs. The
    // braces fill FactorySound by position, so bank, kind, name and design must stay in the order
    // of the struct's members. The design is taken by value and moved in, which spares a second
    // copy of the function object.
    auto add = [&v] (const char* bank, Kind kind, const char* name, std::function<void (S&)> design) {
        v.push_back ({ bank, kind, name, std::move (design) });
    };
    // Short names that keep the table readable. The kind given to an entry decides its base
    // settings in sketch_kind and its note in home_note; the prefix of the name does neither, so a
    // sound called BASS that was entered as a lead would be built and levelled as a lead.
    const auto bass = Kind::bass, lead = Kind::lead, pluck = Kind::pluck, keys = Kind::keys;
    const auto pad = Kind::pad, arp = Kind::arp, seq = Kind::sequence, fx = Kind::effect;

    //== Bank A: basses ===================================================================
    add ("A", bass, "BASS ACID", [] (S& s) {
        // The calls return the sketch, so they chain and run from left to right. This design
        // starts from the bass base of sketch_kind, whose filter call (0, 1, 400, 0.2) gives way
        // here to 260 and 0.72, and whose amp call (1, 300, 0.8, 60) gives way to the one below.
        s.osc (0, 2.0f, 0.6f).filter (0, 1, 260.0f, 0.72f).sweep (0, 0.55f, 1, 180, 0.05f, 60).drive (0, 0.25f);
        s.amp (1, 260, 0.7f, 40).glide (0.08f).saturate (0.15f);
    });
    // There is no amp call in this design, so it keeps the one of its kind: 1, 300, 0.8, 60. A
    // change to the bass line in sketch_kind therefore alters this sound, but not the amp settings
    // of the basses that make their own call.
    add ("A", bass, "BASS BIG SAW", [] (S& s) {
        s.osc (0, 2.0f, 0.4f).osc (1, 2.0f, 0.35f, -11.9f).osc (2, 2.0f, 0.3f, 0.12f);
        s.filter (0, 1, 650.0f, 0.15f).sweep (0, 0.3f, 1, 420, 0.3f, 100).chorus (0.12f);
        s.eq ({ 0.58f, 0.65f, 0.51f, 0.43f, 0.43f, 0.36f, 0.29f });
    });
    add ("A", bass, "BASS BOUNCE", [] (S& s) {
        s.osc (0, 1.0f, 0.55f).osc (1, 0.0f, 0.4f, -12.0f).filter (0, 1, 320.0f, 0.45f).sweep (0, 0.45f, 1, 120, 0.0f, 60);
        s.amp (1, 220, 0.3f, 60);
    });
    add ("A", bass, "BASS BUZZ", [] (S& s) {
        s.osc (0, 1.0f, 0.45f).osc (1, 2.0f, 0.4f, 0.07f).filter (0, 1, 1800.0f, 0.3f).drive (0, 0.4f).saturate (0.2f);
        s.amp (1, 400, 0.75f, 50);
    });
    add ("A", bass, "BASS DEEP SUB", [] (S& s) {
        s.osc (0, 0.0f, 0.7f).osc (1, 0.0f, 0.35f, -12.0f).filter (0, 1, 200.0f, 0.0f).amp (3, 0, 1.0f, 80);
        s.eq ({ 0.72f, 0.72f, 0.43f, 0.29f, 0.22f, 0.14f, 0.14f });
    });
    add ("A", bass, "BASS DIRTY FM", [] (S& s) {
        s.osc (0, 0.0f, 0.6f).fm (0.75f, 0.33f).osc (1, 1.0f, 0.3f, -12.0f).filter (0, 1, 900.0f, 0.3f);
        s.sweep (0, 0.35f, 1, 250, 0.2f, 60).drive (0, 0.5f).amp (1, 400, 0.7f, 50);
    });
    add ("A", bass, "BASS DRIVEN", [] (S& s) {
        s.osc (0, 2.0f, 0.5f).osc (1, 1.0f, 0.35f, -12.0f).filter (0, 1, 600.0f, 0.35f).drive (0, 0.6f).saturate (0.3f);
        s.sweep (0, 0.25f, 1, 300, 0.3f, 60).amp (1, 350, 0.8f, 50);
    });
    add ("A", bass, "BASS FINGER", [] (S& s) {
        s.osc (0, 0.4f, 0.65f).filter (0, 1, 500.0f, 0.1f).sweep (0, 0.25f, 1, 90, 0.0f, 60).amp (1, 420, 0.25f, 80);
    });
    add ("A", bass, "BASS FUNK", [] (S& s) {
        s.osc (0, 1.2f, 0.6f).filter (0, 1, 420.0f, 0.55f).sweep (0, 0.6f, 1, 90, 0.0f, 40).amp (1, 180, 0.5f, 40);
    });
    add ("A", bass, "BASS GROWL", [] (S& s) {
        s.osc (0, 2.0f, 0.45f).osc (1, 2.0f, 0.4f, 0.15f).filter (0, 1, 450.0f, 0.5f).wobble (0, 13, 0.3f, 0.3f, 0.2f);
        s.drive (0, 0.5f).amp (1, 0, 1.0f, 60);
        // The envelope is given by itself because this design calls wobble and not sweep, and the
        // times that other designs pass along with sweep would otherwise not be stated.
        s.env (0, 1, 200, 0.3f, 60);
    });
    add ("A", bass, "BASS HOLLOW", [] (S& s) {
        s.osc (0, 1.0f, 0.55f).osc (1, 0.0f, 0.3f, -12.0f).filter (0, 1, 800.0f, 0.1f);
        // A second path: oscillator 0 is also sent into filter section 2, which then gets settings
        // of its own. Both calls are needed, since sketch_kind sets the outputs of sections 1 and
        // 2 to 0 and a send into a section left like that would not be heard.
        s.input (2, 0, -0.35f).filter (2, 3, 600.0f, 0.4f).amp (1, 300, 0.8f, 60);
    });
    add ("A", bass, "BASS HOUSE", [] (S& s) {
        s.osc (0, 0.6f, 0.55f).osc (1, 1.0f, 0.2f, 12.0f).filter (0, 1, 1200.0f, 0.15f).amp (1, 200, 0.6f, 50);
        s.eq ({ 0.51f, 0.58f, 0.43f, 0.43f, 0.43f, 0.29f, 0.22f });
    });
    add ("A", bass, "BASS LADDER", [] (S& s) {
        s.osc (0, 2.0f, 0.55f).filter (0, 1, 220.0f, 0.85f).sweep (0, 0.4f, 1, 300, 0.2f, 80).amp (1, 400, 0.8f, 60);
    });
    add ("A", bass, "BASS OCTAVE", [] (S& s) {
        s.osc (0, 2.0f, 0.5f).osc (1, 2.0f, 0.3f, 12.0f).filter (0, 1, 900.0f, 0.2f).sweep (0, 0.3f, 1, 250, 0.2f, 60);
        s.amp (1, 300, 0.7f, 50);
    });
    add ("A", bass, "BASS PULSE", [] (S& s) {
        s.osc (0, 1.0f, 0.45f).osc (1, 1.0f, 0.4f, 0.05f).filter (0, 1, 1000.0f, 0.2f).sweep (0, 0.3f, 1, 200, 0.3f, 60);
        s.amp (1, 300, 0.75f, 50);
    });
    add ("A", bass, "BASS REESE", [] (S& s) {
        s.osc (0, 2.0f, 0.4f).osc (1, 2.0f, 0.4f, 0.11f).osc (2, 2.0f, 0.3f, -0.09f);
        s.filter (0, 1, 600.0f, 0.2f).wobble (0, 6, 0.15f).chorus (0.2f).amp (5, 0, 1.0f, 120);
    });
    add ("A", bass, "BASS RUBBER", [] (S& s) {
        s.osc (0, 0.3f, 0.65f).filter (0, 1, 300.0f, 0.6f).sweep (0, 0.5f, 1, 250, 0.1f, 60).glide (0.12f);
        s.amp (1, 500, 0.6f, 60);
    });
    add ("A", bass, "BASS SLAP", [] (S& s) {
        s.osc (0, 1.3f, 0.6f).filter (0, 1, 700.0f, 0.3f).sweep (0, 0.6f, 1, 60, 0.05f, 50).amp (1, 300, 0.4f, 50);
        // The first number given to eq_env counts the seven eq values from 0. Number 5 is the
        // 0.87, the highest of the list, so the envelope works on the band that gives the sound
        // its edge. PLUCK BRIGHT does the same with number 6, its 0.8. When the values are moved
        // around, this number has to move with them.
        s.eq ({ 0.51f, 0.51f, 0.43f, 0.43f, 0.51f, 0.87f, 0.43f }).eq_env (5, 1, 40, 0.2f, 40);
    });
    add ("A", bass, "BASS SOFT SUB", [] (S& s) {
        s.osc (0, 0.0f, 0.7f).osc (1, 0.0f, 0.15f, 12.0f).filter (0, 1, 300.0f, 0.0f).amp (15, 0, 1.0f, 150);
    });
    add ("A", bass, "BASS SQUELCH", [] (S& s) {
        s.osc (0, 2.0f, 0.55f).filter (0, 1, 380.0f, 0.78f).sweep (0, 0.7f, 1, 140, 0.0f, 50).drive (0, 0.35f);
        s.amp (1, 300, 0.6f, 40).glide (0.05f);
    });
    add ("A", bass, "BASS STAB", [] (S& s) {
        s.osc (0, 2.0f, 0.35f).osc (1, 2.0f, 0.3f, 7.0f).osc (2, 2.0f, 0.25f, 12.0f);
        s.filter (0, 1, 1100.0f, 0.3f).sweep (0, 0.4f, 1, 150, 0.0f, 80).amp (1, 260, 0.0f, 100).reverb (0.1f, 0.3f);
    });
    add ("A", bass, "BASS SYNC", [] (S& s) {
        s.osc (0, 1.0f, 0.25f).osc (1, 2.0f, 0.5f, 7.0f).hard_sync (1).filter (0, 1, 1500.0f, 0.2f);
        s.sweep (0, 0.3f, 1, 200, 0.3f, 60).amp (1, 300, 0.75f, 50);
    });
    add ("A", bass, "BASS TALKING", [] (S& s) {
        s.osc (0, 2.0f, 0.6f).filter (0, 3, 700.0f, 0.6f).wobble (0, 8, 0.4f);
        s.input (2, 0, -0.3f).filter (2, 1, 250.0f, 0.2f).amp (1, 0, 1.0f, 60);
    });
    add ("A", bass, "BASS WOBBLE", [] (S& s) {
        s.osc (0, 2.0f, 0.45f).osc (1, 1.0f, 0.35f, -12.0f).filter (0, 1, 280.0f, 0.55f).wobble (0, 10, 0.6f, 1.0f, 0.3f);
        s.saturate (0.2f).amp (1, 0, 1.0f, 80);
    });

    //== Bank A: leads ====================================================================
    add ("A", lead, "LEAD BRASSY", [] (S& s) {
        s.osc (0, 2.0f, 0.45f).osc (1, 2.0f, 0.35f, 0.08f).filter (0, 1, 1000.0f, 0.15f).sweep (0, 0.45f, 60, 400, 0.35f, 200);
        s.amp (20, 300, 0.85f, 150).chorus (0.15f);
    });
    add ("A", lead, "LEAD BRIGHT SAW", [] (S& s) {
        s.osc (0, 2.0f, 0.55f).osc (1, 2.0f, 0.2f, 12.0f).filter (0, 1, 5000.0f, 0.2f).delay (0.25f, 12);
    });
    add ("A", lead, "LEAD CHIP", [] (S& s) {
        s.osc (0, 1.0f, 0.5f).osc (1, 1.0f, 0.15f, 12.0f).filter (0, 5, 8000.0f, 0.0f).amp (1, 0, 1.0f, 30);
        // The explicit zero is needed: the lead base sets a glide of 0.05, and without this call
        // the sound would slide between notes. The reverb call likewise replaces the base's 0.12
        // and 0.4.
        s.glide (0.0f).reverb (0.05f, 0.2f);
    });
    add ("A", lead, "LEAD CRYING", [] (S& s) {
        s.osc (0, 2.0f, 0.55f).filter (0, 1, 1400.0f, 0.7f).wobble (0, 9, 0.2f, 0.5f).glide (0.15f).delay (0.25f, 11);
        s.env (0, 80, 600, 0.5f, 200);
    });
    add ("A", lead, "LEAD DETUNED", [] (S& s) {
        s.osc (0, 2.0f, 0.4f).osc (1, 2.0f, 0.35f, 0.15f).osc (2, 2.0f, 0.35f, -0.15f).filter (0, 1, 3000.0f, 0.1f);
        s.chorus (0.3f);
    });
    add ("A", lead, "LEAD DISTORTED", [] (S& s) {
        s.osc (0, 1.0f, 0.45f).osc (1, 2.0f, 0.4f, -12.0f).filter (0, 1, 2500.0f, 0.25f).drive (0, 0.8f).saturate (0.4f);
        s.eq ({ 0.43f, 0.51f, 0.51f, 0.51f, 0.43f, 0.29f, 0.14f });
    });
    add ("A", lead, "LEAD FLUTE", [] (S& s) {
        s.osc (0, 0.0f, 0.6f).osc (2, 3.0f, 0.05f).input_env (0, 2, 30, 200, 0.4f, 100);
        s.filter (0, 1, 3000.0f, 0.0f).amp (70, 0, 1.0f, 150).reverb (0.2f, 0.5f);
    });
    add ("A", lead, "LEAD FM", [] (S& s) {
        s.osc (0, 0.0f, 0.6f).fm (0.8f, 0.5f, 0.0f, 0.5f).osc (1, 0.0f, 0.2f, 12.0f).filter (0, 1, 6000.0f, 0.0f);
        s.delay (0.2f, 10);
    });
    add ("A", lead, "LEAD GLIDE", [] (S& s) {
        s.osc (0, 2.0f, 0.45f).osc (1, 1.0f, 0.3f, -12.0f).filter (0, 1, 2200.0f, 0.3f).glide (0.25f);
    });
    add ("A", lead, "LEAD HOLLOW", [] (S& s) {
        s.osc (0, 1.0f, 0.55f).osc (1, 1.0f, 0.15f, 12.05f).filter (0, 1, 1600.0f, 0.2f).reverb (0.2f, 0.5f);
    });
    add ("A", lead, "LEAD OCTAVES", [] (S& s) {
        s.osc (0, 2.0f, 0.4f).osc (1, 2.0f, 0.3f, 12.0f).osc (2, 1.0f, 0.2f, -12.0f).filter (0, 1, 2500.0f, 0.15f);
    });
    add ("A", lead, "LEAD RESO SWEEP", [] (S& s) {
        s.osc (0, 2.0f, 0.55f).filter (0, 1, 550.0f, 0.75f).sweep (0, 0.6f, 400, 1200, 0.3f, 300);
    });
    add ("A", lead, "LEAD SCREAMER", [] (S& s) {
        s.osc (0, 2.0f, 0.25f).osc (1, 2.0f, 0.5f, 19.0f).hard_sync (1).filter (0, 1, 4000.0f, 0.4f).drive (0, 0.5f);
        s.saturate (0.3f).delay (0.2f, 11);
    });
    add ("A", lead, "LEAD SINE WHISTLE", [] (S& s) {
        s.osc (0, 0.0f, 0.6f).osc (1, 0.0f, 0.1f, 12.0f).filter (0, 5, 8000.0f, 0.0f).amp (30, 0, 1.0f, 200);
        s.reverb (0.25f, 0.5f).delay (0.2f, 12);
    });
    add ("A", lead, "LEAD SOFT SAW", [] (S& s) {
        s.osc (0, 2.0f, 0.6f).filter (0, 1, 1200.0f, 0.0f).amp (40, 300, 0.8f, 250).reverb (0.2f, 0.5f);
    });
    add ("A", lead, "LEAD SYNC", [] (S& s) {
        s.osc (0, 2.0f, 0.25f).osc (1, 2.0f, 0.5f, 9.0f).hard_sync (1).filter (0, 1, 3500.0f, 0.2f);
        s.sweep (0, 0.25f, 1, 300, 0.4f, 150);
    });
    add ("A", lead, "LEAD THIN", [] (S& s) {
        s.osc (0, 0.9f, 0.6f).filter (0, 2, 600.0f, 0.2f).delay (0.2f, 11);
    });
    add ("A", lead, "LEAD VIBRATO", [] (S& s) {
        s.osc (0, 2.0f, 0.2f).osc (1, 2.0f, 0.4f, -0.15f).osc (2, 1.0f, 0.3f, -0.15f);
        // Settings without a sketch method are written by parameter name. For each oscillator
        // three things belong together: the switch, the modulation amount and the speed of the LFO
        // with the same number. Oscillators 1 and 2 get equal amounts and speeds, so that their
        // pitches swing alike, while oscillator 0 stays steady. The amount is tiny on purpose:
        // 0.0083 is about a seventeenth of the 0.14 that FX ALARM uses on the same parameter.
        s.set ("OSC_1_is_lfo_mod", 1.0f);
        s.set ("OSC_2_is_lfo_mod", 1.0f);
        s.mod ("OSC_1_octave", 0.0083f);
        s.mod ("OSC_2_octave", 0.0083f);
        s.set ("LFO_1_speed", 13.0f);
        s.set ("LFO_2_speed", 13.0f);
        s.filter (0, 1, 2200.0f, 0.15f).amp (30, 0, 1.0f, 200);
    });
    add ("A", lead, "LEAD WAH", [] (S& s) {
        s.osc (0, 2.0f, 0.6f).filter (0, 3, 500.0f, 0.5f).sweep (0, 0.45f, 250, 500, 0.2f, 200);
    });
    add ("A", lead, "LEAD WARM", [] (S& s) {
        s.osc (0, 2.0f, 0.4f).osc (1, 1.0f, 0.35f, 0.06f).filter (0, 1, 900.0f, 0.1f).chorus (0.2f).reverb (0.2f, 0.5f);
    });

    //== Bank A: plucks ===================================================================
    add ("A", pluck, "PLUCK BELL", [] (S& s) {
        s.osc (0, 0.0f, 0.6f).fm (0.8f, 0.9f).filter (0, 5, 8000.0f, 0.0f).amp (1, 1200, 0.0f, 800).reverb (0.3f, 0.6f);
    });
    add ("A", pluck, "PLUCK BRIGHT", [] (S& s) {
        s.osc (0, 2.0f, 0.45f).osc (1, 2.0f, 0.25f, 12.0f).filter (0, 1, 1500.0f, 0.2f).sweep (0, 0.7f, 1, 150, 0.0f, 100);
        s.delay (0.25f, 12).eq ({ 0.45f, 0.5f, 0.5f, 0.5f, 0.5f, 0.55f, 0.8f }).eq_env (6, 1, 80, 0.3f, 50);
    });
    add ("A", pluck, "PLUCK DARK", [] (S& s) {
        s.osc (0, 1.0f, 0.6f).filter (0, 1, 300.0f, 0.1f).sweep (0, 0.35f, 1, 200, 0.0f, 150);
    });
    add ("A", pluck, "PLUCK DELAY", [] (S& s) {
        s.osc (0, 1.0f, 0.4f).osc (1, 2.0f, 0.3f, 0.05f).filter (0, 1, 900.0f, 0.2f).sweep (0, 0.5f, 1, 120, 0.0f, 100);
        s.delay (0.45f, 12, 0.5f);
    });
    add ("A", pluck, "PLUCK GLASS", [] (S& s) {
        s.osc (0, 0.0f, 0.5f).osc (1, 0.0f, 0.25f, 24.0f).osc (2, 0.0f, 0.15f, 31.0f).filter (0, 5, 8000.0f, 0.0f);
        s.input_env (0, 2, 1, 250, 0.0f, 200).amp (1, 600, 0.0f, 500).reverb (0.35f, 0.7f);
    });
    add ("A", pluck, "PLUCK HARP", [] (S& s) {
        s.osc (0, 1.6f, 0.6f).filter (0, 1, 2000.0f, 0.1f).sweep (0, 0.4f, 1, 400, 0.0f, 400).amp (1, 900, 0.0f, 700);
        s.reverb (0.35f, 0.7f);
    });
    add ("A", pluck, "PLUCK KALIMBA", [] (S& s) {
        // The second argument of input_env is the number of the oscillator, here the one tuned 28
        // above the note. Its envelope has 90 where amp below has 500, so the high partial is a
        // short strike at the start and the plain tone rings on after it. PLUCK MARIMBA is made
        // the same way, with 40 against 300.
        s.osc (0, 0.0f, 0.6f).osc (1, 0.0f, 0.35f, 28.0f).input_env (0, 1, 1, 90, 0.0f, 60).filter (0, 5, 8000.0f, 0.0f);
        s.amp (1, 500, 0.0f, 300).reverb (0.2f, 0.4f);
    });
    add ("A", pluck, "PLUCK MARIMBA", [] (S& s) {
        s.osc (0, 0.0f, 0.6f).osc (1, 0.0f, 0.2f, 24.0f).input_env (0, 1, 1, 40, 0.0f, 40).filter (0, 1, 4000.0f, 0.0f);
        s.amp (1, 300, 0.0f, 200).reverb (0.15f, 0.4f);
    });
    add ("A", pluck, "PLUCK MUTED", [] (S& s) {
        s.osc (0, 2.0f, 0.6f).filter (0, 1, 400.0f, 0.1f).sweep (0, 0.3f, 1, 60, 0.0f, 60).amp (1, 150, 0.0f, 80);
    });
    add ("A", pluck, "PLUCK NYLON", [] (S& s) {
        s.osc (0, 1.5f, 0.6f).filter (0, 1, 1200.0f, 0.05f).sweep (0, 0.45f, 1, 250, 0.0f, 250).amp (1, 700, 0.0f, 400);
        s.reverb (0.15f, 0.5f);
    });
    add ("A", pluck, "PLUCK PIZZICATO", [] (S& s) {
        s.osc (0, 2.0f, 0.45f).osc (1, 2.0f, 0.35f, 0.1f).filter (0, 1, 1600.0f, 0.1f).sweep (0, 0.4f, 1, 90, 0.0f, 80);
        s.amp (1, 160, 0.0f, 100).reverb (0.4f, 0.7f);
    });
    add ("A", pluck, "PLUCK RESO", [] (S& s) {
        s.osc (0, 2.0f, 0.55f).filter (0, 1, 500.0f, 0.8f).sweep (0, 0.6f, 1, 200, 0.0f, 150);
    });
    add ("A", pluck, "PLUCK SOFT", [] (S& s) {
        s.osc (0, 0.4f, 0.6f).filter (0, 1, 700.0f, 0.0f).amp (5, 400, 0.0f, 300).chorus (0.2f);
    });
    add ("A", pluck, "PLUCK SQUARE", [] (S& s) {
        s.osc (0, 1.0f, 0.6f).filter (0, 1, 1800.0f, 0.2f).sweep (0, 0.4f, 1, 150, 0.0f, 100).delay (0.2f, 10);
    });

    //== Bank A: keys =====================================================================
    add ("A", keys, "KEYS CLAV", [] (S& s) {
        s.osc (0, 1.3f, 0.6f).filter (0, 3, 1500.0f, 0.4f).sweep (0, 0.3f, 1, 120, 0.1f, 50).amp (1, 600, 0.1f, 60);
        s.eq ({ 0.2f, 0.3f, 0.45f, 0.6f, 0.7f, 0.6f, 0.4f });
    });
    add ("A", keys, "KEYS DRAWBAR", [] (S& s) {
        // The offsets 0, 12 and 19 semitones stack the first three harmonics: the octave doubles
        // the frequency, and 19 semitones give 2^(19/12), about 2.997 times it. The third values
        // fall from 0.35 to 0.2 going up, so the lowest one leads.
        s.osc (0, 0.0f, 0.35f).osc (1, 0.0f, 0.25f, 12.0f).osc (2, 0.0f, 0.2f, 19.0f).filter (0, 5, 8000.0f, 0.0f);
        s.amp (3, 0, 1.0f, 40).chorus (0.35f);
    });
    add ("A", keys, "KEYS E-PIANO", [] (S& s) {
        s.osc (0, 0.0f, 0.55f).fm (0.3f, 0.0f).osc (1, 0.0f, 0.15f, 12.0f).input_env (0, 1, 1, 200, 0.0f, 200);
        s.filter (0, 1, 5000.0f, 0.0f).amp (1, 1600, 0.2f, 400).chorus (0.25f);
    });
    add ("A", keys, "KEYS FM", [] (S& s) {
        s.osc (0, 0.0f, 0.6f).fm (0.7f, 0.17f).filter (0, 1, 6000.0f, 0.0f).amp (1, 1000, 0.15f, 300);
    });
    add ("A", keys, "KEYS HARPSI", [] (S& s) {
        s.osc (0, 2.0f, 0.45f).osc (1, 2.0f, 0.25f, 12.0f).filter (0, 2, 250.0f, 0.0f).amp (1, 800, 0.0f, 300);
        s.reverb (0.2f, 0.5f);
    });
    add ("A", keys, "KEYS MALLET", [] (S& s) {
        s.osc (0, 0.0f, 0.6f).osc (1, 1.0f, 0.1f, 12.0f).filter (0, 1, 3000.0f, 0.0f).amp (1, 450, 0.0f, 300);
        s.eq ({ 0.29f, 0.43f, 0.58f, 0.58f, 0.51f, 0.43f, 0.29f });
    });
    add ("A", keys, "KEYS MUSIC BOX", [] (S& s) {
        s.osc (0, 0.0f, 0.5f).osc (1, 0.0f, 0.2f, 24.0f).filter (0, 5, 8000.0f, 0.0f).amp (1, 900, 0.0f, 900);
        s.reverb (0.4f, 0.7f);
    });
    add ("A", keys, "KEYS ORGAN", [] (S& s) {
        s.osc (0, 0.6f, 0.4f).osc (1, 0.0f, 0.3f, -12.0f).osc (2, 0.0f, 0.2f, 12.0f).filter (0, 1, 3000.0f, 0.0f);
        s.amp (3, 0, 1.0f, 60).chorus (0.4f);
    });
    add ("A", keys, "KEYS PERC ORGAN", [] (S& s) {
        // The envelope goes to oscillator 1 alone, the one at 19. Oscillator 2 is added afterwards
        // and has no such call, so it holds with the organ tone while the other one gives the
        // knock at the start.
        s.osc (0, 0.0f, 0.45f).osc (1, 0.0f, 0.3f, 19.0f).input_env (0, 1, 1, 150, 0.0f, 100);
        s.osc (2, 0.0f, 0.25f, 12.0f).filter (0, 5, 8000.0f, 0.0f).amp (3, 0, 1.0f, 60).chorus (0.3f);
    });
    add ("A", keys, "KEYS REED", [] (S& s) {
        s.osc (0, 1.0f, 0.55f).filter (0, 1, 1500.0f, 0.2f).amp (10, 0, 1.0f, 80).chorus (0.1f);
    });
    add ("A", keys, "KEYS SOFT", [] (S& s) {
        s.osc (0, 0.3f, 0.6f).filter (0, 1, 900.0f, 0.0f).amp (3, 1200, 0.4f, 400).reverb (0.2f, 0.5f);
    });
    add ("A", keys, "KEYS STAGE", [] (S& s) {
        s.osc (0, 0.2f, 0.55f).fm (0.2f, 0.05f).filter (0, 1, 3000.0f, 0.0f).sweep (0, 0.2f, 1, 400, 0.0f, 300);
        s.amp (1, 2000, 0.25f, 500).reverb (0.2f, 0.5f).eq ({ 0.45f, 0.5f, 0.55f, 0.55f, 0.5f, 0.45f, 0.35f });
    });
    add ("A", keys, "KEYS TOY", [] (S& s) {
        s.osc (0, 1.0f, 0.4f).osc (1, 0.0f, 0.3f, 24.0f).filter (0, 5, 8000.0f, 0.0f).amp (1, 300, 0.0f, 200);
    });
    add ("A", keys, "KEYS VIBES", [] (S& s) {
        s.osc (0, 0.0f, 0.6f).osc (1, 0.0f, 0.1f, 12.0f).filter (0, 5, 8000.0f, 0.0f, 0.3f);
        // A tremolo made by hand: the switch, the amount and the source of the output modulation
        // are all set here. The default program leaves the mix at -1 and the amount at 0.5, so
        // both have to be written. mod changes the modulation amount and not the value of the
        // parameter, so it does not disturb what the filter call above has set.
        s.set ("FLT_0_modulate_output", 1.0f);
        s.mod ("FLT_0_output", 0.4f);
        s.set ("FLT_0_adsr_lfo_mix", 1.0f);
        s.set ("LFO_0_speed", 11.0f);
        s.amp (1, 1500, 0.0f, 800).reverb (0.25f, 0.6f);
    });

    //== Bank B: pads =====================================================================
    add ("B", pad, "PAD AIR", [] (S& s) {
        s.osc (0, 2.0f, 0.35f).osc (1, 2.0f, 0.35f, 12.1f).filter (0, 2, 700.0f, 0.2f, 0.45f, -0.3f);
        s.input (2, 2, -0.3f).osc (2, 0.0f, 0.0f, 19.0f).filter (2, 3, 2500.0f, 0.3f, 0.4f, 0.4f).reverb (0.5f, 0.8f);
    });
    add ("B", pad, "PAD CHOIR", [] (S& s) {
        s.osc (0, 2.0f, 0.35f).osc (1, 2.0f, 0.35f, 0.12f).filter (0, 3, 700.0f, 0.5f, 0.5f, -0.3f);
        s.input (2, 0, -0.3f).input (2, 1, -0.3f).filter (2, 3, 1150.0f, 0.5f, 0.45f, 0.3f).chorus (0.5f);
    });
    add ("B", pad, "PAD DARK", [] (S& s) {
        s.osc (0, 1.0f, 0.4f).osc (1, 2.0f, 0.35f, -12.0f).filter (0, 1, 400.0f, 0.2f).reverb (0.5f, 0.85f);
    });
    add ("B", pad, "PAD DRIFT", [] (S& s) {
        s.osc (0, 2.0f, 0.4f).osc (1, 2.0f, 0.35f, 0.2f).filter (0, 1, 1000.0f, 0.2f).wobble (0, 2, 0.3f).chorus (0.4f);
    });
    add ("B", pad, "PAD EVOLVING", [] (S& s) {
        s.osc (0, 2.0f, 0.35f).osc (1, 1.0f, 0.3f, 7.0f).osc (2, 0.0f, 0.25f, 12.0f);
        s.filter (0, 1, 500.0f, 0.4f).sweep (0, 0.4f, 3000, 3000, 0.5f, 1500).wobble (0, 5, 0.25f, 0.0f);
        // Repeats the four envelope values of the sweep call. It comes after wobble, so these are
        // the ones that stand at the end, whatever the calls in between have written. When the
        // sweep is changed, this line has to follow.
        s.env (0, 3000, 3000, 0.5f, 1500);
        // The oscillators morph between this and their right source over four bars.
        s.set ("SD_2_is_morph_modulated_0", 1.0f);
        // The number 0 is the morph section, the one whose right source holds the oscillators, and
        // it must match the number in the switch above. The default program gives this speed as 5.
        // What the sound moves towards is not designed here: design_morph_sources adds 0.25 to
        // OSC_0_fm_power and raises OSC_0_wave by 0.6, up to 2.0, when it is below 2.0. A wave of
        // 1.0 would thus become 1.6, while 2.0 stays.
        s.set ("MFO_0_speed", 3.0f);
    });
    add ("B", pad, "PAD GLASS", [] (S& s) {
        s.osc (0, 0.0f, 0.4f).osc (1, 0.0f, 0.3f, 12.0f).osc (2, 0.0f, 0.2f, 19.0f).fm (0.2f, 0.5f, 0.0f, 0.0f, 7);
        s.filter (0, 2, 300.0f, 0.0f).reverb (0.55f, 0.85f);
    });
    add ("B", pad, "PAD HOLLOW", [] (S& s) {
        s.osc (0, 1.0f, 0.4f).osc (1, 1.0f, 0.3f, 12.08f).filter (0, 1, 1200.0f, 0.1f).chorus (0.4f);
    });
    // The name is part of the sound. design_morph_sources looks for MORPH in the names of pads and
    // then opens the right filter source further: cutoff plus 0.3 instead of 0.15, and resonance
    // plus 0.35 instead of 0.15, the latter held at 0.85. Renaming this pad without that word
    // would make its movement much smaller, and another pad with the word in its name would get
    // the wide movement too.
    add ("B", pad, "PAD MORPH", [] (S& s) {
        s.osc (0, 2.0f, 0.4f).osc (1, 1.0f, 0.35f, 0.1f).filter (0, 1, 500.0f, 0.3f).chorus (0.3f);
        // The morph LFO moves the filter section between this and its right source.
        s.set ("SD_2_is_morph_modulated_1", 1.0f);
        // Section 1 is the filter section, so this is MFO_1, paired with the switch numbered 1.
        s.set ("MFO_1_speed", 4.0f);
    });
    add ("B", pad, "PAD PULSE", [] (S& s) {
        s.osc (0, 1.0f, 0.4f).osc (1, 1.0f, 0.35f, 0.07f).filter (0, 1, 2000.0f, 0.15f).chorus (0.3f);
    });
    add ("B", pad, "PAD SHIMMER", [] (S& s) {
        s.osc (0, 2.0f, 0.35f).osc (1, 0.0f, 0.25f, 12.0f).osc (2, 0.0f, 0.2f, 24.0f).filter (0, 2, 500.0f, 0.1f);
        s.delay (0.4f, 12, 0.4f).reverb (0.6f, 0.9f).eq ({ 0.3f, 0.4f, 0.5f, 0.5f, 0.55f, 0.65f, 0.75f });
    });
    add ("B", pad, "PAD SLOW SWEEP", [] (S& s) {
        s.osc (0, 2.0f, 0.4f).osc (1, 2.0f, 0.35f, -0.1f).filter (0, 1, 300.0f, 0.45f).sweep (0, 0.5f, 4000, 3000, 0.6f, 2000);
    });
    add ("B", pad, "PAD SOFT", [] (S& s) {
        s.osc (0, 0.5f, 0.4f).osc (1, 0.5f, 0.35f, 0.1f).filter (0, 1, 900.0f, 0.0f).amp (900, 0, 1.0f, 1500);
    });
    add ("B", pad, "PAD SPACE", [] (S& s) {
        s.osc (0, 2.0f, 0.4f).osc (1, 1.0f, 0.3f, 7.0f).filter (0, 1, 1500.0f, 0.2f).delay (0.5f, 13, 0.6f);
        s.reverb (0.6f, 0.9f);
    });
    add ("B", pad, "PAD SQUARE", [] (S& s) {
        s.osc (0, 1.0f, 0.4f).osc (1, 1.0f, 0.35f, -0.12f).filter (0, 1, 1600.0f, 0.1f);
    });
    add ("B", pad, "PAD STRINGS", [] (S& s) {
        s.osc (0, 2.0f, 0.35f).osc (1, 2.0f, 0.3f, 0.14f).osc (2, 2.0f, 0.3f, -0.12f).filter (0, 1, 2500.0f, 0.1f);
        s.amp (400, 0, 1.0f, 900).chorus (0.45f).eq ({ 0.15f, 0.35f, 0.5f, 0.55f, 0.55f, 0.5f, 0.4f });
    });
    add ("B", pad, "PAD SUB", [] (S& s) {
        s.osc (0, 2.0f, 0.4f).osc (1, 0.0f, 0.4f, -12.0f).filter (0, 1, 600.0f, 0.15f);
    });
    add ("B", pad, "PAD WARM", [] (S& s) {
        s.osc (0, 2.0f, 0.4f).osc (1, 1.0f, 0.3f, 0.09f).filter (0, 1, 800.0f, 0.15f).chorus (0.35f);
    });
    add ("B", pad, "PAD WIDE", [] (S& s) {
        s.osc (0, 2.0f, 0.45f).osc (1, 2.0f, 0.0f, 0.13f).osc (2, 2.0f, 0.0f, -0.13f).filter (0, 1, 1400.0f, 0.1f, 0.5f, -0.9f);
        // Mirrors the line above: section 1 has the same settings as section 0, with 0.9 in place
        // of -0.9 at the end, and is fed by oscillators 1 and 2, whose offsets are 0.13 and -0.13.
        // Changes to one filter call belong in the other as well, or the two sides will no longer
        // match.
        s.input (1, 1, -0.4f).input (1, 2, -0.4f).filter (1, 1, 1400.0f, 0.1f, 0.5f, 0.9f).chorus (0.5f);
    });

    //== Bank B: arpeggios ================================================================
    add ("B", arp, "ARP BELLS", [] (S& s) {
        s.osc (0, 0.0f, 0.6f).fm (0.7f, 0.9f).filter (0, 5, 8000.0f, 0.0f).amp (1, 400, 0.0f, 300).delay (0.3f, 12);
        // The first list holds the tunes in semitones from the played note and the second the
        // velocities, matched by position over 16 steps. Here the figure of eight tunes appears
        // twice: step 4 has tune 24 at velocity 1.0, step 5 has tune 19 at 0.6.
        s.pattern ({ 0, 7, 12, 19, 24, 19, 12, 7, 0, 7, 12, 19, 24, 19, 12, 7 }, accents);
    });
    add ("B", arp, "ARP BOUNCE", [] (S& s) {
        s.osc (0, 1.0f, 0.6f).filter (0, 1, 900.0f, 0.3f).sweep (0, 0.5f, 1, 90, 0.0f, 60);
        s.pattern ({ 0, 12, 0, 12, 0, 12, 0, 12, 3, 15, 3, 15, 5, 17, 7, 19 }, offbeat_push);
    });
    add ("B", arp, "ARP BRIGHT", [] (S& s) {
        s.osc (0, 2.0f, 0.45f).osc (1, 2.0f, 0.25f, 12.0f).filter (0, 1, 2500.0f, 0.2f).sweep (0, 0.4f, 1, 120, 0.0f, 60);
        s.pattern ({ 0, 3, 7, 12, 0, 3, 7, 12, 0, 3, 7, 12, 0, 3, 7, 12 }, accents);
    });
    add ("B", arp, "ARP BUBBLES", [] (S& s) {
        s.osc (0, 0.0f, 0.6f).filter (0, 3, 900.0f, 0.6f).sweep (0, 0.5f, 1, 70, 0.0f, 40).pattern_feel (0, false, 1);
        s.pattern ({ 0, 12, 7, 19, 5, 17, 12, 24, 0, 10, 7, 15, 12, 19, 5, 22 }, even);
    });
    add ("B", arp, "ARP CHIP", [] (S& s) {
        s.osc (0, 1.0f, 0.5f).filter (0, 5, 8000.0f, 0.0f).amp (1, 0, 1.0f, 20).pattern_feel (0, false, 1);
        // The first half spells a major triad (0, 4, 7, 12), the second the major chord on the
        // fourth (0, 5, 9, 12). Both keep 0 and 12, so just the inner notes move when the chord
        // changes.
        s.pattern ({ 0, 4, 7, 12, 0, 4, 7, 12, 0, 5, 9, 12, 0, 5, 9, 12 }, even);
    });
    add ("B", arp, "ARP CLASSIC", [] (S& s) {
        s.osc (0, 2.0f, 0.6f).filter (0, 1, 1200.0f, 0.35f).sweep (0, 0.4f, 1, 150, 0.1f, 80);
        s.pattern ({ 0, 3, 7, 10, 12, 10, 7, 3, 0, 3, 7, 10, 12, 10, 7, 3 }, accents);
    });
    add ("B", arp, "ARP DELAY", [] (S& s) {
        s.osc (0, 1.0f, 0.4f).osc (1, 2.0f, 0.3f, 12.0f).filter (0, 1, 1500.0f, 0.2f).sweep (0, 0.4f, 1, 100, 0.0f, 60);
        // Notes fall on steps 0, 3, 6, 8, 11 and 14, and the gaps leave room for the echoes. Since
        // rests use up their velocities too, these notes sound at 1.0, 0.6, 0.75, 1.0, 0.6 and
        // 0.75. Taking a rest out without putting another step in would shift both the rhythm and
        // the accents of everything after it.
        s.delay (0.5f, 12, 0.6f).pattern ({ 0, R, R, 7, R, R, 12, R, 0, R, R, 10, R, R, 15, R }, accents);
    });
    add ("B", arp, "ARP DOWN", [] (S& s) {
        s.osc (0, 2.0f, 0.5f).osc (1, 1.0f, 0.2f, -12.0f).filter (0, 1, 1800.0f, 0.25f).sweep (0, 0.35f, 1, 120, 0.0f, 60);
        s.pattern ({ 24, 19, 15, 12, 7, 3, 0, -5, 24, 19, 15, 12, 7, 3, 0, -5 }, accents);
    });
    add ("B", arp, "ARP DREAM", [] (S& s) {
        s.osc (0, 0.3f, 0.6f).filter (0, 1, 2000.0f, 0.0f).amp (5, 600, 0.3f, 400).reverb (0.5f, 0.8f).chorus (0.3f);
        s.pattern_feel (0, false, -1).pattern ({ 0, 7, 14, 16, 19, 16, 14, 7, 0, 7, 14, 16, 19, 23, 19, 14 }, even);
    });
    add ("B", arp, "ARP FM", [] (S& s) {
        s.osc (0, 0.0f, 0.6f).fm (0.6f, 0.33f).filter (0, 1, 5000.0f, 0.0f).amp (1, 250, 0.1f, 100);
        s.pattern ({ 0, 12, 3, 15, 7, 19, 10, 22, 0, 12, 3, 15, 7, 19, 10, 22 }, accents);
    });
    add ("B", arp, "ARP GATED", [] (S& s) {
        s.osc (0, 2.0f, 0.35f).osc (1, 2.0f, 0.3f, 7.0f).osc (2, 2.0f, 0.25f, 12.1f).filter (0, 1, 1800.0f, 0.15f);
        s.amp (3, 0, 1.0f, 30).pattern_feel (0, false, 0).reverb (0.3f, 0.6f);
        s.pattern ({ 0, 0, R, 0, 0, R, 0, R, 0, 0, R, 0, R, 0, 0, R }, accents);
        // Written last, after the pattern call, so that this value stands whatever pattern has set
        // before. The designs of the sequence kind take another way and go through the sequence
        // helper further down.
        s.set ("ARP_2_is_seq", 1.0f);
    });
    add ("B", arp, "ARP GLASS", [] (S& s) {
        s.osc (0, 0.0f, 0.5f).osc (1, 0.0f, 0.25f, 24.0f).filter (0, 5, 8000.0f, 0.0f).amp (1, 350, 0.0f, 250);
        s.reverb (0.4f, 0.7f).pattern ({ 0, 5, 7, 12, 0, 5, 7, 12, 2, 7, 9, 14, 2, 7, 9, 14 }, accents);
    });
    add ("B", arp, "ARP HOUSE", [] (S& s) {
        // The offsets 0, 3 and 7 make the oscillators sound a minor triad from a single key. That
        // is why the pattern has nothing but 0 and rests: any other tune would move the whole
        // chord along with it.
        s.osc (0, 0.6f, 0.4f).osc (1, 0.6f, 0.3f, 3.0f).osc (2, 0.6f, 0.3f, 7.0f).filter (0, 1, 2000.0f, 0.1f);
        s.amp (1, 200, 0.0f, 80).reverb (0.2f, 0.5f);
        s.pattern ({ 0, R, 0, R, R, R, 0, R, R, R, 0, R, R, 0, R, 0 }, offbeat_push);
    });
    add ("B", arp, "ARP MINOR", [] (S& s) {
        s.osc (0, 1.5f, 0.6f).filter (0, 1, 1300.0f, 0.25f).sweep (0, 0.4f, 1, 130, 0.05f, 60);
        s.pattern ({ 0, 3, 7, 3, 0, 3, 7, 12, 0, 3, 7, 3, 0, 3, 8, 12 }, accents);
    });
    add ("B", arp, "ARP OCTAVE", [] (S& s) {
        s.osc (0, 2.0f, 0.6f).filter (0, 1, 1000.0f, 0.4f).sweep (0, 0.45f, 1, 110, 0.0f, 60);
        s.pattern ({ 0, 12, 24, 12, 0, 12, 24, 12, 0, 12, 24, 12, 0, 12, 24, 36 }, accents);
    });
    add ("B", arp, "ARP PLUCK", [] (S& s) {
        s.osc (0, 1.6f, 0.6f).filter (0, 1, 1400.0f, 0.15f).sweep (0, 0.45f, 1, 140, 0.0f, 80).pattern_feel (4, false);
        s.pattern ({ 0, 7, 12, 7, 0, 7, 12, 7, 0, 7, 12, 7, 0, 7, 12, 7 }, accents).reverb (0.2f, 0.5f);
    });
    add ("B", arp, "ARP PULSE", [] (S& s) {
        s.osc (0, 1.0f, 0.45f).osc (1, 1.0f, 0.35f, 0.06f).filter (0, 1, 700.0f, 0.4f).wobble (0, 5, 0.4f, 0.2f);
        s.env (0, 1, 100, 0.0f, 60);
        // All tunes are 0, so the pattern gives rhythm and no melody. What changes from step to
        // step is the velocity, together with the filter movement set up above.
        s.pattern ({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, offbeat_push);
    });
    add ("B", arp, "ARP RESO", [] (S& s) {
        s.osc (0, 2.0f, 0.6f).filter (0, 1, 500.0f, 0.75f).sweep (0, 0.55f, 1, 160, 0.0f, 60);
        s.pattern ({ 0, 0, 12, 0, 7, 0, 10, 12, 0, 0, 12, 0, 15, 12, 10, 7 }, accents);
    });
    add ("B", arp, "ARP RISING", [] (S& s) {
        s.osc (0, 2.0f, 0.4f).osc (1, 1.0f, 0.3f, 12.0f).filter (0, 1, 1600.0f, 0.2f).sweep (0, 0.3f, 1, 150, 0.1f, 60);
        // Climbs the natural minor scale over two octaves and ends two semitones above the second
        // one, at 26. The next pass then falls back by 26 semitones at once. The even velocities
        // keep the beats from breaking up the climb.
        s.pattern ({ 0, 2, 3, 5, 7, 8, 10, 12, 14, 15, 17, 19, 20, 22, 24, 26 }, even);
    });
    add ("B", arp, "ARP SHUFFLE", [] (S& s) {
        s.osc (0, 1.0f, 0.4f).osc (1, 2.0f, 0.3f, 0.08f).filter (0, 1, 1200.0f, 0.3f).sweep (0, 0.4f, 1, 120, 0.0f, 60);
        s.pattern_feel (6, false).pattern ({ 0, 7, 10, 12, 0, 7, 10, 12, 0, 7, 10, 15, 12, 10, 7, 5 }, accents);
    });
    add ("B", arp, "ARP SPARKLE", [] (S& s) {
        s.osc (0, 0.0f, 0.5f).osc (1, 1.0f, 0.15f, 24.0f).filter (0, 1, 6000.0f, 0.0f).amp (1, 200, 0.0f, 150);
        s.pattern_feel (0, false, 1).delay (0.35f, 9, 0.5f).reverb (0.45f, 0.8f);
        s.pattern ({ 12, 19, 24, 28, 31, 28, 24, 19, 12, 19, 24, 28, 31, 36, 31, 28 }, even);
    });
    add ("B", arp, "ARP TRANCE", [] (S& s) {
        s.osc (0, 2.0f, 0.35f).osc (1, 2.0f, 0.3f, 0.15f).osc (2, 2.0f, 0.3f, -0.15f).filter (0, 1, 2200.0f, 0.2f);
        s.sweep (0, 0.3f, 1, 160, 0.1f, 60).delay (0.35f, 12, 0.5f).chorus (0.2f);
        s.input (2, 1, -0.12f).input (2, 2, -0.12f).filter (2, 3, 4000.0f, 0.1f, 0.25f, 0.3f);
        s.pattern ({ 0, 12, 7, 12, 3, 12, 7, 12, 0, 12, 7, 12, 5, 12, 8, 12 }, accents);
    });

    //== Bank B: sequences ================================================================
    auto sequence = [] (S& s, std::initializer_list<int> tunes, std::initializer_list<float> velocities) {
        // The one difference from the arpeggio designs is the true, which they leave at its
        // default. The parameters have a written type because a lambda with auto parameters could
        // not take the lists in braces. Such a list lives until the end of the call that contains
        // it, so it is handed straight on and not kept.
        s.pattern (tunes, velocities, true);
    };
    // The helper is captured by copy, and it has to be: the design is stored in the table and runs
    // long after make_sounds has returned, when a reference to this local variable would point
    // nowhere. The copy costs nothing worth saving, since the helper itself captures nothing.
    add ("B", seq, "SEQ ACID", [sequence] (S& s) {
        s.osc (0, 2.0f, 0.6f).filter (0, 1, 300.0f, 0.75f).sweep (0, 0.55f, 1, 160, 0.0f, 40).drive (0, 0.3f);
        s.glide (0.04f);
        // This sequence has a velocity list of its own, with the full 1.0 on steps 0, 6, 9 and 14
        // instead of on the beats. The rests on steps 5 and 10 also have a velocity, 0.5, that is
        // not heard but keeps the later values in place. In the right morph source
        // design_morph_sources replaces the velocities of every sound by 1.0 and 0.45 in turn, so
        // this accent pattern does not carry over to that side.
        sequence (s, { 0, 0, 12, 0, 3, R, 15, 0, 0, 12, R, 10, 0, 3, 12, 0 },
                  { 1.0f, 0.5f, 0.9f, 0.5f, 0.7f, 0.5f, 1.0f, 0.5f, 0.6f, 1.0f, 0.5f, 0.8f, 0.5f, 0.7f, 1.0f, 0.6f });
    });
    add ("B", seq, "SEQ BASSLINE", [sequence] (S& s) {
        s.osc (0, 1.5f, 0.6f).osc (1, 0.0f, 0.3f, -12.0f).filter (0, 1, 500.0f, 0.3f).sweep (0, 0.35f, 1, 130, 0.1f, 40);
        sequence (s, { 0, R, 0, 12, R, 0, 7, R, 0, R, 0, 10, R, 12, 7, R }, accents);
    });
    add ("B", seq, "SEQ BERLIN", [sequence] (S& s) {
        s.osc (0, 2.0f, 0.5f).osc (1, 1.0f, 0.25f, -12.0f).filter (0, 1, 600.0f, 0.45f).wobble (0, 2, 0.35f, -0.3f);
        s.env (0, 1, 120, 0.0f, 40);
        s.delay (0.25f, 12).input (2, 0, -0.25f).filter (2, 3, 1200.0f, 0.5f, 0.35f, -0.4f);
        sequence (s, { 0, 12, 7, 12, 3, 12, 7, 12, 0, 12, 7, 12, 3, 12, 8, 12 }, accents);
    });
    add ("B", seq, "SEQ DARK", [sequence] (S& s) {
        s.osc (0, 1.0f, 0.6f).filter (0, 1, 250.0f, 0.3f).sweep (0, 0.3f, 1, 180, 0.0f, 60).saturate (0.2f);
        sequence (s, { 0, R, R, 0, R, R, 1, R, 0, R, R, 0, R, 3, R, 1 }, accents);
    });
    add ("B", seq, "SEQ DRIVE", [sequence] (S& s) {
        s.osc (0, 2.0f, 0.5f).osc (1, 2.0f, 0.3f, 0.1f).filter (0, 1, 700.0f, 0.3f).drive (0, 0.5f).saturate (0.3f);
        s.env (0, 1, 90, 0.1f, 40);
        // The cutoff movement is built from its parts, the envelope above and then the switch and
        // the amount here, with no sweep call. The switch and the amount belong together: the
        // amount is stored apart from the switch, and either can be changed without the other.
        s.set ("FLT_0_modulate_cutoff", 1.0f);
        s.mod ("FLT_0_cutoff", 0.3f);
        sequence (s, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, accents);
    });
    add ("B", seq, "SEQ ELECTRO", [sequence] (S& s) {
        s.osc (0, 1.0f, 0.6f).filter (0, 1, 900.0f, 0.4f).sweep (0, 0.4f, 1, 80, 0.0f, 30);
        sequence (s, { 0, R, 12, 0, R, 10, R, 7, 0, R, 12, 0, R, 15, 12, R }, accents);
    });
    add ("B", seq, "SEQ FUNK", [sequence] (S& s) {
        s.osc (0, 1.2f, 0.6f).filter (0, 1, 450.0f, 0.55f).sweep (0, 0.55f, 1, 90, 0.0f, 30).pattern_feel (5, false);
        sequence (s, { 0, R, 12, R, 10, 0, R, 7, 0, R, 12, 10, R, 7, 5, R }, offbeat_push);
    });
    add ("B", seq, "SEQ HYPNO", [sequence] (S& s) {
        s.osc (0, 2.0f, 0.45f).osc (1, 1.0f, 0.3f, 12.0f).filter (0, 1, 500.0f, 0.5f).wobble (0, 3, 0.4f, 0.4f);
        s.env (0, 1, 110, 0.0f, 40);
        sequence (s, { 0, 0, 7, 0, 0, 10, 0, 12, 0, 0, 7, 0, 0, 10, 0, 15 }, accents);
    });
    add ("B", seq, "SEQ INDUSTRIAL", [sequence] (S& s) {
        s.osc (0, 1.0f, 0.5f).fm (0.8f, 0.7f).osc (1, 2.0f, 0.3f, -12.0f).filter (0, 1, 1200.0f, 0.4f).drive (0, 0.7f);
        s.saturate (0.35f).sweep (0, 0.3f, 1, 80, 0.0f, 30);
        sequence (s, { 0, 0, 1, 0, R, 0, 1, R, 0, 0, 1, 0, 6, R, 1, 0 }, accents);
    });
    add ("B", seq, "SEQ LEGATO", [sequence] (S& s) {
        s.osc (0, 2.0f, 0.5f).osc (1, 1.0f, 0.3f, -12.0f).filter (0, 1, 700.0f, 0.35f).sweep (0, 0.3f, 1, 400, 0.3f, 80);
        s.glide (0.1f).pattern_feel (0, true);
        sequence (s, { 0, 0, 3, 3, 5, 5, 7, 7, 10, 10, 7, 7, 5, 5, 3, 3 }, even);
    });
    add ("B", seq, "SEQ MINIMAL", [sequence] (S& s) {
        s.osc (0, 0.4f, 0.65f).filter (0, 1, 600.0f, 0.2f).sweep (0, 0.3f, 1, 100, 0.0f, 40).delay (0.3f, 12);
        sequence (s, { 0, R, R, R, 0, R, R, 12, R, R, 0, R, R, 7, R, R }, accents);
    });
    add ("B", seq, "SEQ OFFBEAT", [sequence] (S& s) {
        s.osc (0, 2.0f, 0.5f).osc (1, 1.0f, 0.3f, -12.0f).filter (0, 1, 800.0f, 0.25f).sweep (0, 0.35f, 1, 140, 0.0f, 40);
        // The notes are on steps 2, 6, 10, 14 and 15. With the accents list these have velocities
        // 0.75 and, on the last step, 0.7, because its 1.0 values lie on the beats, which are
        // rests here.
        sequence (s, { R, R, 0, R, R, R, 0, R, R, R, 0, R, R, R, 0, 12 }, accents);
    });
    add ("B", seq, "SEQ PULSE", [sequence] (S& s) {
        s.osc (0, 1.0f, 0.6f).filter (0, 1, 700.0f, 0.3f).sweep (0, 0.3f, 1, 150, 0.0f, 40).pattern_feel (0, false, -1);
        sequence (s, { 0, 0, 0, 12, 0, 0, 0, 10, 0, 0, 0, 12, 0, 0, 7, 10 }, accents);
    });
    add ("B", seq, "SEQ RESO", [sequence] (S& s) {
        s.osc (0, 2.0f, 0.6f).filter (0, 1, 400.0f, 0.8f).sweep (0, 0.5f, 1, 200, 0.0f, 50);
        sequence (s, { 0, 3, 5, 7, 0, 3, 5, 7, 0, 3, 5, 10, 0, 3, 7, 12 }, accents);
    });
    add ("B", seq, "SEQ ROLLING", [sequence] (S& s) {
        s.osc (0, 2.0f, 0.45f).osc (1, 0.0f, 0.35f, -12.0f).filter (0, 1, 500.0f, 0.3f).sweep (0, 0.3f, 1, 100, 0.0f, 40);
        s.pattern_feel (3, false);
        // Each beat is a rest followed by a pair of notes, and the list raises the second note of
        // the pair: steps 1 and 2 play at 0.5 and 1.0. The last group fills its final step as well
        // and jumps to 12 on step 14, which leads back to the start.
        sequence (s, { R, 0, 0, R, R, 0, 0, R, R, 0, 0, R, R, 0, 12, 0 }, offbeat_push);
    });
    add ("B", seq, "SEQ SLIDE", [sequence] (S& s) {
        s.osc (0, 1.4f, 0.6f).filter (0, 1, 600.0f, 0.5f).sweep (0, 0.4f, 1, 200, 0.1f, 40).glide (0.12f);
        s.pattern_feel (0, true);
        sequence (s, { 0, 12, 0, 10, 0, 12, 15, R, 0, 12, 0, 10, 7, 5, 3, R }, accents);
    });
    add ("B", seq, "SEQ STAB", [sequence] (S& s) {
        s.osc (0, 2.0f, 0.35f).osc (1, 2.0f, 0.3f, 7.0f).osc (2, 2.0f, 0.25f, 12.0f).filter (0, 1, 1500.0f, 0.3f);
        s.sweep (0, 0.4f, 1, 120, 0.0f, 60).amp (1, 180, 0.0f, 80).reverb (0.25f, 0.6f);
        sequence (s, { 12, R, R, 12, R, R, 12, R, R, 12, R, R, 10, R, 12, R }, accents);
    });
    add ("B", seq, "SEQ SWING", [sequence] (S& s) {
        s.osc (0, 1.0f, 0.5f).osc (1, 2.0f, 0.25f, 12.0f).filter (0, 1, 900.0f, 0.3f).sweep (0, 0.35f, 1, 110, 0.0f, 40);
        s.pattern_feel (8, false);
        sequence (s, { 0, 7, 10, 12, 0, 7, 10, 12, 0, 7, 10, 15, 12, 10, 7, 3 }, accents);
    });
    add ("B", seq, "SEQ TECHNO", [sequence] (S& s) {
        s.osc (0, 1.0f, 0.5f).osc (1, 0.0f, 0.35f, -12.0f).filter (0, 1, 350.0f, 0.35f).sweep (0, 0.25f, 1, 90, 0.0f, 30);
        s.saturate (0.2f);
        sequence (s, { R, R, 0, 0, R, R, 0, R, R, R, 0, 0, R, R, 0, 0 }, offbeat_push);
    });

    //== Bank B: effects ==================================================================
    add ("B", fx, "FX ALARM", [] (S& s) {
        s.osc (0, 1.0f, 0.0f).osc (1, 1.0f, 0.55f, 0.0f).filter (0, 1, 3000.0f, 0.1f);
        // The pitch movement is on oscillator 1, with LFO 1, as in the siren and the UFO below.
        // Oscillator 0 gets a 0 as its third value, where oscillator 1 has 0.55, so that no steady
        // tone lies under the moving one.
        s.set ("OSC_1_is_lfo_mod", 1.0f);
        s.mod ("OSC_1_octave", 0.14f);
        s.set ("LFO_1_speed", 10.0f);
        s.set ("LFO_1_wave", 1.0f);
    });
    add ("B", fx, "FX BUBBLE", [] (S& s) {
        s.osc (0, 0.0f, 0.6f).filter (0, 3, 600.0f, 0.7f).wobble (0, 14, 0.5f, 1.0f, 0.0f).reverb (0.3f, 0.6f);
    });
    add ("B", fx, "FX DROP", [] (S& s) {
        s.osc (0, 2.0f, 0.45f).osc (1, 0.0f, 0.4f, -12.0f).filter (0, 1, 80.0f, 0.6f).sweep (0, 0.85f, 1, 1800, 0.0f, 300);
        s.amp (1, 2200, 0.0f, 300).reverb (0.3f, 0.7f);
    });
    add ("B", fx, "FX GLITCH", [] (S& s) {
        s.osc (0, 1.0f, 0.5f).fm (0.6f, 0.8f).filter (0, 1, 3000.0f, 0.3f).amp (1, 40, 0.0f, 20).pattern_feel (0, false, 3);
        // Passes the true itself instead of using the sequence helper, and the effect is the same.
        // The kind is still an effect, so the base settings and the levelling note are those of
        // the effects and not of the sequences.
        s.pattern ({ 0, 24, R, 7, 31, 0, R, 12, 19, R, 36, 5, R, 17, 0, 29 }, even, true);
    });
    add ("B", fx, "FX LASER", [] (S& s) {
        s.osc (0, 0.0f, 0.6f).fm (0.9f, 1.0f).filter (0, 1, 800.0f, 0.7f).sweep (0, 0.8f, 1, 250, 0.0f, 100);
        s.amp (1, 400, 0.0f, 200).delay (0.35f, 9);
    });
    add ("B", fx, "FX NOISE SWEEP", [] (S& s) {
        s.osc (0, 3.0f, 0.5f).filter (0, 3, 300.0f, 0.6f).sweep (0, 0.7f, 1500, 1500, 0.2f, 800).reverb (0.4f, 0.8f);
    });
    add ("B", fx, "FX RISER", [] (S& s) {
        s.osc (0, 2.6f, 0.45f).osc (1, 2.0f, 0.3f, 7.0f).filter (0, 2, 100.0f, 0.5f).sweep (0, 0.8f, 1800, 0, 1.0f, 500);
        s.amp (600, 0, 1.0f, 400).reverb (0.4f, 0.8f);
    });
    add ("B", fx, "FX SIREN", [] (S& s) {
        s.osc (0, 2.0f, 0.0f).osc (1, 1.6f, 0.5f, 0.0f).filter (0, 1, 2500.0f, 0.2f);
        s.set ("OSC_1_is_lfo_mod", 1.0f);
        s.mod ("OSC_1_octave", 0.2f);
        // Equal to what the default program sets. Writing it here keeps the speed of the siren in
        // place if that default is ever changed.
        s.set ("LFO_1_speed", 6.0f);
        s.reverb (0.3f, 0.6f);
    });
    add ("B", fx, "FX SPACE WIND", [] (S& s) {
        s.osc (0, 3.0f, 0.5f).filter (0, 3, 700.0f, 0.75f).wobble (0, 3, 0.5f).amp (800, 0, 1.0f, 1500);
        s.reverb (0.7f, 0.9f);
    });
    add ("B", fx, "FX THUNDER", [] (S& s) {
        s.osc (0, 3.0f, 0.6f).osc (1, 0.0f, 0.2f, -24.0f).filter (0, 1, 180.0f, 0.3f).drive (0, 0.5f);
        s.amp (30, 2500, 0.0f, 1500).reverb (0.5f, 0.9f);
    });
    add ("B", fx, "FX UFO", [] (S& s) {
        s.osc (0, 0.0f, 0.5f).fm (0.7f, 0.4f, 0.6f, 0.5f).osc (1, 0.0f, 0.3f, 12.0f).filter (0, 1, 4000.0f, 0.2f);
        s.set ("OSC_1_is_lfo_mod", 1.0f);
        s.mod ("OSC_1_octave", 0.1f);
        s.set ("LFO_1_speed", 8.0f);
        s.reverb (0.45f, 0.8f).delay (0.3f, 9);
    });
    add ("B", fx, "FX ZAP", [] (S& s) {
        s.osc (0, 1.0f, 0.55f).fm (0.5f, 1.0f).filter (0, 1, 200.0f, 0.6f).sweep (0, 0.9f, 1, 120, 0.0f, 60);
        s.amp (1, 450, 0.0f, 200).delay (0.45f, 8).eq ({ 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.6f, 0.4f });
    });
    return v;
}
} // namespace

// The note at which level measures the sound. It is played held, again held an octave higher, and
// in a phrase, so a bass is judged at 36 and 48 and a pad at 57 and 69. A wrong register gives a
// wrong volume. If the loudest of these peaks is 0.8 and the loudest on the keyboard 0.9, the gain
// is the smaller of 0.6 / 0.8 = 0.75 and 0.75 / 0.9 = 0.83, and a volume of 0.5 becomes 0.375.
int FactorySound::home_note() const
{
    switch (kind)
    {
        case Kind::bass:
        case Kind::sequence: return 36;
        case Kind::pad:
        case Kind::keys: return 57;
        case Kind::lead:
        case Kind::pluck:
        case Kind::arp:
        // The remaining kinds are listed by name, without a default, so that a compiler that
        // checks enum switches can point out a kind added later. Until it is listed, a new kind
        // gets 60.
        case Kind::effect: break;
    }
    return 60;
}

// Lays the ground for a design and so has to run before it; run afterwards, it would wipe out
// filters, envelopes and sends that the design has set. It does not reset the whole slot. Anything
// it leaves out, such as the oscillators, comes from the default program loaded just before.
void sketch_kind (SoundSketch& s, FactorySound::Kind kind)
{
    // A starting value, not the final one, because level works out the volume from the measured
    // peaks. Designs therefore need no balancing against each other; what counts is the balance
    // inside a sound. A sound that measures as silent is the exception: level then returns at once
    // and the program is saved with the volume it has.
    s.set ("SD_2_volume", 0.5f);
    s.set ("SD_2_velocity_glide_time", 1.0f);
    // Off for all kinds, arpeggios and sequences included. Nothing in this function turns it on;
    // the designs of those two kinds call for their pattern themselves.
    s.set ("ARP_2_is_on", 0.0f);
    // The default program sets the outputs of all three filter sections to 0.5, so the two extra
    // ones must be brought to 0 here. A design that wants one makes its own filter call for it.
    // Level keeps unused sections silent as well: it raises quiet sounds by multiplying the
    // outputs, and 0 times any gain stays 0.
    s.set ("FLT_1_output", 0.0f);
    s.set ("FLT_2_output", 0.0f);
    // Gives both extra sections the same neutral start, so that a design which uses one does not
    // depend on what the default program had there.
    s.filter (1, 5, 22000.0f, 0.0f, 0.0f).filter (2, 5, 22000.0f, 0.0f, 0.0f);
    // Every kind sets amp and filter section 0, and some add effects. A design replaces these call
    // by call: what it does not mention stays as given here, so an edit to one line reaches all
    // sounds of the kind that lack a call of their own. A kind without a case would get the common
    // settings above and nothing more.
    switch (kind)
    {
        case Kind::bass: s.amp (1, 300, 0.8f, 60).filter (0, 1, 400.0f, 0.2f); break;
        case Kind::lead: s.amp (5, 200, 0.85f, 180).filter (0, 1, 2000.0f, 0.25f).glide (0.05f).reverb (0.12f, 0.4f); break;
        case Kind::pluck: s.amp (1, 350, 0.0f, 250).filter (0, 1, 900.0f, 0.1f).reverb (0.15f, 0.5f); break;
        case Kind::keys: s.amp (1, 900, 0.45f, 300).filter (0, 1, 2500.0f, 0.1f).reverb (0.15f, 0.5f); break;
        case Kind::pad: s.amp (600, 1000, 0.85f, 1500).filter (0, 1, 1500.0f, 0.15f).reverb (0.45f, 0.8f); break;
        // The one kind whose base has a delay. An arpeggio that should be dry has to say so with
        // its own delay and reverb calls, while sequences start without either.
        case Kind::arp: s.amp (1, 180, 0.1f, 120).filter (0, 1, 1200.0f, 0.2f).reverb (0.15f, 0.5f).delay (0.2f, 12); break;
        case Kind::sequence: s.amp (1, 150, 0.4f, 60).filter (0, 1, 600.0f, 0.4f); break;
        case Kind::effect: s.amp (5, 0, 1.0f, 600).filter (0, 1, 2000.0f, 0.2f).reverb (0.3f, 0.7f); break;
    }
}

// The table is built at the first call and kept until the program ends, so the reference stays
// valid and later calls cost nothing. Since C++11 the language makes sure that two threads calling
// at once still build it a single time. It is const because all callers share it; a design gets
// its slot as an argument and changes that, never the table.
const std::vector<FactorySound>& factory_sounds()
{
    static const std::vector<FactorySound> sounds = make_sounds();
    return sounds;
}
