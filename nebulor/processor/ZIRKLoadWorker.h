#pragma once

#include <atomic>
#include <functional>

#include <juce_core/juce_core.h>

// The thread on which patch loads run. One load at a time: a load offered while another is
// queued or running is refused. The audio thread never queues a job itself; it leaves a
// program number, which the worker picks up within a few milliseconds.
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
    void requestProgram (int index) noexcept { requestedProgram.store (index); }

    std::function<void (int)> onProgramRequest;
    // Audio thread: asks for onPrepareRequest on the worker, lock-free.
    void requestPrepare() noexcept { prepareRequested.store (true); }
    std::function<void()> onPrepareRequest;
    // Each pass of the worker, loads or not.
    std::function<void()> onPoll;
    // The blocks played so far. The audio thread's requests come only with blocks: once none
    // came for a second the worker looks every 25 ms instead of every 5 ms, until the next one.
    std::function<juce::uint32()> countBlocks;
    static constexpr int pollMs = 5;
    static constexpr int restingPollMs = 25;
    static constexpr int quietPollsBeforeResting = 200;
    // How long the worker sleeps after its pass (worker thread).
    int nextWaitMs();

    bool isBusy() const noexcept { return busy.load() || requestedProgram.load() >= 0; }
    // Drops a program request and a job not yet begun; a running job goes on.
    void cancelPending();
    // Any thread but the worker: waits until no load is queued or running. False on timeout.
    bool waitUntilIdle (int timeoutMs) const;
    static bool isWorkerThread() noexcept;

private:
    void run() override;

    juce::CriticalSection jobLock;
    Job pendingJob;
    std::atomic<bool> busy { false };
    std::atomic<int> requestedProgram { -1 };
    std::atomic<bool> prepareRequested { false };
    juce::uint32 seenBlocks = 0;
    int quietPolls = 0;
};
