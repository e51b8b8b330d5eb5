// The editor's file dialogs answered by a test instead of a person.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "nebulor/editor/shell/ZIRKFileChooser.h"

using namespace controltest;

TEST (WTFilesChooser, AnAnswererPicksTheFilesLaterAndAClosedDialogNeverAnswers)
{
    std::vector<ZIRKFileChooser::Request> asked;
    const juce::File picked ("/tmp/zirk-picked.wav");
    // The answerer takes the place of the dialog. It keeps a copy of the request for the checks
    // below and chooses its answer by title: "cancel" gets an empty answer, other titles get two
    // files. It captures by reference, so asked and picked are declared before it and outlive it.
    ZIRKFileChooser::ScopedAnswerer answerer ([&] (const ZIRKFileChooser::Request& r)
                                              {
                                                  asked.push_back (r);
                                                  return r.title == "cancel" ? ZIRKFileChooser::Answer()
                                                                             : ZIRKFileChooser::Answer { picked, picked.getSiblingFile ("b.wav") };
                                              });
    ASSERT_TRUE (ZIRKFileChooser::hasAnswerer());

    int calls = 0;
    juce::Array<juce::File> results;
    ZIRKFileChooser chooser ("Pick", juce::File ("/tmp"), "*.wav");
    const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectMultipleItems;
    chooser.launchAsync (flags, [&] (const ZIRKFileChooser& fc) { ++calls; results = fc.getResults(); });
    EXPECT_EQ (calls, 0) << "a dialog answers after the launch returns";
    pump (30);
    EXPECT_EQ (calls, 1);
    ASSERT_EQ (results.size(), 2);
    EXPECT_EQ (results[0], picked);
    // With several files chosen, getResult gives the first of them.
    EXPECT_EQ (chooser.getResult(), picked);
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].title, "Pick");
    EXPECT_EQ (asked[0].initialLocation, juce::File ("/tmp"));
    EXPECT_EQ (asked[0].patterns, "*.wav");
    EXPECT_EQ (asked[0].flags, flags);

    // Cancelling still calls back, once, with an empty list. As results held two files before,
    // finding it empty shows that this callback assigned it.
    ZIRKFileChooser cancelled ("cancel");
    cancelled.launchAsync (juce::FileBrowserComponent::saveMode, [&] (const ZIRKFileChooser& fc) { ++calls; results = fc.getResults(); });
    pump (30);
    EXPECT_EQ (calls, 2);
    EXPECT_TRUE (results.isEmpty());
    EXPECT_EQ (cancelled.getResult(), juce::File());

    {
        // The chooser is destroyed at the end of this block, before messages are pumped. Its
        // pending answer must die with it, otherwise calls would reach 3.
        auto gone = std::make_unique<ZIRKFileChooser> ("Pick");
        gone->launchAsync (flags, [&] (const ZIRKFileChooser&) { ++calls; });
    }
    pump (30);
    EXPECT_EQ (calls, 2) << "the callback of a closed dialog came";
}
