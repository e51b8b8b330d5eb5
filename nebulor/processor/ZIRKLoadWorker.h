#pragma once

#include <atomic>
#include <functional>

#include <juce_core/juce_core.h>

#include "nebulor/processor/ZIRKWakeSemaphore.h"

// The thread on which patch loads run. One load at a time: a load offered while another is
// queued or running is refused. The audio thread never queues a job itself; it leaves a
// program number and wakes the worker, which picks it up at once. While blocks come the worker
// also looks every 5 ms for what the audio thread leaves without a request (voices and tables
// to free, voices to build); a second after the last block it sleeps until woken, and the next
// block wakes it.
class ZIRKLoadWorker : private juce::Thread
{
public:
    using Job = std::function<void()>;

    ZIRKLoadWorker();
    ~ZIRKLoadWorker() override;

    void start();
    // Waits for the running job (which is expected to end soon once audio has stopped).
    void stop();

    // Any thread but the audio thread. False when a load is queued or running.
    bool post (Job job);

    // Audio thread: lock-free and allocation-free.
    void requestProgram (int index) noexcept
    {
        requestedProgram.store (index);
        wake.post();
    }
    // Audio thread, every block: lock-free; wakes a resting worker (a system call only then).
    void noteBlock() noexcept
    {
        blocks.fetch_add (1);
        if (resting.load() && resting.exchange (false))
            wake.post();
    }

    std::function<void (int)> onProgramRequest;
    // Audio thread: asks for onPrepareRequest on the worker, lock-free.
    void requestPrepare() noexcept
    {
        prepareRequested.store (true);
        wake.post();
    }
    std::function<void()> onPrepareRequest;
    // Each pass of the worker, loads or not.
    std::function<void()> onPoll;

    // The request before the flag: the worker raises the flag before it takes the request, so a
    // request seen taken is seen running.
    bool isBusy() const noexcept { return requestedProgram.load() >= 0 || busy.load(); }
    // Drops a program request and a job not yet begun; a running job goes on.
    void cancelPending();
    // Any thread but the worker: waits until no load is queued or running. False on timeout.
    bool waitUntilIdle (int timeoutMs) const;
    static bool isWorkerThread() noexcept;

    static constexpr int pollMs = 5;
    static constexpr int quietMsBeforeResting = 1000;
    // What a resting worker still looks at unasked (its poll's housekeeping).
    static constexpr int restingPollMs = 1000;
    // True while the worker sleeps until woken (for tests and benches).
    bool isResting() const noexcept { return resting.load(); }

private:
    void run() override;
    // Sleeps after a pass: 5 ms while blocks come, until woken once none came for a second.
    void sleepAfterPass();

    juce::CriticalSection jobLock;
    Job pendingJob;
    std::atomic<bool> busy { false };
    std::atomic<int> requestedProgram { -1 };
    std::atomic<bool> prepareRequested { false };
    ZIRKWakeSemaphore wake;
    std::atomic<juce::uint32> blocks { 0 };
    std::atomic<bool> resting { false };
    // Worker thread only.
    juce::uint32 seenBlocks = 0;
    juce::uint32 lastBlockMs = 0;
};
