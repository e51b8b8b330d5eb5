#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

// Detached worker jobs must not reach an editor (or any owner) that is gone. The owner holds
// a ZIRKJobLiveness; a job takes a Token when it starts and touches the owner only inside a
// Scope, which the owner's revoke() (also run by its destructor) waits out: after revoke()
// no Scope opens any more, so a job that outlives its owner does nothing.
class ZIRKJobLiveness
{
public:
    class Token;

    ZIRKJobLiveness();
    ~ZIRKJobLiveness();

    // Ends the owner's life for its jobs: waits for open scopes to close, then refuses new ones.
    // Message thread (or the owner's thread); never from inside one of its own scopes.
    void revoke() noexcept;
    Token getToken() const;

    // A cheap, copyable handle a job keeps; it never keeps the owner alive by itself.
    class Token
    {
    public:
        Token() = default;
        // A hint only: the owner can go right after it answers true. Use a Scope to touch it.
        bool isAlive() const noexcept;

    private:
        friend class ZIRKJobLiveness;
        friend class Scope;
        struct State;
        explicit Token (std::shared_ptr<State> s) : state (std::move (s)) {}
        std::shared_ptr<State> state;
    };

    // While a Scope that converts to true is open, the owner cannot be destroyed.
    // Keep scopes short and never wait for the message thread inside one.
    class Scope
    {
    public:
        explicit Scope (const Token& token) noexcept;
        ~Scope();
        explicit operator bool() const noexcept { return entered; }

    private:
        std::shared_ptr<Token::State> state;
        bool entered = false;
        JUCE_DECLARE_NON_COPYABLE (Scope)
    };

private:
    std::shared_ptr<Token::State> state;
    JUCE_DECLARE_NON_COPYABLE (ZIRKJobLiveness)
};

// Starts a detached worker thread. A thread that cannot be started (no resources, no memory)
// gives false instead of an exception: the caller undoes what it counted for the job.
bool ZIRKStartDetachedJob (std::function<void()> job) noexcept;

// The one wavetable job at a time (drawn strokes, apply and generate): admission is a single
// test-and-increment, so two jobs finishing their checks together cannot both get in.
struct ZIRKWavetableJobs
{
    // True when the caller got the slot; it must call finish() once, also on failure.
    static bool tryAdmit() noexcept;
    static void finish() noexcept;
    static int running() noexcept;

    // Holds the slot for a scope; release() hands the slot on (to a started thread) instead.
    class Admission
    {
    public:
        Admission() noexcept : admitted (tryAdmit()) {}
        ~Admission() { if (admitted) finish(); }
        explicit operator bool() const noexcept { return admitted; }
        void release() noexcept { admitted = false; }

    private:
        bool admitted;
        JUCE_DECLARE_NON_COPYABLE (Admission)
    };
};
