#include "nebulor/engine/ZIRKNameTables.h"

namespace
{
juce::StringArray makeMidiNoteNames()
{
    static const char* const pitch[] = { "c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b/h" };
    juce::StringArray names;
    for (int n = 0; n < 128; ++n)
        names.add (juce::String (pitch[n % 12]) + juce::String (n / 12 - 2));
    return names;
}
} // namespace

const juce::StringArray lfoWaveNames { "Sine", "Saw", "Triangle", "Pulse", "Noise", "Sawsine", "Sample&Hold" };

const juce::StringArray modMatrixSourceNames {
    "---", "Velocity", "AfterTouch", "ModWheel", "MSEG1Env", "MSEG2Env", "MSEG3Env", "MSEG4Env", "MSEG5Env",
    "LFO1", "LFO2", "LFO3", "LFO4", "LFO5", "StepSeq1", "StepSeq2", "StepSeq3",
    "CustomModulator1", "CustomModulator2", "CustomModulator3", "CustomModulator4",
    "KeyTrack", "InputWave", "InputEnvelope", "RandomDriftSlow", "RandomDriftFast",
    "MPETimbreMinMax", "MPETimbreMax", "MPETimbreMin"
};

const juce::StringArray oscRoutingNames { "---", "Filter1", "Filter2", "Filter3", "FXBus1", "FXBus2", "FXBus3", "Master" };
const juce::StringArray filter1RoutingNames { "---", "---", "Filter2", "Filter3", "FXBus1", "FXBus2", "FXBus3", "Master" };
const juce::StringArray filter2RoutingNames { "---", "---", "---", "Filter3", "FXBus1", "FXBus2", "FXBus3", "Master" };
const juce::StringArray filter3RoutingNames { "---", "---", "---", "---", "FXBus1", "FXBus2", "FXBus3", "Master" };
const juce::StringArray fxBusRoutingNames { "---", "FXBus2", "FXBus3", "Master" };
const juce::StringArray arpModeNames { "Poly", "Up", "Down", "UpDown" };

const juce::StringArray timeBeatsNames {
    "1/256", "1/128", "1/64", "1/32", "1/16", "1/9", "1/8", "1/4", "1/3", "1/2",
    "1", "3/2", "2", "3", "4", "8", "16", "32", "64"
};

const juce::StringArray noiseTypeNames { "White", "Pink", "Brown" };
const juce::StringArray msegNames { "MSEG1", "MSEG2", "MSEG3", "MSEG4", "MSEG5" };
const juce::StringArray msegNamesWithNone { "--", "MSEG1", "MSEG2", "MSEG3", "MSEG4", "MSEG5" };
const juce::StringArray polarityNames { "Unipolar", "Bipolar" };
const juce::StringArray polyModeNames { "Mono", "Poly4", "Poly16", "Poly32" };

const juce::StringArray wtfxTypeNames {
    "---", "Bend+", "Bend-", "Bend-/+", "Bloat+", "Bloat-", "Bloat-/+", "Dist", "HardSync", "HardSync/Wndw",
    "HardSync/Mix", "PWM", "FM", "FM/Wndw", "FM/Mix", "Flip", "Mirror", "Breed", "Breed/Wndw", "Breed/Mix",
    "Brew", "Brew/Wndw", "Brew/Mix", "Sincify", "Sincify/Wndw", "Sincify/Mix", "Crush", "Smooth", "Window",
    "FM-from-Next"
};

const juce::StringArray filterTypeNames {
    "DQF LPF 12", "DQF LPF 24", "DQF BRF 12", "DQF BPF 12", "DQF HPF 12", "DQF LDF 6", "DQF LDF 12",
    "DQF LDF 18", "DQF LDF 24", "DQF COMB", "DQF LPF 12 SINE WS", "DQF LPF 24 SINE WS", "DQF BRF 12 SINE WS",
    "DQF BPF 12 SINE WS", "DQF HPF 12 SINE WS", "DQF LDF 12 SINE WS", "DQF COMB SINE WS",
    "BQF LPF 6", "BQF HPF 6", "BQF BPF 6", "BQF ALLPASS 6", "BQF LOWSHELF 6", "BQF HIGHSHELF 6", "BQF NOTCH 6",
    "BQF PEAK 6", "BQF LPF 12", "BQF HPF 12", "BQF BPF 12", "BQF ALLPASS 12", "BQF LOWSHELF 12",
    "BQF HIGHSHELF 12", "BQF NOTCH 12", "BQF PEAK 12", "BQF LPF 18", "BQF HPF 18", "BQF BPF 18",
    "BQF ALLPASS 18", "BQF LOWSHELF 18", "BQF HIGHSHELF 18", "BQF NOTCH 18", "BQF PEAK 18",
    "LDF LPF 12", "LDF HPF 12", "LDF LPF 24", "LDF HPF 24", "LDF LPF 36", "LDF HPF 36", "LDF LPF 48",
    "LDF HPF 48", "SVF LPF 12", "SVF HPF 12", "SVF BPF 12", "SVF LPF 24", "SVF HPF 24", "SVF BPF 24",
    "SVF LPF 36", "SVF HPF 36", "SVF BPF 36", "COMB FILTER", "SCREAMFILTER", "KRG HPF 12", "KRG HPFSAT 12"
};

const juce::StringArray midiNoteNames = makeMidiNoteNames();

const juce::StringArray modMatrixDestinationNames {
    "---", "Pitch", "VoiceGain", "LFO1Frequency", "LFO2Frequency", "LFO3Frequency",
    "LFO4Frequency", "LFO5Frequency", "OscAGain", "OscAPan", "OscACents", "OscADetune",
    "OscASpread", "OscAPhase", "OscAWTPos", "OscAMorph", "OscBGain", "OscBPan",
    "OscBCents", "OscBDetune", "OscBSpread", "OscBPhase", "OscBWTPos", "OscBMorph",
    "OscCGain", "OscCPan", "OscCCents", "OscCDetune", "OscCSpread", "OscCPhase",
    "OscCWTPos", "OscCMorph", "OscDGain", "OscDPan", "OscDCents", "OscDDetune",
    "OscDSpread", "OscDPhase", "OscDWTPos", "OscDMorph", "MSEG1Attack", "MSEG1Decay",
    "MSEG1Sustain", "MSEG1Release", "MSEG2Attack", "MSEG2Decay", "MSEG2Sustain", "MSEG2Release",
    "MSEG3Attack", "MSEG3Decay", "MSEG3Sustain", "MSEG3Release", "MSEG4Attack", "MSEG4Decay",
    "MSEG4Sustain", "MSEG4Release", "MSEG5Attack", "MSEG5Decay", "MSEG5Sustain", "MSEG5Release",
    "MSEG1AttackSteps", "MSEG1DecaySteps", "MSEG1ReleaseSteps", "MSEG2AttackSteps", "MSEG2DecaySteps", "MSEG2ReleaseSteps",
    "MSEG3AttackSteps", "MSEG3DecaySteps", "MSEG3ReleaseSteps", "MSEG4AttackSteps", "MSEG4DecaySteps", "MSEG4ReleaseSteps",
    "MSEG5AttackSteps", "MSEG5DecaySteps", "MSEG5ReleaseSteps", "SamplerPitch", "SamplerGain", "SamplerPan",
    "SamplerLoopRange", "NoiseGain", "NoisePan", "NoiseLowCut", "NoiseHighCut", "NoiseResonance",
    "Filter1Mixin", "Filter1Drive", "Filter1Cutoff", "Filter1Resonance", "Filter1EnvMod", "Filter1Scale",
    "Filter1Gain", "Filter2Mixin", "Filter2Drive", "Filter2Cutoff", "Filter2Resonance", "Filter2EnvMod",
    "Filter2Scale", "Filter2Gain", "Filter3Mixin", "Filter3Drive", "Filter3Cutoff", "Filter3Resonance",
    "Filter3EnvMod", "Filter3Scale", "Filter3Gain", "ArpSpeed", "EQGain", "ChorusDryWet",
    "ChorusFrequency", "ChorusDepth", "ChorusGain", "PhaserDryWet", "PhaserWidth", "PhaserFeedback",
    "PhaserLFOFrequency", "PhaserGain", "FlangerDryWet", "FlangerDelay", "FlangerWidth", "FlangerFeedback",
    "FlangerLFOFrequency", "FlangerGain", "AtomizerDryWet", "AtomizerLowCut", "AtomizerHighCut", "AtomizerHarmonics",
    "AtomizerEmphasis", "AtomizerDephase", "AtomizerLFOFrequency", "AtomizerGain", "DistortionDryWet", "DistortionPreGain",
    "DistortionLowCut", "DistortionDrive", "DistortionFuzz", "DistortionGain", "BitcrushDryWet", "BitcrushLowCut",
    "BitcrushBitdepth", "BitcrushBitrate", "BitcrushJitter", "BitcrushGain", "CombDryWet", "CombFrequency",
    "CombLevel", "CombDrive", "CombGain", "FormantFilterDryWet", "FormantFilterFirstVowel", "FormantFilterSecondVowel",
    "FormantFilterMixVowels", "FormantFilterGain", "CompressorHighFreq", "CompressorLowFreq", "CompressorLowGain", "CompressorMidGain",
    "CompressorHighGain", "CompressorThresholdHighBand", "CompressorRatioHighBand", "CompressorThresholdMidBand", "CompressorRatioMidBand", "CompressorThresholdLowBand",
    "CompressorRatioLowBand", "LimiterDryWet", "LimiterThreshold", "LimiterRatio", "LimiterGain", "DelayDryWet",
    "DelayLowCut", "DelayHighCut", "DelayFeedback", "DelayGain", "ReverbDryWet", "ReverbLowcut",
    "ReverbHighcut", "ReverbPredelay", "ReverbSize", "ReverbFeedback", "ReverbDamping", "ReverbGain",
    "Fxbus1MonoFrequency", "Fxbus2MonoFrequency", "Fxbus3MonoFrequency", "ModMatrixValue1", "ModMatrixValue2", "ModMatrixValue3",
    "ModMatrixValue4", "ModMatrixValue5", "ModMatrixValue6", "ModMatrixValue7", "ModMatrixValue8", "ModMatrixValue9",
    "ModMatrixValue10", "ModMatrixValue11", "ModMatrixValue12", "ModMatrixValue13", "ModMatrixValue14", "ModMatrixValue15",
    "ModMatrixValue16", "OscAWTFXVal", "OscBWTFXVal", "OscCWTFXVal", "OscDWTFXVal", "SamplerGrainInteronset",
    "SamplerGrainRandom", "SamplerGrainShape", "WaveshaperDryWet", "WaveshaperPreGain", "WaveshaperLowCut", "WaveshaperHighCut",
    "WaveshaperDrive", "WaveshaperGain"
};
