/*
 * These tests compare the parameters of fourteen effects on three buses with a written table of
 * ids, names, ranges, defaults, modulation destinations and creation stages. The table holds bus 1
 * ids, and a suffix helper turns them into those of the other two buses. One test checks each
 * parameter against its row, and another derives the host's expected parameter order from the same
 * rows. The remaining tests check text conversion and on/off switching with values of their own.
 * All of them share one processor, built once for the suite, so a value changed in one test is
 * still there for the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "nebulor/effects/CZIRKFXBus.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
// When the effect creates the parameter: in init, in the later-added stage, or in the last stage.
enum Stage { first, later, last };

// Expected facts of one parameter. The table fills the fields by position, so moving or inserting
// a field shifts the values of every row; a new one belongs at the end with a default, as stage
// has.
struct Row
{
    // The parameter's position in the list its effect returns, counted from 0 for each effect. The
    // table test checks it against the row's own index, which catches a row that was dropped or
    // put in the wrong place.
    int key;
    // The bus 1 form of the id; busSuffix supplies the ending for the other buses.
    const char* id;
    // Written in full here although the parameter's name holds only its beginning: the test adds
    // the bus prefix and cuts the result to 31 characters before comparing.
    const char* description;
    const char* label;
    // Range in the parameter's own units. An interval of 0 means no steps, and a skew of 1 is
    // linear; a skew of 0.3 gives the low values more of the control's travel, as for the cut
    // frequencies from 50 to 18000.
    float start, end, interval, skew;
    // In the same units as start and end, not the 0 to 1 value the host sees; the test converts
    // the parameter's default before comparing.
    float defaultValue;
    // Modulation destination index on bus 1, or 0 when the parameter is not a destination. It
    // can't be worked out from the key: the comb filter's drive has key 3 and index 145, its level
    // key 4 and index 144.
    int destination;
    // What isDiscrete() has to return. It does not follow from the interval: the phaser's LFO
    // waveform moves in steps of 1 and is still expected to be continuous, while its sync switch,
    // also with steps of 1, is discrete.
    bool discrete;
    // Rows that leave this out belong to the first stage; the delay and reverb highcuts name the
    // later one, and the waveshaper's rows the last.
    Stage stage = first;
};

// One effect with its parameters, the same for every bus apart from the id suffix, the bus number
// in the names and the destinations.
struct EffectFacts
{
    // The index passed to getEffect. The entries stand in this order, and stageIds depends on that
    // to build the host order.
    int number;
    const char* name;
    // Without a bus suffix, and equal to the id of the effect's row 0.
    const char* onOffId;
    std::vector<Row> rows; // in key order
};

constexpr bool D = true, C = false; // discrete / continuous

// Built on the first call and then shared by reference, so loops may call it repeatedly without
// copying the rows. The order of effects and rows is itself test data: stageIds reads the expected
// host order from it, so sorting the table differently would break that test.
const std::vector<EffectFacts>& effectFacts()
{
    // To read a row, take the EQ's last one: key 9, id, description and label, then range 0 to
    // 200, interval 0, skew 1, default 100, destination 106, continuous, first stage. Adding or
    // removing a row also means changing the stage counts in the host order test.
    static const std::vector<EffectFacts> facts {
        { 0, "EQUALIZER", "m_bEQOnOff", {
            { 0, "m_bEQOnOff", "EQ on / off", "On", 0, 1, 1, 1, 0, 0, D },
            { 1, "m_fEQ1", "EQ low shelf", "Low", -20, 20, 0, 1, 0, 0, C },
            { 2, "m_fEQ2", "EQ notch at +/- 250hz", "250hz", -20, 20, 0, 1, 0, 0, C },
            { 3, "m_fEQ3", "EQ notch at +/- 500hz", "500hz", -20, 20, 0, 1, 0, 0, C },
            { 4, "m_fEQ4", "EQ notch at +/- 1kHz", "1kHz", -20, 20, 0, 1, 0, 0, C },
            { 5, "m_fEQ5", "EQ notch at +/- 2kHz", "2kHz", -20, 20, 0, 1, 0, 0, C },
            { 6, "m_fEQ6", "EQ notch at +/- 4kHz", "4kHz", -20, 20, 0, 1, 0, 0, C },
            { 7, "m_fEQ7", "EQ notch at +/- 8kHz", "8kHz", -20, 20, 0, 1, 0, 0, C },
            { 8, "m_fEQ8", "EQ high shelf", "High", -20, 20, 0, 1, 0, 0, C },
            { 9, "m_fEQGain", "EQ output gain", "Gain", 0, 200, 0, 1, 100, 106, C } } },
        { 1, "CHORUS", "m_bChorusOnOff", {
            { 0, "m_bChorusOnOff", "Chrorus effect on / off", "On", 0, 1, 1, 1, 0, 0, D },
            { 1, "m_fChorusDryWet", "Chorus dry / wet (no effect - full effect)", "DryWet", 0, 100, 0, 1, 100, 107, C },
            { 2, "m_fChorusDepth", "Chorus depth", "Depth", 0, 100, 0, 1, 100, 109, C },
            { 3, "m_bChorusSynch", "Chorus sync to DAW", "Sync", 0, 1, 1, 1, 0, 0, D },
            { 4, "m_uChorusTimeBeats", "Chorus time in beats when synced to DAW", "DAW", 0, 18, 1, 1, 10, 0, D },
            { 5, "m_fChorusRate_hz", "Chorus frequency in hz (is spread amog the 6 chorus oscillators - left, mid, right in stereo)",
              "Frequency", 0, 10, 0.0001f, 0.3f, 0.1f, 108, C },
            { 6, "m_fChorusGain", "Chorus output gain", "Gain", 0, 200, 0, 1, 100, 110, C } } },
        { 2, "PHASER", "m_bPhaserOnOff", {
            { 0, "m_bPhaserOnOff", "Phaser on / off", "On", 0, 1, 1, 1, 0, 0, D },
            { 1, "m_fPhaserDryWet", "Phaser filter mix in (dry - wet)", "DryWet", 0, 100, 0, 1, 100, 111, C },
            { 2, "m_fPhaserWidth", "Phaser width", "Width", 50, 3000, 0, 1, 1000, 112, C },
            { 3, "m_fPhaserFeedback", "Phase feedback", "Feedback", 0, 0.9f, 0, 1, 0.7f, 113, C },
            { 4, "m_fPhaserMinFrequency", "Phaser min. frequency (Hz)", "Minfreq", 50, 1000, 0, 1, 80, 0, C },
            { 5, "m_uPhaserLFOWave", "Phaser LFO waveform", "LFOWave", 0, 6, 1, 1, 0, 0, C },
            { 6, "m_bPhaserSynch", "Phaser sync to DAW", "Sync", 0, 1, 1, 1, 0, 0, D },
            { 7, "m_uPhaserTimeBeats", "Phaser time in beats when synced to DAW", "DAW", 0, 18, 1, 1, 10, 0, D },
            { 8, "m_fPhaserLFOFreq", "Phaser LFO frequency (Hz)", "Frequency", 0, 2, 0, 1, 1, 114, C },
            { 9, "m_fPhaserGain", "Phaser output gain", "Gain", 0, 200, 0, 1, 100, 115, C } } },
        { 3, "FLANGER", "m_bFlangerOnOff", {
            { 0, "m_bFlangerOnOff", "Flanger on / off", "On", 0, 1, 1, 1, 0, 0, D },
            { 1, "m_fFlangerDryWet", "Flanger mix in (dry - wet)", "DryWet", 0, 100, 0, 1, 100, 116, C },
            { 2, "m_fFlangerDelay", "Flanger delay (ms)", "Delay", 1, 20, 0, 1, 2.5f, 117, C },
            { 3, "m_fFlangerWidth", "Flanger width", "Width", 1, 20, 0, 1, 10, 118, C },
            { 4, "m_fFlangerFeedback", "Flanger feedback", "Feedback", 0, 0.5f, 0, 1, 0, 119, C },
            { 5, "m_uFlangerLFOWave", "Flanger LFO waveform", "LFOWave", 0, 6, 1, 1, 0, 0, C },
            { 6, "m_bFlangerSynch", "Synch flanger to DAW", "Sync", 0, 1, 1, 1, 0, 0, D },
            { 7, "m_uFlangerTimeBeats", "Flanger time in beats when synched to DAW", "DAW", 0, 18, 1, 1, 10, 0, D },
            { 8, "m_fFlangerLFOFreq", "Flanger LFO frequency (Hz)", "Frequency", 0.05f, 2, 0, 1, 0.2f, 120, C },
            { 9, "m_fFlangerGain", "Flanger output gain", "Gain", 0, 200, 0, 1, 100, 121, C } } },
        { 4, "ATOMIZER", "m_bAtomizerOnOff", {
            { 0, "m_bAtomizerOnOff", "Atomizer effect on / off", "On", 0, 1, 1, 1, 0, 0, D },
            { 1, "m_fAtomizerDryWet", "Atomizer filter mix in (dry - wet)", "DryWet", 0, 100, 0, 1, 100, 122, C },
            { 2, "m_fAtomizerLowcut", "Atomizer lowcut", "Lowcut", 0, 100, 0, 1, 0, 123, C },
            { 3, "m_fAtomizerHighcut", "Atomizer highcut", "Hicut", 0, 100, 0, 1, 100, 124, C },
            { 4, "m_fAtomizerHarmonics", "Atomizer harmonics", "Harmonics", 0, 100, 0, 1, 0, 125, C },
            { 5, "m_fAtomizerEmphasis", "Atomizer emphasis", "Emphasis", 0, 100, 0, 1, 0, 126, C },
            { 6, "m_fAtomizerDephase", "Atomizer dephase", "Dephase", 0, 100, 0, 1, 0, 127, C },
            { 7, "m_uAtomizerLFOWave", "Atomizer LFO waveform", "LFOwave", 0, 6, 1, 1, 0, 0, C },
            { 8, "m_bAtomizerSynch", "Atomizer sync to DAW", "Sync", 0, 1, 1, 1, 0, 0, D },
            { 9, "m_uAtomizerTimeBeats", "Atomizer time in beats when synced to DAW", "DAW", 0, 18, 1, 1, 10, 0, D },
            { 10, "m_fAtomizerLFOFreq", "Atomizer LFO frequency (Hz)", "Frequency", 0, 20, 0, 1, 1, 128, C },
            { 11, "m_fAtomizerGain", "Atomizer output gain", "Gain", 0, 200, 0, 1, 100, 129, C } } },
        { 5, "DISTORTION", "m_bDistortionOnOff", {
            { 0, "m_bDistortionOnOff", "Distortion effect on / off", "On", 0, 1, 1, 1, 0, 0, D },
            { 1, "m_fDistDryWet", "Distortion dry / wet (no effect - full effect)", "DryWet", 0, 100, 0, 1, 10, 130, C },
            { 2, "m_fDistPreGain", "Distortion pre-gain", "PreGain", 0, 200, 0, 1, 100, 131, C },
            { 3, "m_fDistLowcut", "Distortion lowcut frequency", "Lowcut", 50, 18000, 0.001f, 0.3f, 50, 132, C },
            { 4, "m_fDistDrive", "Distortion drive (pre gain before waveshaping)", "Drive", 0, 100, 0, 1, 30, 133, C },
            { 5, "m_fDistFuzz", "Distortion fuzz level", "Fuzz", 0, 100, 0, 1, 10, 134, C },
            { 6, "m_fDistGain", "Distortion output gain", "Gain", 0, 200, 0, 1, 100, 135, C } } },
        { 6, "BITCRUSH", "m_bBitcrushOnOff", {
            { 0, "m_bBitcrushOnOff", "Bitcrush effect on / off", "On", 0, 1, 1, 1, 0, 0, D },
            { 1, "m_fBitcrushDryWet", "Bitcrush dry / wet (no effect - full effect)", "DryWet", 0, 100, 0, 1, 60, 136, C },
            { 2, "m_fBitcrushLowcut", "Bitcrush lowcut frequency", "Lowcut", 5, 18000, 0.001f, 0.3f, 50, 137, C },
            { 3, "m_fBitcrushBitdepth", "Bitcrush bitdepth", "Bitdepth", 2.6f, 32, 0.001f, 0.3f, 4, 138, C },
            { 4, "m_fBitcrushBitrate", "Bitcrush bitrate", "Bitrate", 0, 100, 1, 3.8f, 100, 139, D },
            { 5, "m_fBitcrushJitter", "Bitcrush jitter", "Jitter", 0, 100, 0, 1, 0, 140, C },
            { 6, "m_fBitcrushGain", "Bitcrush output gain", "Gain", 0, 200, 0, 1, 100, 141, C } } },
        { 7, "COMB FILTER", "m_bCombOnOff", {
            { 0, "m_bCombOnOff", "Comb filter on / off (chain effect, not per vocie)", "On", 0, 1, 1, 1, 0, 0, D },
            { 1, "m_fCombDryWet", "Comb filter mix in (dry - wet)", "DryWet", 0, 100, 0, 1, 100, 142, C },
            { 2, "m_fCombFrequOffset", "Comb frequency (Hz)", "Frequency", 40, 18000, 0.001f, 0.3f, 440, 143, C },
            { 3, "m_fCombDrive", "Comb filter drive in dB - pre gain (0 - full, >0 overdrive)", "Drive", -20, 20, 0, 1, 0, 145, C },
            { 4, "m_fCombLevel", "Comb filter level", "Level", 0, 100, 0, 1, 95, 144, C },
            { 5, "m_fCombGain", "Comb filter output gain", "Gain", 0, 200, 0, 1, 100, 146, C } } },
        { 8, "FORMANT FILTER", "m_bFormantOnOff", {
            { 0, "m_bFormantOnOff", "Formant filter on / off", "On", 0, 1, 1, 1, 0, 0, D },
            { 1, "m_fFormantDryWet", "Formant filter dry wet", "DryWet", 0, 100, 0, 1, 100, 147, C },
            { 2, "m_fFormantVowelOne", "Formant filter first formant vowel", "Vowel1", 0, 4, 1, 1, 0, 148, C },
            { 3, "m_fFormantVowelTwo", "Formant filter second formant vowel", "Vowel2", 0, 4, 1, 1, 0, 149, C },
            { 4, "m_fFormantVowelMix", "Formant filter vowel mix", "Mix", 0, 100, 0, 1, 0, 150, C },
            { 5, "m_fFormantGain", "Formant filter gain", "Gain", 0, 200, 0, 1, 100, 151, C } } },
        { 9, "COMPRESSOR", "m_bMBCompOffOn", {
            { 0, "m_bMBCompOffOn", "Compressor on / off", "On", 0, 1, 1, 1, 0, 0, D },
            { 1, "m_fMBCompFcLow", "Compressor low band cut frequency (hz)", "Lo(Hz)", 50, 4000, 0, 1, 1500, 153, C },
            { 2, "m_fMBCompFcHigh", "Compressor high band cut frequency (hz)", "Hi(Hz)", 5000, 10000, 0, 1, 6700, 152, C },
            { 3, "m_fMBCompThresholdLB", "Compressor threshold low band (dB)", "Thres", -60, -0.0001f, 0, 1, -40, 161, C },
            { 4, "m_fMBCompRatioLB", "Compressor ratio low band (:1)", "Ratio", 1, 100, 0.000001f, 0.3f, 40, 162, C },
            { 5, "m_fMBCompAttackLB", "Attack low band (ms)", "Atk", 0.1f, 80, 0, 1, 4, 0, C },
            { 6, "m_fMBCompReleaseLB", "Release low band (ms)", "Rel", 0.1f, 1000, 0, 1, 4, 0, C },
            { 7, "m_fMBCompGainLB", "Compressor gain low band (dB)", "LowGain", 0, 40, 0, 1, 14, 154, C },
            { 8, "m_fMBCompThresholdMB", "Compressor threshold mid band (dB)", "Thres", -60, -0.0001f, 0, 1, -10, 159, C },
            { 9, "m_fMBCompRatioMB", "Compressor ratio mid band (:1)", "Ratio", 1, 100, 0.000001f, 0.3f, 25, 160, C },
            { 10, "m_fMBCompAttackMB", "Attack mid band (ms)", "Atk", 0.1f, 80, 0, 1, 4, 0, C },
            { 11, "m_fMBCompReleaseMB", "Release mid band (ms)", "Rel", 0.1f, 1000, 0, 1, 4, 0, C },
            { 12, "m_fMBCompGainMB", "Compressor gain mid band (dB)", "MidGain", 0, 40, 0, 1, 8, 155, C },
            { 13, "m_fMBCompThresholdHB", "Compressor threshold high band (dB)", "Thres", -60, -0.0001f, 0, 1, -40, 157, C },
            { 14, "m_fMBCompRatioHB", "Compressor ratio high band (:1)", "Ratio", 1, 100, 0.000001f, 0.3f, 55, 158, C },
            { 15, "m_fMBCompAttackHB", "Attack high band (ms)", "Atk", 0.1f, 80, 0, 1, 4, 0, C },
            { 16, "m_fMBCompReleaseHB", "Release high band (ms)", "Rel", 0.1f, 1000, 0, 1, 4, 0, C },
            { 17, "m_fMBCompGainHB", "Compressor gain high band (dB)", "HighGain", 0, 40, 0, 1, 10, 156, C } } },
        { 10, "LIMITER / GATE", "m_bLimiterOffOn", {
            { 0, "m_bLimiterOffOn", "Limiter on / off", "On", 0, 1, 1, 1, 0, 0, D },
            { 1, "m_fLimiterDryWet", "Limiter dry / wet (no effect - full effect)", "DryWet", 0, 100, 0, 1, 100, 163, C },
            { 2, "m_uLimiterMode", "Limiter mode", "Mode", 0, 1, 1, 1, 0, 0, D },
            { 3, "m_fLimiterThreshold", "Limiter threshold (dB)", "Threshold", -60, 0, 0, 1, -24, 164, C },
            { 4, "m_fLimiterRatio", "Limiter ratio", "Ratio :1", 1, 100, 0, 1, 50, 165, C },
            { 5, "m_fLimiterAttack", "Limiter attack (ms)", "Attack", 0.1f, 100, 0, 1, 2, 0, C },
            { 6, "m_fLimiterRelease", "Limiter release (ms)", "Release", 10, 1000, 0, 1, 300, 0, C },
            { 7, "m_fLimiterMakeupGain", "Limiter makeup gain (dB)", "Gain", -12, 12, 0, 1, 0, 166, C } } },
        { 11, "STEREO DELAY", "m_bDelayOnOff", {
            { 0, "m_bDelayOnOff", "Delay on / off", "On", 0, 1, 1, 1, 0, 0, D },
            { 1, "m_fDelayWet", "Delay dry / wet (no effect - full effect)", "DryWet", 0, 100, 0, 1, 20, 167, C },
            { 2, "m_uDelayMode", "Delay mode", "Mode", 0, 2, 1, 1, 0, 0, D },
            { 3, "m_fDelayLowcut", "Delay lowcut frequency", "Lowcut", 50, 18000, 0.001f, 0.3f, 50, 168, C },
            { 4, "m_fDelayHighcut", "Delay highcut frequency", "Highcut", 50, 18000, 0.001f, 0.3f, 18000, 169, C, later },
            { 5, "m_fDelayFeedback", "Delay feedback", "Feedback", 0, 100, 0, 1, 40, 170, C },
            { 6, "m_bDelaySynch", "Delay sync to DAW", "Sync", 0, 1, 1, 1, 0, 0, D },
            { 7, "m_uDelayTimeBeats", "Delay time in beats when synced to DAW", "DAW", 0, 18, 1, 1, 10, 0, D },
            { 8, "m_fDelayTime", "Delay time in ms", "Time", 0, 5000, 0, 1, 300, 0, C },
            { 9, "m_fDelayGain", "Delay output gain", "Gain", 0, 200, 0, 1, 100, 171, C } } },
        { 12, "REVERB", "m_bReverbOnOff", {
            { 0, "m_bReverbOnOff", "Reverb on / off", "On", 0, 1, 1, 1, 0, 0, D },
            { 1, "m_fReverbDryWet", "Reverb dry / wet (no effect - full effect)", "DryWet", 0, 100, 0, 1, 10, 172, C },
            { 2, "m_uReverbMode", "Mode", "Mode", 0, 1, 1, 1, 1, 0, D },
            { 3, "m_fReverbLowcut", "Reverb lowcut frequency", "Lowcut", 50, 18000, 0.001f, 0.3f, 100, 173, C },
            { 4, "m_fReverbHighcut", "Reverb highcut frequency", "Highcut", 50, 18000, 0.001f, 0.3f, 18000, 174, C, later },
            { 5, "m_fReverbPredelay", "Reverb predelay (ms)", "Predelay", 0, 1000, 0, 1, 100, 175, C },
            { 6, "m_fReverbSize", "Reverb size - 0 is small room , 100 is plate / cathedral", "Size", 0, 100, 0, 1, 100, 176, C },
            { 7, "m_fReverbDamping", "Reverb damping", "Damping", 0, 100, 0, 1, 10, 178, C },
            { 8, "m_fReverbFeedback", "Reverb feedback", "Feedback", 0, 5000, 0, 1, 2000, 177, C },
            { 9, "m_fReverbGain", "Reverb output gain", "Gain", 0, 200, 0, 1, 100, 179, C } } },
        { 13, "WAVESHAPER", "m_bWaveshaperOnOff", {
            { 0, "m_bWaveshaperOnOff", "Waveshaper effect on / off", "On", 0, 1, 1, 1, 0, 0, D, last },
            { 1, "m_fWaveshaperDryWet", "Waveshaper dry / wet (no effect - full effect)", "DryWet", 0, 100, 0, 1, 10, 206, C, last },
            { 2, "m_uWaveshaperType", "Waveshaper type", "Type", 0, 3, 1, 1, 0, 0, C, last },
            { 3, "m_fWaveshaperPreGain", "Waveshaper pre-gain", "PreGain", 0, 200, 0, 1, 100, 207, C, last },
            { 4, "m_fWaveshaperLowcut", "Waveshaper lowcut frequency", "Lowcut", 50, 18000, 0.001f, 0.3f, 50, 208, C, last },
            { 5, "m_fWaveshaperHighcut", "Waveshaper highcut frequency", "Highcut", 50, 18000, 0.001f, 0.3f, 18000, 209, C, last },
            { 6, "m_uWaveshaperPrePostEq", "Waveshaper pre / post EQ", "EQ", 0, 1, 1, 1, 0, 0, C, last },
            { 7, "m_fWaveshaperDrive", "Waveshaper drive (pre gain before waveshaping)", "Drive", 0, 100, 0, 1, 30, 210, C, last },
            { 8, "m_fWaveshaperGain", "Waveshaper output gain", "Gain", 0, 200, 0, 1, 100, 211, C, last } } },
    };
    return facts;
}

// Takes the bus counted from 0 but writes it counted from 1: bus 0 gives an empty string, bus 1
// "_bus2" and bus 2 "_bus3". The first bus's ids therefore carry no number at all.
juce::String busSuffix (int bus) { return bus == 0 ? juce::String() : "_bus" + juce::String (bus + 1); }

// Ids in the order the bus creates them in one stage: effects in number order, rows in key order.
juce::StringArray stageIds (int bus, Stage stage)
{
    juce::StringArray ids;
    // The nested loops make the order: a row of another stage is skipped without disturbing its
    // neighbours. For bus index 1 and the later stage this leaves m_fDelayHighcut_bus2 followed by
    // m_fReverbHighcut_bus2.
    for (auto& effect : effectFacts())
        for (auto& row : effect.rows)
            if (row.stage == stage)
                ids.add (row.id + busSuffix (bus));
    return ids;
}

// Holds the processor in a static member because building one for each test would repeat the whole
// instrument. The price is shared state: a test that changes a parameter has to put it back, as
// the on/off test does at its end.
struct EffectParameters : ::testing::Test
{
    static void SetUpTestSuite() { processor = std::make_unique<ZIRKAudioProcessor>(); }
    // Destroys the processor when the suite ends, while the program is still running, instead of
    // leaving it to the destruction of statics after main.
    static void TearDownTestSuite() { processor.reset(); }

    // The index counts from 0, so bus (2) is the one whose ids end in "_bus3". The reference is
    // usable only while the suite's processor exists.
    static CZIRKFXBus& bus (int index) { return processor->getEngine().getFXBus (index); }

    // Looks the parameter up by its full id, suffix included. An unknown id gives null, which is
    // why the conversion tests assert on the result before using it.
    static juce::RangedAudioParameter* parameter (const juce::String& id)
    {
        return processor->getParameterTree().getParameter (id);
    }

    // Ids in the order of the processor's own parameter list, which is the order a host sees.
    // Parameters without a range type are left out, so a position in this list need not equal the
    // host's parameter index.
    static juce::StringArray hostOrder()
    {
        juce::StringArray ids;
        for (auto* p : processor->getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                ids.add (ranged->getParameterID());
        return ids;
    }

    static inline std::unique_ptr<ZIRKAudioProcessor> processor;
};
} // namespace

// Walks bus, effect and row. The ASSERT checks guard a pointer, an index or an iterator used
// afterwards and end the whole test; the EXPECT checks let it go on, so one run can report several
// wrong fields.
TEST_F (EffectParameters, EveryEffectOnEveryBusMatchesItsTable)
{
    const auto& destinations = processor->getParameterIdToModDestination();

    for (int b = 0; b < 3; ++b)
    {
        for (auto& facts : effectFacts())
        {
            // Adds the bus and effect to any failure message below; the row's own trace adds the
            // id. Without them a failed comparison in this triple loop would not tell which
            // parameter it was about.
            SCOPED_TRACE (juce::String ("bus ") + juce::String (b + 1) + " " + facts.name);
            auto* effect = bus (b).getEffect (facts.number);
            ASSERT_NE (effect, nullptr);
            EXPECT_EQ (effect->getEffectName(), facts.name);
            EXPECT_EQ (effect->getBusNumber(), b);
            EXPECT_EQ (effect->getOnOffParameterId(), facts.onOffId + busSuffix (b));

            const auto parameters = effect->getParameters();
            // Has to come before the row loop, which uses the table's index on the effect's list.
            ASSERT_EQ ((size_t) parameters.size(), facts.rows.size());

            for (size_t i = 0; i < facts.rows.size(); ++i)
            {
                const auto& row = facts.rows[i];
                const auto id = row.id + busSuffix (b);
                SCOPED_TRACE (id);
                auto* p = parameters[(int) i];
                ASSERT_NE (p, nullptr);
                EXPECT_EQ (row.key, (int) i);
                EXPECT_EQ (p->getParameterID(), id);
                // Compares pointers, not contents: the effect must hold the very object registered
                // in the tree, otherwise a change made by the host would not reach the one the
                // effect has.
                EXPECT_EQ (p, parameter (id));

                // The prefix "FXBUS 1 " takes 8 of the 31 characters and leaves 23 for the
                // description, so the chorus mix is expected as "FXBUS 1 Chorus dry / wet (no ef".
                const auto name = ("FXBUS " + juce::String (b + 1) + " " + row.description).substring (0, 31);
                // The limit of 100 is longer than any expected name, so a cut seen here is in the
                // stored name and was not made by this call.
                EXPECT_EQ (p->getName (100), name);
                EXPECT_EQ (p->getLabel(), row.label);

                const auto& range = p->getNormalisableRange();
                EXPECT_FLOAT_EQ (range.start, row.start);
                EXPECT_FLOAT_EQ (range.end, row.end);
                EXPECT_FLOAT_EQ (range.interval, row.interval);
                EXPECT_FLOAT_EQ (range.skew, row.skew);
                // The default is stored as 0 to 1, and converting it back loses some float
                // precision. The tolerance grows with the value: 0.0001 for defaults up to 1 in
                // size, but 1.8 for a highcut of 18000.
                EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue,
                             1.0e-4f * juce::jmax (1.0f, std::abs (row.defaultValue)));

                EXPECT_EQ (p->isDiscrete(), row.discrete);
                EXPECT_TRUE (p->isAutomatable());
                EXPECT_FALSE (p->isMetaParameter());
                // Holds for the on/off switches too: they are expected as discrete parameters from
                // 0 to 1 in steps of 1, not as boolean ones.
                EXPECT_FALSE (p->isBoolean());

                // Only bus 1 parameters are modulation destinations.
                auto found = destinations.find (id);
                // Ids of buses 2 and 3 must be in the map as well, with the value 0. m_fEQGain
                // maps to 106, m_fEQGain_bus2 to 0; a missing entry fails even where no
                // destination is expected.
                ASSERT_NE (found, destinations.end());
                EXPECT_EQ (found->second, b == 0 ? row.destination : 0);
            }
        }
    }
}

// Hosts may address parameters by position, so the order is checked as strictly as the ids. Each
// stage must form an unbroken run, but other parameters may stand between the runs.
TEST_F (EffectParameters, EachStageOfEachBusStandsTogetherInTheHostOrder)
{
    const auto host = hostOrder();

    // One contiguous run per stage, bus 1 then bus 2 then bus 3.
    for (auto stage : { first, later, last })
    {
        // The stage's ids for all three buses in one list: 357 for the first stage, 6 for the
        // later one and 27 for the last.
        juce::StringArray expected;
        for (int b = 0; b < 3; ++b)
            expected.addArray (stageIds (b, stage));

        // Only the first id is searched for; the rest must follow it directly. A missing id gives
        // -1, which the next check stops before it is used as an offset.
        const int start = host.indexOf (expected[0]);
        ASSERT_GE (start, 0) << (int) stage;
        // Makes sure the whole run fits in the host's list before the loop compares it position by
        // position.
        ASSERT_LE (start + expected.size(), host.size());
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ (host[start + i], expected[i]) << "stage " << (int) stage << " position " << i;
    }

    // Fixed counts for one bus, 130 in all. The comparison above takes its expectation from the
    // table, so these numbers also notice a change to the table itself.
    EXPECT_EQ (stageIds (0, first).size(), 119);
    EXPECT_EQ (stageIds (0, later).size(), 2);
    EXPECT_EQ (stageIds (0, last).size(), 9);
    // The waveshapers' nine per bus close the processor's own list.
    EXPECT_EQ (host[host.size() - 1], "m_fWaveshaperGain_bus3");
}

// Covers the text functions behind the parameters: switches, note lengths, waveforms, modes, and
// numbers with and without a unit. The cases use different buses, since the suffix must not change
// the wording.
TEST_F (EffectParameters, ValuesAndTextsConvertBothWays)
{
    // The value is in the parameter's own units in both tables; only the direction of the
    // conversion differs.
    struct Case { const char* id; float value; const char* text; };
    const Case toText[] = {
        { "m_bCombOnOff_bus3", 1.0f, "On" },
        { "m_bCombOnOff", 0.0f, "Off" },
        { "m_fCombLevel_bus2", 95.0f, "95" },
        { "m_uChorusTimeBeats", 10.0f, "1" },
        { "m_uAtomizerLFOWave", 6.0f, "Sample&Hold" },
        { "m_uPhaserLFOWave_bus2", 2.0f, "Triangle" },
        { "m_fMBCompFcLow", 1500.0f, "1500 Hz" },
        { "m_fMBCompThresholdHB", -40.0f, "-40 dB" },
        { "m_fMBCompRatioMB_bus3", 25.0f, "25 :1" },
        { "m_fMBCompAttackLB", 4.0f, "4 ms" },
        { "m_uLimiterMode", 1.0f, "Noise gate" },
        { "m_fLimiterThreshold", -24.0f, "-24 dB" },
        { "m_fLimiterRatio", 50.0f, ":50" },
        { "m_fLimiterRelease", 300.0f, "300 ms" },
        { "m_uDelayMode", 2.0f, "Straight" },
        { "m_uReverbMode", 0.0f, "Room" },
        { "m_fFormantVowelTwo", 4.0f, "U" },
        { "m_uWaveshaperType_bus2", 3.0f, "Tanh" },
        { "m_uWaveshaperPrePostEq", 1.0f, "Post" },
    };
    for (auto& c : toText)
    {
        auto* p = parameter (c.id);
        ASSERT_NE (p, nullptr) << c.id;
        // getText expects a value from 0 to 1, hence the conversion first. For m_fMBCompFcLow,
        // 1500 in the range 50 to 4000 becomes 1450 / 3950, about 0.367, and has to come back as
        // "1500 Hz".
        EXPECT_EQ (p->getText (p->convertTo0to1 (c.value), 0), c.text) << c.id;
    }

    // Unknown texts give -1, which the parameter's range clamps to its start.
    const Case toValue[] = {
        { "m_bDelayOnOff", 1.0f, "SWITCH_ON" },
        { "m_bDelayOnOff", 0.0f, "on" },
        { "m_uLimiterMode", 1.0f, "NOISE GATE" },
        { "m_uLimiterMode", 0.0f, "Compressor" },
        { "m_uReverbMode_bus3", 1.0f, "plate" },
        { "m_uDelayMode", 1.0f, "Cross" },
        { "m_fFormantVowelOne", 2.0f, "i" },
        { "m_uWaveshaperType", 1.0f, "Asym" },
        { "m_uChorusTimeBeats", 11.0f, "3/2" },
        { "m_fLimiterThreshold", -12.0f, "-12 dB" },
        { "m_fLimiterThreshold", -12.0f, "-12" },
        { "m_fLimiterAttack", 5.0f, "5 ms" },
        { "m_fLimiterAttack", 50.0f, "50" },
        { "m_fLimiterRatio", 20.0f, ":20" },
        { "m_fLimiterRatio", 20.0f, "20" },
        { "m_fMBCompFcHigh", 7000.0f, "7000 Hz" },
        { "m_fCombFrequOffset_bus2", 1000.0f, "1000" },
    };
    for (auto& c : toValue)
    {
        auto* p = parameter (c.id);
        ASSERT_NE (p, nullptr) << c.id;
        // The parsed text comes back as 0 to 1 and is converted to real units for the comparison:
        // "7000 Hz" in the range 5000 to 10000 gives 0.4, then 7000 again. The tolerance absorbs
        // float rounding, which the skewed ranges add to.
        EXPECT_NEAR (p->convertFrom0to1 (p->getValueForText (c.text)), c.value, 1.0e-3f) << c.id << " " << c.text;
    }
}

// Uses the third bus, so that a listener registered without its suffix would show up as a change
// on the wrong bus. Changes arrive first through the parameter tree and then by direct calls to
// the effect.
TEST_F (EffectParameters, OnlyAnOnOffValueOfExactlyOneSwitchesTheEffectOn)
{
    // Nothing steps the fade here, so a switched-on effect stays "fading in": not fully off.
    auto* comb = bus (2).getEffect (CZIRKFXBus::combFilter);
    // The starting point the rest relies on: the effect is off by default, and the tests above
    // only read from the shared processor.
    ASSERT_TRUE (comb->isFullyOff());

    // Through the tree: the effect listens to its own on/off id with the bus suffix.
    auto* onOff = parameter ("m_bCombOnOff_bus3");
    // Takes a value from 0 to 1, which for this range is also the real value. The checks follow at
    // once, so the effect must have been told by the time this call returns.
    onOff->setValueNotifyingHost (1.0f);
    EXPECT_FALSE (comb->isFullyOff());
    EXPECT_TRUE (bus (0).getEffect (CZIRKFXBus::combFilter)->isFullyOff());
    EXPECT_TRUE (bus (1).getEffect (CZIRKFXBus::combFilter)->isFullyOff());

    // Called directly because the tree can't deliver this value: the parameter's interval of 1
    // would round 0.5 to a whole number. The effect itself has to treat anything but 1 as off.
    comb->parameterChanged ("m_bCombOnOff_bus3", 0.5f);
    EXPECT_TRUE (comb->isFullyOff());
    comb->parameterChanged ("m_bCombOnOff_bus3", 1.0f);
    EXPECT_FALSE (comb->isFullyOff());
    // Another parameter of the same effect going to 0 must leave the switch alone, so the effect
    // has to look at the id and not just at the value.
    comb->parameterChanged ("m_fCombLevel_bus3", 0.0f);
    EXPECT_FALSE (comb->isFullyOff());

    // The direct calls above did not touch the tree, which still holds 1, so this is a real change
    // that gets reported. It also leaves the shared processor with the effect off, as the test
    // found it.
    onOff->setValueNotifyingHost (0.0f);
    EXPECT_TRUE (comb->isFullyOff());
}
