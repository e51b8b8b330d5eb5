/*
 * Connects the parameter tree, the step sequencer, the voice and the overdrive. Parameter
 * callbacks leave engine changes as bits and transport actions as one pending command;
 * processBlock picks both up at its start. The sequencer's clocks then queue note events with
 * sample offsets, which are sorted and applied between rendered stretches of audio, so each note
 * lands on its sample. prepareToPlay must run before the first block, because it sets the sample
 * rate that the clocks and the voice depend on. State is saved as the parameter tree plus a
 * separate pattern element.
 */
#include "vornax/processor/Vornax.h"

#include "vornax/engine/OverdriveUserModels.h"
#include "platform/NumberText.h"
#include "platform/SafeXml.h"

#include "vornax/editor/EditorImages.h"
#include "vornax/editor/VornaxEditor.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
// The constructor registers and the destructor removes listeners from this one table. The
// generator settings, such as seqGenerativeFill and lowerNote, are absent because they are read
// only when a pattern is generated.
const char* const listenedIds[] = {
    "waveform",       "tuning",          "cutoff",           "resonance",      "envmod",
    "decay",          "accent",          "volume",           "normalDecay",    "accentDecay",
    "feedbackFilter", "softAttack",      "slideTime",        "sqrDriver",      "switchModState",
    "lfoWaveform",    "lfoRate",         "lfoDepth",         "lfoDestination", "overdriveLevel",
    "overdriveDryWet", "overdriveModelIndex", "switchOverdriveState", "filterType", "filterDrive",
    "bassComp",       "seqPlayState",    "seqGenerate",      "seqClear",       "seqLength",
    "seqSyncMode",    "seqStartMode",    "seqTempo",
};

// Ties a parameter id to its index, which serves as the case in applyParameter, the slot in
// engineValues and the bit in pendingEngineChanges. The three uses must stay in agreement.
struct IndexedId
{
    const char* id;
    int index;
};

// Knobs whose change maps straight onto one engine index.
const IndexedId engineIds[] = {
    { "waveform", 0 },        { "tuning", 1 },          { "cutoff", 2 },          { "resonance", 3 },
    { "envmod", 4 },          { "decay", 5 },           { "accent", 6 },          { "volume", 7 },
    { "normalDecay", 9 },     { "accentDecay", 10 },    { "feedbackFilter", 11 }, { "softAttack", 12 },
    { "slideTime", 13 },      { "sqrDriver", 14 },      { "lfoWaveform", 17 },    { "lfoRate", 18 },
    { "lfoDepth", 19 },       { "lfoDestination", 20 }, { "overdriveLevel", 22 }, { "overdriveDryWet", 23 },
    { "overdriveModelIndex", 24 }, { "filterDrive", 15 }, { "bassComp", 16 },
};

// These indices take effect only while the modifications are switched on; with them off, the voice
// runs on the fixed values of setModificationsEnabled.
bool isModificationKnob (int index) noexcept { return index >= 9 && index <= 16; }

// Keeps the tempo positive and bounded, since tick lengths are found by dividing by it: 500
// becomes 300, and 0 becomes 20.
float tempoFromParameter (int value) noexcept { return juce::jlimit (20.0f, 300.0f, (float) value); }

juce::ParameterID pid (const char* id) { return juce::ParameterID { id, 0 }; }
} // namespace

// Builds the parameters with their ranges and defaults. The ids are also the keys of saved states
// and of the lookups in this class, so renaming one breaks both.
juce::AudioProcessorValueTreeState::ParameterLayout Vornax::createParameterLayout (int overdriveModelCount)
{
    using Float = juce::AudioParameterFloat;
    using Int = juce::AudioParameterInt;
    using Bool = juce::AudioParameterBool;
    using Choice = juce::AudioParameterChoice;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Each float parameter snaps to steps of 0.01 within its range.
    auto addFloat = [&layout] (const char* id, const char* name, float lo, float hi, float def)
    { layout.add (std::make_unique<Float> (pid (id), name, juce::NormalisableRange<float> (lo, hi, 0.01f), def)); };

    addFloat ("waveform", "Waveform", 0.0f, 1.0f, 1.0f);
    addFloat ("tuning", "Tuning", 0.0f, 1.0f, 0.5f);
    addFloat ("cutoff", "Cutoff", 0.0f, 1.0f, 0.0f);
    addFloat ("resonance", "Resonance", 0.0f, 1.0f, 0.92f);
    addFloat ("envmod", "EnvMod", 0.0f, 1.0f, 0.0f);
    addFloat ("decay", "Decay", 0.0f, 1.0f, 0.29f);
    addFloat ("accent", "Accent", 0.0f, 1.0f, 0.78f);
    addFloat ("volume", "Volume", 0.0f, 1.0f, 0.75f);
    addFloat ("normalDecay", "Normal Decay", 0.0f, 1.0f, 0.3f);
    addFloat ("accentDecay", "Accent Decay", 0.0f, 1.0f, 0.03f);
    addFloat ("feedbackFilter", "Filt. FeedBack", 0.0f, 1.0f, 0.63f);
    addFloat ("softAttack", "Soft Attack", 0.0f, 1.0f, 0.26f);
    addFloat ("slideTime", "Slide time", 0.0f, 1.0f, 0.33f);
    addFloat ("sqrDriver", "Square Driver", 0.0f, 1.0f, 0.25f);
    layout.add (std::make_unique<Bool> (pid ("switchModState"), "Switch Mod", false));
    // The position in the list is the value passed to the LFO as its shape, so the order of the
    // names matters.
    layout.add (std::make_unique<Choice> (pid ("lfoWaveform"), "LFO Wave",
                                          juce::StringArray { "Triangle", "Saw Up", "Saw Down", "Square", "Random", "Pink Noise" }, 0));
    addFloat ("lfoRate", "LFO Rate", 0.0f, 1.0f, 0.25f);
    addFloat ("lfoDepth", "LFO Depth", 0.0f, 1.0f, 0.0f);
    layout.add (std::make_unique<Choice> (pid ("lfoDestination"), "LFO Destination",
                                          juce::StringArray { "Cutoff", "Volume", "Pitch" }, 0));
    // The upper end never falls below 1, which keeps the default of 1 inside the range: 5 models
    // give 0 to 4, while 0 or 1 model gives 0 to 1.
    layout.add (std::make_unique<Int> (pid ("overdriveModelIndex"), "Overdrive Model Index", 0,
                                       juce::jmax (1, overdriveModelCount - 1), 1));
    addFloat ("overdriveLevel", "Drive", 0.0f, 1.0f, 0.15f);
    addFloat ("overdriveDryWet", "Dry/Wet", 0.0f, 1.0f, 0.35f);
    layout.add (std::make_unique<Bool> (pid ("switchOverdriveState"), "Switch Overdrive Mod", false));
    layout.add (std::make_unique<Choice> (pid ("filterType"), "Filter Model",
                                          juce::StringArray { "TeeBee", "Diode Octave", "Diode" }, 0));
    addFloat ("filterDrive", "Filter Drive", 0.0f, 1.0f, 0.5f);
    addFloat ("bassComp", "Bass Comp", 0.0f, 1.0f, 0.1f);
    // The generator settings from here to rangeNote are floats, but their fractions are cut off
    // when processBlock passes them to generatePattern.
    addFloat ("seqGenerativeFill", "Seq Generative Fill", 0.0f, 100.0f, 80.0f);
    addFloat ("seqGenerativeAccentProbability", "Seq Generative Accent Prob", 0.0f, 100.0f, 50.0f);
    addFloat ("seqGenerativeSlideProbability", "Seq Generative Slide Prob", 0.0f, 100.0f, 30.0f);
    addFloat ("seqGenerativeTieProbability", "Seq Generative Tie Prob", 0.0f, 100.0f, 100.0f);
    addFloat ("numberOfTones", "Number Of Tones", 1.0f, 12.0f, 4.0f);
    addFloat ("lowerNote", "Lower Note", 0.0f, 127.0f, 20.0f);
    addFloat ("rangeNote", "Range Note", 0.0f, 127.0f, 48.0f);
    layout.add (std::make_unique<Choice> (pid ("seqSyncMode"), "Seq Sync Mode",
                                          juce::StringArray { "Internal", "Host", "Midi Clock" }, 0));
    layout.add (std::make_unique<Choice> (pid ("seqStartMode"), "Seq Start Mode",
                                          juce::StringArray { "Transport", "Note Trigger" }, 0));
    layout.add (std::make_unique<Int> (pid ("seqLength"), "Seq Length", 1, 16, 16));
    layout.add (std::make_unique<Int> (pid ("seqTempo"), "Seq Tempo BPM", 20, 300, 120));
    layout.add (std::make_unique<Bool> (pid ("seqPlayState"), "Seq Play State", false));
    layout.add (std::make_unique<Bool> (pid ("seqGenerate"), "Seq Generate", false));
    layout.add (std::make_unique<Bool> (pid ("seqClear"), "Seq Clear", false));
    return layout;
}

// The model scan runs while the parameters are being constructed, because the number of models
// sets the range of overdriveModelIndex. It uses the folders and the overdrive, so the class must
// declare those members before the parameters.
Vornax::Vornax()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      dataFolder (OverdriveUserModels::defaultDataFolder()),
      modelFolder (OverdriveUserModels::modelFolderFor (dataFolder)),
      parameters (*this, nullptr, juce::Identifier (stateRootTag),
                  createParameterLayout (OverdriveUserModels::scanUserModels (dataFolder, modelFolder, overdrive)))
{
    // The decay range has to be in place before index 5 is applied below, as that mapping computes
    // from both limits.
    decayMinMs = 200.0;
    decayMaxMs = 2000.0;
    pendingCommand.store (commandNone);

    // Each pointer refers to the atomic current value of a parameter and stays valid as long as
    // the parameter tree does. The audio code can thus read values without looking up ids.
    auto raw = [this] (const char* id) { return parameters.getRawParameterValue (id); };
    waveformValue = raw ("waveform");
    tuningValue = raw ("tuning");
    cutoffValue = raw ("cutoff");
    resonanceValue = raw ("resonance");
    envmodValue = raw ("envmod");
    decayValue = raw ("decay");
    accentValue = raw ("accent");
    volumeValue = raw ("volume");
    normalDecayValue = raw ("normalDecay");
    accentDecayValue = raw ("accentDecay");
    feedbackFilterValue = raw ("feedbackFilter");
    softAttackValue = raw ("softAttack");
    slideTimeValue = raw ("slideTime");
    sqrDriverValue = raw ("sqrDriver");
    switchModStateValue = raw ("switchModState");
    lfoWaveformValue = raw ("lfoWaveform");
    lfoRateValue = raw ("lfoRate");
    lfoDepthValue = raw ("lfoDepth");
    lfoDestinationValue = raw ("lfoDestination");
    overdriveModelIndexValue = raw ("overdriveModelIndex");
    overdriveLevelValue = raw ("overdriveLevel");
    overdriveDryWetValue = raw ("overdriveDryWet");
    switchOverdriveStateValue = raw ("switchOverdriveState");
    filterTypeValue = raw ("filterType");
    filterDriveValue = raw ("filterDrive");
    bassCompValue = raw ("bassComp");
    seqGenerativeFillValue = raw ("seqGenerativeFill");
    seqGenerativeAccentProbabilityValue = raw ("seqGenerativeAccentProbability");
    seqGenerativeSlideProbabilityValue = raw ("seqGenerativeSlideProbability");
    seqGenerativeTieProbabilityValue = raw ("seqGenerativeTieProbability");
    numberOfTonesValue = raw ("numberOfTones");
    lowerNoteValue = raw ("lowerNote");
    rangeNoteValue = raw ("rangeNote");
    seqSyncModeValue = raw ("seqSyncMode");
    seqStartModeValue = raw ("seqStartMode");
    seqLengthValue = raw ("seqLength");
    seqTempoValue = raw ("seqTempo");
    seqPlayStateValue = raw ("seqPlayState");
    seqGenerateValue = raw ("seqGenerate");
    seqClearValue = raw ("seqClear");

    // Indices without an entry in the table, such as 8 and 21, get no pointer here;
    // applyPendingEngineChanges checks for null before it reads one.
    for (const auto& e : engineIds)
        engineValues[(size_t) e.index] = raw (e.id);

    // No listener is registered yet, so the starting values are pushed into the voice directly
    // instead of through pending bits.
    for (int i = 0; i <= 7; ++i)
        applyParameter (i, engineValues[(size_t) i]->load());
    setModificationsEnabled (switchModStateValue->load() > 0.5f);
    for (int i = 9; i <= 14; ++i)
        applyParameter (i, engineValues[(size_t) i]->load());
    for (int i = 17; i <= 20; ++i)
        applyParameter (i, engineValues[(size_t) i]->load());
    for (int i = 22; i <= 24; ++i)
        applyParameter (i, engineValues[(size_t) i]->load());

    OverdriveUserModels::ensureDataFolders (dataFolder, modelFolder);

    // Registered only after the value pointers are filled and the first values applied, so no
    // callback can act on a half-built engine.
    for (auto* id : listenedIds)
        parameters.addParameterListener (id, this);

    // Everything the sequencer plays goes through the block's event queue rather than straight to
    // the voice, which lets processBlock order it by sample offset.
    sequencer.eventSink = [this] (const Acid303Event& e) { queueEvent (e); };
    sequencer.noteReset = [this] { lastSequencerNote = -1; };
    sequencer.setLength (16);
}

Vornax::~Vornax()
{
    // The listeners go before the members are destroyed, so that no parameter change can call into
    // a processor that is being taken apart.
    for (auto* id : listenedIds)
        parameters.removeParameterListener (id, this);
}

// Appends without allocating. When the queue is full, a note-on is dropped, while a note-off is
// kept by its note number alone as long as that smaller list has room.
void Vornax::queueEvent (const Acid303Event& e) noexcept
{
    if (eventCount < eventQueueSize)
        eventQueue[(size_t) eventCount++] = e;
    else if (e.isNoteOff && droppedNoteOffCount < (int) droppedNoteOffs.size())
        droppedNoteOffs[(size_t) droppedNoteOffCount++] = e.note;
}

// Note-offs that did not fit into a full queue still end their notes at the end of the
// block; dropped, they would leave the voice holding a key and later notes without attack.
void Vornax::endDroppedNotes (int lastPosition)
{
    // Each kept note becomes a note-off with velocity 0 at the last position and takes the normal
    // path, so the voice and the MIDI output both see it.
    for (int i = 0; i < droppedNoteOffCount; ++i)
        applyQueuedEvent (Acid303Event { true, droppedNoteOffs[(size_t) i], 0, lastPosition }, lastPosition);
    droppedNoteOffCount = 0;
}

// Sets up everything that depends on the sample rate and forgets the playing state of an earlier
// run, so that the first block begins with an empty queue and no remembered notes.
void Vornax::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    voice.setSampleRate (sampleRate);
    // Before the overdrive prepares, so that it installs the model chosen by now.
    applyPendingEngineChanges();

    overdrive.prepareProcessing (sampleRate, maximumExpectedSamplesPerBlock);
    // A block size of 0 is raised to 1. The mixer is prepared for two channels although
    // processBlock sends it only channel 0.
    dryWetMixer.prepare ({ sampleRate, (juce::uint32) juce::jmax (1, maximumExpectedSamplesPerBlock), 2 });
    dryWetMixer.setMixingRule (juce::dsp::DryWetMixingRule::sin3dB);

    sequencer.sampleRate = sampleRate;
    // The clocks run at 96 ticks per quarter note, so 24 ticks make a step a sixteenth note. The
    // gate value is half a step, and the slide value of 20 is longer than the gate but still
    // within the step.
    sequencer.ticksPerStep = 24;
    sequencer.gateTicks = 12;
    sequencer.slideTicks = 20;
    // Comes after the sample rate is set, since the tick length derives from it: 48000 Hz at 120
    // BPM gives 48000 * 60 / (120 * 96) = 250 samples.
    sequencer.updateSamplesPerTick();
    sequencer.tickPhase = 0.0;
    sequencer.tickCount = 0;

    eventCount = 0;
    droppedNoteOffCount = 0;
    hostWasPlaying = false;
    lastSequencerNote = -1;
    lastRecordedNote = -1;
    recordPedalArmed = true;
    wasStepRecording = false;

    // Reserves space up front to make it less likely that adding events in processBlock has to
    // allocate.
    outputMidi.ensureSize ((size_t) juce::jmax (2048, maximumExpectedSamplesPerBlock));
}

void Vornax::releaseResources()
{
    // Old events are discarded first, so that the loop below handles only what the stop itself
    // puts in the queue.
    eventCount = 0;
    sequencer.stop();

    // The note-offs of a stop outside a block would otherwise be lost and leave the voice
    // holding a key, so that the next note glides in without an attack.
    for (int i = 0; i < eventCount; ++i)
        if (eventQueue[(size_t) i].isNoteOff)
            voice.noteOn (eventQueue[(size_t) i].note, 0);
    eventCount = 0;
    droppedNoteOffCount = 0;
    lastSequencerNote = -1;
}

bool Vornax::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* Vornax::createEditor()
{
    // The processor holds its own reference to the shared images, made when an editor is first
    // opened. While it is held, closing and reopening the editor doesn't load them again.
    if (editorImages == nullptr)
        editorImages = std::make_shared<juce::SharedResourcePointer<EditorImages>>();
    return new VornaxEditor (*this, parameters);
}

//==============================================================================
void Vornax::parameterChanged (const juce::String& parameterID, float newValue)
{
    // This callback can arrive on whichever thread changes the parameter, so engine knobs are only
    // marked here. applyPendingEngineChanges later reads the newest value, and several moves
    // between two blocks cost one update.
    for (const auto& e : engineIds)
    {
        if (parameterID == e.id)
        {
            markEngineChange (e.index);
            return;
        }
    }

    // Start, stop, generate and clear share one slot, so the last of them before a block wins.
    // Generate and clear react to a change in either direction, which means that switching the
    // parameter back also triggers them.
    if (parameterID == "switchModState")
        markEngineChange (modificationsBit);
    else if (parameterID == "filterType")
        markEngineChange (filterModelBit);
    else if (parameterID == "seqPlayState")
        pendingCommand.store (newValue > 0.5f ? commandStart : commandStop);
    else if (parameterID == "seqGenerate")
        pendingCommand.store (commandGenerate);
    else if (parameterID == "seqClear")
        pendingCommand.store (commandClear);
    else if (parameterID == "seqLength")
    {
        // Length, sync mode, start mode and tempo belong to the sequencer and are stored at once,
        // without waiting for the next block.
        if (auto* p = dynamic_cast<juce::AudioParameterInt*> (parameters.getParameter ("seqLength")))
            sequencer.setLength ((uint8_t) juce::jlimit (0, 255, p->get()));
    }
    else if (parameterID == "seqSyncMode")
    {
        if (auto* p = dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter ("seqSyncMode")))
            sequencer.syncMode.store (p->getIndex());
    }
    else if (parameterID == "seqStartMode")
    {
        if (auto* p = dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter ("seqStartMode")))
            sequencer.startMode.store (p->getIndex());
    }
    else if (parameterID == "seqTempo")
    {
        if (auto* p = dynamic_cast<juce::AudioParameterInt*> (parameters.getParameter ("seqTempo")))
            sequencer.bpm.store (tempoFromParameter (p->get()));
    }
}

// Runs at the start of each block and in prepareToPlay, so the voice is changed between stretches
// of rendering and not in the middle of one.
void Vornax::applyPendingEngineChanges()
{
    // The exchange takes and clears all bits in one step. A change that arrives after it sets its
    // bit again and is handled by the next call, so none is lost.
    const auto mask = pendingEngineChanges.exchange (0);
    if (mask == 0)
        return;

    const bool modsOn = switchModStateValue->load() != 0.0f;
    // The switch is handled before the knobs because it changes the decay range. A decay knob at
    // 0.5 taken in the same pass then means 300 ms in the range 30 to 3000, not 632 ms in the
    // range 200 to 2000.
    if ((mask >> modificationsBit) & 1u)
        setModificationsEnabled (switchModStateValue->load() > 0.5f);

    for (int index = 0; index < (int) engineValues.size(); ++index)
    {
        if (((mask >> index) & 1u) == 0 || engineValues[(size_t) index] == nullptr)
            continue;
        // Skipping the knob loses nothing: its value stays in the parameter, and
        // setModificationsEnabled reads all of these knobs again when the switch is turned on.
        if (isModificationKnob (index) && ! modsOn)
            continue;
        applyParameter (index, engineValues[(size_t) index]->load());
    }

    // With the modifications off the voice stays on the teeBee model; a choice made meanwhile is
    // picked up when they are switched on.
    if (((mask >> filterModelBit) & 1u) && modsOn)
        voice.setFilterModel ((int) filterTypeValue->load());
}

// Maps a knob value to the unit its target expects. Most time, frequency and gain controls use an
// exponential scale, so that equal turns of the knob give equal ratios.
void Vornax::applyParameter (int index, float value)
{
    const double v = value;
    switch (index)
    {
        case 0: voice.waveformBlend = v; break;
        // The centre position 0.5 gives 440, the ends 400 and 480.
        case 1: voice.tuning = 400.0 + 80.0 * v; break;
        case 2:
        {
            // 314 Hz to 2394 Hz on an exponential scale: the exponent is ln (2394 / 314).
            constexpr double lowestCutoff = 314.0, cutoffSpanLog = 2.031327900209665;
            voice.cutoff = lowestCutoff * std::exp (cutoffSpanLog * v);
            // The envelope scaler and offset are refreshed whenever cutoff or envMod changes, so
            // that they don't keep values computed from the old setting.
            voice.updateEnvModScalerAndOffset();
            break;
        }
        case 3:
        {
            // The order matters: the diode filter is given the skewed resonance that the first
            // filter has just derived from the knob.
            voice.teeBeeFilter.setResonance (v);
            voice.diodeFilter.setResonance (voice.teeBeeFilter.getResonanceSkewed());
            break;
        }
        case 4:
            voice.envMod = 100.0 * v;
            voice.updateEnvModScalerAndOffset();
            break;
        // Runs from decayMinMs at 0 to decayMaxMs at 1. With 200 and 2000, the default 0.29 gives
        // 200 * 10^0.29, about 390 ms.
        case 5: voice.filterDecay = decayMinMs * std::exp (std::log (decayMaxMs / decayMinMs) * v); break;
        case 6: voice.accent = v; break;
        // The constant is ln (1000), so the knob spans 60 dB: 1 gives a gain of 1, 0.75 about
        // 0.178 (-15 dB), and 0 gives 0.001 rather than full silence.
        case 7: voice.outputGain = std::exp (6.907755278982137 * v - 6.907755278982137); break;
        // Linear from 30 to 3000; the default 0.3 gives 921.
        case 9: voice.ampEnvelope.setDecay ((double) (30.0f + 2970.0f * value)); break;
        case 10: voice.accentDecay = 30.0 + 2970.0 * v; break;
        case 11:
        {
            // Falls from 350 at 0 to 100 at 1. The test below is written as a negation so that
            // NaN, which fails every comparison, also ends up at 20000.
            double f = 350.0 * std::exp (-1.252762968495368 * v);
            if (! (f > 0.0 && f <= 20000.0))
                f = 20000.0;
            voice.teeBeeFilter.setFeedbackHighpassCutoff (f);
            break;
        }
        case 12:
        {
            // Spans 0.3 to 3000, and the default 0.26 gives about 3.3. An unchanged time constant
            // isn't set again, and a NaN fails the first comparison and is ignored.
            const double t = 0.3 * std::exp (9.210340371976184 * v);
            if (t >= 0.0 && t != voice.envSmoother1.getTimeConstant())
                voice.envSmoother1.setTimeConstant (t);
            break;
        }
        // Linear from 2 to 360; the default 0.33 gives about 120.
        case 13: voice.setSlideTime ((double) (2.0f + 358.0f * value)); break;
        case 14:
            // Spans a drive of about 17.8 to 10000, which is 25 to 80 dB. The wave table is
            // computed from this drive, so it has to be filled again after each change.
            voice.waveTable2.saturationDrive = std::exp (6.332109005733625 * v + 2.878231366242557);
            voice.waveTable2.fillTanhSquare();
            break;
        case 15:
        {
            // The drive is 0 to 9 dB, and g is the same amount as a linear factor: at 0.5 they are
            // 4.5 dB and about 1.68. Both filters are set, so either can be selected later with
            // the right drive.
            const double g = std::exp (1.0361632918473205 * v);
            voice.teeBeeFilter.setDrive (9.0 * v, g);
            voice.diodeFilter.setDrive (9.0 * v, g);
            break;
        }
        case 16: voice.diodeFilter.setBassComp (v); break;
        case 17: voice.lfo.setShape ((int) value); break;
        case 18:
        {
            // Spans 0.1 to 20, as the constant is ln (200); the default 0.25 gives about 0.38.
            // Results outside the accepted range, NaN included, leave the rate as it was.
            const double r = 0.1 * std::exp (5.298317366548036 * v);
            if (r >= 0.1 && r <= 1000.0)
                voice.lfo.setRate (r);
            break;
        }
        case 19: voice.lfoDepth = v; break;
        case 20: voice.lfoDestination = (int) value; break;
        case 22: overdrive.applyDriveControl (value); break;
        case 23: dryWetMixer.setWetMixProportion (juce::jlimit (0.0f, 1.0f, value)); break;
        // One atomic store: the amp takes the change at the start of its next block.
        case 24: overdrive.requestOverdriveModel ((int) value); break;
        default: break; // 8 and 21 have no mapping
    }
}

// Switches between fixed settings and the modification knobs. Off writes constants over what the
// knobs had set; on reads the knobs back from their parameters, so their positions survive the
// switch.
void Vornax::setModificationsEnabled (bool enabled)
{
    if (! enabled)
    {
        voice.setFilterModel (Acid303Voice::teeBee);
        voice.lfoEnabled = false;
        // Only the range for later decay changes is set here; filterDecay itself is computed in
        // applyParameter.
        decayMaxMs = 2000.0;
        decayMinMs = 200.0;
        voice.ampEnvelope.setDecay (1230.0);
        voice.accentDecay = 200.0;
        voice.teeBeeFilter.setFeedbackHighpassCutoff (150.0);
        if (voice.envSmoother1.getTimeConstant() != 3.0)
            voice.envSmoother1.setTimeConstant (3.0);
        voice.setSlideTime (60.0);
        voice.waveTable2.saturationDrive = 69.9841996002273;
        voice.waveTable2.fillTanhSquare();
    }
    else
    {
        // The wider range of 30 to 3000 ms applies to the filter decay only, since indices 9 to 14
        // don't use these limits.
        decayMinMs = 30.0;
        decayMaxMs = 3000.0;
        for (int i = 9; i <= 14; ++i)
            applyParameter (i, engineValues[(size_t) i]->load());
        voice.setFilterModel ((int) filterTypeValue->load());
        applyParameter (15, filterDriveValue->load());
        applyParameter (16, bassCompValue->load());
        voice.lfoEnabled = true;
    }
}

//==============================================================================
void Vornax::applyQueuedEvent (const Acid303Event& e, int position)
{
    if (! e.isNoteOff)
    {
        // A repeated note-on for the note that is still sounding is ignored by both, so the note
        // is held without a new attack. Its note-off clears the memory, and the next note-on then
        // counts again.
        if (lastSequencerNote != -1 && lastSequencerNote == (int) e.note)
            return;
        voice.noteOn (e.note, e.velocity);
        lastSequencerNote = e.note;
        // 0x90 is a note-on on MIDI channel 1 and 0x80 below the matching note-off. Note and
        // velocity are limited to the 7 bits that a MIDI data byte can hold.
        outputMidi.addEvent (juce::MidiMessage (0x90, e.note & 0x7F, juce::jlimit (0, 127, (int) e.velocity)), position);
    }
    else
    {
        voice.noteOn (e.note, 0);
        outputMidi.addEvent (juce::MidiMessage (0x80, e.note & 0x7F, 0), position);
        // Only the end of the newest note clears the memory. In a slide with on 36, on 40, off 36,
        // the remembered note remains 40.
        if ((int) e.note == lastSequencerNote)
            lastSequencerNote = -1;
    }
}

void Vornax::handleStepRecording (const juce::MidiMessage& m)
{
    const bool recording = sequencer.stepRecordEnabled.load();
    // When recording is switched on, the first message seen starts with no held note and an armed
    // pedal, so nothing carries over from an earlier take.
    if (recording && ! wasStepRecording)
    {
        lastRecordedNote = -1;
        recordPedalArmed = true;
    }
    wasStepRecording = recording;

    if (! recording)
        return;

    if (m.isNoteOn())
    {
        const int note = m.getNoteNumber();
        // A new key counts as legato while the previous one is still down: holding 36 and pressing
        // 40 is legato, but pressing 36 again is not.
        const bool legato = lastRecordedNote != -1 && lastRecordedNote != note;
        sequencer.recordStepNote ((uint8_t) note, m.getVelocity(), legato);
        lastRecordedNote = note;
    }
    else if (m.isNoteOff())
    {
        // Releasing an older key has no effect on the held note: after 36 then 40, letting go of
        // 36 still leaves 40 as the key the next note can be legato to.
        if (m.getNoteNumber() == lastRecordedNote)
            lastRecordedNote = -1;
    }
    else if (m.isController() && m.getControllerNumber() == 64)
    {
        const int value = m.getControllerValue();
        // Controller 64 is the sustain pedal. One press inserts one rest even if the pedal sends
        // 127 repeatedly, because only a 0 arms it again; values in between do nothing.
        if (value == 127 && recordPedalArmed)
        {
            sequencer.insertRestAndAdvance();
            recordPedalArmed = false;
        }
        else if (value == 0)
        {
            recordPedalArmed = true;
        }
    }
}

void Vornax::playDirectly (const juce::MidiMessage& m)
{
    // JUCE reports a note-on with velocity 0 as a note-off here, and the voice takes velocity 0 as
    // the release of a key.
    if (m.isNoteOn())
        voice.noteOn ((unsigned int) m.getNoteNumber(), m.getVelocity());
    else if (m.isNoteOff())
        voice.noteOn ((unsigned int) m.getNoteNumber(), 0);
    else if (m.isController() && m.getControllerNumber() == 123)
        for (unsigned int note = 0; note < 128; ++note)
            voice.noteOn (note, 0);
}

// Places ticks from the sequencer's own tempo. tickPhase carries the samples passed since the last
// tick from one block to the next, so the timing doesn't depend on the block size.
void Vornax::runInternalClock (int numSamples)
{
    auto& s = sequencer;
    // A tick length below one sample is refused; with a length of 0 the loop would never move
    // forward.
    if (! s.isRunning() || s.samplesPerTick < 1.0)
        return;

    int position = 0;
    for (;;)
    {
        // With 250 samples per tick and a block of 512, ticks fall at 250 and 500, and a phase of
        // 12 is kept. The next block then waits 238 samples.
        const int wait = (int) (s.samplesPerTick - s.tickPhase);
        if (position + wait >= numSamples)
        {
            s.tickPhase += numSamples - position;
            break;
        }
        position += wait;
        // The fraction cut off by the conversion to int stays in the phase as a negative amount,
        // so it is made up later. At 229.6875 samples per tick, the first waits are 229 and 230.
        s.tickPhase = s.tickPhase + wait - s.samplesPerTick;
        s.tick (s.tickCount, position);
        ++s.tickCount;
    }
}

// Derives ticks from the host's song position rather than counting samples, so the sequencer stays
// aligned with the host. lastHostTick remembers the last one played across blocks, and -1 means
// none.
void Vornax::runHostClock (int numSamples, double hostTempo, double ppqPosition)
{
    auto& s = sequencer;
    // A host that reports no usable tempo falls back to the sequencer's own.
    const double tempo = hostTempo > 0.0 ? hostTempo : (double) s.bpm.load();
    if (tempo <= 0.0 || s.sampleRate <= 0.0)
        return;

    const double samplesPerHostTick = s.sampleRate * 60.0 / tempo / 96.0;
    // The block starts part-way through a tick: ticks are placed from the exact position,
    // not from the tick before it, or they would land up to one tick late.
    const double startTick = ppqPosition * 96.0;
    const auto t0 = (int64_t) std::floor (startTick);
    // Rounding up gives the first sample at or after the tick. With 250 samples per tick and a
    // start at tick 96.375, tick 97 lies at 156.25 and is placed on sample 157, where the floor
    // below also reads 97.
    auto positionOf = [&] (int64_t t) { return (int) std::ceil (((double) t - startTick) * samplesPerHostTick); };

    // A loop or a relocation of the host: play on from the new position instead of waiting
    // for the old one (backwards) or bursting out every skipped tick (far forwards).
    if (s.lastHostTick >= 0 && (t0 + 1 < s.lastHostTick || t0 > s.lastHostTick + (int64_t) s.ticksPerStep))
        s.lastHostTick = -1;

    int p = 0;
    while (p < numSamples)
    {
        const auto current = (int64_t) std::floor (startTick + (double) p / samplesPerHostTick);

        // Ticks already played, and the pre-roll before the host's zero, are waited out.
        if (current <= s.lastHostTick || current < 0)
        {
            // Waiting at least one sample guarantees that the loop ends even if rounding puts the
            // next tick at or before p.
            const int wait = juce::jmax (1, positionOf (current + 1) - p);
            if (p + wait >= numSamples)
                break;
            p += wait;
            continue;
        }

        // After a reset, play begins with the current tick; otherwise ticks passed since the last
        // one are caught up. Their positions are clamped, so a tick that began before this block
        // is played at sample 0.
        const int64_t from = s.lastHostTick < 0 ? current : s.lastHostTick + 1;
        for (int64_t t = from; t <= current; ++t)
            s.tick ((uint32_t) t, juce::jlimit (0, numSamples - 1, positionOf (t)));
        s.lastHostTick = current;
        s.tickCount = (uint32_t) current;
        p = juce::jmax (p + 1, positionOf (current + 1));
    }
}

// Runs in a fixed order: pending changes, transport and commands, clocks, sorting, rendering,
// overdrive. The clocks only fill the event queue, so all of them must finish before the queue is
// sorted and the voice renders.
void Vornax::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    applyPendingEngineChanges();

    buffer.clear();
    const int n = buffer.getNumSamples();

    // Events queued by a transport edge belong to this block, so the queue is emptied first.
    eventCount = 0;
    droppedNoteOffCount = 0;

    // The sequencer's tempo and a stopped transport are the starting point, since a host may
    // supply no play head, no position or only some of its fields.
    double tempo = (double) sequencer.bpm.load();
    double ppq = 0.0;
    bool playing = false;
    if (auto* head = getPlayHead())
    {
        if (auto position = head->getPosition())
        {
            if (auto b = position->getBpm())
                tempo = *b;
            if (auto q = position->getPpqPosition())
                ppq = *q;
            playing = position->getIsPlaying();
        }
    }

    const int sync = sequencer.syncMode.load();
    if (sync == Acid303Sequencer::syncHost)
    {
        // The sequencer reacts to the change of the host's transport, not to its level, so it
        // isn't started afresh in every block.
        if (playing && ! hostWasPlaying)
            sequencer.start();
        else if (! playing && hostWasPlaying)
        {
            sequencer.stop();
            lastSequencerNote = -1;
        }
    }
    // Updated in every sync mode, so that switching to host sync during playback isn't mistaken
    // for the host having just started.
    hostWasPlaying = playing;

    // Takes the command and empties the slot in one step, so each command runs once.
    switch (pendingCommand.exchange (commandNone))
    {
        case commandStart:
            lastSequencerNote = -1;
            sequencer.start();
            break;
        case commandStop:
            lastSequencerNote = -1;
            sequencer.stop();
            break;
        case commandGenerate:
            // All keys are released first, because a note of the old pattern may have no note-off
            // in the new one and would go on sounding.
            for (unsigned int note = 0; note < 128; ++note)
                voice.noteOn (note, 0);
            lastSequencerNote = -1;
            sequencer.generatePattern ((int) seqGenerativeFillValue->load(), (int) seqGenerativeAccentProbabilityValue->load(),
                                       (int) seqGenerativeSlideProbabilityValue->load(), (int) seqGenerativeTieProbabilityValue->load(),
                                       (int) numberOfTonesValue->load(), (int) lowerNoteValue->load(), (int) rangeNoteValue->load());
            break;
        case commandClear: sequencer.clear(); break;
        default: break;
    }

    // Recomputed in each block so that a tempo stored since the last one takes effect here.
    if (sequencer.bpm.load() > 0.0f && sequencer.sampleRate > 0.0)
        sequencer.samplesPerTick = sequencer.sampleRate * 60.0 / ((double) sequencer.bpm.load() * 96.0);

    const int startMode = sequencer.startMode.load();
    for (const auto meta : midi)
    {
        const auto m = meta.getMessage();
        if (sync == Acid303Sequencer::syncMidiClock)
        {
            if (m.isMidiStart())
            {
                // A MIDI start rewinds the counters in either start mode, but with the note
                // trigger the sequencer waits for a key before it runs.
                sequencer.tickCount = 0;
                sequencer.tickPhase = 0.0;
                sequencer.lastHostTick = -1;
                if (startMode == Acid303Sequencer::startTransport)
                    sequencer.start();
            }
            else if (m.isMidiStop())
            {
                sequencer.stop();
            }
            else if (m.isMidiClock() && sequencer.isRunning())
            {
                // MIDI clock sends 24 messages per quarter note and the sequencer counts 96 ticks,
                // so each message stands for four ticks, all at its own sample position.
                for (int i = 0; i < 4; ++i)
                    sequencer.tick (sequencer.tickCount++, meta.samplePosition);
            }
        }

        if (startMode == Acid303Sequencer::startNoteTrigger && ! sequencer.isRunning() && m.isNoteOn())
            sequencer.start();
    }

    if (sync == Acid303Sequencer::syncInternal)
    {
        runInternalClock (n);
    }
    else if (sync == Acid303Sequencer::syncHost)
    {
        if (! playing)
        {
            // A note trigger in the loop above may have started the sequencer while the host is
            // stopped; in host sync it may not run on.
            if (sequencer.isRunning())
                sequencer.stop();
        }
        else
        {
            if (! sequencer.isRunning() && startMode == Acid303Sequencer::startTransport)
                sequencer.start();
            if (sequencer.isRunning())
            {
                if (tempo > 0.0)
                {
                    // The host's tempo replaces the stored one and remains in force until another
                    // tempo is stored.
                    sequencer.bpm.store ((float) tempo);
                    sequencer.updateSamplesPerTick();
                }
                runHostClock (n, tempo, ppq);
            }
        }
    }

    // Stable insertion sort: events at one position keep the order they were produced in.
    for (int i = 1; i < eventCount; ++i)
    {
        // Events are queued by several sources and needn't arrive in time order. applyUpTo stops
        // at the first event past its limit, so one out of place would hold back those behind it.
        const auto e = eventQueue[(size_t) i];
        int j = i - 1;
        while (j >= 0 && eventQueue[(size_t) j].sampleOffset > e.sampleOffset)
        {
            eventQueue[(size_t) (j + 1)] = eventQueue[(size_t) j];
            --j;
        }
        eventQueue[(size_t) (j + 1)] = e;
    }

    outputMidi.clear();
    // The first sample not yet rendered. It only moves forward, and every stretch of audio is
    // rendered once, up to the next event.
    int last = 0;
    int next = 0;
    auto applyUpTo = [&] (int limit)
    {
        while (next < eventCount && eventQueue[(size_t) next].sampleOffset <= limit)
        {
            // Offsets outside the block are pulled to its edges, and an empty block gives 0.
            // Events sharing a sample are applied one after another with no rendering in between.
            const int e = juce::jlimit (0, juce::jmax (0, n - 1), (int) eventQueue[(size_t) next].sampleOffset);
            if (e > last)
            {
                voice.renderSamples (buffer, last, e);
                last = e;
            }
            applyQueuedEvent (eventQueue[(size_t) next], e);
            ++next;
        }
    };

    for (const auto meta : midi)
    {
        const int p = meta.samplePosition;
        // Incoming messages outside this block, or before audio that is already rendered, are
        // skipped.
        if (p < last || p >= n)
            continue;

        // Sequencer events at or before this sample go first, so at the same position they come
        // ahead of the incoming message.
        applyUpTo (p);
        if (p > last)
        {
            voice.renderSamples (buffer, last, p);
            last = p;
        }

        const auto m = meta.getMessage();
        // Recording sees the message even while the sequencer runs, but the keyboard plays the
        // voice only while it is stopped.
        handleStepRecording (m);
        if (! sequencer.isRunning())
            playDirectly (m);
    }

    // Without a limit, this applies all remaining events; those with offsets past the end are
    // clamped to the last sample.
    applyUpTo (std::numeric_limits<int>::max());
    voice.renderSamples (buffer, last, n);
    // Runs before the swap below, so that these note-offs still reach this block's MIDI output.
    endDroppedNotes (juce::jmax (0, n - 1));

    // The host receives the sequencer's events in place of the incoming messages, which are not
    // passed through. Swapping avoids a copy, and what lands in outputMidi is cleared in the next
    // block.
    midi.swapWith (outputMidi);

    if (switchOverdriveStateValue->load() != 0.0f && buffer.getNumChannels() > 0)
    {
        // The voice is mono and the other channels are copied from channel 0 below, so only
        // that channel goes through the overdrive (a view of the buffer: no allocation).
        juce::AudioBuffer<float> mono (buffer.getArrayOfWritePointers(), 1, n);
        juce::dsp::AudioBlock<float> block (mono);
        // The overdrive works in place, so the dry signal must be stored before it runs for the
        // mixer to blend it back in afterwards.
        dryWetMixer.pushDrySamples (block);
        overdrive.processAudioBlock (mono);
        dryWetMixer.mixWetSamples (block);
    }

    // A buffer still marked as cleared is silent in all channels, so there is nothing to copy.
    if (buffer.getNumChannels() > 1 && ! buffer.hasBeenCleared())
        for (int c = 1; c < buffer.getNumChannels(); ++c)
            buffer.copyFrom (c, 0, buffer, 0, 0, n);
}

//==============================================================================
void Vornax::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();
    auto xml = state.createXml();
    if (xml == nullptr)
        return;

    int stepLength, transpose;
    std::array<Acid303Step, Acid303Sequencer::numSteps> steps;
    {
        // The pattern is copied under the lock so that its steps, length and transpose belong
        // together. The XML is built after the lock is released, which keeps the time it is held
        // short.
        const juce::SpinLock::ScopedLockType sl (sequencer.lock);
        stepLength = sequencer.getLength();
        transpose = sequencer.getTranspose();
        for (int i = 0; i < Acid303Sequencer::numSteps; ++i)
            steps[(size_t) i] = sequencer.getStep (i);
    }

    // The raw pointer is handed to xml by addChildElement below, which then owns and deletes it.
    auto* pattern = new juce::XmlElement (patternTag);
    pattern->setAttribute ("stepLength", stepLength);
    pattern->setAttribute ("transpose", transpose);
    for (int i = 0; i < Acid303Sequencer::numSteps; ++i)
    {
        auto* step = pattern->createNewChildElement ("Step");
        const auto& s = steps[(size_t) i];
        // Each step carries its index, so that restoring doesn't depend on the order or the
        // completeness of the elements.
        step->setAttribute ("i", i);
        step->setAttribute ("note", (int) s.note);
        step->setAttribute ("rest", s.rest ? 1 : 0);
        step->setAttribute ("accent", s.accent ? 1 : 0);
        step->setAttribute ("slide", s.slide ? 1 : 0);
        step->setAttribute ("tie", s.tie ? 1 : 0);
    }
    xml->addChildElement (pattern);
    copyXmlToBinary (*xml, destData);
}

// A hand-edited value that is not a number would reach the engine as NaN: it takes the
// parameter's default instead. Out-of-range numbers are clamped by the parameters. Every value
// is written back as a plain number, so the parameter tree never converts the stored text.
void Vornax::sanitiseStoredParameters (juce::XmlElement& xml) const
{
    // The parameter tree takes a child of any tag name by its id.
    for (auto* param : xml.getChildIterator())
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters.getParameter (param->getStringAttribute ("id")));
        if (p == nullptr || ! param->hasAttribute ("value"))
            continue;
        // The default is stored normalised and has to be converted back to the parameter's own
        // units: for seqTempo this gives 120, not about 0.36.
        const double fallback = (double) p->convertFrom0to1 (p->getDefaultValue());
        param->setAttribute ("value", platform::NumberText::attribute (*param, "value", fallback));
    }
}

// Restores the parameters first and the pattern second. Data that is empty, can't be parsed or has
// another root tag is ignored, and the current state stays.
void Vornax::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    auto xml = platform::SafeXml::parseStateChunk (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
        return;

    // Has to come before the tree is built, as the tree takes its values from this XML.
    sanitiseStoredParameters (*xml);

    // The pattern is not part of the parameter tree; left in, it would be saved twice.
    auto tree = juce::ValueTree::fromXml (*xml);
    // Counting down keeps the indices of the children not yet visited valid when one is removed.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType (patternTag))
            tree.removeChild (i, nullptr);
    parameters.replaceState (tree);

    // The restored model plays from the next block on, without a fade from the old one.
    overdrive.requestOverdriveModel ((int) overdriveModelIndexValue->load(), true);

    // Sync mode, start mode and tempo are copied to the sequencer here, so the restore doesn't
    // depend on a parameter callback to deliver them.
    if (auto* p = dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter ("seqSyncMode")))
        sequencer.syncMode.store (p->getIndex());
    if (auto* p = dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter ("seqStartMode")))
        sequencer.startMode.store (p->getIndex());
    if (auto* p = dynamic_cast<juce::AudioParameterInt*> (parameters.getParameter ("seqTempo")))
        sequencer.bpm.store (tempoFromParameter (p->get()));

    // The pattern was removed only from the tree, so the XML still holds it. A state without one
    // leaves the sequencer's present steps alone.
    auto* pattern = xml->getChildByName (patternTag);
    if (pattern == nullptr)
        return;

    auto intAttribute = [] (const juce::XmlElement& e, const char* name, int fallback)
    { return platform::NumberText::intAttribute (e, name, fallback); };

    // The stored length goes to the sequencer first, and the seqLength parameter then follows what
    // the sequencer reports. A length in the pattern thus wins over the one among the parameters.
    sequencer.setLength ((uint8_t) (intAttribute (*pattern, "stepLength", 16) & 0xFF));
    if (auto* p = dynamic_cast<juce::AudioParameterInt*> (parameters.getParameter ("seqLength")))
        *p = sequencer.getLength();

    {
        const juce::SpinLock::ScopedLockType sl (sequencer.lock);
        // Going through the unsigned byte preserves the sign: a saved -5 becomes 251 after the
        // mask and -5 again as int8_t.
        sequencer.setTransposeLocked ((int8_t) (uint8_t) (intAttribute (*pattern, "transpose", 0) & 0xFF));
    }

    for (auto* step : pattern->getChildIterator())
    {
        if (! step->hasAttribute ("i"))
            continue;
        const int i = intAttribute (*step, "i", 0);
        // An index outside the pattern is skipped, so a damaged state can't write beyond the
        // steps.
        if (i < 0 || i >= Acid303Sequencer::numSteps)
            continue;
        // A missing attribute falls back to note 36 and to a rest without accent, slide or tie, so
        // an incomplete step stays silent. Steps that aren't listed keep their current content.
        sequencer.setStepNote (i, (uint8_t) (intAttribute (*step, "note", 36) & 0xFF));
        sequencer.setStepRest (i, intAttribute (*step, "rest", 1) != 0);
        sequencer.setStepAccent (i, intAttribute (*step, "accent", 0) != 0);
        sequencer.setStepSlide (i, intAttribute (*step, "slide", 0) != 0);
        sequencer.setStepTie (i, intAttribute (*step, "tie", 0) != 0);
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Vornax();
}
