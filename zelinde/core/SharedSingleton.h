#pragma once

#include <memory>
#include <mutex>
#include <utility>

// Storage of the one shared object of a type, whatever arguments made it.
template <typename T>
struct SharedSingletonStore
{
    static std::mutex& lock()
    {
        static std::mutex m;
        return m;
    }
    static std::weak_ptr<T>& instance()
    {
        static std::weak_ptr<T> i;
        return i;
    }
};

// One shared object per type, made on first use with the given arguments; it lives while
// someone holds it.
template <typename T, typename... Args>
std::shared_ptr<T> make_get_shared_singleton (Args&&... args)
{
    std::lock_guard<std::mutex> guard (SharedSingletonStore<T>::lock());
    auto existing = SharedSingletonStore<T>::instance().lock();
    if (existing == nullptr)
    {
        existing = std::make_shared<T> (std::forward<Args> (args)...);
        SharedSingletonStore<T>::instance() = existing;
    }
    return existing;
}
