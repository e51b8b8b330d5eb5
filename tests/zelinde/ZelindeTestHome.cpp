// Before any test runs, the instrument's folders point into a scratch folder, so no test
// (also none that builds a processor without a fixture) touches the real home.
#include "ZelindeTestHome.h"

#include "support/ScratchHome.h"
#include "zelinde/core/dsp/RuntimeNotifyer.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"

#include <cstdio>

namespace
{
const testsupport::ScratchHome zelindeHome ("ZELINDE_HOME");

// The factory content is built into the program: a new build gets a new template.
juce::String build_key()
{
    const auto exe = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    return juce::String::toHexString (exe.getSize()) + "-"
           + juce::String::toHexString (exe.getLastModificationTime().toMilliseconds());
}

juce::File make_template()
{
    const auto shelf = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                           .getSiblingFile ("zelinde-installed-home");
    const auto done = shelf.getChildFile (build_key());
    if (done.getChildFile ("AppData/Tarvolt/Zelinde/version.cfg").existsAsFile())
        return done;

    // Unpacked by the instrument's own first-start installation, in a folder of this process;
    // test processes starting side by side each make one, and the first renamed in place wins.
    const auto staging = shelf.getChildFile ("staging-" + juce::String ((int) getpid()));
    staging.deleteRecursively();
    staging.createDirectory();
    const juce::String previous (std::getenv ("ZELINDE_HOME"));
    setenv ("ZELINDE_HOME", staging.getFullPathName().toRawUTF8(), 1);
    bool installed = false;
    {
        UiLookAndFeel look_and_feel;
        RuntimeNotifyer notifier;
        ZelindeSynthData master (ZelindeSynthData::master_id, &look_and_feel, nullptr, &notifier, nullptr, nullptr);
        installed = master.install_factory_content();
    }
    setenv ("ZELINDE_HOME", previous.toRawUTF8(), 1);
    if (! installed)
    {
        staging.deleteRecursively();
        ADD_FAILURE() << "the factory content did not install into " << staging.getFullPathName();
        return done;
    }

    if (std::rename (staging.getFullPathName().toRawUTF8(), done.getFullPathName().toRawUTF8()) != 0)
        staging.deleteRecursively(); // another process was first
    else
        for (const auto& old : shelf.findChildFiles (juce::File::findDirectories, false))
            if (old != done && ! old.getFileName().startsWith ("staging-"))
                old.deleteRecursively(); // earlier builds'
    return done;
}
} // namespace

namespace zelindetest
{
const juce::File& installed_template()
{
    static const juce::File folder = make_template();
    return folder;
}
} // namespace zelindetest
