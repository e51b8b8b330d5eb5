/*
 * Binds a slider to a host parameter and shows and edits the modulation routed to it. Most methods
 * follow the same path: the component id gives a destination index, the settings give the matrix
 * slot for it, and the slot gives source, amount and per-voice values. bindParameter therefore has
 * to run after setAudioProcessor and before the modulation features are of use. Painting a slider
 * for the first time enters it in a clock shared by the sliders, whose ticks repaint it when its
 * voice values change. Dropping a source writes a matrix slot through the processor's parameters.
 */
#include "nebulor/editor/controls/ZIRKParameterSlider.h"

#include <cmath>

#include "nebulor/editor/controls/ParameterControlRegistry.h"
#include "nebulor/editor/modulation/ZIRKDragSource.h"
#include "nebulor/editor/shell/ZIRKEditorAccess.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/editor/controls/ZIRKControlSetup.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/engine/ZIRKConverters.h"
#include "nebulor/engine/ZIRKNameTables.h"

// Adding a slider twice has no effect. The timer runs only while the list holds a slider, and a
// running timer keeps its present interval.
void ZIRKModulationDisplayClock::add (ZIRKParameterSlider* slider)
{
    sliders.addIfNotAlreadyThere (slider);
    if (! isTimerRunning())
        startTimer (25);
}

void ZIRKModulationDisplayClock::remove (ZIRKParameterSlider* slider)
{
    sliders.removeFirstMatchingValue (slider);
    if (sliders.isEmpty())
        stopTimer();
}

void ZIRKModulationDisplayClock::timerCallback()
{
    // The tick stands left of the || so that it runs for every slider; the other way round, the
    // first modulated one would stop the rest from being updated. Forty idle ticks of 25 ms, about
    // one second, lead to the 100 ms interval. The == test makes that switch once, as the count
    // goes on past 40, and the next tick that finds a modulated slider returns to 25 ms.
    bool anyModulated = false;
    for (int i = 0; i < sliders.size(); ++i)
        anyModulated = sliders.getUnchecked (i)->modulationDisplayTick() || anyModulated;

    // With no knob on screen modulated the clock looks four times less often.
    if (anyModulated)
    {
        idleTicks = 0;
        if (getTimerInterval() != 25)
            startTimer (25);
    }
    else if (++idleTicks == 40)
        startTimer (100);
}

ZIRKParameterSlider::ZIRKParameterSlider (const juce::String& name)
{
    ZIRKControlSetup::attach (*this, popupHandler, name, {});
}

ZIRKParameterSlider::~ZIRKParameterSlider()
{
    // The clock keeps raw pointers and outlives this slider while others share it, so the slider
    // leaves the list first. Removing one that was never painted does nothing.
    displayClock->remove (this);
    setLookAndFeel (nullptr);
    attachment.reset();
    ZIRKControlSetup::detach (*this, popupHandler);
}

void ZIRKParameterSlider::bindParameter (ZIRKAudioProcessorEditor* e, const juce::String& parameterId,
                                         int panelCode, int panelIndex)
{
    // The id is stored even without a processor, because the modulation methods look up their
    // destination by it.
    setComponentID (parameterId);
    editor = e;
    if (audioProcessor == nullptr)
        return;

    auto& tree = audioProcessor->getParameterTree();
    auto* parameter = tree.getParameter (parameterId);
    // Kept for modulationDisplayTick, which runs many times a second and so avoids a lookup by
    // name.
    modulationDestination = audioProcessor->getModDestinationIndex (parameterId);
    auto holder = std::make_unique<AttachmentHolder>();
    holder->attachment = ZIRKControlSetup::makeAttachment<platform::PolledSliderAttachment> (tree, parameter, *this);
    attachment = std::move (holder);

    if (editor != nullptr)
        if (auto* registry = ZIRKEditorAccess::getRegistry (editor))
            registry->addParameterControl (this, parameterId, panelCode, panelIndex);

    if (parameter != nullptr)
        setTooltip (parameter->getName (1024));
}

ZIRKModulationArcs ZIRKParameterSlider::getModulationArcs() const
{
    ZIRKModulationArcs arcs;
    arcs.dragOver = dragOver;
    arcs.highlighted = modulationHighlight;
    arcs.skew = (float) getSkewFactor();
    if (audioProcessor == nullptr)
        return arcs;

    // A slider that has not been bound has no component id, so its name serves instead. For the
    // drawing, an index of 0 counts as no destination, just like -1.
    const int destination = audioProcessor->getModDestinationIndex (getComponentID().isNotEmpty() ? getComponentID() : getName());
    arcs.modulatable = destination >= 1;
    auto& settings = audioProcessor->getEngine().getSettings();
    if (! arcs.modulatable || ! settings.isModMatrixDestinationRouted (destination))
        return arcs;

    arcs.modulated = true;
    float amount = 0.0f;
    int polarity = 0;
    // If no slot is found the amount stays 0, so both ends of the arc fall on the slider's value.
    const int slot = settings.getModMatrixSlotForDestination (destination);
    CZIRKSettings::SlotValues values;
    if (slot >= 0)
    {
        values = settings.getModMatrixSlotValues (slot);
        amount = values.value * 0.01f;
        polarity = values.polarity;
    }

    // For a range of 0 to 10, a value of 4 and a slot amount of 30, u is 0.4 and hi is 0.7; lo is
    // 0.1 with a non-zero polarity and 0.4 otherwise. A negative amount puts hi below lo when the
    // polarity is 0. An empty range gives u = 0 instead of a division by zero.
    const double start = getMinimum();
    const double span = juce::jmax (getMaximum(), getMinimum()) - start;
    const float u = span > 0.0 ? (float) ((getValue() - start) / span) : 0.0f;
    arcs.lo = polarity != 0 ? juce::jlimit (0.0f, 1.0f, u - amount) : u;
    arcs.hi = juce::jlimit (0.0f, 1.0f, u + amount);

    arcs.showVoices = ! audioProcessor->isOpenGLDisabled() && slot >= 0;
    if (arcs.showVoices)
    {
        auto& synth = audioProcessor->getEngine().getPoly().getSynthesiser();
        for (int i = 0; i < ZIRKModulationArcs::numVoices; ++i)
        {
            arcs.voiceSounding[(size_t) i] = synth.isVoiceSounding (i);
            // Maps a source value of -1 to lo and 1 to hi, then applies the skew: with lo 0.1, hi
            // 0.7 and a source of 0 the result is 0.4, which a skew of 0.5 turns into about 0.63.
            // The lower bound of 0 keeps pow from getting a negative base, and a result that is
            // not finite is drawn at 0.
            const float p = std::pow (juce::jmax (0.0f, (1.0f + values.lastSourceValues[(size_t) i]) * 0.5f
                                                            * (arcs.hi - arcs.lo) + arcs.lo),
                                      arcs.skew);
            arcs.voicePosition[(size_t) i] = std::isfinite (p) ? juce::jlimit (0.0f, 1.0f, p) : 0.0f;
        }
    }
    return arcs;
}

void ZIRKParameterSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);
    // Joining the clock at the first paint keeps sliders that were never shown out of its list.
    if (! modulationTimerStarted)
    {
        modulationTimerStarted = true;
        displayClock->add (this);
    }
}

bool ZIRKParameterSlider::modulationDisplayTick()
{
    if (audioProcessor == nullptr || audioProcessor->isOpenGLDisabled() || modulationDestination < 0)
        return false;

    // The matrix first: asking a top-level window whether it is minimised is a round trip to
    // the X server, which most knobs (not modulated) never need.
    auto& settings = audioProcessor->getEngine().getSettings();
    const int slot = settings.getModMatrixSlotForDestination (modulationDestination);
    if (slot < 0 || ! isShowing())
        return false;

    const auto values = settings.getModMatrixSlotValues (slot);
    // True is returned below even when nothing changed, since the clock sets its rate by whether a
    // slider is modulated, not by whether it was repainted.
    bool changed = false;
    for (size_t i = 0; i < lastSourceValues.size(); ++i)
        if (! (values.lastSourceValues[i] == lastSourceValues[i]))
            changed = true;
    if (changed)
    {
        lastSourceValues = values.lastSourceValues;
        repaint();
    }
    return true;
}

// Goes from this slider's destination to the slot, from there to the source and its box in the
// registry; a gap anywhere on the way ends it quietly.
void ZIRKParameterSlider::setSourceHighlight (bool highlight)
{
    if (audioProcessor == nullptr || editor == nullptr || ! ZIRKEditorAccess::isSidePanelVisible (editor))
        return;

    auto& settings = audioProcessor->getEngine().getSettings();
    const int slot = settings.getModMatrixSlotForDestination (audioProcessor->getModDestinationIndex (getComponentID()));
    if (slot < 0)
        return;

    auto* registry = ZIRKEditorAccess::getRegistry (editor);
    if (registry == nullptr)
        return;
    if (auto* source = dynamic_cast<ZIRKDragSource*> (registry->findDragSource (settings.getModMatrixSlotValues (slot).source)))
    {
        source->setHighlighted (highlight);
        source->repaint();
    }
}

void ZIRKParameterSlider::mouseEnter (const juce::MouseEvent&)
{
    setSourceHighlight (true);
}

void ZIRKParameterSlider::mouseExit (const juce::MouseEvent&)
{
    setSourceHighlight (false);
}

void ZIRKParameterSlider::mouseDrag (const juce::MouseEvent& e)
{
    dragOver = false;
    if (audioProcessor != nullptr)
        audioProcessor->getEngine().getSettings().legacyModMatrixSkew.store (false);

    if (e.mods.isRightButtonDown())
    {
        if (audioProcessor != nullptr)
        {
            auto& settings = audioProcessor->getEngine().getSettings();
            const int slot = settings.getModMatrixSlotForDestination (audioProcessor->getModDestinationIndex (getComponentID()));
            // The amount comes from the whole distance since the button went down and replaces the
            // slot's old amount. Dragging 50 pixels down gives 15, dragging up gives negative
            // values, and the limit of 100 is reached at 334 pixels.
            const float dy = e.position.y - e.mouseDownPosition.y;
            const float amount = juce::jlimit (-100.0f, 100.0f, (float) juce::roundToInt (dy) * 0.3f);
            // Slot 0 names no parameter: without a slot the write changes nothing.
            audioProcessor->setParameterText ("m_fModMatVal" + juce::String (slot + 1),
                                              ZIRKAudioProcessor::formatPatchNumber (amount), false);
            repaint();
        }
        return;
    }

    if (isEnabled())
        juce::Slider::mouseDrag (e);
}

bool ZIRKParameterSlider::isInterestedInDragSource (const SourceDetails&)
{
    if (audioProcessor == nullptr)
        return false;
    // This query also serves as the start of hovering: it sets dragOver for the drawing, and
    // itemDragExit, itemDropped or mouseDrag clears it again.
    if (! dragOver)
    {
        dragOver = true;
        repaint();
    }
    return audioProcessor->getModDestinationIndex (getComponentID()) != -1;
}

void ZIRKParameterSlider::itemDragExit (const SourceDetails&)
{
    if (dragOver)
    {
        dragOver = false;
        repaint();
    }
}

int ZIRKParameterSlider::addModulationFromSource (const juce::String& dragSourceName)
{
    if (audioProcessor == nullptr)
        return -1;

    const int destination = audioProcessor->getModDestinationIndex (getComponentID());
    // Drops the five characters of "c_dd_", which leaves the name to look up in the source table.
    const juce::String key = dragSourceName.substring (5);
    const int source = modMatrixSourceNames.indexOf (key);
    if (source < 0 || destination < 0)
        return -1;

    auto& settings = audioProcessor->getEngine().getSettings();
    // If an active slot already joins this source and destination, it is returned with its amount
    // and curve untouched, so a repeated drop uses up no second slot.
    for (int k = 0; k < CZIRKSettings::numMatrixSlots; ++k)
        if (settings.slotActive[(size_t) k].load())
        {
            const auto values = settings.getModMatrixSlotValues (k);
            if (values.source == source && values.destination == destination)
                return k;
        }

    const int k = settings.getFirstFreeModMatrixSlot();
    if (k < 0)
        return -1;

    auto& engine = audioProcessor->getEngine();
    // Slots count from 0 but parameter names from 1: slot 0 is written through "m_uModMatSrce1".
    // The method returns the zero-based number.
    const juce::String n (k + 1);
    // Rebuilds wait for the single reinitialisation below; a bulk change already running keeps its flag.
    const bool wasBulk = engine.isBulkChange();
    engine.setBulkChange (true);
    audioProcessor->setParameterText ("m_uModMatSrce" + n, modMatrixSourceToText ((float) source), false);
    audioProcessor->setParameterText ("m_uModMatDest" + n, modMatrixDestinationToText ((float) destination), false);
    audioProcessor->setParameterText ("m_fModMatVal" + n, "100", false);
    audioProcessor->setParameterText ("m_fModMatCurve" + n, "0", false);
    if (! wasBulk)
        engine.setBulkChange (false);
    // Runs after the four writes, so the modulators are rebuilt from the complete slot.
    engine.reinitModulators();
    repaint();
    return k;
}

void ZIRKParameterSlider::itemDropped (const SourceDetails& details)
{
    if (audioProcessor == nullptr)
        return;
    dragOver = false;

    auto* dragged = details.sourceComponent.get();
    // The dragged component may have been deleted during the drag; the drag description then
    // supplies the name.
    const juce::String name = dragged != nullptr ? dragged->getName() : details.description.toString();
    const juce::String key = name.substring (5);
    if (! modMatrixSourceNames.contains (key))
        return;

    addModulationFromSource (name);

    // A custom modulator's box, the parent of the dragged component, takes this parameter's name
    // as its label and opens it for editing.
    if (key.startsWith ("CustomModulator") && dragged != nullptr)
        if (auto* box = dynamic_cast<ZIRKDragSource*> (dragged->getParentComponent()))
            if (auto* parameter = audioProcessor->getParameterTree().getParameter (getComponentID()))
                box->setLabelTextAndEdit (parameter->getName (1024));
}
