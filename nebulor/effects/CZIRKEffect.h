#pragma once

#include <atomic>
#include <map>

#include <juce_audio_processors/juce_audio_processors.h>

#include "nebulor/effects/ZIRKEffectDest.h"
#include "nebulor/effects/ZIRKEffectHost.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/ZIRKBlockBuffers.h"
#include "nebulor/engine/ZIRKConverters.h"

class CZIRKSettings;
struct ZIRKModulationContext;

// How a parameter shows to the host and whether its effect hears its changes.
struct ZIRKParameterFlags
{
    bool isMeta = false;
    bool isAutomatable = true;
    bool isDiscrete = false;
    bool isOnOffSwitch = false; // the effect's own on/off
    bool hasListener = true;    // false: read only through its value pointer

    constexpr ZIRKParameterFlags withoutListener() const noexcept
    {
        auto flags = *this;
        flags.hasListener = false;
        return flags;
    }
};

// Common base of the bus effects and of the engine: parameter creation, on/off fade,
// oversampling state. Parameter changes arrive as parameterChanged calls from the tree.
class CZIRKEffect : public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int fadeSteps = 2000;

    using ParameterFlags = ZIRKParameterFlags;
    static constexpr ParameterFlags continuous {};
    static constexpr ParameterFlags stepped { false, true, true, false, true };
    static constexpr ParameterFlags onOffSwitch { false, true, true, true, true };

    CZIRKEffect() = default;
    // Unregisters from every parameter in the map, on the tree it listens to (which outlives
    // every effect).
    ~CZIRKEffect() override;

    // From the tree, on the thread that set the value: applied at once, or handed to the audio
    // thread for its next block start while blocks run (see ZIRKEffectHost).
    void parameterChanged (const juce::String& parameterID, float newValue) final;
    // Applies one change to the engine state the audio thread uses. A bus effect's default
    // follows its on/off parameter and nothing else.
    virtual void handleParameterChange (const juce::String& parameterID, float newValue) { followOnOff (parameterID, newValue); }
    // The part of a change that has to happen on the calling thread before it is handed over.
    virtual void prepareParameterChange (const juce::String&, float) {}
    virtual bool init() = 0;
    // The parameters older patches had, created after init's (empty for most effects).
    virtual void initCompatibilityParameters() {}
    virtual void initCompatibilityParameters5() {}
    virtual void prepareToPlay (double sampleRate, int samplesPerBlock) = 0;
    // The tempo or a synced setting changed (empty for an effect without synced times or rates).
    virtual void updateTiming() {}
    // Off the audio thread: memory the effect's present settings need and do not have yet.
    virtual void prepareSelectionMemory() {}
    virtual void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) = 0;
    // Audio thread, for numSamples of silence the bus does not run: moves on what runs free of the
    // input (LFO phases, smoothing, frame positions), so the effect wakes as if it had run.
    virtual void advanceSilently (int numSamples) { juce::ignoreUnused (numSamples); }

    void setOversampling (int hostSampleRate, bool oversample);
    bool isOffOrSwitchingOff() const;
    void switchOff();
    void switchOn();
    void stepOnOffFade();

    void setEffectName (const juce::String& name);
    juce::String getEffectName() const;
    juce::String getOnOffParameterId() const;
    juce::Array<juce::RangedAudioParameter*> getParameters() const;
    bool isFullyOff() const;
    // Fully on or fully off, no fade in progress.
    bool isOnOffSteady() const noexcept
    {
        const bool off = isOff.load(), requested = offRequested.load();
        const int counter = fadeCounter.load();
        return off == requested && counter == (off ? 0 : fadeSteps);
    }
    // Set by switching off, cleared by switching on; the fade's own state is isFullyOff.
    bool isSwitchOffRequested() const noexcept { return offRequested.load(); }
    void restartFadeIn();

    int getBusNumber() const { return m_busNumber; }

    // Audio thread, before each processBlock or advanceSilently: the engine's running position
    // (host-rate samples) of the call's first sample, which anchors the control grid below.
    void setBlockStartPosition (std::int64_t position) noexcept { m_blockStartPosition = position; }

    // Creates one parameter in the tree and records it: value pointer into out, the effect's
    // map under parameterNumber, the host's modulation-destination tables. On bus 2 and 3
    // the id gets "_bus2"/"_bus3" and no destination; every creator other than the engine
    // ("Nebulor2") prefixes the name with "FXBUS n ". The host name is cut to 31 characters.
    void createAndAddParameter (std::atomic<float>** out,
                                juce::AudioProcessorValueTreeState& tree,
                                const juce::String& id,
                                const juce::String& name,
                                const juce::String& label,
                                int parameterNumber,
                                int modDestination,
                                juce::NormalisableRange<float> range,
                                float defaultValue,
                                ZIRKValueToText valueToText,
                                ZIRKTextToValue textToValue,
                                bool isMetaParameter,
                                bool isAutomatable,
                                bool isDiscrete,
                                bool isOnOffParameter,
                                bool addListener);
    static constexpr int maxNameLength = 31;

protected:
    // A bus effect: switched off until its on/off parameter (onOffId, which addOnOffParameter
    // creates) says otherwise.
    CZIRKEffect (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, int busNumber, const juce::String& name,
                 const char* onOffId);

    // The same on the tree the effect was built with.
    void addParameter (std::atomic<float>** out, const juce::String& id, const juce::String& name, const juce::String& label,
                       int parameterNumber, int modDestination, juce::NormalisableRange<float> range, float defaultValue,
                       ZIRKValueToText valueToText, ZIRKTextToValue textToValue, ParameterFlags flags = continuous)
    {
        jassert (m_tree != nullptr);
        createAndAddParameter (out, *m_tree, id, name, label, parameterNumber, modDestination, std::move (range), defaultValue,
                               std::move (valueToText), std::move (textToValue), flags.isMeta, flags.isAutomatable,
                               flags.isDiscrete, flags.isOnOffSwitch, flags.hasListener);
    }
    // The effect's on/off switch (off by default) under the id the constructor named.
    void addOnOffParameter (std::atomic<float>** out, const juce::String& name);

    // A modulatable value read through the modulation matrix; the plain value without settings.
    static float modulatedValue (CZIRKSettings* settings, const std::atomic<float>* value, int destination,
                                 const ZIRKModulationContext& context) noexcept
    {
        return settings != nullptr ? settings->getParameterValueWithMatrixModulation (value, destination, &context)
                                   : value->load();
    }
    // The voice whose modulation the effects follow (0 while none is set).
    int modulationVoice() const noexcept;
    // A change of the on/off parameter (its id, any bus suffix after it): exactly 1 switches on,
    // anything else off. False for any other parameter. Takes no lock: the audio thread calls it.
    bool followOnOff (const juce::String& parameterID, float newValue);

    // A stereo effect's block sample by sample: the on/off fade, process (inL, inR, yL, yR),
    // the output scaled by outputGain() percent (read after the sample, so its matrix read sees
    // this sample's index), and reset() once the output runs away.
    template <typename Process, typename Gain, typename Reset>
    void processStereoWithOutputGain (juce::AudioBuffer<float>& buffer, int numSamples, ZIRKModulationContext& context,
                                      Process&& process, Gain&& outputGain, Reset&& reset)
    {
        juce::ScopedNoDenormals noDenormals;
        context.voiceNo = modulationVoice();
        context.sampleIndex = 0;

        numSamples = juce::jmin (numSamples, buffer.getNumSamples());
        float* left = buffer.getWritePointer (0);
        float* right = buffer.getWritePointer (1);

        for (int i = 0; i < numSamples; ++i)
        {
            stepOnOffFade();
            context.sampleIndex = oversampled ? i / 4 : i;
            float yL, yR;
            process (left[i], right[i], yL, yR);
            const float g = outputGain();
            left[i] = yL * g * 0.01f;
            right[i] = yR * g * 0.01f;
            for (float y : { yL, yR })
                if (! (y > -10.0f && y < 10.0f))
                    reset();
        }
    }

    // The control grid: what an effect updates at a control rate (its modulated per-call reads,
    // smoother steps, coefficients while ramping) it updates where a cell of the engine's grid
    // starts, and a call that starts inside a cell goes on with that cell's values, so where a
    // host cuts its blocks changes nothing that is heard. A cell in the call's own samples:
    int controlCellLength() const noexcept { return ZIRKBlockBuffers::controlCell * (oversampled ? 4 : 1); }
    // Calls piece (start, length, startsCell) for the call's samples first .. first + count - 1
    // cut at the cells' starts (start counts from the call's first sample).
    template <typename Piece>
    void forEachControlCell (int first, int count, Piece&& piece) const
    {
        const int cell = controlCellLength();
        int offset = cellOffset (first);
        for (int start = first, end = first + count; start < end; offset = 0)
        {
            const int length = juce::jmin (end - start, cell - offset);
            piece (start, length, offset == 0);
            start += length;
        }
    }
    template <typename Piece>
    void forEachControlCell (int numSamples, Piece&& piece) const { forEachControlCell (0, numSamples, piece); }
    // Whether the call's sample i starts a cell.
    bool startsControlCell (int i) const noexcept { return cellOffset (i) == 0; }
    // Where in its cell the call's sample i lies (cells are a power of two long).
    int cellOffset (int i) const noexcept
    {
        static_assert ((ZIRKBlockBuffers::controlCell & (ZIRKBlockBuffers::controlCell - 1)) == 0);
        const std::int64_t position = m_blockStartPosition * (oversampled ? 4 : 1) + i;
        return (int) (position & (std::int64_t) (controlCellLength() - 1));
    }

    bool oversampled = false;
    int sampleRate = 41000;
    int samplesPerBlock = 100;
    std::atomic<bool> isOff { false };
    std::atomic<bool> offRequested { false };
    std::atomic<int> fadeCounter { 0 };

    int m_busNumber = 0;
    std::int64_t m_blockStartPosition = 0;
    // Stands where the processor was: only what the effects call of it.
    ZIRKEffectHost* m_processor = nullptr;
    // The tree a bus effect builds its parameters in (null for the engine, which names its own).
    juce::AudioProcessorValueTreeState* m_tree = nullptr;
    // A bus effect's on/off id without the bus suffix (a literal; empty for the engine).
    const char* m_onOffIdWithoutBus = "";
    std::multimap<int, juce::RangedAudioParameter*> m_parameterMap;
    juce::String m_effectName;
    juce::String m_onOffParameterId;

private:
    // The tree the listeners were added to, which the destructor takes them from.
    juce::AudioProcessorValueTreeState* m_listenedTree = nullptr;
    // Guards the two strings, which other threads may replace while the editor reads them.
    mutable juce::SpinLock stringLock;

    JUCE_DECLARE_NON_COPYABLE (CZIRKEffect)
};
