/*
 * Loads and saves the processor's settings as one XML document with three sections: Settings,
 * PresetData and MIDIMapping. read locates the file, parses it and pushes each section into the
 * processor and its preset data; createXml builds the same layout from the live state, and write
 * stores that in the user folder. The element and attribute names on the two sides must therefore
 * stay in step. read and write hold the processor's settings lock throughout and take the text
 * lock inside it for the folder strings, so code that needs both locks must take them in that
 * order or risk a deadlock.
 */
#include "nebulor/processor/ZIRKSettingsFile.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/processor/ZIRKFolders.h"
#include "nebulor/processor/ZIRKPatchText.h"
#include "platform/SafeFileWriter.h"
#include "platform/SafeXml.h"
#include "nebulor/engine/ZIRKErrorCodes.h"

namespace
{
// Counts the letter up from A: bank 0 gives "ProgramChangeBankA", bank 2 "ProgramChangeBankC".
// Reader and writer both use it, which keeps the tags equal.
juce::String bankTag (int bank)
{
    return juce::String ("ProgramChangeBank") + juce::String::charToString ((juce::juce_wchar) ('A' + bank));
}
} // namespace

// Sets usedFallback to true but never to false, so the caller must start it at false. The fallback
// path may name a file that does not exist; read checks for that itself.
juce::String ZIRKSettingsFile::getSettingsFilePath (bool checkFallback, bool& usedFallback)
{
    const auto file = ZIRKFolders::applicationDataFolder().getChildFile (ZIRKFolders::settingsFileName);

    // JUCE's create also makes missing parent folders. The empty file has to go again: left
    // behind, it would pass existsAsFile on the next call and hide the installation folder's
    // settings.
    if (checkFallback && ! file.existsAsFile())
    {
        // The probe makes sure the user folder exists for the write that follows.
        if (file.create().wasOk())
            file.deleteFile();
        usedFallback = true;
        return juce::File (getInstallationFolder()).getChildFile (ZIRKFolders::settingsFileName).getFullPathName();
    }
    return file.getFullPathName();
}

// Handles one attribute. A name that matches no branch is ignored, and a setting the file lacks is
// never passed in, so it keeps its current value.
void ZIRKSettingsFile::applyAttribute (ZIRKAudioProcessor& p, const juce::String& name, const juce::String& value)
{
    // Both readings are taken up front and the matching branch uses the one that fits: "14" gives
    // number 14 and flag false, "X" gives number 0 and flag true. The flag test is exact, so "x"
    // counts as false.
    const int number = ZIRKPatchText::leadingInteger (value);
    const bool flag = value == "X";

    // createXml and write read these strings under the same lock, because a juce::String must not
    // be assigned while another thread copies it.
    if (name == "PresetRootFolder")                { const juce::ScopedLock sl (p.m_textLock); p.m_presetRootFolder = value; }
    else if (name == "WavetableRootFolder")        { const juce::ScopedLock sl (p.m_textLock); p.m_wavetableRootFolder = value; }
    else if (name == "WavRootFolder")              { const juce::ScopedLock sl (p.m_textLock); p.m_wavRootFolder = value; }
    else if (name == "TuningFile")                 p.setUserTuningFile (value);
    else if (name == "ModWheelPermaLink")          p.m_modWheelPermaLink.store (number);
    else if (name == "MidiKeyboardCharLayout")     p.setMidiKeyboardCharLayout (value);
    else if (name == "MidiKeyboardBaseOctave")     p.setMidiKeyboardBaseOctave (number);
    else if (name == "PluginWidth")                p.m_pluginWidth = number;
    else if (name == "PluginHeight")               p.m_pluginHeight = number;
    else if (name == "Skin")                       p.m_skinIndex = juce::jlimit (0, ZIRKAudioProcessor::numSkins - 1, number);
    else if (name == "UIFontSize")                 p.setUIFontSize (number);
    else if (name == "WavetableMode")              p.setWTmode (number);
    else if (name == "DisableOpenGLGFX")           p.m_openGLDisabled = flag;
    else if (name == "MPEMode")                    p.m_mpeMode.store (number);
    else if (name == "BendRange")
    {
        p.m_engine.getSettings().bendRange = number;
        p.requestUIUpdate (true, false, false, -1, -1);
    }
    else if (name == "PresetBrowserSortColumn")    p.m_presetBrowserSortColumn = number;
    else if (name == "PresetBrowserSortForward")   p.m_presetBrowserSortForward = flag;
    else if (name == "TogglePerspectiveDisplay_Osc1") p.m_perspectiveDisplay[0] = flag;
    else if (name == "TogglePerspectiveDisplay_Osc2") p.m_perspectiveDisplay[1] = flag;
    else if (name == "TogglePerspectiveDisplay_Osc3") p.m_perspectiveDisplay[2] = flag;
    else if (name == "TogglePerspectiveDisplay_Osc4") p.m_perspectiveDisplay[3] = flag;
    else if (name == "WTEditorDrawMode")           p.m_wtEditorDrawMode = juce::jlimit (0, 2, number);
    else if (name == "WTEditorGridMode")           p.m_wtEditorGridMode = juce::jlimit (0, 6, number);
    else if (name == "WTEditorBinMode")            p.m_wtEditorBinMode = juce::jlimit (0, 1, number);
    else if (name == "WTEditorBinEditMode")        p.m_wtEditorBinEditMode = juce::jlimit (0, 5, number);
}

bool ZIRKSettingsFile::read (ZIRKAudioProcessor& p)
{
    const juce::ScopedLock sl (p.m_settingsLock);

    // Comes before the mapping is read because the loop below only sets targets: it skips "---"
    // and would not remove an older assignment.
    p.clearMidiMapping();

    bool usedFallback = false;
    const juce::File file (getSettingsFilePath (true, usedFallback));

    juce::FileInputStream stream (file);
    // A missing or unopened file returns false without an error state; only text that fails to
    // parse sets one.
    if (! file.existsAsFile() || ! stream.openedOk())
        return false;

    // Lines are joined with nothing between them, as the file has always been read.
    juce::String text;
    // readNextLine drops the line ending, so an attribute wrapped onto a new line is kept apart
    // from the previous one only by the blanks that indent it.
    while (! stream.isExhausted())
        text << stream.readNextLine();

    auto root = platform::SafeXml::parse (text);
    if (root == nullptr)
    {
        p.setErrorState (ZIRKError::settingsReadFailed);
        return false;
    }

    // The whole tag must match, version text included, before anything from the file is applied.
    if (root->getTagName() != ZIRKSettingsFile::rootTag)
        return false;

    for (auto* child : root->getChildIterator())
    {
        if (child->hasTagName ("Settings"))
        {
            for (int i = 0; i < child->getNumAttributes(); ++i)
                applyAttribute (p, child->getAttributeName (i), child->getAttributeValue (i));
        }
        else if (child->hasTagName ("PresetData"))
        {
            // The file's lists replace those in memory instead of merging with them. Without a
            // PresetData element this is not reached, and the current favourites and stars stay.
            p.m_presetData.clearStarsAndFavorites();
            for (auto* group : child->getChildIterator())
            {
                if (group->hasTagName ("Favorites"))
                    for (auto* entry : group->getChildIterator())
                        p.m_presetData.addToFavorites (entry->getStringAttribute ("PresetID"),
                                                     ZIRKPatchText::leadingInteger (entry->getStringAttribute ("Favorite")));
                else if (group->hasTagName ("Stars"))
                    for (auto* entry : group->getChildIterator())
                        p.m_presetData.setStars (entry->getStringAttribute ("PresetID"),
                                               ZIRKPatchText::leadingInteger (entry->getStringAttribute ("Ranking")));
            }
            p.m_presetData.recountFavorites();
        }
        else if (child->hasTagName ("MIDIMapping"))
        {
            for (auto* mapping : child->getChildIterator())
            {
                if (mapping->hasTagName ("ControllerCC"))
                {
                    for (int i = 0; i < mapping->getNumAttributes(); ++i)
                    {
                        const auto name = mapping->getAttributeName (i);
                        const auto value = mapping->getAttributeValue (i);
                        // The digits after the last "CC" are the controller number: "CC74" gives
                        // position 0, then 74. A name without "CC" is read as a number from its
                        // start.
                        const int at = name.lastIndexOf ("CC");
                        const int controller = ZIRKPatchText::leadingInteger (at >= 0 ? name.substring (at + 2) : name);
                        if (value == "---")
                            continue;
                        // The value is a parameter ID. One that the tree does not know yields
                        // null, and the entry is skipped.
                        if (auto* parameter = p.m_parameterTree.getParameter (value))
                        {
                            const int parameterIndex = parameter->getParameterIndex();
                            // The controller number comes from file text and becomes an array
                            // index, so it is checked before the cast to size_t, which would turn
                            // -1 into a huge value.
                            if (parameterIndex >= 0 && controller >= 0 && controller < ZIRKAudioProcessor::numMidiControllers)
                                p.m_midiMapping[(size_t) controller].parameterIndex.store (parameterIndex);
                        }
                    }
                }
                else
                {
                    for (int bank = 0; bank < ZIRKPresetData::numProgramChangeBanks; ++bank)
                    {
                        if (! mapping->hasTagName (bankTag (bank)))
                            continue;
                        juce::StringArray entries;
                        // Entries are taken by position and their attribute names are not looked
                        // at. Those beyond the maximum bank size are dropped.
                        for (int i = 0; i < mapping->getNumAttributes() && i < ZIRKPresetData::maxProgramChangeBankSize; ++i)
                            entries.add (mapping->getAttributeValue (i));
                        p.m_presetData.setProgramChangeBank (bank, entries);
                    }
                }
            }
        }
    }

    // The width is derived from the height, replacing any PluginWidth just read, and must wait
    // until all attributes are applied. The cast drops the fraction: a ratio of 1.5 would turn a
    // height of 701 into 1051.
    p.m_pluginWidth = (int) ((double) p.m_pluginHeight * p.m_defaultAspectRatio);

    // write targets the user folder, so once this save succeeds the next read finds a file there
    // and no longer falls back.
    if (usedFallback)
        p.writeSettingsToFileAsync();
    return true;
}

std::unique_ptr<juce::XmlElement> ZIRKSettingsFile::createXml (ZIRKAudioProcessor& p)
{
    auto root = std::make_unique<juce::XmlElement> (ZIRKSettingsFile::rootTag);

    auto* s = root->createNewChildElement ("Settings");
    {
        // Held only while the strings are copied into the element; the values after this block are
        // read without it.
        const juce::ScopedLock sl (p.m_textLock);
        s->setAttribute ("PresetRootFolder", p.m_presetRootFolder);
        s->setAttribute ("WavetableRootFolder", p.m_wavetableRootFolder);
        s->setAttribute ("WavRootFolder", p.m_wavRootFolder);
        s->setAttribute ("TuningFile", p.m_tuningFile);
    }
    s->setAttribute ("ModWheelPermaLink", p.m_modWheelPermaLink.load());
    s->setAttribute ("MidiKeyboardCharLayout", p.getMidiKeyboardCharLayout());
    s->setAttribute ("MidiKeyboardBaseOctave", p.m_keyboardBaseOctave);
    s->setAttribute ("PluginWidth", p.m_pluginWidth);
    s->setAttribute ("PluginHeight", p.m_pluginHeight);
    s->setAttribute ("Skin", p.m_skinIndex);
    s->setAttribute ("UIFontSize", p.m_uiFontSize);
    s->setAttribute ("WavetableMode", p.m_engine.getSettings().wtMode);
    s->setAttribute ("DisableOpenGLGFX", ZIRKPatchText::flagText (p.m_openGLDisabled));
    s->setAttribute ("MPEMode", p.m_mpeMode.load());
    s->setAttribute ("BendRange", p.m_engine.getSettings().bendRange);
    s->setAttribute ("PresetBrowserSortColumn", p.m_presetBrowserSortColumn);
    s->setAttribute ("PresetBrowserSortForward", ZIRKPatchText::flagText (p.m_presetBrowserSortForward));
    // The names count from 1 and the array from 0, so "TogglePerspectiveDisplay_Osc1" holds
    // element 0, as applyAttribute expects.
    for (int i = 0; i < 4; ++i)
        s->setAttribute ("TogglePerspectiveDisplay_Osc" + juce::String (i + 1), ZIRKPatchText::flagText (p.m_perspectiveDisplay[(size_t) i]));
    s->setAttribute ("WTEditorDrawMode", p.m_wtEditorDrawMode);
    s->setAttribute ("WTEditorGridMode", p.m_wtEditorGridMode);
    s->setAttribute ("WTEditorBinMode", p.m_wtEditorBinMode);
    s->setAttribute ("WTEditorBinEditMode", p.m_wtEditorBinEditMode);

    auto* presetData = root->createNewChildElement ("PresetData");
    const auto& favorites = p.m_presetData.getFavorites();
    if (! favorites.empty())
    {
        auto* group = presetData->createNewChildElement ("Favorites");
        for (auto& entry : favorites)
        {
            auto* e = group->createNewChildElement ("Favorites");
            e->setAttribute ("PresetID", entry.first);
            e->setAttribute ("Favorite", entry.second);
        }
    }
    const auto& stars = p.m_presetData.getStarRatings();
    if (! stars.empty())
    {
        auto* group = presetData->createNewChildElement ("Stars");
        for (auto& entry : stars)
        {
            // Ratings of 0 or less are not stored. If no rating is left, the group is written
            // empty, which read accepts.
            if (entry.second <= 0)
                continue;
            auto* e = group->createNewChildElement ("Stars");
            e->setAttribute ("PresetID", entry.first);
            e->setAttribute ("Ranking", entry.second);
        }
    }

    auto* mapping = root->createNewChildElement ("MIDIMapping");
    auto* cc = mapping->createNewChildElement ("ControllerCC");
    const auto& parameters = p.getParameters();
    for (int c = 0; c < ZIRKAudioProcessor::numMidiControllers; ++c)
    {
        const auto& entry = p.m_midiMapping[(size_t) c];
        const int index = entry.parameterIndex.load();
        // "---" marks a controller without a target and is what read skips. It also remains when
        // the index is out of range or the parameter is not a ranged one. The ID is stored instead
        // of the index, so a mapping still finds its parameter if the order of parameters changes.
        juce::String value ("---");
        if (index == MidiMappingEntry::NoParameterTarget)
            value = entry.idText;
        else if (index >= 0 && index < parameters.size())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]))
                value = ranged->paramID;
        cc->setAttribute ("CC" + juce::String (c), value);
    }

    for (int bank = 0; bank < ZIRKPresetData::numProgramChangeBanks; ++bank)
    {
        auto* e = mapping->createNewChildElement (bankTag (bank));
        const auto entries = p.m_presetData.getProgramChangeBank (bank);
        // Each entry needs its own name, since setAttribute overwrites an attribute of the same
        // name. The ascending order matters more than the number, because read goes by position.
        for (int i = 0; i < entries.size(); ++i)
            e->setAttribute ("Prog" + juce::String (i), entries[i]);
    }

    return root;
}

bool ZIRKSettingsFile::write (ZIRKAudioProcessor& p)
{
    const juce::ScopedLock sl (p.m_settingsLock);

    // JUCE ends XML lines with CR LF by default; this leaves plain LF.
    const auto text = createXml (p)->toString().removeCharacters ("\r");

    // The folder names are copied under the lock so that the disk access below runs without
    // holding it.
    juce::StringArray folders;
    {
        const juce::ScopedLock tl (p.m_textLock);
        folders.add (p.m_presetRootFolder);
        folders.add (p.m_wavetableRootFolder);
        folders.add (p.m_wavRootFolder);
    }
    // Relative or empty text is skipped, as juce::File expects an absolute path. A folder that
    // cannot be created does not stop the save.
    for (auto& folder : folders)
        if (juce::File::isAbsolutePath (folder) && ! juce::File (folder).exists())
            juce::File (folder).createDirectory();

    bool usedFallback = false;
    // Without the fallback check this is the user folder's path even if no file exists yet. The
    // probe that would make the folder is skipped too, hence the createDirectory that follows.
    const juce::File file (getSettingsFilePath (false, usedFallback));
    file.getParentDirectory().createDirectory();

    // A failed write keeps the old file; the failure is reported, never a truncated file.
    if (! platform::SafeFileWriter::writeText (file, text))
    {
        p.setErrorState (ZIRKError::settingsWriteFailed);
        return false;
    }
    return true;
}

