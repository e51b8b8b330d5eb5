/*
 * Couples the filter widgets to the processor's preset library, which holds both the filter lists
 * and the search results. The browser gathers the filter and starts the search; the nested table
 * reads the results by row and turns a selection into a program change. The browser owns the
 * table, which points back to it for the font, the folder tree and the dialogs' parent. Processor
 * and preset box are plain pointers that must outlive the browser.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "nebulor/editor/presets/ZIRKValueTreeItem.h"

class ZIRKAudioProcessor;
class ZIRKComboPreset;
// A unique_ptr to this incomplete type works here because the browser's constructor and destructor
// are defined in the .cpp file.
class ZIRKPresetTreeHeader;
class ZIRKPresetStars;
struct ZIRKPresetElement;

// The preset browser that the header's preset box opens over the editor: a search field, four
// filter trees (folders with favourites and program-change banks, categories, authors, tags)
// and the table of matching presets, which sorts, loads, rates, renames and tags them.
class ZIRKPresetComponent : public juce::Component,
                            public juce::TextEditor::Listener,
                            public juce::KeyListener,
                            public juce::Button::Listener
{
public:
    // The table on the right: the library's search results in sortable columns.
    class PresetTableComponent : public juce::Component,
                                 public juce::TableListBoxModel
    {
    public:
        // Ids start at 1 because the table header reserves 0 for "no column". The sort column is
        // handed to the processor's settings by id, so renumbering would change what a stored sort
        // means. The order on screen is set in the table's constructor.
        enum Columns
        {
            idColumn = 1,
            categoryColumn = 2,
            authorColumn = 3,
            tagColumn = 4,
            folderColumn = 5,
            dateColumn = 6,
            nameColumn = 7,
            ratingColumn = 8
        };

        PresetTableComponent (ZIRKAudioProcessor* processor, ZIRKComboPreset* combo, ZIRKPresetComponent* browser);
        ~PresetTableComponent() override;

        juce::String getCellText (int row, int columnId) const;
        void selectCurrentPreset();
        // The browser sets row height, header height and scroll step through this.
        juce::TableListBox& getListBox() noexcept { return listBox; }

        void lookAndFeelChanged() override;
        void resized() override;
        int getNumRows() override;
        void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
        void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;
        juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;
        void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
        void cellDoubleClicked (int row, int columnId, const juce::MouseEvent&) override;
        void sortOrderChanged (int newSortColumnId, bool isForwards) override;
        void selectedRowsChanged (int lastRowSelected) override;
        juce::var getDragSourceDescription (const juce::SparseSet<int>& selectedRows) override;

        // The row menu's actions (ids as in the menu) for a preset path.
        void runMenuItem (int itemId, const juce::String& path);

    private:
        // Borrowed from the library, null when there is no such row.
        const ZIRKPresetElement* rowElement (int row) const;
        int findRowOfCurrentPreset() const;
        void setColumnWidths();

        // Created without a model; the constructor body attaches the table as the model once the
        // theme colours are set.
        juce::TableListBox listBox;
        juce::Colour textColour;
        // May be null, in which case the table reports no rows.
        ZIRKAudioProcessor* processor;
        ZIRKComboPreset* combo;
        // Painting accepts null here, whereas the row menu's actions need the browser.
        ZIRKPresetComponent* browser;
    };

    ZIRKPresetComponent (ZIRKAudioProcessor* processor, ZIRKComboPreset* combo);
    ~ZIRKPresetComponent() override;

    void applyFilter();
    void buildTrees();
    void clearFilter();
    void reloadAndRefresh();
    void refreshTreeIfChanged();

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    // This two-argument form from KeyListener would hide the component's own keyPressed, hence the
    // using line below.
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;
    void buttonClicked (juce::Button* button) override;

    // The search words of a search text: split at blank, comma and "#", quoted stretches kept
    // whole with their quotes, each word once (ignoring case).
    static juce::StringArray splitSearchText (const juce::String& text);

    ZIRKAudioProcessor* getProcessor() const noexcept { return processor; }
    ZIRKComboPreset* getComboPreset() const noexcept { return combo; }
    // The references returned here and below stay valid until the browser's destructor runs.
    PresetTableComponent& getTable() noexcept { return *table; }
    juce::TextEditor& getSearchField() noexcept { return *searchField; }
    juce::TreeView& getFolderTree() noexcept { return *folderTree; }
    juce::TreeView& getCategoryTree() noexcept { return *categoryTree; }
    juce::TreeView& getAuthorTree() noexcept { return *authorTree; }
    juce::TreeView& getTagTree() noexcept { return *tagTree; }

    // Holds a placeholder until lookAndFeelChanged runs with an active editor; from then on it
    // equals the height of the first tree header.
    float rowHeight = 50.0f;
    // Public because the table's paintCell reads it.
    juce::Font browserFont;

private:
    void fillFilterList (juce::TreeView& tree, juce::StringArray& list, bool codeOnly);
    static void restoreSelection (juce::TreeView& tree, const juce::StringArray& names);
    static juce::StringArray selectedNames (juce::TreeView& tree);

    ZIRKAudioProcessor* processor;
    ZIRKComboPreset* combo;
    // Declared ahead of the tree views, which merely point to them, so that members are destroyed
    // in the right order: views first, then items.
    ZIRKValueTreeItem folderRoot, categoryRoot, authorRoot, tagRoot;
    std::unique_ptr<PresetTableComponent> table;
    std::unique_ptr<juce::TextEditor> searchField;
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::TextButton> clearButton, closeButton;
    std::unique_ptr<juce::Label> searchCaption;
    std::unique_ptr<juce::TreeView> folderTree, categoryTree, authorTree, tagTree;
    std::unique_ptr<ZIRKPresetTreeHeader> header1, header2, header3, header4;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKPresetComponent)
};
