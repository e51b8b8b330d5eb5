/*
 * Holds the preset library with its search results, ratings, favourites and program change banks.
 * reloadPresetArray lists the files at once, then a thread reads their headers into a copy of the
 * array. The finished copy waits until applyScannedPresetArray accepts it; completeScanTakeOver,
 * polled by a timer, then swaps it in and searches again. The flags scanReady, scanAccepted and
 * scanRunning carry that hand-over. Changes to the array and the banks are made under lock, and
 * the mutex in the shared lifetime object keeps the thread away from a library that is gone.
 */
#include "nebulor/presets/ZIRKPresetData.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

#include "nebulor/presets/ZIRKPresetHeaderReader.h"
#include "nebulor/processor/ZIRKFolders.h"
#include "platform/UserFolders.h"

// One flag serves all the libraries in the module: while it is set, a reload asked of another
// library has to wait too.
std::atomic<bool> ZIRKPresetData::scanRunning { false };

namespace
{
// An empty field matches nothing, not even an empty token, while an empty token matches a field
// that has text. Otherwise the token may stand anywhere in the field: "ass" matches "BA Bass".
bool fieldMatches (const juce::String& field, const juce::String& token)
{
    return field.isNotEmpty() && (token.isEmpty() || field.containsIgnoreCase (token));
}

template <typename Predicate>
void keepOnly (juce::OwnedArray<ZIRKPresetElement>& results, Predicate&& passes)
{
    // Runs backwards, so removing row i does not shift the rows still to be tested. The array owns
    // its elements, so remove deletes them too.
    for (int i = results.size(); --i >= 0;)
        if (! passes (*results.getUnchecked (i)))
            results.remove (i);
}

bool isFolderPathEntry (const juce::String& entry)
{
    // One absolute part is enough. A plain folder name gives false and is matched by name instead.
    // Quotes keep a ";" inside a path from splitting it.
    for (auto part : juce::StringArray::fromTokens (entry, ";", "\""))
        if (juce::File::isAbsolutePath (part.trim().unquoted()))
            return true;
    return false;
}

bool isBelowFolderEntry (const juce::String& presetPath, const juce::String& entry)
{
    // A juce::File has to be built from an absolute path, so a preset without one counts as lying
    // outside the folder.
    if (! juce::File::isAbsolutePath (presetPath))
        return false;
    const juce::File file (presetPath);
    for (auto part : juce::StringArray::fromTokens (entry, ";", "\""))
    {
        part = part.trim().unquoted();
        if (juce::File::isAbsolutePath (part) && file.isAChildOf (juce::File (part)))
            return true;
    }
    return false;
}

struct DateOrder
{
    static int compareElements (const ZIRKPresetElement* a, const ZIRKPresetElement* b)
    {
        // The date text is year, month and day with leading zeros, so text order is calendar order
        // and the oldest preset comes first.
        return a->date.compare (b->date);
    }
};

// The real path of a folder, to tell a symbolic link back into its own ancestors.
std::string realPathOf (const juce::File& folder)
{
    char buffer[PATH_MAX];
    // realpath gives null when the folder cannot be resolved; the empty result then makes
    // collectBelow skip that folder.
    if (::realpath (folder.getFullPathName().toRawUTF8(), buffer) == nullptr)
        return {};
    return buffer;
}

void collectBelow (const juce::File& folder, juce::Array<juce::File>& files, std::vector<std::string>& ancestors)
{
    // Walks depth first. ancestors holds the real paths from the root down to this folder, not
    // those of all folders visited, so a link to a sibling is followed while a link upwards ends
    // its branch. If /p/a links to /p, the real path /p is found in the list and the walk turns
    // back.
    const auto real = realPathOf (folder);
    if (real.empty())
        return;

    for (auto& ancestor : ancestors)
        if (ancestor == real)
            return;

    ancestors.push_back (real);

    // Names in folder order, as the Windows file system lists them, so program numbers do not
    // depend on how this file system happens to store its entries.
    auto children = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                           juce::File::FollowSymlinks::yes);
    std::sort (children.begin(), children.end(), [] (const juce::File& a, const juce::File& b)
    {
        // Names that differ only in case are equal here, so the exact comparison decides between
        // them. Without it their order could change with the order the file system returns.
        const int folded = a.getFileName().compareIgnoreCase (b.getFileName());
        return folded != 0 ? folded < 0 : a.getFileName().compare (b.getFileName()) < 0;
    });

    // Files and folders share one sorted list, so the presets inside a folder b come between a
    // file a and a file c.
    for (auto& child : children)
    {
        if (child.isDirectory())
            collectBelow (child, files, ancestors);
        else if (platform::matchesWildcardIgnoringCase (child.getFileName(), ZIRKPresetData::presetWildcard))
            files.add (child);
    }

    // Takes back the push above. If the path stayed, a later sibling that links to this folder
    // would be mistaken for a loop.
    ancestors.pop_back();
}
} // namespace

ZIRKPresetData::ZIRKPresetData (ZIRKPresetLibraryHost* owner)
    : processor (owner), lifetime (std::make_shared<ScanLifetime>())
{
    lifetime->library = this;
    scanRunning.store (false);
}

ZIRKPresetData::~ZIRKPresetData()
{
    // The timer stops first, so no callback can start a new scan after stopScan has joined the old
    // one.
    stopTimer();
    stopScan();
    scanRunning.store (false);
}

// Cuts the thread off in two ways: clearing library makes its next section under the mutex return,
// and cancelled ends the loop at the next file. The mutex is released before the join, because the
// thread may be waiting for it and joining with it held would deadlock. The lifetime object is
// spent afterwards, so another scan needs a new one.
void ZIRKPresetData::stopScan()
{
    {
        const std::lock_guard<std::mutex> guard (lifetime->mutex);
        lifetime->library = nullptr;
        lifetime->cancelled.store (true);
    }

    if (scanThread.joinable())
        scanThread.join();

    // A thread that was cut off returns without clearing this flag, so it is cleared here once the
    // thread has ended.
    scanThreadActive.store (false);
}

//==============================================================================
int ZIRKPresetData::getIndexInPresetArray (const juce::String& path) const
{
    // The lock is re-entrant, so callers that already hold it can call this. The index is good
    // only while they go on holding it.
    const juce::ScopedLock sl (lock);
    for (int i = 0; i < presetArray.size(); ++i)
        if (presetArray.getUnchecked (i)->path.equalsIgnoreCase (path))
            return i;
    return -1;
}

int ZIRKPresetData::getIndexInSearchResults (const juce::String& path) const
{
    for (int i = 0; i < searchResults.size(); ++i)
        if (searchResults.getUnchecked (i)->path.equalsIgnoreCase (path))
            return i;
    return -1;
}

ZIRKPresetElement* ZIRKPresetData::getPreset (int index) const
{
    const juce::ScopedLock sl (lock);
    // An index out of range gives null. The pointer is valid only until the array is next
    // replaced; copyPreset gives a copy that lasts.
    return presetArray[index];
}

bool ZIRKPresetData::copyPreset (int index, ZIRKPresetElement& target) const
{
    const juce::ScopedLock sl (lock);
    if (auto* element = presetArray[index])
    {
        target = *element;
        return true;
    }
    return false;
}

ZIRKPresetData::CopyResult ZIRKPresetData::tryCopyPreset (int index, ZIRKPresetElement& target) const
{
    const juce::ScopedTryLock stl (lock);
    // Does not wait for the lock. The answer busy says nothing about the index, so the caller may
    // try again, while outOfRange is definite for the array as it stands.
    if (! stl.isLocked())
        return CopyResult::busy;

    if (auto* element = presetArray[index])
    {
        target = *element;
        return CopyResult::copied;
    }
    return CopyResult::outOfRange;
}

int ZIRKPresetData::getPresetArraySize() const
{
    const juce::ScopedLock sl (lock);
    return presetArray.size();
}

ZIRKPresetElement ZIRKPresetData::copyCurrentPreset() const
{
    const juce::ScopedLock sl (currentLock);
    return currentPreset;
}

juce::String ZIRKPresetData::getCurrentPresetName() const
{
    const juce::ScopedLock sl (currentLock);
    return currentPreset.name;
}

void ZIRKPresetData::renameCurrentPreset (const juce::String& name)
{
    const juce::ScopedLock sl (currentLock);
    currentPreset.name = name;
}

bool ZIRKPresetData::setCurrentPreset (const ZIRKPresetElement& element)
{
    {
        const juce::ScopedLock sl (currentLock);
        currentPreset = element;
        // Stored inside the lock, so two callers at once cannot leave the flag of one beside the
        // preset of the other. Being atomic, it can be read without the lock.
        currentPresetMPE.store (element.mpePreset);
    }
    // The host is called with the lock free, so its work does not hold up readers of the current
    // preset. Without a host the answer is false.
    return processor != nullptr && processor->requestUIPresetBrowserUpdate();
}

juce::StringArray ZIRKPresetData::splitTags (const juce::String& tagsText)
{
    // Space, comma and # all separate, and quoted text stays one token. Neighbouring separators
    // give empty tokens: "#lead, #pad" yields "", "lead", "", "", "pad", which is why the header
    // scan drops empty ones.
    return juce::StringArray::fromTokens (tagsText, " ,#", "\"");
}

void ZIRKPresetData::addTagToCurrentPreset (const juce::String& tag)
{
    // Whole tokens are compared, so "bass" is still added when the text holds only "subbass".
    for (auto& token : splitTags (currentPreset.tags))
        if (token.equalsIgnoreCase (tag))
            return;

    // With no tags yet the text begins with a space, which splitTags turns into a harmless empty
    // token.
    currentPreset.tags = currentPreset.tags + " " + tag;
}

//==============================================================================
int ZIRKPresetData::getStars (const juce::String& path) const
{
    // The init preset cannot be rated; setStars refuses its path as well.
    if (path == initPath)
        return 0;

    const auto found = stars.find (path);
    return found != stars.end() ? found->second : 0;
}

void ZIRKPresetData::setStars (const juce::String& path, int numStars)
{
    if (path == initPath)
        return;

    // The map is the lasting record, kept by path. The library element and its copy in the search
    // results are separate objects, so both are updated below and the rating shows without a new
    // search.
    stars[path] = numStars;

    {
        // Covers the lookup and the write together: if the array were replaced in between, the
        // index could name another preset.
        const juce::ScopedLock sl (lock);
        const int index = getIndexInPresetArray (path);
        if (index >= 0)
            presetArray.getUnchecked (index)->stars = numStars;
    }

    const int resultIndex = getIndexInSearchResults (path);
    if (resultIndex >= 0)
        searchResults.getUnchecked (resultIndex)->stars = numStars;

    writeSettingsIfInitialised();
}

void ZIRKPresetData::syncElementStarsFromRatings()
{
    {
        const juce::ScopedLock sl (lock);
        for (auto* element : presetArray)
            element->stars = getStars (element->path);
    }
    for (auto* element : searchResults)
        element->stars = getStars (element->path);
}

//==============================================================================
bool ZIRKPresetData::isInFavorites (const juce::String& path, int list) const
{
    // A path can be in several favourite lists and has one map entry for each, so all its entries
    // are checked for the list number.
    const auto range = favorites.equal_range (path);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == list)
            return true;
    return false;
}

void ZIRKPresetData::addToFavorites (const juce::String& path, int list)
{
    // A list number outside 0 to 4 (from a damaged settings file) has no list to go into.
    if (! isValidList (list) || isInFavorites (path, list))
        return;

    favorites.emplace (path, list);
    ++favoritesCount[(size_t) list];
    writeSettingsIfInitialised();
}

void ZIRKPresetData::removeFromFavorites (const juce::String& path)
{
    favorites.erase (path);
    writeSettingsIfInitialised();
    // One erase can take the path out of several lists at once, so the counts are rebuilt instead
    // of lowered by one.
    recountFavorites();
}

void ZIRKPresetData::clearFavorites (int list)
{
    // erase returns the entry after the removed one, so the iterator moves on in both cases and is
    // not used once its entry is gone.
    for (auto it = favorites.begin(); it != favorites.end();)
        it = it->second == list ? favorites.erase (it) : std::next (it);

    writeSettingsIfInitialised();
    recountFavorites();
}

void ZIRKPresetData::recountFavorites()
{
    favoritesCount.fill (0);
    for (auto& entry : favorites)
        if (isValidList (entry.second))
            ++favoritesCount[(size_t) entry.second];
}

int ZIRKPresetData::getFavoritesCount (int list) const
{
    return isValidList (list) ? favoritesCount[(size_t) list] : 0;
}

void ZIRKPresetData::clearStarsAndFavorites()
{
    stars.clear();
    favorites.clear();
    // The elements carry their own copy of the rating and would go on showing the old stars
    // without this.
    syncElementStarsFromRatings();
}

//==============================================================================
void ZIRKPresetData::insertProgramChangeEntry (const juce::String& path, int bank, int position)
{
    if (! isValidBank (bank))
        return;

    {
        const juce::ScopedLock sl (lock);
        auto& entries = programChangeBanks[(size_t) bank];
        // A bank holds a path at most once, though another bank may hold it too. A position equal
        // to the size appends: with 3 entries, 3 passes this range test and 4 does not.
        if (entries.contains (path) || position < 0 || position > entries.size()
            || position > maxProgramChangeInsertPosition)
            return;

        entries.insert (position, path);
    }
    // The lock is already released here, so the host call does not lengthen the time in which
    // getProgramChangeListIndex has to give up.
    treeChanged.store (true);
    writeSettingsIfInitialised();
}

void ZIRKPresetData::moveProgramChangeEntry (int sourceBank, int targetBank, int sourcePosition, int targetPosition)
{
    if (! isValidBank (sourceBank) || ! isValidBank (targetBank))
        return;

    {
        const juce::ScopedLock sl (lock);
        auto& source = programChangeBanks[(size_t) sourceBank];
        auto& target = programChangeBanks[(size_t) targetBank];

        // Copied before the removal, which would take the text away. Within one bank
        // targetPosition counts in the list after the removal: in [A, B, C], moving 0 to 2 leaves
        // [B, C] and then gives [B, C, A].
        const auto text = source[sourcePosition];
        if (sourcePosition >= 0 && sourcePosition < source.size())
            source.remove (sourcePosition);

        target.insert (targetPosition, text);
    }
    treeChanged.store (true);
    writeSettingsIfInitialised();
}

void ZIRKPresetData::swapProgramChangeEntries (int bankA, int bankB, int positionA, int positionB)
{
    if (! isValidBank (bankA) || ! isValidBank (bankB))
        return;

    {
        const juce::ScopedLock sl (lock);
        auto& a = programChangeBanks[(size_t) bankA];
        auto& b = programChangeBanks[(size_t) bankB];
        // Both texts are copied before either list changes. For positions in range each remove and
        // insert pair keeps the length, so this also works inside one bank: swapping 0 and 2 in
        // [A, B, C] gives [C, B, C] and then [C, B, A].
        const auto textA = a[positionA];
        const auto textB = b[positionB];

        a.remove (positionA);
        a.insert (positionA, textB);
        b.remove (positionB);
        b.insert (positionB, textA);
    }

    treeChanged.store (true);
    writeSettingsIfInitialised();
}

void ZIRKPresetData::removeProgramChangeEntry (int bank, int position)
{
    if (! isValidBank (bank))
        return;

    {
        const juce::ScopedLock sl (lock);
        auto& entries = programChangeBanks[(size_t) bank];
        if (position >= 0 && position < entries.size())
            entries.remove (position);
    }

    treeChanged.store (true);
    writeSettingsIfInitialised();
}

juce::StringArray ZIRKPresetData::getProgramChangeBank (int bank) const
{
    return isValidBank (bank) ? programChangeBanks[(size_t) bank] : juce::StringArray();
}

void ZIRKPresetData::setProgramChangeBank (int bank, const juce::StringArray& list)
{
    if (! isValidBank (bank))
        return;

    const juce::ScopedLock sl (lock);
    auto& entries = programChangeBanks[(size_t) bank];
    // Replaces the whole bank and cuts any surplus off its end. Unlike the single edits, this
    // neither raises treeChanged nor writes the settings, so a caller that needs either must see
    // to it.
    entries = list;
    if (entries.size() > maxProgramChangeBankSize)
        entries.removeRange (maxProgramChangeBankSize, entries.size() - maxProgramChangeBankSize);
}

juce::StringArray ZIRKPresetData::getMidiBankPresetNames (int bank) const
{
    juce::StringArray names;
    if (! isValidBank (bank))
        return names;

    const juce::ScopedLock sl (lock);
    const auto& entries = programChangeBanks[(size_t) bank];
    // Each entry gives a row, found or not, so row numbers stay equal to program positions. A path
    // at position 2 that is not in the library shows as "2: ---".
    for (int i = 0; i < entries.size(); ++i)
    {
        const int index = getIndexInPresetArray (entries[i]);
        if (index >= 0)
        {
            const auto* element = presetArray.getUnchecked (index);
            names.add (juce::String (i) + ": " + element->category + " " + element->name);
        }
        else
        {
            names.add (juce::String (i) + ": ---");
        }
    }
    return names;
}

int ZIRKPresetData::getProgramChangeListIndex (int bank, int position) const
{
    if (! isValidBank (bank))
        return -1;

    // Called from the audio thread: a library busy with a scan or an edit drops the change.
    const juce::ScopedTryLock sl (lock);
    if (! sl.isLocked())
        return -1;

    const auto& entries = programChangeBanks[(size_t) bank];
    if (position < 0 || position >= entries.size())
        return -1;

    // This thread already holds the lock, so the blocking lock inside getIndexInPresetArray is
    // granted at once and the audio thread does not wait.
    const int index = getIndexInPresetArray (entries[position]);
    return index >= 0 ? presetArray.getUnchecked (index)->listIndex : -1;
}

//==============================================================================
void ZIRKPresetData::resetSearchResults()
{
    // The results own copies of the elements, so the rows stay valid when a take-over deletes the
    // library's old elements.
    searchResults.clear();

    const juce::ScopedLock sl (lock);
    searchResults.ensureStorageAllocated (presetArray.size());
    for (auto* element : presetArray)
        searchResults.add (new ZIRKPresetElement (*element));
}

void ZIRKPresetData::sortSearchResults (const std::function<juce::String (const ZIRKPresetElement&)>& key, bool forwards,
                                        bool nameBreaksTies)
{
    const int count = searchResults.size();
    if (count == 0)
        return;

    // Keys once per row; the order is that of comparing them pairwise, in n log n.
    std::vector<juce::String> keys;
    // Row numbers are sorted instead of elements, so the keys can still be looked up by original
    // row. Keys "b", "a", "c" give the order 1, 0, 2.
    std::vector<int> order;
    keys.reserve ((size_t) count);
    order.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        keys.push_back (key (*searchResults.getUnchecked (i)));
        order.push_back (i);
    }
    auto before = [&] (int a, int b)
    {
        int c = keys[(size_t) a].compare (keys[(size_t) b]);
        if (c == 0 && nameBreaksTies)
            c = searchResults.getUnchecked (a)->name.compare (searchResults.getUnchecked (b)->name);
        // The reverse order swaps the test instead of negating it, since equal rows must give
        // false both ways for the sort to be valid. Rows that stay equal thus keep their earlier
        // order in both directions. The name tie-break turns round with the key.
        return forwards ? c < 0 : c > 0;
    };
    std::stable_sort (order.begin(), order.end(), before);

    juce::Array<ZIRKPresetElement*> sorted;
    sorted.ensureStorageAllocated (count);
    for (int i : order)
        sorted.add (searchResults.getUnchecked (i));
    // The init preset goes to the top whatever the key or direction; move shifts the rows above it
    // down by one and keeps their order.
    for (int i = 0; i < count; ++i)
        if (sorted.getUnchecked (i)->isInit)
        {
            sorted.move (i, 0);
            break;
        }

    // The false stops set from deleting the element it replaces. That element still belongs to
    // some row of the new order, and deleting it would leave a dangling pointer there.
    for (int i = 0; i < count; ++i)
        searchResults.set (i, sorted.getUnchecked (i), false);
}

void ZIRKPresetData::doSearch()
{
    // Starts from the full library, and each filter narrows what the one before left, so a preset
    // has to pass them all. Inside the category, author and tag filters one matching entry is
    // enough.
    resetSearchResults();

    // Folder list: the special entries first, then folder names.
    if (! folderFilter.isEmpty())
    {
        // Special entries are taken out of this copy as they are applied, so only ordinary folders
        // are left for the last step. They narrow one after another: "Stars" with "Favorites 2"
        // keeps rated presets of that list, and two favourite lists keep only presets found in
        // both.
        auto remaining = folderFilter;

        if (remaining.contains ("Stars", true))
        {
            keepOnly (searchResults, [this] (const ZIRKPresetElement& e) { return getStars (e.path) > 0; });
            remaining.removeString ("Stars", true);
        }

        for (int list = 0; list < numFavoriteLists; ++list)
        {
            const auto entry = "Favorites " + juce::String (list + 1);
            if (remaining.contains (entry, true))
            {
                keepOnly (searchResults, [this, list] (const ZIRKPresetElement& e) { return isInFavorites (e.path, list); });
                remaining.removeString (entry, true);
            }
        }

        if (remaining.contains ("Last changed", true))
        {
            if (searchResults.size() > 1)
            {
                DateOrder order;
                searchResults.sort (order, true);
            }
            // The oldest rows come first after the sort, so the surplus is cut from the front. If
            // the limit were 3, five rows would lose rows 0 and 1.
            if (searchResults.size() > lastChangedCount)
                searchResults.removeRange (0, searchResults.size() - lastChangedCount);
            remaining.removeString ("Last changed", true);
        }

        if (! remaining.isEmpty())
            keepOnly (searchResults, [&remaining] (const ZIRKPresetElement& e)
            {
                for (auto& entry : remaining)
                {
                    // A folder of the folder tree comes as its full path (the root node as the
                    // ";"-separated setting): it shows the presets below that folder.
                    if (isFolderPathEntry (entry))
                    {
                        if (isBelowFolderEntry (e.path, entry))
                            return true;
                    }
                    else if (fieldMatches (e.folder, entry))
                        return true;
                }
                return false;
            });
    }

    if (! categoryFilter.isEmpty())
        keepOnly (searchResults, [this] (const ZIRKPresetElement& e)
        {
            for (auto& entry : categoryFilter)
                if (fieldMatches (e.category, entry))
                    return true;
            return false;
        });

    if (! authorFilter.isEmpty())
        keepOnly (searchResults, [this] (const ZIRKPresetElement& e)
        {
            // Unlike the other filters, an author has to match in full apart from case. A preset
            // without an author is dropped even if the filter holds an empty entry.
            if (e.author.isEmpty())
                return false;
            for (auto& entry : authorFilter)
                if (e.author.equalsIgnoreCase (entry))
                    return true;
            return false;
        });

    if (! tagFilter.isEmpty())
        keepOnly (searchResults, [this] (const ZIRKPresetElement& e)
        {
            for (auto& entry : tagFilter)
                if (fieldMatches (e.tags, entry))
                    return true;
            return false;
        });

    if (! searchTokens.isEmpty())
        keepOnly (searchResults, [this] (const ZIRKPresetElement& e)
        {
            for (auto& token : searchTokens)
            {
                // Each token may match in a different field, so "bass warm" finds a preset with
                // the category Bass and the tag warm. One token found nowhere drops the row.
                const bool matched = fieldMatches (e.internalID, token) || fieldMatches (e.name, token)
                                  || fieldMatches (e.date, token) || fieldMatches (e.category, token)
                                  || fieldMatches (e.tags, token) || fieldMatches (e.author, token)
                                  || fieldMatches (e.folder, token) || fieldMatches (e.comments, token);
                if (! matched)
                    return false;
            }
            return true;
        });
}

//==============================================================================
void ZIRKPresetData::writeSettingsIfInitialised()
{
    // Until the host reports that it is initialised nothing is written, so ratings and favourites
    // filled in before then do not set off a write of the settings.
    if (processor != nullptr && processor->isInitCompleted())
        processor->writeSettingsToFileAsync();
}

//==============================================================================
ZIRKPresetElement ZIRKPresetData::makeInitElement()
{
    ZIRKPresetElement init;
    init.path = initPath;
    init.name = "Init Patch";
    init.tags = "Init Patch";
    init.category = "SY";
    init.author = "ZIRKKinetra";
    init.comments = "This is the initial preset that has default values for all parameters and a basic saw wavetable in OSC A.";
    init.listIndex = 0;
    init.userNumber = 0;
    init.isInit = true;
    init.mpePreset = false;
    init.calcInternalID();
    return init;
}

juce::StringArray ZIRKPresetData::getPresetFolderList() const
{
    const auto setting = processor != nullptr ? processor->getPresetRootFolderSetting() : juce::String();

    juce::StringArray folders;
    for (auto part : juce::StringArray::fromTokens (setting, ";", "\""))
    {
        // Trimmed before the quotes are taken off, because unquoted only removes quotes at the
        // very ends of the text.
        part = part.trim();
        if (part.isNotEmpty())
            folders.add (part.unquoted());
    }

    const auto installation = getInstallationFolder();
    if (installation.isNotEmpty() && juce::File::isAbsolutePath (installation))
    {
        // Going through juce::File evens out details such as a trailing slash, so the comparison
        // below works on like forms.
        const auto factory = juce::File (installation).getChildFile (ZIRKFolders::presetsFolderName).getFullPathName();

        // The factory folder is added only when the setting does not name it already; listed
        // twice, its presets would appear twice.
        bool listed = false;
        for (auto& folder : folders)
            if (juce::File::isAbsolutePath (folder) && juce::File (folder).getFullPathName().equalsIgnoreCase (factory))
                listed = true;

        if (! listed)
            folders.add (factory);
    }
    return folders;
}

void ZIRKPresetData::collectPresetFiles (const juce::File& folder, juce::Array<juce::File>& files)
{
    // A missing folder adds nothing and is not an error. Found files are appended, so several root
    // folders can be gathered into one list.
    if (folder == juce::File() || ! folder.isDirectory())
        return;

    std::vector<std::string> ancestors;
    collectBelow (folder, files, ancestors);
}

void ZIRKPresetData::reloadPresetArray (bool synchronous)
{
    // Only the caller that turns the flag from false to true goes on, and the flag stays set until
    // completeScanTakeOver clears it. The list is published twice: at once with names taken from
    // the files, and again when the headers have been read.
    bool expected = false;
    if (! scanRunning.compare_exchange_strong (expected, true))
    {
        // A scan runs: this request is served once it is taken over, so files written since
        // (a rename, a save) are not missed.
        reloadRequested.store (true);
        // A request from another thread leaves only the flag, for a timer that is already running
        // to find.
        if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
            && juce::MessageManager::getInstance()->isThisTheMessageThread())
            startTimer (takeOverPollMs);
        return;
    }

    // A scan of this library can still run when another library cleared the module's flag.
    stopScan();
    // The old object stays cancelled for good, so the new scan needs its own.
    lifetime = std::make_shared<ScanLifetime>();
    lifetime->library = this;

    juce::Array<juce::File> files;
    for (auto& folder : getPresetFolderList())
        if (juce::File::isAbsolutePath (folder))
            collectPresetFiles (juce::File (folder), files);

    juce::OwnedArray<ZIRKPresetElement> fresh;
    fresh.ensureStorageAllocated (files.size() + 1);
    fresh.add (new ZIRKPresetElement (makeInitElement()));

    for (int k = 0; k < files.size(); ++k)
    {
        const auto& file = files.getReference (k);
        auto* element = fresh.add (new ZIRKPresetElement());
        element->path = file.getFullPathName();
        element->folder = file.getParentDirectory().getFileName();
        element->fileName = file.getFileNameWithoutExtension();
        element->date = file.getLastModificationTime().formatted ("%Y-%m-%d");
        // listIndex counts the init preset at 0 and so equals the position in the array, while
        // userNumber counts the files alone: the first file gets listIndex 1 and userNumber 0.
        element->listIndex = k + 1;
        element->userNumber = k;
        element->isInit = false;
        // The first three characters are taken as the category and the rest as the name: "BA Deep"
        // gives "BA " and "Deep". They stand until the header is read, and for good if it cannot
        // be parsed.
        element->name = element->fileName.substring (3);
        element->category = element->fileName.substring (0, 3);
        element->calcInternalID();
    }

    {
        const juce::ScopedLock sl (lock);
        // The swap leaves the old elements in fresh, which deletes them when this method ends, so
        // the lock is held only briefly.
        presetArray.swapWith (fresh);
        authors.clear();
        categories.clear();
        tags.clear();
        presetCount.store (files.size());
    }
    syncElementStarsFromRatings();

    // Set before the thread starts, because the thread clears it at its end. Set afterwards, it
    // could overwrite the clear of a quick thread and stay on.
    scanThreadActive.store (true);

    if (synchronous)
    {
        // Runs in one go the three steps that otherwise fall to the thread, an audio block and the
        // timer: read, accept and take over.
        readPresetHeaders (lifetime, processor);
        applyScannedPresetArray();
        completeScanTakeOver();
        return;
    }

    startHeaderThread();
}

void ZIRKPresetData::startHeaderThread()
{
    try
    {
        // The thread gets its own shared pointer to the lifetime, so the mutex and the flags exist
        // for as long as it runs, even if the library has moved on to a new one.
        scanThread = std::thread (&ZIRKPresetData::readPresetHeaders, lifetime, processor);
        startTimer (takeOverPollMs);
    }
    catch (const std::system_error&)
    {
        // No thread to be had: read the headers here rather than leave the module's scan
        // flag set for good.
        readPresetHeaders (lifetime, processor);
        applyScannedPresetArray();
        completeScanTakeOver();
    }
}

void ZIRKPresetData::readPresetHeaders (std::shared_ptr<ScanLifetime> scanLifetime, ZIRKPresetLibraryHost* host)
{
    // The file reads work on this private copy, so neither the mutex nor the library's lock is
    // held while they go on.
    juce::OwnedArray<ZIRKPresetElement> copy;
    {
        const std::lock_guard<std::mutex> guard (scanLifetime->mutex);
        auto* library = scanLifetime->library;
        if (library == nullptr)
            return;

        // An earlier result is still waiting to be accepted, so this scan gives way instead of
        // replacing it.
        if (library->scanReady.load())
        {
            library->scanThreadActive.store (false);
            return;
        }

        // The order is the lifetime mutex first and the library's lock second, here and at the
        // end. Code that holds the lock must not ask for the mutex, or two threads could block
        // each other.
        const juce::ScopedLock sl (library->lock);
        copy.ensureStorageAllocated (library->presetArray.size());
        for (auto* element : library->presetArray)
            copy.add (new ZIRKPresetElement (*element));
    }

    juce::StringArray foundCategories, foundAuthors, foundTags;

    // Starts at 1 because element 0 is the init preset, which has no file to read.
    for (int i = 1; i < copy.size(); ++i)
    {
        if (scanLifetime->cancelled.load())
            return;

        auto& element = *copy.getUnchecked (i);
        ZIRKPresetElement header;
        const auto result = ZIRKPresetHeaderReader::readHeader (juce::File (element.path), element, header);

        // A preset that cannot be parsed stays in the list under its file name, marked as invalid,
        // and adds nothing to the category, author and tag lists.
        if (result == ZIRKPresetHeaderReader::Result::notParsed)
        {
            element.invalid = true;
            element.author = invalidPresetAuthor;
        }
        else
        {
            element.name = header.name;
            element.category = header.category;
            element.tags = header.tags;
            element.mpePreset = header.mpePreset;
            element.mpeBendRange = header.mpeBendRange;
            element.author = header.author;
            element.comments = header.comments;
            element.customModulator1 = header.customModulator1;
            element.customModulator2 = header.customModulator2;
            element.customModulator3 = header.customModulator3;
            element.customModulator4 = header.customModulator4;
            element.invalid = false;

            const auto category = element.category.trim();
            // Case is ignored, so "Bass" and "bass" make one entry, in the spelling that was met
            // first.
            if (category.isNotEmpty())
                foundCategories.addIfNotAlreadyThere (category, true);

            const auto author = element.author.trim();
            if (author.isNotEmpty())
                foundAuthors.addIfNotAlreadyThere (author, true);

            for (auto token : splitTags (element.tags))
            {
                token = token.trim();
                if (token.isNotEmpty())
                    foundTags.addIfNotAlreadyThere (token, true);
            }
        }

        if (const int code = ZIRKPresetHeaderReader::errorCodeFor (result))
        {
            // Held during the host call, so stopScan has to wait and the library's destructor
            // cannot finish meanwhile. The host must therefore not call anything here that takes
            // this mutex.
            const std::lock_guard<std::mutex> guard (scanLifetime->mutex);
            if (scanLifetime->library == nullptr)
                return;
            if (host != nullptr)
                host->reportPresetError (code);
        }
    }

    foundAuthors.sortNatural();
    foundCategories.sortNatural();
    foundTags.sortNatural();

    const std::lock_guard<std::mutex> guard (scanLifetime->mutex);
    auto* library = scanLifetime->library;
    if (library == nullptr)
        return;

    // If the flag has been cleared in the meantime, the result is dropped and the library keeps
    // its list.
    if (scanRunning.load())
    {
        const juce::ScopedLock sl (library->lock);
        library->scannedPresetArray.swapWith (copy);
        library->scannedAuthors.swapWith (foundAuthors);
        library->scannedCategories.swapWith (foundCategories);
        library->scannedTags.swapWith (foundTags);
        // Set after all four lists are in place, because applyScannedPresetArray acts on this flag
        // without taking the lock.
        library->scanReady.store (true);
    }
    library->scanThreadActive.store (false);
}

void ZIRKPresetData::applyScannedPresetArray() noexcept
{
    // Only flags change here, with no lock, no allocation and no deletion, so an audio block can
    // make this call. The lists stay put until completeScanTakeOver runs.
    if (! scanReady.load())
        return;

    // If two callers get past the test above, the exchange lets just one of them accept the
    // result.
    if (scanReady.exchange (false))
        scanAccepted.store (true);
}

bool ZIRKPresetData::completeScanTakeOver()
{
    // Takes the acceptance exactly once; a further call finds it cleared and returns false without
    // touching the lists.
    if (! scanAccepted.exchange (false))
        return false;

    juce::OwnedArray<ZIRKPresetElement> retired;
    {
        const juce::ScopedLock sl (lock);
        // The old elements pass through scannedPresetArray into retired, which leaves the former
        // empty for the next scan and lets them be deleted after the lock is released.
        presetArray.swapWith (scannedPresetArray);
        authors.swapWith (scannedAuthors);
        categories.swapWith (scannedCategories);
        tags.swapWith (scannedTags);
        retired.swapWith (scannedPresetArray);
        scannedAuthors.clear();
        scannedCategories.clear();
        scannedTags.clear();
        // The init preset is not counted: 1 element gives 0 presets, and an empty array gives 0
        // instead of -1.
        presetCount.store (juce::jmax (0, presetArray.size() - 1));
    }
    retired.clear();

    // Ratings belong to paths: the new elements take theirs from the maps in memory. Re-reading
    // the settings file here would throw away every edit not yet written (stars, favourites,
    // banks and the processor's own settings).
    syncElementStarsFromRatings();
    recountFavorites();
    // The search results are still copies of the old elements, so the search is run again with the
    // filters as they stand.
    doSearch();

    if (processor != nullptr)
        processor->requestUIPresetBrowserUpdate();
    treeChanged.store (true);
    // Cleared at the end because it lets the next reload begin, which must not happen while the
    // lists are still being exchanged.
    scanRunning.store (false);
    return true;
}

bool ZIRKPresetData::isScanOutstanding() const noexcept
{
    // Covers the three stages in turn: the thread is reading, its result waits to be accepted, or
    // the accepted result waits for the take-over.
    return scanThreadActive.load() || scanReady.load() || scanAccepted.load();
}

void ZIRKPresetData::timerCallback()
{
    // Comes first because a take-over clears scanRunning, so a reload that had to wait can start
    // in this same tick.
    completeScanTakeOver();
    if (reloadRequested.load() && ! scanRunning.load())
    {
        // Cleared before the call, so a request that arrives while the reload runs is kept for a
        // later tick.
        reloadRequested.store (false);
        reloadPresetArray (false);
        return;
    }
    if (! isScanOutstanding() && ! reloadRequested.load())
    {
        stopTimer();
        takeOverWaitTicks = 0;
        return;
    }
    // Only an audio block can accept a finished scan; with no blocks coming that can take long.
    if (scanReady.load() && ! scanThreadActive.load())
    {
        // Tests for equality, so the timer is slowed once; starting it again on each later tick
        // would serve nothing.
        if (++takeOverWaitTicks == takeOverTicksBeforeResting)
            startTimer (takeOverRestingPollMs);
    }
    else
    {
        takeOverWaitTicks = 0;
        // The fast rate is restored only if the slow one is in force, as starting a timer again
        // also restarts its countdown.
        if (getTimerInterval() != takeOverPollMs)
            startTimer (takeOverPollMs);
    }
}
