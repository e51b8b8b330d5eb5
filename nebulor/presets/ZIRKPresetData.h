#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <juce_events/juce_events.h>

#include "nebulor/presets/ZIRKPresetElement.h"
#include "nebulor/presets/ZIRKPresetLibraryHost.h"

// The preset library of one processor: every preset file found in the preset folders (the
// built-in Init element first), star ratings, five favourites lists, four MIDI program-change
// banks, the distinct authors, categories and tags, the browser's filters and search results,
// and the current preset record.
//
// Threads: the browser and the settings code use it on the message thread; a background scan
// reads the preset headers; the audio thread only accepts a finished scan with one atomic
// exchange (applyScannedPresetArray), and the message thread then installs it
// (completeScanTakeOver, run by the library's own timer). The audio thread never waits: it
// reads presets through tryCopyPreset.
class ZIRKPresetData : private juce::Timer
{
public:
    static constexpr int numFavoriteLists = 5;
    static constexpr int numProgramChangeBanks = 4;
    static constexpr int maxProgramChangeBankSize = 128;
    static constexpr int maxProgramChangeInsertPosition = 126;
    static constexpr int lastChangedCount = 20;
    static constexpr const char* initPath = "Init";
    static constexpr const char* invalidPresetAuthor = "Invalid preset XML data!";
    static constexpr const char* presetWildcard = "*.znp";

    // Shared between the library and one scan thread: stopping clears the pointer under the
    // mutex, so the thread never touches a library (or its processor) that is going away.
    struct ScanLifetime
    {
        std::mutex mutex;
        ZIRKPresetData* library = nullptr;
        std::atomic<bool> cancelled { false };
    };

    enum class CopyResult { copied, outOfRange, busy };

    explicit ZIRKPresetData (ZIRKPresetLibraryHost* processor);
    ~ZIRKPresetData() override;

    // Filters of the browser, set before doSearch.
    juce::StringArray folderFilter, categoryFilter, authorFilter, tagFilter, searchTokens;

    // Lookups (paths compared ignoring case; -1 or none when not found).
    int getIndexInPresetArray (const juce::String& path) const;
    int getIndexInSearchResults (const juce::String& path) const;

    // The element at index, valid until the next reload or scan take-over on the message thread.
    ZIRKPresetElement* getPreset (int index) const;

    // A copy of the element at index; waits for the library's lock (not for the audio thread).
    bool copyPreset (int index, ZIRKPresetElement& target) const;

    // The same for the audio thread: never waits, answers busy while the lock is held elsewhere.
    CopyResult tryCopyPreset (int index, ZIRKPresetElement& target) const;

    int getPresetCount() const noexcept { return presetCount.load(); }
    int getPresetArraySize() const;

    const juce::OwnedArray<ZIRKPresetElement>& getSearchResults() const noexcept { return searchResults; }
    const juce::StringArray& getAuthors() const noexcept { return authors; }
    const juce::StringArray& getCategories() const noexcept { return categories; }
    const juce::StringArray& getTags() const noexcept { return tags; }

    // The message thread's view of the current element (the editor reads and edits it there).
    ZIRKPresetElement& getCurrentPreset() noexcept { return currentPreset; }
    // Any thread: a load on the loader thread may replace the element meanwhile.
    ZIRKPresetElement copyCurrentPreset() const;
    juce::String getCurrentPresetName() const;
    void renameCurrentPreset (const juce::String& name);
    // The audio thread's view of the element's MPE flag.
    bool isCurrentPresetMPE() const noexcept { return currentPresetMPE.load(); }
    bool setCurrentPreset (const ZIRKPresetElement& element);
    void addTagToCurrentPreset (const juce::String& tag);

    bool isTreeChanged() const noexcept { return treeChanged.load(); }
    void clearTreeChanged() noexcept { treeChanged.store (false); }

    // Stars
    int getStars (const juce::String& path) const;
    void setStars (const juce::String& path, int stars);

    // Favourites (lists 0 to 4)
    bool isInFavorites (const juce::String& path, int list) const;
    void addToFavorites (const juce::String& path, int list);
    void removeFromFavorites (const juce::String& path);
    void clearFavorites (int list);
    void recountFavorites();
    int getFavoritesCount (int list) const;

    // Program-change banks (0 to 3 = A to D; positions 0-based)
    void insertProgramChangeEntry (const juce::String& path, int bank, int position);
    void moveProgramChangeEntry (int sourceBank, int targetBank, int sourcePosition, int targetPosition);
    void swapProgramChangeEntries (int bankA, int bankB, int positionA, int positionB);
    void removeProgramChangeEntry (int bank, int position);
    juce::StringArray getProgramChangeBank (int bank) const;
    void setProgramChangeBank (int bank, const juce::StringArray& list);
    juce::StringArray getMidiBankPresetNames (int bank) const;
    int getProgramChangeListIndex (int bank, int position) const;

    // Search
    void resetSearchResults();
    void doSearch();
    // Orders the search results by a key text (compared by character code), ties by name in
    // the same direction unless the key is the name; the Init element goes first.
    void sortSearchResults (const std::function<juce::String (const ZIRKPresetElement&)>& key, bool forwards,
                            bool nameBreaksTies);

    // What the settings file reads and writes.
    const std::map<juce::String, int>& getStarRatings() const noexcept { return stars; }
    const std::unordered_multimap<juce::String, int>& getFavorites() const noexcept { return favorites; }
    void clearStarsAndFavorites();

    void writeSettingsIfInitialised();

    // Folder scan: rebuilds the preset array with provisional elements, then reads the headers
    // on a background thread (or at once when synchronous).
    void reloadPresetArray (bool synchronous);

    // Body of the scan thread.
    static void readPresetHeaders (std::shared_ptr<ScanLifetime> lifetime, ZIRKPresetLibraryHost* processor);

    // Audio thread, early in every block: accepts a finished scan. Lock-free, no allocation.
    void applyScannedPresetArray() noexcept;

    // Message thread: installs an accepted scan (arrays, settings re-read, search). Returns
    // whether one was installed. The library's timer calls it; callers may too.
    bool completeScanTakeOver();

    // Stops a running scan and waits for its thread, which gives up after the header it is
    // reading. The processor calls it first thing in its destructor; the destructor calls it too,
    // so no scan thread outlives the library (and with it the module's code).
    void stopScan();

    bool isScanReady() const noexcept { return scanReady.load(); }
    bool isScanAccepted() const noexcept { return scanAccepted.load(); }
    bool isScanOutstanding() const noexcept;

    // One poll of the take-over timer, as the timer runs it, and its interval (0 when stopped).
    // A finished scan waits for an audio block to accept it: while none comes for a second, the
    // poll slows from 50 ms to 250 ms.
    void runTakeOverPoll() { timerCallback(); }
    int getTakeOverPollInterval() const noexcept { return isTimerRunning() ? getTimerInterval() : 0; }
    static constexpr int takeOverPollMs = 50;
    static constexpr int takeOverRestingPollMs = 250;
    static constexpr int takeOverTicksBeforeResting = 20;
    static bool isScanRunning() noexcept { return scanRunning.load(); }

    // The folders a reload scans, in order.
    juce::StringArray getPresetFolderList() const;

    // Every "*.znp" file below folder, subfolders included, in name order per folder.
    static void collectPresetFiles (const juce::File& folder, juce::Array<juce::File>& files);

    static ZIRKPresetElement makeInitElement();

private:
    void timerCallback() override;
    int takeOverWaitTicks = 0;

    void startHeaderThread();
    void syncElementStarsFromRatings();
    static bool isValidBank (int bank) noexcept { return bank >= 0 && bank < numProgramChangeBanks; }
    static bool isValidList (int list) noexcept { return list >= 0 && list < numFavoriteLists; }
    static juce::StringArray splitTags (const juce::String& tagsText);

    ZIRKPresetLibraryHost* processor;

    std::map<juce::String, int> stars;
    std::unordered_multimap<juce::String, int> favorites;
    std::array<juce::StringArray, numProgramChangeBanks> programChangeBanks;

    juce::OwnedArray<ZIRKPresetElement> presetArray;
    juce::OwnedArray<ZIRKPresetElement> searchResults;
    ZIRKPresetElement currentPreset;
    mutable juce::CriticalSection currentLock;
    std::atomic<bool> currentPresetMPE { false };
    juce::StringArray authors, categories, tags;

    juce::OwnedArray<ZIRKPresetElement> scannedPresetArray;
    juce::StringArray scannedAuthors, scannedCategories, scannedTags;

    std::atomic<bool> scanReady { false };
    std::atomic<bool> scanAccepted { false };
    std::atomic<bool> scanThreadActive { false };
    juce::CriticalSection lock;

    std::array<int, numFavoriteLists> favoritesCount {};
    std::atomic<int> presetCount { 0 };
    std::atomic<bool> treeChanged { false };
    std::atomic<bool> reloadRequested { false };

    std::shared_ptr<ScanLifetime> lifetime;
    std::thread scanThread;

    // One scan at a time in the whole module.
    static std::atomic<bool> scanRunning;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKPresetData)
};
