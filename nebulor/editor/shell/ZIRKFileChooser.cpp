/*
 * Chooses between an installed answerer and the native JUCE dialog, and stores the picked files in
 * results before the callback runs. Both routes end by passing the chooser itself to the callback,
 * which can read the files through getResult or getResults. The shared alive flag lets a queued
 * answer notice that its chooser has been destroyed.
 */
#include "nebulor/editor/shell/ZIRKFileChooser.h"

namespace
{
ZIRKFileChooser::Answerer& installedAnswerer()
{
    static ZIRKFileChooser::Answerer answerer;
    return answerer;
}
} // namespace

ZIRKFileChooser::ZIRKFileChooser (const juce::String& title, const juce::File& initialLocation,
                                  const juce::String& patterns)
{
    request.title = title;
    request.initialLocation = initialLocation;
    request.patterns = patterns;
}

ZIRKFileChooser::~ZIRKFileChooser()
{
    *alive = false;
}

void ZIRKFileChooser::launchAsync (int flags, Callback callback)
{
    request.flags = flags;
    // Files from an earlier launch must not be read as the answer to this one.
    results.clear();

    if (auto& answerer = installedAnswerer())
    {
        // Asked now, answered later, as a person at a dialog would.
        auto answer = answerer (request);
        std::weak_ptr<bool> stillHere = alive;
        juce::MessageManager::callAsync ([this, stillHere, answer, callback]
                                         {
                                             // The flag is tested before any member is touched
                                             // through this; a failed lock means the chooser and
                                             // its flag are already gone.
                                             auto here = stillHere.lock();
                                             if (here == nullptr || ! *here)
                                                 return;
                                             results = answer;
                                             if (callback)
                                                 callback (*this);
                                         });
        return;
    }

    // Held as a member because launchAsync returns while the dialog is still open.
    chooser = std::make_unique<juce::FileChooser> (request.title, request.initialLocation, request.patterns);
    chooser->launchAsync (flags, [this, callback] (const juce::FileChooser& fc)
                          {
                              results = fc.getResults();
                              if (callback)
                                  callback (*this);
                          });
}

juce::File ZIRKFileChooser::getResult() const
{
    return results.isEmpty() ? juce::File() : results.getFirst();
}

void ZIRKFileChooser::setAnswerer (Answerer answerer)
{
    installedAnswerer() = std::move (answerer);
}

bool ZIRKFileChooser::hasAnswerer()
{
    return static_cast<bool> (installedAnswerer());
}
