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
// Documents are parsed and checked on the thread that selects a model; the audio thread
// only receives a checked ModelDocument and copies its weights into the network.
class NeuralAmp : public BaseProcessor,
                  private juce::Timer
{
public:
    static constexpr const char* gainTag = "gain";
    static constexpr const char* conditionTag = "condition";
    static constexpr const char* corrFilterTag = "sample_rate_corr_filter";

    NeuralAmp();
    ~NeuralAmp() override;

    int getProcessorType() const override { return 0; }
    void prepare (double sampleRate, int samplesPerBlock) override;
    void processAudio (juce::AudioBuffer<float>& buffer) override;

    // A built-in model (0 .. 36): built now on the calling thread, or queued for the audio thread.
    void loadModel (int modelIndex, juce::Component* parent, bool loadNow);

    // Checks and builds a document now; throws for one the engine cannot run.
    void loadModelFromJson (const nlohmann::json& document);

    // Checks a document and queues it for the next change on the audio thread. A document
    // that fails the checks queues built-in model 0 instead; nothing is thrown.
    void swapCustomModel (const nlohmann::json& document);

    // Menu index: a built-in model, then the user's files; out-of-range indexes are clamped.
    // Reads and parses files: not for the audio thread.
    void selectOverdriveModel (int menuIndex);

    // For callers on any thread (a host may change parameters on the audio thread): on the
    // message thread the model is selected at once, elsewhere the index is only remembered
    // (one atomic store) and selected by a message-thread timer.
    void requestOverdriveModel (int menuIndex);
    void applyRequestedModel();

    // The overdrive's drive knob (0..1): the input gain of a one-input model, the condition
    // of a two-input one (normalised values, without notifying a host).
    void applyDriveControl (float normalisedValue);

    // 1: a one-input model is in use (drive = "gain"); 0: a two-input one (drive = "condition").
    int getModelKind() const noexcept { return modelKind.load(); }
    RnnBuild getBuild() const noexcept { return plainModels[0].getBuild(); }

    // Switches every model to a build (the constructor picks the widest the processor has)
    // and rebuilds the current model in it.
    void useBuild (RnnBuild build);
    int getFadeState() const noexcept { return fadeState; }
    bool isModelChangePending() const noexcept { return modelPending.load(); }

    juce::StringArray userModelPaths, modelNames;

private:
    void timerCallback() override { applyRequestedModel(); }
    bool installModel (const ModelDocument& model) noexcept;
    void designCorrectionFilter (float shelfGain, float fs) noexcept;
    void runCorrectionFilter (juce::AudioBuffer<float>& buffer) noexcept;
    bool runModelChangeFade (float* channel0, int numSamples) noexcept;
    void queueModel (const ModelDocument& model);

    // Read through the parameter objects: the owner sets them without notifying anyone.
    chowdsp::GainDBParameter* gainParam = nullptr;
    chowdsp::BoolParameter* corrFilterParam = nullptr;
    chowdsp::SmoothedBufferValue<float> conditionSmoother, inputGainSmoother;
    float inputGainTarget = 0.0f;

    juce::SpinLock modelLock;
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

    // Heap-held so the amp stays small; all three are allocated at construction.
    std::unique_ptr<ModelDocument> currentModel, pendingModel, fallbackModel;

    DCBlocker dcBlocker;

    std::atomic<bool> modelPending { false };
    static constexpr int noRequest = std::numeric_limits<int>::min();
    std::atomic<int> requestedModel { noRequest };
    int fadeState = 0;
    float fadeGain = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NeuralAmp)
};
