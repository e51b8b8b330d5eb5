/*
 * Registers the synthesiser's parameters with the JUCE value tree, one createAndAddParameter call
 * on the effect engine for each of them. A call passes the address of a value pointer in
 * CZIRKParamState, the ID, two texts, two integers, the range, the default, a pair of text
 * converters and five flags. The work is split over five init methods: the main set, the LFO
 * envelope choices, the matrix polarities, the envelope sync settings and the wavetable effects
 * with the sampler grains. The methods share no local state, so their calling order matters only
 * as the order in which parameters are created. Choice ranges and named defaults read the shared
 * name tables, which have to be filled before a method runs.
 */
#include "nebulor/engine/CZIRKParamState.h"

#include "nebulor/effects/CZIRKEffect.h"
#include "nebulor/engine/ZIRKConverters.h"
#include "nebulor/engine/ZIRKNameTables.h"

// begin()/end() walk the members as one array: they must be contiguous pointers after the vtable.
static_assert (sizeof (CZIRKParamState) == sizeof (void*) * (CZIRKParamState::numMembers + 1),
               "CZIRKParamState must hold only its value pointers");

// One call per parameter, in host order. Choice ranges end at their table's size minus one and
// computed defaults look their entry up, so both follow the name tables.

bool CZIRKParamState::initParameters (juce::AudioProcessorValueTreeState& tree, CZIRKEffect& engine)
{
    // The body is one straight run of calls with no branch. The ID string repeats the member's
    // name throughout, so pointer and ID have to be edited together. A new parameter also needs a
    // new pointer member and a higher numMembers, or the static_assert above stops the build. Here
    // the range is linear and continuous (interval 0): 0 dB sits at 60 / 80 = 0.75 of the travel,
    // and the lower end of -60 dB is still a factor of 0.001, not silence.
    engine.createAndAddParameter (&m_fMasterVolumedB, tree, "m_fMasterVolumedB",
        "Master volume in dB. Parameter is saved as well with preset.",
        "Master volume in dB. Parameter is saved as well with preset.",
        0, 0, juce::NormalisableRange<float> (-60.0f, 20.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // The last range value is JUCE's skew: value = start + (end - start) * p^(1 / skew) for a
    // normalised position p. With 0.3, half travel gives 10000 * 0.0992, about 992 ms, so short
    // times get most of the control. The interval of 1e-05 counts only near zero, because floats
    // close to 10000 are already about 0.001 apart.
    engine.createAndAddParameter (&m_fPortamento, tree, "m_fPortamento",
        "Portamento time in ms - available in poly modes and mono mode",
        "Portamento time in ms - available in poly modes and mono mode",
        0, 0, juce::NormalisableRange<float> (0.0f, 10000.0f, 1e-05f, 0.3f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // 440 is the exact middle of 400 to 480, so the default has the normalised value 0.5. Interval
    // 0 means no snapping, and a tuning such as 442.5 Hz is kept as entered.
    engine.createAndAddParameter (&m_fMasterTune, tree, "m_fMasterTune",
        "Master tune in hz. Parameter is saved as well with preset.",
        "Master tune in hz. Parameter is saved as well with preset.",
        0, 0, juce::NormalisableRange<float> (400.0f, 480.0f, 0.0f, 1.0f), 440.0f, floatToText, textToFloat, false, true, false, false, true);
    // The default of 50 is half of the linear range, which leaves equal room to lower and to raise
    // the sensitivity.
    engine.createAndAddParameter (&m_fWheelSensitivity, tree, "m_fWheelSensitivity",
        "Pitch bend wheel sensitivity",
        "Pitch bend wheel sensitivity",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 50.0f, floatToText, textToFloat, false, true, false, false, false);
    // This is the first call whose second integer is not 0. The nonzero numbers are unique across
    // the five methods (1 to 105 and 180 to 205), while many calls share 0. A call copied without
    // changing that number breaks the uniqueness.
    engine.createAndAddParameter (&m_fPitchMod, tree, "m_fPitchMod",
        "Voice pitch for modulation",
        "Voice pitch for modulation",
        0, 1, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // The default is the upper end of the range. That differs from the oscillator gains further
    // down, where 100 is the middle of 0 to 200.
    engine.createAndAddParameter (&m_fVoiceGain, tree, "m_fVoiceGain",
        "Voice gain percentage for velocity modulation",
        "Voice gain percentage for velocity modulation",
        0, 2, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // The upper end is the literal 3, not the size of polyModeNames minus one, so a fifth mode
    // needs a change here as well as in the table. The default is found by its text, so the entry
    // "Poly16" has to keep that spelling. Raising the end to 4 would also move host automation: a
    // normalised 0.667 means mode 2 today, but 0.667 * 4 = 2.67 would snap to 3.
    engine.createAndAddParameter (&m_uPolyMode, tree, "m_uPolyMode",
        "Poly mode: Mono mode, Poly4 mode, Poly16 mode, Poly32 mode",
        "Poly mode: Mono mode - one note at a time, Poly4 mode - four notes at at time - Poly16 mode - max. 16 notes at at time ...",
        0, 0, juce::NormalisableRange<float> (0.0f, 3.0f, 1.0f, 1.0f), (float) polyModeNames.indexOf ("Poly16"), polyModeToText, textToPolyMode, false, true, true, false, true);
    // Switches are float parameters from 0 to 1 with interval 1. Snapping rounds to the nearest
    // step with halves going up, so 0.5 becomes 1 and 0.49 becomes 0, and readers see exactly 0 or
    // 1. This one starts switched on.
    engine.createAndAddParameter (&m_bLegatoMode, tree, "m_bLegatoMode",
        "Legato mode for voicing",
        "Legato mode for voicing",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // The four custom modulators are registered alike: linear, continuous, 0 to 100 and starting
    // at 0. Their second integer is 0, so they take none of the unique numbers.
    engine.createAndAddParameter (&m_fCustomModulator1, tree, "m_fCustomModulator1",
        "Custom modulator 1",
        "Custom modulator 1",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fCustomModulator2, tree, "m_fCustomModulator2",
        "Custom modulator 2",
        "Custom modulator 2",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fCustomModulator3, tree, "m_fCustomModulator3",
        "Custom modulator 3",
        "Custom modulator 3",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // Ends the group of global settings; from the next call on, parameters come in blocks whose
    // member names end in the block they belong to.
    engine.createAndAddParameter (&m_fCustomModulator4, tree, "m_fCustomModulator4",
        "Custom modulator 4",
        "Custom modulator 4",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // Bank A is the one oscillator bank that starts switched on. The noise oscillator, the sampler
    // and the three filters start off too, so a fresh state has a single sound source.
    engine.createAndAddParameter (&m_bOscOnOff_OscA, tree, "m_bOscOnOff_OscA",
        "OSC A Switch oscillator bank on / off",
        "Switch oscillator bank on / off",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // The range ends at the last index of oscRoutingNames, so a table of five names gives 0 to 4.
    // The table needs at least two names, because JUCE asserts that the end of a range lies above
    // its start. The default is looked up by text and survives a reordering of the table, but not
    // a renaming of "FXBus1".
    engine.createAndAddParameter (&m_uOscRouting1_OscA, tree, "m_uOscRouting1_OscA",
        "OSC A Oscillator routing 1",
        "Oscillator routing 1",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (oscRoutingNames.size() - 1), 1.0f, 1.0f), (float) oscRoutingNames.indexOf ("FXBus1"), oscRoutingToText, textToOscRouting, false, true, true, false, false);
    // The second route starts at index 0, whatever name stands first in the table. Unlike the
    // first route, its default therefore changes its meaning when the table is reordered.
    engine.createAndAddParameter (&m_uOscRouting2_OscA, tree, "m_uOscRouting2_OscA",
        "OSC A Oscillator routing 2",
        "Oscillator routing 2",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (oscRoutingNames.size() - 1), 1.0f, 1.0f), 0.0f, oscRoutingToText, textToOscRouting, false, true, true, false, false);
    // The skew of 0.3 favours small detunes: half travel gives about 9.9 and three quarters about
    // 38.3. The number 11 belongs to a block of eight, 8 to 15, that bank A uses; the other banks
    // have the same blocks shifted by 8, 16 and 24.
    engine.createAndAddParameter (&m_fOscDetune_OscA, tree, "m_fOscDetune_OscA",
        "OSC A Normalized detune with bank oscillators",
        "Normalized detune with bank oscillators",
        0, 11, juce::NormalisableRange<float> (0.0f, 100.0f, 1e-05f, 0.3f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // The scale is linear and 100 is its centre, so the normalised default is 0.5 and the upper
    // half of the travel goes beyond full level.
    engine.createAndAddParameter (&m_fOscGain_OscA, tree, "m_fOscGain_OscA",
        "OSC A Bank gain (100 full, >100 overdrive)",
        "Bank gain (100 full, >100 overdrive)",
        0, 8, juce::NormalisableRange<float> (0.0f, 200.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // The range is symmetric around 0, which puts the untransposed default at the normalised value
    // 0.5. With interval 0, fractions of a cent are kept and there are no semitone steps.
    engine.createAndAddParameter (&m_fOscCents_OscA, tree, "m_fOscCents_OscA",
        "OSC A Bank cents (+/- 1 octave and half tones)",
        "Bank cents (+/- 1 octave and half tones)",
        0, 10, juce::NormalisableRange<float> (-2400.0f, 2400.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // The scale is fixed at 0 to 100 and does not follow the number of positions in the loaded
    // table. A change of table therefore leaves the range and the host's automation scale as they
    // are, and code that reads the value has to map it to a position.
    engine.createAndAddParameter (&m_fOscWTPos_OscA, tree, "m_fOscWTPos_OscA",
        "OSC A Oscillator wavetable position",
        "Oscillator wavetable position",
        0, 14, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // Like the table position this is a continuous 0 to 100 that starts at 0, and its number 15 is
    // the last of bank A's block.
    engine.createAndAddParameter (&m_fOscMorph_OscA, tree, "m_fOscMorph_OscA",
        "OSC A Oscillator morphing",
        "Oscillator morphing",
        0, 15, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // The numbers do not follow the order of the calls: 8 to 15 run through gain, pan, cents,
    // detune, spread, phase, table position and morph. Moving a call changes the order of creation
    // but does not require new numbers.
    engine.createAndAddParameter (&m_fSpread_OscA, tree, "m_fSpread_OscA",
        "OSC A Stereo spread within bank oscillators",
        "Stereo spread within bank oscillators",
        0, 12, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // The count runs in whole steps from 1 to 24, so a bank has no setting for zero oscillators
    // and is silenced with its switch. Half travel is 1 + 23 * 0.5 = 12.5, which snaps to 13.
    engine.createAndAddParameter (&m_iNumOscs_OscA, tree, "m_iNumOscs_OscA",
        "OSC A Number of bank oscillators",
        "Number of bank oscillators",
        0, 0, juce::NormalisableRange<float> (1.0f, 24.0f, 1.0f, 1.0f), 1.0f, intToText, textToInt, false, true, true, false, true);
    // There are nine whole positions, -4 to 4, each 0.125 of the travel apart, with the default 0
    // in the middle.
    engine.createAndAddParameter (&m_iOscOct_OscA, tree, "m_iOscOct_OscA",
        "OSC A Bank oscillators octave",
        "Bank oscillators octave",
        0, 0, juce::NormalisableRange<float> (-4.0f, 4.0f, 1.0f, 1.0f), 0.0f, intToText, textToInt, false, true, true, false, true);
    // Negative and positive values lie on either side of the centred default 0, so the normalised
    // centre is 0.5.
    engine.createAndAddParameter (&m_fOscPan_OscA, tree, "m_fOscPan_OscA",
        "OSC A Stereo panning of oscillator",
        "Stereo panning of oscillator",
        0, 9, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // The phase is held on a scale of 0 to 100, not in degrees or radians, and code that uses it
    // has to convert it.
    engine.createAndAddParameter (&m_fOscPhase_OscA, tree, "m_fOscPhase_OscA",
        "OSC A Phase of oscillator",
        "Phase of oscillator",
        0, 13, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // Off by default, so a fresh bank A adds no random detune until this is switched on.
    engine.createAndAddParameter (&m_bExciterOnOff_OscA, tree, "m_bExciterOnOff_OscA",
        "OSC A Exciter adds random detune by max +- 0.25hz per oscillator and played note",
        "Exciter adds random detune by max +- 0.25hz per oscillator and played note",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // Starts off, as does the exciter above; both concern the individual oscillators or voices of
    // the bank and take no unique number.
    engine.createAndAddParameter (&m_bOscInverterOnOff_OscA, tree, "m_bOscInverterOnOff_OscA",
        "OSC A Invert all voices not in the center",
        "Invert all voices not in the center",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // On by default, unlike the two switches before it. A state that sets no value for this ID
    // therefore starts with retriggering enabled.
    engine.createAndAddParameter (&m_bOscRetrigOnOff_OscA, tree, "m_bOscRetrigOnOff_OscA",
        "OSC A Random phase offeset for each oscillator for each new note or sync at beginning of phase",
        "Random phase offeset for each oscillator for each new note or sync at beginning of phase",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // The default is index 0 of msegNames, while the filter envelopes below start at index 1. In a
    // fresh state the level of a bank and the cutoff of a filter thus follow different envelopes.
    engine.createAndAddParameter (&m_uVCAEnv_OscA, tree, "m_uVCAEnv_OscA",
        "OSC A Envelope used as VCA envelope",
        "OSC A Envelope used as VCA envelope",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (msegNames.size() - 1), 1.0f, 1.0f), 0.0f, msegToText, textToMseg, false, true, true, false, false);
    // Bank B repeats the 17 calls of bank A in the same order with the same ranges. Apart from
    // members, IDs, texts and numbers, this default is what differs: 0 instead of 1. A change to a
    // range in one bank has to be made in all four to keep them alike.
    engine.createAndAddParameter (&m_bOscOnOff_OscB, tree, "m_bOscOnOff_OscB",
        "OSC B Switch oscillator bank on / off",
        "Switch oscillator bank on / off",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // The lookup uses the same table and the same name as bank A, so both banks feed the same bus
    // until one of them is rerouted.
    engine.createAndAddParameter (&m_uOscRouting1_OscB, tree, "m_uOscRouting1_OscB",
        "OSC B Oscillator routing 1",
        "Oscillator routing 1",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (oscRoutingNames.size() - 1), 1.0f, 1.0f), (float) oscRoutingNames.indexOf ("FXBus1"), oscRoutingToText, textToOscRouting, false, true, true, false, false);
    // The first and the second route of a bank use one table and one converter pair, so an index
    // means the same destination in both.
    engine.createAndAddParameter (&m_uOscRouting2_OscB, tree, "m_uOscRouting2_OscB",
        "OSC B Oscillator routing 2",
        "Oscillator routing 2",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (oscRoutingNames.size() - 1), 1.0f, 1.0f), 0.0f, oscRoutingToText, textToOscRouting, false, true, true, false, false);
    // The number is bank A's 11 plus 8. On the same curve, a quarter of the travel gives 100 *
    // 0.25^(1 / 0.3), which is about 0.98.
    engine.createAndAddParameter (&m_fOscDetune_OscB, tree, "m_fOscDetune_OscB",
        "OSC B Normalized detune with bank oscillators",
        "Normalized detune with bank oscillators",
        0, 19, juce::NormalisableRange<float> (0.0f, 100.0f, 1e-05f, 0.3f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // 16 opens bank B's block of eight numbers, directly after bank A's 15.
    engine.createAndAddParameter (&m_fOscGain_OscB, tree, "m_fOscGain_OscB",
        "OSC B Bank gain (100 full, >100 overdrive)",
        "Bank gain (100 full, >100 overdrive)",
        0, 16, juce::NormalisableRange<float> (0.0f, 200.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // Kept apart from the octave parameter below: this one is continuous, that one moves in whole
    // steps, and both start at 0.
    engine.createAndAddParameter (&m_fOscCents_OscB, tree, "m_fOscCents_OscB",
        "OSC B Bank cents (+/- 1 octave and half tones)",
        "Bank cents (+/- 1 octave and half tones)",
        0, 18, juce::NormalisableRange<float> (-2400.0f, 2400.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // 22 is again the bank A number, 14, plus 8. The fixed offset lets a reader check a number by
    // eye.
    engine.createAndAddParameter (&m_fOscWTPos_OscB, tree, "m_fOscWTPos_OscB",
        "OSC B Oscillator wavetable position",
        "Oscillator wavetable position",
        0, 22, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // The morph is separate from the table position above: each has its own pointer, ID and number
    // and can be automated on its own.
    engine.createAndAddParameter (&m_fOscMorph_OscB, tree, "m_fOscMorph_OscB",
        "OSC B Oscillator morphing",
        "Oscillator morphing",
        0, 23, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // Starts at 0, the lower end, so spread has to be dialled in for each bank separately.
    engine.createAndAddParameter (&m_fSpread_OscB, tree, "m_fSpread_OscB",
        "OSC B Stereo spread within bank oscillators",
        "Stereo spread within bank oscillators",
        0, 20, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // A step of one oscillator is 1 / 23 of the travel, about 0.043. The converters are the
    // integer pair, so text is exchanged as whole numbers and not as decimals.
    engine.createAndAddParameter (&m_iNumOscs_OscB, tree, "m_iNumOscs_OscB",
        "OSC B Number of bank oscillators",
        "Number of bank oscillators",
        0, 0, juce::NormalisableRange<float> (1.0f, 24.0f, 1.0f, 1.0f), 1.0f, intToText, textToInt, false, true, true, false, true);
    // A normalised 0.625 is -4 + 8 * 0.625 = 1, one step above the centre.
    engine.createAndAddParameter (&m_iOscOct_OscB, tree, "m_iOscOct_OscB",
        "OSC B Bank oscillators octave",
        "Bank oscillators octave",
        0, 0, juce::NormalisableRange<float> (-4.0f, 4.0f, 1.0f, 1.0f), 0.0f, intToText, textToInt, false, true, true, false, true);
    // 17 comes directly after the gain's 16 although several calls lie between the two; the
    // pairing of gain and pan numbers is the same in each bank.
    engine.createAndAddParameter (&m_fOscPan_OscB, tree, "m_fOscPan_OscB",
        "OSC B Stereo panning of oscillator",
        "Stereo panning of oscillator",
        0, 17, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // The default is the lower end of the scale, and the interval of 0 lets the start point move
    // without steps.
    engine.createAndAddParameter (&m_fOscPhase_OscB, tree, "m_fOscPhase_OscB",
        "OSC B Phase of oscillator",
        "Phase of oscillator",
        0, 21, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // This switch belongs to bank B alone. There is no global one, so the banks can mix
    // oscillators with and without the random detune.
    engine.createAndAddParameter (&m_bExciterOnOff_OscB, tree, "m_bExciterOnOff_OscB",
        "OSC B Exciter adds random detune by max +- 0.25hz per oscillator and played note",
        "Exciter adds random detune by max +- 0.25hz per oscillator and played note",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // Stored separately for each bank, with the same starting value as in bank A.
    engine.createAndAddParameter (&m_bOscInverterOnOff_OscB, tree, "m_bOscInverterOnOff_OscB",
        "OSC B Invert all voices not in the center",
        "Invert all voices not in the center",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // The default of 1 matches bank A, so a bank that is switched on later starts with the same
    // phase behaviour.
    engine.createAndAddParameter (&m_bOscRetrigOnOff_OscB, tree, "m_bOscRetrigOnOff_OscB",
        "OSC B Random phase offeset for each oscillator for each new note or sync at beginning of phase",
        "Random phase offeset for each oscillator for each new note or sync at beginning of phase",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // Bank B points at the same envelope entry as bank A to begin with. Changing one bank's choice
    // leaves the other's alone, since each has its own index.
    engine.createAndAddParameter (&m_uVCAEnv_OscB, tree, "m_uVCAEnv_OscB",
        "OSC B Envelope used as VCA envelope",
        "OSC B Envelope used as VCA envelope",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (msegNames.size() - 1), 1.0f, 1.0f), 0.0f, msegToText, textToMseg, false, true, true, false, false);
    // Bank C starts off as well. Its numbers are bank A's plus 16, which gives the block 24 to 31.
    engine.createAndAddParameter (&m_bOscOnOff_OscC, tree, "m_bOscOnOff_OscC",
        "OSC C Switch oscillator bank on / off",
        "Switch oscillator bank on / off",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // The cast to float is needed because the table lookup yields an index while the default is
    // passed as a float.
    engine.createAndAddParameter (&m_uOscRouting1_OscC, tree, "m_uOscRouting1_OscC",
        "OSC C Oscillator routing 1",
        "Oscillator routing 1",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (oscRoutingNames.size() - 1), 1.0f, 1.0f), (float) oscRoutingNames.indexOf ("FXBus1"), oscRoutingToText, textToOscRouting, false, true, true, false, false);
    // Index 0 is also the lower end of the range, so the default stays valid whatever the length
    // of the table.
    engine.createAndAddParameter (&m_uOscRouting2_OscC, tree, "m_uOscRouting2_OscC",
        "OSC C Oscillator routing 2",
        "Oscillator routing 2",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (oscRoutingNames.size() - 1), 1.0f, 1.0f), 0.0f, oscRoutingToText, textToOscRouting, false, true, true, false, false);
    // 27 = 11 + 2 * 8. A detune of 1 is reached at (1 / 100)^0.3, about a quarter of the travel.
    engine.createAndAddParameter (&m_fOscDetune_OscC, tree, "m_fOscDetune_OscC",
        "OSC C Normalized detune with bank oscillators",
        "Normalized detune with bank oscillators",
        0, 27, juce::NormalisableRange<float> (0.0f, 100.0f, 1e-05f, 0.3f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // The overdrive part of the scale, 100 to 200, takes as much travel as the part from silence
    // to full level, because no skew is applied.
    engine.createAndAddParameter (&m_fOscGain_OscC, tree, "m_fOscGain_OscC",
        "OSC C Bank gain (100 full, >100 overdrive)",
        "Bank gain (100 full, >100 overdrive)",
        0, 24, juce::NormalisableRange<float> (0.0f, 200.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // Linear in cents, which makes equal movements equal musical intervals: a hundredth of the
    // travel is 48 cents anywhere on the scale.
    engine.createAndAddParameter (&m_fOscCents_OscC, tree, "m_fOscCents_OscC",
        "OSC C Bank cents (+/- 1 octave and half tones)",
        "Bank cents (+/- 1 octave and half tones)",
        0, 26, juce::NormalisableRange<float> (-2400.0f, 2400.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // 30 and the 31 of the next call close bank C's block, so position and morph are neighbours
    // here as in the other banks.
    engine.createAndAddParameter (&m_fOscWTPos_OscC, tree, "m_fOscWTPos_OscC",
        "OSC C Oscillator wavetable position",
        "Oscillator wavetable position",
        0, 30, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // The last number of the block; the following bank starts right after it with 32 for its gain.
    engine.createAndAddParameter (&m_fOscMorph_OscC, tree, "m_fOscMorph_OscC",
        "OSC C Oscillator morphing",
        "Oscillator morphing",
        0, 31, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // 28 = 12 + 16. The value has no sign, so it describes a width and not a side; the side is set
    // by the pan parameter.
    engine.createAndAddParameter (&m_fSpread_OscC, tree, "m_fSpread_OscC",
        "OSC C Stereo spread within bank oscillators",
        "Stereo spread within bank oscillators",
        0, 28, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // The lower end of 1 is also the default, so a newly enabled bank plays a single oscillator
    // and detune and spread are left for later.
    engine.createAndAddParameter (&m_iNumOscs_OscC, tree, "m_iNumOscs_OscC",
        "OSC C Number of bank oscillators",
        "Number of bank oscillators",
        0, 0, juce::NormalisableRange<float> (1.0f, 24.0f, 1.0f, 1.0f), 1.0f, intToText, textToInt, false, true, true, false, true);
    // The interval of 1 keeps host automation from landing between octaves: a ramp through the
    // normalised range moves in nine jumps.
    engine.createAndAddParameter (&m_iOscOct_OscC, tree, "m_iOscOct_OscC",
        "OSC C Bank oscillators octave",
        "Bank oscillators octave",
        0, 0, juce::NormalisableRange<float> (-4.0f, 4.0f, 1.0f, 1.0f), 0.0f, intToText, textToInt, false, true, true, false, true);
    // A normalised 0.75 gives -100 + 200 * 0.75 = 50, halfway between the centre and the positive
    // end.
    engine.createAndAddParameter (&m_fOscPan_OscC, tree, "m_fOscPan_OscC",
        "OSC C Stereo panning of oscillator",
        "Stereo panning of oscillator",
        0, 25, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // 29 = 13 + 16, in line with the phase numbers 13, 21 and 37 of the other banks.
    engine.createAndAddParameter (&m_fOscPhase_OscC, tree, "m_fOscPhase_OscC",
        "OSC C Phase of oscillator",
        "Phase of oscillator",
        0, 29, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // The flags equal those of the same call in banks A and B; the four calls are meant to be read
    // side by side.
    engine.createAndAddParameter (&m_bExciterOnOff_OscC, tree, "m_bExciterOnOff_OscC",
        "OSC C Exciter adds random detune by max +- 0.25hz per oscillator and played note",
        "Exciter adds random detune by max +- 0.25hz per oscillator and played note",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // Needs no unique number, as is the case for the on / off switches throughout this
    // registration.
    engine.createAndAddParameter (&m_bOscInverterOnOff_OscC, tree, "m_bOscInverterOnOff_OscC",
        "OSC C Invert all voices not in the center",
        "Invert all voices not in the center",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // The default of 1 has to be kept in step with the other three banks if a fresh state is to
    // treat them alike.
    engine.createAndAddParameter (&m_bOscRetrigOnOff_OscC, tree, "m_bOscRetrigOnOff_OscC",
        "OSC C Random phase offeset for each oscillator for each new note or sync at beginning of phase",
        "Random phase offeset for each oscillator for each new note or sync at beginning of phase",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // The end of the range follows msegNames, so one more envelope name extends the choice in the
    // oscillator, noise, sampler and filter calls at once.
    engine.createAndAddParameter (&m_uVCAEnv_OscC, tree, "m_uVCAEnv_OscC",
        "OSC C Envelope used as VCA envelope",
        "OSC C Envelope used as VCA envelope",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (msegNames.size() - 1), 1.0f, 1.0f), 0.0f, msegToText, textToMseg, false, true, true, false, false);
    // Bank D is the last of the four and takes the numbers 32 to 39, bank A's plus 24.
    engine.createAndAddParameter (&m_bOscOnOff_OscD, tree, "m_bOscOnOff_OscD",
        "OSC D Switch oscillator bank on / off",
        "Switch oscillator bank on / off",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // All four banks find the default by name, so a fresh state sends whichever bank is switched
    // on to one common bus.
    engine.createAndAddParameter (&m_uOscRouting1_OscD, tree, "m_uOscRouting1_OscD",
        "OSC D Oscillator routing 1",
        "Oscillator routing 1",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (oscRoutingNames.size() - 1), 1.0f, 1.0f), (float) oscRoutingNames.indexOf ("FXBus1"), oscRoutingToText, textToOscRouting, false, true, true, false, false);
    // Routes 1 and 2 are not tied to each other here: the ranges are the same, and both may be set
    // to the same entry.
    engine.createAndAddParameter (&m_uOscRouting2_OscD, tree, "m_uOscRouting2_OscD",
        "OSC D Oscillator routing 2",
        "Oscillator routing 2",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (oscRoutingNames.size() - 1), 1.0f, 1.0f), 0.0f, oscRoutingToText, textToOscRouting, false, true, true, false, false);
    // 35 = 11 + 24. Lowering the interval or changing the skew here alone would make equal
    // positions of the four detune controls mean different amounts.
    engine.createAndAddParameter (&m_fOscDetune_OscD, tree, "m_fOscDetune_OscD",
        "OSC D Normalized detune with bank oscillators",
        "Normalized detune with bank oscillators",
        0, 35, juce::NormalisableRange<float> (0.0f, 100.0f, 1e-05f, 0.3f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // Equal defaults of 100 give the banks the same starting level when several are switched on.
    engine.createAndAddParameter (&m_fOscGain_OscD, tree, "m_fOscGain_OscD",
        "OSC D Bank gain (100 full, >100 overdrive)",
        "Bank gain (100 full, >100 overdrive)",
        0, 32, juce::NormalisableRange<float> (0.0f, 200.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // The continuous cents and the whole octaves are two separate parameters, so an octave change
    // leaves the fine tuning untouched.
    engine.createAndAddParameter (&m_fOscCents_OscD, tree, "m_fOscCents_OscD",
        "OSC D Bank cents (+/- 1 octave and half tones)",
        "Bank cents (+/- 1 octave and half tones)",
        0, 34, juce::NormalisableRange<float> (-2400.0f, 2400.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // The position starts at 0, the beginning of the scale, which exists however few positions a
    // table has.
    engine.createAndAddParameter (&m_fOscWTPos_OscD, tree, "m_fOscWTPos_OscD",
        "OSC D Oscillator wavetable position",
        "Oscillator wavetable position",
        0, 38, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // 39 ends the run of oscillator numbers; 40 is the attack time of the first envelope.
    engine.createAndAddParameter (&m_fOscMorph_OscD, tree, "m_fOscMorph_OscD",
        "OSC D Oscillator morphing",
        "Oscillator morphing",
        0, 39, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // 36 = 12 + 24, and the range is the same 0 to 100 as in the other banks.
    engine.createAndAddParameter (&m_fSpread_OscD, tree, "m_fSpread_OscD",
        "OSC D Stereo spread within bank oscillators",
        "Stereo spread within bank oscillators",
        0, 36, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // With four banks at their upper limit of 24, one note can ask for 4 * 24 = 96 oscillators.
    engine.createAndAddParameter (&m_iNumOscs_OscD, tree, "m_iNumOscs_OscD",
        "OSC D Number of bank oscillators",
        "Number of bank oscillators",
        0, 0, juce::NormalisableRange<float> (1.0f, 24.0f, 1.0f, 1.0f), 1.0f, intToText, textToInt, false, true, true, false, true);
    // The same nine positions as before; the integer converters are used because the stored float
    // holds a whole number after snapping.
    engine.createAndAddParameter (&m_iOscOct_OscD, tree, "m_iOscOct_OscD",
        "OSC D Bank oscillators octave",
        "Bank oscillators octave",
        0, 0, juce::NormalisableRange<float> (-4.0f, 4.0f, 1.0f, 1.0f), 0.0f, intToText, textToInt, false, true, true, false, true);
    // The default 0 is the centre and not the lower end, so a reset to the default differs from a
    // reset to the normalised value 0, which is -100.
    engine.createAndAddParameter (&m_fOscPan_OscD, tree, "m_fOscPan_OscD",
        "OSC D Stereo panning of oscillator",
        "Stereo panning of oscillator",
        0, 33, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // Registered with interval 0, as the other percentage-like scales of the bank are, so slow
    // automation stays smooth.
    engine.createAndAddParameter (&m_fOscPhase_OscD, tree, "m_fOscPhase_OscD",
        "OSC D Phase of oscillator",
        "Phase of oscillator",
        0, 37, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // Off, as in the other banks, so the option changes nothing in a state where it was not
    // chosen.
    engine.createAndAddParameter (&m_bExciterOnOff_OscD, tree, "m_bExciterOnOff_OscD",
        "OSC D Exciter adds random detune by max +- 0.25hz per oscillator and played note",
        "Exciter adds random detune by max +- 0.25hz per oscillator and played note",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // One of the two switches that start off besides the bank switch itself; only the retrigger
    // below starts on.
    engine.createAndAddParameter (&m_bOscInverterOnOff_OscD, tree, "m_bOscInverterOnOff_OscD",
        "OSC D Invert all voices not in the center",
        "Invert all voices not in the center",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // The snapping of the range makes a comparison with 0.5 or a cast to an integer give the same
    // answer when the value is read.
    engine.createAndAddParameter (&m_bOscRetrigOnOff_OscD, tree, "m_bOscRetrigOnOff_OscD",
        "OSC D Random phase offeset for each oscillator for each new note or sync at beginning of phase",
        "Random phase offeset for each oscillator for each new note or sync at beginning of phase",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // Bank D's last call. The oscillator part is complete here, apart from the wavetable effect,
    // which initWTFXParameters adds for each bank.
    engine.createAndAddParameter (&m_uVCAEnv_OscD, tree, "m_uVCAEnv_OscD",
        "OSC D Envelope used as VCA envelope",
        "OSC D Envelope used as VCA envelope",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (msegNames.size() - 1), 1.0f, 1.0f), 0.0f, msegToText, textToMseg, false, true, true, false, false);
    // The noise oscillator has its own block with routes, level, pan, envelope and filter
    // settings. It starts off, and its numbers 79 to 83 follow those of the sampler, although the
    // sampler is registered later.
    engine.createAndAddParameter (&m_bNoiseOnOff, tree, "m_bNoiseOnOff",
        "Noise On / off",
        "Switch noise oscillator on / off",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // The noise uses the oscillator routing table, so a name added for the banks is offered to the
    // noise too.
    engine.createAndAddParameter (&m_uNoiseRouting1, tree, "m_uNoiseRouting1",
        "Noise Routing 1",
        "Noise Routing 1",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (oscRoutingNames.size() - 1), 1.0f, 1.0f), (float) oscRoutingNames.indexOf ("FXBus1"), oscRoutingToText, textToOscRouting, false, true, true, false, false);
    // The second route starts at index 0 as for the banks, and reordering the table shifts its
    // meaning here in the same way.
    engine.createAndAddParameter (&m_uNoiseRouting2, tree, "m_uNoiseRouting2",
        "Noise Routing 2",
        "Noise Routing 2",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (oscRoutingNames.size() - 1), 1.0f, 1.0f), 0.0f, oscRoutingToText, textToOscRouting, false, true, true, false, false);
    // The range follows noiseTypeNames, and the default is its first entry by position. A type
    // inserted at the front would become the new default and shift the stored indices of the
    // others.
    engine.createAndAddParameter (&m_uNoiseType, tree, "m_uNoiseType",
        "Noise Type of generation",
        "Type",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (noiseTypeNames.size() - 1), 1.0f, 1.0f), 0.0f, noiseTypeToText, textToNoiseType, false, true, true, false, false);
    // Unlike the bank gains, this level is skewed. The default 100 is half of the value range but
    // sits at 0.5^0.3, about 0.81 of the travel, while half travel gives only about 19.8. Copying
    // a normalised value from a bank gain therefore gives another level.
    engine.createAndAddParameter (&m_fNoiseGain, tree, "m_fNoiseGain",
        "Noise Gain (100 full, >100 overdrive)",
        "Noise gain (100 full, >100 overdrive)",
        0, 79, juce::NormalisableRange<float> (0.0f, 200.0f, 0.001f, 0.3f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // The pan has the linear range of the bank pans, so a normalised value can be carried over
    // between them, which is not true of the gains.
    engine.createAndAddParameter (&m_fNoisePan, tree, "m_fNoisePan",
        "Noise Stereo panning",
        "Stereo panning of noise oscillator",
        0, 80, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // The skew spreads the low end: half travel is about 9.9 and three quarters about 38.3. Its
    // number 83 comes after the two cutoffs, although it is registered before them.
    engine.createAndAddParameter (&m_fNoiseResonance, tree, "m_fNoiseResonance",
        "Noise Resonance",
        "Noise Resonance",
        0, 83, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0001f, 0.3f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // Index 0, as for the oscillator banks, so the noise starts on the same envelope as they do.
    engine.createAndAddParameter (&m_uVCAEnv_Noise, tree, "m_uVCAEnv_Noise",
        "Noise Envelope",
        "Envelope used as noise envelope",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (msegNames.size() - 1), 1.0f, 1.0f), 0.0f, msegToText, textToMseg, false, true, true, false, false);
    // The default is the lower end of 100 Hz. Together with the upper cutoff at its maximum, this
    // leaves the widest band open. Half travel is 100 + 17900 * 0.0992, about 1876 Hz.
    engine.createAndAddParameter (&m_fNoiseLowCut, tree, "m_fNoiseLowCut",
        "Noise Low Frequency cutoff",
        "Noise oscillator low frequency cutoff",
        0, 81, juce::NormalisableRange<float> (100.0f, 18000.0f, 0.001f, 0.3f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // A skew above 1 bends the curve the other way and gives the upper frequencies more travel:
    // 0.5 gives 500 + 17500 * 0.587, about 10.8 kHz. The ranges of both cutoffs overlap and are
    // not linked here, so code that reads them may meet a low cutoff above the high one, for
    // instance 5000 and 1000.
    engine.createAndAddParameter (&m_fNoiseHighCut, tree, "m_fNoiseHighCut",
        "Noise High Frequency cutoff",
        "Noise oscillator high frequency cutoff",
        0, 82, juce::NormalisableRange<float> (500.0f, 18000.0f, 0.001f, 1.3f), 18000.0f, floatToText, textToFloat, false, true, false, false, false);
    // Opens the sampler block, which uses the numbers 75 to 78; the three grain parameters are
    // added later by initWTFXParameters with 203 to 205.
    engine.createAndAddParameter (&m_bSamplerOnOff, tree, "m_bSamplerOnOff",
        "Sampler On / off",
        "Switch sampler on / off",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // The sampler shares the routing table with the banks and the noise, so all of them reach
    // "FXBus1" at first.
    engine.createAndAddParameter (&m_uSamplerRouting1, tree, "m_uSamplerRouting1",
        "Sampler Routing 1",
        "Sampler Routing 1",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (oscRoutingNames.size() - 1), 1.0f, 1.0f), (float) oscRoutingNames.indexOf ("FXBus1"), oscRoutingToText, textToOscRouting, false, true, true, false, false);
    // The default is given by position and not by name, in line with the second routes of the
    // other sources.
    engine.createAndAddParameter (&m_uSamplerRouting2, tree, "m_uSamplerRouting2",
        "Sampler Routing 2",
        "Sampler Routing 2",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (oscRoutingNames.size() - 1), 1.0f, 1.0f), 0.0f, oscRoutingToText, textToOscRouting, false, true, true, false, false);
    // Has the same skewed range as the noise gain: the default of 100 is at about 0.81 of the
    // travel, and the steps of 0.001 are fine enough for very low levels.
    engine.createAndAddParameter (&m_fSamplerGain, tree, "m_fSamplerGain",
        "Sampler Gain",
        "Sampler Gain",
        0, 76, juce::NormalisableRange<float> (0.0f, 200.0f, 0.001f, 0.3f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // Starts on, so the root key of the next call matters from the outset.
    engine.createAndAddParameter (&m_bSamplerKeytrack, tree, "m_bSamplerKeytrack",
        "Sampler Key tracking on / off",
        "Sampler Key tracking on / off",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // The range is the fixed MIDI span of 0 to 127, while the default is the index of "c3" in
    // midiNoteNames. Index and note number agree only as long as that table lists the notes from 0
    // upward without gaps.
    engine.createAndAddParameter (&m_uSamplerRootKey, tree, "m_uSamplerRootKey",
        "Sampler Root key",
        "Sampler Root key",
        0, 0, juce::NormalisableRange<float> (0.0f, 127.0f, 1.0f, 1.0f), (float) midiNoteNames.indexOf ("c3"), midiNoteToText, textToMidiNote, false, true, true, false, true);
    // Linear and centred on 0 like the bank cents. Its 75 is the lowest number of the sampler
    // block.
    engine.createAndAddParameter (&m_fSamplerCents, tree, "m_fSamplerCents",
        "Sampler Cents (+/- 1 octave and half tones)",
        "Sampler Cents (+/- 1 octave and half tones)",
        0, 75, juce::NormalisableRange<float> (-2400.0f, 2400.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // The three loop switches are independent parameters. All eight combinations can occur,
    // including the loop-only or pingpong option with this one off, so code that reads them has to
    // decide which takes precedence.
    engine.createAndAddParameter (&m_bSamplerLoop, tree, "m_bSamplerLoop",
        "Sampler Loop on / off",
        "Sampler Loop on / off",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // Off by default, which leaves the part of the sample before the loop in play.
    engine.createAndAddParameter (&m_bSamplerLoopOnly, tree, "m_bSamplerLoopOnly",
        "Sampler Loop only without start",
        "Sampler Loop only without start",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // Starts off like the other loop switches, so a fresh state has no looping of any kind.
    engine.createAndAddParameter (&m_bSamplerLoopPingpong, tree, "m_bSamplerLoopPingpong",
        "Sampler Loop pingpong mode",
        "Sampler Loop pingpong mode",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // The lower end is 1 and not 0, so a range of zero cannot be set. The default of 100 is the
    // full range, and half travel is 1 + 99 * 0.5 = 50.5.
    engine.createAndAddParameter (&m_fSamplerLoopRange, tree, "m_fSamplerLoopRange",
        "Sampler Loop range",
        "Sampler Loop range",
        0, 78, juce::NormalisableRange<float> (1.0f, 100.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // The two modes are held as a switch: 1, the default, stands for polyphonic according to the
    // text.
    engine.createAndAddParameter (&m_bSamplerPoly, tree, "m_bSamplerPoly",
        "Sampler Polyphonic or monophonic mode",
        "Play sample in polyphonic or monophonic mode",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // 77 sits between the gain's 76 and the loop range's 78, so the four sampler numbers are
    // consecutive although their calls are not adjacent.
    engine.createAndAddParameter (&m_fSamplerPan, tree, "m_fSamplerPan",
        "Sampler Stereo panning",
        "Stereo panning of sampler",
        0, 77, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // The sampler closes the list of sound sources. Like the banks and the noise it starts on the
    // first envelope of msegNames.
    engine.createAndAddParameter (&m_uVCAEnv_Sampler, tree, "m_uVCAEnv_Sampler",
        "Sampler Envelope",
        "Envelope used as sampler envelope",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (msegNames.size() - 1), 1.0f, 1.0f), 0.0f, msegToText, textToMseg, false, true, true, false, false);
    // The three filters have the same 12 calls each, in the same order. Their numbers go up by 7
    // from filter to filter, with 84 to 90 for this one. A filter is off until it is switched on.
    engine.createAndAddParameter (&m_bOnOff_Filter1, tree, "m_bOnOff_Filter1",
        "Filter 1 On / off",
        "Switch filter 1 on / off",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // Each filter has its own routing table and converter pair, so an index from one filter must
    // not be used with another. Looking up "FXBus1" in the filter's own table gives the right
    // default even if the name stands at different places in the three tables.
    engine.createAndAddParameter (&m_uFilterRouting_Filter1, tree, "m_uFilterRouting_Filter1",
        "Filter 1 Routing",
        "Filter 1 Routing",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (filter1RoutingNames.size() - 1), 1.0f, 1.0f), (float) filter1RoutingNames.indexOf ("FXBus1"), filter1RoutingToText, textToFilter1Routing, false, true, true, false, false);
    // Uses the same table as the first route of this filter, but starts on entry 0 by position.
    engine.createAndAddParameter (&m_uFilterRouting2_Filter1, tree, "m_uFilterRouting2_Filter1",
        "Filter 1 Routing 2",
        "Filter 1 Routing 2",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (filter1RoutingNames.size() - 1), 1.0f, 1.0f), 0.0f, filter1RoutingToText, textToFilter1Routing, false, true, true, false, false);
    // The default comes from textToFilterType, the function that also turns typed text into a
    // value, and not from a search in the table as with the routes. The text passed to it has to
    // remain one that this converter knows.
    engine.createAndAddParameter (&m_uFilterType_Filter1, tree, "m_uFilterType_Filter1",
        "Filter 1 Type",
        "Filter 1 Type",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (filterTypeNames.size() - 1), 1.0f, 1.0f), textToFilterType ("DQF LPF 12"), filterTypeToText, textToFilterType, false, true, true, false, false);
    // The default is the top of the range. At a sample rate of 44.1 kHz, half the rate is 22050
    // Hz, so code that reads the cutoff cannot assume that it lies below that limit. The skew
    // gives low frequencies more room: half travel is 20 + 27980 * 0.0992, about 2.8 kHz.
    engine.createAndAddParameter (&m_fFilterCutoff_Filter1, tree, "m_fFilterCutoff_Filter1",
        "Filter 1 Cutoff (hz)",
        "Filter 1 Cutoff (hz)",
        0, 86, juce::NormalisableRange<float> (20.0f, 28000.0f, 0.001f, 0.3f), 28000.0f, floatToText, textToFloat, false, true, false, false, false);
    // Same curve as the noise resonance: fine control near 0 and steps of 0.0001.
    engine.createAndAddParameter (&m_fFilterReso_Filter1, tree, "m_fFilterReso_Filter1",
        "Filter 1 Resonance",
        "Filter 1 Resonance",
        0, 87, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0001f, 0.3f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // Held in dB and symmetric, so 0, no change, is in the middle. The ends are amplitude factors
    // of 0.1 and 10.
    engine.createAndAddParameter (&m_fFilterDrive_Filter1, tree, "m_fFilterDrive_Filter1",
        "Filter 1 Drive in dB - pre gain (0 - full, >0 overdrive)",
        "Filter 1 Drive in dB - pre gain (0 - full, >0 overdrive)",
        0, 85, juce::NormalisableRange<float> (-20.0f, 20.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // Starts at 100, the upper end of the scale. Its number 84 is the lowest of filter 1 although
    // seven calls of the block come before it.
    engine.createAndAddParameter (&m_fFilterDryWet_Filter1, tree, "m_fFilterDryWet_Filter1",
        "Filter 1 Dry - wet",
        "Filter 1 Dry - wet",
        0, 84, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // The literal default 1 selects the second entry of msegNames. If that table had fewer than
    // two names, the range would have no room for it.
    engine.createAndAddParameter (&m_uVCFEnv_Filter1, tree, "m_uVCFEnv_Filter1",
        "Filter 1 Envelope",
        "Envelope used as filter 1 envelope",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (msegNames.size() - 1), 1.0f, 1.0f), 1.0f, msegToText, textToMseg, false, true, true, false, false);
    // The sign gives the direction of the modulation, and 0, the normalised 0.5, turns it off. The
    // default of 100 is the positive end, not the centre.
    engine.createAndAddParameter (&m_fVCFEnvMod_Filter1, tree, "m_fVCFEnvMod_Filter1",
        "Filter 1 VCF envelope modulation",
        "Filter 1 VCF envelope modulation",
        0, 88, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // The scale runs to 200 with 100 in the middle, so it can be lowered and raised by equal
    // amounts.
    engine.createAndAddParameter (&m_fFilterScale_Filter1, tree, "m_fFilterScale_Filter1",
        "Filter 1 scale (gain for peak, shelf filters)",
        "Filter 1 scale (gain for notch, peak, shelf filters)",
        0, 89, juce::NormalisableRange<float> (0.0f, 200.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // Separate from the drive, which is a gain ahead of the filter and is measured in dB; this one
    // is a linear scale with 100 in the middle.
    engine.createAndAddParameter (&m_fFilterGain_Filter1, tree, "m_fFilterGain_Filter1",
        "Filter 1 output gain",
        "Filter 1 output gain",
        0, 90, juce::NormalisableRange<float> (0.0f, 200.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // Filter 2 repeats the block of filter 1 with the numbers 91 to 97. Apart from names and
    // numbers, the routing table and the default type are what differ.
    engine.createAndAddParameter (&m_bOnOff_Filter2, tree, "m_bOnOff_Filter2",
        "Filter 2 On / off",
        "Switch filter 2 on / off",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // This search runs over filter2RoutingNames. Range, lookup and converters have to name the
    // same table, or the displayed text would not match the index.
    engine.createAndAddParameter (&m_uFilterRouting_Filter2, tree, "m_uFilterRouting_Filter2",
        "Filter 2 Routing",
        "Filter 2 Routing",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (filter2RoutingNames.size() - 1), 1.0f, 1.0f), (float) filter2RoutingNames.indexOf ("FXBus1"), filter2RoutingToText, textToFilter2Routing, false, true, true, false, false);
    // Both routes of filter 2 share its table, so they offer the same destinations.
    engine.createAndAddParameter (&m_uFilterRouting2_Filter2, tree, "m_uFilterRouting2_Filter2",
        "Filter 2 Routing 2",
        "Filter 2 Routing 2",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (filter2RoutingNames.size() - 1), 1.0f, 1.0f), 0.0f, filter2RoutingToText, textToFilter2Routing, false, true, true, false, false);
    // The types come from one table for all filters, unlike the routes, so an index means the same
    // type in each of them.
    engine.createAndAddParameter (&m_uFilterType_Filter2, tree, "m_uFilterType_Filter2",
        "Filter 2 Type",
        "Filter 2 Type",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (filterTypeNames.size() - 1), 1.0f, 1.0f), textToFilterType ("DQF HPF 12"), filterTypeToText, textToFilterType, false, true, true, false, false);
    // 1 kHz is reached at (980 / 27980)^0.3, about 0.37 of the travel, and a quarter of the travel
    // is only about 295 Hz.
    engine.createAndAddParameter (&m_fFilterCutoff_Filter2, tree, "m_fFilterCutoff_Filter2",
        "Filter 2 Cutoff (hz)",
        "Filter 2 Cutoff (hz)",
        0, 93, juce::NormalisableRange<float> (20.0f, 28000.0f, 0.001f, 0.3f), 28000.0f, floatToText, textToFloat, false, true, false, false, false);
    // 94 = 87 + 7, the resonance number of filter 1 plus the offset between filters.
    engine.createAndAddParameter (&m_fFilterReso_Filter2, tree, "m_fFilterReso_Filter2",
        "Filter 2 Resonance",
        "Filter 2 Resonance",
        0, 94, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0001f, 0.3f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // Linear in dB, so equal movements multiply the level by equal factors: a tenth of the travel
    // is 4 dB.
    engine.createAndAddParameter (&m_fFilterDrive_Filter2, tree, "m_fFilterDrive_Filter2",
        "Filter 2 Drive in dB - pre gain (0 - full, >0 overdrive)",
        "Filter 2 Drive in dB - pre gain (0 - full, >0 overdrive)",
        0, 92, juce::NormalisableRange<float> (-20.0f, 20.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // Wet and dry share one value, so they cannot be set independently; the gain call further down
    // sets the output level.
    engine.createAndAddParameter (&m_fFilterDryWet_Filter2, tree, "m_fFilterDryWet_Filter2",
        "Filter 2 Dry - wet",
        "Filter 2 Dry - wet",
        0, 91, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // Starts on the same envelope index as filter 1 but is stored on its own, so each filter can
    // follow another envelope.
    engine.createAndAddParameter (&m_uVCFEnv_Filter2, tree, "m_uVCFEnv_Filter2",
        "Filter 2 Envelope",
        "Envelope used as filter 2 envelope",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (msegNames.size() - 1), 1.0f, 1.0f), 1.0f, msegToText, textToMseg, false, true, true, false, false);
    // The normalised default is 1, the end of the scale. Setting the normalised value to 0 gives
    // -100, the inverse direction, and not the absence of modulation.
    engine.createAndAddParameter (&m_fVCFEnvMod_Filter2, tree, "m_fVCFEnvMod_Filter2",
        "Filter 2 VCF envelope modulation",
        "Filter 2 VCF envelope modulation",
        0, 95, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // Registered for the filter whatever its type, because the set of parameters does not change
    // when another type is chosen.
    engine.createAndAddParameter (&m_fFilterScale_Filter2, tree, "m_fFilterScale_Filter2",
        "Filter 2 scale (gain for peak, shelf filters)",
        "Filter 2 scale (gain for notch, peak, shelf filters)",
        0, 96, juce::NormalisableRange<float> (0.0f, 200.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // 97 closes the numbers of filter 2, and filter 3 starts with 98 for its dry / wet mix.
    engine.createAndAddParameter (&m_fFilterGain_Filter2, tree, "m_fFilterGain_Filter2",
        "Filter 2 output gain",
        "Filter 2 output gain",
        0, 97, juce::NormalisableRange<float> (0.0f, 200.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // Filter 3 is the last of the block, with the numbers 98 to 104.
    engine.createAndAddParameter (&m_bOnOff_Filter3, tree, "m_bOnOff_Filter3",
        "Filter 3 On / off",
        "Switch filter 3 on / off",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // With its own table, filter 3 can offer destinations that differ from those of the first two
    // without a change to their ranges.
    engine.createAndAddParameter (&m_uFilterRouting_Filter3, tree, "m_uFilterRouting_Filter3",
        "Filter 3 Routing",
        "Filter 3 Routing",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (filter3RoutingNames.size() - 1), 1.0f, 1.0f), (float) filter3RoutingNames.indexOf ("FXBus1"), filter3RoutingToText, textToFilter3Routing, false, true, true, false, false);
    // The cast of the size to float is needed because the range is a NormalisableRange of float.
    engine.createAndAddParameter (&m_uFilterRouting2_Filter3, tree, "m_uFilterRouting2_Filter3",
        "Filter 3 Routing 2",
        "Filter 3 Routing 2",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (filter3RoutingNames.size() - 1), 1.0f, 1.0f), 0.0f, filter3RoutingToText, textToFilter3Routing, false, true, true, false, false);
    // The length of filterTypeNames sets the range for the three filters, so a type added at the
    // end becomes available in all of them.
    engine.createAndAddParameter (&m_uFilterType_Filter3, tree, "m_uFilterType_Filter3",
        "Filter 3 Type",
        "Filter 3 Type",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (filterTypeNames.size() - 1), 1.0f, 1.0f), textToFilterType ("DQF LDF 12"), filterTypeToText, textToFilterType, false, true, true, false, false);
    // 100 = 86 + 2 * 7. The three cutoffs share range and skew, so a normalised value copied from
    // one filter to another gives the same frequency.
    engine.createAndAddParameter (&m_fFilterCutoff_Filter3, tree, "m_fFilterCutoff_Filter3",
        "Filter 3 Cutoff (hz)",
        "Filter 3 Cutoff (hz)",
        0, 100, juce::NormalisableRange<float> (20.0f, 28000.0f, 0.001f, 0.3f), 28000.0f, floatToText, textToFloat, false, true, false, false, false);
    // The default 0 is the lowest value, so a filter that is switched on starts without resonance.
    engine.createAndAddParameter (&m_fFilterReso_Filter3, tree, "m_fFilterReso_Filter3",
        "Filter 3 Resonance",
        "Filter 3 Resonance",
        0, 101, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0001f, 0.3f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // 99 = 85 + 14, and the default 0 dB leaves the level ahead of the filter as it is.
    engine.createAndAddParameter (&m_fFilterDrive_Filter3, tree, "m_fFilterDrive_Filter3",
        "Filter 3 Drive in dB - pre gain (0 - full, >0 overdrive)",
        "Filter 3 Drive in dB - pre gain (0 - full, >0 overdrive)",
        0, 99, juce::NormalisableRange<float> (-20.0f, 20.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // The lowest number of the block, 98, belongs to this mix, as in the other two filters.
    engine.createAndAddParameter (&m_fFilterDryWet_Filter3, tree, "m_fFilterDryWet_Filter3",
        "Filter 3 Dry - wet",
        "Filter 3 Dry - wet",
        0, 98, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // All three filters start on the second envelope, so a change to that envelope reaches each
    // enabled filter that still has the default.
    engine.createAndAddParameter (&m_uVCFEnv_Filter3, tree, "m_uVCFEnv_Filter3",
        "Filter 3 Envelope",
        "Envelope used as filter 3 envelope",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (msegNames.size() - 1), 1.0f, 1.0f), 1.0f, msegToText, textToMseg, false, true, true, false, false);
    // Range and default equal those of the other filters; only the number, 102, is specific to
    // filter 3.
    engine.createAndAddParameter (&m_fVCFEnvMod_Filter3, tree, "m_fVCFEnvMod_Filter3",
        "Filter 3 VCF envelope modulation",
        "Filter 3 VCF envelope modulation",
        0, 102, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // The continuous scale with interval 0 suits modulation, where a stepped value would be heard.
    engine.createAndAddParameter (&m_fFilterScale_Filter3, tree, "m_fFilterScale_Filter3",
        "Filter 3 scale (gain for peak, shelf filters)",
        "Filter 3 scale (gain for notch, peak, shelf filters)",
        0, 103, juce::NormalisableRange<float> (0.0f, 200.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // 104 is the last filter number. The one after it, 105, is the speed of the arpeggiator.
    engine.createAndAddParameter (&m_fFilterGain_Filter3, tree, "m_fFilterGain_Filter3",
        "Filter 3 output gain",
        "Filter 3 output gain",
        0, 104, juce::NormalisableRange<float> (0.0f, 200.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, false);
    // The strong skew keeps slow rates easy to set: the default of 2 Hz is at (2 / 2000)^0.3,
    // about 0.126 of the travel, and half travel is already about 198 Hz. Around 2 Hz the interval
    // of 1e-06 is still coarser than the float spacing, so it does take effect there. The lower
    // end of 0 is allowed, so code that divides by the rate has to handle it.
    engine.createAndAddParameter (&m_fLFOFreq_LFO1, tree, "m_fLFOFreq_LFO1",
        "LFO 1 Frequency (overridden when synced to DAW)",
        "LFO 1 Frequency (overridden when synced to DAW)",
        0, 3, juce::NormalisableRange<float> (0.0f, 2000.0f, 1e-06f, 0.3f), 2.0f, floatToText, textToFloat, false, true, false, false, true);
    // The default is the first entry of lfoWaveNames by position, so reordering that table changes
    // the wave of a fresh state.
    engine.createAndAddParameter (&m_uLFOWave_LFO1, tree, "m_uLFOWave_LFO1",
        "LFO 1 Wave form",
        "LFO 1 Wave form",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (lfoWaveNames.size() - 1), 1.0f, 1.0f), 0.0f, lfoWaveToText, textToLfoWave, false, true, true, false, true);
    // The third flag is false here although the range has whole steps. The polarity calls and the
    // envelope step counts share that; the other parameters with an interval of 1 pass true. The
    // default is the second entry of polarityNames.
    engine.createAndAddParameter (&m_uLFOPolarity_LFO1, tree, "m_uLFOPolarity_LFO1",
        "LFO 1 Polarity (unipolar, bipolar)",
        "LFO 1 Polarity(unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, false);
    // Given in beats and not in ms, so its length in time depends on the tempo: at 120 beats per
    // minute, the default of 1 beat lasts 0.5 s. Half travel gives about 1.6 beats.
    engine.createAndAddParameter (&m_fLFORamp_LFO1, tree, "m_fLFORamp_LFO1",
        "LFO 1 Ramp beats",
        "LFO 1 Ramp beats",
        0, 0, juce::NormalisableRange<float> (0.0f, 16.0f, 0.0001f, 0.3f), 1.0f, floatToText, textToFloat, false, true, false, false, false);
    // A linear scale of 0 to 100 like the oscillator phases, but with the shared number 0 where
    // those have unique ones.
    engine.createAndAddParameter (&m_fLFOPhase_LFO1, tree, "m_fLFOPhase_LFO1",
        "LFO 1 Phase",
        "Phase of LFO 1",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // Starts at 0, which by the order of the text's choices means one LFO for all voices. The
    // envelopes have a similar switch that starts at 1.
    engine.createAndAddParameter (&m_bLFOPerVoice_LFO1, tree, "m_bLFOPerVoice_LFO1",
        "LFO 1 Seperate LFO per voice or global",
        "LFO 1 Seperate LFO per voice or global",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // Starts on. This choice and the one of a separate LFO per voice are independent switches, so
    // all four combinations are possible.
    engine.createAndAddParameter (&m_bLFORetrigOnOff_LFO1, tree, "m_bLFORetrigOnOff_LFO1",
        "LFO 1 Retrigger oscillator with every new note played (otherwise free running)",
        "Retrigger LFO 1 oscillator with every new note played (otherwise free running)",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // The text of the frequency says that it is overridden while this is on. Both values stay
    // stored, so switching the sync off brings back the earlier frequency setting.
    engine.createAndAddParameter (&m_bLFOSynch_LFO1, tree, "m_bLFOSynch_LFO1",
        "LFO 1 Sync to DAW timecode (starts when played in DAW)",
        "Sync LFO 1 to DAW timecode (starts when played in DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // The default is a plain index of 10, so timeBeatsNames needs at least 11 entries and its
    // eleventh has to remain a sensible start. The same table and index serve the LFOs, the
    // envelopes, the step sequencers and the arpeggiator.
    engine.createAndAddParameter (&m_uLFOTimeBeats_LFO1, tree, "m_uLFOTimeBeats_LFO1",
        "LFO 1 Time in beats when synched to DAW",
        "Time (DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f, 1.0f), 10.0f, timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    // LFO 2 repeats the nine calls of LFO 1 with the same ranges and defaults. Only the frequency
    // has a unique number, which is 2 plus the LFO's own number: 3, 4, 5, 6 and 7.
    engine.createAndAddParameter (&m_fLFOFreq_LFO2, tree, "m_fLFOFreq_LFO2",
        "LFO 2 Frequency (overridden when synced to DAW)",
        "LFO 2 Frequency (overridden when synced to DAW)",
        0, 4, juce::NormalisableRange<float> (0.0f, 2000.0f, 1e-06f, 0.3f), 2.0f, floatToText, textToFloat, false, true, false, false, true);
    // The five LFOs use a common table of waves, so an index can be copied from one to another.
    engine.createAndAddParameter (&m_uLFOWave_LFO2, tree, "m_uLFOWave_LFO2",
        "LFO 2 Wave form",
        "LFO 2 Wave form",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (lfoWaveNames.size() - 1), 1.0f, 1.0f), 0.0f, lfoWaveToText, textToLfoWave, false, true, true, false, true);
    // LFOs start on entry 1 and the envelopes below on entry 0 of the same table, so the two kinds
    // of modulator begin with different polarities.
    engine.createAndAddParameter (&m_uLFOPolarity_LFO2, tree, "m_uLFOPolarity_LFO2",
        "LFO 2 Polarity (unipolar, bipolar)",
        "LFO 2 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, false);
    // 4 beats are reached at (4 / 16)^0.3, about 0.66 of the travel; the upper third covers the
    // long ramps from there to 16.
    engine.createAndAddParameter (&m_fLFORamp_LFO2, tree, "m_fLFORamp_LFO2",
        "LFO 2 Ramp beats",
        "LFO 2 Ramp beats",
        0, 0, juce::NormalisableRange<float> (0.0f, 16.0f, 0.0001f, 0.3f), 1.0f, floatToText, textToFloat, false, true, false, false, false);
    // Each LFO has its own phase, so two of them at the same rate can run against each other with
    // a fixed offset.
    engine.createAndAddParameter (&m_fLFOPhase_LFO2, tree, "m_fLFOPhase_LFO2",
        "LFO 2 Phase",
        "Phase of LFO 2",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // Off, like LFO 1, so per-voice operation is chosen for each LFO on its own.
    engine.createAndAddParameter (&m_bLFOPerVoice_LFO2, tree, "m_bLFOPerVoice_LFO2",
        "LFO 2 Seperate LFO per voice or global",
        "LFO 2 Seperate LFO per voice or global",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // The default of 1 has to match the other LFOs if they are to behave alike in a fresh state.
    engine.createAndAddParameter (&m_bLFORetrigOnOff_LFO2, tree, "m_bLFORetrigOnOff_LFO2",
        "LFO 2 Retrigger oscillator with every new note played (otherwise free running)",
        "Retrigger LFO 2 oscillator with every new note played (otherwise free running)",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // Sync is a choice of each LFO and not a global one, so synced and free LFOs can be mixed.
    engine.createAndAddParameter (&m_bLFOSynch_LFO2, tree, "m_bLFOSynch_LFO2",
        "LFO 2 Sync to DAW timecode (starts when played in DAW)",
        "Sync LFO 2 to DAW timecode (starts when played in DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // The value counts only as an index into the table. The note length behind it is whatever the
    // converter and the code that reads it take from that place.
    engine.createAndAddParameter (&m_uLFOTimeBeats_LFO2, tree, "m_uLFOTimeBeats_LFO2",
        "LFO 2 Time in beats when synched to DAW",
        "Time (DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f, 1.0f), 10.0f, timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    // LFO 3, with the number 5 for its frequency. A quarter of the travel gives 2000 * 0.0098,
    // about 19.7 Hz.
    engine.createAndAddParameter (&m_fLFOFreq_LFO3, tree, "m_fLFOFreq_LFO3",
        "LFO 3 Frequency (overridden when synced to DAW)",
        "LFO 3 Frequency (overridden when synced to DAW)",
        0, 5, juce::NormalisableRange<float> (0.0f, 2000.0f, 1e-06f, 0.3f), 2.0f, floatToText, textToFloat, false, true, false, false, true);
    // The range grows with lfoWaveNames. Extending the table changes the normalised value of each
    // wave, which shifts host automation that was recorded before.
    engine.createAndAddParameter (&m_uLFOWave_LFO3, tree, "m_uLFOWave_LFO3",
        "LFO 3 Wave form",
        "LFO 3 Wave form",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (lfoWaveNames.size() - 1), 1.0f, 1.0f), 0.0f, lfoWaveToText, textToLfoWave, false, true, true, false, true);
    // Entry 1 of polarityNames is also the default of the 16 matrix polarities, so a reordering of
    // that table would affect both groups.
    engine.createAndAddParameter (&m_uLFOPolarity_LFO3, tree, "m_uLFOPolarity_LFO3",
        "LFO 3 Polarity (unipolar, bipolar)",
        "LFO 3 Polarity(unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, false);
    // A ramp of 0 is allowed, so code that divides by the ramp length has to treat that value
    // separately.
    engine.createAndAddParameter (&m_fLFORamp_LFO3, tree, "m_fLFORamp_LFO3",
        "LFO 3 Ramp beats",
        "LFO 3 ramp beats",
        0, 0, juce::NormalisableRange<float> (0.0f, 16.0f, 0.0001f, 0.3f), 1.0f, floatToText, textToFloat, false, true, false, false, false);
    // The range includes both 0 and 100, which are the same point if the scale is read as one full
    // turn.
    engine.createAndAddParameter (&m_fLFOPhase_LFO3, tree, "m_fLFOPhase_LFO3",
        "LFO 3 Phase",
        "Phase of LFO 3",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // One value per LFO, read as 0 or 1 after snapping.
    engine.createAndAddParameter (&m_bLFOPerVoice_LFO3, tree, "m_bLFOPerVoice_LFO3",
        "LFO 3 Seperate LFO per voice or global",
        "LFO 3 seperate LFO per voice or global",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // The switch is independent of the sync switch that follows, so both can be on together.
    engine.createAndAddParameter (&m_bLFORetrigOnOff_LFO3, tree, "m_bLFORetrigOnOff_LFO3",
        "LFO 3 Retrigger oscillator with every new note played (otherwise free running)",
        "Retrigger LFO 3 oscillator with every new note played (otherwise free running)",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // Off by default, so the frequency of 2 Hz is what applies to a fresh LFO.
    engine.createAndAddParameter (&m_bLFOSynch_LFO3, tree, "m_bLFOSynch_LFO3",
        "LFO 3 Sync to DAW timecode (starts when played in DAW)",
        "Sync LFO 3 to DAW timecode (starts when played in DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // Kept next to its switch, as in the other LFOs; the index keeps its value while sync is off.
    engine.createAndAddParameter (&m_uLFOTimeBeats_LFO3, tree, "m_uLFOTimeBeats_LFO3",
        "LFO 3 Time in beats when synched to DAW",
        "Time (DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f, 1.0f), 10.0f, timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    // LFO 4, with the number 6. The range reaches 2000 Hz, well into the audible band, so an LFO
    // can be used for modulation at audio rate.
    engine.createAndAddParameter (&m_fLFOFreq_LFO4, tree, "m_fLFOFreq_LFO4",
        "LFO 4 Frequency (overridden when synced to DAW)",
        "LFO 4 Frequency (overridden when synced to DAW)",
        0, 6, juce::NormalisableRange<float> (0.0f, 2000.0f, 1e-06f, 0.3f), 2.0f, floatToText, textToFloat, false, true, false, false, true);
    // An LFO has a wave choice of its own, and the entries are the same for all five.
    engine.createAndAddParameter (&m_uLFOWave_LFO4, tree, "m_uLFOWave_LFO4",
        "LFO 4 Wave form",
        "LFO 4 Wave form",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (lfoWaveNames.size() - 1), 1.0f, 1.0f), 0.0f, lfoWaveToText, textToLfoWave, false, true, true, false, true);
    // The range follows the size of the table although the text names two choices; with two
    // entries it is 0 to 1.
    engine.createAndAddParameter (&m_uLFOPolarity_LFO4, tree, "m_uLFOPolarity_LFO4",
        "LFO 4 Polarity (unipolar, bipolar)",
        "LFO 4 Polarity(unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, false);
    // The default of 1 beat is at (1 / 16)^0.3, about 0.44 of the travel.
    engine.createAndAddParameter (&m_fLFORamp_LFO4, tree, "m_fLFORamp_LFO4",
        "LFO 4 Ramp beats",
        "LFO 4 ramp beats",
        0, 0, juce::NormalisableRange<float> (0.0f, 16.0f, 0.0001f, 0.3f), 1.0f, floatToText, textToFloat, false, true, false, false, false);
    // Interval 0 allows offsets of any size, such as 33.3 for a third of the scale.
    engine.createAndAddParameter (&m_fLFOPhase_LFO4, tree, "m_fLFOPhase_LFO4",
        "LFO 4 Phase",
        "Phase of LFO 4",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // The same meaning and default as for LFO 1; the five switches are not linked.
    engine.createAndAddParameter (&m_bLFOPerVoice_LFO4, tree, "m_bLFOPerVoice_LFO4",
        "LFO 4 Seperate LFO per voice or global",
        "LFO 4 seperate LFO per voice or global",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // With the default of 1, LFO 4 restarts on a new note just as the others do in a fresh state.
    engine.createAndAddParameter (&m_bLFORetrigOnOff_LFO4, tree, "m_bLFORetrigOnOff_LFO4",
        "LFO 4 Retrigger oscillator with every new note played (otherwise free running)",
        "Retrigger LFO 4 oscillator with every new note played (otherwise free running)",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // Three values decide the speed of an LFO: this switch, the frequency and the beat index
    // below.
    engine.createAndAddParameter (&m_bLFOSynch_LFO4, tree, "m_bLFOSynch_LFO4",
        "LFO 4 Sync to DAW timecode (starts when played in DAW)",
        "Sync LFO 4 to DAW timecode (starts when played in DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // Index 10 of a table with n entries has the normalised value 10 / (n - 1), so adding entries
    // moves the default's normalised position but not the index.
    engine.createAndAddParameter (&m_uLFOTimeBeats_LFO4, tree, "m_uLFOTimeBeats_LFO4",
        "LFO 4 Time in beats when synched to DAW",
        "Time (DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f, 1.0f), 10.0f, timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    // LFO 5 is the last one, with the number 7; 8 belongs to the gain of bank A.
    engine.createAndAddParameter (&m_fLFOFreq_LFO5, tree, "m_fLFOFreq_LFO5",
        "LFO 5 Frequency (overridden when synced to DAW)",
        "LFO 5 Frequency (overridden when synced to DAW)",
        0, 7, juce::NormalisableRange<float> (0.0f, 2000.0f, 1e-06f, 0.3f), 2.0f, floatToText, textToFloat, false, true, false, false, true);
    // The first entry again, so all five LFOs start with an identical shape.
    engine.createAndAddParameter (&m_uLFOWave_LFO5, tree, "m_uLFOWave_LFO5",
        "LFO 5 Wave form",
        "LFO 5 Wave form",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (lfoWaveNames.size() - 1), 1.0f, 1.0f), 0.0f, lfoWaveToText, textToLfoWave, false, true, true, false, true);
    // The third flag stays false, as in the polarity calls of the other LFOs; all of them should
    // be changed together.
    engine.createAndAddParameter (&m_uLFOPolarity_LFO5, tree, "m_uLFOPolarity_LFO5",
        "LFO 5 Polarity (unipolar, bipolar)",
        "LFO 5 Polarity(unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, false);
    // The steps of 0.0001 beat are fine enough for the low end of the curve, where a quarter of
    // the travel is only about 0.16 beats.
    engine.createAndAddParameter (&m_fLFORamp_LFO5, tree, "m_fLFORamp_LFO5",
        "LFO 5 Ramp beats",
        "LFO 5 ramp beats",
        0, 0, juce::NormalisableRange<float> (0.0f, 16.0f, 0.0001f, 0.3f), 1.0f, floatToText, textToFloat, false, true, false, false, false);
    // Starts at 0, so the LFOs run without an offset to one another until one is set.
    engine.createAndAddParameter (&m_fLFOPhase_LFO5, tree, "m_fLFOPhase_LFO5",
        "LFO 5 Phase",
        "Phase of LFO 5",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // Off as in the four LFOs above, which keeps the number of running LFOs independent of the
    // voices at first.
    engine.createAndAddParameter (&m_bLFOPerVoice_LFO5, tree, "m_bLFOPerVoice_LFO5",
        "LFO 5 Seperate LFO per voice or global",
        "LFO 5 seperate LFO per voice or global",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // On as in the other LFOs, while the sync below is off.
    engine.createAndAddParameter (&m_bLFORetrigOnOff_LFO5, tree, "m_bLFORetrigOnOff_LFO5",
        "LFO 5 Retrigger oscillator with every new note played (otherwise free running)",
        "Retrigger LFO 5 oscillator with every new note played (otherwise free running)",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // Completes the set of sync switches for the LFOs; envelopes, step sequencers and arpeggiator
    // have their own.
    engine.createAndAddParameter (&m_bLFOSynch_LFO5, tree, "m_bLFOSynch_LFO5",
        "LFO 5 Sync to DAW timecode (starts when played in DAW)",
        "Sync LFO 5 to DAW timecode (starts when played in DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // Ends the LFO part of this method. The envelope that each LFO can be given is added by
    // initLFOMSEGParameters.
    engine.createAndAddParameter (&m_uLFOTimeBeats_LFO5, tree, "m_uLFOTimeBeats_LFO5",
        "LFO 5 Time in beats when synched to DAW",
        "Time (DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f, 1.0f), 10.0f, timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    // The five envelopes have five calls here: polarity, attack, decay, sustain and release. Their
    // sync settings and step counts are added by initMSEGSyncParameters. Polarity starts at entry
    // 0, not at 1 as for the LFOs.
    engine.createAndAddParameter (&m_uMSEGPolarity_MSEG1, tree, "m_uMSEGPolarity_MSEG1",
        "MSEG 1 Polarity (unipolar, bipolar)",
        "MSEG 1 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, false);
    // The numbers run as 40 + 4 * (envelope - 1) for the attack, then one higher each for decay,
    // sustain and release. The sustain of envelope 3, for example, is 40 + 8 + 2 = 50. The skew
    // puts half travel at about 2976 of 30000, and the default of 1 at about 0.045.
    engine.createAndAddParameter (&m_fAttackTime_MSEG1, tree, "m_fAttackTime_MSEG1",
        "MSEG 1 Attack time",
        "MSEG 1 Attack time",
        0, 40, juce::NormalisableRange<float> (0.0f, 30000.0f, 0.1f, 0.3f), 1.0f, floatToText, textToFloat, false, true, false, false, true);
    // The default of 10 is at (10 / 30000)^0.3, about 0.09 of the travel. As the sustain starts at
    // 100, a fresh envelope has no drop for this time to shape.
    engine.createAndAddParameter (&m_fDecayTime_MSEG1, tree, "m_fDecayTime_MSEG1",
        "MSEG 1 Decay time",
        "MSEG 1 Decay time",
        0, 41, juce::NormalisableRange<float> (0.0f, 30000.0f, 0.1f, 0.3f), 10.0f, floatToText, textToFloat, false, true, false, false, true);
    // A level and not a time, hence the linear scale without steps between the skewed time values.
    engine.createAndAddParameter (&m_fSustainLevel_MSEG1, tree, "m_fSustainLevel_MSEG1",
        "MSEG 1 Sustain level",
        "MSEG 1 Sustain level",
        0, 42, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, true);
    // The release ends at 10000, a third of the limit for attack and decay, so equal positions on
    // the control mean different times. The default of 100 is at 0.01^0.3, about a quarter of the
    // travel.
    engine.createAndAddParameter (&m_fReleaseTime_MSEG1, tree, "m_fReleaseTime_MSEG1",
        "MSEG 1 Release time",
        "MSEG 1 Release time",
        0, 43, juce::NormalisableRange<float> (0.0f, 10000.0f, 0.1f, 0.3f), 100.0f, floatToText, textToFloat, false, true, false, false, true);
    // Envelope 2 is the default choice of the three filters, while the first one drives the level
    // of the sources.
    engine.createAndAddParameter (&m_uMSEGPolarity_MSEG2, tree, "m_uMSEGPolarity_MSEG2",
        "MSEG 2 Polarity (unipolar, bipolar)",
        "MSEG 2 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, false);
    // 44 follows the release of envelope 1 directly, so the 20 numbers from 40 to 59 have no gaps.
    engine.createAndAddParameter (&m_fAttackTime_MSEG2, tree, "m_fAttackTime_MSEG2",
        "MSEG 2 Attack time",
        "MSEG 2 Attack time",
        0, 44, juce::NormalisableRange<float> (0.0f, 30000.0f, 0.1f, 0.3f), 1.0f, floatToText, textToFloat, false, true, false, false, true);
    // Attack and decay share one range, so a normalised value can be moved between them without a
    // conversion.
    engine.createAndAddParameter (&m_fDecayTime_MSEG2, tree, "m_fDecayTime_MSEG2",
        "MSEG 2 Decay time",
        "MSEG 2 Decay time",
        0, 45, juce::NormalisableRange<float> (0.0f, 30000.0f, 0.1f, 0.3f), 10.0f, floatToText, textToFloat, false, true, false, false, true);
    // Starts at the maximum, so a held note stays at full level in a fresh state.
    engine.createAndAddParameter (&m_fSustainLevel_MSEG2, tree, "m_fSustainLevel_MSEG2",
        "MSEG 2 Sustain level",
        "MSEG 2 Sustain level",
        0, 46, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, true);
    // The interval of 0.1 is the same for all three times; a time below 0.05 therefore snaps to 0.
    engine.createAndAddParameter (&m_fReleaseTime_MSEG2, tree, "m_fReleaseTime_MSEG2",
        "MSEG 2 Release time",
        "MSEG 2 Release time",
        0, 47, juce::NormalisableRange<float> (0.0f, 10000.0f, 0.1f, 0.3f), 100.0f, floatToText, textToFloat, false, true, false, false, true);
    // The polarity has the shared number 0, so each envelope takes four numbers and not five.
    engine.createAndAddParameter (&m_uMSEGPolarity_MSEG3, tree, "m_uMSEGPolarity_MSEG3",
        "MSEG 3 Polarity (unipolar, bipolar)",
        "MSEG 3 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, false);
    // Three quarters of the travel give 30000 * 0.383, about 11500, so the last quarter covers
    // more than half of the range.
    engine.createAndAddParameter (&m_fAttackTime_MSEG3, tree, "m_fAttackTime_MSEG3",
        "MSEG 3 Attack time",
        "MSEG 3 Attack time",
        0, 48, juce::NormalisableRange<float> (0.0f, 30000.0f, 0.1f, 0.3f), 1.0f, floatToText, textToFloat, false, true, false, false, true);
    // 0 is a valid time for attack, decay and release, so code that turns a time into a rate has
    // to allow for it.
    engine.createAndAddParameter (&m_fDecayTime_MSEG3, tree, "m_fDecayTime_MSEG3",
        "MSEG 3 Decay time",
        "MSEG 3 Decay time",
        0, 49, juce::NormalisableRange<float> (0.0f, 30000.0f, 0.1f, 0.3f), 10.0f, floatToText, textToFloat, false, true, false, false, true);
    // 50 = 40 + 4 * 2 + 2, as the numbering rule of the first envelope gives.
    engine.createAndAddParameter (&m_fSustainLevel_MSEG3, tree, "m_fSustainLevel_MSEG3",
        "MSEG 3 Sustain level",
        "MSEG 3 Sustain level",
        0, 50, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, true);
    // 51 closes the block of envelope 3.
    engine.createAndAddParameter (&m_fReleaseTime_MSEG3, tree, "m_fReleaseTime_MSEG3",
        "MSEG 3 Release time",
        "MSEG 3 Release time",
        0, 51, juce::NormalisableRange<float> (0.0f, 10000.0f, 0.1f, 0.3f), 100.0f, floatToText, textToFloat, false, true, false, false, true);
    // Envelope 4 begins on the first polarity entry, in line with the other envelopes.
    engine.createAndAddParameter (&m_uMSEGPolarity_MSEG4, tree, "m_uMSEGPolarity_MSEG4",
        "MSEG 4 Polarity (unipolar, bipolar)",
        "MSEG 4 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, false);
    // 52 = 40 + 4 * 3. The default of 1 is short but not zero.
    engine.createAndAddParameter (&m_fAttackTime_MSEG4, tree, "m_fAttackTime_MSEG4",
        "MSEG 4 Aattack time",
        "MSEG 4 Attack time",
        0, 52, juce::NormalisableRange<float> (0.0f, 30000.0f, 0.1f, 0.3f), 1.0f, floatToText, textToFloat, false, true, false, false, true);
    // The same default and curve as for the other envelopes, so a copied envelope sounds the same
    // in any of the five places.
    engine.createAndAddParameter (&m_fDecayTime_MSEG4, tree, "m_fDecayTime_MSEG4",
        "MSEG 4 Decay time",
        "MSEG 4 Decay time",
        0, 53, juce::NormalisableRange<float> (0.0f, 30000.0f, 0.1f, 0.3f), 10.0f, floatToText, textToFloat, false, true, false, false, true);
    // With interval 0 the level can be modulated without steps, unlike the times, which move in
    // tenths.
    engine.createAndAddParameter (&m_fSustainLevel_MSEG4, tree, "m_fSustainLevel_MSEG4",
        "MSEG 4 Sustain level",
        "MSEG 4 Sustain level",
        0, 54, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, true);
    // The default of 100 is ten times the decay default, and a quarter of the travel is about 98.
    engine.createAndAddParameter (&m_fReleaseTime_MSEG4, tree, "m_fReleaseTime_MSEG4",
        "MSEG 4 Release time",
        "MSEG 4 Release time",
        0, 55, juce::NormalisableRange<float> (0.0f, 10000.0f, 0.1f, 0.3f), 100.0f, floatToText, textToFloat, false, true, false, false, true);
    // The last envelope; its four numbers, 56 to 59, lead directly to the step counts that start
    // at 60 in initMSEGSyncParameters.
    engine.createAndAddParameter (&m_uMSEGPolarity_MSEG5, tree, "m_uMSEGPolarity_MSEG5",
        "MSEG 5 Polarity (unipolar, bipolar)",
        "MSEG 5 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, false);
    // 56 = 40 + 4 * 4, the last attack number.
    engine.createAndAddParameter (&m_fAttackTime_MSEG5, tree, "m_fAttackTime_MSEG5",
        "MSEG 5 Attack time",
        "MSEG 5 Attack time",
        0, 56, juce::NormalisableRange<float> (0.0f, 30000.0f, 0.1f, 0.3f), 1.0f, floatToText, textToFloat, false, true, false, false, true);
    // Follows the common range, so an envelope's place in the list says nothing about its limits.
    engine.createAndAddParameter (&m_fDecayTime_MSEG5, tree, "m_fDecayTime_MSEG5",
        "MSEG 5 Decay time",
        "MSEG 5 Decay time",
        0, 57, juce::NormalisableRange<float> (0.0f, 30000.0f, 0.1f, 0.3f), 10.0f, floatToText, textToFloat, false, true, false, false, true);
    // The upper end is the default again; 0 gives an envelope that falls away completely after the
    // decay.
    engine.createAndAddParameter (&m_fSustainLevel_MSEG5, tree, "m_fSustainLevel_MSEG5",
        "MSEG 5 Sustain level",
        "MSEG 5 Sustain level",
        0, 58, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 100.0f, floatToText, textToFloat, false, true, false, false, true);
    // 59 ends the time-based envelope numbers.
    engine.createAndAddParameter (&m_fReleaseTime_MSEG5, tree, "m_fReleaseTime_MSEG5",
        "MSEG 5 Release time",
        "MSEG 5 Release time",
        0, 59, juce::NormalisableRange<float> (0.0f, 10000.0f, 0.1f, 0.3f), 100.0f, floatToText, textToFloat, false, true, false, false, true);
    // Each step sequencer has five calls, and none of them has a unique number. The range starts
    // at 5 ms, so the step length can never be 0. The default of 250 is at (245 / 2995)^0.3, about
    // 0.47 of the travel.
    engine.createAndAddParameter (&m_fStepSeqSpeed_STEPSEQ1, tree, "m_fStepSeqSpeed_STEPSEQ1",
        "StepSeq 1 Speed (ms per step)",
        "StepSeq speed (ms per step)",
        0, 0, juce::NormalisableRange<float> (5.0f, 3000.0f, 0.001f, 0.3f), 250.0f, floatToText, textToFloat, false, true, false, false, true);
    // On a scale of 0 to 100 and not in ms, so the glide does not carry a time of its own in this
    // parameter.
    engine.createAndAddParameter (&m_fGlide_STEPSEQ1, tree, "m_fGlide_STEPSEQ1",
        "StepSeq 1 Glide mode time step sequencer 1",
        "Glide mode time step sequencer 1",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 25.0f, floatToText, textToFloat, false, true, false, false, true);
    // The default of 65 is a literal on a linear scale, so its normalised value is 0.65. Glide and
    // gate are separate, and nothing here limits their sum to 100.
    engine.createAndAddParameter (&m_fGate_STEPSEQ1, tree, "m_fGate_STEPSEQ1",
        "StepSeq 1 Gate amount step sequencer 1",
        "Gate amount step sequencer 1",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 65.0f, floatToText, textToFloat, false, true, false, false, true);
    // Selects between the speed in ms above and the index of beats below; both stay stored while
    // the other is in use.
    engine.createAndAddParameter (&m_bStepSeqSynch_STEPSEQ1, tree, "m_bStepSeqSynch_STEPSEQ1",
        "StepSeq 1 Sync to DAW timecode (starts when played in DAW)",
        "Sync StepSeq 1 to DAW timecode (starts when played in DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // Index 10 of the common beat table, as for the LFOs, so an LFO and a sequencer that are both
    // synced start with the same entry.
    engine.createAndAddParameter (&m_uStepSeqTimeBeats_STEPSEQ1, tree, "m_uStepSeqTimeBeats_STEPSEQ1",
        "StepSeq 1 Time in beats when synced to DAW",
        "Time (DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f, 1.0f), 10.0f, timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    // Sequencer 2 has the ranges and defaults of the first. Half travel is 5 + 2995 * 0.0992,
    // about 302 ms.
    engine.createAndAddParameter (&m_fStepSeqSpeed_STEPSEQ2, tree, "m_fStepSeqSpeed_STEPSEQ2",
        "StepSeq 2 Speed (ms per step)",
        "StepSeq speed (ms per step)",
        0, 0, juce::NormalisableRange<float> (5.0f, 3000.0f, 0.001f, 0.3f), 250.0f, floatToText, textToFloat, false, true, false, false, true);
    // The default of 25 is a quarter of the linear scale, the same in all three sequencers.
    engine.createAndAddParameter (&m_fGlide_STEPSEQ2, tree, "m_fGlide_STEPSEQ2",
        "StepSeq 2 Glide mode time step sequencer 2",
        "Glide mode time step sequencer 2",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 25.0f, floatToText, textToFloat, false, true, false, false, true);
    // Interval 0 lets the gate be set without steps; the ends 0 and 100 are both reachable.
    engine.createAndAddParameter (&m_fGate_STEPSEQ2, tree, "m_fGate_STEPSEQ2",
        "StepSeq 2 Gate amount step sequencer 2",
        "Gate amount step sequencer 2",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 65.0f, floatToText, textToFloat, false, true, false, false, true);
    // Off by default, so the sequencers start with the speed in ms.
    engine.createAndAddParameter (&m_bStepSeqSynch_STEPSEQ2, tree, "m_bStepSeqSynch_STEPSEQ2",
        "StepSeq 2 Sync to DAW timecode (starts when played in DAW)",
        "Sync StepSeq 2 to DAW timecode (starts when played in DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // The range follows timeBeatsNames, so new entries appear in each synced module at once.
    engine.createAndAddParameter (&m_uStepSeqTimeBeats_STEPSEQ2, tree, "m_uStepSeqTimeBeats_STEPSEQ2",
        "StepSeq 2 Time in beats when synced to DAW",
        "Time (DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f, 1.0f), 10.0f, timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    // Sequencer 3 is the last. A quarter of the travel gives about 34.5 ms, which shows how much
    // room the fast speeds get.
    engine.createAndAddParameter (&m_fStepSeqSpeed_STEPSEQ3, tree, "m_fStepSeqSpeed_STEPSEQ3",
        "StepSeq 3 Speed (ms per step)",
        "StepSeq speed (ms per step))",
        0, 0, juce::NormalisableRange<float> (5.0f, 3000.0f, 0.001f, 0.3f), 250.0f, floatToText, textToFloat, false, true, false, false, true);
    // Glide has its own value for each sequencer, so smooth and stepped patterns can run together.
    engine.createAndAddParameter (&m_fGlide_STEPSEQ3, tree, "m_fGlide_STEPSEQ3",
        "StepSeq 3 Glide mode time step sequencer 3",
        "Glide mode time step sequencer 3",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 25.0f, floatToText, textToFloat, false, true, false, false, true);
    // 65, as in the other two; the three gate defaults have to be changed together to stay equal.
    engine.createAndAddParameter (&m_fGate_STEPSEQ3, tree, "m_fGate_STEPSEQ3",
        "StepSeq 3 Gate amount step sequencer 3",
        "Gate amount step sequencer 3",
        0, 0, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 65.0f, floatToText, textToFloat, false, true, false, false, true);
    // A sequencer can follow the host while the others run freely, since the switches are not
    // linked.
    engine.createAndAddParameter (&m_bStepSeqSynch_STEPSEQ3, tree, "m_bStepSeqSynch_STEPSEQ3",
        "StepSeq 3 Sync to DAW timecode (starts when played in DAW)",
        "Sync StepSeq 3 to DAW timecode (starts when played in DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // The sequencers' steps themselves are not registered here; these parameters cover speed,
    // glide, gate and sync.
    engine.createAndAddParameter (&m_uStepSeqTimeBeats_STEPSEQ3, tree, "m_uStepSeqTimeBeats_STEPSEQ3",
        "StepSeq 3 Time in beats when synced to DAW",
        "Time (DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f, 1.0f), 10.0f, timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    // Has the range, skew and default of the sequencer speeds, but with a unique number, 105,
    // where those have 0.
    engine.createAndAddParameter (&m_fARPSpeed, tree, "m_fARPSpeed",
        "Arpeggiator Speed (ms per step)",
        "Arpeggiator speed(ms per step)",
        0, 105, juce::NormalisableRange<float> (5.0f, 3000.0f, 0.001f, 0.3f), 250.0f, floatToText, textToFloat, false, true, false, false, true);
    // The mode starts at the first entry of arpModeNames by position.
    engine.createAndAddParameter (&m_uARPMode, tree, "m_uARPMode",
        "Arpeggiator Mode",
        "Arpeggiator mode",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (arpModeNames.size() - 1), 1.0f, 1.0f), 0.0f, arpModeToText, textToArpMode, false, true, true, false, false);
    // Registered ahead of the sync switch it belongs to, while the LFOs and sequencers have the
    // switch first.
    engine.createAndAddParameter (&m_uARPTimeBeats, tree, "m_uARPTimeBeats",
        "Arpeggiator Time in beats when synced to DAW",
        "Time (DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f, 1.0f), 10.0f, timeBeatsToText, textToTimeBeats, false, true, true, false, false);
    // The arpeggiator starts off, and its mode and speed keep their values regardless of this
    // switch.
    engine.createAndAddParameter (&m_bARPOnOff, tree, "m_bARPOnOff",
        "Arpeggiator On / off",
        "Switch arpeggiator on / off",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // Separate from the on / off switch above, so the sync setting can be prepared while the
    // arpeggiator is off.
    engine.createAndAddParameter (&m_bARPSynch, tree, "m_bARPSynch",
        "Arpeggiator Sync to DAW timecode (starts when played in DAW)",
        "Sync arpeggiator to DAW timecode (starts when played in DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, false);
    // The matrix has 16 rows, registered column by column: all sources, then destinations, values
    // and curves, with the polarities in initModMatrixPolarityParameters. Changing the table
    // changes host automation: with five names a normalised 0.5 is index 2, with six it is 2.5 and
    // snaps to 3. A name inserted in the middle also shifts the stored indices behind it.
    engine.createAndAddParameter (&m_uModMatSrce1, tree, "m_uModMatSrce1",
        "ModMatrix Source 1",
        "ModMatrix Source 1",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    // Row numbers in IDs and texts start at 1, while the indices stored in the parameters start at
    // 0.
    engine.createAndAddParameter (&m_uModMatSrce2, tree, "m_uModMatSrce2",
        "ModMatrix Source 2",
        "ModMatrix Source 2",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatSrce3, tree, "m_uModMatSrce3",
        "ModMatrix Source 3",
        "ModMatrix Source 3",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatSrce4, tree, "m_uModMatSrce4",
        "ModMatrix Source 4",
        "ModMatrix Source 4",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatSrce5, tree, "m_uModMatSrce5",
        "ModMatrix Source 5",
        "ModMatrix Source 5",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatSrce6, tree, "m_uModMatSrce6",
        "ModMatrix Source 6",
        "ModMatrix Source 6",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatSrce7, tree, "m_uModMatSrce7",
        "ModMatrix Source 7",
        "ModMatrix Source 7",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    // The rows are written out one by one because each has its own member pointer; a slip in a
    // copied number would tie two rows to one member.
    engine.createAndAddParameter (&m_uModMatSrce8, tree, "m_uModMatSrce8",
        "ModMatrix Source 8",
        "ModMatrix Source 8",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatSrce9, tree, "m_uModMatSrce9",
        "ModMatrix Source 9",
        "ModMatrix Source 9",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatSrce10, tree, "m_uModMatSrce10",
        "ModMatrix Source 10",
        "ModMatrix Source 10",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatSrce11, tree, "m_uModMatSrce11",
        "ModMatrix Source 11",
        "ModMatrix Source 11",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatSrce12, tree, "m_uModMatSrce12",
        "ModMatrix Source 12",
        "ModMatrix Source 12",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatSrce13, tree, "m_uModMatSrce13",
        "ModMatrix Source 13",
        "ModMatrix Source 13",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatSrce14, tree, "m_uModMatSrce14",
        "ModMatrix Source 14",
        "ModMatrix Source 14",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatSrce15, tree, "m_uModMatSrce15",
        "ModMatrix Source 15",
        "ModMatrix Source 15",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    // The last of the 16 sources. A further row would need a source, a destination, a value, a
    // curve and a polarity, and five more pointer members.
    engine.createAndAddParameter (&m_uModMatSrce16, tree, "m_uModMatSrce16",
        "ModMatrix Source 16",
        "ModMatrix Source 16",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixSourceNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixSourceToText, textToModMatrixSource, false, true, true, false, true);
    // Destinations have their own table, so a source index and a destination index with the same
    // number are unrelated. Entry 0 is the default in all rows.
    engine.createAndAddParameter (&m_uModMatDest1, tree, "m_uModMatDest1",
        "ModMatrix Destination 1",
        "ModMatrix Destination 1",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    // Several rows may name the same destination, as nothing in the ranges rules that out; code
    // that applies the matrix has to combine them.
    engine.createAndAddParameter (&m_uModMatDest2, tree, "m_uModMatDest2",
        "ModMatrix Destination 2",
        "ModMatrix Destination 2",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatDest3, tree, "m_uModMatDest3",
        "ModMatrix Destination 3",
        "ModMatrix Destination 3",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatDest4, tree, "m_uModMatDest4",
        "ModMatrix Destination 4",
        "ModMatrix Destination 4",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatDest5, tree, "m_uModMatDest5",
        "ModMatrix Destination 5",
        "ModMatrix Destination 5",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatDest6, tree, "m_uModMatDest6",
        "ModMatrix Destination 6",
        "ModMatrix Destination 6",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatDest7, tree, "m_uModMatDest7",
        "ModMatrix Destination 7",
        "ModMatrix Destination 7",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatDest8, tree, "m_uModMatDest8",
        "ModMatrix Destination 8",
        "ModMatrix Destination 8",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    // The table's length sets the upper end for all 16 destinations, so the rows always offer the
    // same choices.
    engine.createAndAddParameter (&m_uModMatDest9, tree, "m_uModMatDest9",
        "ModMatrix Destination 9",
        "ModMatrix Destination 9",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatDest10, tree, "m_uModMatDest10",
        "ModMatrix Destination 10",
        "ModMatrix Destination 10",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatDest11, tree, "m_uModMatDest11",
        "ModMatrix Destination 11",
        "ModMatrix Destination 11",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatDest12, tree, "m_uModMatDest12",
        "ModMatrix Destination 12",
        "ModMatrix Destination 12",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatDest13, tree, "m_uModMatDest13",
        "ModMatrix Destination 13",
        "ModMatrix Destination 13",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatDest14, tree, "m_uModMatDest14",
        "ModMatrix Destination 14",
        "ModMatrix Destination 14",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    engine.createAndAddParameter (&m_uModMatDest15, tree, "m_uModMatDest15",
        "ModMatrix Destination 15",
        "ModMatrix Destination 15",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    // Source and destination are whole indices that snap to the nearest entry, so an automated
    // ramp passes through the entries in between.
    engine.createAndAddParameter (&m_uModMatDest16, tree, "m_uModMatDest16",
        "ModMatrix Destination 16",
        "ModMatrix Destination 16",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (modMatrixDestinationNames.size() - 1), 1.0f, 1.0f), 0.0f, modMatrixDestinationToText, textToModMatrixDestination, false, true, true, false, true);
    // The amount has a sign: 0 in the middle is no effect, as the text says, and it is the
    // default. The number is 182 plus the row, here 183, the first row of a run that ends with
    // 198.
    engine.createAndAddParameter (&m_fModMatVal1, tree, "m_fModMatVal1",
        "ModMatrix Value 1 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 1 (negative effect, no effect, positive effect) ",
        0, 183, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // With amounts at 0 by default, a row does nothing until its amount is moved, even if source
    // and destination are set.
    engine.createAndAddParameter (&m_fModMatVal2, tree, "m_fModMatVal2",
        "ModMatrix Value 2 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 2 (negative effect, no effect, positive effect) ",
        0, 184, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatVal3, tree, "m_fModMatVal3",
        "ModMatrix Value 3 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 3 (negative effect, no effect, positive effect) ",
        0, 185, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatVal4, tree, "m_fModMatVal4",
        "ModMatrix Value 4 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 4 (negative effect, no effect, positive effect) ",
        0, 186, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatVal5, tree, "m_fModMatVal5",
        "ModMatrix Value 5 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 5 (negative effect, no effect, positive effect) ",
        0, 187, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatVal6, tree, "m_fModMatVal6",
        "ModMatrix Value 6 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 6 (negative effect, no effect, positive effect) ",
        0, 188, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatVal7, tree, "m_fModMatVal7",
        "ModMatrix Value 7 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 7 (negative effect, no effect, positive effect) ",
        0, 189, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // 190 = 182 + 8. The check works for each row and shows a wrong copy at once.
    engine.createAndAddParameter (&m_fModMatVal8, tree, "m_fModMatVal8",
        "ModMatrix Value 8 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 8 (negative effect, no effect, positive effect) ",
        0, 190, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatVal9, tree, "m_fModMatVal9",
        "ModMatrix Value 9 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 9 (negative effect, no effect, positive effect) ",
        0, 191, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatVal10, tree, "m_fModMatVal10",
        "ModMatrix Value 10 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 10 (negative effect, no effect, positive effect) ",
        0, 192, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatVal11, tree, "m_fModMatVal11",
        "ModMatrix Value 11 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 11 (negative effect, no effect, positive effect) ",
        0, 193, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // The linear scale means 0.75 of the travel is an amount of 50, and 0.25 is -50.
    engine.createAndAddParameter (&m_fModMatVal12, tree, "m_fModMatVal12",
        "ModMatrix Value 12 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 12 (negative effect, no effect, positive effect) ",
        0, 194, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatVal13, tree, "m_fModMatVal13",
        "ModMatrix Value 13 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 13 (negative effect, no effect, positive effect) ",
        0, 195, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatVal14, tree, "m_fModMatVal14",
        "ModMatrix Value 14 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 14 (negative effect, no effect, positive effect) ",
        0, 196, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatVal15, tree, "m_fModMatVal15",
        "ModMatrix Value 15 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 15 (negative effect, no effect, positive effect) ",
        0, 197, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // 198 is the last amount; the wavetable effect values continue with 199 in initWTFXParameters.
    engine.createAndAddParameter (&m_fModMatVal16, tree, "m_fModMatVal16",
        "ModMatrix Value 16 (negative effect, no effect, positive effect) ",
        "ModMatrix Value 16 (negative effect, no effect, positive effect) ",
        0, 198, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // The curve has the same range as the amount, but the shared number 0. Its sign and its
    // centred default of 0 are separate from the sign of the amount, so a row has two independent
    // signs.
    engine.createAndAddParameter (&m_fModMatCurve1, tree, "m_fModMatCurve1",
        "ModMatrix Curve 1",
        "ModMatrix Curve 1",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatCurve2, tree, "m_fModMatCurve2",
        "ModMatrix Curve 2",
        "ModMatrix Curve 2",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatCurve3, tree, "m_fModMatCurve3",
        "ModMatrix Curve 3",
        "ModMatrix Curve 3",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatCurve4, tree, "m_fModMatCurve4",
        "ModMatrix Curve 4",
        "ModMatrix Curve 4",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatCurve5, tree, "m_fModMatCurve5",
        "ModMatrix Curve 5",
        "ModMatrix Curve 5",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatCurve6, tree, "m_fModMatCurve6",
        "ModMatrix Curve 6",
        "ModMatrix Curve 6",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatCurve7, tree, "m_fModMatCurve7",
        "ModMatrix Curve 7",
        "ModMatrix Curve 7",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // The curves are continuous values and not a choice from a table, so there is no name to look
    // up and text is exchanged as a number.
    engine.createAndAddParameter (&m_fModMatCurve8, tree, "m_fModMatCurve8",
        "ModMatrix Curve 8",
        "ModMatrix Curve 8",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatCurve9, tree, "m_fModMatCurve9",
        "ModMatrix Curve 9",
        "ModMatrix Curve 9",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatCurve10, tree, "m_fModMatCurve10",
        "ModMatrix Curve 10",
        "ModMatrix Curve 10",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatCurve11, tree, "m_fModMatCurve11",
        "ModMatrix Curve 11",
        "ModMatrix Curve 11",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatCurve12, tree, "m_fModMatCurve12",
        "ModMatrix Curve 12",
        "ModMatrix Curve 12",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatCurve13, tree, "m_fModMatCurve13",
        "ModMatrix Curve 13",
        "ModMatrix Curve 13",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatCurve14, tree, "m_fModMatCurve14",
        "ModMatrix Curve 14",
        "ModMatrix Curve 14",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    engine.createAndAddParameter (&m_fModMatCurve15, tree, "m_fModMatCurve15",
        "ModMatrix Curve 15",
        "ModMatrix Curve 15",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // Ends the matrix columns of this method; only the polarity column is left for the separate
    // one.
    engine.createAndAddParameter (&m_fModMatCurve16, tree, "m_fModMatCurve16",
        "ModMatrix Curve 16",
        "ModMatrix Curve 16",
        0, 0, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // For the three editor settings the first two of the five flags are swapped: true, false
    // instead of false, true as in the other calls. Keep that when one of them is copied. The
    // range 1 to 256 excludes 0, so an import creates at least one position, and half travel is
    // 128.5, which snaps to 129.
    engine.createAndAddParameter (&m_iWavWTPos, tree, "m_iWavWTPos",
        "WT Editor Number of positions to create from wav file",
        "WT Editor number of positions to create from wav file",
        0, 0, juce::NormalisableRange<float> (1.0f, 256.0f, 1.0f, 1.0f), 32.0f, intToText, textToInt, true, false, true, false, false);
    // The default 8 is at 7 / 15, about 0.47 of the travel. The lower end of 1 means a display can
    // use the value as a divisor.
    engine.createAndAddParameter (&m_iWTEditorZoom, tree, "m_iWTEditorZoom",
        "WT Editor Zoom level of frequency domain display",
        "Zoom level of frequency domain display",
        0, 0, juce::NormalisableRange<float> (1.0f, 16.0f, 1.0f, 1.0f), 8.0f, intToText, textToInt, true, false, true, false, false);
    // Starts at the lower end of 1, unlike the zoom. All three settings use the integer
    // converters.
    engine.createAndAddParameter (&m_iWAVScale, tree, "m_iWAVScale",
        "WT Editor Display scaling of wav file",
        "WT Editor display scaling of wav file",
        0, 0, juce::NormalisableRange<float> (1.0f, 256.0f, 1.0f, 1.0f), 1.0f, intToText, textToInt, true, false, true, false, false);
    // The default of 0 is the lowest frequency, so no band lies below the limit in a fresh state.
    // The skew gives the bass most of the travel: 120 Hz is at (120 / 20000)^0.3, about 0.22, and
    // half travel is about 1984 Hz.
    engine.createAndAddParameter (&m_fMBMonoFrequency, tree, "m_fMBMonoFrequency",
        "FXBUS 1 Multi band mono frequency - below only mono processing and no delay & reverb",
        "Multi band mono frequency bus 1- below only mono processing and no delay & reverb",
        0, 180, juce::NormalisableRange<float> (0.0f, 20000.0f, 0.001f, 0.3f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // Each bus has its own limit; the numbers 180, 181 and 182 follow the order of the buses.
    engine.createAndAddParameter (&m_fMBMonoFrequency_Bus2, tree, "m_fMBMonoFrequency_Bus2",
        "FXBUS 2 Multi band mono frequency - below only mono processing and no delay & reverb",
        "Multi band mono frequency bus 2- below only mono processing and no delay & reverb",
        0, 181, juce::NormalisableRange<float> (0.0f, 20000.0f, 0.001f, 0.3f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // Bus 3 uses the same curve. A quarter of the travel is 20000 * 0.0098, about 197 Hz.
    engine.createAndAddParameter (&m_fMBMonoFrequency_Bus3, tree, "m_fMBMonoFrequency_Bus3",
        "FXBUS 3 Multi band mono frequency - below only mono processing and no delay & reverb",
        "Multi band mono frequency bus 3- below only mono processing and no delay & reverb",
        0, 182, juce::NormalisableRange<float> (0.0f, 20000.0f, 0.001f, 0.3f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // The default is found by the name "Master" in fxBusRoutingNames, so that entry has to stay in
    // the table. In a fresh state bank A goes to "FXBus1" by its first route, and the first bus
    // goes on to "Master".
    engine.createAndAddParameter (&m_uFxBusRouting, tree, "m_uFxBusRouting",
        "FXBUS 1 Routing",
        "Effect bus 1 routing",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (fxBusRoutingNames.size() - 1), 1.0f, 1.0f), (float) fxBusRoutingNames.indexOf ("Master"), fxBusRoutingToText, textToFxBusRouting, false, true, true, false, false);
    // All buses share one routing table and converter pair, so the range by itself does not stop a
    // bus from being given any entry of it.
    engine.createAndAddParameter (&m_uFxBusRouting_Bus2, tree, "m_uFxBusRouting_Bus2",
        "FXBUS 2 Routing",
        "Effect bus 2 routing",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (fxBusRoutingNames.size() - 1), 1.0f, 1.0f), (float) fxBusRoutingNames.indexOf ("Master"), fxBusRoutingToText, textToFxBusRouting, false, true, true, false, false);
    // The last parameter of the main set; like the others it relies on the table being filled
    // before this method runs.
    engine.createAndAddParameter (&m_uFxBusRouting_Bus3, tree, "m_uFxBusRouting_Bus3",
        "FXBUS 3 Routing",
        "Effect bus 3 routing",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (fxBusRoutingNames.size() - 1), 1.0f, 1.0f), (float) fxBusRoutingNames.indexOf ("Master"), fxBusRoutingToText, textToFxBusRouting, false, true, true, false, false);
    // The only way out of the method, so the result is true whenever the calls have returned. What
    // a single call did is not looked at, and the caller cannot learn it from this value.
    return true;
}

bool CZIRKParamState::initLFOMSEGParameters (juce::AudioProcessorValueTreeState& tree, CZIRKEffect& engine)
{
    // Adds the envelope choice of each LFO. msegNamesWithNone has its own converters, so an index
    // from here must not be read with the msegNames table that the oscillators and filters use.
    // The default is its first entry.
    engine.createAndAddParameter (&m_uLFOMSEG_LFO1, tree, "m_uLFOMSEG_LFO1",
        "MSEG Envelope for LFO 1",
        "MSEG Envelope for LFO 1",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (msegNamesWithNone.size() - 1), 1.0f, 1.0f), 0.0f, msegWithNoneToText, textToMsegWithNone, false, true, true, false, false);
    // Same range and default as for LFO 1; two LFOs can be given the same envelope, since the
    // choices are independent.
    engine.createAndAddParameter (&m_uLFOMSEG_LFO2, tree, "m_uLFOMSEG_LFO2",
        "MSEG Envelope for LFO 2",
        "MSEG Envelope for LFO 2",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (msegNamesWithNone.size() - 1), 1.0f, 1.0f), 0.0f, msegWithNoneToText, textToMsegWithNone, false, true, true, false, false);
    // The range takes its end from the table with the extra choice and not from msegNames. Mixing
    // the two in a copied call would cut off or overrun the last entry.
    engine.createAndAddParameter (&m_uLFOMSEG_LFO3, tree, "m_uLFOMSEG_LFO3",
        "MSEG Envelope for LFO 3",
        "MSEG Envelope for LFO 3",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (msegNamesWithNone.size() - 1), 1.0f, 1.0f), 0.0f, msegWithNoneToText, textToMsegWithNone, false, true, true, false, false);
    // Written out for each LFO because each call needs the address of its own member.
    engine.createAndAddParameter (&m_uLFOMSEG_LFO4, tree, "m_uLFOMSEG_LFO4",
        "MSEG Envelope for LFO 4",
        "MSEG Envelope for LFO 4",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (msegNamesWithNone.size() - 1), 1.0f, 1.0f), 0.0f, msegWithNoneToText, textToMsegWithNone, false, true, true, false, false);
    // The last of the five; a further LFO would need a call here besides its nine in
    // initParameters.
    engine.createAndAddParameter (&m_uLFOMSEG_LFO5, tree, "m_uLFOMSEG_LFO5",
        "MSEG Envelope for LFO 5",
        "MSEG Envelope for LFO 5",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (msegNamesWithNone.size() - 1), 1.0f, 1.0f), 0.0f, msegWithNoneToText, textToMsegWithNone, false, true, true, false, false);
    // Constant, as no call's outcome is examined; the caller learns only that the method has
    // finished.
    return true;
}

bool CZIRKParamState::initModMatrixPolarityParameters (juce::AudioProcessorValueTreeState& tree, CZIRKEffect& engine)
{
    // Adds the polarity column of the 16 matrix rows. The default is entry 1 of polarityNames, the
    // same as for the LFOs, while the envelopes start on entry 0. A source's own polarity and that
    // of the row are thus two separate settings.
    engine.createAndAddParameter (&m_uModMatPolarity1, tree, "m_uModMatPolarity1",
        "ModMatrix 1 Polarity (unipolar, bipolar)",
        "ModMatrix 1 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    // The third flag is false although the value snaps to whole entries, as in the polarity calls
    // of initParameters.
    engine.createAndAddParameter (&m_uModMatPolarity2, tree, "m_uModMatPolarity2",
        "ModMatrix 2 Polarity (unipolar, bipolar)",
        "ModMatrix 2 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    engine.createAndAddParameter (&m_uModMatPolarity3, tree, "m_uModMatPolarity3",
        "ModMatrix 3 Polarity (unipolar, bipolar)",
        "ModMatrix 3 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    engine.createAndAddParameter (&m_uModMatPolarity4, tree, "m_uModMatPolarity4",
        "ModMatrix 4 Polarity (unipolar, bipolar)",
        "ModMatrix 4 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    // Row 5 here belongs to source, destination, value and curve 5 of the main set. Only the
    // number at the end of the name ties them together.
    engine.createAndAddParameter (&m_uModMatPolarity5, tree, "m_uModMatPolarity5",
        "ModMatrix 5 Polarity (unipolar, bipolar)",
        "ModMatrix 5 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    engine.createAndAddParameter (&m_uModMatPolarity6, tree, "m_uModMatPolarity6",
        "ModMatrix 6 Polarity (unipolar, bipolar)",
        "ModMatrix 6 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    engine.createAndAddParameter (&m_uModMatPolarity7, tree, "m_uModMatPolarity7",
        "ModMatrix 7 Polarity (unipolar, bipolar)",
        "ModMatrix 7 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    // The default is given by position, so swapping the entries of the table would silently change
    // what a fresh row means.
    engine.createAndAddParameter (&m_uModMatPolarity8, tree, "m_uModMatPolarity8",
        "ModMatrix 8 Polarity (unipolar, bipolar)",
        "ModMatrix 8 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    engine.createAndAddParameter (&m_uModMatPolarity9, tree, "m_uModMatPolarity9",
        "ModMatrix 9 Polarity (unipolar, bipolar)",
        "ModMatrix 9 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    engine.createAndAddParameter (&m_uModMatPolarity10, tree, "m_uModMatPolarity10",
        "ModMatrix 10 Polarity (unipolar, bipolar)",
        "ModMatrix 10 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    engine.createAndAddParameter (&m_uModMatPolarity11, tree, "m_uModMatPolarity11",
        "ModMatrix 11 Polarity (unipolar, bipolar)",
        "ModMatrix 11 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    // With a table of two entries the range is 0 to 1, and a normalised value of 0.5 or more
    // selects the second.
    engine.createAndAddParameter (&m_uModMatPolarity12, tree, "m_uModMatPolarity12",
        "ModMatrix 12 Polarity (unipolar, bipolar)",
        "ModMatrix 12 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    engine.createAndAddParameter (&m_uModMatPolarity13, tree, "m_uModMatPolarity13",
        "ModMatrix 13 Polarity (unipolar, bipolar)",
        "ModMatrix 13 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    engine.createAndAddParameter (&m_uModMatPolarity14, tree, "m_uModMatPolarity14",
        "ModMatrix 14 Polarity (unipolar, bipolar)",
        "ModMatrix 14 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    engine.createAndAddParameter (&m_uModMatPolarity15, tree, "m_uModMatPolarity15",
        "ModMatrix 15 Polarity (unipolar, bipolar)",
        "ModMatrix 15 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    // The last row; the count of 16 has to agree with the four columns in initParameters.
    engine.createAndAddParameter (&m_uModMatPolarity16, tree, "m_uModMatPolarity16",
        "ModMatrix 16 Polarity (unipolar, bipolar)",
        "ModMatrix 16 Polarity (unipolar, bipolar)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (polarityNames.size() - 1), 1.0f, 1.0f), 1.0f, modMatrixPolarityToText, textToModMatrixPolarity, false, true, false, false, true);
    // Reached after all 16 rows, with no earlier exit.
    return true;
}

bool CZIRKParamState::initMSEGSyncParameters (juce::AudioProcessorValueTreeState& tree, CZIRKEffect& engine)
{
    // Adds six parameters for each of the five envelopes: per voice, sync, beat index and three
    // step counts. This switch starts at 1, where the LFOs' counterpart starts at 0, so envelopes
    // begin with one instance per voice.
    engine.createAndAddParameter (&m_bMSEGPerVoice_MSEG1, tree, "m_bMSEGPerVoice_MSEG1",
        "MSEG 1 Seperate MSEG per voice or global",
        "MSEG 1 Seperate MSEG per voice or global",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // Off at first, so the times from initParameters apply. The step counts below are kept as
    // separate values, and switching back and forth overwrites neither set.
    engine.createAndAddParameter (&m_bMSEGSynch_MSEG1, tree, "m_bMSEGSynch_MSEG1",
        "MSEG 1 Sync to DAW timecode",
        "MSEG 1 Sync to DAW timecode",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // Picks the length of one step from the common beat table; the default index 10 is the same as
    // for the LFOs and sequencers.
    engine.createAndAddParameter (&m_uMSEGTimeBeats_MSEG1, tree, "m_uMSEGTimeBeats_MSEG1",
        "MSEG 1 Time in beats when synched to DAW",
        "Time (DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f, 1.0f), 10.0f, timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    // The step counts are numbered 60 + 3 * (envelope - 1) for the attack, then one higher for
    // decay and release; the decay of envelope 4 is 60 + 9 + 1 = 70. The range is whole steps of 0
    // to 64, yet it uses the float converters and passes false as the third flag.
    engine.createAndAddParameter (&m_fAttackSteps_MSEG1, tree, "m_fAttackSteps_MSEG1",
        "MSEG 1 Attack steps of beats",
        "MSEG 1 Attack steps",
        0, 60, juce::NormalisableRange<float> (0.0f, 64.0f, 1.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // Starts at 1 step, while the attack starts at 0, so a synced envelope begins at once and then
    // takes one step to decay.
    engine.createAndAddParameter (&m_fDecaySteps_MSEG1, tree, "m_fDecaySteps_MSEG1",
        "MSEG 1 Decay steps of beats",
        "MSEG 1 Decay steps",
        0, 61, juce::NormalisableRange<float> (0.0f, 64.0f, 1.0f, 1.0f), 1.0f, floatToText, textToFloat, false, true, false, false, true);
    // There is no step count for the sustain, as that is a level; the value from initParameters
    // serves both the timed and the synced form.
    engine.createAndAddParameter (&m_fReleaseSteps_MSEG1, tree, "m_fReleaseSteps_MSEG1",
        "MSEG 1 Release steps",
        "MSEG 1 Release steps",
        0, 62, juce::NormalisableRange<float> (0.0f, 64.0f, 1.0f, 1.0f), 1.0f, floatToText, textToFloat, false, true, false, false, true);
    // Envelope 2 repeats the six calls with the same values. Only its step counts have unique
    // numbers, 63 to 65.
    engine.createAndAddParameter (&m_bMSEGPerVoice_MSEG2, tree, "m_bMSEGPerVoice_MSEG2",
        "MSEG 2 Seperate MSEG per voice or global",
        "MSEG 2 Seperate MSEG per voice or global",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // Each envelope is synced on its own, so a level envelope can run in ms while a filter
    // envelope follows the beat.
    engine.createAndAddParameter (&m_bMSEGSynch_MSEG2, tree, "m_bMSEGSynch_MSEG2",
        "MSEG 2 Sync to DAW timecode",
        "MSEG 2 Sync to DAW timecode",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // One index serves attack, decay and release of an envelope; they differ only in the number of
    // steps.
    engine.createAndAddParameter (&m_uMSEGTimeBeats_MSEG2, tree, "m_uMSEGTimeBeats_MSEG2",
        "MSEG 2 Time in beats when synched to DAW",
        "Time (DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f, 1.0f), 10.0f, timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    // Linear without a skew, so each step takes 1 / 64 of the travel, unlike the times in ms.
    engine.createAndAddParameter (&m_fAttackSteps_MSEG2, tree, "m_fAttackSteps_MSEG2",
        "MSEG 2 Attack steps of beats",
        "MSEG 2 Attack steps",
        0, 63, juce::NormalisableRange<float> (0.0f, 64.0f, 1.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // 64 = 60 + 3 + 1 by the numbering rule; that it equals the upper end of the range is a
    // coincidence.
    engine.createAndAddParameter (&m_fDecaySteps_MSEG2, tree, "m_fDecaySteps_MSEG2",
        "MSEG 2 Decay steps of beats",
        "MSEG 2 Decay steps",
        0, 64, juce::NormalisableRange<float> (0.0f, 64.0f, 1.0f, 1.0f), 1.0f, floatToText, textToFloat, false, true, false, false, true);
    // The value is a whole number after snapping: 2.4 becomes 2 and 2.5 becomes 3.
    engine.createAndAddParameter (&m_fReleaseSteps_MSEG2, tree, "m_fReleaseSteps_MSEG2",
        "MSEG 2 Release steps",
        "MSEG 2 Release steps",
        0, 65, juce::NormalisableRange<float> (0.0f, 64.0f, 1.0f, 1.0f), 1.0f, floatToText, textToFloat, false, true, false, false, true);
    // Envelope 3, with the numbers 66 to 68 for its steps.
    engine.createAndAddParameter (&m_bMSEGPerVoice_MSEG3, tree, "m_bMSEGPerVoice_MSEG3",
        "MSEG 3 Seperate MSEG per voice or global",
        "MSEG 3 Seperate MSEG per voice or global",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // Starts off like the others, so a state that sets no sync value keeps its envelopes on plain
    // times.
    engine.createAndAddParameter (&m_bMSEGSynch_MSEG3, tree, "m_bMSEGSynch_MSEG3",
        "MSEG 3 Sync to DAW timecode",
        "MSEG 3 Sync to DAW timecode",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // The entry chosen here multiplies with the step counts: three steps last three times the
    // entry's length.
    engine.createAndAddParameter (&m_uMSEGTimeBeats_MSEG3, tree, "m_uMSEGTimeBeats_MSEG3",
        "MSEG 3 Time in beats when synched to DAW",
        "Time (DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f, 1.0f), 10.0f, timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    // 0 steps are allowed and are the default for the attack, so a synced length of zero has to be
    // handled where it is used.
    engine.createAndAddParameter (&m_fAttackSteps_MSEG3, tree, "m_fAttackSteps_MSEG3",
        "MSEG 3 Attack steps of beats",
        "MSEG 3 Attack steps",
        0, 66, juce::NormalisableRange<float> (0.0f, 64.0f, 1.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // 67 = 60 + 6 + 1, the decay of the third envelope.
    engine.createAndAddParameter (&m_fDecaySteps_MSEG3, tree, "m_fDecaySteps_MSEG3",
        "MSEG 3 Decay steps of beats",
        "MSEG 3 Decay steps",
        0, 67, juce::NormalisableRange<float> (0.0f, 64.0f, 1.0f, 1.0f), 1.0f, floatToText, textToFloat, false, true, false, false, true);
    // Starts at 1 and not at 0, so a synced envelope fades over one step when the note ends.
    engine.createAndAddParameter (&m_fReleaseSteps_MSEG3, tree, "m_fReleaseSteps_MSEG3",
        "MSEG 3 Release steps",
        "MSEG 3 Release steps",
        0, 68, juce::NormalisableRange<float> (0.0f, 64.0f, 1.0f, 1.0f), 1.0f, floatToText, textToFloat, false, true, false, false, true);
    // Envelope 4; the block has the same order as before, which keeps the numbers 69 to 71
    // consecutive.
    engine.createAndAddParameter (&m_bMSEGPerVoice_MSEG4, tree, "m_bMSEGPerVoice_MSEG4",
        "MSEG 4 Seperate MSEG per voice or global",
        "MSEG 4 Seperate MSEG per voice or global",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // The switch has the shared number 0, as the beat index does; only the step counts are
    // numbered.
    engine.createAndAddParameter (&m_bMSEGSynch_MSEG4, tree, "m_bMSEGSynch_MSEG4",
        "MSEG 4 Sync to DAW timecode",
        "MSEG 4 Sync to DAW timecode",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // Needs at least 11 entries in timeBeatsNames, as in the other calls with this default.
    engine.createAndAddParameter (&m_uMSEGTimeBeats_MSEG4, tree, "m_uMSEGTimeBeats_MSEG4",
        "MSEG 4 Time in beats when synched to DAW",
        "Time (DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f, 1.0f), 10.0f, timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    // The upper limit of 64 is common to the three counts of all envelopes.
    engine.createAndAddParameter (&m_fAttackSteps_MSEG4, tree, "m_fAttackSteps_MSEG4",
        "MSEG 4 Attack steps of beats",
        "MSEG 4 Attack steps",
        0, 69, juce::NormalisableRange<float> (0.0f, 64.0f, 1.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // 70 is the number worked out by the rule at the first envelope.
    engine.createAndAddParameter (&m_fDecaySteps_MSEG4, tree, "m_fDecaySteps_MSEG4",
        "MSEG 4 Decay steps of beats",
        "MSEG 4 Decay steps",
        0, 70, juce::NormalisableRange<float> (0.0f, 64.0f, 1.0f, 1.0f), 1.0f, floatToText, textToFloat, false, true, false, false, true);
    // Modulating this value moves it in whole steps, because the interval of 1 belongs to the
    // range itself.
    engine.createAndAddParameter (&m_fReleaseSteps_MSEG4, tree, "m_fReleaseSteps_MSEG4",
        "MSEG 4 Release steps",
        "MSEG 4 Release steps",
        0, 71, juce::NormalisableRange<float> (0.0f, 64.0f, 1.0f, 1.0f), 1.0f, floatToText, textToFloat, false, true, false, false, true);
    // The last envelope. Its step counts, 72 to 74, end the run that began at 60; the sampler's
    // cents continue with 75.
    engine.createAndAddParameter (&m_bMSEGPerVoice_MSEG5, tree, "m_bMSEGPerVoice_MSEG5",
        "MSEG 5 Seperate MSEG per voice or global",
        "MSEG 5 Seperate MSEG per voice or global",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 1.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // Five such switches exist, one for each envelope, and no global one is registered here.
    engine.createAndAddParameter (&m_bMSEGSynch_MSEG5, tree, "m_bMSEGSynch_MSEG5",
        "MSEG 5 Sync to DAW timecode",
        "MSEG 5 Sync to DAW timecode",
        0, 0, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f, onOffToText, textToOnOff, false, true, true, false, true);
    // Stored even while the sync is off, so the choice is still there when it is switched on.
    engine.createAndAddParameter (&m_uMSEGTimeBeats_MSEG5, tree, "m_uMSEGTimeBeats_MSEG5",
        "MSEG 5 Time in beats when synched to DAW",
        "Time (DAW)",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f, 1.0f), 10.0f, timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    // 72 = 60 + 3 * 4.
    engine.createAndAddParameter (&m_fAttackSteps_MSEG5, tree, "m_fAttackSteps_MSEG5",
        "MSEG 5 Attack steps of beats",
        "MSEG 5 Attack steps",
        0, 72, juce::NormalisableRange<float> (0.0f, 64.0f, 1.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, true);
    // The default of 1 matches the other envelopes; the five blocks should be edited together.
    engine.createAndAddParameter (&m_fDecaySteps_MSEG5, tree, "m_fDecaySteps_MSEG5",
        "MSEG 5 Decay steps of beats",
        "MSEG 5 Decay steps",
        0, 73, juce::NormalisableRange<float> (0.0f, 64.0f, 1.0f, 1.0f), 1.0f, floatToText, textToFloat, false, true, false, false, true);
    // 74 is the highest step number; the release is the last of the three stages in each block.
    engine.createAndAddParameter (&m_fReleaseSteps_MSEG5, tree, "m_fReleaseSteps_MSEG5",
        "MSEG 5 Release steps",
        "MSEG 5 Release steps",
        0, 74, juce::NormalisableRange<float> (0.0f, 64.0f, 1.0f, 1.0f), 1.0f, floatToText, textToFloat, false, true, false, false, true);
    // Says that all 30 calls were made, not that the engine accepted them.
    return true;
}

bool CZIRKParamState::initWTFXParameters (juce::AudioProcessorValueTreeState& tree, CZIRKEffect& engine)
{
    // Adds the effect choice and amount for the four oscillator banks, then three grain settings
    // of the sampler. Here the four choices come first and the four amounts after them, not bank
    // by bank as in initParameters. The default is the first entry of wtfxTypeNames.
    engine.createAndAddParameter (&m_uWTFX_OscA, tree, "m_uWTFX_OscA",
        "OSC A Wavetable effect",
        "OSC A Wavetable effect",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (wtfxTypeNames.size() - 1), 1.0f, 1.0f), 0.0f, wtfxTypeToText, textToWtfxType, false, true, true, false, false);
    // The banks share one table of effects, so an index means the same effect in each bank, while
    // each bank keeps its own choice.
    engine.createAndAddParameter (&m_uWTFX_OscB, tree, "m_uWTFX_OscB",
        "OSC B Wavetable effect",
        "OSC B Wavetable effect",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (wtfxTypeNames.size() - 1), 1.0f, 1.0f), 0.0f, wtfxTypeToText, textToWtfxType, false, true, true, false, false);
    // Adding an effect at the end of the table keeps stored indices valid but changes their
    // normalised values, as with the other choices.
    engine.createAndAddParameter (&m_uWTFX_OscC, tree, "m_uWTFX_OscC",
        "OSC C Wavetable effect",
        "OSC C Wavetable effect",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (wtfxTypeNames.size() - 1), 1.0f, 1.0f), 0.0f, wtfxTypeToText, textToWtfxType, false, true, true, false, false);
    // The choices have the shared number 0; the unique numbers go to the amounts that follow.
    engine.createAndAddParameter (&m_uWTFX_OscD, tree, "m_uWTFX_OscD",
        "OSC D Wavetable effect",
        "OSC D Wavetable effect",
        0, 0, juce::NormalisableRange<float> (0.0f, (float) (wtfxTypeNames.size() - 1), 1.0f, 1.0f), 0.0f, wtfxTypeToText, textToWtfxType, false, true, true, false, false);
    // One amount serves whichever effect is chosen, so the same value of 0 to 100 takes on another
    // meaning when the effect changes. The numbers 199 to 202 go from bank A to bank D.
    engine.createAndAddParameter (&m_fWTFXVal_OscA, tree, "m_fWTFXVal_OscA",
        "OSC A Wavetable effect parameter value",
        "OSC A Wavetable effect parameter value",
        0, 199, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // Starts at 0 in all banks, and the value is kept when the effect is switched to another one.
    engine.createAndAddParameter (&m_fWTFXVal_OscB, tree, "m_fWTFXVal_OscB",
        "OSC B Wavetable effect parameter value",
        "OSC B Wavetable effect parameter value",
        0, 200, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // Linear and continuous, so automation of the amount has no steps of its own.
    engine.createAndAddParameter (&m_fWTFXVal_OscC, tree, "m_fWTFXVal_OscC",
        "OSC C Wavetable effect parameter value",
        "OSC C Wavetable effect parameter value",
        0, 201, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // 202 = 199 + 3, the last of the four amounts.
    engine.createAndAddParameter (&m_fWTFXVal_OscD, tree, "m_fWTFXVal_OscD",
        "OSC D Wavetable effect parameter value",
        "OSC D Wavetable effect parameter value",
        0, 202, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // The range starts at 1 and spans 100, so the value is never 0 and can be used as a divisor.
    // The skew of 0.99 is almost linear: half travel gives about 50.7 instead of 51. It has its
    // own pair of converters, so the text shown need not be the stored number.
    engine.createAndAddParameter (&m_fSamplerGrainInteronset, tree, "m_fSamplerGrainInteronset",
        "Sampler Grain inter-onset (ms)",
        "Sampler Grain inter-onset (ms)",
        0, 203, juce::NormalisableRange<float> (1.0f, 101.0f, 1e-05f, 0.99f), 1.0f, grainInteronsetToText, textToGrainInteronset, false, true, false, false, false);
    // One value controls the randomness of both onset and detune, as the text says, so the two
    // cannot be set apart. 0, the default, is the lower end.
    engine.createAndAddParameter (&m_fSamplerGrainRandom, tree, "m_fSamplerGrainRandom",
        "Sampler grain inter-onset and detune random",
        "Sampler grain inter-onset and detune random",
        0, 204, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // 205 is the highest of the unique numbers, so a new numbered parameter can continue from 206
    // without clashing with one registered here.
    engine.createAndAddParameter (&m_fSamplerGrainShape, tree, "m_fSamplerGrainShape",
        "Sampler Grain shape",
        "Sampler Grain shape",
        0, 205, juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 1.0f), 0.0f, floatToText, textToFloat, false, true, false, false, false);
    // As in the other init methods the result is constant, and it is reached once the eight bank
    // calls and three grain calls are done.
    return true;
}
