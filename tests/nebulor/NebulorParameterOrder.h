/*
 * Supplies the expected parameter ids in the order a host sees them, so that tests can compare a
 * processor's list position by position. The irregular first run is written out as a table, while
 * two functions generate the later runs from their numbering patterns. In the full list the table
 * starts at index 0, the LFO run at 660 and the last run at 671, with the effect bus parameters
 * lying between and after them. Order is the whole content here: moving one id changes the
 * expected position of those behind it.
 */
#pragma once

// The host order of the engine's own parameters, shared by the in-process and the hosted tests.
#include <juce_core/juce_core.h>

namespace nebulororder
{
// Callers use this as the loop bound over the table below, whose own size is deduced from its
// strings. The two must change together: a larger number would read past the end of the array, and
// a smaller one would leave the last ids unchecked. It is also the index at which the first effect
// bus parameter follows, since indices start at 0.
constexpr int mainCount = 303;

// Creation order of the main builder's 303 parameters.
inline constexpr const char* mainBuilderIds[] = {
    "m_fMasterVolumedB", "m_fPortamento", "m_fMasterTune", "m_fWheelSensitivity",
    "m_fPitchMod", "m_fVoiceGain", "m_uPolyMode", "m_bLegatoMode",
    "m_fCustomModulator1", "m_fCustomModulator2", "m_fCustomModulator3", "m_fCustomModulator4",
    "m_bOscOnOff_OscA", "m_uOscRouting1_OscA", "m_uOscRouting2_OscA", "m_fOscDetune_OscA",
    "m_fOscGain_OscA", "m_fOscCents_OscA", "m_fOscWTPos_OscA", "m_fOscMorph_OscA",
    "m_fSpread_OscA", "m_iNumOscs_OscA", "m_iOscOct_OscA", "m_fOscPan_OscA",
    "m_fOscPhase_OscA", "m_bExciterOnOff_OscA", "m_bOscInverterOnOff_OscA", "m_bOscRetrigOnOff_OscA",
    "m_uVCAEnv_OscA", "m_bOscOnOff_OscB", "m_uOscRouting1_OscB", "m_uOscRouting2_OscB",
    "m_fOscDetune_OscB", "m_fOscGain_OscB", "m_fOscCents_OscB", "m_fOscWTPos_OscB",
    "m_fOscMorph_OscB", "m_fSpread_OscB", "m_iNumOscs_OscB", "m_iOscOct_OscB",
    "m_fOscPan_OscB", "m_fOscPhase_OscB", "m_bExciterOnOff_OscB", "m_bOscInverterOnOff_OscB",
    "m_bOscRetrigOnOff_OscB", "m_uVCAEnv_OscB", "m_bOscOnOff_OscC", "m_uOscRouting1_OscC",
    "m_uOscRouting2_OscC", "m_fOscDetune_OscC", "m_fOscGain_OscC", "m_fOscCents_OscC",
    "m_fOscWTPos_OscC", "m_fOscMorph_OscC", "m_fSpread_OscC", "m_iNumOscs_OscC",
    "m_iOscOct_OscC", "m_fOscPan_OscC", "m_fOscPhase_OscC", "m_bExciterOnOff_OscC",
    "m_bOscInverterOnOff_OscC", "m_bOscRetrigOnOff_OscC", "m_uVCAEnv_OscC", "m_bOscOnOff_OscD",
    "m_uOscRouting1_OscD", "m_uOscRouting2_OscD", "m_fOscDetune_OscD", "m_fOscGain_OscD",
    "m_fOscCents_OscD", "m_fOscWTPos_OscD", "m_fOscMorph_OscD", "m_fSpread_OscD",
    "m_iNumOscs_OscD", "m_iOscOct_OscD", "m_fOscPan_OscD", "m_fOscPhase_OscD",
    "m_bExciterOnOff_OscD", "m_bOscInverterOnOff_OscD", "m_bOscRetrigOnOff_OscD", "m_uVCAEnv_OscD",
    "m_bNoiseOnOff", "m_uNoiseRouting1", "m_uNoiseRouting2", "m_uNoiseType",
    "m_fNoiseGain", "m_fNoisePan", "m_fNoiseResonance", "m_uVCAEnv_Noise",
    "m_fNoiseLowCut", "m_fNoiseHighCut", "m_bSamplerOnOff", "m_uSamplerRouting1",
    "m_uSamplerRouting2", "m_fSamplerGain", "m_bSamplerKeytrack", "m_uSamplerRootKey",
    "m_fSamplerCents", "m_bSamplerLoop", "m_bSamplerLoopOnly", "m_bSamplerLoopPingpong",
    "m_fSamplerLoopRange", "m_bSamplerPoly", "m_fSamplerPan", "m_uVCAEnv_Sampler",
    "m_bOnOff_Filter1", "m_uFilterRouting_Filter1", "m_uFilterRouting2_Filter1", "m_uFilterType_Filter1",
    "m_fFilterCutoff_Filter1", "m_fFilterReso_Filter1", "m_fFilterDrive_Filter1", "m_fFilterDryWet_Filter1",
    "m_uVCFEnv_Filter1", "m_fVCFEnvMod_Filter1", "m_fFilterScale_Filter1", "m_fFilterGain_Filter1",
    "m_bOnOff_Filter2", "m_uFilterRouting_Filter2", "m_uFilterRouting2_Filter2", "m_uFilterType_Filter2",
    "m_fFilterCutoff_Filter2", "m_fFilterReso_Filter2", "m_fFilterDrive_Filter2", "m_fFilterDryWet_Filter2",
    "m_uVCFEnv_Filter2", "m_fVCFEnvMod_Filter2", "m_fFilterScale_Filter2", "m_fFilterGain_Filter2",
    "m_bOnOff_Filter3", "m_uFilterRouting_Filter3", "m_uFilterRouting2_Filter3", "m_uFilterType_Filter3",
    "m_fFilterCutoff_Filter3", "m_fFilterReso_Filter3", "m_fFilterDrive_Filter3", "m_fFilterDryWet_Filter3",
    "m_uVCFEnv_Filter3", "m_fVCFEnvMod_Filter3", "m_fFilterScale_Filter3", "m_fFilterGain_Filter3",
    "m_fLFOFreq_LFO1", "m_uLFOWave_LFO1", "m_uLFOPolarity_LFO1", "m_fLFORamp_LFO1",
    "m_fLFOPhase_LFO1", "m_bLFOPerVoice_LFO1", "m_bLFORetrigOnOff_LFO1", "m_bLFOSynch_LFO1",
    "m_uLFOTimeBeats_LFO1", "m_fLFOFreq_LFO2", "m_uLFOWave_LFO2", "m_uLFOPolarity_LFO2",
    "m_fLFORamp_LFO2", "m_fLFOPhase_LFO2", "m_bLFOPerVoice_LFO2", "m_bLFORetrigOnOff_LFO2",
    "m_bLFOSynch_LFO2", "m_uLFOTimeBeats_LFO2", "m_fLFOFreq_LFO3", "m_uLFOWave_LFO3",
    "m_uLFOPolarity_LFO3", "m_fLFORamp_LFO3", "m_fLFOPhase_LFO3", "m_bLFOPerVoice_LFO3",
    "m_bLFORetrigOnOff_LFO3", "m_bLFOSynch_LFO3", "m_uLFOTimeBeats_LFO3", "m_fLFOFreq_LFO4",
    "m_uLFOWave_LFO4", "m_uLFOPolarity_LFO4", "m_fLFORamp_LFO4", "m_fLFOPhase_LFO4",
    "m_bLFOPerVoice_LFO4", "m_bLFORetrigOnOff_LFO4", "m_bLFOSynch_LFO4", "m_uLFOTimeBeats_LFO4",
    "m_fLFOFreq_LFO5", "m_uLFOWave_LFO5", "m_uLFOPolarity_LFO5", "m_fLFORamp_LFO5",
    "m_fLFOPhase_LFO5", "m_bLFOPerVoice_LFO5", "m_bLFORetrigOnOff_LFO5", "m_bLFOSynch_LFO5",
    "m_uLFOTimeBeats_LFO5", "m_uMSEGPolarity_MSEG1", "m_fAttackTime_MSEG1", "m_fDecayTime_MSEG1",
    "m_fSustainLevel_MSEG1", "m_fReleaseTime_MSEG1", "m_uMSEGPolarity_MSEG2", "m_fAttackTime_MSEG2",
    "m_fDecayTime_MSEG2", "m_fSustainLevel_MSEG2", "m_fReleaseTime_MSEG2", "m_uMSEGPolarity_MSEG3",
    "m_fAttackTime_MSEG3", "m_fDecayTime_MSEG3", "m_fSustainLevel_MSEG3", "m_fReleaseTime_MSEG3",
    "m_uMSEGPolarity_MSEG4", "m_fAttackTime_MSEG4", "m_fDecayTime_MSEG4", "m_fSustainLevel_MSEG4",
    "m_fReleaseTime_MSEG4", "m_uMSEGPolarity_MSEG5", "m_fAttackTime_MSEG5", "m_fDecayTime_MSEG5",
    "m_fSustainLevel_MSEG5", "m_fReleaseTime_MSEG5", "m_fStepSeqSpeed_STEPSEQ1", "m_fGlide_STEPSEQ1",
    "m_fGate_STEPSEQ1", "m_bStepSeqSynch_STEPSEQ1", "m_uStepSeqTimeBeats_STEPSEQ1", "m_fStepSeqSpeed_STEPSEQ2",
    "m_fGlide_STEPSEQ2", "m_fGate_STEPSEQ2", "m_bStepSeqSynch_STEPSEQ2", "m_uStepSeqTimeBeats_STEPSEQ2",
    "m_fStepSeqSpeed_STEPSEQ3", "m_fGlide_STEPSEQ3", "m_fGate_STEPSEQ3", "m_bStepSeqSynch_STEPSEQ3",
    "m_uStepSeqTimeBeats_STEPSEQ3", "m_fARPSpeed", "m_uARPMode", "m_uARPTimeBeats",
    "m_bARPOnOff", "m_bARPSynch", "m_uModMatSrce1", "m_uModMatSrce2",
    "m_uModMatSrce3", "m_uModMatSrce4", "m_uModMatSrce5", "m_uModMatSrce6",
    "m_uModMatSrce7", "m_uModMatSrce8", "m_uModMatSrce9", "m_uModMatSrce10",
    "m_uModMatSrce11", "m_uModMatSrce12", "m_uModMatSrce13", "m_uModMatSrce14",
    "m_uModMatSrce15", "m_uModMatSrce16", "m_uModMatDest1", "m_uModMatDest2",
    "m_uModMatDest3", "m_uModMatDest4", "m_uModMatDest5", "m_uModMatDest6",
    "m_uModMatDest7", "m_uModMatDest8", "m_uModMatDest9", "m_uModMatDest10",
    "m_uModMatDest11", "m_uModMatDest12", "m_uModMatDest13", "m_uModMatDest14",
    "m_uModMatDest15", "m_uModMatDest16", "m_fModMatVal1", "m_fModMatVal2",
    "m_fModMatVal3", "m_fModMatVal4", "m_fModMatVal5", "m_fModMatVal6",
    "m_fModMatVal7", "m_fModMatVal8", "m_fModMatVal9", "m_fModMatVal10",
    "m_fModMatVal11", "m_fModMatVal12", "m_fModMatVal13", "m_fModMatVal14",
    "m_fModMatVal15", "m_fModMatVal16", "m_fModMatCurve1", "m_fModMatCurve2",
    "m_fModMatCurve3", "m_fModMatCurve4", "m_fModMatCurve5", "m_fModMatCurve6",
    "m_fModMatCurve7", "m_fModMatCurve8", "m_fModMatCurve9", "m_fModMatCurve10",
    "m_fModMatCurve11", "m_fModMatCurve12", "m_fModMatCurve13", "m_fModMatCurve14",
    "m_fModMatCurve15", "m_fModMatCurve16", "m_iWavWTPos", "m_iWTEditorZoom",
    "m_iWAVScale", "m_fMBMonoFrequency", "m_fMBMonoFrequency_Bus2", "m_fMBMonoFrequency_Bus3",
    "m_uFxBusRouting", "m_uFxBusRouting_Bus2", "m_uFxBusRouting_Bus3",
};

// Host positions 661 to 665 (0-based 660..): the LFO envelope choices.
inline juce::StringArray lfoEnvelopeIds()
{
    // Filled in host order, so entry i belongs at host index 660 + i. The start follows from the
    // blocks before it: 303 main parameters plus three buses of 119 make 660.
    juce::StringArray ids;
    // The numbers in the ids start at 1, as in the "_LFO1" ids of the table, so entry 0 is
    // m_uLFOMSEG_LFO1 and entry 4, at host index 664, is m_uLFOMSEG_LFO5.
    for (int n = 1; n <= 5; ++n)
        ids.add ("m_uLFOMSEG_LFO" + juce::String (n));
    return ids;
}

// Host positions 672 to 728: polarities, MSEG sync settings, wavetable effects and grain.
inline juce::StringArray laterBuilderIds()
{
    // The loops below append 16 + 30 + 4 + 4 + 3 = 57 ids, and entry i belongs at host index 671 +
    // i. Because position is all that counts, the loops cannot be reordered or merged without
    // changing what the list says.
    juce::StringArray ids;
    // Entries 0 to 15, host indices 671 to 686. The number follows the name directly, without an
    // underscore, like the other mod matrix ids in the table.
    for (int n = 1; n <= 16; ++n)
        ids.add ("m_uModMatPolarity" + juce::String (n));
    // The outer loop runs over the envelopes, so all six settings of MSEG 1 come before the first
    // of MSEG 2. Setting k (from 0) of envelope n is entry 16 + 6 * (n - 1) + k. For
    // m_uMSEGTimeBeats_MSEG5 that is 16 + 24 + 2 = 42, which is host index 713.
    for (int n = 1; n <= 5; ++n)
        for (auto* stem : { "m_bMSEGPerVoice", "m_bMSEGSynch", "m_uMSEGTimeBeats", "m_fAttackSteps",
                            "m_fDecaySteps", "m_fReleaseSteps" })
            ids.add (juce::String (stem) + "_MSEG" + juce::String (n));
    // Entries 46 to 49, host indices 717 to 720: the effect choice of all four oscillators. The
    // stem is made a juce::String first because two plain character pointers cannot be added.
    for (auto* x : { "A", "B", "C", "D" })
        ids.add (juce::String ("m_uWTFX_Osc") + x);
    // A second loop, not a second line in the first one, since the four values follow the four
    // choices as a group. They are entries 50 to 53, host indices 721 to 724; a joint loop would
    // interleave them.
    for (auto* x : { "A", "B", "C", "D" })
        ids.add (juce::String ("m_fWTFXVal_Osc") + x);
    // The last three entries, 54 to 56, end this run at host index 727. The effect buses'
    // compatibility parameters start right behind it at 728.
    ids.addArray ({ "m_fSamplerGrainInteronset", "m_fSamplerGrainRandom", "m_fSamplerGrainShape" });
    return ids;
}
} // namespace nebulororder
