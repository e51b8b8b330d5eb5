// The logo panel: its whole area is one invisible button whose click opens the zoom menu, and
// the menu's choice resizes the editor.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "nebulor/editor/shell/ZIRKLogoComponent.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"

using namespace controltest;

namespace
{
ZIRKLogoComponent& logoOf (OpenEditor& e)
{
    return *e.editor->getMainComponent()->getLogoComponent();
}

juce::Component* findMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
            return c;
    return nullptr;
}

void removeSettingsFile()
{
    bool fallback = false;
    juce::File (ZIRKAudioProcessor::getSettingsFilePath (false, fallback)).deleteFile();
}
} // namespace

TEST (NebulorLogo, AClickAnywhereOpensTheZoomMenuWhoseChoiceResizesTheEditor)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";
    removeSettingsFile();
    {
        OpenEditor e;
        e.show();
        auto& logo = logoOf (e);
        ASSERT_EQ (logo.getBounds(), juce::Rectangle<int> (0, 0, 423, 76));

        // Corners, the middle and each drawing's centre all hit the button.
        std::vector<juce::Point<int>> points { { 0, 0 }, { 422, 75 }, { 211, 38 }, { 422, 0 } };
        for (int i = 0; i < ZIRKLogoComponent::numDrawings; ++i)
            points.push_back (logo.getDrawingArea (i).getCentre().toInt());
        for (auto point : points)
            EXPECT_EQ (logo.getComponentAt (point), &logo.getScreenSizeButton()) << point.toString();

        struct Case
        {
            int downs; // key presses from the menu's top
            int width, height;
        };
        const Case cases[] = { { 2, 710, 410 }, { 10, 2840 > e.editor->getMaximumWidth() ? e.editor->getMaximumWidth() : 2840, 0 },
                               { 11, 1420, 820 } };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.downs);
            // One message at a time, and the keys at once: a menu of a process without the
            // keyboard focus (other tests' windows take it) closes itself a little later, so a
            // menu that closed before it was found is opened again.
            juce::Component* menu = nullptr;
            for (int attempt = 0; attempt < 5 && menu == nullptr; ++attempt)
            {
                logo.getScreenSizeButton().triggerClick();
                const auto deadline = juce::Time::getMillisecondCounter() + 1000;
                while (menu == nullptr && juce::Time::getMillisecondCounter() < deadline)
                {
                    if (! juce::dispatchNextMessageOnSystemQueue (true))
                        juce::Thread::sleep (1);
                    menu = findMenuWindow();
                }
            }
            ASSERT_NE (menu, nullptr) << "no menu opened";
            for (int i = 0; i < c.downs; ++i)
                menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            pump (100);
            EXPECT_EQ (findMenuWindow(), nullptr);
            EXPECT_EQ (e.editor->getWidth(), c.width);
            if (c.height > 0)
            {
                EXPECT_EQ (e.editor->getHeight(), c.height);
                EXPECT_EQ (e.processor->getPluginWidth(), c.width) << "the size is kept for the next opening";
            }
        }
    }
    removeSettingsFile();
}

TEST (NebulorLogo, DrawsItsArtworkOnTheThemePlateAndItsButtonNeverShows)
{
    OpenEditor e;
    auto& logo = logoOf (e);
    logo.setSize (423, 76);
    auto* theme = e.processor->getCurrentZIRKLookAndFeel();
    auto& button = logo.getScreenSizeButton();
    EXPECT_EQ (button.getComponentID(), "screenSize");
    EXPECT_TRUE (button.getButtonText().isEmpty());

    auto picture = [&]
    {
        juce::Image image (juce::Image::ARGB, logo.getWidth(), logo.getHeight(), true);
        juce::Graphics g (image);
        logo.paintEntireComponent (g, false);
        return image;
    };
    const auto normal = picture();
    // The plate in theme colour 77 where no drawing lies, the artwork over it elsewhere.
    EXPECT_EQ (normal.getPixelAt (2, 2), juce::Colour (0xff323e44).overlaidWith (theme->findZIRKColour (77)));
    const auto emblem = logo.getDrawingArea (2).getCentre().toInt();
    EXPECT_NE (normal.getPixelAt (emblem.x, emblem.y), normal.getPixelAt (2, 2));

    for (auto state : { juce::Button::buttonOver, juce::Button::buttonDown })
    {
        button.setState (state);
        const auto pressed = picture();
        int differing = 0;
        for (int y = 0; y < normal.getHeight(); ++y)
            for (int x = 0; x < normal.getWidth(); ++x)
                differing += pressed.getPixelAt (x, y) != normal.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0) << "state " << (int) state;
    }
    button.setState (juce::Button::buttonNormal);

    // Each drawing exists and fits its place, proportions kept, at two sizes of the panel.
    for (auto size : { juce::Point<int> (423, 76), juce::Point<int> (846, 152) })
    {
        logo.setSize (size.x, size.y);
        for (int i = 0; i < ZIRKLogoComponent::numDrawings; ++i)
        {
            auto* drawing = logo.getDrawing (i);
            ASSERT_NE (drawing, nullptr) << i;
            const auto area = logo.getDrawingArea (i);
            const auto own = drawing->getDrawableBounds();
            const auto placed = own.transformedBy (juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                                       .getTransformToFit (own, area));
            EXPECT_TRUE (area.expanded (0.5f).contains (placed)) << i;
            EXPECT_NEAR (placed.getWidth() / placed.getHeight(), own.getWidth() / own.getHeight(), 1e-3) << i;
        }
    }
    EXPECT_EQ (logo.getDrawingArea (0), juce::Rectangle<float> (318.0f, 19.0f, 516.0f, 86.0f));
    EXPECT_EQ (button.getBounds(), logo.getLocalBounds());
}
