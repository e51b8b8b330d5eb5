#pragma once

#include <array>
#include <atomic>
#include <cstddef>

// Requests the processor raises from any thread, never blocking, and the editor's timer serves
// and clears.
class ZIRKEditorRequests
{
public:
    enum Kind
    {
        presetTreeRefresh,
        presetListReload,
        editorReload,
        presetDisplayRefresh,
        loadFailedAlert,
        numKinds
    };

    void raise (Kind kind) noexcept { flags[(size_t) kind].exchange (true); }
    bool isRaised (Kind kind) const noexcept { return flags[(size_t) kind].load(); }
    void clear (Kind kind) noexcept { flags[(size_t) kind].store (false); }

private:
    std::array<std::atomic<bool>, numKinds> flags {};
};
