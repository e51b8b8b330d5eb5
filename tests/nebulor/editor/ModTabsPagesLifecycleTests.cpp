// The synth pages are built by their first selection, paint and go with the editor while the
// audio thread plays notes.
#include "TabPanelTestSupport.h"

namespace
{
// True when the picture holds more than one colour: something was drawn.
bool hasContent (const juce::Image& image)
{
    // An invalid image has no pixel to compare with, so it counts as empty.
    if (! image.isValid())
        return false;
    // The top left pixel is the reference. Only every third pixel in each direction is looked at,
    // and the first one that differs ends the search.
    const auto first = image.getPixelAt (0, 0);
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 3)
            if (image.getPixelAt (x, y) != first)
                return true;
    return false;
}
} // namespace

TEST (ModTabsPages, BuildPaintAndTearDownWhileAudioRuns)
{
    const int pages[] = { ZIRKTabbedComponent::filterPage, ZIRKTabbedComponent::modulationPage, ZIRKTabbedComponent::matrixPage,
                          ZIRKTabbedComponent::arpPage };

    ZIRKAudioProcessor processor;
    // Declared after the processor and therefore destroyed before it, so the processor outlives
    // the audio that runs on it.
    tabtest::RunningAudio audio (processor);
    // The second round builds a new editor on the same processor, which shows that the first one
    // left nothing behind that hinders another.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        auto* editor = dynamic_cast<ZIRKAudioProcessorEditor*> (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        // Without a display the editor never gets a window; the pages are then still built and
        // drawn, since the snapshots below render into images.
        if (controltest::hasDisplay())
        {
            nebulortest::ignoreXErrors();
            editor->setTopLeftPosition (6000, 6000);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }
        for (int i = 0; i < 100 && ! editor->isMainComponentShown(); ++i)
            tabtest::pump (10);
        auto& tabs = *editor->getMainComponent()->getTabbedComponent();

        for (int index : pages)
        {
            SCOPED_TRACE (index);
            // Noted before the click, so the later comparison spans building, showing and painting
            // the page.
            const int blocksBefore = audio.blocks.load();
            tabtest::click (*tabs.getTabbedButtonBar().getTabButton (index));
            auto* page = tabs.getBuiltPage (index);
            ASSERT_NE (page, nullptr);
            EXPECT_TRUE (page->isVisible());
            EXPECT_FALSE (page->getBounds().isEmpty());
            tabtest::pump (60);
            EXPECT_TRUE (hasContent (page->createComponentSnapshot (page->getLocalBounds())));
            // The audio thread went on meanwhile.
            for (int i = 0; i < 200 && audio.blocks.load() <= blocksBefore; ++i)
                tabtest::pump (5);
            // The loop above gives the audio thread up to about a second (200 times 5 ms) to
            // finish one more block before this counts as a stall.
            EXPECT_GT (audio.blocks.load(), blocksBefore);
        }
        auto* voicing = editor->getMainComponent()->getMasterVoicingComponent();
        EXPECT_TRUE (hasContent (voicing->createComponentSnapshot (voicing->getLocalBounds())));
        EXPECT_TRUE (hasContent (editor->getMainComponent()->createComponentSnapshot (editor->getLocalBounds())));

        // The processor has to forget the editor before it is deleted. Otherwise
        // createEditorIfNeeded() in the next round would find the old pointer and hand it out.
        processor.editorBeingDeleted (editor);
        delete editor;
        // Lets messages that were still queued at the deletion run while the audio goes on.
        tabtest::pump (20);
    }
}
