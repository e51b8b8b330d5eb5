#include "ZIRKSelectionMemory.h"

#include "ZIRKAudioProcessor.h"
#include "nebulor/engine/CZIRKFilterBlock.h"
#include "nebulor/engine/CZIRKVcfComb.h"
#include "nebulor/engine/CZIRKXperience.h"

namespace
{
const char* const effectTypeIds[] = { "m_uWTFX_OscA", "m_uWTFX_OscB", "m_uWTFX_OscC", "m_uWTFX_OscD" };
const char* const filterTypeIds[] = { "m_uFilterType_Filter1", "m_uFilterType_Filter2", "m_uFilterType_Filter3" };
} // namespace

ZIRKSelectionMemory::ZIRKSelectionMemory (juce::AudioProcessorValueTreeState& t, CZIRKXperience& e, const ZIRKAudioProcessor& p)
    : tree (t), engine (e), processor (p)
{
    for (auto* id : effectTypeIds)
        ids.add (id);
    for (auto* id : filterTypeIds)
        ids.add (id);
    for (const auto& id : ids)
        tree.addParameterListener (id, this);
}

ZIRKSelectionMemory::~ZIRKSelectionMemory()
{
    for (const auto& id : ids)
        tree.removeParameterListener (id, this);
}

void ZIRKSelectionMemory::prepareAll()
{
    const juce::ScopedLock sl (prepareLock);
    for (int bank = 0; bank < 4; ++bank)
        prepareBank (bank);
    prepareCombLines();
    for (int bus = 0; bus < CZIRKXperience::numFXBusses; ++bus)
        for (int effect = 0; effect < CZIRKFXBus::numEffects; ++effect)
            if (auto* e = engine.getFXBus (bus).getEffect (effect))
                e->prepareSelectionMemory();
}

void ZIRKSelectionMemory::preparePending()
{
    // Also tops up what moving wavetable effects took since the last tick, and what a
    // selection made on the audio thread (where nothing is prepared) asked for.
    pending = false;
    prepareAll();
}

void ZIRKSelectionMemory::parameterChanged (const juce::String& id, float)
{
    // A restored patch: prepared by the loading thread once the notification returned. Only this
    // instance's own audio thread defers: a host thread that once rendered another instance (or
    // this one, offline) is an ordinary thread here.
    if (processor.isOwnAudioThread() || processor.isCollectingParameterChanges())
    {
        pending = true;
        return;
    }
    prepareFor (id);
}

void ZIRKSelectionMemory::prepareFor (const juce::String& id)
{
    const juce::ScopedLock sl (prepareLock);
    for (int bank = 0; bank < 4; ++bank)
        if (id == effectTypeIds[bank])
            prepareBank (bank);
    if (id.startsWith ("m_uFilterType_Filter"))
        prepareCombLines();
}

void ZIRKSelectionMemory::prepareCombLines()
{
    // Two lines for every voice in each slot that may select a comb type, less those the combs
    // hold. Once the engine is prepared that is every slot: a comb chosen by automation reaches
    // the engine on the audio thread, inside a block, and takes its lines there and then. The
    // lines are reserved, not written, so they cost resident memory only once a comb runs.
    int slots = 0;
    for (auto* id : filterTypeIds)
        if (const auto* type = tree.getRawParameterValue (id))
        {
            const int family = CZIRKFilterBlock::describeFilterType ((int) type->load()).family1;
            slots += (family == 5 || family == 6 || engine.getSamplesPerBlock() > 0) ? 1 : 0;
        }
    auto& spare = engine.getSettings().spareCombLines;
    spare.setLength (CZIRKVcfComb::lineLength (engine.getSettings().sampleRate.load()));
    spare.topUp (2 * CZIRKPoly::maxVoices * slots - spare.getTaken());
}

void ZIRKSelectionMemory::prepareBank (int bank)
{
    const auto* type = tree.getRawParameterValue (effectTypeIds[bank]);
    engine.getPoly().getOscillatorBank (bank).prepareEffectMemory (type != nullptr && type->load() > 0.5f);
}
