/*
 * Drives a text display over a list of pages and items, and lets the user step through items or
 * change a choice parameter in place. Selection and value changes end in updateDisplay, which
 * records the item and value shown; the timer compares these with the live parameter and refreshes
 * on a difference. updateSliderFromParameter then reports the value to the owner through
 * onItemValueChanged. The two slider slots do not follow the selection: a slot keeps its parameter
 * until setSliderParameter or a double-click changes it, and rebindSlider rebuilds the attachment.
 */
#include "vornax/editor/MenuPage.h"

#include "EditorResources.h"

#include <cmath>

namespace
{
// A step of 0 leaves the increment to VornaxEditor::stepMenuValue, which takes 1 for integer and
// bool parameters and a hundredth of the range for others.
MenuPage::Item makeItem (const char* id, const char* label, int kind, float step)
{
    MenuPage::Item item;
    item.id = id;
    item.label = label;
    item.kind = kind;
    item.step = step;
    return item;
}

juce::Typeface::Ptr embeddedTypeface()
{
    return juce::Typeface::createSystemTypefaceFor (EditorResources::DejaVuSansMonoBold_ttf,
                                                    (size_t) EditorResources::DejaVuSansMonoBold_ttfSize);
}

void styleLabel (juce::Label& label, const juce::Font& font, juce::Justification justification)
{
    label.setFont (font);
    label.setJustificationType (justification);
    label.setColour (juce::Label::textColourId, juce::Colour (0xff9bea81));
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    label.setEditable (false);
    label.setInterceptsMouseClicks (false, false);
}
} // namespace

// The editor's page buttons pass their own index to selectMenuPage, so the order matters: Presets
// is 0, Overdrive 1, Modifications 2 and Sequencer 3. Moving a page means reordering the button
// captions too.
std::vector<MenuPage::Page> MenuPage::buildPages (const juce::StringArray& modelNames)
{
    std::vector<Page> result;

    Page presets { "Presets", {} };
    presets.items.push_back (makeItem ("", "", placeholderItem, 0.0f));
    result.push_back (presets);

    Page overdrive { "Overdrive", {} };
    auto model = makeItem ("overdriveModelIndex", "Model", choiceItem, 0.0f);
    // The parameter's integer value is used as an index into these names.
    model.choices = modelNames;
    overdrive.items.push_back (model);
    result.push_back (overdrive);

    Page modifications { "Modifications", {} };
    modifications.items = { makeItem ("filterType", "Filter Model", parameterItem, 1.0f),
                            makeItem ("filterDrive", "Filter Drive", parameterItem, 0.0f),
                            makeItem ("bassComp", "Filter Bass Comp", parameterItem, 0.0f),
                            makeItem ("normalDecay", "Normal decay", parameterItem, 0.0f),
                            makeItem ("accentDecay", "Accent decay", parameterItem, 0.0f),
                            makeItem ("feedbackFilter", "Filter Feedback", parameterItem, 0.0f),
                            makeItem ("softAttack", "Soft attack", parameterItem, 0.0f),
                            makeItem ("slideTime", "Slide time", parameterItem, 0.0f),
                            makeItem ("sqrDriver", "Square driver", parameterItem, 0.0f),
                            makeItem ("lfoRate", "LFO rate", parameterItem, 0.0f),
                            makeItem ("lfoDepth", "LFO depth", parameterItem, 0.0f),
                            makeItem ("lfoWaveform", "LFO wave", parameterItem, 1.0f),
                            makeItem ("lfoDestination", "LFO dest", parameterItem, 1.0f) };
    result.push_back (modifications);

    Page sequencer { "Sequencer", {} };
    sequencer.items = { makeItem ("seqLength", "Length", parameterItem, 0.0f),
                        makeItem ("seqTempo", "Tempo", parameterItem, 0.0f),
                        makeItem ("seqSyncMode", "Sync Mode", parameterItem, 1.0f),
                        makeItem ("seqStartMode", "Start Mode", parameterItem, 1.0f) };
    result.push_back (sequencer);
    return result;
}

MenuPage::MenuPage (juce::AudioProcessorValueTreeState& parameterTree, std::vector<Page> pageList)
    : parameters (parameterTree), pages (std::move (pageList))
{
    font = juce::Font (embeddedTypeface());
    font.setHeight (12.0f);

    styleLabel (titleLabel, font, juce::Justification::centredLeft);
    styleLabel (entryLabel, font, juce::Justification::topLeft);
    styleLabel (valueLabel, font, juce::Justification::centredRight);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (entryLabel);
    addAndMakeVisible (valueLabel);

    // The page is found by its name, so renaming it leaves modificationsPage at -1 and a
    // double-click then assigns nothing.
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].name == "Modifications")
        {
            modificationsPage = (int) i;
            break;
        }

    menuLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff333f26));

    // One remembered item per page; the editor indexes this vector by page number when it switches
    // pages.
    rememberedItems.assign (pages.size(), 0);
    if (! pages.empty())
    {
        currentPage = 0;
        currentItem = 0;
        updateDisplay();
        updateSliderFromParameter();
    }
    startTimer (platform::PolledParameterAttachment::pollIntervalMs);
}

MenuPage::~MenuPage()
{
    stopTimer();
    // The attachments refer to sliders owned elsewhere, so this object must be destroyed while
    // those sliders still exist.
    for (auto& slot : slots)
        slot.attachment.reset();
}

// With no valid page, or an empty one, this returns a shared blank item. Its kind defaults to
// placeholderItem and its id is empty, so callers find nothing to change. The reference points
// into pages, so it holds only while that vector is left unchanged.
const MenuPage::Item& MenuPage::getCurrentItem() const
{
    static const Item empty;
    if (currentPage < 0 || currentPage >= (int) pages.size())
        return empty;
    const auto& items = pages[(size_t) currentPage].items;
    if (items.empty())
        return empty;
    return items[(size_t) juce::jlimit (0, (int) items.size() - 1, currentItem)];
}

juce::RangedAudioParameter* MenuPage::parameterFor (const Item& item) const
{
    return item.id.isEmpty() ? nullptr : parameters.getParameter (item.id);
}

// The parameter's type decides the text: a choice gives its name, an integer its value text or
// number, a bool 1 or 0, and anything else a percentage of the normalised range, so 0.256 gives
// 26. A null parameter fails each cast and gives an empty string.
juce::String MenuPage::valueTextFor (const Item& item) const
{
    auto* p = parameterFor (item);
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p))
        return choice->choices[juce::jlimit (0, juce::jmax (0, choice->choices.size() - 1), choice->getIndex())];
    if (auto* integer = dynamic_cast<juce::AudioParameterInt*> (p))
    {
        if (! item.valueTexts.isEmpty())
            return item.valueTexts[juce::jlimit (0, item.valueTexts.size() - 1, integer->get())];
        return juce::String (integer->get());
    }
    if (auto* boolean = dynamic_cast<juce::AudioParameterBool*> (p))
        return boolean->get() ? "1" : "0";
    if (p != nullptr)
        return juce::String (juce::roundToInt (p->getValue() * 100.0f));
    return {};
}

void MenuPage::updateDisplay()
{
    titleLabel.setText (currentPage >= 0 && currentPage < (int) pages.size() ? pages[(size_t) currentPage].name : juce::String(),
                        juce::dontSendNotification);

    const auto& item = getCurrentItem();
    auto* p = parameterFor (item);
    // The address is kept for comparison in timerCallback. Together with the value it marks this
    // state as shown, so the next tick does nothing unless one of them has changed.
    shownItem = &item;
    shownValue = p != nullptr ? p->getValue() : 0.0f;
    juce::String entry, value;
    switch (item.kind)
    {
        case parameterItem:
            entry = item.label;
            value = valueTextFor (item);
            break;
        case choiceItem:
            // A choice item shows the chosen name on the entry line and leaves the value empty.
            // Without a list or an integer parameter it falls back to the label.
            if (auto* integer = dynamic_cast<juce::AudioParameterInt*> (p); integer != nullptr && ! item.choices.isEmpty())
                entry = item.choices[juce::jlimit (0, item.choices.size() - 1, integer->get())];
            else
                entry = item.label;
            break;
        case placeholderItem:
            entry = "Soon to be implemented";
            break;
        default:
            entry = item.label;
            break;
    }
    entryLabel.setText (entry, juce::dontSendNotification);
    valueLabel.setText (value, juce::dontSendNotification);

    // The value label's width depends on its text, so the layout must follow setText, and the
    // fonts are then fitted to the widths that layout gives.
    resized();
    entryLabel.setFont (fitFont (entry, entryLabel.getWidth()));
    valueLabel.setFont (fitFont (value, valueLabel.getWidth()));
    repaint();
}

// Shrinks the font by 15 percent at a time until the text fits on one line or the height is 9 or
// less: 12 becomes 10.2, then 8.67, where it stops even if the text still wraps. A width of 0
// skips the loop and keeps the full size.
juce::Font MenuPage::fitFont (const juce::String& text, int width) const
{
    auto f = font;
    while (width > 0 && f.getHeight() > 9.0f)
    {
        juce::AttributedString s;
        s.append (text, f);
        juce::TextLayout layout;
        layout.createLayout (s, (float) width);
        if (layout.getNumLines() < 2)
            break;
        f.setHeight (juce::jlimit (0.1f, 10000.0f, f.getHeight() * 0.85f));
    }
    return f;
}

// Leaves a margin of 4 pixels. At 260 by 130, w is 252, h is 122, a line is 16.8 rounded to 17,
// the gap is 10 and the item row starts at 31. In a smaller area the jmin calls let rows shrink to
// nothing instead of going negative.
void MenuPage::resized()
{
    const int w = getWidth() >= 9 ? getWidth() - 8 : 0;
    const int h = getHeight() >= 9 ? getHeight() - 8 : 0;
    const int line = juce::roundToInt (font.getHeight() * 1.4f);
    const int t = juce::jmin (h, line);
    titleLabel.setBounds (4, 4, w, t);

    const int gap = juce::jmin (h - t, 10);
    const int row = juce::jmin (h - t - gap, line);
    const int y = t + gap + 4;
    const auto border = valueLabel.getBorderSize();
    // The value takes the width it needs at full font size and the entry gets the rest, less 6
    // pixels: with w at 252 and v at 40, the entry is 206 wide and the value starts at 216.
    const int v = juce::jmin (w, (int) std::ceil (font.getStringWidthFloat (valueLabel.getText())) + border.getLeft()
                                     + border.getRight() + 2);
    entryLabel.setBounds (4, y, juce::jmax (0, w - juce::jmin (w, v + 6)), row);
    valueLabel.setBounds (w - v + 4, y, juce::jmax (0, v), row);
}

// Reports 0 to 100 for a parameter item and -1 for anything else, which the editor takes as a sign
// to hide its value controls.
void MenuPage::updateSliderFromParameter()
{
    if (! onItemValueChanged)
        return;
    float x = -1.0f;
    const auto& item = getCurrentItem();
    if (item.kind == parameterItem)
        if (auto* p = parameterFor (item))
            x = p->getValue() * 100.0f;
    onItemValueChanged (x);
}

// The meaning of delta depends on the item: on a choice item it changes the parameter, on a
// parameter item it moves the selection. Both stop at the ends without wrapping.
void MenuPage::moveSelection (int delta)
{
    const auto& item = getCurrentItem();
    if (item.kind == placeholderItem)
        return;

    if (item.kind == choiceItem)
    {
        if (auto* p = dynamic_cast<juce::AudioParameterInt*> (parameterFor (item)))
        {
            const auto range = p->getRange();
            // The gesture pair brackets the write so that a host can treat it as one user edit
            // when recording automation.
            p->beginChangeGesture();
            *p = juce::jlimit (range.getStart(), juce::jmax (range.getStart(), range.getEnd()), p->get() + delta);
            p->endChangeGesture();
            updateDisplay();
        }
        return;
    }

    const int count = currentPage >= 0 && currentPage < (int) pages.size() ? (int) pages[(size_t) currentPage].items.size() : 0;
    selectItem (juce::jlimit (0, juce::jmax (0, count - 1), currentItem + delta));
}

// Callers clamp the index first. Storing it in rememberedItems lets the editor come back to this
// item when the page is opened again.
void MenuPage::selectItem (int index)
{
    currentItem = index;
    if (currentPage >= 0 && currentPage < (int) rememberedItems.size())
        rememberedItems[(size_t) currentPage] = currentItem;
    updateDisplay();
    updateSliderFromParameter();
}

void MenuPage::mouseDown (const juce::MouseEvent& e)
{
    // The labels let clicks through, so the page gets the event and tests the position itself. The
    // placeholder check also covers showItemMenu, which indexes pages without a range check.
    if (entryLabel.getBounds().contains (e.getPosition()) && getCurrentItem().kind != placeholderItem)
        showItemMenu();
}

void MenuPage::showItemMenu()
{
    const auto& item = getCurrentItem();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);

    if (item.kind == choiceItem)
    {
        auto* p = dynamic_cast<juce::AudioParameterInt*> (parameterFor (item));
        if (p == nullptr)
            return;
        // Ids start at 1 because the menu reports 0 when it is dismissed without a choice.
        for (int i = 0; i < item.choices.size(); ++i)
            menu.addItem (i + 1, item.choices[i], true, i == p->get());
    }
    else
    {
        const auto& items = pages[(size_t) currentPage].items;
        for (int i = 0; i < (int) items.size(); ++i)
            menu.addItem (i + 1, items[(size_t) i].kind == placeholderItem ? juce::String ("Soon to be implemented") : items[(size_t) i].label,
                          true, i == currentItem);
    }

    const bool forChoice = item.kind == choiceItem;
    // The menu is asynchronous: when a result arrives the page may be gone or another item
    // selected, so the callback checks the pointer and reads the current item afresh.
    juce::Component::SafePointer<MenuPage> safeThis (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [safeThis, forChoice] (int result)
                        {
                            auto* page = safeThis.getComponent();
                            if (page == nullptr || result == 0)
                                return;
                            const auto& current = page->getCurrentItem();
                            if (forChoice)
                            {
                                auto* p = dynamic_cast<juce::AudioParameterInt*> (page->parameterFor (current));
                                if (p != nullptr && current.kind == choiceItem && result - 1 < current.choices.size())
                                {
                                    p->beginChangeGesture();
                                    *p = result - 1;
                                    p->endChangeGesture();
                                    page->updateDisplay();
                                }
                                return;
                            }
                            const int count = (int) page->pages[(size_t) page->currentPage].items.size();
                            // The page shown now may be shorter than the one the menu listed:
                            // result 13 on a page of 4 items selects index 3.
                            page->selectItem (juce::jmin (result, count) - 1);
                        });
}

// The slider and label stay owned by the caller. The label may be null, but a null slider or a
// slot other than 0 or 1 is ignored.
void MenuPage::bindAssignableSlider (int slot, AssignableSlider* slider, juce::Label* label)
{
    if (slot < 0 || slot > 1 || slider == nullptr)
        return;
    slots[(size_t) slot].slider = slider;
    slots[(size_t) slot].label = label;
    slider->onDoubleClick = [this, slot] { assignFromDoubleClick (slot); };
    rebindSlider (slot);
}

void MenuPage::assignFromDoubleClick (int slot)
{
    const auto& item = getCurrentItem();
    if (currentPage != modificationsPage || item.kind != parameterItem)
        return;
    // 1 - slot is the other knob. A parameter it already holds is refused, so a double-click
    // cannot put both knobs on the same one; setSliderParameter makes no such check.
    if (slots[(size_t) (1 - slot)].parameterId == item.id)
        return;
    if (slots[(size_t) slot].parameterId != item.id)
    {
        slots[(size_t) slot].parameterId = item.id;
        rebindSlider (slot);
    }
}

void MenuPage::setSliderParameter (int slot, const juce::String& id)
{
    if (slot < 0 || slot > 1)
        return;
    if (slots[(size_t) slot].parameterId != id)
    {
        slots[(size_t) slot].parameterId = id;
        rebindSlider (slot);
    }
}

void MenuPage::rebindSlider (int slot)
{
    if (slot < 0 || slot > 1)
        return;
    auto& s = slots[(size_t) slot];
    // The old attachment goes first: assigning over it would build the new one while the old one
    // was still tied to the slider.
    s.attachment.reset();

    const bool bound = s.parameterId.isNotEmpty() && s.slider != nullptr && parameters.getParameter (s.parameterId) != nullptr;
    if (bound)
        s.attachment = std::make_unique<platform::PolledSliderAttachment> (parameters, s.parameterId, *s.slider);
    if (s.slider != nullptr)
        s.slider->setEnabled (bound);

    if (s.label != nullptr)
    {
        juce::String text;
        if (bound)
        {
            // The first item with this id supplies the caption. The inner break leaves only one
            // page's items, hence the second test on text.
            for (const auto& page : pages)
            {
                for (const auto& item : page.items)
                    if (item.id == s.parameterId)
                    {
                        text = item.label;
                        break;
                    }
                if (text.isNotEmpty())
                    break;
            }
        }
        s.label->setText (text, juce::dontSendNotification);
    }

    if (onSlotRebound)
        onSlotRebound (slot);
}

void MenuPage::timerCallback()
{
    // Address and value are both compared, since two items can hold equal values.
    const auto& item = getCurrentItem();
    auto* p = parameterFor (item);
    const float value = p != nullptr ? p->getValue() : 0.0f;
    if (&item == shownItem && value == shownValue)
        return;
    updateDisplay();
    updateSliderFromParameter();
}
