#include "vornax/engine/NeuralAmp.h"

#include "platform/chowdsp/PercentParameter.h"
#include "vornax/engine/ModelLoader.h"
#include "vornax/engine/OverdriveModelCatalogue.h"

namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout createNeuralAmpLayout()
{
    auto layout = BaseProcessor::createBaseParameterLayout();
    layout.add (std::make_unique<chowdsp::GainDBParameter> (juce::ParameterID { NeuralAmp::gainTag, 1 }, "Gain",
                                                             juce::NormalisableRange<float> { -18.0f, 18.0f }, 0.0f));
    layout.add (std::make_unique<chowdsp::PercentParameter> (juce::ParameterID { NeuralAmp::conditionTag, 1 }, "Condition", 0.5f));
    layout.add (std::make_unique<chowdsp::BoolParameter> (juce::ParameterID { NeuralAmp::corrFilterTag, 1 },
                                                           "Sample Rate Correction Filter", true));
    return layout;
}

RnnBuild preferredBuild()
{
    return juce::SystemStats::hasAVX() && juce::SystemStats::hasFMA3() ? RnnBuild::avx8Lanes : RnnBuild::sse4Lanes;
}
} // namespace

NeuralAmp::NeuralAmp()
    : BaseProcessor ("NeuralAmp", createNeuralAmpLayout()),
      currentModel (std::make_unique<ModelDocument>()),
      pendingModel (std::make_unique<ModelDocument>()),
      fallbackModel (std::make_unique<ModelDocument>())
{
    gainParam = dynamic_cast<chowdsp::GainDBParameter*> (vts.getParameter (gainTag));
    corrFilterParam = dynamic_cast<chowdsp::BoolParameter*> (vts.getParameter (corrFilterTag));
    jassert (gainParam != nullptr && corrFilterParam != nullptr);

    conditionSmoother.setParameterHandle (dynamic_cast<chowdsp::FloatParameter*> (vts.getParameter (conditionTag)));
    conditionSmoother.reset();

    // The build is chosen before the first load, so the models are usable straight away.
    if (preferredBuild() == RnnBuild::avx8Lanes)
    {
        juce::Logger::writeToLog ("Using RNN model with AVX SIMD instructions!");
        useBuild (RnnBuild::avx8Lanes);
    }

    // Built-in model 0 is also what every failed change falls back to.
    *fallbackModel = ModelLoader::readModel (OverdriveModelCatalogue::readBuiltInModel (0));
    loadModel (0, nullptr, true);
    startTimer (50);
}

void NeuralAmp::useBuild (RnnBuild build)
{
    const juce::SpinLock::ScopedLockType lock (modelLock);
    for (auto& m : plainModels)
        m.useBuild (build);
    for (auto& m : conditionedModels)
        m.useBuild (build);
    installModel (*currentModel);
}

NeuralAmp::~NeuralAmp()
{
    stopTimer();
}

void NeuralAmp::loadModel (int modelIndex, juce::Component*, bool loadNow)
{
    const auto document = OverdriveModelCatalogue::readBuiltInModel (
        juce::jlimit (0, OverdriveModelCatalogue::numBuiltInModels - 1, modelIndex));
    if (loadNow)
        loadModelFromJson (document);
    else
        swapCustomModel (document);
}

void NeuralAmp::loadModelFromJson (const nlohmann::json& document)
{
    const auto model = std::make_unique<ModelDocument> (ModelLoader::readModel (document));
    const juce::SpinLock::ScopedLockType lock (modelLock);
    if (! installModel (*model))
        throw ModelLoader::UnsupportedModel ("model sample rate too far below the processing rate");
}

void NeuralAmp::swapCustomModel (const nlohmann::json& document)
{
    std::unique_ptr<ModelDocument> model;
    try
    {
        model = std::make_unique<ModelDocument> (ModelLoader::readModel (document));
    }
    catch (const std::exception&)
    {
        // Refused here, on the selecting thread, so the audio thread never sees a bad document.
        model = std::make_unique<ModelDocument> (*fallbackModel);
    }
    queueModel (*model);
}

void NeuralAmp::queueModel (const ModelDocument& model)
{
    const juce::SpinLock::ScopedLockType lock (modelLock);
    *pendingModel = model;
    modelPending = true;
}

void NeuralAmp::selectOverdriveModel (int menuIndex)
{
    const int total = OverdriveModelCatalogue::numBuiltInModels + userModelPaths.size();
    int index = juce::jmin (menuIndex, total - 1);
    index = juce::jmax (0, index);

    if (index < OverdriveModelCatalogue::numBuiltInModels)
    {
        loadModel (index, nullptr, false);
        return;
    }

    try
    {
        juce::FileInputStream stream (juce::File (userModelPaths[index - OverdriveModelCatalogue::numBuiltInModels]));
        swapCustomModel (OverdriveModelCatalogue::readJsonFile (stream));
    }
    catch (const std::exception&)
    {
        loadModel (0, nullptr, false);
    }
}

void NeuralAmp::requestOverdriveModel (int menuIndex)
{
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating(); mm != nullptr && mm->isThisTheMessageThread())
    {
        requestedModel = noRequest;
        selectOverdriveModel (menuIndex);
        return;
    }
    requestedModel = menuIndex == noRequest ? 0 : menuIndex;
}

void NeuralAmp::applyRequestedModel()
{
    const int index = requestedModel.exchange (noRequest);
    if (index != noRequest)
        selectOverdriveModel (index);
}

void NeuralAmp::applyDriveControl (float normalisedValue)
{
    const auto kind = modelKind.load();
    if (kind != 0 && kind != 1)
        return;
    if (auto* param = vts.getParameter (kind == 1 ? gainTag : conditionTag))
        param->setValue (juce::jlimit (0.0f, 1.0f, normalisedValue));
}

// Called with modelLock held. Returns false (and changes nothing) when the model's rate is
// so far below the processing rate that the recurrence delay would exceed the engine's lines.
bool NeuralAmp::installModel (const ModelDocument& model) noexcept
{
    const double ratio = juce::jmax (processRate / model.sampleRate, 1.0);
    if (! (ratio <= (double) RnnEngine::maxDelaySamples))
        return false;

    correctionFilter.s1[0] = correctionFilter.s1[1] = 0.0f;
    correctionFilter.s2[0] = correctionFilter.s2[1] = 0.0f;
    designCorrectionFilter (processRate >= 1.1 * model.sampleRate ? 0.25f : 1.0f, (float) processRate);

    if (model.inputSize == 1)
    {
        for (auto& m : plainModels)
        {
            m.loadWeights (model);
            m.prepare ((float) ratio);
        }
        modelKind = 1;
    }
    else
    {
        for (auto& m : conditionedModels)
        {
            m.loadWeights (model);
            m.prepare ((float) ratio);
        }
        modelKind = 0;
        conditionSmoother.reset();
    }

    if (&model != currentModel.get())
        *currentModel = model;
    return true;
}

void NeuralAmp::designCorrectionFilter (float G, float fs) noexcept
{
    const float K = std::tan (25446.9f / fs);
    const float A = std::sqrt (G);
    const float c = (50893.8f / K) * (1.9648758e-5f / K);
    const float d = std::sqrt (A) * 1.4142135f / K;
    const float r = (1.4142135f / K) * std::sqrt (A * G);
    const float e = d + c + A;

    auto& f = correctionFilter;
    f.a1 = 2.0f * (A - c) / e;
    f.a2 = (c - d + A) / e;
    f.b0 = (r + c * G + A) / e;
    f.b1 = 2.0f * (A - c * G) / e;
    f.b2 = (c * G - r + A) / e;
}

void NeuralAmp::runCorrectionFilter (juce::AudioBuffer<float>& buffer) noexcept
{
    auto& f = correctionFilter;
    const int channels = juce::jmin (buffer.getNumChannels(), 2);
    for (int ch = 0; ch < channels; ++ch)
    {
        auto* x = buffer.getWritePointer (ch);
        float s1 = f.s1[ch], s2 = f.s2[ch];
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float in = x[i];
            const float y = f.b0 * in + s1;
            s1 = f.b1 * in + s2 - f.a1 * y;
            s2 = f.b2 * in - f.a2 * y;
            x[i] = y;
        }
        f.s1[ch] = s1;
        f.s2[ch] = s2;
    }
}

void NeuralAmp::prepare (double sampleRate, int samplesPerBlock)
{
    samplesPerBlock = juce::jmax (1, samplesPerBlock);
    maxBlockSize = samplesPerBlock;

    inputGainSmoother.prepare (sampleRate, samplesPerBlock);
    inputGainSmoother.setRampLength (0.1);
    inputGainSmoother.reset (inputGainTarget);

    conditionSmoother.prepare (sampleRate, samplesPerBlock);
    conditionSmoother.setRampLength (0.05);

    {
        const juce::SpinLock::ScopedLockType lock (modelLock);
        processRate = sampleRate;
        // A user model whose rate cannot run at the new rate gives way to built-in model 0.
        if (! installModel (*currentModel))
            installModel (*fallbackModel);
    }

    dcBlocker.prepare (sampleRate, samplesPerBlock);

    // Let the model settle on silence (and carry out a change queued before now).
    juce::AudioBuffer<float> warmUp (2, samplesPerBlock);
    for (int done = 0; done < 5000; done += samplesPerBlock)
    {
        warmUp.clear();
        processAudio (warmUp);
    }
}

void NeuralAmp::processAudio (juce::AudioBuffer<float>& buffer)
{
    const juce::SpinLock::ScopedTryLockType lock (modelLock);
    if (! lock.isLocked())
        return;

    const int n = buffer.getNumSamples();
    const int channels = buffer.getNumChannels();
    if (n == 0 || channels == 0 || maxBlockSize == 0)
        return;

    // The smoothers hold one prepared block; a longer buffer is run in pieces of that size.
    for (int start = 0; start < n; start += maxBlockSize)
    {
        const int len = juce::jmin (maxBlockSize, n - start);
        if (modelKind.load() == 1)
        {
            const float gainDb = gainParam->getCurrentValue() - 12.0f;
            inputGainTarget = gainDb > -100.0f ? std::pow (10.0f, gainDb * 0.05f) : 0.0f;
            inputGainSmoother.process (inputGainTarget, len);
            for (int ch = 0; ch < channels; ++ch)
            {
                auto* x = buffer.getWritePointer (ch, start);
                if (inputGainSmoother.isSmoothing())
                    juce::FloatVectorOperations::multiply (x, inputGainSmoother.getSmoothedBuffer(), len);
                else
                    juce::FloatVectorOperations::multiply (x, inputGainSmoother.getCurrentValue(), len);
            }
            plainModels[0].process (buffer.getWritePointer (0, start), len);
        }
        else
        {
            conditionSmoother.process (len);
            conditionedModels[0].process (buffer.getWritePointer (0, start), conditionSmoother.getSmoothedBuffer(), len);
        }
    }

    if (corrFilterParam->getCurrentValue())
        runCorrectionFilter (buffer);

    dcBlocker.processAudio (buffer);

    if (runModelChangeFade (buffer.getWritePointer (0), n))
    {
        // The silent block: the latest queued model goes in now (weights only, no parsing).
        if (! installModel (*pendingModel))
            installModel (*fallbackModel);
    }
}

bool NeuralAmp::runModelChangeFade (float* x, int n) noexcept
{
    const int startState = fadeState;
    if (startState == 0 && modelPending.exchange (false))
        fadeState = 1;

    const int L = juce::jmax (1, (int) ((float) processRate * 0.01f));
    const float step = 1.0f / (float) L;

    if (fadeState == 1)
    {
        for (int i = 0; i < n; ++i)
        {
            fadeGain = juce::jmax (fadeGain - step, 0.0f);
            x[i] *= fadeGain;
        }
    }
    else if (fadeState == 3)
    {
        for (int i = 0; i < n; ++i)
        {
            fadeGain = juce::jmin (fadeGain + step, 1.0f);
            x[i] *= fadeGain;
        }
    }
    else
    {
        juce::FloatVectorOperations::multiply (x, startState == 2 ? 0.0f : fadeGain, n);
    }

    if (fadeState == 1 && fadeGain <= 0.0f)
    {
        fadeGain = 0.0f;
        fadeState = 2;
    }
    else if (fadeState == 2)
    {
        fadeState = 3;
    }
    else if (fadeState == 3 && fadeGain >= 1.0f)
    {
        fadeGain = 1.0f;
        fadeState = 0;
    }
    return startState == 2;
}
