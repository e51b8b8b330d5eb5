/*
 * Slows or stops registered timers while an editor sees no activity and restores them when
 * activity returns. Regular calls to look() drive this: they compare the block count, the pointer
 * and modal windows with the last look and call rest() or wake(). Each view switches its own
 * timers, while a shared set rests only when no watched editor is awake. The state has no lock, so
 * everything belongs on the message thread.
 */
#include "platform/ViewRest.h"

#include "platform/Clock.h"

#include <algorithm>

namespace platform
{
ViewRest::Shared& ViewRest::shared()
{
    static Shared state;
    return state;
}

// With one editor awake and one resting the shared timers stay awake, as they do with no editor at
// all. Acting only on a change matters: a second Timers::rest() in a row would record the resting
// intervals as the active ones.
void ViewRest::Shared::update()
{
    const bool shouldRest = awakeEditors == 0 && restingEditors > 0;
    if (shouldRest == resting)
        return;
    resting = shouldRest;
    if (resting)
        timers.rest();
    else
        timers.wake();
}

// The current resting flag picks the counter, so a change of state must count -1 before the flag
// flips and +1 after it.
void ViewRest::count (int direction)
{
    (resting ? shared().restingEditors : shared().awakeEditors) += direction;
    shared().update();
}

ViewRest::~ViewRest()
{
    watchPointerOver (nullptr);
}

ViewRest::Registration::Registration (ViewRest& rest, juce::Timer& t, int restingIntervalMs)
    : owner (rest), timer (t)
{
    JUCE_ASSERT_MESSAGE_THREAD
    owner.timers.add (timer, restingIntervalMs);
    // The new timer starts out awake with the rest of the view, and the next rest() covers it too.
    owner.wake();
}

ViewRest::Registration::~Registration()
{
    owner.timers.remove (timer);
}

ViewRest::SharedRegistration::SharedRegistration (juce::Timer& t, int restingIntervalMs) : timer (t)
{
    JUCE_ASSERT_MESSAGE_THREAD
    shared().timers.add (timer, restingIntervalMs);
}

ViewRest::SharedRegistration::~SharedRegistration()
{
    shared().timers.remove (timer);
}

void ViewRest::Timers::add (juce::Timer& timer, int restingIntervalMs)
{
    entries.push_back ({ &timer, restingIntervalMs, 0 });
}

void ViewRest::Timers::remove (juce::Timer& timer)
{
    entries.erase (std::remove_if (entries.begin(), entries.end(), [&] (const Entry& e) { return e.timer == &timer; }),
                   entries.end());
}

// A 33 ms timer with a resting interval of 500 goes to 500, and with 0 it stops; a 1000 ms timer
// keeps its slower pace. An active interval of 0 marks a timer that was not running, which wake()
// leaves alone.
void ViewRest::Timers::rest()
{
    for (auto& e : entries)
    {
        e.activeIntervalMs = e.timer->isTimerRunning() ? e.timer->getTimerInterval() : 0;
        if (e.activeIntervalMs == 0)
            continue;
        if (e.restingIntervalMs > e.activeIntervalMs)
            e.timer->startTimer (e.restingIntervalMs);
        else if (e.restingIntervalMs == 0)
            e.timer->stopTimer();
    }
}

void ViewRest::Timers::wake()
{
    // A timer its owner started or stopped meanwhile keeps what the owner chose.
    for (auto& e : entries)
    {
        if (e.activeIntervalMs == 0)
            continue;
        const bool wasStopped = e.restingIntervalMs == 0;
        if (wasStopped ? ! e.timer->isTimerRunning() : e.timer->getTimerInterval() == e.restingIntervalMs)
            e.timer->startTimer (e.activeIntervalMs);
        e.activeIntervalMs = 0;
    }
}

void ViewRest::addTooltip (juce::TooltipWindow* tooltip)
{
    restTooltip (false);
    tooltipWindow = tooltip;
    if (resting)
        restTooltip (true);
}

void ViewRest::watchPointerOver (juce::Component* editor)
{
    // Waking first makes the count(-1) below take the editor from the awake counter, where it then
    // belongs.
    wake();
    if (watched)
    {
        if (pointerOwner != nullptr)
            pointerOwner->removeMouseListener (this);
        count (-1);
    }
    pointerOwner = editor;
    watched = editor != nullptr;
    if (watched)
    {
        editor->addMouseListener (this, true);
        count (1);
    }
    restTooltip (false);
}

bool ViewRest::look (juce::uint32 blockCount, bool changed)
{
    const auto now = Clock::counterMs();
    // The first look counts as a change: the rest's second starts there.
    const bool blocksCame = ! hasBlockCount || blockCount != lastBlockCount;
    hasBlockCount = true;
    lastBlockCount = blockCount;
    // Child components count as part of the editor here, and a drag that has left it still counts.
    const bool pointerOver = pointerOwner != nullptr && pointerOwner->isMouseOverOrDragging (true);
    if (blocksCame || changed || pointerOver || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
    {
        lastActivityMs = now;
        if (resting)
            wake();
        return true;
    }
    if (! resting && now - lastActivityMs >= (std::uint32_t) idleMsBeforeResting)
        rest();
    return ! resting;
}

// The callback comes last, here and in wake(), so it finds the flag, the counts and the timers
// already switched.
void ViewRest::rest()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (watched)
        count (-1);
    resting = true;
    if (watched)
        count (1);
    timers.rest();
    restTooltip (true);
    if (onRest != nullptr)
        onRest();
}

void ViewRest::wake()
{
    JUCE_ASSERT_MESSAGE_THREAD
    lastActivityMs = Clock::counterMs();
    if (! resting)
        return;
    if (watched)
        count (-1);
    resting = false;
    if (watched)
        count (1);
    timers.wake();
    restTooltip (false);
    if (onWake != nullptr)
        onWake();
}

// The wake branch acts only on a stopped timer, so repeated calls neither restart it nor add the
// listener again.
void ViewRest::restTooltip (bool shouldRest)
{
    auto* tip = tooltipWindow.getComponent();
    if (tip == nullptr || ! juce::Desktop::getInstance().getMainMouseSource().canHover())
        return;
    // The window polls the pointer with a private timer and asks the desktop to poll it too;
    // neither can find anything while the pointer is elsewhere.
    auto& timer = (juce::Timer&) *tip;
    if (shouldRest)
    {
        tip->hideTip();
        timer.stopTimer();
        juce::Desktop::getInstance().removeGlobalMouseListener (tip);
    }
    else if (! timer.isTimerRunning())
    {
        juce::Desktop::getInstance().addGlobalMouseListener (tip);
        timer.startTimer (123);
    }
}
} // namespace platform
