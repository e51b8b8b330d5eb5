#pragma once

#include <atomic>
#include <memory>

class ZIRKAudioProcessor;
class CZIRKParamState;

// Engine-wide state shared by voices, effects and the editor. Only the members the parameter
// model and the block protocol need exist so far.
class CZIRKSettings
{
public:
    explicit CZIRKSettings (ZIRKAudioProcessor* owner) : processor (owner) {}
    virtual ~CZIRKSettings() = default;

    ZIRKAudioProcessor* processor = nullptr;
    std::atomic<int> sampleRate { 44100 };
    int numberOfVoices = 32;
    int requestedNumberOfVoices = 2;
    std::shared_ptr<CZIRKParamState> paramState;

private:
    CZIRKSettings (const CZIRKSettings&) = delete;
    CZIRKSettings& operator= (const CZIRKSettings&) = delete;
};
