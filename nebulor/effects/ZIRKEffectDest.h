#pragma once

// The effects' modulation-matrix destinations. Only bus 1's parameters have one (and the
// mono-maker of each bus). The numbers stand in saved patches and in the matrix: never renumber.
namespace ZIRKEffectDest
{
enum : int
{
    none = 0,                      // no matrix destination
    eqGain = 106,                  // EQ output gain
    chorusDryWet = 107,            // Chorus dry / wet (no effect - full effect)
    chorusRate = 108,              // Chorus rate (Hz), spread over its six oscillators
    chorusDepth = 109,             // Chorus depth
    chorusGain = 110,              // Chorus output gain
    phaserDryWet = 111,            // Phaser filter mix in (dry - wet)
    phaserWidth = 112,             // Phaser width
    phaserFeedback = 113,          // Phaser feedback
    phaserLfoFreq = 114,           // Phaser LFO frequency (Hz)
    phaserGain = 115,              // Phaser output gain
    flangerDryWet = 116,           // Flanger mix in (dry - wet)
    flangerDelay = 117,            // Flanger delay (ms)
    flangerWidth = 118,            // Flanger width
    flangerFeedback = 119,         // Flanger feedback
    flangerLfoFreq = 120,          // Flanger LFO frequency (Hz)
    flangerGain = 121,             // Flanger output gain
    atomizerDryWet = 122,          // Atomizer filter mix in (dry - wet)
    atomizerLowcut = 123,          // Atomizer lowcut
    atomizerHighcut = 124,         // Atomizer highcut
    atomizerHarmonics = 125,       // Atomizer harmonics
    atomizerEmphasis = 126,        // Atomizer emphasis
    atomizerDephase = 127,         // Atomizer dephase
    atomizerLfoFreq = 128,         // Atomizer LFO frequency (Hz)
    atomizerGain = 129,            // Atomizer output gain
    distortionDryWet = 130,        // Distortion dry / wet (no effect - full effect)
    distortionPreGain = 131,       // Distortion pre-gain
    distortionLowcut = 132,        // Distortion lowcut frequency
    distortionDrive = 133,         // Distortion drive (pre gain before waveshaping)
    distortionFuzz = 134,          // Distortion fuzz level
    distortionGain = 135,          // Distortion output gain
    bitcrushDryWet = 136,          // Bitcrush dry / wet (no effect - full effect)
    bitcrushLowcut = 137,          // Bitcrush lowcut frequency
    bitcrushBitdepth = 138,        // Bitcrush bitdepth
    bitcrushBitrate = 139,         // Bitcrush bitrate
    bitcrushJitter = 140,          // Bitcrush jitter
    bitcrushGain = 141,            // Bitcrush output gain
    combDryWet = 142,              // Comb filter mix in (dry - wet)
    combFrequency = 143,           // Comb frequency (Hz)
    combLevel = 144,               // Comb filter level
    combDrive = 145,               // Comb filter drive in dB - pre gain (0 - full, >0 overdrive)
    combGain = 146,                // Comb filter output gain
    formantDryWet = 147,           // Formant filter dry wet
    formantVowelOne = 148,         // Formant filter first formant vowel
    formantVowelTwo = 149,         // Formant filter second formant vowel
    formantVowelMix = 150,         // Formant filter vowel mix
    formantGain = 151,             // Formant filter gain
    compressorHighCrossover = 152, // Compressor high band cut frequency (hz)
    compressorLowCrossover = 153,  // Compressor low band cut frequency (hz)
    compressorGainLB = 154,        // Compressor gain low band (dB)
    compressorGainMB = 155,        // Compressor gain mid band (dB)
    compressorGainHB = 156,        // Compressor gain high band (dB)
    compressorThresholdHB = 157,   // Compressor threshold high band (dB)
    compressorRatioHB = 158,       // Compressor ratio high band (:1)
    compressorThresholdMB = 159,   // Compressor threshold mid band (dB)
    compressorRatioMB = 160,       // Compressor ratio mid band (:1)
    compressorThresholdLB = 161,   // Compressor threshold low band (dB)
    compressorRatioLB = 162,       // Compressor ratio low band (:1)
    limiterDryWet = 163,           // Limiter dry / wet (no effect - full effect)
    limiterThreshold = 164,        // Limiter threshold (dB)
    limiterRatio = 165,            // Limiter ratio
    limiterMakeupGain = 166,       // Limiter makeup gain (dB)
    delayWet = 167,                // Delay dry / wet (no effect - full effect)
    delayLowcut = 168,             // Delay lowcut frequency
    delayHighcut = 169,            // Delay highcut frequency
    delayFeedback = 170,           // Delay feedback
    delayGain = 171,               // Delay output gain
    reverbDryWet = 172,            // Reverb dry / wet (no effect - full effect)
    reverbLowcut = 173,            // Reverb lowcut frequency
    reverbHighcut = 174,           // Reverb highcut frequency
    reverbPredelay = 175,          // Reverb predelay (ms)
    reverbSize = 176,              // Reverb size - 0 is small room , 100 is plate / cathedral
    reverbFeedback = 177,          // Reverb feedback
    reverbDamping = 178,           // Reverb damping
    reverbGain = 179,              // Reverb output gain
    busMonoFrequency = 180,        // bus 1's mono-maker frequency; 181 and 182 are bus 2's and bus 3's
    waveshaperDryWet = 206,        // Waveshaper dry / wet (no effect - full effect)
    waveshaperPreGain = 207,       // Waveshaper pre-gain
    waveshaperLowcut = 208,        // Waveshaper lowcut frequency
    waveshaperHighcut = 209,       // Waveshaper highcut frequency
    waveshaperDrive = 210,         // Waveshaper drive (pre gain before waveshaping)
    waveshaperGain = 211,          // Waveshaper output gain
};
} // namespace ZIRKEffectDest
