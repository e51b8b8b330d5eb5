/*
 * Keeps two lists in order of registration, parameter sliders and drag sources, each with a map
 * from id to a position in its list. Registration appends a record and points the map at it only
 * when the id is new or its mapped component is gone. Lookups try the mapped position first, then
 * scan for a live record and store what they find. Slider positions shift only in compact(), which
 * rebuilds their map, so list and map must change together.
 */
#include "nebulor/editor/controls/ParameterControlRegistry.h"

#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

ParameterControlRegistry::ParameterControlRegistry (ZIRKAudioProcessor* p, ZIRKAudioProcessorEditor* e)
    : processor (p), editor (e)
{
}

void ParameterControlRegistry::addParameterControl (ZIRKParameterSlider* control, const juce::String& id,
                                                    int panelCode, int panelIndex)
{
    // Runs before the position is taken below, since compacting moves records and would leave that
    // index stale.
    compact();

    Record record;
    record.entry.control = control;
    record.entry.controlId = id;
    record.entry.parameterId = id;
    record.entry.modDestination = processor != nullptr ? processor->getModDestinationIndex (id) : -1;
    if (processor != nullptr)
        if (auto* parameter = processor->getParameterTree().getParameter (id))
        {
            record.entry.parameter = parameter;
            record.entry.parameterOwnId = parameter->paramID;
        }
    record.entry.parentAtRegistration = control != nullptr ? control->getParentComponent() : nullptr;
    record.entry.panelCode = panelCode;
    record.entry.panelIndex = panelIndex;
    record.live = control;
    // The raw parent pointer in the entry can outlive its component; this guarded copy is what
    // getParameterControl() reads instead.
    record.parent = record.entry.parentAtRegistration;

    const int position = (int) entries.size();
    entries.push_back (std::move (record));

    // The first registration answers lookups while it lives; a rebuilt control takes over
    // from one that is gone.
    const auto found = entryIndexById.find (id);
    if (found == entryIndexById.end())
        entryIndexById.emplace (id, position);
    else if (entries[(size_t) found->second].live == nullptr)
        found->second = position;

    // Counts registrations, so it does not fall when compact() drops records.
    ++entryCount;
}

void ParameterControlRegistry::addDragSource (juce::Component* component, int sourceId)
{
    const int position = (int) dragSources.size();
    dragSources.push_back ({ sourceId, component });

    // Drag source records are never removed, so a position stored here stays valid.
    const auto found = dragSourceIndexById.find (sourceId);
    if (found == dragSourceIndexById.end())
        dragSourceIndexById.emplace (sourceId, position);
    else if (dragSources[(size_t) found->second].component == nullptr)
        found->second = position;

    ++dragSourceCount;
}

juce::Component* ParameterControlRegistry::findDragSource (int sourceId)
{
    const auto found = dragSourceIndexById.find (sourceId);
    if (found == dragSourceIndexById.end())
        return nullptr;

    if (auto* component = dragSources[(size_t) found->second].component.getComponent())
        return component;

    // The mapped source is gone: the earliest live one with this number takes its place in the
    // map, so the next lookup is direct.
    for (size_t i = 0; i < dragSources.size(); ++i)
        if (dragSources[i].sourceId == sourceId && dragSources[i].component != nullptr)
        {
            found->second = (int) i;
            return dragSources[i].component.getComponent();
        }
    return nullptr;
}

int ParameterControlRegistry::findLiveEntry (const juce::String& id) const
{
    const auto found = entryIndexById.find (id);
    if (found == entryIndexById.end())
        return -1;
    if (entries[(size_t) found->second].live != nullptr)
        return found->second;

    // The scan runs from the oldest record, so the earliest live one wins when several share the
    // id.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].live != nullptr && entries[i].entry.parameterId == id)
            return (int) i;
    return -1;
}

ParameterControlEntry ParameterControlRegistry::getParameterControl (const juce::String& id)
{
    const int position = findLiveEntry (id);
    if (position < 0)
        return {};

    // The id is already a key here, since findLiveEntry() returns -1 for one that is not; this
    // only updates its position.
    entryIndexById[id] = position;
    auto entry = entries[(size_t) position].entry;
    entry.parentAtRegistration = entries[(size_t) position].parent.getComponent();
    return entry;
}

void ParameterControlRegistry::clearHighlights()
{
    for (auto& record : entries)
        if (auto* slider = record.live.getComponent())
            slider->setModulationHighlight (false);
}

void ParameterControlRegistry::repaintVisibleControls()
{
    for (auto& record : entries)
        if (auto* slider = record.live.getComponent())
            if (slider->isShowing())
                slider->repaint (0, 0, slider->getWidth(), slider->getHeight());
}

void ParameterControlRegistry::compact()
{
    size_t dead = 0;
    for (auto& record : entries)
        if (record.live == nullptr)
            ++dead;
    // Both limits must be met: 64 dead of 128 records compacts, 64 of 129 does not, and 63 dead
    // never does.
    if (dead < 64 || dead * 2 < entries.size())
        return;

    std::vector<Record> kept;
    kept.reserve (entries.size() - dead);
    for (auto& record : entries)
        if (record.live != nullptr)
            kept.push_back (std::move (record));
    entries = std::move (kept);

    entryIndexById.clear();
    // emplace keeps the first position of a repeated id, so the oldest survivor answers; an id
    // with no live record leaves the map.
    for (size_t i = 0; i < entries.size(); ++i)
        entryIndexById.emplace (entries[i].entry.parameterId, (int) i);
}
