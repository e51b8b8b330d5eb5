#pragma once

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "nebulor/presets/ZIRKPresetData.h"

namespace juce
{
// Readable failure messages for lists of names.
inline void PrintTo (const StringArray& list, std::ostream* os)
{
    *os << "[" << list.joinIntoString (" | ").toStdString() << "]";
}
} // namespace juce

namespace presettest
{
// A scratch NEBULOR_HOME for one test; the previous value comes back afterwards.
class ScopedNebulorHome
{
public:
    // Copies the old value into a string before changing the variable, because setenv may
    // invalidate the pointer that getenv returned. The environment belongs to the whole process,
    // so overlapping instances must be destroyed in reverse order of creation to restore it
    // correctly.
    ScopedNebulorHome()
    {
        if (const char* old = std::getenv ("NEBULOR_HOME"))
        {
            saved = old;
            hadValue = true;
        }
        // createTempFile only picks an unused name, so the directory has to be made separately.
        root = juce::File::createTempFile ("n4home");
        root.createDirectory();
        install().createDirectory();
        ::setenv ("NEBULOR_HOME", root.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedNebulorHome()
    {
        // An old value that was set but empty is restored as empty. The flag is needed because the
        // saved string alone cannot tell that from a variable that was not set.
        if (hadValue)
            ::setenv ("NEBULOR_HOME", saved.c_str(), 1);
        else
            ::unsetenv ("NEBULOR_HOME");
        root.deleteRecursively();
    }

    juce::File install() const { return root.getChildFile ("Install"); }
    juce::File factoryPresets() const { return install().getChildFile ("Presets"); }
    juce::File userPresets() const { return root.getChildFile ("Documents").getChildFile ("Nebulor2").getChildFile ("Presets"); }

    juce::File root;

private:
    std::string saved;
    bool hadValue = false;
};

// Stands in for the processor: records what the library asks of it.
class FakeLibraryHost : public ZIRKPresetLibraryHost
{
public:
    juce::String getPresetRootFolderSetting() const override { return presetRootFolder; }

    void reportPresetError (int errorCode) override
    {
        // Once the test sets libraryGone, a later report is remembered in addition to being
        // counted.
        if (libraryGone.load())
            errorAfterLibraryGone.store (true);
        if (errorCode == 6)
            ++error6;
        else if (errorCode == 7)
            ++error7;
        else
            ++otherErrors;
    }

    bool isInitCompleted() const override { return initCompleted; }
    void writeSettingsToFileAsync() override { ++settingsWrites; }

    bool requestUIPresetBrowserUpdate() override
    {
        ++browserUpdates;
        return false;
    }

    juce::String presetRootFolder;
    bool initCompleted = false;
    ZIRKPresetData* library = nullptr;

    // Atomic, so errors may be reported from another thread while the test reads them. The plain
    // counters below have no such protection.
    std::atomic<int> error6 { 0 }, error7 { 0 }, otherErrors { 0 };
    std::atomic<bool> libraryGone { false }, errorAfterLibraryGone { false };
    int settingsWrites = 0, settingsReads = 0, browserUpdates = 0;
};

struct PresetHeader
{
    juce::String name {}, category {}, tags {}, author {}, comments {};
    juce::String version = "ZIRKNebulorParamsV2.20000";
    juce::String rootTag = "ZIRKnebulor2";
    juce::String mpe {}, bendRange = "64";
};

// Writes a preset file with the header attributes first and a chunk behind them, as saved patches are.
inline juce::File writePreset (const juce::File& folder, const juce::String& fileName, const PresetHeader& header,
                               const juce::String& date = {})
{
    folder.createDirectory();
    juce::XmlElement root (header.rootTag);
    root.setAttribute ("PatchVersion", header.version);
    root.setAttribute ("PatchName", header.name);
    root.setAttribute ("PatchCategory", header.category);
    root.setAttribute ("PatchTag", header.tags);
    root.setAttribute ("PatchMPEPreset", header.mpe);
    root.setAttribute ("PatchMPEBendRange", header.bendRange);
    root.setAttribute ("PatchAuthor", header.author);
    root.setAttribute ("PatchComments", header.comments);
    root.setAttribute ("CustomModulator1Text", "Wheel");
    root.setAttribute ("CustomModulator2Text", "");
    root.setAttribute ("CustomModulator3Text", "C3");
    root.setAttribute ("CustomModulator4Text", "C4");
    auto* chunk = root.createNewChildElement ("chunkData");
    // The repeated string is 8 * 4096 = 32768 characters long, so the header is a small part at
    // the front of the file.
    chunk->createNewChildElement ("oscBank0")->setAttribute ("data", juce::String::repeatedString ("3f800000", 4096));

    auto file = folder.getChildFile (fileName);
    file.replaceWithText (root.toString());

    if (date.isNotEmpty())
    {
        // The date is year-month-day. JUCE counts months from 0, so "2024-03-05" becomes Time
        // (2024, 2, 5) at noon local time. An empty date leaves the time of writing.
        const auto parts = juce::StringArray::fromTokens (date, "-", "");
        file.setLastModificationTime (juce::Time (parts[0].getIntValue(), parts[1].getIntValue() - 1,
                                                  parts[2].getIntValue(), 12, 0, 0, 0, true));
    }
    return file;
}

inline juce::StringArray strings (std::initializer_list<juce::String> list)
{
    juce::StringArray result;
    for (auto& s : list)
        result.add (s);
    return result;
}

inline juce::StringArray namesOf (const juce::OwnedArray<ZIRKPresetElement>& elements)
{
    juce::StringArray names;
    for (auto* element : elements)
        names.add (element->name);
    return names;
}

inline juce::StringArray presetNames (const ZIRKPresetData& library)
{
    juce::StringArray names;
    // Each index below the array size must give an element, since the pointer is used unchecked.
    for (int i = 0; i < library.getPresetArraySize(); ++i)
        names.add (library.getPreset (i)->name);
    return names;
}
} // namespace presettest
