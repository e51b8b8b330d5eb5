#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "nebulor/engine/CZIRKMSEGEnvelope.h"

class CZIRKSettings;

// The amplifier part of a voice: its five MSEG envelopes (amplitude and modulation), the
// released flag and the note start time. Only envelopes whose MSEG is in use count.
class CZIRKVca
{
public:
    static constexpr int numEnvelopes = 5;

    CZIRKVca (CZIRKSettings& settings, int voiceNumber);
    virtual ~CZIRKVca();

    // Five flags, one per MSEG, owned by the engine; without them every MSEG counts as in use.
    void setInUseFlags (const std::atomic<bool>* flags) noexcept { inUse = flags; }
    bool isInUse (int k) const noexcept { return inUse == nullptr || inUse[k].load(); }

    bool fastReleaseEnvelopes();
    bool isAnyEnvelopeFastReleasing() const;
    bool isAnyEnvelopeActive() const;
    void startEnvelopes (int64_t noteStartTime, bool keepPosition);
    void resetEnvelopes();
    void noteOff (double velocity);

    std::array<CZIRKMSEGEnvelope, numEnvelopes> envelopes;
    CZIRKSettings* settings;
    int voiceNumber;
    std::atomic<bool> released { true };
    int64_t noteStartTime = 0;

private:
    const std::atomic<bool>* inUse = nullptr;
};
