#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// JUCE's FileChooser behind a seam: the editor's dialogs open through this class, and a test
// installs an answerer that picks the files instead of a person, so no native dialog shows.
// The callback always comes later on the message thread (as with the real dialog), and never
// after the chooser is gone.
class ZIRKFileChooser
{
public:
    struct Request
    {
        juce::String title;
        juce::File initialLocation;
        juce::String patterns;
        int flags = 0; // juce::FileBrowserComponent::FileChooserFlags
    };
    // Empty: the dialog was cancelled.
    using Answer = juce::Array<juce::File>;
    using Answerer = std::function<Answer (const Request&)>;
    using Callback = std::function<void (const ZIRKFileChooser&)>;

    ZIRKFileChooser (const juce::String& title, const juce::File& initialLocation = {},
                     const juce::String& patterns = {});
    ~ZIRKFileChooser();

    void launchAsync (int flags, Callback callback);

    // The first chosen file, or a default File when cancelled.
    juce::File getResult() const;
    juce::Array<juce::File> getResults() const { return results; }
    const Request& getRequest() const noexcept { return request; }

    // Process-wide; an empty answerer brings the real dialog back. Message thread.
    static void setAnswerer (Answerer answerer);
    static bool hasAnswerer();

    // For tests: installs an answerer for its lifetime.
    struct ScopedAnswerer
    {
        explicit ScopedAnswerer (Answerer answerer) { setAnswerer (std::move (answerer)); }
        ~ScopedAnswerer() { setAnswerer ({}); }
    };

private:
    Request request;
    juce::Array<juce::File> results;
    std::unique_ptr<juce::FileChooser> chooser;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (ZIRKFileChooser)
};
