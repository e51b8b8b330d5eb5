// Every caption of every page, in every theme and font size, at 100 % and 200 %: its text as
// drawn lies inside its own box, inside every parent that clips it, clear of the next caption's
// text by a gap, and not under a control drawn after it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EditorShellSupport.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKTabbedComponent.h"

namespace
{
// The label is only pointed to and belongs to the editor. captions() is therefore called again
// after each change of page, theme, font or size.
struct Caption
{
    juce::Label* label = nullptr;
    juce::String text;
    juce::Rectangle<float> textArea; // in the editor's coordinates
};

// Needs both visibility and a real size at each level, as a parent of zero width or height shows
// nothing. The root itself is not tested.
bool visibleUpTo (const juce::Component& c, const juce::Component& root)
{
    for (auto* p = &c; p != nullptr && p != &root; p = p->getParentComponent())
        if (! p->isVisible() || p->getWidth() <= 0 || p->getHeight() <= 0)
            return false;
    return true;
}

// Where the text of a label is drawn, in its own coordinates.
juce::Rectangle<float> drawnTextArea (juce::Label& label, ZIRKLookAndFeel& theme, const juce::String& text)
{
    // The width is the font's natural one, not limited to the box, so a text that is too long
    // stands out. The height is capped at the box, so text that is too tall is not reported.
    const auto font = theme.getLabelFont (label);
    const auto area = theme.getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()).toFloat();
    float width = 0.0f;
    int lines = 0;
    for (auto& line : juce::StringArray::fromLines (text))
    {
        width = juce::jmax (width, font.getStringWidthFloat (line));
        ++lines;
    }
    const float height = juce::jmin (area.getHeight(), font.getHeight() * (float) juce::jmax (1, lines));
    // With a box 100 wide and a text of 60, centred text starts at 20 and right-aligned text at
    // 40; anything else starts at the left edge. Vertically the text is taken as centred whatever
    // the flags say.
    const auto justification = label.getJustificationType();
    float x = area.getX();
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        x = area.getCentreX() - width / 2.0f;
    else if (justification.testFlags (juce::Justification::right))
        x = area.getRight() - width;
    return { x, area.getCentreY() - height / 2.0f, width, height };
}

// Controls that cover what lies under their box (a knob's box is mostly see-through).
bool isControl (const juce::Component& c)
{
    return dynamic_cast<const juce::ComboBox*> (&c) != nullptr || dynamic_cast<const juce::TextButton*> (&c) != nullptr
           || dynamic_cast<const juce::TextEditor*> (&c) != nullptr;
}

// The modulation sources' side panel lies beyond the window's edge until it slides in.
bool inHiddenSidePanel (const juce::Component& c)
{
    // The nearest side panel above the component decides. The visibility flags alone would not
    // tell, as they say nothing about a panel's position.
    for (auto* p = c.getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (auto* panel = dynamic_cast<const juce::SidePanel*> (p))
            return ! panel->isPanelShowing();
    return false;
}

// Line breaks become spaces, so that each fault stays on one line of the test log.
std::string describe (const Caption& c)
{
    return (c.text.replace ("\n", " ") + " [" + c.label->getName() + " in "
            + (c.label->getParentComponent() != nullptr ? c.label->getParentComponent()->getName() : juce::String()) + "]")
        .toStdString();
}

struct CaptionRig : ::testing::Test
{
    void SetUp() override { rig.show(); }

    // The captions of the editor as they show now: visible labels with text, not the ones a
    // combo box or a slider's value box draws itself.
    std::vector<Caption> captions()
    {
        std::vector<Caption> found;
        auto& root = *rig.editor;
        // A std::function, because the lambda has to call itself for the children.
        std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
            {
                if (auto* label = dynamic_cast<juce::Label*> (child);
                    label != nullptr && dynamic_cast<juce::ComboBox*> (&c) == nullptr && dynamic_cast<juce::Slider*> (&c) == nullptr
                    && visibleUpTo (*label, root) && ! inHiddenSidePanel (*label))
                {
                    // Only labels with this look and feel are collected. faults() relies on that:
                    // it repeats the cast without testing for null.
                    auto* theme = dynamic_cast<ZIRKLookAndFeel*> (&label->getLookAndFeel());
                    // Spaces at the end are dropped, as they would widen the text area without
                    // showing anything.
                    const auto text = theme != nullptr ? theme->getLabelTextAsDrawn (*label).trimEnd() : juce::String();
                    // A text colour equal to the default Colour(), transparent black, draws
                    // nothing, so such a label is not a caption.
                    if (theme != nullptr && text.trim().isNotEmpty()
                        && label->findColour (juce::Label::textColourId) != juce::Colour())
                    {
                        const auto local = drawnTextArea (*label, *theme, text);
                        found.push_back ({ label, text, root.getLocalArea (label, local) });
                    }
                }
                // The children of a hidden component cannot show, so the whole branch is skipped.
                if (child->isVisible())
                    collect (*child);
            }
        };
        collect (root);
        return found;
    }

    // Every fault of the captions now showing.
    std::vector<std::string> faults (float scale)
    {
        std::vector<std::string> found;
        auto& root = *rig.editor;
        const auto shown = captions();
        // Half a pixel for rounding when areas are converted between components.
        const float tolerance = 0.5f;
        // The gap grows with the editor: 2 pixels at 100 %, 4 at 200 %.
        const float gap = 2.0f * scale;
        for (auto& c : shown)
        {
            auto* theme = dynamic_cast<ZIRKLookAndFeel*> (&c.label->getLookAndFeel());
            const auto box = root.getLocalArea (c.label, theme->getLabelBorderSize (*c.label)
                                                             .subtractedFrom (c.label->getLocalBounds()).toFloat());
            if (c.textArea.getX() < box.getX() - tolerance || c.textArea.getRight() > box.getRight() + tolerance)
                found.push_back ("wider than its box: " + describe (c));

            // Cut by a parent that clips it.
            for (auto* p = c.label->getParentComponent(); p != nullptr && p != &root; p = p->getParentComponent())
            {
                // Only left and right are compared. The first parent that cuts the text ends the
                // climb, so a caption is reported once here and not again for each parent further
                // up.
                const auto clip = root.getLocalArea (p, p->getLocalBounds().toFloat());
                if (c.textArea.getX() < clip.getX() - tolerance || c.textArea.getRight() > clip.getRight() + tolerance)
                {
                    found.push_back ("cut by " + p->getName().toStdString() + ": " + describe (c));
                    break;
                }
            }

            // Under a control that is drawn after it.
            for (juce::Component* level = c.label; level != nullptr && level != &root; level = level->getParentComponent())
            {
                // Children are painted in the order of their index, so only siblings with a higher
                // one can cover the caption. The climb repeats this for each parent, because a
                // control may lie over the whole group that holds the label.
                auto* parent = level->getParentComponent();
                if (parent == nullptr)
                    break;
                const int index = parent->getIndexOfChildComponent (level);
                bool hidden = false;
                for (int i = index + 1; i < parent->getNumChildComponents() && ! hidden; ++i)
                {
                    auto* later = parent->getChildComponent (i);
                    if (! later->isVisible() || ! isControl (*later))
                        continue;
                    // Both areas shrink by the tolerance, so edges that merely touch do not count
                    // as covering.
                    const auto over = root.getLocalArea (parent, later->getBounds().toFloat());
                    if (over.reduced (tolerance).intersects (c.textArea.reduced (tolerance)))
                    {
                        found.push_back ("under " + later->getName().toStdString() + ": " + describe (c));
                        // Ends both loops: one covering control is enough to report the caption.
                        hidden = true;
                    }
                }
                if (hidden)
                    break;
            }
        }

        // Clear of each other by a gap.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
            {
                auto a = shown[i].textArea, b = shown[j].textArea;
                // Captions share a row when they overlap in height by more than the tolerance.
                // Spans of 10 to 22 and 21.8 to 34 do not, since 21.8 is not below 21.5.
                const bool sameRow = a.getY() < b.getBottom() - tolerance && b.getY() < a.getBottom() - tolerance;
                if (! sameRow)
                    continue;
                // Measured from the right edge of the left text to the left edge of the other, and
                // negative when they overlap. At 100 % the limit is 1.5: a text ending at 50 with
                // the next starting at 51 is a fault, at 51.5 it is not.
                const float between = a.getX() < b.getX() ? b.getX() - a.getRight() : a.getX() - b.getRight();
                if (between < gap - tolerance)
                    found.push_back ("runs into its neighbour: " + describe (shown[i]) + " / " + describe (shown[j]));
            }
        return found;
    }

    editortest::EditorRig rig;
};
} // namespace

TEST_F (CaptionRig, EveryCaptionFitsItsBoxWithAGapOnEveryPageThemeAndFontSize)
{
    auto& main = rig.main();
    auto* tabs = main.getTabbedComponent();
    ASSERT_NE (tabs, nullptr);
    // In the order of the indices passed to setUIFontSize; used only to make the messages
    // readable.
    const char* fontSizes[] = { "Normal", "Larger", "Smaller" };
    int checked = 0;
    for (const float scale : { 1.0f, 2.0f })
    {
        rig.editor->setSize ((int) (ZIRKAudioProcessor::defaultPluginWidth * scale),
                             (int) (ZIRKAudioProcessor::defaultPluginHeight * scale));
        for (int skin = 0; skin < rig.processor->getNumThemes(); ++skin)
        {
            rig.editor->setActiveLookAndFeel (skin);
            for (int size = 0; size < 3; ++size)
            {
                rig.processor->setUIFontSize (size);
                // The editor has to take over the new theme and font before the captions are
                // measured.
                rig.tick (2);
                for (int page = 0; page < tabs->getNumTabs(); ++page)
                {
                    tabs->setCurrentTabIndex (page);
                    rig.tick();
                    const auto shown = captions();
                    // A page that failed to show would have no captions and so no faults; this
                    // keeps it from passing.
                    EXPECT_GT (shown.size(), 10u) << "page " << page;
                    checked += (int) shown.size();
                    // ADD_FAILURE does not end the test, so a single run lists the faults of all
                    // combinations.
                    for (auto& fault : faults (scale))
                        ADD_FAILURE() << "at " << scale * 100 << " %, skin " << skin << ", font " << fontSizes[size]
                                      << ", page " << page << ": " << fault;
                }
            }
        }
    }
    // Guards the whole sweep in the same way, should themes or pages drop out of the loops.
    EXPECT_GT (checked, 2000);
    // Reached even after faults were found, as nothing inside the loops leaves the test early.
    rig.processor->setUIFontSize (0);
}

// With NEBULOR_EDITOR_PICTURES naming a folder: every page in every theme at 100 % and 200 %.
TEST_F (CaptionRig, PicturesOfEveryPageInEveryThemeAndZoom)
{
    const auto pictures = juce::SystemStats::getEnvironmentVariable ("NEBULOR_EDITOR_PICTURES", {});
    if (pictures.isEmpty())
        GTEST_SKIP() << "NEBULOR_EDITOR_PICTURES not set";
    auto* tabs = rig.main().getTabbedComponent();
    for (const int zoom : { 100, 200 })
    {
        // Multiplied before dividing, since zoom / 100 in whole numbers is exact only for full
        // hundreds.
        rig.editor->setSize (ZIRKAudioProcessor::defaultPluginWidth * zoom / 100, ZIRKAudioProcessor::defaultPluginHeight * zoom / 100);
        for (int skin = 0; skin < rig.processor->getNumThemes(); ++skin)
        {
            rig.editor->setActiveLookAndFeel (skin);
            for (int page = 0; page < tabs->getNumTabs(); ++page)
            {
                tabs->setCurrentTabIndex (page);
                rig.tick (2);
                // Gives timers and pending repaints a quarter of a second to finish before the
                // picture is taken.
                editortest::pump (250);
                // The scale stays 1 because the editor itself was resized; the 200 % picture thus
                // shows the real layout at that size, not an enlarged image.
                const auto image = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds(), true, 1.0f);
                juce::FileOutputStream out (juce::File (pictures).getChildFile ("page" + juce::String (page) + "-skin" + juce::String (skin)
                                                                                + "-" + juce::String (zoom) + ".png"));
                // The stream opens at the end of an existing file. Going back to the start and
                // truncating replaces a picture from an earlier run.
                out.setPosition (0);
                out.truncate();
                EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
            }
        }
    }
}
