#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"

class CZIRKSettings;
class ZIRKAudioProcessor;

// The voice container: the four oscillator banks and the synthesiser's sound. No voices exist
// yet, so stopping, resizing and the per-voice rebuilds have nothing to act on; the calls are
// in place for the processor's block and load protocols.
class CZIRKPoly
{
public:
    static constexpr int numOscillatorBanks = 4;

    CZIRKPoly (CZIRKSettings* settings, ZIRKAudioProcessor* processor);
    ~CZIRKPoly();

    void stopAllNotes (bool /*allowTailOff*/) {}
    void updatePolyphony() {}
    void updateVoiceOscillators() {}
    void initLFO (int /*lfo*/) {}
    bool isAnyVoiceEnvelopeActive() const noexcept { return false; }

    CZIRKOscillatorBank& getOscillatorBank (int bank) { return *m_banks[(size_t) juce::jlimit (0, numOscillatorBanks - 1, bank)]; }
    ZIRKSynthesiserSound* getSynthSound() const noexcept { return m_synthSound.get(); }
    // The first current sampler sound, counted so it outlives a replacement meanwhile.
    ZIRKSamplerSound::Ptr getSamplerSound() const;

    std::atomic<bool> m_bHoldNotes { false };
    std::atomic<bool> m_bReleaseHeldNotes { false };
    std::atomic<bool> m_bArpResetRequested { false };

private:
    CZIRKSettings* m_settings = nullptr;
    ZIRKAudioProcessor* m_processor = nullptr;
    std::array<std::unique_ptr<CZIRKOscillatorBank>, numOscillatorBanks> m_banks;
    ZIRKSynthesiserSound::Ptr m_synthSound;
};
