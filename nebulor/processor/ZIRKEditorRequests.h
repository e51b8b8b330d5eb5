#pragma once

#include <array>
#include <atomic>
#include <cstddef>

// Requests the processor raises from any thread, never blocking (the audio thread raises UI
// updates), and the message thread serves and clears: the editor's timer, and for the undo
// requests the processor's own timer or the edit that raised them.
class ZIRKEditorRequests
{
public:
    enum Kind
    {
        presetTreeRefresh,    // any thread (a preset applied, the preset pages); the editor's timer clears it
        presetListReload,     // message thread (the header's reload); the editor's timer clears it
        editorReload,         // any thread (the settings file, the font size); the constructor and the editor's timer clear it
        presetDisplayRefresh, // any thread (a patch loaded, a random patch); the constructor and the editor's timer clear it
        loadFailedAlert,      // any thread; the constructor and the editor's timer clear it
        undoHistoryClear,     // any thread (a patch load on the host's or the load worker's); the message thread takes it
        undoTransaction,      // any thread (a load or reset, the message thread's edits); the message thread takes it
        numKinds
    };

    void raise (Kind kind) noexcept { flags[(size_t) kind].exchange (true); }
    bool isRaised (Kind kind) const noexcept { return flags[(size_t) kind].load(); }
    void clear (Kind kind) noexcept { flags[(size_t) kind].store (false); }
    // Clears the request and says whether it was raised, in one step: a raise meanwhile is
    // either served now or stays for the next time.
    bool take (Kind kind) noexcept { return flags[(size_t) kind].exchange (false); }

    // What one UI update redraws. The values are separate atomics, not one snapshot: a raise on
    // another thread while the editor reads may mix two requests' values, as a redraw allows.
    struct UIUpdate
    {
        bool all = false;
        bool matrix = false;
        bool parameterControls = false;
        int modDestination1 = -1; // -1: none
        int modDestination2 = -1;
    };

    // UI update: raised from any thread, the audio thread too (the engine's matrix notices), and
    // read and cleared by the editor's timer. The values go first, the request last.
    void raiseUIUpdate (const UIUpdate& values) noexcept
    {
        uiAll.exchange (values.all);
        uiMatrix.exchange (values.matrix);
        uiParameterControls.exchange (values.parameterControls);
        uiModDestination1.exchange (values.modDestination1);
        uiModDestination2.exchange (values.modDestination2);
        uiRequested.exchange (true);
    }
    // Raises the UI update with the values it holds; true when it was raised already.
    bool raiseUIUpdateAsIs() noexcept { return uiRequested.exchange (true); }
    // Lowers the UI update and leaves its values (the constructor, before its own raise).
    void lowerUIUpdate() noexcept { uiRequested.store (false); }
    bool isUIUpdateRaised() const noexcept { return uiRequested.load(); }
    UIUpdate getUIUpdate() const noexcept
    {
        return { uiAll.load(), uiMatrix.load(), uiParameterControls.load(), uiModDestination1.load(),
                 uiModDestination2.load() };
    }
    // The request first, then the values back to "nothing to redraw".
    void clearUIUpdate() noexcept
    {
        uiRequested.exchange (false);
        uiAll.exchange (false);
        uiMatrix.exchange (false);
        uiParameterControls.exchange (false);
        uiModDestination1.exchange (-1);
        uiModDestination2.exchange (-1);
    }

private:
    std::array<std::atomic<bool>, numKinds> flags {};

    // A new processor asks for a full redraw of the first editor.
    std::atomic<bool> uiRequested { true };
    std::atomic<bool> uiAll { true };
    std::atomic<bool> uiMatrix { true };
    std::atomic<bool> uiParameterControls { true };
    std::atomic<int> uiModDestination1 { -1 };
    std::atomic<int> uiModDestination2 { -1 };
};
