#pragma once

// What the processor offers beyond the build's baseline, asked once at load time so that the
// audio thread never runs a guarded first-use initialiser.
namespace zel
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
inline bool detect_avx() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx");
}
inline const bool cpu_has_avx = detect_avx();
#else
inline const bool cpu_has_avx = false;
#endif
} // namespace zel
