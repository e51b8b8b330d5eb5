/*
 * Drives the preset browser, from its filter widgets to the table of hits. A change of the search
 * text runs applyFilter, which copies the tree selections and the search words into the
 * processor's preset library, has it search, then lets the table sort and reselect. The table
 * keeps no rows of its own: painting, clicks and selection look rows up by index in the library's
 * search results. Selecting a row loads that preset, and a path comparison stops selections made
 * by code from loading it again. Trees are refilled by buildTrees, which carries the selections
 * over by name. Much of the styling waits until the processor has an active editor.
 */
#include "nebulor/editor/presets/ZIRKPresetComponent.h"

#include <cmath>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/presets/ZIRKComboPreset.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/presets/ZIRKPresetDialogs.h"
#include "nebulor/editor/presets/ZIRKPresetStars.h"
#include "nebulor/presets/ZIRKPresetCategories.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// Rounds to the nearest whole pixel; under the default rounding mode a tie goes to the even
// number, so 2.5 gives 2 and 3.5 gives 4.
int near (float v) { return (int) std::nearbyint (v); }


// The null arguments are the undo manager: changes to these nodes can't be undone.
juce::ValueTree node (const juce::String& name, const juce::String& id)
{
    juce::ValueTree n ("Item");
    n.setProperty ("name", name, nullptr);
    n.setProperty ("id", id, nullptr);
    return n;
}

// The first spelling wins: adding "bass" after "Bass" leaves just "Bass".
void addUnique (juce::StringArray& list, const juce::String& entry)
{
    if (! list.contains (entry, true))
        list.add (entry);
}

// Passes a null look and feel on when there is no processor, so themeColour has to cope with null.
juce::Colour theme (ZIRKAudioProcessor* processor, int id)
{
    return ZIRKAudioProcessorEditor::themeColour (processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr, id);
}

// An audio processor has no active editor until its editor has been created, nor after it has
// closed. Code that needs the editor's width or look checks this first.
bool hasActiveEditor (ZIRKAudioProcessor* processor)
{
    return processor != nullptr && processor->getActiveEditor() != nullptr;
}

// Visits the item before its children. An item of another type is skipped, but its children are
// still visited.
void forEachItem (juce::TreeViewItem* item, const std::function<void (ZIRKValueTreeItem&)>& f)
{
    if (item == nullptr)
        return;
    if (auto* v = dynamic_cast<ZIRKValueTreeItem*> (item))
        f (*v);
    for (int i = 0; i < item->getNumSubItems(); ++i)
        forEachItem (item->getSubItem (i), f);
}
} // namespace

//==============================================================================
ZIRKPresetComponent::ZIRKPresetComponent (ZIRKAudioProcessor* p, ZIRKComboPreset* c)
    : processor (p),
      combo (c),
      folderRoot ({}, p, this),
      categoryRoot ({}, p, this),
      authorRoot ({}, p, this),
      tagRoot ({}, p, this)
{
    setName ("ZIRKPresetComponent");
    // The table's constructor already sorts and selects a row, while the trees, headers and search
    // field are still null. Nothing it sets off may reach for them through the browser pointer.
    table = std::make_unique<PresetTableComponent> (processor, combo, this);
    table->setName ("m_preset_table_component");
    addAndMakeVisible (*table);

    searchField = std::make_unique<juce::TextEditor> ("m_searchText");
    searchField->setTooltip (juce::translate ("Enter search text to search all preset attributes"));
    searchField->setMultiLine (false);
    searchField->setReturnKeyStartsNewLine (false);
    searchField->setReadOnly (false);
    searchField->setScrollbarsShown (false);
    searchField->setCaretVisible (true);
    searchField->setPopupMenuEnabled (false);
    searchField->setColour (juce::TextEditor::highlightColourId, juce::Colour (0x40606060));
    searchField->setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    searchField->setColour (juce::CaretComponent::caretColourId, juce::Colour (0xffbfbfbf));
    addAndMakeVisible (*searchField);

    auto caption = [] (const juce::String& text, int style, juce::Justification justification)
    {
        auto label = std::make_unique<juce::Label> ("new label", juce::translate (text));
        label->setFont (juce::Font ("Code Pro Demo", 12.0f, style));
        label->setJustificationType (justification);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, juce::Colour (0xffe2e2e2));
        label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        return label;
    };
    titleLabel = caption ("PRESET BROWSER", juce::Font::bold, juce::Justification::centredLeft);
    addAndMakeVisible (*titleLabel);

    clearButton = std::make_unique<juce::TextButton> ("c_clearFilter");
    clearButton->setButtonText (juce::translate ("Clear Filter"));
    clearButton->addListener (this);
    addAndMakeVisible (*clearButton);
    closeButton = std::make_unique<juce::TextButton> ("c_close");
    closeButton->setButtonText (juce::translate ("Close"));
    closeButton->addListener (this);
    addAndMakeVisible (*closeButton);

    searchCaption = caption ("Search Filter", juce::Font::plain, juce::Justification::centredRight);
    addAndMakeVisible (*searchCaption);

    // A flat tree has one level under its hidden root, so it needs neither indentation nor open
    // buttons. Items are open by default, which makes everything below the root show without a
    // click.
    auto makeTree = [] (const char* name, bool flat)
    {
        auto t = std::make_unique<juce::TreeView> (name);
        t->setMultiSelectEnabled (true);
        t->setDefaultOpenness (true);
        t->setRootItemVisible (false);
        t->setColour (juce::TreeView::linesColourId, juce::Colour (0xb2777777));
        if (flat)
        {
            t->setIndentSize (0);
            t->setOpenCloseButtonsVisible (false);
        }
        return t;
    };
    folderTree = makeTree ("treeViewFiles", false);
    categoryTree = makeTree ("treeViewCategory", true);
    authorTree = makeTree ("treeViewAuthor", true);
    tagTree = makeTree ("treeViewTags", true);
    for (auto* t : { folderTree.get(), categoryTree.get(), authorTree.get(), tagTree.get() })
        addAndMakeVisible (*t);

    header1 = std::make_unique<ZIRKPresetTreeHeader> (this, "Folder & Favorites");
    header2 = std::make_unique<ZIRKPresetTreeHeader> (this, "Categories");
    header3 = std::make_unique<ZIRKPresetTreeHeader> (this, "Authors");
    header4 = std::make_unique<ZIRKPresetTreeHeader> (this, "Tags");
    const char* headerNames[] = { "c_treeheader1", "c_treeheader2", "c_treeheader3", "c_treeheader4" };
    int h = 0;
    for (auto* header : { header1.get(), header2.get(), header3.get(), header4.get() })
    {
        header->setName (headerNames[h++]);
        addAndMakeVisible (*header);
    }

    searchField->addListener (this);
    addKeyListener (this);

    // The roots must be attached before buildTrees, because restoring a selection walks the rows
    // of the tree views.
    folderTree->setRootItem (&folderRoot);
    categoryTree->setRootItem (&categoryRoot);
    authorTree->setRootItem (&authorRoot);
    tagTree->setRootItem (&tagRoot);
    buildTrees();
    // Setting the size runs resized() at once, which places every child, so all of them must exist
    // by now.
    setSize (1420, 653);
    lookAndFeelChanged();
}

ZIRKPresetComponent::~ZIRKPresetComponent()
{
    // Dropping a look and feel can call lookAndFeelChanged, which uses the search field, the first
    // header and the table. Both calls therefore come before any child is destroyed.
    searchField->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
    removeKeyListener (this);
    // The views hold plain pointers to root items that are members of this object, so the link is
    // cut while both sides are still alive.
    for (auto* t : { folderTree.get(), categoryTree.get(), authorTree.get(), tagTree.get() })
        t->setRootItem (nullptr);
    table.reset();
    searchField.reset();
    titleLabel.reset();
    clearButton.reset();
    closeButton.reset();
    searchCaption.reset();
    folderTree.reset();
    categoryTree.reset();
    authorTree.reset();
    tagTree.reset();
    header1.reset();
    header2.reset();
    header3.reset();
    header4.reset();
}

// The text bass, "warm pad" #Bass gives two tokens, bass and "warm pad": the gaps between
// separators yield empty tokens, which are dropped, and Bass repeats bass. While a closing quote
// is still missing, everything after the opening one stays in one token.
juce::StringArray ZIRKPresetComponent::splitSearchText (const juce::String& text)
{
    juce::StringArray tokens;
    for (auto token : juce::StringArray::fromTokens (text, " ,#", "\""))
    {
        token = token.trim();
        if (token.isNotEmpty())
            addUnique (tokens, token);
    }
    return tokens;
}

// Appends the names of the selected items, which serve directly as filter values, so changing a
// label in buildTrees also changes what is filtered for. With codeOnly just the first two
// characters count, and items that share them add one entry. The list isn't cleared here.
void ZIRKPresetComponent::fillFilterList (juce::TreeView& tree, juce::StringArray& list, bool codeOnly)
{
    for (int i = 0; i < tree.getNumSelectedItems(); ++i)
        if (auto* item = dynamic_cast<ZIRKValueTreeItem*> (tree.getSelectedItem (i)))
            addUnique (list, codeOnly ? item->getNodeName().substring (0, 2) : item->getNodeName());
}

// Rebuilds the whole filter from the widgets on each call, so no state from an earlier search
// survives. Without a processor nothing happens.
void ZIRKPresetComponent::applyFilter()
{
    if (processor == nullptr)
        return;
    auto& library = processor->getPresetData();
    library.folderFilter.clear();
    library.categoryFilter.clear();
    library.authorFilter.clear();
    library.tagFilter.clear();
    library.searchTokens.clear();

    fillFilterList (*folderTree, library.folderFilter, false);
    fillFilterList (*categoryTree, library.categoryFilter, true);
    fillFilterList (*authorTree, library.authorFilter, false);
    fillFilterList (*tagTree, library.tagFilter, false);
    library.searchTokens = splitSearchText (searchField->getText());

    // The search leaves its results unsorted, so the stored sort is applied again. Handing the
    // processor its own stored values means that sortOrderChanged sees no change and saves no
    // settings. Selecting comes last, since row numbers are final only after sorting.
    library.doSearch();
    table->sortOrderChanged (processor->getPresetBrowserSortColumn(), processor->getPresetBrowserSortForward());
    table->selectCurrentPreset();
}

// Names are used rather than item pointers because the selection has to outlast the replacement of
// the tree's contents.
juce::StringArray ZIRKPresetComponent::selectedNames (juce::TreeView& tree)
{
    juce::StringArray names;
    for (int i = 0; i < tree.getNumSelectedItems(); ++i)
        if (auto* item = dynamic_cast<ZIRKValueTreeItem*> (tree.getSelectedItem (i)))
            names.add (item->getNodeName());
    return names;
}

// Walks just the rows now visible, so items inside a closed branch aren't selected again. Matching
// is by exact name, and several items with the same name all become selected. Other items are not
// deselected, or only the last match would remain, and no selection callback is sent.
void ZIRKPresetComponent::restoreSelection (juce::TreeView& tree, const juce::StringArray& names)
{
    for (int row = 0; row < tree.getNumRowsInTree(); ++row)
        if (auto* item = dynamic_cast<ZIRKValueTreeItem*> (tree.getItemOnRow (row)))
            if (names.contains (item->getNodeName()) && item->canBeSelected())
                item->setSelected (true, false, juce::dontSendNotification);
}

// For each tree the selected names are saved before setTree and selected again afterwards. This
// doesn't update the library's filter lists; a name that has vanished from a tree stays in its
// filter list until applyFilter runs.
void ZIRKPresetComponent::buildTrees()
{
    if (processor == nullptr)
        return;
    auto& library = processor->getPresetData();

    auto remembered = selectedNames (*folderTree);
    auto folders = node ("Preset Folders & Favorites", "root");
    const auto setting = processor->getPresetRootFolderSetting();
    // Named with the entire setting, even when that lists several folders, so selecting this node
    // puts the full string into the folder filter.
    auto presetFolder = node (setting, "presetfolder");
    // Folders are separated by semicolons, and quotes protect a semicolon inside a path. Where
    // paths start with a slash, /a;"/b; c";old gives /a and /b; c, while old is skipped: a
    // juce::File must be built from an absolute path.
    for (auto part : juce::StringArray::fromTokens (setting, ";", "\""))
    {
        part = part.trim().unquoted();
        if (part.isEmpty() || ! juce::File::isAbsolutePath (part))
            continue;
        // The search is recursive but the nodes are not nested: for the folder /p holding /p/a/b,
        // the entries /p/a and /p/a/b end up side by side. The folder /p itself gets no entry.
        for (auto& sub : juce::File (part).findChildFiles (juce::File::findDirectories, true, "*"))
            presetFolder.appendChild (node (sub.getFullPathName(), "folder"), nullptr);
    }
    folders.appendChild (presetFolder, nullptr);
    // Labels and ids count from 1, whereas the library's favourites index, as used in runMenuItem,
    // counts from 0.
    for (int list = 1; list <= 5; ++list)
        folders.appendChild (node ("Favorites " + juce::String (list), "favorites" + juce::String (list)), nullptr);
    folders.appendChild (node ("Last changed", "newest"), nullptr);
    folders.appendChild (node ("Stars", "stars"), nullptr);
    auto mapping = node ("MIDI Prog. Mapping", "midimapping");
    // Labels use capitals and ids small letters: bank 2 becomes "Bank C" with the id "midibankc",
    // and its entries get "midimappresetc".
    const char letters[] = { 'a', 'b', 'c', 'd' };
    for (int bank = 0; bank < 4; ++bank)
    {
        auto bankNode = node ("Bank " + juce::String::charToString ((juce::juce_wchar) ('A' + bank)),
                              "midibank" + juce::String::charToString ((juce::juce_wchar) letters[bank]));
        for (auto& entry : library.getMidiBankPresetNames (bank))
            bankNode.appendChild (node (entry, "midimappreset" + juce::String::charToString ((juce::juce_wchar) letters[bank])), nullptr);
        mapping.appendChild (bankNode, nullptr);
    }
    folders.appendChild (mapping, nullptr);
    folderRoot.setTree (folders);
    restoreSelection (*folderTree, remembered);

    remembered = selectedNames (*categoryTree);
    auto categories = node ("Categories", "root");
    // Categories keep the order in which treeNames delivers them, unlike authors and tags, which
    // are sorted below.
    for (auto& name : ZIRKPresetCategories::treeNames())
        categories.appendChild (node (name, "category"), nullptr);
    categoryRoot.setTree (categories);
    restoreSelection (*categoryTree, remembered);

    // Sorts a copy, because sortNatural works in place and the caller's list is const. Natural
    // order puts "Pad 2" before "Pad 10".
    auto sortedTree = [] (const juce::StringArray& entries, const char* title, const char* id)
    {
        auto sorted = entries;
        sorted.sortNatural();
        auto root = node (title, "root");
        for (auto& e : sorted)
            root.appendChild (node (e, id), nullptr);
        return root;
    };
    remembered = selectedNames (*authorTree);
    authorRoot.setTree (sortedTree (library.getAuthors(), "Authors", "author"));
    restoreSelection (*authorTree, remembered);
    remembered = selectedNames (*tagTree);
    tagRoot.setTree (sortedTree (library.getTags(), "Tags", "tag"));
    restoreSelection (*tagTree, remembered);
}

// Starts no search directly. The trees are cleared first, so that the search set off by emptying
// the field finds no selections. A field that is already empty reports no change, which leaves
// just the items' own deselection callbacks.
void ZIRKPresetComponent::clearFilter()
{
    for (auto* t : { folderTree.get(), categoryTree.get(), authorTree.get(), tagTree.get() })
        t->clearSelectedItems();
    searchField->setText ({}, true);
}

// The filter runs again after the reload so that the table's rows come from the reloaded presets.
void ZIRKPresetComponent::reloadAndRefresh()
{
    if (processor != nullptr)
        processor->getPresetData().reloadPresetArray (false);
    applyFilter();
}

// Rebuilds the trees just when the library has flagged a change, but refreshes look, row selection
// and painting on every call.
void ZIRKPresetComponent::refreshTreeIfChanged()
{
    if (processor != nullptr && processor->getPresetData().isTreeChanged())
    {
        buildTrees();
        // Without this reset each later call would scan the preset folders on disk again.
        processor->getPresetData().clearTreeChanged();
        // A scan's take-over searched again in file order: the table keeps its sort.
        table->sortOrderChanged (processor->getPresetBrowserSortColumn(), processor->getPresetBrowserSortForward());
    }
    lookAndFeelChanged();
    repaint();
}

// Applies everything that depends on theme or size, which is why resized() calls it too. Before
// the editor is active it does nothing, and a later resize or refresh catches up.
void ZIRKPresetComponent::lookAndFeelChanged()
{
    if (! hasActiveEditor (processor))
        return;
    auto* laf = processor->getCurrentZIRKLookAndFeel();

    // The font height follows the browser's height: 653 pixels give about 15.1. The lower limit
    // keeps the height above zero while the component has no size.
    browserFont = juce::Font (laf->getRegularFont())
                      .withHeight (juce::jlimit (0.1f, 10000.0f, (float) getHeight() * 0.023076924f))
                      .withHorizontalScale (1.0f)
                      .withExtraKerningFactor (0.0f);

    // getLookAndFeel falls back to the parent's look, so the field gets its own just when the one
    // in effect differs.
    if (&searchField->getLookAndFeel() != laf)
        searchField->setLookAndFeel (laf);
    const auto fieldFont = laf->getTextEditorFont (*searchField);
    // setFont and the text colour count for text added later; the two "apply to all" calls restyle
    // what is already typed.
    searchField->setFont (fieldFont);
    searchField->applyFontToAllText (fieldFont);
    searchField->setColour (juce::TextEditor::textColourId, theme (processor, ZIRKColours::textBoxTextColourId));
    searchField->setColour (juce::TextEditor::backgroundColourId, theme (processor, ZIRKColours::textBoxBackgroundColourId));
    searchField->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xffd3d3d3));
    searchField->applyColourToAllText (theme (processor, ZIRKColours::textBoxTextColourId));
    searchField->repaint();

    // Table rows are as high as the tree headers, so header1 must have its bounds first. At a
    // browser height of 653 that is 20 pixels, with a table header of 19. The minimum of 1 covers
    // the time before the layout.
    const int row = juce::jmax (1, header1->getHeight());
    auto& box = table->getListBox();
    box.setRowHeight (row);
    // The vertical scroll step is one row, so it has to change along with the row height.
    box.getViewport()->setSingleStepSizes (20, row);
    rowHeight = (float) row;
    box.setHeaderHeight (row - 1);   // also re-insets the rows under the header
    // Called directly because unchanged bounds wouldn't trigger it, and the scroll bar's thickness
    // must still follow the plugin's height.
    table->resized();

    for (auto* t : { folderTree.get(), categoryTree.get(), authorTree.get(), tagTree.get() })
    {
        t->setColour (juce::TreeView::backgroundColourId, juce::Colour (0xd9000000));
        forEachItem (t->getRootItem(), [] (ZIRKValueTreeItem& item) { item.refreshColours(); });
    }
    // Also sets the column widths back to their share of the editor's width.
    table->lookAndFeelChanged();
    table->selectCurrentPreset();
}

// Fills just the strip above the trees: the factor 0.0858 is the same as their top edge in
// resized(), so the two must change together. The gradient's end points lie outside the strip, so
// neither end colour is reached inside it.
void ZIRKPresetComponent::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setGradientFill (juce::ColourGradient (theme (processor, ZIRKColours::panelBackgroundFromColourId),
                                             (float) near (-0.04f * w), (float) near (-0.0154f * h),
                                             theme (processor, ZIRKColours::panelBackgroundToColourId),
                                             (float) near (0.9467f * w), (float) near (1.0615f * h), false));
    g.fillRect (0, 0, getWidth(), near (0.0858f * h));
}

// Positions are fractions of the current size. At 1420 by 653, a is 160 and b is 120, so the trees
// start at 0, 160, 280 and 400 and the table at 520. The headers span 36 to 56 and the trees begin
// at 56. Headers 3 and 4 take their x from fractions of their own, which must keep matching a + b
// and a + 2 * b.
void ZIRKPresetComponent::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const int a = near (0.1127f * w), b = near (0.0845f * w);
    auto place = [&] (juce::Component& c, int x, float fy, int width, float fh) { c.setBounds (x, near (fy * h), width, near (fh * h)); };
    place (*titleLabel, near (0.0028f * w), 0.0138f, near (0.138f * w), 0.0245f);
    place (*searchCaption, near (0.1275f * w), 0.0169f, near (0.0768f * w), 0.0169f);
    place (*searchField, near (0.2084f * w), 0.0123f, near (0.4176f * w), 0.0276f);
    place (*clearButton, near (0.6373f * w), 0.0107f, near (0.0444f * w), 0.0276f);
    place (*closeButton, near (0.9507f * w), 0.0107f, near (0.0444f * w), 0.0276f);
    place (*header1, 0, 0.0551f, a, 0.0306f);
    place (*header2, a, 0.0551f, b, 0.0306f);
    place (*header3, near (0.1972f * w), 0.0551f, b, 0.0306f);
    place (*header4, near (0.2817f * w), 0.0551f, b, 0.0306f);
    place (*folderTree, 0, 0.0858f, a, 0.9142f);
    place (*categoryTree, a, 0.0858f, b, 0.9142f);
    place (*authorTree, a + b, 0.0858f, b, 0.9142f);
    place (*tagTree, a + 2 * b, 0.0858f, b, 0.9142f);
    place (*table, a + 3 * b, 0.0551f, near (0.631f * w), 0.9449f);
    // Comes last because the font and the row height are derived from the bounds just set.
    lookAndFeelChanged();
}

// The name must match the one given to the field in the constructor, otherwise typing no longer
// filters.
void ZIRKPresetComponent::textEditorTextChanged (juce::TextEditor& editor)
{
    if (editor.getName().equalsIgnoreCase ("m_searchText"))
        applyFilter();
}

// Keys that the focused child doesn't use arrive here through the listener registered in the
// constructor. Just Escape without Shift, Ctrl or Alt closes the browser, yet the result is true
// for each key, so none travels on to the parents.
bool ZIRKPresetComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto mods = key.getModifiers();
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown()
        && combo != nullptr)
        combo->closeBrowser();
    return true;
}

void ZIRKPresetComponent::buttonClicked (juce::Button* button)
{
    if (button == clearButton.get())
        clearFilter();
    else if (button == closeButton.get() && combo != nullptr)
        combo->closeBrowser();
}

//==============================================================================
ZIRKPresetComponent::PresetTableComponent::PresetTableComponent (ZIRKAudioProcessor* p, ZIRKComboPreset* c,
                                                                 ZIRKPresetComponent* b)
    : listBox ({}, nullptr), processor (p), combo (c), browser (b)
{
    // Done before the list box gets its model, so that the first row count already sees the reset
    // results.
    if (processor != nullptr)
        processor->getPresetData().resetSearchResults();
    // Runs before any column exists; setColumnWidths skips ids that the header doesn't know.
    lookAndFeelChanged();
    addAndMakeVisible (listBox);
    listBox.setModel (this);
    listBox.setOutlineThickness (1);

    // Columns are added nowhere else, so the table must be created while the editor is active;
    // otherwise it has no columns.
    if (! hasActiveEditor (processor))
        return;
    const int ew = processor->getActiveEditor()->getWidth();
    struct Column
    {
        int id;
        const char* title;
        float width;
    };
    // The order here is the order on screen, whatever the ids are: Name has id 7 but stands third.
    // Widths are shares of the editor's width, cut to whole pixels, so Name gets 272 at a width of
    // 1420. setColumnWidths repeats the shares and has to stay in step.
    const Column columns[] = { { idColumn, "ID", 0.06f },         { categoryColumn, "Category", 0.048f },
                               { nameColumn, "Name", 0.192f },    { authorColumn, "Author", 0.09f },
                               { tagColumn, "Tag", 0.09f },       { folderColumn, "Folder", 0.06f },
                               { dateColumn, "Date", 0.06f },     { ratingColumn, "Rating", 0.06f } };
    auto& header = listBox.getHeader();
    for (auto& col : columns)
        header.addColumn (col.title, col.id, (int) (col.width * (float) ew), 5, 5000);

    int column = processor->getPresetBrowserSortColumn();
    bool forwards = processor->getPresetBrowserSortForward();
    // A stored column of -1 stands for no choice yet and becomes ascending order by ID.
    if (column == -1)
    {
        column = idColumn;
        forwards = true;
    }
    // The header reports a new sort order later, through the message loop. The direct call sorts
    // now, because the row lookup below needs the final order.
    header.setSortColumnId (column, forwards);
    sortOrderChanged (column, forwards);
    header.setColumnVisible (idColumn, false);
    header.setStretchToFitActive (false);
    listBox.setMultipleSelectionEnabled (false);
    const int row = findRowOfCurrentPreset();
    if (row >= 0)
    {
        listBox.selectRow (row, false, true);
        listBox.scrollToEnsureRowIsOnscreen (row);
    }
}

ZIRKPresetComponent::PresetTableComponent::~PresetTableComponent()
{
    // The table is the model of its own member, which is destroyed after this body, so the list
    // box must stop calling back first.
    listBox.setModel (nullptr);
}

// Gives null for a row outside the results or without a processor, so a caller that gets an
// element may use the processor unchecked. The element belongs to the library: use it at once and
// copy what must last longer.
const ZIRKPresetElement* ZIRKPresetComponent::PresetTableComponent::rowElement (int row) const
{
    if (processor == nullptr)
        return nullptr;
    const auto& results = processor->getPresetData().getSearchResults();
    return juce::isPositiveAndBelow (row, results.size()) ? results.getUnchecked (row) : nullptr;
}

// The sort keys in sortOrderChanged map the same ids to the same fields; a new column needs an
// entry in both.
juce::String ZIRKPresetComponent::PresetTableComponent::getCellText (int row, int columnId) const
{
    const auto* e = rowElement (row);
    if (e == nullptr)
        return {};
    switch (columnId)
    {
        case idColumn: return e->internalID;
        case categoryColumn: return e->category;
        case nameColumn: return e->name;
        case authorColumn: return e->author;
        case tagColumn: return e->tags;
        case folderColumn: return e->folder;
        case dateColumn: return e->date;
        case ratingColumn: return juce::String (e->stars);
        default: return {};
    }
}

// Compares paths without regard to case and returns the first match, or -1 when the filter hides
// the current preset.
int ZIRKPresetComponent::PresetTableComponent::findRowOfCurrentPreset() const
{
    if (processor == nullptr)
        return -1;
    auto& library = processor->getPresetData();
    const auto path = library.getCurrentPreset().path;
    const auto& results = library.getSearchResults();
    for (int i = 0; i < results.size(); ++i)
        if (results.getUnchecked (i)->path.equalsIgnoreCase (path))
            return i;
    return -1;
}

// When the filter hides the current preset, nothing stays selected, since the old row number may
// now belong to another preset. Selecting here loads nothing: selectedRowsChanged finds the path
// unchanged.
void ZIRKPresetComponent::PresetTableComponent::selectCurrentPreset()
{
    const int row = findRowOfCurrentPreset();
    if (row >= 0)
    {
        listBox.selectRow (row, true, true);
        listBox.scrollToEnsureRowIsOnscreen (row);
    }
    else
        listBox.deselectAllRows();
    listBox.updateContent();
}

// Called by the table header as well as directly, after each search, to restore the stored order.
void ZIRKPresetComponent::PresetTableComponent::sortOrderChanged (int column, bool forwards)
{
    if (processor == nullptr)
        return;
    // Settings are written just for a real change, and not while the processor is still
    // initialising, when the stored values are merely being applied.
    if (processor->getPresetBrowserSortColumn() != column || processor->getPresetBrowserSortForward() != forwards)
    {
        processor->setPresetBrowserSort (column, forwards);
        if (processor->isInitCompleted())
            processor->writeSettingsToFileAsync();
    }

    auto& library = processor->getPresetData();
    // Column 0 is the table header's value for "not sorted", which leaves the results in search
    // order.
    if (column != 0)
    {
        auto key = [column] (const ZIRKPresetElement& e) -> juce::String
        {
            switch (column)
            {
                case idColumn: return e.internalID;
                case categoryColumn: return e.category;
                case nameColumn: return e.name;
                case authorColumn: return e.author;
                case tagColumn: return e.tags;
                case folderColumn: return e.folder;
                case dateColumn: return e.date;
                case ratingColumn: return juce::String (e.stars);
                default: return {};
            }
        };
        library.sortSearchResults (key, forwards, column != nameColumn);
    }

    const int row = findRowOfCurrentPreset();
    if (row >= 0)
    {
        listBox.selectRow (row, true, true);
        // Scrolling to five rows earlier first leaves some context above the selected row: for row
        // 40 it brings row 35 into view, then makes sure that 40 is visible too. Rows 0 to 5 are
        // selected without scrolling here.
        if (row > 5)
        {
            listBox.scrollToEnsureRowIsOnscreen (row - 5);
            listBox.scrollToEnsureRowIsOnscreen (row);
        }
    }
    listBox.updateContent();
}

int ZIRKPresetComponent::PresetTableComponent::getNumRows()
{
    return processor != nullptr ? processor->getPresetData().getSearchResults().size() : 0;
}

// Rows that aren't selected paint nothing, so the list's own background shows through.
void ZIRKPresetComponent::PresetTableComponent::paintRowBackground (juce::Graphics& g, int, int, int, bool selected)
{
    if (selected)
        g.fillAll (theme (processor, ZIRKColours::listHighlightColourId));
}

void ZIRKPresetComponent::PresetTableComponent::paintCell (juce::Graphics& g, int row, int columnId, int width, int height,
                                                           bool selected)
{
    // Just the name column varies the text colour: darker on the highlighted row, brighter
    // elsewhere.
    auto colour = textColour;
    if (columnId == nameColumn)
        colour = selected ? colour.darker (0.5f) : colour.brighter (0.5f);
    g.setColour (colour);
    if (browser != nullptr)
        g.setFont (browser->browserFont);
    g.drawText (getCellText (row, columnId), 2, 0, width - 4, height, juce::Justification::centredLeft, true);
}

// The table hands over ownership of the existing component: it must be returned, or deleted before
// something else is returned. Other columns never get a component from here, so they have nothing
// to delete.
juce::Component* ZIRKPresetComponent::PresetTableComponent::refreshComponentForCell (int row, int columnId, bool,
                                                                                    juce::Component* existing)
{
    if (columnId != ratingColumn)
        return nullptr;
    const auto* e = rowElement (row);
    if (e == nullptr)
    {
        delete existing;
        return nullptr;
    }
    const int stars = processor->getPresetData().getStars (e->path);
    // Cells are reused for other rows while scrolling, so path and stars are both replaced; a
    // stale path would tie the cell to the preset it showed before.
    if (auto* cell = dynamic_cast<ZIRKPresetStars*> (existing))
    {
        cell->setShownStars (stars);
        cell->setPath (e->path);
        return cell;
    }
    delete existing;
    return new ZIRKPresetStars (browser, e->path, stars);
}

// Opens the row menu on a right click or Ctrl click. It takes the selected row, not the clicked
// one passed in; the list box selects a row before it reports the click.
void ZIRKPresetComponent::PresetTableComponent::cellClicked (int, int, const juce::MouseEvent& e)
{
    if (! (e.mods.isRightButtonDown() || e.mods.isCtrlDown()))
        return;
    const auto* element = rowElement (listBox.getSelectedRow (0));
    if (element == nullptr)
        return;

    juce::PopupMenu menu;
    menu.setLookAndFeel (processor->getCurrentZIRKLookAndFeel());
    menu.addItem (1, "Rename preset");
    menu.addSeparator();
    menu.addItem (5, "Add tags");
    menu.addSeparator();
    // Gives the ids 10 to 14, which runMenuItem turns back into list indexes 0 to 4.
    for (int list = 1; list <= 5; ++list)
        menu.addItem (9 + list, "Add to favorites " + juce::String (list));
    menu.addItem (15, "Remove from favorites");

    const auto mouse = juce::Desktop::getMousePosition();
    // The menu answers later, when the table may be deleted and the results replaced. The safe
    // pointer then reads null, and the path is copied instead of keeping the element. A result of
    // 0 means that the menu was dismissed.
    juce::Component::SafePointer<PresetTableComponent> safeThis (this);
    const auto path = element->path;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea ({ mouse.x, mouse.y, 0, 0 }),
                        [safeThis, path] (int result)
                        {
                            if (safeThis != nullptr && result != 0)
                                safeThis->runMenuItem (result, path);
                        });
}

// Needs a processor, and a browser as well for every action, since neither pointer is checked
// here.
void ZIRKPresetComponent::PresetTableComponent::runMenuItem (int itemId, const juce::String& path)
{
    auto& library = processor->getPresetData();
    if (itemId == 1 || itemId == 5)
    {
        // Hides the theme() helper within this block.
        auto* theme = processor->getCurrentZIRKLookAndFeel();
        // The dialog edits the preset at the given path, but its text is filled from the current
        // preset. The two agree as long as the clicked row is the one that is loaded.
        const auto& current = library.getCurrentPreset();
        std::unique_ptr<juce::Component> dialog;
        juce::TextEditor* field = nullptr;
        if (itemId == 1)
        {
            auto rename = std::make_unique<ZIRKManualRenameEditor> (processor, path, browser);
            rename->getCategoryBox().setText (current.category, juce::sendNotification);
            rename->getNameField().setText (current.name, true);
            // The pointer stays valid after the move below, which transfers ownership of the
            // dialog without moving the object itself.
            field = &rename->getNameField();
            dialog = std::move (rename);
        }
        else
        {
            auto tags = std::make_unique<ZIRKManualTagsEditor> (processor, path, browser);
            tags->getTagsField().setText (current.tags, true);
            field = &tags->getTagsField();
            dialog = std::move (tags);
        }
        if (theme != nullptr && &dialog->getLookAndFeel() != theme)
            dialog->setLookAndFeel (theme);
        // The call-out box takes its size from its content, so this has to precede the launch.
        dialog->setSize (600, 60);
        dialog->setOpaque (true);
        // Restyles text already in the field, so it must follow the setText calls above.
        if (theme != nullptr)
            field->applyFontToAllText (theme->getTextEditorFont (*field));
        field->moveCaretToEnd();
        // The box takes ownership of the dialog and deletes it on closing. The browser is its
        // parent, so the target area is given in the browser's own coordinates.
        juce::CallOutBox::launchAsynchronously (std::move (dialog), browser->getLocalBounds(), browser);
    }
    else if (itemId >= 10 && itemId <= 14)
    {
        // Item 12 reads "Add to favorites 3" and arrives as list index 2.
        library.addToFavorites (path, itemId - 10);
        browser->getFolderTree().repaint();
    }
    else if (itemId == 15)
    {
        library.removeFromFavorites (path);
        browser->getFolderTree().repaint();
    }
}

// Nothing needs loading here: the first click has already selected the row, and that loads the
// preset.
void ZIRKPresetComponent::PresetTableComponent::cellDoubleClicked (int, int, const juce::MouseEvent&)
{
    if (combo != nullptr)
        combo->closeBrowser();
}

// Loads the newly selected preset. With nothing selected the row is -1 and no element is found. If
// the path is already current it stops, so that reselecting after a search or sort doesn't reload
// the preset and lose the sound being edited.
void ZIRKPresetComponent::PresetTableComponent::selectedRowsChanged (int lastRowSelected)
{
    const auto* e = rowElement (lastRowSelected);
    if (e == nullptr)
        return;
    auto& library = processor->getPresetData();
    if (e->path.equalsIgnoreCase (library.getCurrentPreset().path))
        return;
    // The row number depends on filter and sort, so the element's own list index is what
    // identifies the program.
    processor->setCurrentProgram (e->listIndex);
    if (combo != nullptr)
    {
        // Read after the program change, so that the box shows the new preset; no notification is
        // sent for the text.
        const auto& current = library.getCurrentPreset();
        combo->setText (current.category + " " + current.name, juce::dontSendNotification);
    }
}

// The path follows the word "table" and a blank, as in "table /p/lead". With no selection the
// first row is used, and with no results just the prefix remains.
juce::var ZIRKPresetComponent::PresetTableComponent::getDragSourceDescription (const juce::SparseSet<int>& selectedRows)
{
    const auto* e = rowElement (selectedRows.isEmpty() ? 0 : selectedRows[0]);
    return "table " + (e != nullptr ? e->path : juce::String());
}

// Without an active editor the widths stay as they are.
void ZIRKPresetComponent::PresetTableComponent::setColumnWidths()
{
    if (! hasActiveEditor (processor))
        return;
    const int ew = processor->getActiveEditor()->getWidth();
    auto& header = listBox.getHeader();
    const std::pair<int, float> widths[] = { { idColumn, 0.06f },     { categoryColumn, 0.048f }, { nameColumn, 0.192f },
                                             { authorColumn, 0.09f }, { tagColumn, 0.09f },       { folderColumn, 0.06f },
                                             { dateColumn, 0.06f },   { ratingColumn, 0.06f } };
    // Passing false to the lookup includes hidden columns, so the ID column gets its width too; a
    // column not yet added is skipped.
    for (auto& [id, f] : widths)
        if (header.getIndexOfColumnId (id, false) >= 0)
            header.setColumnWidth (id, (int) (f * (float) ew));
}

void ZIRKPresetComponent::PresetTableComponent::lookAndFeelChanged()
{
    // Kept in a member so that paintCell needn't ask the theme for each cell.
    textColour = theme (processor, ZIRKColours::textBoxTextColourId);
    listBox.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xd9000000));
    listBox.setColour (juce::ListBox::outlineColourId, juce::Colour (0xff808080));
    listBox.setColour (juce::ListBox::textColourId, textColour);
    setColumnWidths();
}

void ZIRKPresetComponent::PresetTableComponent::resized()
{
    listBox.setBounds (getLocalBounds());
    // The scroll bar is 10 pixels at a plugin height of 820 and scales with it: 1230 gives 15 and
    // 410 gives 5. The minimum of 1 catches heights so small that the result is cut to 0.
    int thickness = 10;
    if (processor != nullptr)
        thickness = (int) (10.0f * (float) processor->getPluginHeight() / 820.0f);
    listBox.getViewport()->setScrollBarThickness (juce::jmax (1, thickness));
}
