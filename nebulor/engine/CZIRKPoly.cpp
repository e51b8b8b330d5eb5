/*
 * Manages a fixed table of voice slots and drives them, with the shared LFOs, step sequencers and
 * arpeggiator, through one audio block at a time. A voice is built into an atomic spare slot,
 * joins the synthesiser and the voice table in updatePolyphony, and goes back to a spare or
 * retired slot when the count drops, so the audio thread can change polyphony without allocating.
 * processBuffer handles transport edges first, then hold, then the arpeggiator, then rendering and
 * source gain. Settings are shared throughout, and methods that need the parameter state return
 * early or skip that work while it is null.
 */
#include "nebulor/engine/CZIRKPoly.h"

#include "nebulor/engine/CZIRKParamState.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/CZIRKSingleNote.h"
#include "nebulor/engine/ZIRKBlockBuffers.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/engine/ZIRKAudioThreadTag.h"
#include "nebulor/engine/ZIRKEngineHost.h"
#include "platform/Clock.h"
#include "nebulor/engine/ZIRKErrorCodes.h"

// NoteSet

int CZIRKPoly::NoteSet::indexOf (int note) const noexcept
{
    for (int i = 0; i < count; ++i)
        if (notes[i] == note)
            return i;
    return -1;
}

// Inserts by shifting larger notes up one place, so the set stays ascending: adding 64 to {60, 67}
// moves 67 to index 2 and writes 64 at index 1. A duplicate, or a note arriving when the set is
// full, is dropped silently.
void CZIRKPoly::NoteSet::add (int note) noexcept
{
    if (contains (note) || count >= capacity)
        return;
    int i = count;
    while (i > 0 && notes[i - 1] > note)
    {
        notes[i] = notes[i - 1];
        --i;
    }
    notes[i] = note;
    ++count;
}

// Appends in call order with no duplicate check, so ascending order and uniqueness hold only if
// the caller's input has them. A full set ignores the note.
void CZIRKPoly::NoteSet::addUnsorted (int note) noexcept
{
    if (count < capacity)
        notes[count++] = note;
}

// Closes the gap by shifting later notes down, which keeps the remaining order. Takes out the
// first match only, so a duplicate stored through addUnsorted survives one call.
void CZIRKPoly::NoteSet::remove (int note) noexcept
{
    const int i = indexOf (note);
    if (i < 0)
        return;
    for (int j = i; j < count - 1; ++j)
        notes[j] = notes[j + 1];
    --count;
}

// Container

CZIRKPoly::CZIRKPoly (CZIRKSettings* s, ZIRKEngineHost* p, CZIRKXperience* e)
    : processor (p),
      engine (e),
      settings (s),
      stepSeqEnvelopes { { *s, &s->stepSeq[0], &s->stepSeqEditor[0], 0, 0, 0 },
                         { *s, &s->stepSeq[1], &s->stepSeqEditor[1], 1, 0, 1 },
                         { *s, &s->stepSeq[2], &s->stepSeqEditor[2], 2, 0, 2 } },
      lfos { { *s, nullptr }, { *s, nullptr }, { *s, nullptr }, { *s, nullptr }, { *s, nullptr } },
      banks { { *s, p != nullptr ? &p->getUndoManager() : nullptr, 0, p != nullptr ? &p->getUndoLock() : nullptr },
              { *s, p != nullptr ? &p->getUndoManager() : nullptr, 1, p != nullptr ? &p->getUndoLock() : nullptr },
              { *s, p != nullptr ? &p->getUndoManager() : nullptr, 2, p != nullptr ? &p->getUndoLock() : nullptr },
              { *s, p != nullptr ? &p->getUndoManager() : nullptr, 3, p != nullptr ? &p->getUndoLock() : nullptr } }
{
    // Every bank shares the one retired-table store owned by this object.
    for (auto& bank : banks)
        bank.setRetiredTables (&retiredTables);
    for (auto& m : customModulators)
        m.setCurrentAndTargetValue (0.0f);
    arpSpeed.setCurrentAndTargetValue (0.0f);
    // The MIDI buffers get their storage up front, so filling them during a block does not
    // normally have to allocate.
    scratchMidi.ensureSize (8192);
    arpPartMidi.ensureSize (8192);
    arpBlockMidi.ensureSize (8192);
    arpCellMidi.ensureSize (8192);

    // The synthesiser receives this object while the member pointer is still empty, so
    // getSynthSound returns null if it is called from within that construction.
    synthesiser = std::make_unique<ZIRKSynthesiser> (p, s, this);
    filterBlock.init();
}

CZIRKPoly::~CZIRKPoly()
{
    // The synthesiser goes first, while the members its voices were given a pointer to still
    // exist. Spare and retired voices belong to no synthesiser and are deleted here by hand.
    synthesiser.reset();
    for (auto& spare : spareVoices)
        delete spare.exchange (nullptr);
    deleteRetiredVoices();
}

// Taking the pointer with exchange hands it to one caller, so two threads running this at once
// cannot delete the same voice twice. The load before it merely skips the write for empty slots.
void CZIRKPoly::deleteRetiredVoices()
{
    for (auto& retired : retiredVoices)
        if (retired.load() != nullptr)
            delete retired.exchange (nullptr);
}

// Does the allocating and deleting that the audio thread hands off. It fills spare slots but adds
// nothing to the synthesiser; a later updatePolyphony call has to bring the new voices into play.
void CZIRKPoly::maintainVoices()
{
    deleteRetiredVoices();
    if (const int wanted = missingVoices.load(); wanted > 0)
        prepareVoices (wanted);
}

// Tells whether another updatePolyphony call could now reach the wanted count. With 4 voices
// created and 8 wanted, slots 4 to 7 must each hold a voice or a spare. Returns false when nothing
// is missing, so a true result means there is work to finish.
bool CZIRKPoly::areMissingVoicesReady() const noexcept
{
    const int wanted = missingVoices.load();
    if (wanted <= 0)
        return false;
    for (int i = createdVoiceCount.load(); i < juce::jmin (wanted, maxVoices); ++i)
        if (voices[i] == nullptr && spareVoices[(size_t) i].load() == nullptr)
            return false;
    return true;
}

// Builds spares for the slots above the created count, without touching voices in play. It
// allocates, so updatePolyphony calls it only off the audio thread.
void CZIRKPoly::prepareVoices (int count)
{
    deleteRetiredVoices();
    const int blockSize = engine != nullptr ? engine->getSamplesPerBlock() : 0;
    for (int i = createdVoiceCount.load(); i < juce::jmin (count, maxVoices); ++i)
    {
        if (spareVoices[(size_t) i].load() != nullptr)
            continue;
        auto* voice = new CZIRKSingleNote (settings, this, i);
        voice->setCurrentPlaybackSampleRate ((double) settings->sampleRate.load());
        // Without an engine, or before it has a block size, this step is left out; prepareToPlay
        // calls init on the spares later.
        if (blockSize > 0)
            voice->initApart();
        // Another thread may have filled the slot since the check above. The exchange stores the
        // voice only into an empty slot, and the loser deletes its own copy.
        CZIRKSingleNote* expected = nullptr;
        if (! spareVoices[(size_t) i].compare_exchange_strong (expected, voice))
            delete voice;
    }
}

void CZIRKPoly::bindParameters()
{
    for (auto* voice : voices)
        if (voice != nullptr)
            voice->bindParameters();
    // Spares are bound as well, because updatePolyphony puts them into play without binding them
    // again.
    for (auto& spare : spareVoices)
        if (auto* voice = spare.load())
            voice->bindParameters();
    synthesiser->bindParameters();
}

CZIRKParamState* CZIRKPoly::params() const noexcept
{
    return settings != nullptr ? settings->paramState.get() : nullptr;
}

// Tempos below 3, including the 0 of a host that reports none, become 120, so the divisions by
// tempo here stay finite.
double CZIRKPoly::currentTempo() const noexcept
{
    const double t = settings->tempoBpm.load();
    return t < 3.0 ? 120.0 : t;
}

int CZIRKPoly::mpeNoteChannel() const noexcept
{
    // Arpeggiated notes leave the MPE master channel free.
    return synthesiser->getMPEMasterChannel() == 1 ? 2 : 1;
}

ZIRKSynthesiserSound* CZIRKPoly::getSynthSound() const noexcept
{
    return synthesiser != nullptr ? synthesiser->getSynthSound() : nullptr;
}

ZIRKSamplerSound::Ptr CZIRKPoly::getSamplerSound() const
{
    auto* sound = getSynthSound();
    return sound != nullptr ? sound->getCurrentSamplerSound() : nullptr;
}

ZIRKSamplerSound::Ptr CZIRKPoly::getSamplerSoundChanged() const
{
    auto* sound = getSynthSound();
    return sound != nullptr ? sound->getChangedSamplerSound() : nullptr;
}

void CZIRKPoly::clearSamplerSoundChanged()
{
    // The next block-end hand-over then empties the current list as well.
    if (auto* sound = getSynthSound())
    {
        sound->clearChangedSamplerSounds();
        sound->setChanged (true);
    }
}

// Drops note-offs, including note-ons with velocity 0, so held notes keep sounding. Other events
// keep their bytes and sample positions. The events pass through scratchMidi because the buffer
// cannot be edited while it is being iterated.
void CZIRKPoly::applyHold (juce::MidiBuffer& midi)
{
    scratchMidi.clear();
    for (const auto m : midi)
    {
        const auto* d = m.data;
        const int status = d[0] & 0xf0;
        const bool noteOff = status == 0x80 || (status == 0x90 && m.numBytes >= 3 && d[2] == 0);
        if (! noteOff)
            scratchMidi.addEvent (d, m.numBytes, m.samplePosition);
    }
    midi.clear();
    midi.addEvents (scratchMidi, 0, -1, 0);
}

void CZIRKPoly::processBuffer (ZIRKBlockBuffers& pool, juce::MidiBuffer& midi)
{
    auto* ps = params();
    const int n = pool.getCurrentBlockSize();

    voicesRenderedInBlock = 0;
    // Nothing of this call's wheel is written yet: reads before the voices take its value now.
    settings->modWheelSamples = 0;
    grainDisplayCount.store (0);
    for (auto& g : grainDisplay)
        g.store (0.0);
    // One entry per pair of oscillator bank and voice. Clearing them first means a voice that
    // writes nothing in this block reads as zero instead of keeping its last value.
    for (int i = 0; i < numOscillatorBanks * maxVoices; ++i)
    {
        wtPosDisplay[i].store (0.0f);
        wtfxDisplay[i].store (0.0f);
        phaseOffsetDisplay[i].store (0.0f);
    }

    // Transport edge: synced step sequencers restart with the host; a synced arpeggiator resets.
    const bool playing = settings->hostIsPlaying.load();
    // The edge is consumed only when parameters exist; until then wasPlaying keeps its old value
    // and the change is still seen in a later block.
    if (playing != wasPlaying && ps != nullptr)
    {
        const bool arpSynch = value (ps->m_bARPSynch) == 1.0f;
        if (playing)
        {
            if (arpSynch)
                arpResetRequested.store (true);
            const int64_t now = platform::Clock::nowMs();
            const std::atomic<float>* synch[numStepSeqs] = { ps->m_bStepSeqSynch_STEPSEQ1, ps->m_bStepSeqSynch_STEPSEQ2,
                                                             ps->m_bStepSeqSynch_STEPSEQ3 };
            const std::atomic<float>* beats[numStepSeqs] = { ps->m_uStepSeqTimeBeats_STEPSEQ1, ps->m_uStepSeqTimeBeats_STEPSEQ2,
                                                             ps->m_uStepSeqTimeBeats_STEPSEQ3 };
            // All synced sequencers are released before the next loop restarts them with one
            // common timestamp, so they begin in step with each other.
            for (int k = 0; k < numStepSeqs; ++k)
                if (value (synch[k]) == 1.0f)
                    stepSeqEnvelopes[k].noteOff (0.0);
            for (int k = 0; k < numStepSeqs; ++k)
                if (value (synch[k]) == 1.0f)
                    stepSeqEnvelopes[k].retrigger (now, false);
            // The speed is a step time in milliseconds: a factor of 1 at 120 BPM gives 1 * 60000 /
            // 120 = 500. A tempo of exactly 0 leaves the stored speed as it was.
            if (settings->tempoBpm.load() != 0.0)
                for (int k = 0; k < numStepSeqs; ++k)
                    if (value (synch[k]) == 1.0f)
                        settings->stepSeq[(size_t) k].setStepSeqSpeed (
                            (float) (settings->getTimeBeatsFactor ((int) value (beats[k])) * 60000.0 / currentTempo()));
        }
        else if (arpSynch)
        {
            arpResetRequested.store (true);
        }
        wasPlaying = playing;
    }

    // Hold comes before the arpeggiator, so its steps are worked out from MIDI that has already
    // lost its note-offs.
    if (hold.load())
        applyHold (midi);

    if (arpResetRequested.load())
        resetArpeggiator (midi);

    bool renderedInCells = false;
    if (ps == nullptr || value (ps->m_bARPOnOff) != 1.0f)
    {
        // The change flag is raised only when a step was showing, so blocks with the arpeggiator
        // off do not keep signalling a change.
        if (settings->arpData.getCurrentStep() != -1)
            settings->arpData.setChanged();
        settings->arpData.setCurrentStep (-1);

        // A MidiBuffer is ordered by time, so events before sample 0 can only sit at the front.
        // The flag stops that test once the first other event is met.
        bool leading = true;
        for (const auto m : midi)
        {
            if (leading && m.samplePosition < 0)
                continue;
            leading = false;
            if ((m.data[0] & 0xf0) == 0x90 && m.numBytes >= 3 && m.data[2] > 0)
                arpSoundingNotes.add (m.data[1]);
        }
    }
    else if (n > 0 && settings->isModMatrixDestinationRouted (arpSpeedDestination))
    {
        renderArpeggiatedCells (pool, midi, n);
        renderedInCells = true;
    }
    else
    {
        processArpeggiator (pool, midi);
    }

    // The cell path has already rendered, and a second call here would run the voices over the
    // same samples again.
    if (! renderedInCells)
    {
        synthesiser->renderNextBlock (pool, midi, n);
        // Unrouted, the matrix gives the parameter itself at any sample (and with the
        // arpeggiator off no step reads it).
        takeArpSpeedTarget (0);
    }
    renderedSamples += n;

    for (int s = 0; s < ZIRKBlockBuffers::numSources; ++s)
    {
        auto& source = pool.getSourceBuffer (s);
        // The length is capped by the buffer's own size, in case a source buffer is shorter than
        // the block.
        source.applyGain (0, juce::jmin (n, source.getNumSamples()), sourceGain);
    }
}

// Resets all shared LFOs before starting any of them. For an LFO set to run per voice, initLFO
// then starts the voices' own copies and the shared one stays reset but not started.
void CZIRKPoly::resetGlobalLFOs()
{
    auto* ps = params();
    if (ps == nullptr)
        return;
    const std::atomic<float>* waves[numLFOs] = { ps->m_uLFOWave_LFO1, ps->m_uLFOWave_LFO2, ps->m_uLFOWave_LFO3,
                                                 ps->m_uLFOWave_LFO4, ps->m_uLFOWave_LFO5 };
    for (int k = 0; k < numLFOs; ++k)
    {
        lfos[k].reset();
        lfos[k].setParameters (settings->sampleRate.load(), (int) value (waves[k]), 1, 0.0f, 0, 0.0f);
    }
    for (int k = 0; k < numLFOs; ++k)
        initLFO (k);
}

void CZIRKPoly::prepareToPlay()
{
    // The banks get room for at least 16 samples, also when there is no engine.
    for (auto& bank : banks)
        bank.prepareBlockBuffers (juce::jmax (16, engine != nullptr ? engine->getSamplesPerBlock() : 16));

    const int p = settings->numberOfVoices;
    for (int i = 0; i < juce::jmin (p, maxVoices); ++i)
        if (voices[i] != nullptr)
            voices[i]->init();
    // Voices out of play are prepared too, so bringing them in never resizes anything.
    for (auto& slot : spareVoices)
        if (auto* spare = slot.load())
        {
            spare->setCurrentPlaybackSampleRate ((double) settings->sampleRate.load());
            spare->init();
        }

    // With wasPlaying false, a host that is already running counts as a transport start in the
    // next block, which restarts the synced sequencers.
    arpResetRequested.store (true);
    wasPlaying = false;
    resetGlobalLFOs();

    synthesiser->resetMidiState();
    synthesiser->setCurrentPlaybackSampleRate ((double) settings->sampleRate.load());

    for (int i = 0; i < juce::jmin (p, maxVoices); ++i)
        if (voices[i] != nullptr)
            voices[i]->updateOscillatorBanks();

    filterBlock.forgetTypes();
}

// Moves the number of playing voices to the setting, clamped to 1..maxVoices. Off the audio thread
// the spares are built first; on it, the method uses the spares it finds and records any shortfall
// in missingVoices. Voices that stay in play are initialised again too, and LFOs, step sequencers
// and smoothers restart.
void CZIRKPoly::updatePolyphony()
{
    const int p = juce::jlimit (1, maxVoices, settings->numberOfVoices.load());

    const bool onAudioThread = processor != nullptr ? processor->isOwnAudioThread() : ZIRKAudioThreadTag::isSet();
    if (! onAudioThread)
        prepareVoices (p);

    if (createdVoiceCount.load() != p)
        for (int slot = 0; slot < CZIRKFilterBlock::numSlots; ++slot)
            filterBlock.requestReset (slot);

    synthesiser->resetMidiState();

    int created = createdVoiceCount.load();
    if (p < created)
    {
        const bool allowed = processor == nullptr || processor->canTouchAudioData();
        // Works from the top down, so the surviving voices fill slots 0 to p - 1. If audio data
        // may not be touched, the voice stays in its slot and an error is reported.
        for (int i = maxVoices - 1; i >= p; --i)
        {
            if (voices[i] == nullptr)
                continue;
            if (! allowed)
            {
                if (processor != nullptr)
                    processor->setErrorState (ZIRKError::polyphonyChangeFailed);
                jassertfalse;
                continue;
            }
            const juce::ScopedLock sl (synthesiser->getLock());
            // The synthesiser's index need not equal the slot number, so the voice is found by
            // pointer, with the lock held while the list is searched and changed.
            for (int v = synthesiser->getNumVoices(); --v >= 0;)
                if (synthesiser->getVoice (v) == voices[i])
                {
                    auto* released = static_cast<CZIRKSingleNote*> (synthesiser->releaseVoice (v));
                    CZIRKSingleNote* expected = nullptr;
                    // The released voice is parked as this slot's spare, so raising the count
                    // again can reuse it without allocating.
                    if (spareVoices[(size_t) i].compare_exchange_strong (expected, released))
                        break;
                    // A fresh one was built for this slot meanwhile: this one is deleted elsewhere.
                    for (auto& retired : retiredVoices)
                    {
                        CZIRKSingleNote* empty = nullptr;
                        if (retired.compare_exchange_strong (empty, released))
                        {
                            released = nullptr;
                            break;
                        }
                    }
                    if (released != nullptr)
                    {
                        jassert (! onAudioThread);
                        delete released;
                    }
                    break;
                }
            voices[i] = nullptr;
        }
        // Recounts the unbroken run of voices from slot 0 instead of assuming p. Going from 8 to 5
        // gives 5, but when removal was refused it stays 8 and the loop below adds nothing.
        int remaining = 0;
        while (remaining < maxVoices && voices[remaining] != nullptr)
            ++remaining;
        created = remaining;
    }

    for (int i = created; i < p; ++i)
    {
        if (voices[i] != nullptr)
            continue;
        auto* voice = spareVoices[(size_t) i].exchange (nullptr);
        if (voice == nullptr)
        {
            // Raised on the audio thread with no voice built: play with fewer until the
            // polled maintenance has built the rest.
            if (onAudioThread)
            {
                // Records the full target, not the shortfall, because maintainVoices passes it on
                // as a total count. Stopping at the first gap keeps the filled slots contiguous.
                missingVoices.store (p);
                break;
            }
            voice = new CZIRKSingleNote (settings, this, i);
        }
        // A spare may have been sounding when it was released, so its old state is cleared before
        // it joins. The sample rate is also set before addVoice, as the voice may be rendered from
        // then on.
        voice->resetVoiceState();
        const juce::ScopedLock sl (synthesiser->getLock());
        voice->setCurrentPlaybackSampleRate (synthesiser->getSampleRate());
        synthesiser->addVoice (voice);
        voices[i] = voice;
    }

    for (int i = 0; i < p; ++i)
        if (voices[i] != nullptr)
            voices[i]->init();

    resetGlobalLFOs();

    if (auto* ps = params())
    {
        const std::atomic<float>* speeds[numStepSeqs] = { ps->m_fStepSeqSpeed_STEPSEQ1, ps->m_fStepSeqSpeed_STEPSEQ2,
                                                          ps->m_fStepSeqSpeed_STEPSEQ3 };
        const int64_t now = platform::Clock::nowMs();
        for (int k = 0; k < numStepSeqs; ++k)
        {
            if (speeds[k] != nullptr)
            {
                // The playing sequence and its editor copy are given the same speed so that they
                // do not drift apart.
                settings->stepSeq[(size_t) k].setStepSeqSpeed (speeds[k]->load());
                settings->stepSeqEditor[(size_t) k].setStepSeqSpeed (speeds[k]->load());
            }
            stepSeqEnvelopes[k].position.store (0.0);
            stepSeqEnvelopes[k].reset();
            stepSeqEnvelopes[k].retrigger (now, false);
        }

        const std::atomic<float>* custom[numCustomModulators] = { ps->m_fCustomModulator1, ps->m_fCustomModulator2,
                                                                  ps->m_fCustomModulator3, ps->m_fCustomModulator4 };
        const double rate = (double) settings->sampleRate.load();
        for (int k = 0; k < numCustomModulators; ++k)
        {
            // The parameter is a percentage, so 50 becomes 0.5. Without a parameter, the modulator
            // keeps the target it already had.
            const float target = custom[k] != nullptr ? custom[k]->load() * 0.01f : customModulators[k].getTargetValue();
            // Sets the ramp for later changes to 5 ms, 220 steps at 44100 Hz. The next line then
            // jumps straight to the target, so no ramp starts here.
            customModulators[k].reset ((int) std::floor (rate * 0.005));
            customModulators[k].setCurrentAndTargetValue (target);
        }
        arpSpeed.reset ((int) std::floor (rate * 0.0005));
        // A target still waiting to be applied takes precedence over the smoother's old one, and
        // clearing the flag afterwards keeps it from being applied twice.
        arpSpeed.setCurrentAndTargetValue (arpTargetPending ? arpPendingTarget : arpSpeed.getTargetValue());
        arpTargetPending = false;
    }

    // Events are handled at their own sample: merging one with an earlier split point within 32
    // samples would move it by an amount that depends on where the host cut its blocks.
    synthesiser->setMinimumRenderingSubdivisionSize (1, false);
    synthesiser->setNoteStealingEnabled (true);

    arpResetRequested.store (false);
    // Counts the voices really present, since growth may have stopped early or removal been
    // refused. The request for missing voices is cleared only once the target is reached, so
    // maintenance keeps building until then.
    int count = 0;
    for (auto* v : voices)
        if (v != nullptr)
            ++count;
    createdVoiceCount.store (count);
    if (count >= p)
        missingVoices.store (0);
}

// Applies wave and speed to LFO k and starts it, either in the voices or as the shared one. An
// index out of range, or a null parameter state, does nothing.
void CZIRKPoly::initLFO (int k)
{
    auto* ps = params();
    if (ps == nullptr || k < 0 || k >= numLFOs)
        return;

    const std::atomic<float>* waves[numLFOs] = { ps->m_uLFOWave_LFO1, ps->m_uLFOWave_LFO2, ps->m_uLFOWave_LFO3,
                                                 ps->m_uLFOWave_LFO4, ps->m_uLFOWave_LFO5 };
    const std::atomic<float>* synch[numLFOs] = { ps->m_bLFOSynch_LFO1, ps->m_bLFOSynch_LFO2, ps->m_bLFOSynch_LFO3,
                                                 ps->m_bLFOSynch_LFO4, ps->m_bLFOSynch_LFO5 };
    const std::atomic<float>* freqs[numLFOs] = { ps->m_fLFOFreq_LFO1, ps->m_fLFOFreq_LFO2, ps->m_fLFOFreq_LFO3,
                                                 ps->m_fLFOFreq_LFO4, ps->m_fLFOFreq_LFO5 };
    const std::atomic<float>* beats[numLFOs] = { ps->m_uLFOTimeBeats_LFO1, ps->m_uLFOTimeBeats_LFO2, ps->m_uLFOTimeBeats_LFO3,
                                                 ps->m_uLFOTimeBeats_LFO4, ps->m_uLFOTimeBeats_LFO5 };
    const std::atomic<float>* perVoice[numLFOs] = { ps->m_bLFOPerVoice_LFO1, ps->m_bLFOPerVoice_LFO2, ps->m_bLFOPerVoice_LFO3,
                                                    ps->m_bLFOPerVoice_LFO4, ps->m_bLFOPerVoice_LFO5 };

    const int rate = settings->sampleRate.load();
    const int wave = (int) value (waves[k]);
    float f = value (freqs[k]);
    if (value (synch[k]) == 1.0f)
    {
        // The synced period in milliseconds is turned into a frequency: a factor of 1 at 120 BPM
        // lasts 500 ms, which gives 2 Hz. A period of 0 gives 0 Hz instead of a division by zero.
        const float period = (float) (settings->getTimeBeatsFactor ((int) value (beats[k])) * 60000.0 / currentTempo());
        f = period > 0.0f ? 1000.0f / period : 0.0f;
    }

    if (value (perVoice[k]) == 1.0f)
    {
        const int p = juce::jmin (settings->numberOfVoices.load(), maxVoices);
        for (int i = 0; i < p; ++i)
            if (auto* v = voices[i])
            {
                auto& lfo = v->getLFO (k);
                lfo.setParameters (rate, wave, 1, 0.0f, 0, 0.0f);
                lfo.startLFO (f, k);
            }
    }
    else
    {
        lfos[k].setParameters (rate, wave, 1, 0.0f, 0, 0.0f);
        lfos[k].startLFO (f, k);
    }
}

// Handles the shared LFOs only; those set to run per voice are skipped. With retrigger on, the LFO
// restarts at every call.
void CZIRKPoly::retriggerLFOs()
{
    auto* ps = params();
    if (ps == nullptr)
        return;
    const std::atomic<float>* retrig[numLFOs] = { ps->m_bLFORetrigOnOff_LFO1, ps->m_bLFORetrigOnOff_LFO2, ps->m_bLFORetrigOnOff_LFO3,
                                                  ps->m_bLFORetrigOnOff_LFO4, ps->m_bLFORetrigOnOff_LFO5 };
    const std::atomic<float>* perVoice[numLFOs] = { ps->m_bLFOPerVoice_LFO1, ps->m_bLFOPerVoice_LFO2, ps->m_bLFOPerVoice_LFO3,
                                                    ps->m_bLFOPerVoice_LFO4, ps->m_bLFOPerVoice_LFO5 };

    for (int k = 0; k < numLFOs; ++k)
    {
        if (value (perVoice[k]) == 1.0f)
            continue;
        if (value (retrig[k]) == 1.0f)
        {
            lfos[k].retriggerFaded();
            continue;
        }
        // Free-running LFOs start fresh only after a pause of more than a second.
        const int newest = synthesiser->newestVoice.load();
        if (newest < 0)
            continue;
        auto* v = getVoice (newest);
        // The second is counted from the newest note's start, and its key must be up. A released
        // note begun 1500 ms ago lets the LFO restart; one begun 800 ms ago, or still held, does
        // not.
        if (v != nullptr && ! v->isKeyDown() && v->noteStartTime < platform::Clock::nowMs() - 1000)
            lfos[k].retriggerFaded();
    }
}

// Clearing wasPlaying makes a running host look like a fresh start to the next block, so synced
// sequencers line up again after the gap.
void CZIRKPoly::resumeAfterBypass()
{
    arpResetRequested.store (true);
    wasPlaying = false;
    synthesiser->resetMidiState();
}

// Covers slots up to the configured voice count and skips empty ones, since fewer voices may exist
// than the setting asks for.
void CZIRKPoly::stopAllNotes (bool allowTailOff)
{
    const int p = juce::jmin (settings->numberOfVoices.load(), maxVoices);
    for (int i = 0; i < p; ++i)
        if (auto* v = voices[i])
            v->stopNote (0.0f, allowTailOff);
}

void CZIRKPoly::updateVoiceOscillators()
{
    const int p = juce::jmin (settings->numberOfVoices.load(), maxVoices);
    for (int i = 0; i < p; ++i)
        if (auto* v = voices[i])
            v->updateOscillatorBanks();
}

// An envelope counts only if the block buffers mark it as needed, so one that runs without being
// used does not keep the result true. Without an engine there are no such marks, and the answer is
// false.
bool CZIRKPoly::isAnyVoiceEnvelopeActive() const noexcept
{
    if (engine == nullptr)
        return false;
    auto& pool = engine->getBlockBuffers();
    const int p = juce::jmin (settings->numberOfVoices.load(), maxVoices);
    for (int i = 0; i < p; ++i)
        if (auto* v = voices[i])
            for (int k = 0; k < ZIRKBlockBuffers::numMSEGs; ++k)
                if (pool.msegNeeded[(size_t) k].load() && v->isEnvelopeActive (k))
                    return true;
    return false;
}
