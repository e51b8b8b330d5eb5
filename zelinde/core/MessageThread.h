#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// Which thread is the message thread, asked without a lock: JUCE 7.0.5's
// MessageManager::isThisTheMessageThread() takes a mutex, which the audio thread must not.
// The processor notes the thread when it is built there and on each of its timer callbacks.
namespace zel
{
inline std::atomic<juce::Thread::ThreadID> message_thread_id { nullptr };

inline void note_message_thread() noexcept { message_thread_id.store (juce::Thread::getCurrentThreadId()); }

inline bool is_message_thread() noexcept
{
    return message_thread_id.load (std::memory_order_relaxed) == juce::Thread::getCurrentThreadId();
}
} // namespace zel
