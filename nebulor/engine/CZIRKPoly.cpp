#include "nebulor/engine/CZIRKPoly.h"

#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

CZIRKPoly::CZIRKPoly (CZIRKSettings* settings, ZIRKAudioProcessor* processor)
    : m_settings (settings), m_processor (processor), m_synthSound (new ZIRKSynthesiserSound())
{
    for (int i = 0; i < numOscillatorBanks; ++i)
        m_banks[(size_t) i] = std::make_unique<CZIRKOscillatorBank> (*settings,
                                                                     processor != nullptr ? &processor->getUndoManager() : nullptr,
                                                                     i);
}

CZIRKPoly::~CZIRKPoly() = default;

ZIRKSamplerSound::Ptr CZIRKPoly::getSamplerSound() const
{
    return m_synthSound != nullptr ? m_synthSound->getCurrentSamplerSound() : nullptr;
}
