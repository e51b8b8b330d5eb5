#pragma once

// A bank A table of numbered positions, the editor around it, and the blocks that let the engine
// take over what the editor handed it: the wavetable editor's position tests share these.
#include <gtest/gtest.h>

#include <cmath>

#include "ControlTestSupport.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"

namespace wtpositions
{
using namespace controltest;
constexpr int cycle = CZIRKWaveTable::cycleLength;

// Position i of a numbered table carries (i + 1) / 1000 in its first sample; a silent one reads 0.
inline int numberOf (CZIRKWaveTable& t, int i)
{
    return (int) std::lround (t.getNaiveTable (i)[0] * 1000.0f);
}

inline std::vector<int> order (CZIRKWaveTable& t)
{
    std::vector<int> result;
    for (int i = 0; i < t.getNumPositions(); ++i)
        result.push_back (numberOf (t, i));
    return result;
}

inline std::vector<int> numbers (int from, int to)
{
    std::vector<int> result;
    for (int i = from; i <= to; ++i)
        result.push_back (i);
    return result;
}

inline std::vector<int> operator+ (std::vector<int> a, const std::vector<int>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

struct Selection
{
    bool multi;
    int begin, end, current;
};

struct EditorFixture
{
    EditorFixture() : p (*e.processor), wt (*e.editor->getMainComponent()->getWaveTableEditor()), bank (p.getEngine().getPoly().getOscillatorBank (0))
    {
        p.setRateAndBufferSizeDetails (48000.0, 256);
        p.prepareToPlay (48000.0, 256);
    }
    ~EditorFixture() { p.releaseResources(); }

    // A table of `count` numbered positions, playing on bank A, with the given selection.
    void install (int count, Selection s)
    {
        auto t = std::make_shared<CZIRKWaveTable> (p.getEngine().getSettings());
        t->addPositions (count);
        for (int i = 0; i < count; ++i)
        {
            std::vector<float> c ((size_t) cycle);
            for (int j = 0; j < cycle; ++j)
                c[(size_t) j] = 0.5f * std::sin ((float) (i + 1) * juce::MathConstants<float>::twoPi * (float) j / (float) cycle);
            c[0] = (float) (i + 1) / 1000.0f;
            t->setNaiveTable (i, c, true, p.getWTmode());
        }
        t->selectSinglePosition (s.current);
        if (s.multi)
            t->setSelection (s.begin, s.end);
        bank.replaceWavetable (t);
    }

    // Blocks until the engine plays what the editor handed over.
    std::shared_ptr<CZIRKWaveTable> playing()
    {
        for (int i = 0; i < 8 && (bank.getChangedWavetable() != nullptr || bank.getSoftChangedWavetable() != nullptr); ++i)
            playBlock (p);
        EXPECT_EQ (bank.getChangedWavetable(), nullptr);
        return bank.getWavetable();
    }

    void expectSelection (CZIRKWaveTable& t, Selection s, const std::string& what)
    {
        EXPECT_EQ (t.isMultiSelect(), s.multi) << what;
        EXPECT_EQ (t.getSelectionStart(), s.begin) << what;
        EXPECT_EQ (t.getSelectionEnd(), s.end) << what;
        EXPECT_EQ (t.getSelectedPosition(), s.current) << what;
    }

    OpenEditor e;
    ZIRKAudioProcessor& p;
    ZIRKWaveTableEditorComponent& wt;
    CZIRKOscillatorBank& bank;
};

inline Selection block (int b, int e, int current = -1) { return { true, b, e, current < 0 ? b : current }; }
inline Selection single (int c) { return { false, c, c, c }; }
} // namespace wtpositions
