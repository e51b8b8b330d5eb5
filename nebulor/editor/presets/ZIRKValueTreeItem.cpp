/*
 * Rows take their behaviour from the node's id string: colour, text, menu entry, drag description
 * and drop action are chosen by comparing it with fixed ids or prefixes. Edits go to the
 * processor's preset library, and the table or the trees then follow through a direct browser call
 * or an update request left on the processor. In the other direction, value tree callbacks rebuild
 * the child rows when the node's children change. Child rows exist only while their parent is
 * open, so pointers to them must not be kept.
 */
#include "nebulor/editor/presets/ZIRKValueTreeItem.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKFileChooser.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/presets/ZIRKPresetComponent.h"
#include "nebulor/editor/presets/ZIRKPresetStars.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// Scale of the drawn sizes against a plug-in width of 1420: a stored width of 710 gives 0.5, so a
// 10 pixel indent becomes 5.
float editorScale (ZIRKAudioProcessor* processor)
{
    if (processor == nullptr)
        return 1.0f;
    return (float) processor->getPluginWidth() / 1420.0f;
}

juce::Colour darker (juce::Colour c, float amount) { return c.darker (amount); }
} // namespace

ZIRKValueTreeItem::ZIRKValueTreeItem (const juce::ValueTree& node, ZIRKAudioProcessor* p, ZIRKPresetComponent* b)
    : tree (node), processor (p), browser (b)
{
    // The listener is attached to this row's own ValueTree handle, so the destructor and setTree
    // have to detach it from the same member.
    tree.addListener (this);
    refreshColours();
}

ZIRKValueTreeItem::~ZIRKValueTreeItem()
{
    tree.removeListener (this);
}

void ZIRKValueTreeItem::setTree (const juce::ValueTree& node)
{
    // Detach before the assignment and attach again after it, so that the row hears the new node
    // only. The child rows still show the old node's children until they are rebuilt below.
    tree.removeListener (this);
    tree = node;
    tree.addListener (this);
    refreshSubItems();
}

void ZIRKValueTreeItem::refreshSubItems()
{
    // clearSubItems deletes the old child rows, as the tree item owns them. The new ones start
    // without children of their own; those are made when the new row is opened.
    clearSubItems();
    for (int i = 0; i < tree.getNumChildren(); ++i)
        addSubItem (new ZIRKValueTreeItem (tree.getChild (i), processor, browser));
}

void ZIRKValueTreeItem::refreshColours()
{
    auto* theme = processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
    textColour = ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::textBoxTextColourId);
    repaintItem();
}

// Child rows are made on opening and deleted on closing, along with their selection. The open
// button still appears on a closed row because mightContainSubItems asks the node, not the rows.
// The count test avoids a second build when the children are already there.
void ZIRKValueTreeItem::itemOpennessChanged (bool isNowOpen)
{
    if (isNowOpen && getNumSubItems() == 0)
        refreshSubItems();
    else if (! isNowOpen)
        clearSubItems();
}

int ZIRKValueTreeItem::getItemHeight() const
{
    // The browser sets the height for its rows; the minimum of 1 keeps a row from vanishing when
    // the fraction is cut off, for example at 0.6.
    return browser != nullptr ? juce::jmax (1, (int) browser->rowHeight) : 20;
}

// Turns the closing letter of an id into a bank index: "midibankc" gives 2, and a to d give 0 to
// 3. An empty id or another last character gives -1, which callers can test for.
int ZIRKValueTreeItem::bankOf (const juce::String& id)
{
    if (id.isEmpty())
        return -1;
    const int bank = (int) (id.getLastCharacter() - 'a');
    return bank >= 0 && bank < 4 ? bank : -1;
}

// Zero-based place among the sibling nodes, or -1 for a node without a parent. For a bank entry
// this number is passed to the library as its position in the bank.
int ZIRKValueTreeItem::getPositionInParent() const
{
    const auto parent = tree.getParent();
    return parent.isValid() ? parent.indexOf (tree) : -1;
}

juce::Colour ZIRKValueTreeItem::getRowTextColour() const
{
    const auto id = getNodeId();
    if (id == "root")
        return juce::Colours::black;
    if (id.startsWith ("favorites"))
    {
        // Favourite lists are numbered from 1 in the ids, so the first keeps the base colour and
        // the third is darkened by 0.2. The uint8 cast selects the 0 to 255 alpha, where 178 is
        // about 70 percent.
        const int list = id.getTrailingIntValue();
        return darker (juce::Colour (0xff8fbc8f), 0.1f * (float) (list - 1)).withAlpha ((juce::uint8) 178);
    }
    if (id == "newest")
        return darker (juce::Colour (0xff008b8b), 0.4f).withAlpha ((juce::uint8) 178);
    if (id == "stars")
        return darker (juce::Colour (0xffffff00), 0.5f).withAlpha ((juce::uint8) 178);
    // The length test accepts "midibank" plus exactly one character, so longer ids with the same
    // start are not taken for bank nodes.
    if (id == "midimapping" || (id.startsWith ("midibank") && id.length() == 9))
    {
        // Bank a gets a contrast of 0.3, b 0.2, c 0.1 and d 0. The jmax below stops float rounding
        // from making the last one negative.
        const float a = id == "midimapping" ? 0.4f : 0.3f - 0.1f * (float) bankOf (id);
        return juce::Colour (0xff2f4f4f).withAlpha ((juce::uint8) 178).contrasting (juce::jmax (0.0f, a));
    }
    return textColour;
}

juce::String ZIRKValueTreeItem::getRowText() const
{
    const auto id = getNodeId();
    // The count is asked for anew at each call, so a repaint is enough to show a changed list. Ids
    // count from 1 and the library from 0: "favorites2" reads list 1.
    if (id.startsWith ("favorites") && processor != nullptr)
        return getNodeName() + " (" + juce::String (processor->getPresetData().getFavoritesCount (id.getTrailingIntValue() - 1)) + ")";
    return getNodeName();
}

void ZIRKValueTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    const float s = editorScale (processor);
    const auto id = getNodeId();
    int x0 = 0;
    refreshColours();

    if (id == "root")
    {
        // The title font is half the row height, with a lower limit so that a height of 0 still
        // gives a valid font size.
        g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), juce::jlimit (0.1f, 10000.0f, 0.5f * (float) height),
                               juce::Font::bold));
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 153));
        g.fillAll();
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 128));
        g.drawRect (g.getClipBounds().toFloat(), 1.0f);
    }
    else
    {
        if (browser != nullptr)
            g.setFont (browser->browserFont);
        if (isSelected())
        {
            auto* theme = processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
            g.setColour (ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::listHighlightColourId));
            g.fillAll();
        }
        if (id == "presetfolder" || id == "folder")
            x0 = (int) (10.0f * s);
        if (id == "stars")
        {
            // The star is centred 5 scaled pixels from the left, so the text moves right by 10 to
            // clear it.
            x0 = (int) (10.0f * s);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 128));
            g.fillPath (ZIRKPresetStars::makeStar ({ 5.0f * s, (float) height * 0.5f }, 5.5f * s, 2.0f * s));
        }
    }

    g.setColour (getRowTextColour());
    // The left offset is also taken off the width, so the text area ends at the row's right edge.
    // At scale 1 with an indent of 10, a 200 wide row starts its text at 14 and has 186 left.
    // Longer names end in an ellipsis.
    g.drawText (getRowText(), (int) ((float) x0 + 4.0f * s), 0, (int) ((float) width - 4.0f * s - (float) x0), height,
                juce::Justification::centredLeft, true);
}

// The id tests here pair with the branches of runMenuAction; a kind added in one place needs its
// counterpart in the other. An empty result means that no menu opens.
juce::String ZIRKValueTreeItem::getMenuEntry() const
{
    const auto id = getNodeId();
    if (id.startsWith ("favorites"))
        return "Remove all favorites";
    if (id.startsWith ("midimappreset"))
        return "Delete MIDI program change mapping";
    if (id == "presetfolder" || id == "folder")
        return "Manage preset files and folders";
    return {};
}

void ZIRKValueTreeItem::itemClicked (const juce::MouseEvent& e)
{
    // The live modifier state and the event's own popup flag are both looked at, and either one is
    // enough to open the menu.
    const auto mods = juce::ModifierKeys::getCurrentModifiersRealtime();
    if (! (mods.isRightButtonDown() || mods.isCtrlDown() || e.mods.isPopupMenu()))
        return;
    const auto entry = getMenuEntry();
    if (entry.isEmpty())
        return;

    juce::PopupMenu menu;
    if (processor != nullptr)
        menu.setLookAndFeel (processor->getCurrentZIRKLookAndFeel());
    menu.addItem (1, entry, true, false);
    const auto mouse = juce::Desktop::getMousePosition();
    auto options = juce::PopupMenu::Options().withTargetScreenArea ({ mouse.x, mouse.y, 0, 0 });
    if (e.eventComponent != nullptr)
        options = options.withTargetComponent (e.eventComponent).withTargetScreenArea ({ mouse.x, mouse.y, 0, 0 });
    // The menu outlives this call, so the callback holds a weak pointer to the row's flag and
    // tests it before touching the row. Dismissing the menu gives result 0, which does nothing.
    std::weak_ptr<bool> living (alive);
    menu.showMenuAsync (options,
                        [this, living] (int result)
                        {
                            if (result == 1 && ! living.expired())
                                runMenuAction();
                        });
}

void ZIRKValueTreeItem::runMenuAction()
{
    if (processor == nullptr)
        return;
    auto& library = processor->getPresetData();
    const auto id = getNodeId();
    if (id.startsWith ("favorites"))
    {
        library.clearFavorites (id.getTrailingIntValue() - 1);
        repaintItem();
        if (browser != nullptr)
            browser->applyFilter();
    }
    else if (id.startsWith ("midimappreset"))
    {
        // The clicked row only supplies the bank. What gets removed is every selected entry row of
        // that same bank; selected rows of other banks or kinds are passed over.
        const int bank = bankOf (id);
        if (auto* view = getOwnerView())
        {
            // From the last selected row to the first, so the positions still to go stay valid.
            for (int i = view->getNumSelectedItems(); --i >= 0;)
                if (auto* row = dynamic_cast<ZIRKValueTreeItem*> (view->getSelectedItem (i)))
                    if (row->getNodeId().startsWith ("midimappreset") && bankOf (row->getNodeId()) == bank)
                        library.removeProgramChangeEntry (bank, row->getPositionInParent());
        }
        repaintItem();
        processor->requestUIPresetBrowserUpdate();
    }
    else if (id == "presetfolder" || id == "folder")
    {
        // Lets the user rename, move and delete preset files in the system's dialog; the folders
        // are scanned again however it closes. The setting may list several folders: start in the first.
        juce::File start;
        for (auto& folder : library.getPresetFolderList())
            if (juce::File::isAbsolutePath (folder))
            {
                start = juce::File (folder);
                break;
            }
        // The chooser is a member because launchAsync returns while the dialog is still open; a
        // local one would be destroyed at the end of this branch.
        fileChooser = std::make_unique<ZIRKFileChooser> ("Organize preset files and folders  (right click in dialog)", start, "*.znp");
        // Copies of the two pointers go into the callback instead of this, so it reads no member
        // of the row. The preset list is reloaded before the filter runs, so the table is filtered
        // from the new list.
        auto* b = browser;
        auto* p = processor;
        fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                      | juce::FileBrowserComponent::canSelectMultipleItems,
                                  [b, p] (const ZIRKFileChooser&)
                                  {
                                      p->getPresetData().reloadPresetArray (false);
                                      if (b != nullptr)
                                          b->applyFilter();
                                  });
    }
}

void ZIRKValueTreeItem::itemDoubleClicked (const juce::MouseEvent&)
{
    // Double-clicking a selected row takes its filter off: the deselection is sent as a
    // notification and arrives in itemSelectionChanged.
    if (isSelected())
        setSelected (false, false, juce::sendNotification);
}

void ZIRKValueTreeItem::itemSelectionChanged (bool)
{
    // Selecting and deselecting take the same path, as the filter is applied afresh either way.
    if (browser != nullptr)
        browser->applyFilter();
}

juce::var ZIRKValueTreeItem::getDragSourceDescription()
{
    const auto id = getNodeId();
    // The id is 14 characters long, "midimappreset" plus the bank letter, and the position follows
    // it directly. Entry 5 of bank b is dragged as "midimappresetb5", which dropDescription splits
    // again at 14. Other rows give "tree", which isInterestedInDragSource refuses.
    if (id.startsWith ("midimappreset"))
        return id + juce::String (getPositionInParent());
    return "tree";
}

bool ZIRKValueTreeItem::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    const auto description = details.description.toString();
    return description.startsWith ("midimappreset") || description.substring (0, 5) == "table";
}

void ZIRKValueTreeItem::itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex)
{
    dropDescription (details.description.toString(), insertIndex);
}

void ZIRKValueTreeItem::dropDescription (const juce::String& description, int insertIndex)
{
    // The node at the top of a tree has no parent and takes no drops.
    if (processor == nullptr || ! tree.getParent().isValid())
        return;
    auto& library = processor->getPresetData();
    const auto id = getNodeId();
    const bool isBankNode = id.startsWith ("midibank") && id.length() == 9;
    const bool isBankEntry = id.startsWith ("midimappreset");

    if (description.startsWith ("midimappreset"))
    {
        const int sourceBank = bankOf (description.substring (0, 14));
        const int sourcePosition = description.substring (14).getIntValue();
        if (sourceBank < 0)
            return;
        if (id == "midimapping")
        {
            // On the mapping node the insert index picks the bank, not a place in it: 0 and 1 give
            // the first bank, 2 the second, and anything above 4 the last. The entry goes to the
            // end of that bank.
            const int bank = juce::jlimit (0, 3, insertIndex - 1);
            library.moveProgramChangeEntry (sourceBank, bank, sourcePosition, library.getProgramChangeBank (bank).size());
        }
        else if (isBankNode)
            library.moveProgramChangeEntry (sourceBank, bankOf (id), sourcePosition, insertIndex);
        else if (isBankEntry)
            library.swapProgramChangeEntries (sourceBank, bankOf (id), sourcePosition, getPositionInParent());
        else
            return;
        processor->requestUIPresetBrowserUpdate();
        return;
    }

    if (description.substring (0, 5) != "table")
        return;
    // Skips "table" and the one separator character after it; the rest is the preset's key.
    const auto key = description.substring (6);
    if (id.startsWith ("favorites"))
        library.addToFavorites (key, id.getTrailingIntValue() - 1);
    else if (id == "midimapping")
    {
        const int bank = juce::jlimit (0, 3, insertIndex - 1);
        library.insertProgramChangeEntry (key, bank, library.getProgramChangeBank (bank).size());
        processor->requestUIPresetBrowserUpdate();
    }
    else if (isBankNode)
    {
        library.insertProgramChangeEntry (key, bankOf (id), insertIndex);
        processor->requestUIPresetBrowserUpdate();
    }
    else if (isBankEntry)
    {
        // A preset dropped on an entry goes in behind it: dropped on position 2 it is inserted at
        // 3. A bank entry dropped there changes places with it instead.
        library.insertProgramChangeEntry (key, bankOf (id), getPositionInParent() + 1);
        processor->requestUIPresetBrowserUpdate();
    }
    else if (id == "tag")
    {
        // The built-in Init patch has no file to write the tag into.
        const auto& current = library.getCurrentPreset();
        if (current.isInit || ! juce::File::isAbsolutePath (current.path))
            return;
        // The tag has to be on the current preset before the patch is written to its file, and the
        // file must be written before the browser reloads.
        library.addTagToCurrentPreset (getNodeName());
        processor->savePatchXML (juce::File (library.getCurrentPreset().path));
        if (browser != nullptr)
            browser->reloadAndRefresh();
    }
}

void ZIRKValueTreeItem::childrenChanged (juce::ValueTree& parent)
{
    // A value tree listener also hears changes deeper down. Those belong to the rows of the nodes
    // concerned, so this row rebuilds only for its own children.
    if (parent != tree)
        return;
    refreshSubItems();
    treeHasChanged();
    setOpen (true);
}
