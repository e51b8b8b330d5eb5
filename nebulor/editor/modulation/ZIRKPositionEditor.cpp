/*
 * Turns the text typed in a call-out into one stored value, a control point's x or y or a step
 * bar's height. launch prepares the box and hands it to JUCE, which shows it without blocking. A
 * later click reaches buttonClicked, which runs commit for OK, and commit picks the target by
 * which owner pointer is still alive. The static commit functions hold the range checks and work
 * without a box.
 */
#include "nebulor/editor/modulation/ZIRKPositionEditor.h"

#include "nebulor/editor/shell/ZIRKEditorAccess.h"
#include "nebulor/editor/modulation/ZIRKMSEGEditor.h"
#include "nebulor/engine/ZIRKMSEGData.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <cmath>

namespace
{
// "nan" reads as a number; it would pass every clamp and poison the envelope.
double typedNumber (const juce::String& text)
{
    const double v = text.getDoubleValue();
    return std::isnan (v) ? 0.0 : v;
}
} // namespace

ZIRKPositionEditor::ZIRKPositionEditor (ZIRKAudioProcessor* p, float value, ZIRKMSEGEditor* owner, bool isX, int index)
    : ZIRKManualValueEditor (p, {}, nullptr),
      m_processor (p),
      m_fValue (value),
      m_msegEditor (owner),
      m_data (owner != nullptr ? owner->getEditorData() : nullptr),
      m_bIsX (isX),
      m_iIndex (index)
{
    getTextEditor().setComponentID ("c_textEditor");
    getOKButton().setComponentID ("c_OK");
    getCancelButton().setComponentID ("c_Cancel");
}

ZIRKPositionEditor::ZIRKPositionEditor (ZIRKAudioProcessor* p, float value, juce::Component* owner, ZIRKMSEGData* data,
                                        int index)
    : ZIRKManualValueEditor (p, {}, nullptr),
      m_processor (p),
      m_fValue (value),
      m_stepSeqEditor (owner),
      m_data (data),
      m_bIsX (false),
      m_iIndex (index)
{
    getTextEditor().setComponentID ("c_textEditor");
    getOKButton().setComponentID ("c_OK");
    getCancelButton().setComponentID ("c_Cancel");
}

void ZIRKPositionEditor::commitPointValue (ZIRKMSEGData& data, int index, bool isX, const juce::String& text)
{
    // The lock spans the index test, the read and the move, because the coordinate that was not
    // typed is taken from the point and passed on with the new one. Typing 0.5 for x sends 0.5
    // with the point's present y.
    const juce::ScopedLock sl (data.getDataLock());
    if (index < 0 || index >= data.getNumControlPoints())
        return;
    const auto& point = data.getControlPoints()[(size_t) index];
    const double v = typedNumber (text);
    // moveControlPoint keeps x between the neighbours and y in 0..1, and re-derives the times.
    data.moveControlPoint (index, isX ? v : point.xVal, isX ? point.yVal : v);
}

void ZIRKPositionEditor::commitStepHeight (ZIRKMSEGData& data, int index, const juce::String& text)
{
    if (index < 0 || index >= data.getNumSteps())
        return;
    // A typed 1.7 is stored as 1.0 and -0.2 as 0.0.
    data.setBarHeight (index, (float) juce::jlimit (0.0, 1.0, typedNumber (text)));
}

void ZIRKPositionEditor::commit()
{
    const auto text = getTextEditor().getText();
    // Each constructor sets only one of the two owner pointers, and JUCE nulls it when that
    // component is deleted.
    if (m_msegEditor != nullptr && m_data != nullptr)
        commitPointValue (*m_data, m_iIndex, m_bIsX, text);
    else if (m_stepSeqEditor != nullptr && m_data != nullptr)
        commitStepHeight (*m_data, m_iIndex, text);
}

void ZIRKPositionEditor::buttonClicked (juce::Button* button)
{
    if (button == &getOKButton())
        commit();
    // The base class gets the Cancel button even after OK, so its own OK branch does not run on
    // top of commit.
    if (button == &getOKButton() || button == &getCancelButton())
        ZIRKManualValueEditor::buttonClicked (&getCancelButton());
}

void ZIRKPositionEditor::launch (std::unique_ptr<ZIRKPositionEditor> box, juce::Component& owner, juce::Point<int> target,
                                 ZIRKAudioProcessor* processor)
{
    if (box == nullptr)
        return;
    const float sw = processor != nullptr ? processor->getPluginScaleWidth() : 1.0f;
    const float sh = processor != nullptr ? processor->getPluginScaleHeight() : 1.0f;
    // Scales of 1.5 give 450 x 45; without a processor the box is 300 x 30.
    box->setSize ((int) (300.0f * sw), (int) (30.0f * sh));
    box->setOpaque (true);
    if (auto* theme = ZIRKEditorAccess::getTheme (processor))
        box->setLookAndFeel (theme);
    box->setValueText (juce::String (box->getOpeningValue()));
    // Ownership moves to the call-out here, so the box must be fully set up before this line.
    juce::CallOutBox::launchAsynchronously (std::move (box), { target.x, target.y, 1, 1 }, &owner);
}
