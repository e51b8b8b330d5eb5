// Gliding and modulated pitches render the same audio whatever blocks the host cuts the notes
// into: 512-sample blocks against 1, 7, 64, 100 and 4096.
#include "PlayRig.h"
#include "support/ScratchHome.h"

#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKWaveTable.h"

#include <functional>

#include <gtest/gtest.h>

namespace
{
constexpr int otherBlocks[] = { 1, 7, 64, 100, 4096 };

// Single notes, a two-note chord struck at one sample, and notes that overlap; positions that
// no block size used here divides.
std::vector<playrig::Note> phrase()
{
    return { { 48, 0.0123, 0.15 },
             { 55, 0.1711, 0.30 },
             { 62, 0.1711, 0.30 },
             { 67, 0.3101, 0.45 },
             { 43, 0.3337, 0.50 },
             { 72, 0.5209, 0.58 } };
}

// Bank A morphs from a sine (position 0) to a bright wave (position 1).
void useTwoPositionTable (playrig::Player& p)
{
    auto& engine = p.processor->getEngine();
    auto table = std::make_shared<CZIRKWaveTable> (engine.getSettings());
    if (table->getNumPositions() < 2)
        table->addPositions (2 - table->getNumPositions());
    for (int position = 0; position < 2; ++position)
    {
        auto& cycle = table->getNaiveTable (position);
        for (size_t i = 0; i < cycle.size(); ++i)
        {
            const double x = juce::MathConstants<double>::twoPi * (double) i / (double) cycle.size();
            double v = std::sin (x);
            if (position == 1)
                for (int h = 2; h <= 12; ++h)
                    v += std::sin (h * x) / h;
            cycle[i] = 0.4f * (float) v;
        }
        table->markPositionChanged (position, false, 0);
    }
    engine.getPoly().getOscillatorBank (0).replaceWavetable (table);
}

struct Case
{
    const char* name;
    std::function<void (playrig::Player&)> patch;
};

juce::AudioBuffer<float> render (const Case& c, int block, bool withPatch = true)
{
    playrig::Player p (48000.0, block);
    if (withPatch)
        c.patch (p);
    return p.play (phrase(), 0.65);
}

const Case cases[] = {
    { "poly glide", [] (playrig::Player& p) { p.set ("m_fPortamento", 100.0f); } },
    { "mono glide",
      [] (playrig::Player& p)
      {
          p.set ("m_uPolyMode", 0.0f);
          p.set ("m_fPortamento", 100.0f);
      } },
    { "mono legato glide",
      [] (playrig::Player& p)
      {
          p.set ("m_uPolyMode", 0.0f);
          p.set ("m_bLegatoMode", 1.0f);
          p.set ("m_fPortamento", 60.0f);
      } },
    // A moving wavetable position under mono legato: the note played below the held one
    // lengthens the cycle beyond its position crossfade.
    { "mono legato, moving position",
      [] (playrig::Player& p)
      {
          useTwoPositionTable (p);
          p.set ("m_uPolyMode", 0.0f);
          p.set ("m_bLegatoMode", 1.0f);
          p.set ("m_fLFOFreq_LFO1", 7.0f);
          p.set ("m_uModMatSrce1", 9.0f);
          p.set ("m_uModMatDest1", (float) p.processor->getModDestinationIndex ("m_fOscWTPos_OscA"));
          p.set ("m_fModMatVal1", 100.0f);
      } },
    // A fast LFO on the voices' pitch: the pitch moves inside every wavetable cycle.
    { "vibrato",
      [] (playrig::Player& p)
      {
          p.set ("m_fLFOFreq_LFO1", 9.0f);
          p.set ("m_uModMatSrce1", 9.0f);
          p.set ("m_uModMatDest1", (float) p.processor->getModDestinationIndex ("m_fPitchMod"));
          p.set ("m_fModMatVal1", 100.0f);
      } },
};
} // namespace

TEST (NebulorBlockSize, GlidingAndModulatedPitchRenderTheSame)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    for (const auto& c : cases)
    {
        const auto reference = render (c, 512);
        // The glide or the vibrato is heard: the plain notes differ from it by far more than rounding.
        EXPECT_GT (playrig::peakDifference (reference, render (c, 512, false)), 0.05f) << c.name;
        for (int block : otherBlocks)
            // A block whose samples all lie within +-1.175494351e-7 is written as zeros.
            EXPECT_LE (playrig::peakDifference (render (c, block), reference), 1.2e-7f) << c.name << ", block " << block;
    }
}
