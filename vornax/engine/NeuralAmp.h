#pragma once

#include "platform/chowdsp/BoolParameter.h"
#include "platform/chowdsp/GainDBParameter.h"
#include "platform/chowdsp/SmoothedBufferValue.h"
#include "vornax/engine/BaseProcessor.h"
#include "vornax/engine/DCBlocker.h"
#include "vornax/engine/ModelDocument.h"
#include "vornax/engine/RnnModel1.h"
#include "vornax/engine/RnnModel2.h"

#include <nlohmann/json.hpp>

// The neural overdrive: one recurrent model of an amp or pedal over channel 0, a shelf that
// corrects for running a model above its own sample rate, model changes with a fade out, a
// silent block and a fade in, and a DC blocker at the end.
//
// Every document is parsed and checked off the audio thread: the built-in ones once per
// process, the user's files when they are scanned, a custom one when it is handed over. A
// change asked for on any thread is one atomic store; the audio thread takes it at the start
// of its next block and copies the checked weights in during the fade's silent block, so what
// plays depends only on the blocks rendered, never on a timer.
class NeuralAmp : public BaseProcessor
{
public:
    static constexpr const char* gainTag = "gain";
    static constexpr const char* conditionTag = "condition";
    static constexpr const char* corrFilterTag = "sample_rate_corr_filter";
    // The overdrive's output never goes beyond this (+24 dB over full scale), whatever the model:
    // the built-in models stay well inside it at any drive.
    static constexpr float outputLimit = 16.0f;

    NeuralAmp();
    ~NeuralAmp() override;

    int getProcessorType() const override { return 0; }
    // Installs the model last asked for at once (no fade), then lets it settle on silence.
    void prepare (double sampleRate, int samplesPerBlock) override;
    void processAudio (juce::AudioBuffer<float>& buffer) override;

    // A built-in model (0 .. 36): installed now (setup only, not while audio runs), or asked for.
    void loadModel (int modelIndex, juce::Component* parent, bool loadNow);

    // Checks and installs a document now (setup only); throws for one the engine cannot run.
    void loadModelFromJson (const nlohmann::json& document);

    // Checks a document and hands it to the next change. A document that fails the checks
    // gives built-in model 0 instead; nothing is thrown. Not for the audio thread.
    void swapCustomModel (const nlohmann::json& document);

    // Menu index: a built-in model, then the user's files; out-of-range indexes are clamped.
    // Any thread, the audio thread included: one atomic store, taken at the next block start.
    // With installAtOnce (a state restore) the next block installs it without a fade.
    void requestOverdriveModel (int menuIndex, bool installAtOnce = false) noexcept;
    void selectOverdriveModel (int menuIndex) noexcept { requestOverdriveModel (menuIndex); }

    // The user's files, in menu order after the built-ins: each is read and checked now; one
    // that cannot be read or run plays as built-in model 0. Not while audio runs.
    void setUserModels (const juce::StringArray& paths, const juce::StringArray& displayNames);

    // The overdrive's drive knob (0..1): the input gain of a one-input model and the condition
    // of a two-input one. Both are written, so whichever model is installed later hears the
    // current drive (normalised values, without notifying a host).
    void applyDriveControl (float normalisedValue);

    // 1: a one-input model is in use (drive = "gain"); 0: a two-input one (drive = "condition").
    int getModelKind() const noexcept { return modelKind.load(); }
    RnnBuild getBuild() const noexcept { return plainModels[0].getBuild(); }

    // Switches every model to a build (the constructor picks the widest the processor has)
    // and rebuilds the current model in it. Setup only, not while audio runs.
    void useBuild (RnnBuild build);
    int getFadeState() const noexcept { return fadeState; }
    bool isModelChangePending() const noexcept
    {
        return modelPending.load() || requestedModel.load() != noRequest;
    }

    juce::StringArray userModelPaths, modelNames;

private:
    bool installModel (const ModelDocument& model) noexcept;
    void takeModelRequest() noexcept;
    void resetInputGain() noexcept;
    void designCorrectionFilter (float shelfGain, float fs) noexcept;
    void runCorrectionFilter (juce::AudioBuffer<float>& buffer) noexcept;
    bool runModelChangeFade (float* channel0, int numSamples) noexcept;

    // Read through the parameter objects: the owner sets them without notifying anyone.
    chowdsp::GainDBParameter* gainParam = nullptr;
    chowdsp::BoolParameter* corrFilterParam = nullptr;
    chowdsp::SmoothedBufferValue<float> conditionSmoother, inputGainSmoother;
    float inputGainTarget = 0.0f;

    double processRate = 96000.0;
    int maxBlockSize = 0;

    RnnModel1 plainModels[2];
    RnnModel2 conditionedModels[2];
    std::atomic<int> modelKind { 1 };

    struct CorrectionFilter
    {
        float a1 = 0, a2 = 0, b0 = 1, b1 = 0, b2 = 0;
        float s1[2] {}, s2[2] {};
    } correctionFilter;

    // Heap-held so the amp stays small; all are allocated at construction. The audio thread
    // copies the next model into pendingModel when it takes a request.
    std::unique_ptr<ModelDocument> currentModel, pendingModel, customModel;
    std::vector<ModelDocument> userModels;
    juce::SpinLock customLock; // the message thread writes customModel; the audio thread only tries

    DCBlocker dcBlocker;

    std::atomic<bool> modelPending { false };
    // A request: a clamped menu index, or customRequest, plus atOnceFlag for a state restore.
    static constexpr int noRequest = -1, customRequest = 1 << 24, atOnceFlag = 1 << 25;
    std::atomic<int> requestedModel { noRequest };
    int targetModel = 0; // the request installed or pending; asked for again, it changes nothing
    int fadeState = 0;
    float fadeGain = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NeuralAmp)
};
