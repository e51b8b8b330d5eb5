#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform
{
// The editor's clock decides, and the views' timers follow: while audio blocks come, the
// pointer is over the editor or something changed within the last second, every view timer
// runs as its owner set it; after a second of none of these, each registered timer stops (or
// slows to its resting interval) and only the editor's clock keeps looking. The first block,
// pointer move or change starts them again at the intervals they had. Message thread only.
class ViewRest : private juce::MouseListener
{
public:
    static constexpr int idleMsBeforeResting = 1000;

    ViewRest() = default;
    ~ViewRest() override;

    // Keeps a view's timer in the rest for the registration's lifetime. A resting interval of 0
    // stops the timer; a longer one keeps it looking at that pace.
    class Registration
    {
    public:
        Registration (ViewRest& rest, juce::Timer& timer, int restingIntervalMs = 0);
        ~Registration();

    private:
        ViewRest& owner;
        juce::Timer& timer;
        JUCE_DECLARE_NON_COPYABLE (Registration)
    };

    // For a view that learns its editor's rest after it is built, or may change it.
    class LateRegistration
    {
    public:
        void set (ViewRest* rest, juce::Timer& timer, int restingIntervalMs = 0)
        {
            registration.reset();
            if (rest != nullptr)
                registration = std::make_unique<Registration> (*rest, timer, restingIntervalMs);
        }

    private:
        std::unique_ptr<Registration> registration;
    };

    // A timer that serves every editor of the module rests while all of them rest.
    class SharedRegistration
    {
    public:
        SharedRegistration (juce::Timer& timer, int restingIntervalMs = 0);
        ~SharedRegistration();

    private:
        juce::Timer& timer;
        JUCE_DECLARE_NON_COPYABLE (SharedRegistration)
    };

    // A tooltip window rests too: its pointer poll and the desktop's mouse poll it asks for.
    void addTooltip (juce::TooltipWindow* tooltip);

    // The editor whose pointer keeps everything awake (its mouse events wake at once); null
    // when it closes. Only a watched rest counts for the module's shared timers.
    void watchPointerOver (juce::Component* editor);

    // One look of the editor's clock: the blocks the audio thread counted so far, and whether
    // anything the views show changed since the last look. Returns true while awake.
    bool look (juce::uint32 blockCount, bool changed);

    void wake();
    bool isResting() const noexcept { return resting; }

    // Called after each wake, for clocks that are not juce::Timers.
    std::function<void()> onWake;
    std::function<void()> onRest;

private:
    struct Entry
    {
        juce::Timer* timer;
        int restingIntervalMs;
        int activeIntervalMs;
    };

    struct Timers
    {
        std::vector<Entry> entries;
        void add (juce::Timer& timer, int restingIntervalMs);
        void remove (juce::Timer& timer);
        void rest();
        void wake();
    };
    // Shared timers rest while every editor of the module that is watched rests.
    struct Shared
    {
        Timers timers;
        int awakeEditors = 0, restingEditors = 0;
        bool resting = false;
        void update();
    };
    static Shared& shared();
    void count (int direction);

    void rest();
    void restTooltip (bool shouldRest);

    void mouseEnter (const juce::MouseEvent&) override { wake(); }
    void mouseMove (const juce::MouseEvent&) override { wake(); }
    void mouseDown (const juce::MouseEvent&) override { wake(); }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { wake(); }

    Timers timers;
    juce::Component::SafePointer<juce::Component> pointerOwner;
    juce::Component::SafePointer<juce::TooltipWindow> tooltipWindow;
    bool resting = false;
    bool watched = false;
    bool hasBlockCount = false;
    juce::uint32 lastBlockCount = 0;
    std::uint32_t lastActivityMs = 0;
};
} // namespace platform
