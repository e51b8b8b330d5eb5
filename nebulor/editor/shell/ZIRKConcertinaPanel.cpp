/*
 * Divides one extent between stacked or side-by-side panels and moves the border between them on
 * resize, drag or double-click. The layout arithmetic works on copies of PanelSizes: a change
 * starts from currentSizes, a helper returns an adjusted copy, setLayout stores it and applyLayout
 * turns the fitted sizes into holder bounds. Each PanelHolder wraps one content, draws its header
 * strip and passes mouse input on. With two panels, updateLayout derives the sizes afresh from
 * mode and splitProportion on each resize. Entry i of the sizes and holder i are the same panel,
 * so both lists must grow together.
 */
#include "nebulor/editor/shell/ZIRKConcertinaPanel.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <climits>

namespace
{
// An unbounded panel keeps INT_MAX as its maximum: moving it with the header must not overflow.
int addToLimit (int limit, int amount) noexcept
{
    // The sum is formed in 64 bits and then clamped, so INT_MAX plus 5 comes back as INT_MAX
    // instead of wrapping to a negative limit.
    return (int) juce::jlimit ((juce::int64) INT_MIN, (juce::int64) INT_MAX, (juce::int64) limit + amount);
}
} // namespace

//==============================================================================
struct ZIRKConcertinaPanel::PanelSizes
{
    struct Panel
    {
        // Sizes include the header. minSize doubles as the header's thickness, so a panel at its
        // minimum shows its header and no content.
        int size = 0, minSize = 0, maxSize = 0;

        // Returns the signed change. The upper limit is raised to minSize when maxSize lies below
        // it, because jlimit needs its limits in order; the minimum wins.
        int setSize (int newSize) noexcept
        {
            const int old = size;
            size = juce::jlimit (minSize, juce::jmax (minSize, maxSize), newSize);
            return size - old;
        }
        // expand and reduce return the amount really taken, so a caller can subtract it from what
        // is left and offer the rest to the next panel.
        int expand (int amount) noexcept
        {
            amount = juce::jmin (amount, maxSize - size);
            size += amount;
            return amount;
        }
        int reduce (int amount) noexcept
        {
            amount = juce::jmin (amount, size - minSize);
            size -= amount;
            return amount;
        }
        bool canExpand() const noexcept { return size < maxSize; }
        bool isMinimised() const noexcept { return size <= minSize; }
    };

    std::vector<Panel> sizes;

    Panel& get (int i) noexcept { return sizes[(size_t) i]; }
    int num() const noexcept { return (int) sizes.size(); }

    int getTotalSize (int start, int end) const noexcept
    {
        int total = 0;
        for (int i = start; i < end; ++i)
            total += sizes[(size_t) i].size;
        return total;
    }
    int getMinimumSize (int start, int end) const noexcept
    {
        int total = 0;
        for (int i = start; i < end; ++i)
            total += sizes[(size_t) i].minSize;
        return total;
    }
    // Caps the sum at 0x100000 (1048576). Two unbounded panels of INT_MAX each would otherwise
    // overflow the int total.
    int getMaximumSize (int start, int end) const noexcept
    {
        int total = 0;
        for (int i = start; i < end; ++i)
        {
            const int mx = sizes[(size_t) i].maxSize;
            if (mx > 0x100000)
                return 0x100000;
            total += mx;
            if (total > 0x100000)
                return 0x100000;
        }
        return total;
    }

    // Puts the start of panel index at target: the panels before it stretch or shrink from the one
    // nearest the border, then those from index on take up the difference. With sizes 120 and 180,
    // total 300, index 1 and target 200, the first grows by 80 to 200 and the second shrinks to
    // 100.
    PanelSizes withMovedPanel (int index, int target, int totalSpace) const
    {
        totalSpace = juce::jmax (totalSpace, getMinimumSize (0, num()));
        // The later panels can fill no more than their maximums, so the border may not move so far
        // back that space would stay unfilled behind them.
        target = juce::jmax (target, totalSpace - getMaximumSize (index, num()));
        PanelSizes s (*this);
        s.stretchRange (0, index, target - s.getTotalSize (0, index), stretchLast);
        s.stretchRange (index, num(), totalSpace - s.getTotalSize (0, index) - s.getTotalSize (index, num()), stretchFirst);
        return s;
    }

    // The total is first raised to the sum of the minimums. In a component smaller than that, the
    // panels run past its edge rather than lose their headers.
    PanelSizes fittedInto (int totalSpace) const
    {
        PanelSizes s (*this);
        totalSpace = juce::jmax (totalSpace, getMinimumSize (0, num()));
        s.stretchRange (0, num(), totalSpace - s.getTotalSize (0, num()), stretchAll);
        return s;
    }

    PanelSizes withResizedPanel (int index, int panelSize, int totalSpace) const
    {
        PanelSizes s (*this);
        // With no extent yet, such as before the first layout, the requested size is kept as it
        // is. Fitting it to zero would squeeze the panels to their minimums and lose the request.
        if (totalSpace <= 0)
        {
            s.get (index).size = panelSize;
            return s;
        }
        totalSpace = juce::jmax (totalSpace, getMinimumSize (0, num()));
        s.get (index).setSize (panelSize);
        // The panels before index absorb the difference first. The second call corrects what they
        // could not take, which may change the resized panel itself. Sizes 120 and 180 with
        // minimums 0 and 10, total 300 and a request of 310 for the second: the first drops to 0,
        // and the second gives back 10 to end at 300.
        s.stretchRange (0, index, totalSpace - s.getTotalSize (0, num()), stretchLast);
        s.stretchRange (index, num(), totalSpace - s.getTotalSize (0, num()), stretchLast);
        return s.fittedInto (totalSpace);
    }

private:
    enum ExpandMode { stretchAll, stretchFirst, stretchLast };

    void growRangeFirst (int start, int end, int diff) noexcept
    {
        for (int attempts = 4; --attempts >= 0 && diff > 0;)
            for (int i = start; i < end && diff > 0; ++i)
                diff -= get (i).expand (diff);
    }
    void growRangeLast (int start, int end, int diff) noexcept
    {
        for (int attempts = 4; --attempts >= 0 && diff > 0;)
            for (int i = end; --i >= start && diff > 0;)
                diff -= get (i).expand (diff);
    }
    // Shares growth among panels that are open and below their maximum, so a collapsed panel stays
    // collapsed while others have room. The pointers stay valid because sizes gains no entries
    // here.
    void growRangeAll (int start, int end, int diff) noexcept
    {
        std::vector<Panel*> expandable;
        for (int i = start; i < end; ++i)
            if (get (i).canExpand() && ! get (i).isMinimised())
                expandable.push_back (&get (i));

        // Dividing by the number of panels still to serve hands the rounding remainder to the last
        // one served: 5 pixels over two panels become 2 and then 3.
        for (int attempts = 4; --attempts >= 0 && diff > 0;)
            for (int i = (int) expandable.size(); --i >= 0 && diff > 0;)
                diff -= expandable[(size_t) i]->expand (diff / (i + 1));

        // Whatever the open panels could not take goes to any panel with room, minimised ones
        // included, starting from the end.
        growRangeLast (start, end, diff);
    }
    void shrinkRangeFirst (int start, int end, int diff) noexcept
    {
        for (int i = start; i < end && diff > 0; ++i)
            diff -= get (i).reduce (diff);
    }
    void shrinkRangeLast (int start, int end, int diff) noexcept
    {
        for (int i = end; --i >= start && diff > 0;)
            diff -= get (i).reduce (diff);
    }
    // A positive amount grows the range and a negative one shrinks it. Shrinking has no shared
    // variant: stretchAll takes space from the last panel first, like stretchLast.
    void stretchRange (int start, int end, int amount, ExpandMode m) noexcept
    {
        if (end <= start)
            return;
        if (amount > 0)
        {
            if (m == stretchAll)
                growRangeAll (start, end, amount);
            else if (m == stretchFirst)
                growRangeFirst (start, end, amount);
            else
                growRangeLast (start, end, amount);
        }
        else if (m == stretchFirst)
            shrinkRangeFirst (start, end, -amount);
        else
            shrinkRangeLast (start, end, -amount);
    }
};

//==============================================================================
class ZIRKConcertinaPanel::PanelHolder : public juce::Component
{
public:
    explicit PanelHolder (juce::Component* content) : component (content)
    {
        // paint picks a brighter header while the mouse is over the holder or its content, so
        // entering and leaving must trigger a repaint.
        setRepaintsOnMouseActivity (true);
        setWantsKeyboardFocus (false);
        addAndMakeVisible (content);
    }

    // The content belongs to the caller, who may have deleted it or moved it to another parent
    // already. It is detached only if it still sits in this holder.
    ~PanelHolder() override
    {
        if (component != nullptr && component->getParentComponent() == this)
            removeChildComponent (component);
    }

    // Reads the header thickness from the panel's minSize, so a zoom change in updateLayout
    // reaches painting and content placement. It is 0 while the holder has no owner or no matching
    // size entry.
    int getHeaderSize() const noexcept
    {
        if (auto* parent = owner())
        {
            const int index = parent->holders.indexOf (this);
            if (index >= 0 && index < parent->currentSizes->num())
                return parent->currentSizes->get (index).minSize;
        }
        return 0;
    }

    void resized() override
    {
        if (component == nullptr || owner() == nullptr)
            return;
        if (owner()->isVertical)
        {
            const int h = juce::jmin (getHeight(), getHeaderSize());
            component->setBounds (0, h, getWidth(), getHeight() - h);
        }
        else
        {
            const int w = juce::jmin (getWidth(), getHeaderSize());
            component->setBounds (w, 0, getWidth() - w, getHeight());
        }
    }

    void paint (juce::Graphics& g) override
    {
        auto* parent = owner();
        const int header = getHeaderSize();
        if (parent == nullptr || header <= 0)
            return;

        const bool vertical = parent->isVertical;
        const juce::Rectangle<int> area = vertical ? juce::Rectangle<int> (0, 0, getWidth(), header)
                                                   : juce::Rectangle<int> (0, 0, header, getHeight());
        // The clip keeps the black fill inside the header strip; the content area is left
        // untouched.
        g.reduceClipRegion (area);
        g.fillAll (juce::Colour (0xff000000));

        const juce::Rectangle<float> inner (0.5f, 0.5f, (float) juce::jmax (area.getWidth() - 1, 0),
                                            (float) juce::jmax (area.getHeight() - 1, 0));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffffff).withAlpha (isMouseOver (true) ? 0.4f : 0.2f),
                                                 0.0f, 0.0f, juce::Colour (0xff555555).withAlpha ((juce::uint8) 26), 0.0f,
                                                 (float) area.getHeight(), false));
        g.fillRect (inner);

        const auto arrows = arrowPath (parent->mode, parent->allowMaximize, parent->allowCollapse, vertical);
        auto target = inner.withTrimmedLeft (2.0f).withTrimmedRight (2.0f);
        // The arrows use the middle half of the strip's height: a header of 10 gives an inner
        // height of 9 and a target 4.5 high.
        target = target.reduced (0.0f, inner.getHeight() * 0.25f);
        // Scaling to fit needs a path and a target with some extent. arrowPath returns an empty
        // path for a mode value outside the four.
        if (! arrows.isEmpty() && target.getWidth() > 0.0f && target.getHeight() > 0.0f)
        {
            g.setColour (juce::Colours::white);
            g.fillPath (arrows, arrows.getTransformToScaleToFit (target, true));
        }
    }

    void mouseDown (const juce::MouseEvent&) override
    {
        if (auto* parent = owner())
        {
            mouseDownX = getX();
            mouseDownY = getY();
            // The drag works from this snapshot and the holder's starting position, not from the
            // previous drag step, so steps do not add up and moving back restores the earlier
            // layout.
            dragStartSizes = std::make_unique<PanelSizes> (parent->getFittedSizes());
        }
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        auto* parent = owner();
        if (parent == nullptr || dragStartSizes == nullptr)
            return;

        if (parent->freeDrag)
        {
            const int index = parent->holders.indexOf (this);
            const int target = parent->isVertical ? mouseDownY + juce::roundToInt ((float) e.getDistanceFromDragStartY())
                                                  : mouseDownX + juce::roundToInt ((float) e.getDistanceFromDragStartX());
            // No animation here: the bounds must be in place at once, since modeFromFreeDrag reads
            // the contents' extents right after.
            parent->setLayout (dragStartSizes->withMovedPanel (index, target, parent->getMainExtent()), false);
            parent->modeFromFreeDrag();
        }
        else
        {
            parent->dragGesture (parent->isVertical ? e.getDistanceFromDragStartY() : e.getDistanceFromDragStartX());
        }
    }

    void mouseDoubleClick (const juce::MouseEvent&) override
    {
        if (auto* parent = owner())
            parent->cycleMode();
    }

    // Unit-coordinate arrows for the moves the current mode allows.
    static juce::Path arrowPath (int mode, bool allowMaximize, bool allowCollapse, bool vertical)
    {
        juce::Path p;
        // An arrow towards the start of the axis means the second panel can grow, one towards the
        // end that it can shrink. The directions match the signs tested in dragGesture.
        const bool single1 = mode == collapsed || (mode == splitFromMaximized && ! allowCollapse);
        const bool single2 = mode == maximized || (mode == split && ! allowMaximize);
        const bool both = (mode == split && allowMaximize) || (mode == splitFromMaximized && allowCollapse);
        if (vertical)
        {
            if (single1)
                p.addTriangle (0.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f);
            else if (single2)
                p.addTriangle (0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f);
            else if (both)
            {
                p.addTriangle (0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f);
                // The second arrow starts at 2, which leaves a gap of one unit. The caller scales
                // the path, so only the proportions matter.
                p.addTriangle (2.0f, 1.0f, 3.0f, 1.0f, 2.5f, 0.0f);
            }
        }
        else
        {
            if (single1)
                p.addTriangle (0.5f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f);
            else if (single2)
                p.addTriangle (0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f);
            else if (both)
            {
                p.addTriangle (0.5f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f);
                p.addTriangle (0.0f, 2.0f, 0.0f, 3.0f, 0.5f, 2.5f);
            }
        }
        return p;
    }

    // Becomes null if the caller deletes the content first; resized and the destructor check for
    // that.
    juce::Component::SafePointer<juce::Component> component;

private:
    // Null until the holder has been added to a panel, so the callers check the result.
    ZIRKConcertinaPanel* owner() const noexcept { return dynamic_cast<ZIRKConcertinaPanel*> (getParentComponent()); }

    std::unique_ptr<PanelSizes> dragStartSizes;
    int mouseDownX = 0, mouseDownY = 0;
};

//==============================================================================
ZIRKConcertinaPanel::ZIRKConcertinaPanel (ZIRKAudioProcessor* p, bool vertical)
    : processor (p), currentSizes (std::make_unique<PanelSizes>()), isVertical (vertical)
{
}

// Running animations are dropped without jumping to their end bounds before the holders they move
// are deleted.
ZIRKConcertinaPanel::~ZIRKConcertinaPanel()
{
    animator.cancelAllAnimations (false);
    holders.clear();
}

int ZIRKConcertinaPanel::getMainExtent() const noexcept
{
    return isVertical ? getHeight() : getWidth();
}

void ZIRKConcertinaPanel::addPanels (juce::Component* first, juce::Component* second, float proportion,
                                     bool maximize, bool collapse, bool free)
{
    // These settings come before the panels, because adding the second panel runs resized and
    // updateLayout, which already use the mode and the proportion.
    allowMaximize = maximize;
    allowCollapse = collapse;
    freeDrag = free;
    splitProportion = proportion;
    mode = allowCollapse ? split : splitFromMaximized;

    addPanel (first);
    setMaximumPanelSize (first, 20000);
    // The first panel has no header, so its minimum is 0 and it can disappear completely.
    setPanelHeaderSize (first, 0);
    addPanel (second);
    setMaximumPanelSize (second, 20000);
}

void ZIRKConcertinaPanel::addPanel (juce::Component* component)
{
    if (component == nullptr)
        return;
    // The size entry is added before the holder, so the holder finds its header size by index as
    // soon as it is laid out.
    currentSizes->sizes.push_back ({ headerSize, headerSize, INT_MAX });
    auto* holder = holders.add (new PanelHolder (component));
    addAndMakeVisible (holder);
    resized();
}

int ZIRKConcertinaPanel::indexOfComp (juce::Component* component) const noexcept
{
    for (int i = 0; i < holders.size(); ++i)
        if (holders.getUnchecked (i)->component == component)
            return i;
    return -1;
}

// Null for an index out of range and also for a panel whose content has been deleted.
juce::Component* ZIRKConcertinaPanel::getPanel (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, holders.size()) ? holders.getUnchecked (index)->component.getComponent() : nullptr;
}

int ZIRKConcertinaPanel::getNumPanels() const noexcept
{
    return holders.size();
}

ZIRKConcertinaPanel::PanelSizes ZIRKConcertinaPanel::getFittedSizes() const
{
    return currentSizes->fittedInto (getMainExtent());
}

juce::Array<int> ZIRKConcertinaPanel::getPanelExtents() const
{
    juce::Array<int> result;
    for (auto& panel : currentSizes->sizes)
        result.add (panel.size);
    return result;
}

// The three arrays are read in parallel. Sizes 120 and 180 with minimums 0 and 10, maximums of
// 1000, index 1, size 100 and total 300 give 200 and 100. An index out of range returns the sizes
// unchanged.
juce::Array<int> ZIRKConcertinaPanel::resizedPanelSizes (const juce::Array<int>& sizes, const juce::Array<int>& minimums,
                                                         const juce::Array<int>& maximums, int index, int size, int total)
{
    PanelSizes s;
    for (int i = 0; i < sizes.size(); ++i)
        s.sizes.push_back ({ sizes[i], minimums[i], maximums[i] });
    juce::Array<int> result;
    if (! juce::isPositiveAndBelow (index, sizes.size()))
        return sizes;
    for (auto& panel : s.withResizedPanel (index, size, total).sizes)
        result.add (panel.size);
    return result;
}

void ZIRKConcertinaPanel::setLayout (const PanelSizes& sizes, bool animate)
{
    *currentSizes = sizes;
    // The sizes are stored as given and fitted only for display, so currentSizes may add up to
    // more or less than the extent.
    applyLayout (getFittedSizes(), animate);
}

void ZIRKConcertinaPanel::applyLayout (const PanelSizes& sizes, bool animate)
{
    // A running animation would otherwise keep moving the holders after their bounds are set here.
    if (! animate)
        animator.cancelAllAnimations (false);

    int offset = 0;
    for (int i = 0; i < holders.size() && i < (int) sizes.sizes.size(); ++i)
    {
        auto* holder = holders.getUnchecked (i);
        const int size = sizes.sizes[(size_t) i].size;
        const auto bounds = isVertical ? juce::Rectangle<int> (0, offset, getWidth(), size)
                                       : juce::Rectangle<int> (offset, 0, size, getHeight());
        if (animate)
            animator.animateComponent (holder, bounds, 1.0f, 150, false, 1.0, 1.0);
        else
            holder->setBounds (bounds);
        offset += size;
    }
}

bool ZIRKConcertinaPanel::setPanelSize (juce::Component* component, int size, bool animate)
{
    const int index = indexOfComp (component);
    if (index < 0)
        return false;

    // Callers pass the content's extent; the header is added here. The result tells whether the
    // stored size changed, not whether the request was met in full.
    size += currentSizes->get (index).minSize;
    const int oldSize = currentSizes->get (index).size;
    setLayout (currentSizes->withResizedPanel (index, size, getMainExtent()), animate);
    return oldSize != currentSizes->get (index).size;
}

bool ZIRKConcertinaPanel::expandPanelFully (juce::Component* component, bool animate)
{
    return setPanelSize (component, getMainExtent(), animate);
}

void ZIRKConcertinaPanel::setPanelHeaderSize (juce::Component* component, int newHeaderSize)
{
    const int index = indexOfComp (component);
    if (index < 0)
        return;
    auto& panel = currentSizes->get (index);
    const int difference = newHeaderSize - panel.minSize;
    panel.minSize = newHeaderSize;
    // The size moves with the header, so the content keeps its extent.
    panel.size += difference;
    resized();
}

void ZIRKConcertinaPanel::setMaximumPanelSize (juce::Component* component, int maximumSize)
{
    const int index = indexOfComp (component);
    if (index < 0)
        return;
    auto& panel = currentSizes->get (index);
    panel.maxSize = addToLimit (panel.minSize, maximumSize);
    resized();
}

void ZIRKConcertinaPanel::resized()
{
    applyLayout (getFittedSizes(), false);
    // The first step places whatever panels exist; the mode has a meaning only once there are two.
    if (holders.size() == 2)
        updateLayout (false);
}

void ZIRKConcertinaPanel::updateLayout (bool animate)
{
    if (holders.size() < 2)
        return;

    const float scale = processor == nullptr ? 1.0f
                        : (isVertical ? processor->getPluginScaleHeight() : processor->getPluginScaleWidth());
    headerSize = (int) ((isVertical ? 10.0f : 8.0f) * scale);
    {
        // The second panel's header follows the zoom; its size keeps its content extent.
        auto& second = currentSizes->get (1);
        // When the header grows from 10 to 15, a size of 190 becomes 205 and the content stays at
        // 180.
        second.size += headerSize - second.minSize;
        // INT_MAX marks an unbounded panel and is kept exactly; a shrinking header would otherwise
        // turn it into a finite maximum.
        second.maxSize = second.maxSize == INT_MAX ? INT_MAX : addToLimit (second.maxSize, headerSize - second.minSize);
        // Set last, because both lines above need the old header size.
        second.minSize = headerSize;
    }

    auto* first = getPanel (0);
    auto* second = getPanel (1);
    const int total = getMainExtent();
    switch (mode)
    {
        case collapsed:
            // The full extent is asked for first, then the other panel is set to its minimum. With
            // a total of 300 and a header of 10, collapsed ends at 290 and 10, maximized at 0 and
            // 300.
            setPanelSize (first, total, animate);
            setPanelSize (second, 0, animate);
            break;
        case maximized:
            setPanelSize (second, total, animate);
            setPanelSize (first, 0, animate);
            break;
        case split:
        case splitFromMaximized:
            // The second call has the last word, so its header is taken from the first panel. At
            // 0.4 of 300 with a header of 10, the first gets 120, then the second claims 180 plus
            // 10, leaving 110 and 190.
            setPanelSize (first, (int) ((float) total * splitProportion), animate);
            setPanelSize (second, (int) ((1.0f - splitProportion) * (float) total), animate);
            break;
        default:
            break;
    }
    // A changed header moves the content even when a holder's own size stays the same, and in that
    // case setBounds alone would not call resized.
    for (auto* holder : holders)
        holder->resized();
}

void ZIRKConcertinaPanel::setMaximized (bool shouldBeMaximized)
{
    // False collapses the second panel; going back to the split is restore's job.
    mode = shouldBeMaximized ? maximized : collapsed;
    updateLayout (true);
}

void ZIRKConcertinaPanel::restore()
{
    mode = split;
    updateLayout (true);
}

void ZIRKConcertinaPanel::cycleMode()
{
    int next = (mode + 1) % 4;
    // The value 4 also ends as collapsed, but passes the next test. With maximising off and
    // collapsing on, the cycle is split, collapsed, split.
    if (next == maximized && ! allowMaximize)
        next = 4;
    // With collapsing off and maximising on, splitFromMaximized leads back to maximized, so the
    // two alternate.
    if (next == collapsed && ! allowCollapse)
        next = maximized;
    mode = next % 4;
    updateLayout (true);
}

void ZIRKConcertinaPanel::modeFromFreeDrag()
{
    if (holders.size() < 2)
        return;
    auto* first = getPanel (0);
    auto* second = getPanel (1);
    const int secondExtent = isVertical ? second->getHeight() : second->getWidth();
    const int firstExtent = isVertical ? first->getHeight() : first->getWidth();
    // An extent of one pixel or less counts as closed, so the arrows and the next updateLayout
    // agree with where the drag left the border.
    if (secondExtent <= 1)
        mode = collapsed;
    else if (firstExtent <= 1)
        mode = maximized;
    else
        mode = split;
}

// Only the sign of the distance counts. Positive means down or right, which shrinks the second
// panel.
void ZIRKConcertinaPanel::dragGesture (int d)
{
    const int before = mode;
    if (mode == split || mode == splitFromMaximized)
    {
        if (d > 0 && allowCollapse)
            mode = collapsed;
        else if (d < 0 && allowMaximize)
            mode = maximized;
    }
    else if (mode == collapsed && d < 0)
        mode = split;
    else if (mode == maximized && d > 0)
        mode = splitFromMaximized;

    // Drag events keep arriving while the mouse moves; without a mode change the running animation
    // is left alone.
    if (mode != before)
        updateLayout (true);
}
