// The PRESET tab: the current preset's header fields and the user settings, each taking effect
// at once and kept in the settings file.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../patch/PatchTestSupport.h"
#include "EditorShellSupport.h"
#include "nebulor/editor/shell/ZIRKFileChooser.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/presets/ZIRKPresetEditorComponent.h"
#include "nebulor/editor/shell/ZIRKTabbedComponent.h"

namespace
{
// Each test gets its own processor and editor with the PRESET tab open. Tests drive controls
// through child() and type(), then compare what the processor or record() holds.
struct PresetTabRig : public ::testing::Test
{
    void SetUp() override
    {
        p = patchtest::makeProcessor();
        editor.reset (dynamic_cast<ZIRKAudioProcessorEditor*> (p->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        // The timer callback is called by hand instead of waiting for real ticks. Because of <=,
        // it runs warmUpTickCount + 1 times, one tick past the warm-up.
        for (int i = 0; i <= ZIRKAudioProcessorEditor::warmUpTickCount; ++i)
            editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
        auto* tabs = editor->getMainComponent()->getTabbedComponent();
        tabs->setCurrentTabIndex (ZIRKTabbedComponent::presetPage);
        page = dynamic_cast<ZIRKPresetEditorComponent*> (tabs->getBuiltPage (ZIRKTabbedComponent::presetPage));
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use page
        // without checking it.
        ASSERT_NE (page, nullptr);
        screenAnchor.setSize (4, 4);
        editortest::putOnScreen (screenAnchor);
    }

    void TearDown() override
    {
        // JUCE requires an editor to be deleted before its processor. After reopened() both
        // pointers are already null and these resets do nothing.
        editor.reset();
        p.reset();
    }

    template <typename T>
    T& child (const char* name)
    {
        // A control of another type than T gives null just as a missing name does, so the failure
        // message carries the name looked for.
        auto* c = dynamic_cast<T*> (ZIRKAudioProcessorEditor::findDescendantByName (page, name));
        EXPECT_NE (c, nullptr) << name;
        return *c;
    }

    // Gives the live record, not a copy. Writing to it directly does not tell the page, so such a
    // write needs updateAll() before the controls are read.
    ZIRKPresetElement& record() { return p->getPresetData().getCurrentPreset(); }

    void type (const char* field, const juce::String& text)
    {
        // With true, JUCE posts the text change as a message, so the handler has not run when
        // setText returns. The pump lets it arrive before the caller checks the result.
        child<juce::TextEditor> (field).setText (text, true);
        editortest::pump (20);
    }

    // What a new instance reads from the settings file.
    std::unique_ptr<ZIRKAudioProcessor> reopened()
    {
        // The old instance is gone before the new one is made, while home still holds the settings
        // file. Afterwards p and editor are null and page is stale, so a test may use only the
        // returned processor: child(), type() and record() no longer work.
        editor.reset();
        p.reset();
        return patchtest::makeProcessor();
    }

    // Declared first so that it is destroyed last: the temporary home must outlast the processor
    // and editor that use it.
    patchtest::ScopedHome home;
    std::unique_ptr<ZIRKAudioProcessor> p;
    std::unique_ptr<ZIRKAudioProcessorEditor> editor;
    // Not owned. It is valid only as long as editor lives.
    ZIRKPresetEditorComponent* page = nullptr;
    juce::Component screenAnchor;
};
} // namespace

TEST_F (PresetTabRig, CategoryBoxShowsTheRecordsCodeAndStoresTwoLetters)
{
    auto& box = child<juce::ComboBox> ("c_presetCategoryCombo");
    // An empty code selects the first item, a lower-case "sy" finds item 23, and the unknown "XX"
    // is shown as it stands with index -1, JUCE's value for no selected item.
    const struct
    {
        const char* stored;
        const char* shown;
        int selected;
    } shows[] = { { "", "AR Arpeggio ", 0 }, { "sy", "SY Synth", 23 }, { "XX", "XX", -1 } };
    for (auto& s : shows)
    {
        record().category = s.stored;
        page->updateAll();
        EXPECT_EQ (box.getSelectedItemIndex(), s.selected) << s.stored;
        EXPECT_EQ (box.getText(), s.shown) << s.stored;
    }

    for (auto [index, code] : { std::pair<int, const char*> { 24, "SQ" }, { 0, "AR" } })
    {
        // The synchronous notification runs the box's handler inside this call, so the record can
        // be read on the next line without pumping.
        box.setSelectedItemIndex (index, juce::sendNotificationSync);
        EXPECT_EQ (record().category, code);
    }
}

TEST_F (PresetTabRig, NameEditsForgetTheFileOtherFieldsKeepIt)
{
    record().path = "/somewhere/PD Warm.znp";
    type ("c_presetAuthor", "Ann");
    type ("c_presetTag", "pad, warm");
    type ("c_presetComments", "slow");
    EXPECT_EQ (record().author, "Ann");
    EXPECT_EQ (record().tags, "pad, warm");
    EXPECT_EQ (record().comments, "slow");
    EXPECT_EQ (record().path, "/somewhere/PD Warm.znp");
    // The name is edited last because it empties the path. Done earlier, it would make the check
    // that the other fields keep the path fail.
    type ("c_presetName", "Cold");
    EXPECT_EQ (record().name, "Cold");
    EXPECT_TRUE (record().path.isEmpty());

    child<juce::Slider> ("c_presetBendRange").setValue (24.0, juce::sendNotificationSync);
    EXPECT_EQ (record().mpeBendRange, 24);
    // triggerClick only posts the click, so the pump must come before the check. The slider above
    // notifies synchronously and needs none.
    child<juce::ToggleButton> ("c_presetMPE").triggerClick();
    editortest::pump (20);
    EXPECT_TRUE (record().mpePreset);
}

TEST_F (PresetTabRig, KeyboardMappingResetsAndIsKept)
{
    type ("c_midiKeyboardLayoutString", "qwertyuiop");
    EXPECT_EQ (p->getMidiKeyboardCharLayout(), "qwertyuiop");
    child<juce::Slider> ("c_midiKeyboardBaseOctave").setValue (-2.0, juce::sendNotificationSync);
    EXPECT_EQ (p->getMidiKeyboardBaseOctave(), -2);

    child<juce::Button> ("c_midiKeyboardReset").triggerClick();
    editortest::pump (50);
    EXPECT_EQ (p->getMidiKeyboardCharLayout(), ZIRKPresetEditorComponent::defaultKeyLayout);
    EXPECT_EQ (p->getMidiKeyboardBaseOctave(), 2);
    EXPECT_EQ (child<juce::TextEditor> ("c_midiKeyboardLayoutString").getText(), ZIRKPresetEditorComponent::defaultKeyLayout);

    // The octave was -2 before the reset, so reading 2 from a new instance shows that the reset
    // value was stored and not the earlier edit.
    auto again = reopened();
    EXPECT_EQ (again->getMidiKeyboardCharLayout(), ZIRKPresetEditorComponent::defaultKeyLayout);
    EXPECT_EQ (again->getMidiKeyboardBaseOctave(), 2);
}

TEST_F (PresetTabRig, ChoosersChangeSettingsOnlyWhenSomethingWasChosen)
{
    const auto folderA = home.root.getChildFile ("A"), folderB = home.root.getChildFile ("B");
    folderA.createDirectory();
    folderB.createDirectory();
    // Several preset roots are held in one setting, joined by semicolons. Starting with two lets
    // the later choice show that the list is replaced, not extended.
    p->setRootFolders (folderA.getFullPathName() + ";" + folderB.getFullPathName(), {}, {});
    const auto tun = home.root.getChildFile ("just.tun");
    tun.replaceWithText ("[Tuning]\nnote 0=0\n");

    auto choose = [&] (const char* button, juce::Array<juce::File> answer)
    {
        // The answerer stands in for the dialog only until the lambda ends. The click is delivered
        // during the pump, so both must happen while it is in scope. An empty array means the
        // dialog was dismissed.
        ZIRKFileChooser::ScopedAnswerer a ([answer] (const ZIRKFileChooser::Request&) { return answer; });
        child<juce::Button> (button).triggerClick();
        editortest::pump (60);
    };

    // Dismissed: nothing changes.
    choose ("c_folderSelect", {});
    EXPECT_EQ (p->getPresetRootFolderSetting(), folderA.getFullPathName() + ";" + folderB.getFullPathName());
    // A tuning is set first so that the dismissed dialog after it has something to lose.
    choose ("c_tuningSelect", { tun });
    EXPECT_EQ (p->getUserTuningFile(), tun.getFullPathName());
    choose ("c_tuningSelect", {});
    EXPECT_EQ (p->getUserTuningFile(), tun.getFullPathName()) << "a dismissed dialog cleared the tuning";
    child<juce::Button> ("c_tuningRemove").triggerClick();
    editortest::pump (20);
    EXPECT_TRUE (p->getUserTuningFile().isEmpty());

    // A chosen preset folder replaces the whole list and says so.
    choose ("c_folderSelect", { folderB });
    EXPECT_EQ (p->getPresetRootFolderSetting(), folderB.getFullPathName());
    EXPECT_EQ (child<juce::TextEditor> ("c_presetFolder").getText(), folderB.getFullPathName());
    bool alertShown = false;
    // Counting down keeps the remaining indices valid if closing a box removes it from the list of
    // windows.
    for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
        if (auto* box = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
        {
            alertShown = box->getDescription().contains ("Preset root folder changed and user presets are reloaded.");
            box->exitModalState (0);
        }
    EXPECT_TRUE (alertShown);
    // Folder A goes to the wavetables and B to the presets, so the checks after reopening would
    // also notice the two settings being swapped.
    choose ("c_folderWTSelect", { folderA });
    EXPECT_EQ (p->getWavetableRootFolder(), folderA.getFullPathName());

    auto again = reopened();
    EXPECT_EQ (again->getPresetRootFolderSetting(), folderB.getFullPathName());
    EXPECT_EQ (again->getWavetableRootFolder(), folderA.getFullPathName());
}

TEST_F (PresetTabRig, SettingsListsTakeEffectAndDefaultSizeResizes)
{
    child<juce::ComboBox> ("c_uiThemeCombo").setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (p->getSkinIndex(), 2);
    // Compares addresses: the editor must use the processor's own theme object. The cast gives
    // both sides the same base type.
    EXPECT_EQ (&editor->getLookAndFeel(), static_cast<juce::LookAndFeel*> (p->getTheme (2)));
    child<juce::ComboBox> ("c_WTmode").setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (p->getWTmode(), 1);
    child<juce::ComboBox> ("c_MPEmode").setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (p->getMPEMode(), 2);
    child<juce::ComboBox> ("c_permaLink").setSelectedItemIndex (3, juce::sendNotificationSync);
    EXPECT_EQ (p->getModWheelPermaLink(), 3);

    // Three quarters of the default size (1420 x 0.75 = 1065, 820 x 0.75 = 615), so the button has
    // to change both width and height.
    editor->setSize (1065, 615);
    child<juce::Button> ("c_defaultSize").triggerClick();
    editortest::pump (20);
    EXPECT_EQ (editor->getWidth(), 1420);
    EXPECT_EQ (editor->getHeight(), 820);
    EXPECT_EQ (child<juce::TextEditor> ("c_pluginWidth").getText(), "1420");

    auto again = reopened();
    EXPECT_EQ (again->getSkinIndex(), 2);
    EXPECT_EQ (again->getMPEMode(), 2);
    EXPECT_EQ (again->getModWheelPermaLink(), 3);
}

// With NEBULOR_EDITOR_PICTURES naming a folder: the PRESET tab in each theme.
TEST_F (PresetTabRig, PicturesOfThePresetTab)
{
    const auto pictures = juce::SystemStats::getEnvironmentVariable ("NEBULOR_EDITOR_PICTURES", {});
    if (pictures.isEmpty())
        GTEST_SKIP() << "NEBULOR_EDITOR_PICTURES not set";
    record().name = "Warm Pad";
    record().category = "PD";
    record().author = "Ann";
    record().tags = "soft wide";
    for (int skin = 0; skin < p->getNumThemes(); ++skin)
    {
        editor->setActiveLookAndFeel (skin);
        editor->getMainComponent()->updateAll();
        editortest::pump (50);
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        juce::FileOutputStream out (juce::File (pictures).getChildFile ("preset-tab-" + juce::String (skin) + ".png"));
        // JUCE opens an existing file for appending. Going back to the start and truncating
        // replaces a picture left by an earlier run.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
        EXPECT_GT (image.getWidth(), 0);
    }
}

namespace
{
// Paints into an image and keeps the glyphs drawn, in order.
struct GlyphRecorder : juce::LowLevelGraphicsSoftwareRenderer
{
    // Draws as the software renderer does, and notes fonts and glyphs on the way.
    explicit GlyphRecorder (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}
    void setFont (const juce::Font& f) override
    {
        // Only the last font set is kept, and drawsWhole looks up the expected glyphs in it. The
        // painted text must therefore use a single typeface.
        font = f;
        juce::LowLevelGraphicsSoftwareRenderer::setFont (f);
    }
    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        glyphs.push_back (glyph);
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, t);
    }
    juce::Font font;
    std::vector<int> glyphs;
};

// The glyphs of the text's visible characters in the font's typeface.
std::vector<int> glyphsOf (const juce::String& text, const juce::Font& font)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    font.getGlyphPositions (text, glyphs, offsets);
    std::vector<int> shown;
    // Character i is paired with glyph i. Whitespace is left out because JUCE does not draw glyphs
    // for it: "Bend Range" has ten characters but yields nine glyphs.
    for (int i = 0; i < text.length() && i < glyphs.size(); ++i)
        if (! juce::CharacterFunctions::isWhitespace (text[i]))
            shown.push_back (glyphs[i]);
    return shown;
}

// Whether painting draws every character of text, none cut off or replaced by an ellipsis.
template <typename Paint>
bool drawsWhole (const juce::String& text, juce::Component& c, Paint paint)
{
    // The image needs a width and height above zero, which collect checks before listing a
    // component.
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    GlyphRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        paint (g);
    }
    // The whole sequences must match. "Warm" shortened to "Wa" and an ellipsis gives three glyphs
    // against four and fails, as would any extra text.
    return recorder.glyphs == glyphsOf (text, recorder.font);
}
} // namespace

// Every caption, field and text button of the open editor (the PRESET tab and the panels beside
// it) shows its whole text in every theme. Combo boxes show the start of longer item texts.
TEST_F (PresetTabRig, EveryLabelAndButtonTextIsDrawnWholeInEveryTheme)
{
    for (int skin = 0; skin < p->getNumThemes(); ++skin)
    {
        editor->setActiveLookAndFeel (skin);
        editor->getMainComponent()->updateAll();
        editortest::pump (20);
        std::vector<juce::Label*> labels;
        std::vector<juce::TextButton*> buttons;
        // A std::function, since the lambda has to call itself by name to walk the tree.
        std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
            {
                if (child->isVisible() && child->getWidth() > 0 && child->getHeight() > 0)
                {
                    // The parent c is tested so that the label inside a combo box is passed over.
                    if (auto* label = dynamic_cast<juce::Label*> (child);
                        label != nullptr && label->getText().trim().isNotEmpty() && dynamic_cast<juce::ComboBox*> (&c) == nullptr)
                        labels.push_back (label);
                    if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText().trim().isNotEmpty())
                        buttons.push_back (button);
                }
                // Outside the visibility check, so the walk also goes below hidden children.
                // isVisible tells only of the component's own flag.
                collect (*child);
            }
        };
        collect (*page);
        // Counting on the page alone first makes sure the walk finds its controls; with empty
        // lists the loops below would pass without checking anything. The lists are then refilled
        // from the whole main component.
        ASSERT_GT (labels.size(), 20u) << "the PRESET tab's captions and fields";
        ASSERT_GT (buttons.size(), 10u) << "the PRESET tab's buttons";
        labels.clear();
        buttons.clear();
        collect (*editor->getMainComponent());
        for (auto* label : labels)
        {
            auto* theme = dynamic_cast<ZIRKLookAndFeel*> (&label->getLookAndFeel());
            ASSERT_NE (theme, nullptr);
            // For example, a border of 5 on each side leaves nothing of a label 8 wide.
            if (theme->getLabelBorderSize (*label).subtractedFrom (label->getLocalBounds()).isEmpty())
                continue; // a sliver of a label that shows no text at all
            // The expected text is what the theme says it draws, which can differ from the label's
            // own text.
            const auto text = theme->getLabelTextAsDrawn (*label);
            EXPECT_TRUE (drawsWhole (text, *label, [&] (juce::Graphics& g) { theme->drawLabel (g, *label); }))
                << "skin " << skin << ": " << text;
        }
        for (auto* button : buttons)
        {
            auto* theme = dynamic_cast<ZIRKLookAndFeel*> (&button->getLookAndFeel());
            ASSERT_NE (theme, nullptr);
            const auto text = button->getButtonText();
            // The two false arguments paint the button neither highlighted nor pressed.
            EXPECT_TRUE (drawsWhole (text, *button, [&] (juce::Graphics& g) { theme->drawButtonText (g, *button, false, false); }))
                << "skin " << skin << ": button " << text;
        }
    }
}
