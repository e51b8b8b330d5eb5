/*
 * Plays and edits a step pattern. tick() walks the steps, starts notes on those that are not rests
 * and counts down the gates of sounding notes, passing both kinds of event to eventSink. Steps are
 * kept in atomics, so tick() reads them without the lock, which edits take to keep writers apart.
 * writeStepLocked() and resetPattern() expect it to be held already.
 */
#include "vornax/engine/Acid303Sequencer.h"

#include <algorithm>

Acid303Sequencer::Acid303Sequencer()
    : random ((uint32_t) juce::Time::currentTimeMillis())
{
    for (auto& n : stepNotes)
        n.store (36);
    for (auto& f : stepFlags)
        f.store (0);

    {
        const juce::SpinLock::ScopedLockType sl (lock);
        length.store (numSteps);
        transpose.store (0);
        resetPattern (false);
    }
    currentStep.store (0);
    for (auto& h : heldNotes)
        h.ticksLeft = -1;
    running.store (false);
    suspended.store (false);
}

void Acid303Sequencer::emit (bool noteOff, uint8_t note, uint8_t velocity, int offset)
{
    if (eventSink)
        eventSink (Acid303Event { noteOff, note, velocity, offset });
}

// Ends sounding notes at offset 0 and frees their slots, marked by -1; noteReset runs only if one
// was ended.
void Acid303Sequencer::releaseHeldNotes()
{
    bool sent = false;
    for (auto& h : heldNotes)
    {
        if (h.ticksLeft != -1)
        {
            emit (true, h.note, 0, 0);
            h.ticksLeft = -1;
            sent = true;
        }
    }
    if (sent && noteReset)
        noteReset();
}

void Acid303Sequencer::start()
{
    if (running.load())
        return;
    releaseHeldNotes();
    tickCount = 0;
    tickPhase = 0.0;
    lastHostTick = -1;
    // Set last, so the counters are already reset when running is seen as true.
    running.exchange (true);
}

void Acid303Sequencer::stop()
{
    if (! running.exchange (false))
        return;
    releaseHeldNotes();
}

void Acid303Sequencer::setSuspended (bool shouldBeSuspended)
{
    suspended.exchange (shouldBeSuspended);
    if (shouldBeSuspended)
        releaseHeldNotes();
}

void Acid303Sequencer::clear()
{
    // Ends held notes and makes tick() skip new ones during the rewrite. It precedes the lock, so
    // eventSink is not called while the lock is held.
    setSuspended (true);
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        resetPattern (true);
    }
    setSuspended (false);
}

void Acid303Sequencer::writeStepLocked (int index, const Acid303Step& step) noexcept
{
    stepNotes[(size_t) index].store (step.note, std::memory_order_relaxed);
    stepFlags[(size_t) index].store ((uint8_t) ((step.rest ? flagRest : 0) | (step.accent ? flagAccent : 0)
                                                | (step.slide ? flagSlide : 0) | (step.tie ? flagTie : 0)),
                                     std::memory_order_relaxed);
}

Acid303Step Acid303Sequencer::getStep (int index) const noexcept
{
    // Takes no lock, so methods that already hold it can call this; a JUCE SpinLock is not
    // re-entrant.
    const auto flags = stepFlags[(size_t) index].load (std::memory_order_relaxed);
    Acid303Step s;
    s.note = stepNotes[(size_t) index].load (std::memory_order_relaxed);
    s.rest = (flags & flagRest) != 0;
    s.accent = (flags & flagAccent) != 0;
    s.slide = (flags & flagSlide) != 0;
    s.tie = (flags & flagTie) != 0;
    return s;
}

void Acid303Sequencer::setStepNote (int index, uint8_t note)
{
    const juce::SpinLock::ScopedLockType sl (lock);
    stepNotes[(size_t) index].store (note, std::memory_order_relaxed);
}

void Acid303Sequencer::setFlag (int index, uint8_t flag, bool on)
{
    // Load and store are separate steps; without the lock, two edits to one step could lose a
    // flag.
    const juce::SpinLock::ScopedLockType sl (lock);
    auto& f = stepFlags[(size_t) index];
    const auto old = f.load (std::memory_order_relaxed);
    f.store ((uint8_t) (on ? (old | flag) : (old & ~flag)), std::memory_order_relaxed);
}

void Acid303Sequencer::setStepRest (int index, bool rest) { setFlag (index, flagRest, rest); }
void Acid303Sequencer::setStepAccent (int index, bool accent) { setFlag (index, flagAccent, accent); }
void Acid303Sequencer::setStepSlide (int index, bool slide) { setFlag (index, flagSlide, slide); }
void Acid303Sequencer::setStepTie (int index, bool tie) { setFlag (index, flagTie, tie); }

void Acid303Sequencer::setLength (uint8_t newLength)
{
    const juce::SpinLock::ScopedLockType sl (lock);
    length.store ((uint8_t) juce::jlimit (1, (int) numSteps, (int) newLength));
}

void Acid303Sequencer::resetPattern (bool rest)
{
    Acid303Step s;
    s.rest = rest;
    for (int i = 0; i < numSteps; ++i)
        writeStepLocked (i, s);
}

void Acid303Sequencer::insertRestAndAdvance()
{
    const juce::SpinLock::ScopedLockType sl (lock);
    const int pos = recordPosition.load() % numSteps;
    auto step = getStep (pos);
    step.rest = true;
    step.accent = step.slide = step.tie = false;
    writeStepLocked (pos, step);
    // Wraps at the pattern length, not numSteps: with length 8, position 7 leads to 0.
    recordPosition.store ((uint8_t) ((pos + 1) % getLength()));
}

void Acid303Sequencer::recordStepNote (uint8_t note, uint8_t velocity, bool legato)
{
    const juce::SpinLock::ScopedLockType sl (lock);
    const int pos = recordPosition.load() % numSteps;
    Acid303Step step;
    step.note = note;
    step.rest = false;
    step.accent = velocity >= 100;
    step.slide = legato;
    step.tie = false;
    writeStepLocked (pos, step);
    recordPosition.store ((uint8_t) ((pos + 1) % getLength()));
}

void Acid303Sequencer::updateSamplesPerTick()
{
    const double tempo = (double) bpm.load();
    // 0.625 is 60 seconds over 96 ticks, so 24 ticks make a quarter of a beat. At 44100 Hz and
    // tempo 120 a tick lasts 229.6875 samples. A zero tempo keeps the previous value.
    if (tempo > 0.0 && sampleRate > 0.0)
        samplesPerTick = sampleRate * 0.625 / tempo;
}

void Acid303Sequencer::tick (uint32_t tickIndex, int sampleOffset)
{
    const uint32_t perStep = ticksPerStep > 0 ? ticksPerStep : 24;
    if (tickIndex % perStep == 0)
    {
        const int len = std::max (1, getLength());
        const int step = (int) ((tickIndex / perStep) % (uint32_t) len);
        currentStep.store ((uint8_t) step);

        const auto current = getStep (step);
        if (! suspended.load() && ! current.rest)
        {
            uint32_t gate = gateTicks;
            // Looks ahead to find the gate. A slide into a step that is not a rest adds
            // slideTicks; otherwise each tied rest in a row adds a step, so two of them at 24
            // ticks give 48 + gateTicks. The search stops at the latest on returning to the
            // current step, which is not a rest.
            for (int k = 1; k <= len; ++k)
            {
                const auto next = getStep ((step + k) % len);
                if (k == 1 && current.slide && ! next.rest)
                {
                    gate = gateTicks + slideTicks;
                    break;
                }
                if (! next.tie || ! next.rest)
                    break;
                gate = (uint32_t) k * perStep + gateTicks;
            }

            const int note = (int) current.note + getTranspose();
            // Notes transposed out of range are dropped, not clamped: 120 plus 12 gives 132 and
            // stays silent.
            if (note >= 0 && note <= 127)
            {
                for (auto& h : heldNotes)
                {
                    if (h.ticksLeft == -1)
                    {
                        h.note = (uint8_t) note;
                        h.ticksLeft = (int32_t) gate;
                        emit (false, (uint8_t) note, current.accent ? 127 : 70, sampleOffset);
                        break;
                    }
                }
            }
        }
    }

    // Runs on every tick, even while suspended, and after the new note is emitted, so a note
    // expiring on the same tick overlaps its successor.
    for (auto& h : heldNotes)
    {
        if (h.ticksLeft > 0 && --h.ticksLeft == 0)
        {
            emit (true, h.note, 0, sampleOffset);
            h.ticksLeft = -1;
        }
    }
}

int Acid303Sequencer::randomPercent()
{
    return (int) (random() % 100u);
}

void Acid303Sequencer::generatePattern (int fill, int accentProbability, int slideProbability, int tieProbability,
                                        int numberOfTones, int lowerNote, int rangeNote)
{
    int pitchClass[12] = {};
    if (numberOfTones != 0)
    {
        // Each entry is the shift down to a multiple of t. Five tones give t = 2, so pitch class 3
        // gets -1 and note 39 becomes 38. Above 12 tones t is 0 and nothing shifts.
        const int t = 12 / numberOfTones;
        if (t != 0)
            for (int i = 0; i < 12; ++i)
                pitchClass[i] = -(i % t);
    }

    // Must come before the lock below, since clear() takes it too.
    clear();

    const juce::SpinLock::ScopedLockType sl (lock);
    for (int i = 0; i < numSteps; ++i)
    {
        Acid303Step step = getStep (i);
        step.rest = ! (randomPercent() < fill);

        if (step.rest)
        {
            step.accent = step.slide = step.tie = false;
            const auto previous = getStep ((i + numSteps - 1) % numSteps);
            // A tie is drawn only after a note or a tied rest, which it can prolong. Step 0 looks
            // back at the last step, still as clear() left it.
            if (! previous.rest || previous.tie)
                step.tie = randomPercent() < tieProbability;
        }
        else
        {
            const int top = std::min (lowerNote + rangeNote, 127);
            // The top is exclusive: lower note 36 and range 12 give 36 to 47 before the shift. The
            // minimum of 1 avoids a remainder by zero.
            const int span = top > lowerNote ? top - lowerNote : 1;
            int note = lowerNote + randomPercent() % span;
            if (numberOfTones != 0)
                note = juce::jlimit (0, 127, note + pitchClass[((note % 12) + 12) % 12]);
            step.note = (uint8_t) note;
            step.accent = randomPercent() < accentProbability;
            step.slide = randomPercent() < slideProbability;
            step.tie = false;
        }
        writeStepLocked (i, step);
    }
}
