#include "nebulor/engine/CZIRKPoly.h"

#include "nebulor/engine/CZIRKParamState.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/ZIRKBlockBuffers.h"
#include "nebulor/engine/ZIRKSynthesiser.h"

namespace
{
enum ArpMode
{
    arpPoly = 0,
    arpUp = 1,
    arpDown = 2,
    arpUpDown = 3
};

constexpr int gateTie = 4;

ZIRKARPStep stepAt (const ZIRKARPData& data, int index)
{
    // A step the pattern counts but does not store plays as a rest.
    if (index < 0 || index >= data.getNumStoredSteps())
        return ZIRKARPStep { 0, 0, 0, 0 };
    return data.getStep (index);
}
// The sample of a part at which a count that stands `ahead` samples from the part's start is
// reached: the first whose count is at or past it. Rounded up, as a one-sample part finds it,
// so a step or gate of a fractional length ends on the same sample however the parts are cut.
int partOffset (double ahead, int n) noexcept
{
    return juce::jlimit (0, n - 1, (int) std::ceil (ahead));
}
} // namespace

void CZIRKPoly::resetArpeggiator (juce::MidiBuffer& midi)
{
    // End the notes the arpeggiator (or a plain block) started, unless this block restarts them.
    for (int i = 0; i < arpSoundingNotes.size(); ++i)
    {
        const int note = arpSoundingNotes[i];
        if (note <= 0)
            continue;
        bool restarted = false;
        for (const auto m : midi)
            if ((m.data[0] & 0xf0) == 0x90 && m.numBytes >= 3 && m.data[1] == note && m.data[2] > 0)
            {
                restarted = true;
                break;
            }
        if (! restarted)
        {
            const juce::uint8 off[3] = { 0x80, (juce::uint8) note, 0 };
            midi.addEvent (off, 3, 0);
        }
    }

    arpSpeed.reset ((int) std::floor ((double) settings->sampleRate.load() * 0.0005));
    arpSpeed.setCurrentAndTargetValue (arpTargetPending ? arpPendingTarget : arpSpeed.getTargetValue());
    arpTargetPending = false;
    arpCellSpeed = 0.0f;

    heldNotes.clear();
    arpSoundingNotes.clear();
    arpStep = 0;
    arpSamplePosition = 0.0;
    arpDirection = 1;
    arpResetRequested.store (false);
    arpGateOpen = false;
}

void CZIRKPoly::processArpeggiator (ZIRKBlockBuffers& pool, juce::MidiBuffer& midi)
{
    if (params() == nullptr)
        return;

    arpBlockMidi.clear();
    auto event = midi.cbegin();
    arpeggiateRange (pool, midi, event, 0, juce::jmax (1, pool.getCurrentBlockSize()), arpBlockMidi);
    midi.swapWith (arpBlockMidi);
}

void CZIRKPoly::arpeggiateRange (ZIRKBlockBuffers& pool, const juce::MidiBuffer& midi, juce::MidiBufferIterator& event,
                                 int from, int to, juce::MidiBuffer& out)
{
    // The block plays in parts that end on the engine's control grid and at every incoming
    // event: a key is taken in at its own sample, a step starts and a gate ends where the
    // pattern says, and however the host cuts its blocks the parts fall on the same samples.
    const int n = juce::jmax (1, pool.getCurrentBlockSize());
    const int cell = ZIRKBlockBuffers::controlCell;
    for (int start = from; start < to;)
    {
        arpPartMidi.clear();
        // Events before the block (negative positions) stay with the first part, as they were.
        for (; event != midi.cend() && ((*event).samplePosition <= start || start == 0 && (*event).samplePosition < 0); ++event)
        {
            const auto m = *event;
            arpPartMidi.addEvent (m.data, m.numBytes, m.samplePosition < start ? juce::jmin (0, m.samplePosition) : 0);
        }
        int end = juce::jmin (to, start + cell - (int) ((pool.blockStartPosition + start) % cell));
        if (event != midi.cend())
            end = juce::jmin (end, juce::jmax (start + 1, (*event).samplePosition));
        // Events past the block's end go with its last part.
        if (end >= n)
            for (; event != midi.cend(); ++event)
            {
                const auto m = *event;
                arpPartMidi.addEvent (m.data, m.numBytes, 0);
            }
        processArpeggiatorPart (arpPartMidi, end - start, (pool.blockStartPosition + start) % cell == 0);
        out.addEvents (arpPartMidi, 0, -1, start);
        start = end;
    }
}

void CZIRKPoly::renderArpeggiatedCells (ZIRKBlockBuffers& pool, juce::MidiBuffer& midi, int n)
{
    // What the matrix makes of the speed where a cell starts is known once the voices have
    // rendered that sample: the call plays cell by cell, the arpeggiator then the voices, and the
    // value at each cell's start is the ramp's target from the next cell's start on.
    const int cell = ZIRKBlockBuffers::controlCell;
    arpBlockMidi.clear();
    auto event = midi.cbegin();
    for (int from = 0; from < n;)
    {
        const bool cellStart = (pool.blockStartPosition + from) % cell == 0;
        const int to = juce::jmin (n, from + cell - (int) ((pool.blockStartPosition + from) % cell));
        arpCellMidi.clear();
        arpeggiateRange (pool, midi, event, from, to, arpCellMidi);
        synthesiser->renderBlockPart (pool, arpCellMidi, from, to - from, from == 0, to >= n);
        if (cellStart)
            takeArpSpeedTarget (from);
        arpBlockMidi.addEvents (arpCellMidi, 0, -1, 0);
        from = to;
    }
    midi.swapWith (arpBlockMidi);
}

void CZIRKPoly::takeArpSpeedTarget (int sample)
{
    auto* ps = params();
    if (ps == nullptr)
        return;
    ZIRKModulationContext context;
    context.voiceNo = juce::jmax (0, synthesiser->oldestVoice.load());
    context.sampleIndex = sample;
    arpPendingTarget = settings->getParameterValueWithMatrixModulation (ps->m_fARPSpeed, arpSpeedDestination, &context);
    arpTargetPending = true;
}

void CZIRKPoly::processArpeggiatorPart (juce::MidiBuffer& midi, int n, bool cellStart)
{
    auto* ps = params();
    if (ps == nullptr)
        return;

    auto& pattern = settings->arpData;
    const int numSteps = juce::jmax (1, pattern.getNumSteps());
    const double rate = (double) settings->sampleRate.load();

    // 1. Display
    if (pattern.getCurrentStep() != arpStep)
        pattern.setChanged();
    pattern.setCurrentStep (arpStep);

    // 2. Restart with a fresh chord
    bool restart = false;
    if (! arpGateOpen && heldNotes.isEmpty())
    {
        if (arpStep != 0 || pattern.getCurrentStep() != 0)
            pattern.setChanged();
        arpStep = 0;
        pattern.setCurrentStep (0);
        restart = true;
    }
    if (arpStep > numSteps - 1)
        arpStep = 0;

    // 3. Step length in samples
    const double factor = settings->getTimeBeatsFactor ((int) value (ps->m_uARPTimeBeats));
    const double tempo = currentTempo();
    const bool synch = value (ps->m_bARPSynch) == 1.0f;
    double len;
    if (synch && settings->hostIsPlaying.load())
    {
        const double hostTempo = settings->tempoBpm.load();
        if (hostTempo != arpLastBpm)
            restart = true;
        arpLastBpm = hostTempo;
        len = factor * (60.0 / tempo) * rate;
    }
    else
    {
        // A new target starts its ramp where a cell starts, wherever the call that took it ended.
        if (cellStart && arpTargetPending)
        {
            arpSpeed.setTargetValue (arpPendingTarget);
            arpTargetPending = false;
        }
        if (synch)
            arpSpeed.setCurrentAndTargetValue ((float) (factor * 60000.0 / tempo));
        // The speed is taken where a control cell starts and holds over the cell, so the parts a
        // cell is cut into (by events, or by the host's blocks) all count the same step length;
        // the ramp itself moves with the samples.
        if (cellStart || arpCellSpeed == 0.0f || synch)
        {
            arpCellSpeed = arpSpeed.getNextValue();
            if (arpCellSpeed == 0.0f)
            {
                arpCellSpeed = value (ps->m_fARPSpeed);
                arpSpeed.setCurrentAndTargetValue (arpCellSpeed);
            }
            arpSpeed.skip (n - 1);
        }
        else
        {
            arpSpeed.skip (n);
        }
        len = (double) arpCellSpeed * 0.001 * rate;
    }
    // A zero-length step (no division, zero speed) would never end: one sample is the shortest.
    if (! (len >= 1.0))
        len = 1.0;
    if (restart)
        arpSamplePosition = len;

    // 4. Intake: held keys feed the pattern; everything else passes on at sample 0.
    scratchMidi.clear();
    {
        bool leading = true;
        for (const auto m : midi)
        {
            if (leading && m.samplePosition < 0)
                continue;
            leading = false;
            const int status = m.data[0] & 0xf0;
            const bool noteOn = status == 0x90 && m.numBytes >= 3 && m.data[2] > 0;
            const bool noteOff = status == 0x80 || (status == 0x90 && m.numBytes >= 3 && m.data[2] == 0);
            if (noteOn)
            {
                heldNotes.add (m.data[1]);
                continue;
            }
            if (noteOff && heldNotes.contains (m.data[1]))
            {
                heldNotes.remove (m.data[1]);
                continue;
            }
            scratchMidi.addEvent (m.data, m.numBytes, 0);
        }
    }
    midi.clear();
    midi.addEvents (scratchMidi, 0, -1, 0);

    // 5. Display position
    if (factor > 0.0)
        arpDisplayPosition.store (settings->ppqPosition.load() / factor + (double) (n - 1) / len);

    // 6. - 7. Step advance
    bool forced = false;
    if (arpSamplePosition < 0.0)
    {
        arpSamplePosition = 0.0;
        forced = true;
    }
    bool trigger;
    bool advanced = false;
    if (restart)
        trigger = true;
    else if (arpSamplePosition + n - 1 >= len)
    {
        arpStep = (arpStep + 1) % numSteps;
        trigger = true;
        advanced = true;
    }
    else
        trigger = forced;

    // 8.
    const ZIRKARPStep cur = stepAt (pattern, arpStep);
    const int prevIndex = (arpStep <= 0 ? numSteps : arpStep) - 1;
    const ZIRKARPStep prev = stepAt (pattern, prevIndex);
    const int channel = mpeNoteChannel();

    // 9. Gate end. At a step boundary the sounding notes are the previous step's and the
    // position counts from its start; within a step they are the current step's own notes, which
    // end at its own gate (a tie only decides whether a new step strikes again).
    const bool boundary = restart || advanced || forced;
    bool tied = false;
    if (arpSamplePosition + n - 1 >= cur.gate * 0.25 * len || forced)
    {
        arpGateOpen = false;
        if (boundary)
        {
            tied = prev.gate == gateTie && prev.octave == cur.octave && prev.semitones == cur.semitones && cur.gate != 0
                && prevIndex != arpStep && ! restart;

            // An all-tie pattern is released and struck again at its wrap.
            bool allTie = true;
            for (int i = 0; i < numSteps && allTie; ++i)
                allTie = stepAt (pattern, i).gate == gateTie;
            if (allTie && prevIndex == numSteps - 1)
                tied = false;
        }

        if (! tied)
        {
            const int endingGate = boundary ? prev.gate : cur.gate;
            const int pos = partOffset (endingGate * 0.25 * len - arpSamplePosition, n);
            for (int i = 0; i < arpSoundingNotes.size(); ++i)
                if (arpSoundingNotes[i] > 0)
                    midi.addEvent (juce::MidiMessage::noteOff (channel, arpSoundingNotes[i], (juce::uint8) 0), pos);
            arpSoundingNotes.clear();
        }
    }

    // 10. Note-on
    if (trigger && ! heldNotes.isEmpty() && ! tied)
    {
        const int offset = partOffset (len - arpSamplePosition, n);
        arpGateOpen = true;
        arpSoundingNotes.clear();

        const int count = heldNotes.size();
        const int mode = (int) value (ps->m_uARPMode);
        int chosen[NoteSet::capacity];
        int numChosen = 0;

        auto pickAfterMove = [&]
        {
            if (arpStep != 0 && arpNoteIndex >= count)
                --arpNoteIndex;
            chosen[numChosen++] = (arpNoteIndex >= 0 && arpNoteIndex < count) ? heldNotes[arpNoteIndex] : 0;
        };

        switch (mode)
        {
            case arpPoly:
                for (int i = 0; i < count; ++i)
                    chosen[numChosen++] = heldNotes[i];
                break;
            case arpUp:
                arpDirection = 1;
                if (arpStep == 0)
                    arpNoteIndex = (arpNoteIndex + 1) % count;
                pickAfterMove();
                break;
            case arpDown:
                arpDirection = -1;
                if (arpStep == 0)
                    arpNoteIndex = ((arpNoteIndex - 1) % count + count) % count;
                pickAfterMove();
                break;
            case arpUpDown:
                if (arpStep == 0)
                {
                    arpNoteIndex = ((count + arpNoteIndex + arpDirection) % count + count) % count;
                    if (arpDirection == 1 && arpNoteIndex >= count - 1)
                        arpDirection = -1;
                    if (arpDirection == -1 && arpNoteIndex <= 0)
                        arpDirection = 1;
                }
                pickAfterMove();
                break;
            default:
                break;
        }

        for (int i = 0; i < numChosen; ++i)
        {
            const int pitch = chosen[i] + cur.semitones + 12 * cur.octave;
            if (cur.gate >= 1 && pitch >= 1 && pitch <= 126)
            {
                const int velocity = juce::jlimit (0, 127, cur.velocity);
                midi.addEvent (juce::MidiMessage::noteOn (channel, pitch, (juce::uint8) velocity), offset);
                arpSoundingNotes.add (pitch);
            }
            else
            {
                arpSoundingNotes.add (-1);
            }
        }
        arpSamplePosition = (double) (n - offset);
    }
    else
    {
        // 11.
        while (arpSamplePosition + n - 1 >= len)
            arpSamplePosition -= len;
        arpSamplePosition += n;
    }
}
