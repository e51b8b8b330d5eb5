// Writes Zelinde's factory content into a folder (normally resources/zelinde/):
//   "FACTORTY DEFAULT.mlprog"  the built-in default program
//   factory_programs.zip       banks A and B, 143 programs
//   factory_themes.zip         17 colour themes
// Programs are made with the synth data itself, so every file is a valid program.
#include "FactoryProgramDesigner.h"
#include "zelinde/core/dsp/RuntimeNotifyer.h"
#include "zelinde/core/files/ZelindeFiles.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>

namespace
{
bool zip_folder (const juce::File& root, const juce::StringArray& folders, const juce::File& target)
{
    juce::ZipFile::Builder builder;
    for (const auto& folder : folders)
    {
        auto files = root.getChildFile (folder).findChildFiles (juce::File::findFiles, false, "*");
        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
            return a.getFileName().compareNatural (b.getFileName()) < 0;
        });
        for (const auto& f : files)
            builder.addFile (f, 9, folder + "/" + f.getFileName());
    }
    target.deleteFile();
    juce::FileOutputStream out (target);
    if (! out.openedOk())
        return false;
    double progress = 0.0;
    return builder.writeToStream (out, &progress);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: zelinde_factory <output folder>\n";
        return 2;
    }
    const juce::File out_dir (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    // Work in a scratch home so that nothing touches the user's folders.
    juce::TemporaryFile scratch;
    scratch.getFile().createDirectory();
    setenv ("ZELINDE_HOME", scratch.getFile().getFullPathName().toRawUTF8(), 1);

    juce::ScopedJuceInitialiser_GUI juce_init;
    // The processors that level the programs must not unpack the old factory banks here.
    get_data_root().createDirectory();
    get_data_root().getChildFile ("version.cfg").replaceWithText ("factory tool");
    UiLookAndFeel look_and_feel;
    auto* notifier = new RuntimeNotifyer();
    auto master = std::make_unique<ZelindeSynthData> (ZelindeSynthData::master_id, &look_and_feel, nullptr, notifier,
                                                      nullptr, nullptr);
    FactoryProgramDesigner designer (*master);

    out_dir.createDirectory();
    auto default_element = designer.make_default_program();
    if (! write_xml_file (*default_element, out_dir.getChildFile ("FACTORTY DEFAULT.mlprog")))
        return 1;

    const int programs = designer.write_factory_programs (*default_element);
    const int themes = designer.write_factory_themes();
    master.reset();

    const auto root = get_data_root();
    if (! zip_folder (root, { "A", "B" }, out_dir.getChildFile ("factory_programs.zip"))
        || ! zip_folder (root, { "Themes" }, out_dir.getChildFile ("factory_themes.zip")))
        return 1;

    std::cout << "wrote " << programs << " programs and " << themes << " themes to "
              << out_dir.getFullPathName() << "\n";
    scratch.getFile().deleteRecursively();
    return 0;
}
