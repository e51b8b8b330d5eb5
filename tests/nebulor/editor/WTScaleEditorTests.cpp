// "Scale into #cycles" / "Chop after #samples": the sample selection resampled into a new table
// of typed positions, as the sampler view's menu opens it in a call-out box.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "nebulor/editor/wavetable/ZIRKManualFreqdomainValueEditor.h"
#include "nebulor/editor/wavetable/ZIRKManualScaleEditor.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"

using namespace controltest;

namespace
{
constexpr int sampleLength = 8192;

float sampleAt (int i)
{
    return (float) (i % 1000) / 1000.0f;
}

struct Fixture
{
    OpenEditor e;
    ZIRKWaveTableEditorComponent& wt = *e.editor->getMainComponent()->getWaveTableEditor();
    ZIRKSamplerViewport& view = *wt.getSamplerViewport();
    CZIRKOscillatorBank& bank = e.processor->getEngine().getPoly().getOscillatorBank (0);

    Fixture()
    {
        e.processor->setRateAndBufferSizeDetails (48000.0, 256);
        e.processor->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (1, sampleLength);
        for (int i = 0; i < sampleLength; ++i)
            buffer.setSample (0, i, sampleAt (i));
        juce::BigInteger notes;
        notes.setRange (0, 128, true);
        ZIRKSamplerSound::Ptr sound (new ZIRKSamplerSound ("test.wav", buffer, sampleLength, 48000, notes, 60));
        e.processor->getEngine().getPoly().getSynthSound()->addSamplerSoundChanged (sound.get());
        wt.selectOscBank (0);
        // A table of four positions with the third one current.
        auto t = std::make_shared<CZIRKWaveTable> (e.processor->getEngine().getSettings());
        t->addPositions (4);
        t->selectSinglePosition (2);
        bank.replaceWavetable (t);
    }

    std::shared_ptr<CZIRKWaveTable> table()
    {
        auto changed = bank.getChangedWavetable();
        return changed != nullptr ? changed : bank.getWavetable();
    }
};
} // namespace

TEST (NebulorScaleEditor, OKResamplesTheSelectionIntoTheTypedPositions)
{
    struct Case
    {
        const char* cycles;
        const char* samples;
        int positions;
        // Source sample of position p, cycle sample j (j a multiple of 8, so no interpolation).
        std::function<int (int p, int j)> source;
    };
    const Case cases[] = {
        { "8", "0", 8, [] (int p, int j) { return 1024 * p + j / 2; } },  // the selection shared by 8 cycles
        { "8", "256", 8, [] (int p, int j) { return 256 * p + j / 8; } }, // 256 source samples a cycle
        { " +3xyz", "-5", 3, [] (int, int) { return 0; } }, // leading blanks and sign; -5 samples: equal shares
        { "0", "0", 4, nullptr },
        { "257", "0", 4, nullptr },
        { "many", "0", 4, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cycles);
        Fixture f;
        f.view.setSelection (-1, -1); // no selection: all of the sample
        ZIRKManualScaleEditor editor (f.e.processor.get(), &f.wt, &f.view);
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 400, 60));
        editor.setCyclesText (c.cycles);
        editor.setSamplesText (c.samples);
        EXPECT_EQ (editor.getCyclesEditor().getCaretPosition(), (int) strlen (c.cycles));
        editor.apply();
        auto t = f.table();
        ASSERT_EQ (t->getNumPositions(), c.positions);
        EXPECT_EQ (f.view.getSelectionStart(), 0);
        EXPECT_EQ (f.view.getSelectionEnd(), sampleLength - 1);
        if (c.source == nullptr)
        {
            EXPECT_EQ (f.bank.getChangedWavetable(), nullptr) << "nothing changed";
            continue;
        }
        if (c.positions == 3)
        {
            // Three equal shares: position 0 starts at the selection's first sample.
            EXPECT_FLOAT_EQ (t->getNaiveTable (0)[0], sampleAt (0));
            continue;
        }
        for (int p : { 0, 1, c.positions - 1 })
            for (int j : { 0, 16, 2040 })
                EXPECT_NEAR (t->getNaiveTable (p)[(size_t) j], sampleAt (c.source (p, j)), 1e-6f) << p << " " << j;
    }
}

TEST (NebulorScaleEditor, KeysAndButtonsOfTheCallOut)
{
    Fixture f;
    f.view.setSelection (100, 4195);
    const auto before = f.bank.getWavetable();

    // Return in the samples field and Escape do nothing.
    {
        ZIRKManualScaleEditor editor (f.e.processor.get(), &f.wt, &f.view);
        editor.setCyclesText ("2");
        editor.setSamplesText ("0");
        editor.textEditorReturnKeyPressed (editor.getSamplesEditor());
        editor.textEditorEscapeKeyPressed (editor.getCyclesEditor());
        pump (50);
        EXPECT_EQ (f.bank.getChangedWavetable(), nullptr);
    }
    // Return in the cycles field clicks OK: two cycles from the selection's 4096 samples.
    {
        ZIRKManualScaleEditor editor (f.e.processor.get(), &f.wt, &f.view);
        editor.setCyclesText ("2");
        editor.setSamplesText ("0");
        editor.textEditorReturnKeyPressed (editor.getCyclesEditor());
        // The button's click is posted: served late on a loaded machine.
        EXPECT_TRUE (pumpUntil ([&] { return f.bank.getChangedWavetable() != nullptr; }, 30000));
        auto t = f.bank.getChangedWavetable();
        ASSERT_NE (t, nullptr);
        ASSERT_EQ (t->getNumPositions(), 2);
        EXPECT_FLOAT_EQ (t->getNaiveTable (0)[0], sampleAt (100));
        EXPECT_FLOAT_EQ (t->getNaiveTable (1)[0], sampleAt (100 + 2048));
    }
    // In its call-out box: Cancel (Escape) closes the box and deletes the editor.
    auto owned = std::make_unique<ZIRKManualScaleEditor> (f.e.processor.get(), &f.wt, &f.view);
    juce::Component::SafePointer<juce::Component> alive (owned.get());
    auto* raw = owned.get();
    juce::CallOutBox::launchAsynchronously (std::move (owned), { 100, 100, 10, 10 }, &f.e.main());
    pump (50);
    raw->textEditorEscapeKeyPressed (raw->getCyclesEditor());
    EXPECT_TRUE (pumpUntil ([&] { return alive == nullptr; }, 30000));
}

// The two call-outs share one form: each keeps its own fields, captions, layout and Return keys.
TEST (NebulorScaleEditor, BothCallOutsKeepTheirFieldsCaptionsLayoutAndReturnKeys)
{
    Fixture f;
    ZIRKManualScaleEditor scale (f.e.processor.get(), &f.wt, &f.view);
    ZIRKManualFreqdomainValueEditor value (f.e.processor.get(), &f.wt, -1);
    struct Child
    {
        const char* name; // a field or button name, or a caption's text
        juce::Rectangle<int> bounds;
    };
    struct Case
    {
        ZIRKManualTwoValueEditor& editor;
        juce::TextEditor& first;
        juce::TextEditor& second;
        bool returnInSecondClicksOK;
        std::vector<Child> children;
    };
    const Case cases[] = {
        { scale, scale.getCyclesEditor(), scale.getSamplesEditor(), false,
          { { "c_cycles", { 152, 30, 120, 18 } }, { "c_OK", { 288, 32, 50, 15 } }, { "c_Cancel", { 344, 32, 50, 15 } },
            { "c_samples", { 152, 8, 120, 18 } }, { "Chop after #samples", { 8, 11, 150, 12 } },
            { "Scale into #cycles", { 8, 34, 150, 12 } } } },
        { value, value.getMagnitudeEditor(), value.getPhaseEditor(), true,
          { { "c_textEditorMagnitude", { 90, 6, 90, 18 } }, { "c_OK", { 192, 32, 50, 15 } }, { "c_Cancel", { 248, 32, 50, 15 } },
            { "c_textEditorPhase", { 90, 32, 90, 18 } }, { "Magnitude", { 8, 4, 80, 24 } }, { "Phase", { 8, 28, 80, 24 } } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.first.getName());
        ASSERT_EQ (c.editor.getNumChildComponents(), 6);
        for (int i = 0; i < 6; ++i)
        {
            auto* child = c.editor.getChildComponent (i);
            auto* label = dynamic_cast<juce::Label*> (child);
            EXPECT_EQ (label != nullptr ? label->getText() : child->getName(), c.children[(size_t) i].name) << i;
            EXPECT_EQ (child->getBounds(), c.children[(size_t) i].bounds) << c.children[(size_t) i].name;
        }
        EXPECT_EQ (c.editor.getOKButton().getButtonText(), "OK");
        EXPECT_EQ (c.editor.getCancelButton().getButtonText(), "Cancel");

        struct Clicks : juce::Button::Listener
        {
            int count = 0;
            void buttonClicked (juce::Button*) override { ++count; }
        } ok;
        c.editor.getOKButton().addListener (&ok);
        c.editor.textEditorReturnKeyPressed (c.second);
        pump (30);
        EXPECT_EQ (ok.count, c.returnInSecondClicksOK ? 1 : 0) << "Return in the second field";
        c.editor.textEditorReturnKeyPressed (c.first);
        pump (30);
        EXPECT_EQ (ok.count, c.returnInSecondClicksOK ? 2 : 1) << "Return in the first field";
        c.editor.getOKButton().removeListener (&ok);
    }
}
