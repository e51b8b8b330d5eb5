// What one keystroke in the preset browser's search field costs: the library's search over all
// presets and the table's sort of the results, for libraries of 1,000 and 5,000 presets.
#include <benchmark/benchmark.h>

#include "nebulor/presets/ZIRKPresetData.h"
#include "nebulor/presets/ZIRKPresetLibraryHost.h"
#include "tests/support/ScratchHome.h"

#include <map>

namespace
{
// The library looks for factory presets below NEBULOR_HOME: keep it out of the real home.
const testsupport::ScratchHome benchHome ("NEBULOR_HOME");

// Entries of kinds and codes at the same index belong together, because a preset takes both with
// one k. All three lengths are repeated as literals in presetFolder (% 10 for words, % 8 for the
// others), so change them together.
const char* const words[] = { "Warm", "Cold", "Deep", "Bright", "Soft", "Hard", "Wide", "Dark", "Glass", "Sub" };
const char* const kinds[] = { "Pad", "Lead", "Bass", "Pluck", "Keys", "Arp", "Drone", "Bell" };
const char* const codes[] = { "PD", "LD", "BA", "PL", "KB", "AR", "AT", "BL" };

class Host : public ZIRKPresetLibraryHost
{
public:
    explicit Host (juce::String folder) : root (std::move (folder)) {}
    juce::String getPresetRootFolderSetting() const override { return root; }
    // Errors are dropped here, so a failed scan shows up only through the preset count that the
    // search benchmark checks.
    void reportPresetError (int) override {}
    bool isInitCompleted() const override { return false; }
    void writeSettingsToFileAsync() override {}
    bool requestUIPresetBrowserUpdate() override { return false; }
    juce::String root;
};

// A folder of n small preset files, made once per size.
juce::File presetFolder (int n)
{
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count; the static map makes the later calls reuse the files.
    static std::map<int, juce::File> made;
    auto& folder = made[n];
    if (folder == juce::File())
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("nebulor-browser-bench-" + juce::String (n));
        // Presets left by an earlier run would add to the count, so the folder starts empty.
        folder.deleteRecursively();
        for (int i = 0; i < n; ++i)
        {
            // For i = 23, k is 7: the name is "Bright Bell 23", the category BL, the tag "deep
            // bell" and the file "Folder3/BL preset 23.znp". The index in the file name keeps
            // every path unique.
            const int k = i % 8;
            juce::XmlElement xml ("ZIRKnebulor2");
            xml.setAttribute ("PatchVersion", "ZIRKNebulorParamsV2.20000");
            xml.setAttribute ("PatchName", juce::String (words[i % 10]) + " " + kinds[k] + " " + juce::String (i));
            xml.setAttribute ("PatchCategory", codes[k]);
            xml.setAttribute ("PatchAuthor", "Author " + juce::String (i % 37));
            xml.setAttribute ("PatchTag", juce::String (words[(i / 10) % 10]).toLowerCase() + " " + juce::String (kinds[k]).toLowerCase());
            auto file = folder.getChildFile ("Folder" + juce::String (i % 20)).getChildFile (juce::String (codes[k]) + " preset " + juce::String (i) + ".znp");
            file.getParentDirectory().createDirectory();
            xml.writeTo (file);
        }
    }
    return folder;
}
} // namespace

static void BM_PresetSearchKeystroke (benchmark::State& state)
{
    const int n = (int) state.range (0);
    Host host (presetFolder (n).getFullPathName());
    ZIRKPresetData library (&host);
    // Scan and take-over finish before the loop, so the timing leaves them out.
    library.reloadPresetArray (true);
    library.applyScannedPresetArray();
    library.completeScanTakeOver();
    if (library.getPresetCount() < n)
    {
        state.SkipWithError ("the scan found fewer presets than written");
        return;
    }

    const char* typed[] = { "w", "wa", "war", "warm", "warm p" };
    int k = 0;
    for (auto _ : state)
    {
        // Splitting at spaces turns "warm p" into two tokens, while the other four texts give one
        // each. The reported time is thus a mean over the five stages of typing.
        library.searchTokens = juce::StringArray::fromTokens (typed[k++ % 5], " ", "");
        library.doSearch();
        // The files hold just eight categories, so this sort meets many equal keys; the names in
        // the other benchmark end in the index and are all different.
        library.sortSearchResults ([] (const ZIRKPresetElement& e) { return e.category; }, true, true);
        benchmark::DoNotOptimize (library.getSearchResults().size());
    }
    state.counters["presets"] = n;
}
BENCHMARK (BM_PresetSearchKeystroke)->Arg (1000)->Arg (5000)->Unit (benchmark::kMillisecond)->MinTime (1.0);

static void BM_PresetSortAllRowsByName (benchmark::State& state)
{
    const int n = (int) state.range (0);
    Host host (presetFolder (n).getFullPathName());
    ZIRKPresetData library (&host);
    library.reloadPresetArray (true);
    library.applyScannedPresetArray();
    library.completeScanTakeOver();
    library.resetSearchResults();
    bool forwards = true;
    for (auto _ : state)
    {
        library.sortSearchResults ([] (const ZIRKPresetElement& e) { return e.name; }, forwards, false);
        // Without the flip, each pass after the first would get rows already in the requested
        // order.
        forwards = ! forwards;
    }
}
BENCHMARK (BM_PresetSortAllRowsByName)->Arg (1000)->Arg (5000)->Unit (benchmark::kMillisecond)->MinTime (1.0);
