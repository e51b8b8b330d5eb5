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
};
