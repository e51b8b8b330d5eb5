/*
 * Runs channel 0 of each block through a recurrent model, then bounds it, applies the shelf and
 * the DC blocker, bounds it again and applies the model-change fade. Other threads leave a change
 * in requestedModel; takeModelRequest copies its weights into pendingModel and raises
 * modelPending, runModelChangeFade fades out, and installModel runs in the silent block between
 * the fades. Setup calls and state restores go straight to installModel. processRate must be set
 * before it runs, as the delay ratio and the shelf are derived from it.
 */
#include "vornax/engine/NeuralAmp.h"

#include <cmath>

#include "platform/chowdsp/PercentParameter.h"
#include "vornax/engine/ModelLoader.h"
#include "vornax/engine/OverdriveModelCatalogue.h"

namespace
{
// The constructor finds these parameters again by tag and casts them to the types used here, so
// tag and type must change in both places together.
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
} // namespace

NeuralAmp::NeuralAmp()
    : BaseProcessor ("NeuralAmp", createNeuralAmpLayout()),
      currentModel (std::make_unique<ModelDocument>()),
      pendingModel (std::make_unique<ModelDocument>()),
      customModel (std::make_unique<ModelDocument>())
{
    gainParam = dynamic_cast<chowdsp::GainDBParameter*> (vts.getParameter (gainTag));
    corrFilterParam = dynamic_cast<chowdsp::BoolParameter*> (vts.getParameter (corrFilterTag));
    jassert (gainParam != nullptr && corrFilterParam != nullptr);

    conditionSmoother.setParameterHandle (dynamic_cast<chowdsp::FloatParameter*> (vts.getParameter (conditionTag)));
    conditionSmoother.reset();

    // The build is chosen before the first load, so the models are usable straight away.
    if (const auto best = RnnEngine::bestBuild(); best != RnnBuild::sse4Lanes)
    {
        juce::Logger::writeToLog ("Using RNN model with AVX SIMD instructions!");
        useBuild (best);
    }

    // processRate still has its initial 96000 here; prepare installs the model again for the real
    // rate.
    loadModel (0, nullptr, true);
    modelNames = OverdriveModelCatalogue::getDisplayNames();
}

// installModel loads the weights again after the switch. In the constructor currentModel still
// holds zero weights, and loadModel replaces them right afterwards.
void NeuralAmp::useBuild (RnnBuild build)
{
    for (auto& m : plainModels)
        m.useBuild (build);
    for (auto& m : conditionedModels)
        m.useBuild (build);
    installModel (*currentModel);
}

NeuralAmp::~NeuralAmp() = default;

void NeuralAmp::loadModel (int modelIndex, juce::Component*, bool loadNow)
{
    const int index = juce::jlimit (0, OverdriveModelCatalogue::numBuiltInModels - 1, modelIndex);
    if (! loadNow)
    {
        requestOverdriveModel (index);
        return;
    }
    if (! installModel (OverdriveModelCatalogue::builtInDocument (index)))
        installModel (OverdriveModelCatalogue::builtInDocument (0));
    targetModel = index;
}

void NeuralAmp::loadModelFromJson (const nlohmann::json& document)
{
    // A failed check throws here, before anything is installed, and a refused installModel changes
    // nothing, so the model in use survives either error.
    const auto model = std::make_unique<ModelDocument> (ModelLoader::readModel (document));
    if (! installModel (*model))
        throw ModelLoader::UnsupportedModel ("model sample rate too far below the processing rate");
    targetModel = customRequest;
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
        model = std::make_unique<ModelDocument> (OverdriveModelCatalogue::builtInDocument (0));
    }
    {
        // Only the copy is under the lock; parsing is done before, which shortens the time in
        // which the audio thread's try-lock can fail.
        const juce::SpinLock::ScopedLockType lock (customLock);
        *customModel = *model;
    }
    // Stored after the copy is complete, so an audio thread that sees the request finds the new
    // document.
    requestedModel = customRequest;
}

void NeuralAmp::setUserModels (const juce::StringArray& paths, const juce::StringArray& displayNames)
{
    userModelPaths = paths;
    modelNames = OverdriveModelCatalogue::getDisplayNames();
    modelNames.addArray (displayNames);
    userModels.clear();
    userModels.reserve ((size_t) paths.size());
    for (const auto& path : paths)
    {
        try
        {
            juce::FileInputStream stream { juce::File (path) };
            userModels.push_back (ModelLoader::readModel (OverdriveModelCatalogue::readJsonFile (stream)));
        }
        catch (const std::exception&)
        {
            // A file that fails still takes its place; without it every later file would move down
            // one menu index and play for the wrong name.
            userModels.push_back (OverdriveModelCatalogue::builtInDocument (0));
        }
    }
}

void NeuralAmp::requestOverdriveModel (int menuIndex, bool installAtOnce) noexcept
{
    const int total = OverdriveModelCatalogue::numBuiltInModels + (int) userModels.size();
    // With 37 built-in models and two files the valid indexes are 0 to 38, so 50 becomes 38.
    const int index = juce::jlimit (0, total - 1, menuIndex);
    // The same index asked for again (the restored parameter reaching the engine) keeps a
    // restore's install-at-once.
    if (! installAtOnce && requestedModel.load() == (index | atOnceFlag))
        return;
    requestedModel = index | (installAtOnce ? atOnceFlag : 0);
}

// Block start, audio thread: turns the latest request into the pending model. Nothing is
// parsed or allocated: the weights are copied from a document checked long before.
void NeuralAmp::takeModelRequest() noexcept
{
    // The exchange takes and clears the request in one step, so of several requests between two
    // blocks only the last counts.
    const int request = requestedModel.exchange (noRequest);
    if (request == noRequest)
        return;

    const int index = request & ~atOnceFlag;
    const bool atOnce = (request & atOnceFlag) != 0;
    // A custom request goes on even if one is already the target, since a different document may
    // stand behind the same number.
    if (index == targetModel && index != customRequest && ! atOnce)
        return;

    if (index == customRequest)
    {
        const juce::SpinLock::ScopedTryLockType lock (customLock);
        if (! lock.isLocked())
        {
            // Being written: the next block tries again, unless a newer request came in.
            int expected = noRequest;
            requestedModel.compare_exchange_strong (expected, request);
            return;
        }
        *pendingModel = *customModel;
    }
    else if (index < OverdriveModelCatalogue::numBuiltInModels)
    {
        *pendingModel = OverdriveModelCatalogue::builtInDocument (index);
    }
    else
    {
        *pendingModel = userModels[(size_t) (index - OverdriveModelCatalogue::numBuiltInModels)];
    }

    targetModel = index;
    if (atOnce)
    {
        if (! installModel (*pendingModel))
            installModel (OverdriveModelCatalogue::builtInDocument (0));
        // A change already queued or fading is dropped, so the restored model plays at full level
        // from this block.
        modelPending = false;
        fadeState = 0;
        fadeGain = 1.0f;
        return;
    }
    modelPending = true;
}

// Over the gain range of -18 to 18 dB, 0.5 sets 0 dB, which becomes -12 dB at the model's input.
void NeuralAmp::applyDriveControl (float normalisedValue)
{
    const auto v = juce::jlimit (0.0f, 1.0f, normalisedValue);
    for (auto* tag : { gainTag, conditionTag })
        if (auto* param = vts.getParameter (tag))
            param->setValue (v);
}

void NeuralAmp::resetInputGain() noexcept
{
    // The parameter is shifted down by 12 dB: 0 dB gives 10^(-0.6), about 0.25, and 18 dB gives
    // about 2. processAudio uses the same formula and must stay in step with it.
    const float gainDb = gainParam->getCurrentValue() - 12.0f;
    inputGainTarget = gainDb > -100.0f ? std::pow (10.0f, gainDb * 0.05f) : 0.0f;
    inputGainSmoother.reset (inputGainTarget);
}

// Returns false (and changes nothing) when the model's rate is
// so far below the processing rate that the recurrence delay would exceed the engine's lines.
bool NeuralAmp::installModel (const ModelDocument& model) noexcept
{
    // The ratio is the recurrence delay in processing samples: a 44100 Hz model at 96000 Hz gets
    // about 2.18. It is held at 1 or more, so a model above the processing rate runs with a delay
    // of one sample.
    const double ratio = juce::jmax (processRate / model.sampleRate, 1.0);
    if (! (ratio <= (double) RnnEngine::maxDelaySamples))
        return false;

    // The new model starts from rest: no filter state of the old one's output carries over.
    dcBlocker.reset();
    correctionFilter.s1[0] = correctionFilter.s1[1] = 0.0f;
    correctionFilter.s2[0] = correctionFilter.s2[1] = 0.0f;
    // A model run at 1.1 times its own rate or more gets a shelf gain of 0.25. For 44100 Hz the
    // threshold is 48510 Hz, so 48000 Hz keeps gain 1, which makes the filter a pass-through.
    designCorrectionFilter (processRate >= 1.1 * model.sampleRate ? 0.25f : 1.0f, (float) processRate);

    if (model.inputSize == 1)
    {
        for (auto& m : plainModels)
        {
            m.loadWeights (model);
            m.prepare ((float) ratio);
        }
        modelKind = 1;
        resetInputGain(); // the drive set while another model played is heard from the start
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

// Dividing by e makes the leading feedback coefficient 1, so it is not stored. The gain is 1 at DC
// and G at half the sample rate; with G = 1, r equals d, the numerator equals the denominator, and
// the signal is unchanged.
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
            // Both states need the new output, so y is computed first; s1 reads the old s2 before
            // the next line replaces it.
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
    // At least 1: the warm-up loop advances by this value, and 0 in maxBlockSize means not
    // prepared.
    samplesPerBlock = juce::jmax (1, samplesPerBlock);
    maxBlockSize = samplesPerBlock;

    inputGainSmoother.prepare (sampleRate, samplesPerBlock);
    inputGainSmoother.setRampLength (0.1);
    resetInputGain();

    conditionSmoother.prepare (sampleRate, samplesPerBlock);
    conditionSmoother.setRampLength (0.05);

    processRate = sampleRate;
    // A user model whose rate cannot run at the new rate gives way to built-in model 0.
    if (! installModel (*currentModel))
        installModel (OverdriveModelCatalogue::builtInDocument (0));

    // A change asked for before now is installed at once: the first block plays it.
    if (int request = requestedModel.load(); request != noRequest)
        requestedModel.compare_exchange_strong (request, request | atOnceFlag);
    if (modelPending.exchange (false))
    {
        if (! installModel (*pendingModel))
            installModel (OverdriveModelCatalogue::builtInDocument (0));
    }
    takeModelRequest();
    fadeState = 0;
    fadeGain = 1.0f;

    dcBlocker.prepare (sampleRate, samplesPerBlock);

    // Let the model settle on silence.
    juce::AudioBuffer<float> warmUp (2, samplesPerBlock);
    for (int done = 0; done < 5000; done += samplesPerBlock)
    {
        warmUp.clear();
        processAudio (warmUp);
    }
}

void NeuralAmp::processAudio (juce::AudioBuffer<float>& buffer)
{
    // Taken before the empty-buffer return, so a block without samples still picks up a request.
    takeModelRequest();

    const int n = buffer.getNumSamples();
    const int channels = buffer.getNumChannels();
    if (n == 0 || channels == 0 || maxBlockSize == 0)
        return;

    // The smoothers hold one prepared block; a longer buffer is run in pieces of that size.
    for (int start = 0; start < n; start += maxBlockSize)
    {
        // A buffer of 1000 samples after preparing for 512 runs as 512 and 488.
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

    // Whatever a model does, what leaves it is finite and bounded, before the filters keep it,
    // and again after them, whose edges can overshoot on a model held at the bound.
    auto bound = [&buffer, n]
    {
        for (auto* x = buffer.getWritePointer (0), *end = x + n; x != end; ++x)
            *x = std::isfinite (*x) ? juce::jlimit (-outputLimit, outputLimit, *x) : 0.0f;
    };
    bound();

    if (corrFilterParam->getCurrentValue())
        runCorrectionFilter (buffer);

    dcBlocker.processAudio (buffer);
    bound();

    // The fade multiplies last, so the filter resets in installModel happen while the output is
    // already zeroed.
    if (runModelChangeFade (buffer.getWritePointer (0), n))
    {
        // The silent block: the latest queued model goes in now (weights only, no parsing).
        if (! installModel (*pendingModel))
            installModel (OverdriveModelCatalogue::builtInDocument (0));
    }
}

// fadeState is 0 when idle, 1 fading out, 2 silent, 3 fading in. Returns true for the silent
// block, in which the caller swaps the model. At 48000 Hz a fade takes about 480 samples: with
// blocks of 256, two blocks fade out, the third is silent, and the fourth and fifth fade in.
bool NeuralAmp::runModelChangeFade (float* x, int n) noexcept
{
    const int startState = fadeState;
    // The flag is cleared only from idle, so one raised during a fade stays set and starts another
    // fade afterwards.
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
