#include "nebulor/processor/ZIRKAudioProcessor.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/panels/ZIRKKeyboardComponent.h"
#include "nebulor/editor/shell/ZIRKLookAndFeelThemes.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/processor/ZIRKSelectionMemory.h"

// What the processor does for its editor: update requests and services.

//==============================================================================
// Preset library host and editor requests

juce::String ZIRKAudioProcessor::getPresetRootFolderSetting() const
{
    const juce::ScopedLock sl (m_textLock);
    return m_presetRootFolder;
}

bool ZIRKAudioProcessor::requestUIPresetBrowserUpdate()
{
    const bool previous = m_editorRequests.raiseUIUpdateAsIs();
    m_editorRequests.raise (ZIRKEditorRequests::presetTreeRefresh);
    return previous;
}

void ZIRKAudioProcessor::requestUIFullRefresh()
{
    m_editorRequests.raise (ZIRKEditorRequests::editorReload);
    requestUIUpdate (true, true, true, -1, -1);
}

void ZIRKAudioProcessor::requestUIPresetTreeRefresh() noexcept
{
    m_editorRequests.raiseUIUpdateAsIs();
    m_editorRequests.raise (ZIRKEditorRequests::presetTreeRefresh);
}

void ZIRKAudioProcessor::requestUIPresetReload() noexcept
{
    m_editorRequests.raiseUIUpdateAsIs();
    m_editorRequests.raise (ZIRKEditorRequests::presetListReload);
}

void ZIRKAudioProcessor::timerCallback()
{
    serveUndoRequests();
    completePendingMidiLearn();
    m_engine.getPoly().maintainVoices();
    if (m_selectionMemory != nullptr)
        m_selectionMemory->preparePending();
    m_engine.getPoly().retiredTables.release();
}

//==============================================================================
// Services for the editor

void ZIRKAudioProcessor::setParameterValue (const juce::String& id, float normalisedValue)
{
    if (auto* parameter = m_parameterTree.getParameter (id))
        parameter->setValueNotifyingHost (normalisedValue);
}

void ZIRKAudioProcessor::setParameterText (const juce::String& id, const juce::String& text, bool silent)
{
    auto* parameter = m_parameterTree.getParameter (id);
    if (parameter == nullptr)
        return;

    const float value = parameter->getValueForText (text);
    if (silent)
        parameter->setValue (value);
    else
        parameter->setValueNotifyingHost (value);
}

juce::String ZIRKAudioProcessor::getParameterIDForModDestination (int destination) const
{
    const auto found = m_modDestinationToParameterId.find (destination);
    return found != m_modDestinationToParameterId.end() ? found->second : juce::String();
}

int ZIRKAudioProcessor::getModDestinationIndex (const juce::String& id) const
{
    const auto found = m_parameterIdToModDestination.find (id);
    return found != m_parameterIdToModDestination.end() ? found->second : -1;
}

void ZIRKAudioProcessor::setModDestinationRecord (int number, float start, float end, float skew, const juce::String&,
                                                  juce::RangedAudioParameter* parameter)
{
    if (number < 0 || number >= numModDestinationRecords)
        return;

    auto& record = m_modDestinationRecords[(size_t) number];
    record.start = start;
    record.end = end;
    record.skew = skew;
    record.parameterId = parameter != nullptr ? juce::StringRef (parameter->paramID) : juce::StringRef ("");
    record.parameter = parameter;
}

// The open editor's on-screen keyboard, when there is one and this is the message thread.
static ZIRKKeyboardComponent* openKeyboardOf (juce::AudioProcessor& processor)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return nullptr;
    auto* editor = dynamic_cast<ZIRKAudioProcessorEditor*> (processor.getActiveEditor());
    auto* main = editor != nullptr ? editor->getMainComponent() : nullptr;
    return main != nullptr ? main->getKeyboardComponent() : nullptr;
}

void ZIRKAudioProcessor::setMidiKeyboardCharLayout (const juce::String& layout)
{
    {
        const juce::ScopedLock sl (m_textLock);
        m_keyboardLayout = layout;
    }
    if (auto* keyboard = openKeyboardOf (*this))
        keyboard->updateKeyMapping();
}

juce::String ZIRKAudioProcessor::getMidiKeyboardCharLayout() const
{
    const juce::ScopedLock sl (m_textLock);
    return m_keyboardLayout;
}

void ZIRKAudioProcessor::toggleNoteHold()
{
    const bool hold = ! m_noteHold.load();
    m_noteHold.store (hold);
    auto& poly = m_engine.getPoly();
    poly.hold.store (hold);
    if (! hold)
    {
        poly.stopAllNotes (true);
        poly.arpResetRequested.store (true);
    }
}

bool ZIRKAudioProcessor::isMPEActive() const
{
    if (m_mpeMode == 1)
        return true;
    if (m_mpeMode == 0)
        return m_presetData.isCurrentPresetMPE();
    return false;
}

void ZIRKAudioProcessor::setBendRange (int range)
{
    m_engine.getSettings().bendRange = range;
    requestUIUpdate (true, false, false, -1, -1);
}

void ZIRKAudioProcessor::setUserTuningFile (const juce::String& path)
{
    {
        const juce::ScopedLock sl (m_textLock);
        m_tuningFile = path;
    }
    m_engine.getSettings().loadTuningFile (path);
}

juce::String ZIRKAudioProcessor::getUserTuningFile() const
{
    const juce::ScopedLock sl (m_textLock);
    return m_tuningFile;
}

ZIRKLookAndFeel* ZIRKAudioProcessor::getTheme (int index)
{
    if (m_themes.empty())
    {
        JUCE_ASSERT_MESSAGE_THREAD
        m_themes = createZIRKThemes (this);
        for (auto& theme : m_themes)
            theme->setFontSizeMode (m_uiFontSize);
    }
    return m_themes[(size_t) juce::jlimit (0, (int) m_themes.size() - 1, index)].get();
}

ZIRKLookAndFeel* ZIRKAudioProcessor::getCurrentZIRKLookAndFeel()
{
    return getTheme (m_skinIndex);
}

void ZIRKAudioProcessor::clearLookAndFeelCaches()
{
    for (auto& theme : m_themes)
        theme->clearKnobCaches();
}

juce::String ZIRKAudioProcessor::getMidiLearnParameterId() const
{
    return m_midiLearnParameterIndex.load() >= 0 ? m_midiLearnId : juce::String();
}

void ZIRKAudioProcessor::setUIFontSize (int size)
{
    m_uiFontSize = size;
    for (auto& theme : m_themes)
        theme->setFontSizeMode (size);
    m_editorRequests.raise (ZIRKEditorRequests::editorReload);
    requestUIUpdate (true, true, true, -1, -1);
}

void ZIRKAudioProcessor::setWTmode (int mode)
{
    auto& settings = m_engine.getSettings();
    if (mode == settings.wtMode)
        return;

    settings.wtMode = mode;
    for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
        m_engine.getPoly().getOscillatorBank (i).invalidateAllFreqTables();
}

float ZIRKAudioProcessor::getPluginScaleWidth() const
{
    return m_defaultPluginWidth != 0 ? (float) m_pluginWidth / (float) m_defaultPluginWidth : 1.0f;
}

float ZIRKAudioProcessor::getPluginScaleHeight() const
{
    return m_defaultPluginHeight != 0 ? (float) m_pluginHeight / (float) m_defaultPluginHeight : 1.0f;
}

void ZIRKAudioProcessor::togglePerspectiveDisplay (int bank)
{
    if (bank < 0 || bank > 3)
        return;
    m_perspectiveDisplay[(size_t) bank] = ! m_perspectiveDisplay[(size_t) bank];
    writeSettingsToFileAsync();
}
