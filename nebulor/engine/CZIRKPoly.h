#pragma once

class CZIRKSettings;
class ZIRKAudioProcessor;

// The voice container. No voices exist yet, so there is nothing to stop or resize; the calls
// are in place for the processor's block protocol.
class CZIRKPoly
{
public:
    CZIRKPoly (CZIRKSettings* settings, ZIRKAudioProcessor* processor) : m_settings (settings), m_processor (processor) {}

    void stopAllNotes (bool /*allowTailOff*/) {}
    void updatePolyphony() {}

private:
    CZIRKSettings* m_settings = nullptr;
    ZIRKAudioProcessor* m_processor = nullptr;
};
