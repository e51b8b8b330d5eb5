/*
 * Fills a combo box from a parameter's value texts and files modulation destinations and filter
 * types into sub-menus. bindParameter runs the steps in a fixed order: clear, fill with one item
 * per value, regroup, then attach to the parameter. Grouping works by matching words in the item
 * texts, so renaming a value can move it to another sub-menu. The popup is built from a copy of
 * the root menu and shown asynchronously, and its result comes back as an item id.
 */
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"

#include <utility>
#include <vector>

#include "nebulor/editor/controls/ZIRKControlSetup.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/engine/ZIRKNameTables.h"

namespace
{
struct Item
{
    int id;
    juce::String text;
};

// Copies the selectable items out of the menu without descending into sub-menus; entries with id
// 0, such as separators, are left out.
std::vector<Item> topLevelItems (const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        if (item.itemID != 0 && item.subMenu == nullptr)
            items.push_back ({ item.itemID, item.text });
    }
    return items;
}

// Sub-menus in the order of their first use.
struct SubMenus
{
    std::vector<std::pair<juce::String, juce::PopupMenu>> menus;

    // The returned reference points into the vector, so use it before the next call: adding
    // another group may move the menus.
    juce::PopupMenu& get (const juce::String& name)
    {
        for (auto& [existing, menu] : menus)
            if (existing.equalsIgnoreCase (name))
                return menu;
        menus.emplace_back (name, juce::PopupMenu());
        return menus.back().second;
    }

    void appendTo (juce::PopupMenu& root)
    {
        for (auto& [name, menu] : menus)
            root.addSubMenu (name, menu, true);
    }
};

const char* const destinationWords[] = { "OscA", "OscB", "OscC", "OscD", "MSEG", "LFO1", "LFO2", "LFO3", "LFO4", "LFO5",
                                         "Filter1", "Filter2", "Filter3", "ModMatrix", "Sampler", "Arp", "StepSeq", "EQ",
                                         "Chorus", "Flanger", "Distortion", "Compressor", "Reverb", "Delay", "Atomizer",
                                         "Comb", "FormantFilter", "Limiter", "Bitcrush", "Phaser", "Waveshaper", "Noise" };
const char* const destinationGroups[] = { "OscA", "OscB", "OscC", "OscD", "MSEG", "LFO1", "LFO2", "LFO3", "LFO4", "LFO5",
                                          "Noise", "Sampler", "ModMatrix", "Filter1", "Filter2", "Filter3", "Arp", "StepSeq" };
const char* const effectWords[] = { "EQ", "Chorus", "Flanger", "Distortion", "Compressor", "Reverb", "Delay", "Comb",
                                    "FormantFilter", "Limiter", "Bitcrush", "Phaser", "Waveshaper", "Atomizer" };

// The tables are searched in order and the first match wins: a text holding both "LFO1" and
// "Delay" goes under LFO1, because the effect words are tried last. Matching is case-sensitive. A
// new group word has to be added to destinationWords too, or the first test turns the text away.
// An empty result keeps the item at the top level.
juce::String destinationGroupFor (const juce::String& text)
{
    bool any = false;
    for (auto* word : destinationWords)
        any = any || text.contains (word);
    if (! any)
        return {};
    for (auto* group : destinationGroups)
        if (text.contains (group))
            return group;
    for (auto* word : effectWords)
        if (text.contains (word))
            return "FX";
    return {};
}

juce::String filterGroupFor (const juce::String& text)
{
    if (text.startsWith ("DQF")) return "Digital Quad Filters";
    if (text.startsWith ("BQF")) return "Biquad Filters";
    if (text.startsWith ("LDF")) return "Ladder Filters";
    if (text.startsWith ("SVF")) return "State Variable Filters";
    if (text.startsWith ("COMB") || text.startsWith ("SCREAM") || text.startsWith ("KRG")) return "Special Filters";
    return {};
}
} // namespace

ZIRKParameterComboBox::ZIRKParameterComboBox (const juce::String& name)
{
    ZIRKControlSetup::attach (*this, popupHandler, name, {});
}

ZIRKParameterComboBox::~ZIRKParameterComboBox()
{
    setLookAndFeel (nullptr);
    // The attachment works on this box, so it is dropped while the box is still whole.
    attachment.reset();
    ZIRKControlSetup::detach (*this, popupHandler);
}

void ZIRKParameterComboBox::bindParameter (ZIRKAudioProcessorEditor*, const juce::String& parameterId)
{
    setComponentID (parameterId);
    if (audioProcessor == nullptr)
        return;

    // Cleared before the parameter is looked up, so an unknown id leaves an empty box.
    clear (juce::sendNotificationAsync);
    auto& state = audioProcessor->getParameterTree();
    auto* parameter = state.getParameter (parameterId);
    if (parameter == nullptr)
        return;

    setTooltip (parameter->getName (1024));
    fillItems (*parameter);
    // Grouped before the link selects the parameter's item: regrouping clears the selection.
    groupItems (parameterId);
    attachment = std::make_unique<ZIRKComboBoxAttachment>();
    attachment->pimpl = std::make_unique<ZIRKPimpl> (state, parameterId, *this);
}

void ZIRKParameterComboBox::fillItems (juce::RangedAudioParameter& parameter)
{
    // Only a range with a step of exactly 1 is treated as a list of choices; other parameters get
    // no items.
    const auto& range = parameter.getNormalisableRange();
    if (range.interval != 1.0f)
        return;

    // Item ids are the value plus one, because a combo box keeps id 0 for "nothing selected". A
    // range ending at 3 gives the values 0 to 3 and the ids 1 to 4. A value without text gets no
    // item.
    for (int v = 0; v <= (int) range.end; ++v)
    {
        const float normalised = juce::jlimit (0.0f, 1.0f, range.convertTo0to1 ((float) v));
        const auto text = parameter.getText (normalised, 128);
        if (text.isNotEmpty())
            addItem (text, v + 1);
    }
}

void ZIRKParameterComboBox::groupItems (const juce::String& parameterId)
{
    // The items are copied out first, since clear empties the very menu they are read from.
    const auto items = topLevelItems (*getRootMenu());
    clear (juce::dontSendNotification);

    if (parameterId.startsWith ("m_uModMatDest"))
    {
        SubMenus groups;
        for (const auto& item : items)
        {
            const auto group = destinationGroupFor (item.text);
            // A grouped destination takes its id from its place in modMatrixDestinationNames, not
            // from the item: index 4 becomes id 5. The item texts therefore have to match that
            // table.
            if (group.isEmpty())
                addItem (item.text, item.id);
            else
                groups.get (group).addItem (modMatrixDestinationNames.indexOf (item.text) + 1, item.text);
        }
        // Sub-menus are added after the loop, so they stand below the ungrouped items, in order of
        // first use.
        groups.appendTo (*getRootMenu());
    }
    else if (parameterId.startsWith ("m_uFilterType"))
    {
        SubMenus groups;
        for (const auto& item : items)
        {
            const auto group = filterGroupFor (item.text);
            if (group.isEmpty())
                addItem (item.text, item.id);
            else
                groups.get (group).addItem (item.id, item.text);
        }
        groups.appendTo (*getRootMenu());
    }
    else
    {
        int id = 1;
        for (const auto& item : items)
            addItem (item.text, id++);
    }
}

juce::PopupMenu ZIRKParameterComboBox::createPopupMenu()
{
    // Ticks are set on a copy, which leaves the box's own menu as it was. The iterator descends
    // into sub-menus, so a grouped selection is ticked too.
    juce::PopupMenu menu (*getRootMenu());
    bool anyItem = false;
    const int selected = getSelectedId();
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        auto& item = it.getItem();
        if (! item.isSeparator && item.subMenu == nullptr)
        {
            anyItem = true;
            // With nothing selected getSelectedId is 0, and the first test keeps items with id 0
            // from being ticked then.
            item.isTicked = item.itemID != 0 && item.itemID == selected;
        }
    }
    if (! anyItem)
        menu.addItem (juce::PopupMenu::Item (getTextWhenNoChoicesAvailable()).setID (1).setEnabled (false));
    menu.setLookAndFeel (&getLookAndFeel());
    return menu;
}

void ZIRKParameterComboBox::showPopup()
{
    auto menu = createPopupMenu();
    // The menu's callback runs later, when the box may already be deleted; the safe pointer is
    // null in that case.
    juce::Component::SafePointer<ZIRKParameterComboBox> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (this)
                            .withItemThatMustBeVisible (getSelectedId())
                            .withMinimumWidth (getWidth() * 2)
                            .withMaximumNumColumns (1)
                            .withStandardItemHeight (getHeight()),
                        [safe] (int result)
                        {
                            if (safe == nullptr)
                                return;
                            // Tells the box that its popup is gone, which is needed after a
                            // dismissal as well as after a choice. A result of 0 means dismissed
                            // and keeps the selection.
                            safe->hidePopup();
                            if (result != 0)
                                safe->setSelectedId (result, juce::sendNotificationAsync);
                        });
}
