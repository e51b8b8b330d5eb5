/*
 * Guards an owner against its detached jobs with a shared read-write lock and an alive flag,
 * starts such jobs, and keeps an atomic count that admits one wavetable job at a time. Tokens
 * share the state with the owner, so it stays valid for as long as a token or scope still holds
 * it.
 */
#include "nebulor/editor/shell/ZIRKJobLiveness.h"

#include <new>
#include <system_error>
#include <thread>

struct ZIRKJobLiveness::Token::State
{
    // Readers are the jobs' scopes, the writer is revoke(): it waits for open scopes once.
    juce::ReadWriteLock lock;
    std::atomic<bool> alive { true };
};

ZIRKJobLiveness::ZIRKJobLiveness() : state (std::make_shared<Token::State>()) {}

ZIRKJobLiveness::~ZIRKJobLiveness()
{
    revoke();
}

void ZIRKJobLiveness::revoke() noexcept
{
    const juce::ScopedWriteLock sl (state->lock);
    state->alive = false;
}

ZIRKJobLiveness::Token ZIRKJobLiveness::getToken() const
{
    return Token (state);
}

bool ZIRKJobLiveness::Token::isAlive() const noexcept
{
    return state != nullptr && state->alive.load();
}

ZIRKJobLiveness::Scope::Scope (const Token& token) noexcept : state (token.state)
{
    if (state == nullptr)
        return;
    // The flag is read only under the read lock: if it were tested first, revoke() could finish in
    // between and the job would touch a dead owner.
    state->lock.enterRead();
    entered = state->alive.load();
    if (! entered)
        state->lock.exitRead();
}

ZIRKJobLiveness::Scope::~Scope()
{
    if (entered)
        state->lock.exitRead();
}

bool ZIRKStartDetachedJob (std::function<void()> job) noexcept
{
    try
    {
        std::thread (std::move (job)).detach();
        return true;
    }
    catch (const std::system_error&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
    return false;
}

namespace
{
std::atomic<int>& wavetableJobCount()
{
    static std::atomic<int> count { 0 };
    return count;
}
} // namespace

bool ZIRKWavetableJobs::tryAdmit() noexcept
{
    int expected = 0;
    // Swaps 0 for 1 in one atomic step; at 1 the exchange fails and leaves the count alone.
    return wavetableJobCount().compare_exchange_strong (expected, 1);
}

void ZIRKWavetableJobs::finish() noexcept
{
    wavetableJobCount().fetch_sub (1);
}

int ZIRKWavetableJobs::running() noexcept
{
    return wavetableJobCount().load();
}
