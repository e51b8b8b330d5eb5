#pragma once

#include <atomic>

#include <juce_gui_extra/juce_gui_extra.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKConcertinaPanel;
class ZIRKKeyboardComponent;
class ZIRKTabbedComponent;
class CZIRKWaveTable;
class ZIRKLogoComponent;
class ZIRKSidePanelComponent;
class ZIRKSidePanelHeader;
class ZIRKWaveTableEditorComponent;
class ZIRKPresetComponent;

// Fills the editor: builds and lays out every top-level panel, carries the modulation side
// panel, recolours the tab bar with the theme, switches tabs by wheel, gives the wavetable
// editor its shortcuts, offers the zoom menu and refreshes the panels after presets, undo or
// settings changed. It is the drag-and-drop container of the whole editor.
class ZIRKNebulorComponent : public juce::Component,
                             public juce::DragAndDropContainer,
                             public juce::KeyListener
{
public:
    ZIRKNebulorComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    ~ZIRKNebulorComponent() override;

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;
    using juce::Component::keyStateChanged;

    void updateAll();
    // The "Set Zoom" menu (the logo opens it); the chosen size is applied and stored.
    void showZoomMenu();
    // The zoom menu's result: stores the size, writes the settings and resizes the editor.
    void applyZoomMenuResult (int result);
    void reinitialiseUI();
    void updateHeaderPresetText();
    void updateMatrixDisplays();

    juce::Component* getEditorTab() const;
    ZIRKWaveTableEditorComponent* getWaveTableEditor() const;
    ZIRKAudioProcessor* getProcessor() const noexcept { return processor; }
    ZIRKSidePanelComponent* getSidePanelContent() const noexcept { return sidePanelContent.get(); }
    ZIRKSidePanelHeader* getSidePanelHeader() const noexcept { return sidePanelHeader.get(); }
    ZIRKTabbedComponent* getTabbedComponent() const noexcept { return tabbedComponent.get(); }
    ZIRKKeyboardComponent* getKeyboardComponent() const noexcept { return keyboardComponent.get(); }
    ZIRKConcertinaPanel* getInnerConcertina() const noexcept { return innerConcertina.get(); }
    ZIRKConcertinaPanel* getOuterConcertina() const noexcept { return outerConcertina.get(); }
    // The preset browser while the preset box has placed it over the editor.
    ZIRKPresetComponent* getOpenPresetBrowser() const noexcept { return openPresetBrowser; }
    void setOpenPresetBrowser (ZIRKPresetComponent* browser) noexcept { openPresetBrowser = browser; }
    juce::SidePanel* getSidePanel() const noexcept { return sidePanel.get(); }
    juce::Component* getMasterVoicingComponent() const noexcept { return masterVoicingComponent.get(); }
    juce::Component* getHeaderComponent() const noexcept { return headerComponent.get(); }
    ZIRKLogoComponent* getLogoComponent() const noexcept { return logoComponent.get(); }
    juce::Component* getGeneratorsComponent() const noexcept { return generatorsComponent.get(); }

    bool isSidePanelVisible() const;
    juce::TabbedComponent* getMainTabs() const noexcept;
    // Tab bars inside pages: 0 and 1 the LFO MSEG ENV page's, 2 the FX page's, 3 the ARP page's;
    // null while that page is not built.
    juce::TabbedButtonBar* getInnerTabBar (int which) const;

    bool isTabAreaMaximized() const;
    void maximizeTabArea();
    void restoreTabArea();

    void enterResizeSnapshot();
    void leaveResizeSnapshot();
    bool isInSnapshotMode() const noexcept { return snapshotMode; }

    // The bank the wavetable shortcuts edit: the wavetable editor's.
    int getEditedBank() const;
    // One wavetable shortcut's table edit on a table; true when the key is a table-edit key.
    static bool applyTableEditKey (CZIRKWaveTable& table, const juce::KeyPress& key);

    std::atomic<bool> initCompleted { false };

private:
    void runTableEdit (const juce::KeyPress& key);
    // The position commands the position strip's menu names keys for; true when the key was one.
    bool runPositionShortcut (const juce::KeyPress& key);

    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    std::unique_ptr<ZIRKSidePanelComponent> sidePanelContent;
    std::unique_ptr<juce::Component> generatorsComponent;
    std::unique_ptr<ZIRKTabbedComponent> tabbedComponent;
    std::unique_ptr<ZIRKConcertinaPanel> innerConcertina;
    std::unique_ptr<ZIRKSidePanelHeader> sidePanelHeader;
    std::unique_ptr<ZIRKKeyboardComponent> keyboardComponent;
    juce::int64 lastWheelTime = 0;
    juce::Point<int> lastDisplayPosition { -1, -1 };
    bool snapshotMode = false;
    juce::Image snapshotImage;
    std::unique_ptr<juce::Component> masterVoicingComponent;
    std::unique_ptr<juce::Component> headerComponent;
    std::unique_ptr<ZIRKConcertinaPanel> outerConcertina;
    ZIRKPresetComponent* openPresetBrowser = nullptr;
    std::unique_ptr<ZIRKLogoComponent> logoComponent;
    std::unique_ptr<juce::SidePanel> sidePanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKNebulorComponent)
};
