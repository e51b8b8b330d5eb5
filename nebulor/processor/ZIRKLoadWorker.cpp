/*
 * Runs patch loads one at a time on a background thread. Callers leave a job or a program number
 * and post the semaphore; run() serves both, and busy marks the load from acceptance to its end.
 * Between passes the thread sleeps briefly while audio blocks arrive and longer once they stop.
 */
#include "nebulor/processor/ZIRKLoadWorker.h"

namespace
{
thread_local bool onWorkerThread = false;
} // namespace

ZIRKLoadWorker::ZIRKLoadWorker() : juce::Thread ("Nebulor2 patch loader") {}

ZIRKLoadWorker::~ZIRKLoadWorker()
{
    stop();
}

void ZIRKLoadWorker::start()
{
    if (! isThreadRunning())
        startThread();
}

void ZIRKLoadWorker::stop()
{
    // The exit flag is set before the post, so the woken thread sees it; without the post a
    // resting worker could sleep on for up to a second. The -1 waits without a limit.
    signalThreadShouldExit();
    wake.post();
    stopThread (-1);
}

bool ZIRKLoadWorker::isWorkerThread() noexcept
{
    return onWorkerThread;
}

bool ZIRKLoadWorker::post (Job job)
{
    {
        const juce::ScopedLock sl (jobLock);
        bool expected = false;
        // Claimed under the same lock that stores the job, so cancelPending() cannot see one
        // without the other.
        if (! busy.compare_exchange_strong (expected, true))
            return false;
        pendingJob = std::move (job);
    }
    wake.post();
    return true;
}

void ZIRKLoadWorker::cancelPending()
{
    requestedProgram.store (-1);
    const juce::ScopedLock sl (jobLock);
    if (pendingJob)
    {
        // A job still here has not begun, so run() will not lower busy for it.
        pendingJob = nullptr;
        busy.store (false);
    }
}

bool ZIRKLoadWorker::waitUntilIdle (int timeoutMs) const
{
    // Waiting here would block the very thread that has to finish the load.
    if (isWorkerThread())
        return ! busy.load();
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    while (isBusy() && isThreadRunning())
    {
        if (juce::Time::getMillisecondCounter() >= until)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

void ZIRKLoadWorker::run()
{
    onWorkerThread = true;
    lastBlockMs = juce::Time::getMillisecondCounter();

    while (! threadShouldExit())
    {
        if (prepareRequested.exchange (false) && onPrepareRequest)
            onPrepareRequest();
        if (onPoll)
            onPoll();

        if (requestedProgram.load() >= 0)
        {
            // Counts as a running load (before the request is taken, so a waiter never sees the
            // worker idle in between): loads offered meanwhile are refused.
            const bool jobQueued = busy.exchange (true);
            // May be -1 if cancelPending() came in between.
            const int program = requestedProgram.exchange (-1);
            if (program >= 0 && onProgramRequest)
                onProgramRequest (program);
            // A job already queued keeps busy raised until it has run.
            if (! jobQueued)
                busy.store (false);
        }

        Job job;
        {
            const juce::ScopedLock sl (jobLock);
            std::swap (job, pendingJob);
        }

        if (job)
        {
            job();
            busy.store (false);
            continue;
        }

        sleepAfterPass();
    }
}

void ZIRKLoadWorker::sleepAfterPass()
{
    const auto now = juce::Time::getMillisecondCounter();
    if (const auto played = blocks.load(); played != seenBlocks)
    {
        seenBlocks = played;
        lastBlockMs = now;
    }
    // The unsigned difference survives the counter's wrap: from 4294967290 to 10 is 16 ms.
    if (now - lastBlockMs < (juce::uint32) quietMsBeforeResting)
    {
        wake.wait (pollMs);
        return;
    }
    // Either the next block sees the flag and posts, or the count read after it shows the block.
    resting.store (true);
    if (blocks.load() == seenBlocks)
        wake.wait (restingPollMs);
    resting.store (false);
}
