#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZIRKAudioProcessor;
class ZIRKPresetComponent;
class ZIRKFileChooser;

// One row of the preset browser's trees: shows a node ("name", "id") of the value tree the
// browser builds, filters the table by its selection, edits favourites and the program-change
// banks, takes dropped presets and tags the current preset.
class ZIRKValueTreeItem : public juce::TreeViewItem,
                          public juce::ValueTree::Listener
{
public:
    ZIRKValueTreeItem (const juce::ValueTree& node, ZIRKAudioProcessor* processor, ZIRKPresetComponent* browser);
    ~ZIRKValueTreeItem() override;

    void setTree (const juce::ValueTree& node);
    void refreshSubItems();
    juce::String getNodeId() const { return tree["id"].toString(); }
    juce::String getNodeName() const { return tree["name"].toString(); }
    void refreshColours();
    // The colour the row's text is drawn in, and the text, for the row's kind.
    juce::Colour getRowTextColour() const;
    juce::String getRowText() const;

    bool mightContainSubItems() override { return tree.getNumChildren() > 0; }
    juce::String getUniqueName() const override { return getNodeName(); }
    void itemOpennessChanged (bool isNowOpen) override;
    int getItemHeight() const override;
    bool canBeSelected() const override { return getNodeId() != "root"; }
    void paintItem (juce::Graphics& g, int width, int height) override;
    void itemClicked (const juce::MouseEvent& e) override;
    void itemDoubleClicked (const juce::MouseEvent& e) override;
    void itemSelectionChanged (bool isNowSelected) override;
    juce::var getDragSourceDescription() override;
    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details) override;
    void itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex) override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { repaintItem(); }
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override { childrenChanged (parent); }
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) override { childrenChanged (parent); }
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override { childrenChanged (parent); }

    // The context menu's one entry for this kind, empty when it has none; and its action.
    juce::String getMenuEntry() const;
    void runMenuAction();
    // The drop of a dragged description (a table row or a bank entry) at an insert index.
    void dropDescription (const juce::String& description, int insertIndex);

private:
    void childrenChanged (juce::ValueTree& parent);
    int getPositionInParent() const;
    static int bankOf (const juce::String& id);

    juce::ValueTree tree;
    ZIRKAudioProcessor* processor;
    ZIRKPresetComponent* browser;
    juce::Colour textColour { 0xffe2e2e2 };
    std::unique_ptr<ZIRKFileChooser> fileChooser;
    // Menu callbacks check it: the browser may rebuild its trees while a menu is open.
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (ZIRKValueTreeItem)
};
