#include "nebulor/editor/wavetable/ZIRKManualFreqdomainValueEditor.h"

#include <cmath>

#include "nebulor/editor/wavetable/ZIRKFreqDomainViewport.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
const ZIRKManualTwoValueEditor::Form valueForm {
    "c_textEditorMagnitude", "c_textEditorPhase", "Magnitude", "Phase", 300, 60, true,
    { { 0.3f, 0.1f, 0.3f, 0.3f },
      { 0.64f, 0.5333f, 0.1667f, 0.25f },
      { 0.8267f, 0.5333f, 0.1667f, 0.25f },
      { 0.3f, 0.5333f, 0.3f, 0.3f },
      { 0.0267f, 0.0667f, 0.2667f, 0.4f },
      { 0.0267f, 0.4667f, 0.2667f, 0.4f } }
};
} // namespace

ZIRKManualFreqdomainValueEditor::ZIRKManualFreqdomainValueEditor (ZIRKAudioProcessor* p, ZIRKWaveTableEditorComponent* c,
                                                                  int b)
    : ZIRKManualTwoValueEditor (valueForm), processor (p), editorComponent (c), bin (b)
{
}

bool ZIRKManualFreqdomainValueEditor::apply()
{
    if (bin < 0 || bin >= CZIRKWaveTable::cycleLength || processor == nullptr || editorComponent == nullptr)
        return false;
    const float magnitude = juce::jlimit (0.0f, 1.0f, getMagnitudeEditor().getText().getFloatValue());
    const float phase = juce::jlimit (0.0f, 1.0f, getPhaseEditor().getText().getFloatValue());
    auto* bank = editorComponent->getEditedOscillatorBank();
    auto table = bank != nullptr ? bank->getWavetable() : nullptr;
    if (table == nullptr || table->getNumPositions() == 0)
        return false;

    const int position = juce::jlimit (0, table->getNumPositions() - 1, editorComponent->getWtPos());
    std::vector<std::complex<float>> bins;
    {
        const juce::ScopedLock sl (table->getLock());
        bins = table->getFreqDomainBuffer (position);
    }
    bins.resize ((size_t) CZIRKWaveTable::cycleLength);
    auto& z = bins[(size_t) bin];
    z = ZIRKFreqDomainViewport::setBinLevel (magnitude, z);
    const float angle = phase * 2.0f * juce::MathConstants<float>::pi - juce::MathConstants<float>::pi;
    z = std::polar (std::abs (z), angle);

    ZIRKWaveTableEditorComponent::FreqDomainBinList list;
    list.push_back ({ position, std::move (bins) });
    return editorComponent->startFreqDomainJob (std::move (list), processor->getWTEditorBinMode() == 0);
}
