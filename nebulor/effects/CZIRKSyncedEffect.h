#pragma once

#include <array>

#include "nebulor/effects/CZIRKBusEffect.h"

// A bus effect with a tempo-synced time or rate. A change of a timing parameter (or of the LFO
// wave) is only flagged here; the audio thread takes it up at its next block.
class CZIRKSyncedEffect : public CZIRKBusEffect
{
public:
    // Host tempo for the synced time or rate; 0 while unknown. Written by the engine, read by updateTiming.
    void setTempoBpm (double bpm) { m_bpm = bpm; }
    double getTempoBpm() const { return m_bpm.load(); }

    void handleParameterChange (const juce::String& parameterID, float newValue) override
    {
        if (followOnOff (parameterID, newValue))
            return;
        if (isTimingParameter (parameterID))
            m_timingUpdateRequested = true;
        else if (m_waveId != nullptr && parameterID.startsWith (m_waveId))
            m_waveChangeRequested = true;
    }

protected:
    // timingIds: the parameters (ids without the bus suffix) the synced time or rate follows;
    // waveId: the LFO wave's, if there is one.
    CZIRKSyncedEffect (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex,
                       const juce::String& name, const char* onOffId, std::array<const char*, 4> timingIds,
                       const char* waveId = nullptr)
        : CZIRKBusEffect (host, tree, settings, busIndex, name, onOffId), m_timingIds (timingIds), m_waveId (waveId)
    {
    }

    bool isTimingParameter (const juce::String& parameterID) const
    {
        for (auto* id : m_timingIds)
            if (id != nullptr && parameterID.startsWith (id))
                return true;
        return false;
    }

    std::atomic<double> m_bpm { 0.0 };
    std::atomic<bool> m_timingUpdateRequested { false };
    std::atomic<bool> m_waveChangeRequested { false };

private:
    const std::array<const char*, 4> m_timingIds;
    const char* const m_waveId;
};
