/*
 * Plays one block at a time by cutting it at its MIDI events: voices render up to an event, the
 * event changes voices, keys or ramps, and rendering goes on from there. A note-on picks a voice
 * by polyphony and legato mode; when the voice is still fading from a steal, the start is queued
 * and rendering stops at the exact sample where it falls due. Portamento works on whole chords, so
 * keys are gathered for a short while and then paired with the keys of the chord before. Voices,
 * sounds, key tables and queued starts are shared state under one lock, which nested calls take
 * again, so it has to stay re-entrant. Parameter pointers must be bound before the modes they
 * control take effect.
 */
#include "nebulor/engine/ZIRKSynthesiser.h"

#include "nebulor/engine/CZIRKParamState.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/CZIRKSingleNote.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/engine/ZIRKBlockBuffers.h"
#include "nebulor/engine/ZIRKEngineHost.h"
#include "nebulor/presets/ZIRKPresetData.h"
#include "platform/Clock.h"

namespace
{
// Reads a parameter that may not be bound yet. With the default fallback an unbound portamento
// reads as 0 and an unbound legato switch as off, so notes can be played before cacheParameters
// has found anything.
inline float rawValue (const std::atomic<float>* p, float fallback = 0.0f) noexcept
{
    return p != nullptr ? p->load() : fallback;
}

// Samples per channel of the work buffer, which the constructor sizes once: 2 channels of 32768
// floats come to 256 KiB.
constexpr int largestBlock = 32768;
} // namespace

ZIRKSynthesiser::ZIRKSynthesiser (ZIRKEngineHost* p, CZIRKSettings* s, CZIRKPoly* c)
    : settings (s), poly (c), processor (p)
{
    // A centred wheel, so an MPE note on a channel that never sent a bend starts unbent.
    for (auto& r : pitchWheelRamps)
        r.setCurrentAndTargetValue (8192.0f);
    for (auto& v : lastPitchWheelValues)
        v.store (8192);
    // 8192 is the middle of the 14-bit range 0..16383. Shifted down by 7 bits it gives 64, the
    // centre value a new MPE note is handed for controller 74.
    timbre.fill (8192);
    // 255 means that no fine timbre byte has arrived. A MIDI data byte ends at 127, so the mark
    // can't be mistaken for a real value.
    timbreLsb.fill (255);
    filterWorkBuffer.setSize (2, largestBlock);
    filterWorkBuffer.clear();

    {
        const juce::ScopedLock sl (lock);
        voices.clear();
        sounds.clear();
        sounds.add (new ZIRKSynthesiserSound());
    }
    // Comes last because it also binds the parameters and gives the ramps their length, on top of
    // the values filled in above.
    resetMidiState();
}

ZIRKSynthesiser::~ZIRKSynthesiser()
{
    const juce::ScopedLock sl (lock);
    sounds.clear();
    // Going from the back leaves the indexes still to be visited unchanged.
    for (int i = voices.size(); --i >= 0;)
        voices.remove (i);
}

//==============================================================================
void ZIRKSynthesiser::bindParameters()
{
    // The old pointers have to go first: cacheParameters returns at once when its groups look
    // full, so without this line a changed parameter state would never be read.
    params = Params {};
    cacheParameters();
}

// Copies pointers, not values, so later reads through rawValue see the current setting. Once
// everything is bound a call costs three pointer tests, which is why noteOn, noteOff and every
// rendered part can call it freely.
void ZIRKSynthesiser::cacheParameters()
{
    // Full once the groups created last exist as well; until then every call tries again.
    if ((params.legatoMode != nullptr && params.msegPerVoice.back() != nullptr && params.lfoMSEG.back() != nullptr)
        || settings == nullptr || settings->paramState == nullptr)
        return;

    auto& ps = *settings->paramState;
    params.portamento = ps.m_fPortamento;
    params.msegPerVoice = { ps.m_bMSEGPerVoice_MSEG1, ps.m_bMSEGPerVoice_MSEG2, ps.m_bMSEGPerVoice_MSEG3,
                            ps.m_bMSEGPerVoice_MSEG4, ps.m_bMSEGPerVoice_MSEG5 };
    params.lfoPerVoice = { ps.m_bLFOPerVoice_LFO1, ps.m_bLFOPerVoice_LFO2, ps.m_bLFOPerVoice_LFO3,
                           ps.m_bLFOPerVoice_LFO4, ps.m_bLFOPerVoice_LFO5 };
    params.lfoFreq = { ps.m_fLFOFreq_LFO1, ps.m_fLFOFreq_LFO2, ps.m_fLFOFreq_LFO3, ps.m_fLFOFreq_LFO4, ps.m_fLFOFreq_LFO5 };
    params.lfoMSEG = { ps.m_uLFOMSEG_LFO1, ps.m_uLFOMSEG_LFO2, ps.m_uLFOMSEG_LFO3, ps.m_uLFOMSEG_LFO4, ps.m_uLFOMSEG_LFO5 };
    params.msegSynch = { ps.m_bMSEGSynch_MSEG1, ps.m_bMSEGSynch_MSEG2, ps.m_bMSEGSynch_MSEG3, ps.m_bMSEGSynch_MSEG4,
                         ps.m_bMSEGSynch_MSEG5 };
    params.sustain = { ps.m_fSustainLevel_MSEG1, ps.m_fSustainLevel_MSEG2, ps.m_fSustainLevel_MSEG3,
                       ps.m_fSustainLevel_MSEG4, ps.m_fSustainLevel_MSEG5 };
    params.attackTime = { ps.m_fAttackTime_MSEG1, ps.m_fAttackTime_MSEG2, ps.m_fAttackTime_MSEG3,
                          ps.m_fAttackTime_MSEG4, ps.m_fAttackTime_MSEG5 };
    params.decayTime = { ps.m_fDecayTime_MSEG1, ps.m_fDecayTime_MSEG2, ps.m_fDecayTime_MSEG3, ps.m_fDecayTime_MSEG4,
                         ps.m_fDecayTime_MSEG5 };
    params.releaseTime = { ps.m_fReleaseTime_MSEG1, ps.m_fReleaseTime_MSEG2, ps.m_fReleaseTime_MSEG3,
                           ps.m_fReleaseTime_MSEG4, ps.m_fReleaseTime_MSEG5 };
    params.attackSteps = { ps.m_fAttackSteps_MSEG1, ps.m_fAttackSteps_MSEG2, ps.m_fAttackSteps_MSEG3,
                           ps.m_fAttackSteps_MSEG4, ps.m_fAttackSteps_MSEG5 };
    params.decaySteps = { ps.m_fDecaySteps_MSEG1, ps.m_fDecaySteps_MSEG2, ps.m_fDecaySteps_MSEG3,
                          ps.m_fDecaySteps_MSEG4, ps.m_fDecaySteps_MSEG5 };
    params.releaseSteps = { ps.m_fReleaseSteps_MSEG1, ps.m_fReleaseSteps_MSEG2, ps.m_fReleaseSteps_MSEG3,
                            ps.m_fReleaseSteps_MSEG4, ps.m_fReleaseSteps_MSEG5 };
    params.oscOnOff = { ps.m_bOscOnOff_OscA, ps.m_bOscOnOff_OscB, ps.m_bOscOnOff_OscC, ps.m_bOscOnOff_OscD };
    params.oscRouting1 = { ps.m_uOscRouting1_OscA, ps.m_uOscRouting1_OscB, ps.m_uOscRouting1_OscC, ps.m_uOscRouting1_OscD };
    params.oscRouting2 = { ps.m_uOscRouting2_OscA, ps.m_uOscRouting2_OscB, ps.m_uOscRouting2_OscC, ps.m_uOscRouting2_OscD };
    params.noiseOnOff = ps.m_bNoiseOnOff;
    params.noiseRouting1 = ps.m_uNoiseRouting1;
    params.noiseRouting2 = ps.m_uNoiseRouting2;
    params.samplerOnOff = ps.m_bSamplerOnOff;
    params.samplerRouting1 = ps.m_uSamplerRouting1;
    params.samplerRouting2 = ps.m_uSamplerRouting2;
    params.filterOnOff = { ps.m_bOnOff_Filter1, ps.m_bOnOff_Filter2, ps.m_bOnOff_Filter3 };
    params.filterRouting1 = { ps.m_uFilterRouting_Filter1, ps.m_uFilterRouting_Filter2, ps.m_uFilterRouting_Filter3 };
    params.filterRouting2 = { ps.m_uFilterRouting2_Filter1, ps.m_uFilterRouting2_Filter2, ps.m_uFilterRouting2_Filter3 };
    params.filterDryWet = { ps.m_fFilterDryWet_Filter1, ps.m_fFilterDryWet_Filter2, ps.m_fFilterDryWet_Filter3 };
    params.legatoMode = ps.m_bLegatoMode;
}

void ZIRKSynthesiser::cacheCustomModulatorParameters()
{
    // Once, as soon as the processor's parameters exist (a polyphony change may call this on the
    // audio thread, where names must not be compared).
    if (processor == nullptr || customModulatorsLookedUp || processor->getHostParameters().isEmpty())
        return;
    // Set before the search, so a name that isn't found is not looked for again. Its slot stays as
    // it was, and linkModWheel skips a null one.
    customModulatorsLookedUp = true;

    for (int k = 0; k < 4; ++k)
    {
        const juce::String name ("Custom modulator " + juce::String (k + 1));
        // The name "Custom modulator 1" has exactly 18 characters, hence the limit given to
        // getName. A smaller limit could cut off the digit, and then none of the four would match.
        for (auto* parameter : processor->getHostParameters())
            if (parameter->getName (18) == name)
            {
                customModulatorParameters[(size_t) k] = parameter;
                break;
            }
    }
}

// The cast is unchecked here and wherever else a voice is turned into a CZIRKSingleNote, so
// nothing but that type may be handed to addVoice.
CZIRKSingleNote* ZIRKSynthesiser::noteAt (int index) const noexcept
{
    return static_cast<CZIRKSingleNote*> (voices[index]);
}

int ZIRKSynthesiser::getPolyphonyCount() const noexcept
{
    return settings != nullptr ? settings->numberOfVoices.load() : 0;
}

// The list may hold more voices than the current polyphony uses. With a polyphony of 4, voices
// numbered 0 to 3 take part and higher ones stay in the list but are passed over. Without settings
// the count is 0 and no voice takes part.
bool ZIRKSynthesiser::isInPlay (const ZIRKSynthesiserVoice* voice) const noexcept
{
    jassert (voice != nullptr);
    return voice != nullptr && voice->getVoiceNumber() < getPolyphonyCount();
}

bool ZIRKSynthesiser::isMPEActive() const
{
    return processor != nullptr && processor->isMPEActive();
}

// The switch counts as on at exactly 1.0; any other value, or an unbound parameter, means off.
bool ZIRKSynthesiser::isLegatoMode() const noexcept
{
    return rawValue (params.legatoMode) == 1.0f;
}

// Touches the envelopes alone. The voice keeps its note number and key state, so a caller that
// wants it to count as free has to clear the note itself, as the stealing loop in noteOn does.
void ZIRKSynthesiser::fastRelease (ZIRKSynthesiserVoice* voice)
{
    if (voice != nullptr)
        static_cast<CZIRKSingleNote*> (voice)->vca.fastReleaseEnvelopes();
}

//==============================================================================
void ZIRKSynthesiser::handleMidiEvent (const juce::MidiMessage& m)
{
    if (m.getRawDataSize() < 1)
        return;

    const int status = m.getRawData()[0];
    // Channels run from 1 to 16: status 0x93 gives (3) + 1 = 4. System messages, from 0xF0 up,
    // have no channel and get 0.
    const int channel = status < 0xF0 ? (status & 0x0F) + 1 : 0;
    const bool mpe = isMPEActive();
    // With MPE on, notes, aftertouch, pressure, controllers and program changes on the master
    // channel are dropped below. Its pitch wheel and its all-notes-off still get through.
    const bool master = mpe && channel == mpeMasterChannel;

    // JUCE reports a note-on with velocity 0 as a note-off, so such a message takes the next
    // branch.
    if (m.isNoteOn())
    {
        if (master)
            return;
        noteOn (channel, m.getNoteNumber(), m.getFloatVelocity());
        if (mpe)
        {
            // The channel's bend may still be gliding to its target. It jumps there now, so the
            // new note begins at the bend already sent for it and doesn't slide in. startVoice has
            // used the master channel's wheel; the note's own channel is passed on in the loop
            // below.
            auto& ramp = pitchWheelRamps[(size_t) channel];
            ramp.setCurrentAndTargetValue (ramp.getTargetValue());
            perNotePitchPending[(size_t) channel] = 0;
            const int wheel = (int) ramp.getTargetValue();
            const int timbreHigh = timbre[(size_t) channel] >> 7;
            const juce::ScopedLock sl (lock);
            for (auto* voice : voices)
                if (isInPlay (voice) && voice->isPlayingChannel (channel))
                {
                    voice->pitchWheelMoved (wheel, false);
                    voice->controllerMoved (74, timbreHigh);
                }
        }
    }
    else if (m.isNoteOff())
    {
        if (! master)
            noteOff (channel, m.getNoteNumber(), m.getFloatVelocity(), true);
    }
    else if (m.isAllNotesOff() || m.isAllSoundOff())
    {
        // Both messages are controllers by their MIDI form, so this test must stay ahead of
        // isController or they would end up in handleController. Either one lets the voices ring
        // out.
        allNotesOff (channel, true);
    }
    else if (m.isPitchWheel())
    {
        handlePitchWheel (channel, m.getPitchWheelValue());
    }
    else if (m.isAftertouch())
    {
        if (! master)
            handleAftertouch (channel, m.getNoteNumber(), m.getAfterTouchValue());
    }
    else if (m.isChannelPressure())
    {
        if (! master)
            handleChannelPressure (channel, m.getChannelPressureValue());
    }
    else if (m.isController())
    {
        if (! master)
            handleController (channel, m.getControllerNumber(), m.getControllerValue());
    }
    else if (m.isProgramChange())
    {
        if (! master)
            handleProgramChange (channel, m.getProgramChangeNumber());
    }
}

//==============================================================================
void ZIRKSynthesiser::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    // Records the key first, then picks a voice in one of three ways: polyphony 1 without legato,
    // polyphony 1 with legato, or polyphony 4, 16 or 32. Only after a voice has started is its
    // glide prepared.
    const juce::ScopedLock sl (lock);
    cacheParameters();

    if (midiNoteNumber < 0 || midiNoteNumber >= numKeys)
        return;

    // The first note of a chord opens a window that the following notes join; updateChordGlide
    // closes it once rendering reaches chordGlideDue.
    if (velocity > 0.0f && rawValue (params.portamento) > 0.0f)
    {
        if (! chordGlidePending)
        {
            chordGlidePending = true;
            chordGlideCounter = 0;
            constexpr int cell = ZIRKBlockBuffers::controlCell;
            // The next cell boundary strictly after the current position. If a cell were 16
            // samples, position 40 would give (2 + 1) * 16 = 48, and position 48 would give 64, so
            // the window is never empty.
            chordGlideDue = (renderedUpTo / cell + 1) * cell;
        }
        newChord[(size_t) midiNoteNumber] = 1;
    }

    // Keys are tracked by note number alone. A second note-on for a key that is still down starts
    // no voice and must not raise numKeysHeld, since noteOff lowers it once.
    if (keyHeld[(size_t) midiNoteNumber] != 0)
        return;

    keyHeld[(size_t) midiNoteNumber] = 1;
    ++numKeysHeld;
    // 0 stands for "not down" in this table; the mono glide search relies on it to leave out
    // released keys.
    keyPressTime[(size_t) midiNoteNumber] = platform::Clock::nowMs();

    const int polyCount = getPolyphonyCount();
    const bool legato = isLegatoMode();

    for (auto* sound : sounds)
    {
        if (! sound->appliesToNote (midiNoteNumber) || ! sound->appliesToChannel (midiChannel))
            continue;

        if (poly != nullptr)
            poly->retriggerLFOs();

        // The same note still ringing on this channel is faded out quickly, so a repeated key
        // doesn't pile up copies of itself.
        for (auto* voice : voices)
            if (voice != nullptr && isInPlay (voice) && voice->getCurrentlyPlayingNote() == midiNoteNumber
                && voice->isPlayingChannel (midiChannel))
                fastRelease (voice);

        ZIRKSynthesiserVoice* started = nullptr;
        bool monoMode = false;

        if (polyCount == 1 && ! legato)
        {
            for (auto* voice : voices)
                if (voice != nullptr && isInPlay (voice) && voice->isVoiceActive())
                    fastRelease (voice);

            // Stealing is allowed here, because the one voice in play may still count as busy
            // after the fast release.
            started = findFreeVoice (sound, midiChannel, midiNoteNumber, true);
            if (started == nullptr)
                continue;
            startVoice (started, sound, midiChannel, midiNoteNumber, velocity);
            monoMode = true;
        }
        else if (polyCount == 1)
        {
            // Mono legato. If a voice is in its release, an inactive one is looked for. Otherwise
            // the sounding voice itself is taken, so the new note can carry on in it, and with
            // nothing sounding the first voice that isn't fast-releasing.
            bool anyReleased = false, anyActive = false;
            for (auto* voice : voices)
                if (voice != nullptr && isInPlay (voice))
                {
                    anyReleased = anyReleased || voice->isPlayingButReleased();
                    anyActive = anyActive || voice->isVoiceActive();
                }

            ZIRKSynthesiserVoice* chosen = nullptr;
            if (anyReleased)
            {
                for (auto* voice : voices)
                    if (voice != nullptr && isInPlay (voice) && ! voice->isVoiceActive())
                    {
                        chosen = voice;
                        break;
                    }
            }
            else
            {
                for (auto* voice : voices)
                {
                    if (voice == nullptr || ! isInPlay (voice))
                        continue;
                    const bool qualifies = anyActive ? voice->isVoiceActive()
                                                     : ! static_cast<CZIRKSingleNote*> (voice)->vca.isAnyEnvelopeFastReleasing();
                    if (qualifies)
                    {
                        chosen = voice;
                        break;
                    }
                }
                if (chosen == nullptr)
                {
                    if (voices.isEmpty() || voices.getFirst() == nullptr)
                        return;
                    chosen = voices.getFirst();
                }
            }

            // Leaves the chosen voice as the single one sounding. Others are cut without a tail,
            // except those already in a fast release, which end by themselves.
            for (auto* voice : voices)
                if (voice != nullptr && voice != chosen && isInPlay (voice) && voice->isVoiceActive()
                    && ! static_cast<CZIRKSingleNote*> (voice)->vca.isAnyEnvelopeFastReleasing())
                    voice->stopNote (0.0f, false);

            // Reached with nothing chosen when a voice was releasing but no voice was inactive:
            // the first in the list is taken over.
            if (chosen == nullptr)
                chosen = voices.getFirst();
            if (chosen == nullptr)
                continue;

            started = chosen;
            startVoice (started, sound, midiChannel, midiNoteNumber, velocity);
            monoMode = true;
        }
        else if (polyCount == 4 || polyCount == 16 || polyCount == 32)
        {
            // Makes room for one more note. With a polyphony of 4 and four active voices one pass
            // frees one voice; after a switch down to fewer voices the loop may free several.
            int active = 0;
            for (auto* voice : voices)
                if (voice != nullptr && isInPlay (voice) && voice->isVoiceActive())
                    ++active;

            while (active >= polyCount)
            {
                auto* victim = findActiveVoiceToSteal (sound, midiChannel, midiNoteNumber);
                if (victim == nullptr)
                    break;
                // Counts as free from now on; its release sounds until the new note restarts it.
                fastRelease (victim);
                victim->currentlyPlayingNote.store (-1);
                --active;
            }

            // No stealing in this call: the loop above has already made what room it could. A null
            // result is harmless further on, since startVoice ignores it and the glide code is
            // skipped.
            started = findFreeVoice (sound, midiChannel, midiNoteNumber, false);
            if (started != nullptr)
            {
                // Still fading from the steal: its new note waits until the fade has ended.
                auto& note = *static_cast<CZIRKSingleNote*> (started);
                // The slowest envelope decides the wait. Starting sooner would cut the fade short
                // and make a jump in the signal.
                int fade = 0;
                if (note.vca.isAnyEnvelopeFastReleasing())
                    for (auto& e : note.vca.envelopes)
                        if (e.isActive() && e.isFastReleasing())
                            fade = juce::jmax (fade, fastReleaseSamplesLeft (e.value.load()));
                if (fade > 0)
                {
                    deferStart (started, sound, midiChannel, midiNoteNumber, velocity, fade);
                    // Leaves out the glide set-up below, because the voice has not started yet.
                    continue;
                }
            }
            startVoice (started, sound, midiChannel, midiNoteNumber, velocity);
        }
        else
        {
            // With any other polyphony the key is recorded but no voice starts.
            continue;
        }

        if (started == nullptr || ! chordGlidePending)
            continue;

        auto* note = static_cast<CZIRKSingleNote*> (started);
        if (monoMode)
        {
            // A single line glides from the key pressed last among those of the previous chord
            // that are still down and not part of the new one. Holding 60 and then pressing 64
            // gives from = 60. With no other key down there is nothing to glide from here.
            if (numKeysHeld > 1)
            {
                int from = -1;
                int64_t newest = 0;
                for (int j = 0; j < numKeys; ++j)
                    if (previousChord[(size_t) j] != 0 && newChord[(size_t) j] == 0 && keyPressTime[(size_t) j] != 0
                        && (from < 0 || keyPressTime[(size_t) j] > newest))
                    {
                        from = j;
                        newest = keyPressTime[(size_t) j];
                    }
                if (from >= 0)
                {
                    note->prepareGlide (from, false);
                    ++chordGlideCounter;
                }
            }
        }
        else
        {
            // Gives each new note its own released key of the previous chord, lowest first, in
            // order of arrival. After 48, 52, 55 are let go, a 60 glides from 48 and a following
            // 64 from 52. This is provisional: when the window closes, updateChordGlide pairs the
            // notes again by pitch.
            int rank = 0;
            for (int j = 0; j < numKeys; ++j)
            {
                if (previousChord[(size_t) j] == 0 || keyHeld[(size_t) j] != 0)
                    continue;
                if (rank == chordGlideCounter)
                {
                    note->prepareGlide (j, true);
                    ++chordGlideCounter;
                    break;
                }
                ++rank;
            }
        }
    }
}

// Starts a note on a voice, either straight from noteOn or after a queued wait. The order matters:
// the old note is judged or stopped, then the new one is written into the voice, then the voice
// starts, and last of all shared envelopes are taken over.
void ZIRKSynthesiser::startVoice (ZIRKSynthesiserVoice* voice, juce::SynthesiserSound* sound, int midiChannel,
                                  int midiNoteNumber, float velocity)
{
    if (voice == nullptr || sound == nullptr)
        return;

    const int polyCount = getPolyphonyCount();
    bool legatoStart = false;
    // Outside mono legato the old note is cut without a tail. In mono legato the start is tied
    // only if the note changes and more keys are down than there are voices: holding 60 and
    // pressing 64 gives 2 > 1, a lone key gives 1 > 1 and starts afresh.
    if (! isLegatoMode() || polyCount > 1)
        voice->stopNote (0.0f, false);
    else if (voice->getCurrentlyPlayingNote() != midiNoteNumber)
        legatoStart = numKeysHeld > polyCount;

    // Has to follow the test above, which still needs the voice's previous note number.
    assignNote (voice, sound, midiChannel, midiNoteNumber);

    // With MPE the start value is the master channel's wheel, and handleMidiEvent then sends the
    // bend of the note's own channel. A channel without a slot starts centred at 8192.
    const int wheelChannel = isMPEActive() ? mpeMasterChannel : midiChannel;
    const int wheel = wheelChannel >= 0 && wheelChannel < numChannelSlots ? lastPitchWheelValues[(size_t) wheelChannel].load()
                                                                          : 8192;
    voice->startNote (midiNoteNumber, velocity * 127.0f, sound, wheel, legatoStart);

    // A global MSEG runs on from the oldest held voice instead of restarting.
    const int held = oldestHeldVoice.load();
    // The stored index can be -1 for none, or can lie beyond the end after the polyphony went
    // down.
    if (held < 0 || held >= polyCount || held >= voices.size())
        return;
    auto* source = noteAt (held);
    auto* target = static_cast<CZIRKSingleNote*> (voice);
    // List position and voice number need not agree, so the number is compared again. A source
    // whose key has been let go no longer sets the phase.
    if (source == nullptr || source == target || source->getVoiceNumber() != held || ! source->keyIsDown)
        return;
    // Runs after startNote so that the copied state is what remains. An envelope set to per-voice,
    // a value of exactly 1, keeps its own fresh start.
    for (int k = CZIRKVca::numEnvelopes; --k >= 0;)
        if (rawValue (params.msegPerVoice[(size_t) k]) != 1.0f)
            target->vca.envelopes[(size_t) k].copyStateFrom (source->vca.envelopes[(size_t) k]);
}

void ZIRKSynthesiser::noteOff (int, int midiNoteNumber, float velocity, bool allowTailOff)
{
    // The channel is ignored: every voice in play that holds this note number is let go. A voice
    // held by a pedal only loses its key flag here and goes on sounding until the pedal handler
    // stops it.
    const juce::ScopedLock sl (lock);
    cacheParameters();

    if (midiNoteNumber < 0 || midiNoteNumber >= numKeys)
        return;

    // A note-off without a matching note-on must not lower the count. The key is cleared before
    // the voices are visited, because stopVoice asks whether the voice's own key is still held to
    // decide on a legato return.
    if (keyHeld[(size_t) midiNoteNumber] != 0)
    {
        keyHeld[(size_t) midiNoteNumber] = 0;
        keyPressTime[(size_t) midiNoteNumber] = 0;
        --numKeysHeld;
    }

    for (auto* voice : voices)
    {
        if (voice == nullptr || ! isInPlay (voice) || voice->getCurrentlyPlayingNote() != midiNoteNumber)
            continue;
        auto sound = voice->getCurrentlyPlayingSound();
        if (sound == nullptr || ! sound->appliesToNote (midiNoteNumber))
            continue;
        voice->keyIsDown = false;
        if (! (voice->sustainPedalDown || voice->sostenutoPedalDown))
            stopVoice (voice, velocity, allowTailOff);
    }
}

// Ends a note in one of three ways: a start still waiting is merely marked as released, a mono
// legato voice moves back to a key that is still down, and anything else is really stopped.
void ZIRKSynthesiser::stopVoice (ZIRKSynthesiserVoice* voice, float velocity, bool allowTailOff)
{
    if (voice == nullptr)
        return;
    // Released before it started: it starts, then releases at once.
    if (auto* pending = pendingStartOf (voice))
    {
        pending->released = true;
        pending->releaseVelocity = velocity;
        pending->tailOff = allowTailOff;
        return;
    }

    const int own = voice->getCurrentlyPlayingNote();
    if (isLegatoMode() && getPolyphonyCount() == 1 && ! isKeyHeld (own))
    {
        // Searches from the top, so with 60 and 64 down and 67 let go the voice returns to 64. If
        // no key is down the loop falls through to the normal stop.
        for (int j = numKeys; --j >= 0;)
        {
            if (keyHeld[(size_t) j] == 0)
                continue;
            // Back to the highest key still down, gliding from the released one.
            if (own >= 0 && own < numKeys)
                previousChord[(size_t) own] = 0;
            voice->currentlyPlayingNote.store (j);
            const int channel = voice->getCurrentPlayingMidiChannel();
            const int wheel = channel >= 0 && channel < numChannelSlots ? lastPitchWheelValues[(size_t) channel].load() : 8192;
            // Voices take velocities as 0..127, as startVoice passes them.
            voice->startNote (j, velocity * 127.0f, voice->getCurrentlyPlayingSound().get(), wheel, true);
            // Set after startNote, with the released note as the starting pitch.
            static_cast<CZIRKSingleNote*> (voice)->prepareGlide (own, false);
            return;
        }
    }

    voice->stopNote (velocity, allowTailOff);
}

void ZIRKSynthesiser::allNotesOff (int, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);
    // Must happen here, or a note waiting for its fade would begin to sound after everything was
    // told to stop.
    dropPendingStarts();
    for (auto* voice : voices)
        if (voice != nullptr && isInPlay (voice))
            voice->stopNote (1.0f, allowTailOff);
    // Otherwise assignNote would start the next notes as if the pedal were still pressed.
    sustainPedalsDown.clear();
}

void ZIRKSynthesiser::handlePitchWheel (int midiChannel, int wheelValue)
{
    const juce::ScopedLock sl (lock);
    // The overall value is stored for any channel, the others only for channels that have a slot.
    // The per-channel value is where startVoice gets its starting bend, while the ramp moves
    // towards it gradually. No voice is told directly from here.
    lastPitchWheelValue.store (wheelValue);
    if (midiChannel < 0 || midiChannel >= numChannelSlots)
        return;
    lastPitchWheelValues[(size_t) midiChannel].store (wheelValue);
    pitchWheelRamps[(size_t) midiChannel].setTargetValue ((float) wheelValue);
}

void ZIRKSynthesiser::handleController (int midiChannel, int controllerNumber, int controllerValue)
{
    if (midiChannel < 0 || midiChannel >= numChannelSlots)
        return;

    // The two timbre tables are checked separately, as the channel test above covers
    // numChannelSlots and not the size of this one.
    const bool hasLsbSlot = midiChannel < (int) timbreLsb.size();
    switch (controllerNumber)
    {
        // Controller 0 selects a program here, its value serving as the program number, and is
        // then passed on to the voices as well.
        case 0:
            handleProgramChange (midiChannel, controllerValue);
            break;
        case 1:
            lastModWheelValue.store ((float) controllerValue);
            modWheelRamps[(size_t) midiChannel].setTargetValue ((float) controllerValue);
            linkModWheel (midiChannel);
            // Unlike the other controllers, the mod wheel ends here and is not sent to the voices
            // through controllerMoved.
            return;
        case 64:
            handleSustainPedal (midiChannel, controllerValue >= 64);
            break;
        case 66:
            handleSostenutoPedal (midiChannel, controllerValue >= 64);
            break;
        case 67:
            handleSoftPedal (midiChannel, controllerValue >= 64);
            break;
        case 74:
        {
            // With a fine byte the value is plain 14-bit: 100 and 5 give 100 * 128 + 5 = 12805.
            // Without one, 0..64 map to 0..8192 and the upper part is slightly steeper, so that
            // 127 gives 8192 + 8191 = 16383, the full range; 127 * 128 would stop at 16256.
            const int lsb = hasLsbSlot ? timbreLsb[(size_t) midiChannel] : 255;
            if (lsb != 255)
                timbre[(size_t) midiChannel] = controllerValue * 128 + lsb;
            else if (controllerValue <= 64)
                timbre[(size_t) midiChannel] = controllerValue * 128;
            else
                timbre[(size_t) midiChannel] = 8192 - (int) ((double) (controllerValue - 64) * -130.01588);
            break;
        }
        // The fine byte is only stored, so it has to come before the controller 74 it belongs to.
        // It stays in force for later ones until resetMidiState sets it back to 255.
        case 106:
            if (hasLsbSlot)
                timbreLsb[(size_t) midiChannel] = (uint8_t) juce::jlimit (0, 255, controllerValue);
            break;
        default:
            break;
    }

    const juce::ScopedLock sl (lock);
    const bool mpe = isMPEActive();
    // Without MPE a controller reaches all voices in play whatever their channel; with MPE only
    // those on its own channel.
    for (auto* voice : voices)
        if (voice != nullptr && isInPlay (voice) && (! mpe || voice->isPlayingChannel (midiChannel)))
            voice->controllerMoved (controllerNumber, controllerValue);
}

void ZIRKSynthesiser::linkModWheel (int midiChannel)
{
    if (processor == nullptr)
        return;
    // Values 1 to 4 name a custom modulator; anything else means the wheel isn't linked.
    const int link = processor->getModWheelPermaLink();
    if (link < 1 || link > 4)
        return;
    // Looked up off the audio thread (resetMidiState); never by name here.
    if (auto* parameter = customModulatorParameters[(size_t) (link - 1)])
        parameter->setValueNotifyingHost (modWheelRamps[(size_t) midiChannel].getTargetValue() * 0.007874016f);
}

void ZIRKSynthesiser::handleAftertouch (int midiChannel, int midiNoteNumber, int aftertouchValue)
{
    const juce::ScopedLock sl (lock);
    const bool mpe = isMPEActive();
    // With MPE the channel identifies the note and the note number is ignored; without it, the
    // note number decides and the channel is ignored.
    for (auto* voice : voices)
        if (voice != nullptr && isInPlay (voice)
            && (mpe ? voice->isPlayingChannel (midiChannel) : voice->getCurrentlyPlayingNote() == midiNoteNumber))
            voice->aftertouchChanged (aftertouchValue);
}

void ZIRKSynthesiser::handleChannelPressure (int midiChannel, int channelPressureValue)
{
    const juce::ScopedLock sl (lock);
    const bool mpe = isMPEActive();
    for (auto* voice : voices)
        if (voice != nullptr && isInPlay (voice) && (! mpe || voice->isPlayingChannel (midiChannel)))
            voice->channelPressureChanged (channelPressureValue);
}

void ZIRKSynthesiser::handleSustainPedal (int midiChannel, bool isDown)
{
    const juce::ScopedLock sl (lock);
    if (isDown)
    {
        // Remembered per channel so that assignNote can mark notes that start later while the
        // pedal is down.
        sustainPedalsDown.setBit (midiChannel);
        for (auto* voice : voices)
            if (voice != nullptr && isInPlay (voice) && voice->keyIsDown)
                voice->sustainPedalDown = true;
        return;
    }

    for (auto* voice : voices)
    {
        if (voice == nullptr || ! isInPlay (voice) || ! voice->isPlayingChannel (midiChannel))
            continue;
        voice->sustainPedalDown = false;
        // Lifting the pedal ends only notes that nothing else holds: a key still down or the
        // sostenuto pedal keeps the voice going.
        if (! (voice->keyIsDown || voice->sostenutoPedalDown))
            stopVoice (voice, 1.0f, true);
    }
    sustainPedalsDown.clearBit (midiChannel);
}

void ZIRKSynthesiser::handleSostenutoPedal (int midiChannel, bool isDown)
{
    const juce::ScopedLock sl (lock);
    for (auto* voice : voices)
    {
        if (voice == nullptr || ! isInPlay (voice) || ! voice->isPlayingChannel (midiChannel))
            continue;
        // Marks just the voices on this channel at the moment the pedal goes down. assignNote
        // clears the mark, so notes started afterwards are not held by it.
        if (isDown)
            voice->sostenutoPedalDown = true;
        else if (voice->sostenutoPedalDown)
            stopVoice (voice, 1.0f, true);
    }
}

// Does nothing itself; controller 67 still reaches the voices through handleController.
void ZIRKSynthesiser::handleSoftPedal (int, bool) {}

void ZIRKSynthesiser::handleProgramChange (int, int programNumber)
{
    if (processor == nullptr || poly == nullptr || poly->engine == nullptr)
        return;
    // The bank comes from the engine's own setting, not from a MIDI bank message. A setting
    // outside the known banks makes program changes have no effect.
    const int bank = poly->engine->m_iProgramChangeBank.load();
    if (bank < 0 || bank >= ZIRKPresetData::numProgramChangeBanks || programNumber < 0)
        return;
    // Bank length, path lookup and the element's list index in one call; -1 when any is missing.
    const int listIndex = processor->getProgramChangeListIndex (bank, programNumber);
    if (listIndex >= 0)
        processor->setCurrentProgram (listIndex);
}

void ZIRKSynthesiser::setCurrentPlaybackSampleRate (double newRate)
{
    // Setting the same rate again must not cut the notes that are sounding.
    if (newRate == sampleRate)
        return;

    const juce::ScopedLock sl (lock);
    // Notes end without a tail before the rate changes, so none rings on across two sample rates.
    allNotesOff (0, false);
    sampleRate = newRate;
    for (auto* voice : voices)
        if (voice != nullptr && isInPlay (voice))
            voice->setCurrentPlaybackSampleRate (newRate);
}

//==============================================================================
ZIRKSynthesiserVoice* ZIRKSynthesiser::findFreeVoice (juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber,
                                                      bool stealIfNoneAvailable) const
{
    // Returns the first match in list order, which after a steal need not be the voice just faded.
    // The caller then checks whether the one it got is still fading.
    const juce::ScopedLock sl (lock);
    for (auto* voice : voices)
        if (voice != nullptr && isInPlay (voice) && ! voice->isVoiceActive() && voice->canPlaySound (sound))
            return voice;

    return stealIfNoneAvailable ? findVoiceToSteal (sound, midiChannel, midiNoteNumber) : nullptr;
}

// Ranks the candidates: a voice already on this note, then the oldest released one, then the
// oldest held by a pedal alone, then the oldest of the rest. The lowest and highest held notes are
// spared until the end, as the outer notes of a chord are the ones missed most. Returns null when
// no voice qualifies.
ZIRKSynthesiserVoice* ZIRKSynthesiser::chooseVoiceToSteal (juce::SynthesiserSound* sound, int midiNoteNumber,
                                                           bool activeOnly) const
{
    // Oldest first, in fixed storage: stealing runs on the audio thread.
    std::array<ZIRKSynthesiserVoice*, maxVoices> usable {};
    int numUsable = 0;
    ZIRKSynthesiserVoice* low = nullptr;
    ZIRKSynthesiserVoice* top = nullptr;

    for (auto* voice : voices)
    {
        if (voice == nullptr || ! isInPlay (voice) || ! voice->canPlaySound (sound)
            || (activeOnly && ! voice->isVoiceActive()) || numUsable >= maxVoices)
            continue;

        // Inserts the voice by age: younger entries move up one place until an older one or the
        // start is met. The numUsable test above keeps this within the array.
        int at = numUsable++;
        while (at > 0 && voice->wasStartedBefore (*usable[(size_t) at - 1]))
        {
            usable[(size_t) at] = usable[(size_t) at - 1];
            --at;
        }
        usable[(size_t) at] = voice;

        // Only notes not yet released are protected, so a fading bass note can be taken like any
        // other.
        if (! voice->isPlayingButReleased())
        {
            const int n = voice->getCurrentlyPlayingNote();
            if (low == nullptr || n < low->getCurrentlyPlayingNote())
                low = voice;
            if (top == nullptr || n > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }

    // With a single held note both ends are the same voice; it is kept as low, so the last line
    // can still return it.
    if (top == low)
        top = nullptr;

    for (int i = 0; i < numUsable; ++i)
        if (usable[(size_t) i]->getCurrentlyPlayingNote() == midiNoteNumber)
            return usable[(size_t) i];

    // For voices 64, 48, 72, 67, oldest first and all keys down, a new 60 leaves out 48 and 72 as
    // the outer notes and takes 64.
    auto inner = [&] (ZIRKSynthesiserVoice* v) { return v != low && v != top; };
    for (int i = 0; i < numUsable; ++i)
        if (inner (usable[(size_t) i]) && usable[(size_t) i]->isPlayingButReleased())
            return usable[(size_t) i];
    for (int i = 0; i < numUsable; ++i)
        if (inner (usable[(size_t) i]) && ! usable[(size_t) i]->keyIsDown)
            return usable[(size_t) i];
    for (int i = 0; i < numUsable; ++i)
        if (inner (usable[(size_t) i]))
            return usable[(size_t) i];

    // The top note goes before the bass. Null comes back here only if there was nothing to choose
    // from.
    return top != nullptr ? top : low;
}

ZIRKSynthesiserVoice* ZIRKSynthesiser::findVoiceToSteal (juce::SynthesiserSound* sound, int, int midiNoteNumber) const
{
    return chooseVoiceToSteal (sound, midiNoteNumber, false);
}

// Idle voices are left out because noteOn lowers its active count by one for every voice this
// returns.
ZIRKSynthesiserVoice* ZIRKSynthesiser::findActiveVoiceToSteal (juce::SynthesiserSound* sound, int, int midiNoteNumber) const
{
    return chooseVoiceToSteal (sound, midiNoteNumber, true);
}

//==============================================================================
void ZIRKSynthesiser::resetMidiState()
{
    // Binding comes first and outside the lock. Names are compared here so that the audio thread
    // never has to do it for the mod wheel link.
    cacheParameters();
    cacheCustomModulatorParameters();

    const juce::ScopedLock sl (lock);
    dropPendingStarts();
    for (auto& v : lastPitchWheelValues)
        v.store (8192);
    lastPitchWheelValue.store (8192);

    keyHeld.fill (0);
    keyPressTime.fill (0);
    previousChord.fill (0);
    newChord.fill (0);
    numKeysHeld = 0;
    chordGlidePending = false;
    // Start numbers begin again from 0, so note ages are comparable only between notes started
    // since the last reset.
    lastNoteOnCounter = 0;
    newestVoice.store (-1);
    oldestVoice.store (-1);
    oldestHeldVoice.store (-1);
    chordGlideCounter = 0;
    chordGlideDue = 0;
    for (int ch = 1; ch <= 16; ++ch)
        timbreLsb[(size_t) ch] = 255;
    perNotePitchPending.fill (0);

    // The ramps last 0.1 s, which is 4410 steps at 44100 Hz. They have to be reset when the rate
    // changes, since the step count is worked out from it here.
    const double rate = settings != nullptr ? (double) settings->sampleRate.load() : 44100.0;
    for (int ch = 1; ch <= 16; ++ch)
    {
        // Centred with the last values: a wheel left bent before the reset would bend new notes.
        pitchWheelRamps[(size_t) ch].reset (rate, (double) 0.1f);
        pitchWheelRamps[(size_t) ch].setCurrentAndTargetValue (8192.0f);
        modWheelRamps[(size_t) ch].reset (rate, (double) 0.1f);
        // The mod wheel keeps its last position and only finishes its ramp, while the pitch wheel
        // above goes back to the centre.
        modWheelRamps[(size_t) ch].setCurrentAndTargetValue (modWheelRamps[(size_t) ch].getTargetValue());
    }
}

//==============================================================================
void ZIRKSynthesiser::renderNextBlock (ZIRKBlockBuffers& buffers, const juce::MidiBuffer& midi, int numSamples)
{
    renderBlockPart (buffers, midi, 0, numSamples, true, true);
}

// A block may come in several parts. The first clears the sounding marks and sets the running
// position, and the last publishes the marks, so other readers see the result of a whole block and
// never that of a half-rendered one.
void ZIRKSynthesiser::renderBlockPart (ZIRKBlockBuffers& buffers, const juce::MidiBuffer& midi, int startSample,
                                       int numSamples, bool first, bool last)
{
    cacheParameters();
    if (first)
    {
        soundingThisBlock.fill (0);
        renderedUpTo = buffers.blockStartPosition;
    }

    processNextBlock (buffers, midi, startSample, numSamples);
    if (last)
        for (size_t v = 0; v < voiceSounding.size(); ++v)
            voiceSounding[v].store (soundingThisBlock[v]);
}

// Closes the chord window: pairs every sounding note of the new chord with the note of equal rank
// in the previous chord, counted from the bottom, then makes the new chord the previous one.
void ZIRKSynthesiser::updateChordGlide()
{
    const juce::ScopedLock sl (lock);
    int heldCount = 0;
    for (int j = 0; j < numKeys; ++j)
        if (keyHeld[(size_t) j] != 0)
        {
            // Keys held over from before belong to the new chord too, or the ranks counted below
            // would be shifted.
            newChord[(size_t) j] = 1;
            ++heldCount;
        }

    int previousTop = -1;
    for (int j = numKeys; --j >= 0;)
        if (previousChord[(size_t) j] != 0)
        {
            previousTop = j;
            break;
        }

    const int polyCount = getPolyphonyCount();
    for (auto* voice : voices)
    {
        if (voice == nullptr || ! isInPlay (voice))
            continue;
        const int n = voice->getCurrentlyPlayingNote();
        if (n < 0 || n >= numKeys || newChord[(size_t) n] == 0 || ! voice->isVoiceActive() || voice->isPlayingButReleased())
            continue;

        // The rank is the number of chord notes below this one. Going from 48, 52, 55 to 60, 64,
        // 67, note 64 has rank 1 and glides from 52. If the previous chord has too few notes, from
        // stays -1.
        int rank = 0;
        for (int j = 0; j < n; ++j)
            rank += newChord[(size_t) j] != 0 ? 1 : 0;

        int from = -1;
        for (int j = 0, r = 0; j < numKeys; ++j)
            if (previousChord[(size_t) j] != 0 && r++ == rank)
            {
                from = j;
                break;
            }

        auto* note = static_cast<CZIRKSingleNote*> (voice);
        if (polyCount == 1)
        {
            if (isLegatoMode() && heldCount == 1)
            {
                note->prepareGlide (n, true);
                continue;
            }
            // A single voice without a partner glides from the top of the previous chord. With 60
            // held and 64 added, 64 has rank 1 but the previous chord has just rank 0, so it
            // glides from 60.
            if (from == -1 && previousTop != -1 && previousTop != n)
                from = previousTop;
        }

        // Without a partner the note is given itself as the starting pitch, which leaves no
        // distance to glide.
        if (from >= 0)
            note->prepareGlide (from, false);
        else
            note->prepareGlide (n, true);
    }

    // Without this hand-over and the cleared flag the update would run again after every rendered
    // stretch, and the next chord would have nothing to glide from.
    previousChord = newChord;
    newChord.fill (0);
    chordGlidePending = false;
}

// Writes each voice's note and velocity as constant signals over the given range. Callers fill to
// the end of the block and call again after notes have changed, so the later part is overwritten
// when needed. A voice whose buffers are too short for the range is skipped.
void ZIRKSynthesiser::fillNoteBuffers (int startSample, int numSamples)
{
    if (settings == nullptr)
        return;
    for (auto* voice : voices)
    {
        if (voice == nullptr || ! isInPlay (voice))
            continue;
        const int v = voice->getVoiceNumber();
        auto* note = static_cast<CZIRKSingleNote*> (voice);
        auto& noteBuffer = settings->voiceNoteBuffers[(size_t) v];
        auto& velocityBuffer = settings->voiceVelocityBuffers[(size_t) v];
        if (noteBuffer.getNumSamples() < startSample + numSamples || velocityBuffer.getNumSamples() < startSample + numSamples)
            continue;
        juce::FloatVectorOperations::fill (noteBuffer.getWritePointer (0, startSample), (float) note->playingNote, numSamples);
        juce::FloatVectorOperations::fill (velocityBuffer.getWritePointer (0, startSample), (float) note->playingVelocity,
                                           numSamples);
    }
}

// Alternates between rendering and events. The lock is held for the whole call, so voices can't be
// added or removed halfway through. With no samples to render, the events are still handled by the
// last loop.
void ZIRKSynthesiser::processNextBlock (ZIRKBlockBuffers& buffers, const juce::MidiBuffer& midi, int startSample,
                                        int numSamples)
{
    auto it = midi.findNextSamplePosition (startSample);
    const auto end = midi.cend();
    bool firstEvent = true;

    const juce::ScopedLock sl (lock);

    while (numSamples > 0)
    {
        fillNoteBuffers (startSample, numSamples);

        if (it == end)
        {
            renderWithPendingStarts (buffers, startSample, numSamples);
            return;
        }

        const auto metadata = *it;
        // Distance from the current position to the event; if it reaches past the remaining
        // samples, the rest is rendered in one go and the event is left to the loop at the end.
        const int gap = metadata.samplePosition - startSample;
        if (gap >= numSamples)
        {
            renderWithPendingStarts (buffers, startSample, numSamples);
            break;
        }

        // Events too close together are handled early to avoid tiny renders. With a minimum of 32
        // and events at 10 and 20, the first splits at 10 because one sample is enough for it; the
        // second is only 10 further on, so it takes effect at 10 as well. In strict mode the first
        // event has to keep the minimum too.
        if (gap < ((firstEvent && ! subBlockSubdivisionIsStrict) ? 1 : minimumSubBlockSize))
        {
            handleMidiEvent (metadata.getMessage());
            ++it;
            continue;
        }

        firstEvent = false;
        renderWithPendingStarts (buffers, startSample, gap);
        handleMidiEvent (metadata.getMessage());
        startSample = metadata.samplePosition;
        numSamples -= gap;
        ++it;
    }

    // Events at or after the block end: handled once, after the last sub-block.
    for (; it != end; ++it)
        handleMidiEvent ((*it).getMessage());
}

// Writes the new owner into the voice without starting it. A queued note passes through here
// twice, when it is queued and when it starts, and gets a new start number each time.
void ZIRKSynthesiser::assignNote (ZIRKSynthesiserVoice* voice, juce::SynthesiserSound* sound, int midiChannel,
                                  int midiNoteNumber)
{
    voice->currentlyPlayingNote.store (midiNoteNumber);
    voice->currentPlayingMidiChannel.store (midiChannel);
    voice->noteOnTime = ++lastNoteOnCounter;
    voice->currentlyPlayingSound = sound;
    voice->keyIsDown = true;
    voice->sostenutoPedalDown = false;
    voice->sustainPedalDown = sustainPedalsDown[midiChannel];
}

int ZIRKSynthesiser::fastReleaseSamplesLeft (double level) const noexcept
{
    // An envelope's fast release falls by 1 / (20 ms) of full level per sample.
    const double fade = 0.02 * (double) juce::jmax (1, settings != nullptr ? settings->sampleRate.load() : 44100);
    // Rounded up and with one sample added, so the wait doesn't end before the fade. At 48000 Hz a
    // full fade takes 960 samples, and a level of 0.5 gives 480 + 1 = 481. The result is at least
    // 1, even at level 0.
    return (int) std::ceil (juce::jlimit (0.0, 1.0, level) * fade) + 1;
}

void ZIRKSynthesiser::deferStart (ZIRKSynthesiserVoice* voice, juce::SynthesiserSound* sound, int midiChannel,
                                  int midiNoteNumber, float velocity, int samples)
{
    // A voice has at most one entry: a further note for it replaces the waiting one and its
    // countdown.
    auto* pending = pendingStartOf (voice);
    if (pending == nullptr)
    {
        if (numPendingStarts >= (int) pendingStarts.size())
        {
            // With the table full the note starts at once, cutting the fade, and isn't lost.
            startVoice (voice, sound, midiChannel, midiNoteNumber, velocity);
            return;
        }
        pending = &pendingStarts[(size_t) numPendingStarts++];
    }
    *pending = { voice, sound, midiChannel, midiNoteNumber, velocity, samples, false, true, 0.0f };

    // The new note owns the voice from now on, as startVoice would make it.
    assignNote (voice, sound, midiChannel, midiNoteNumber);
    static_cast<CZIRKSingleNote*> (voice)->startPending = true;
}

// The pointer holds only until an entry is removed, because removal moves the last entry into the
// gap.
ZIRKSynthesiser::PendingStart* ZIRKSynthesiser::pendingStartOf (const ZIRKSynthesiserVoice* voice) noexcept
{
    for (int i = 0; i < numPendingStarts; ++i)
        if (pendingStarts[(size_t) i].voice == voice)
            return &pendingStarts[(size_t) i];
    return nullptr;
}

void ZIRKSynthesiser::dropPendingStarts() noexcept
{
    for (int i = 0; i < numPendingStarts; ++i)
    {
        auto* note = static_cast<CZIRKSingleNote*> (pendingStarts[(size_t) i].voice);
        note->startPending = false;
        // The voice was given its note when it was queued; without this it would look occupied by
        // a note that will not sound.
        note->currentlyPlayingNote.store (-1);
    }
    numPendingStarts = 0;
}

void ZIRKSynthesiser::renderWithPendingStarts (ZIRKBlockBuffers& buffers, int startSample, int numSamples)
{
    while (numSamples > 0)
    {
        // Renders up to the nearest of three points: the end of the range, the next queued start
        // or the chord window's end. For 128 samples with a start due in 40 and a glide due in 64,
        // the runs are 40, 24 and 64.
        int run = numSamples;
        for (int i = 0; i < numPendingStarts; ++i)
            run = juce::jmin (run, pendingStarts[(size_t) i].samplesLeft);
        if (chordGlidePending && chordGlideDue > renderedUpTo)
            run = (int) juce::jmin ((std::int64_t) run, chordGlideDue - renderedUpTo);
        if (run > 0)
        {
            renderVoices (buffers, startSample, run);
            startSample += run;
            numSamples -= run;
            renderedUpTo += run;
            for (int i = 0; i < numPendingStarts; ++i)
                pendingStarts[(size_t) i].samplesLeft -= run;
        }
        // Comes before the queued starts below, and applies exactly at the due sample because the
        // run was cut there.
        if (chordGlidePending && renderedUpTo >= chordGlideDue && rawValue (params.portamento) > 0.0f)
            updateChordGlide();

        bool started = false;
        // Goes backwards because a removed entry is replaced by the last one, which has then
        // already been looked at.
        for (int i = numPendingStarts; --i >= 0;)
        {
            auto p = pendingStarts[(size_t) i];
            if (p.samplesLeft > 0)
                continue;
            // The entry must be gone before the voice is touched: stopVoice would otherwise still
            // find it and just mark it as released. That is why p is a copy.
            pendingStarts[(size_t) i] = pendingStarts[(size_t) --numPendingStarts];
            auto* note = static_cast<CZIRKSingleNote*> (p.voice);
            note->startPending = false;
            // Taken by a later steal meanwhile: that note decides.
            if (p.voice->getCurrentlyPlayingNote() != p.note || ! isInPlay (p.voice))
                continue;
            // startVoice sets the key flag to down, but the key may have been let go during the
            // wait while a pedal held the note, so the earlier state is put back.
            const bool keyDown = p.voice->keyIsDown;
            startVoice (p.voice, p.sound, p.channel, p.note, p.velocity);
            p.voice->keyIsDown = keyDown;
            if (p.released)
                stopVoice (p.voice, p.releaseVelocity, p.tailOff);
            started = true;
        }
        // The started notes changed what fillNoteBuffers had written for the rest of the range.
        if (started && numSamples > 0)
            fillNoteBuffers (startSample, numSamples);
    }
}

//==============================================================================
ZIRKSynthesiserVoice* ZIRKSynthesiser::addVoice (ZIRKSynthesiserVoice* newVoice)
{
    const juce::ScopedLock sl (lock);
    // Given here because setCurrentPlaybackSampleRate does nothing for an unchanged rate, so a
    // voice added later would otherwise never learn it.
    newVoice->setCurrentPlaybackSampleRate (sampleRate);
    return voices.add (newVoice);
}

void ZIRKSynthesiser::removeVoice (int index)
{
    const juce::ScopedLock sl (lock);
    voices.remove (index);
}

ZIRKSynthesiserVoice* ZIRKSynthesiser::releaseVoice (int index)
{
    // Neither deletes nor shrinks: polyphony changes run on the audio thread.
    const juce::ScopedLock sl (lock);
    // The voice leaves the list and passes to the caller, who has to keep or delete it;
    // removeVoice doesn't hand it back.
    return voices.removeAndReturn (index);
}

void ZIRKSynthesiser::clearVoices()
{
    const juce::ScopedLock sl (lock);
    voices.clear();
}

juce::SynthesiserSound* ZIRKSynthesiser::addSound (const juce::SynthesiserSound::Ptr& newSound)
{
    const juce::ScopedLock sl (lock);
    return sounds.add (newSound);
}

void ZIRKSynthesiser::clearSounds()
{
    const juce::ScopedLock sl (lock);
    sounds.clear();
}

ZIRKSynthesiserSound* ZIRKSynthesiser::getSynthSound() const noexcept
{
    // Looks at the first sound alone. The result is null if the list is empty or that sound is of
    // another type.
    return dynamic_cast<ZIRKSynthesiserSound*> (sounds.getFirst().get());
}

void ZIRKSynthesiser::setMinimumRenderingSubdivisionSize (int numSamples, bool shouldBeStrict) noexcept
{
    // Checked in debug builds only. A larger value means fewer and longer renders, at the price of
    // events taking effect earlier than their position.
    jassert (numSamples > 0);
    minimumSubBlockSize = numSamples;
    subBlockSubdivisionIsStrict = shouldBeStrict;
}
