// A wavetable position that moves from cycle to cycle renders the same however the host cuts its
// blocks: each cycle fades from the last cycle's position to its own, and a cycle that the end
// of a call cuts in pieces fades as it does uncut.
#include "PlayRig.h"
#include "support/ScratchHome.h"

#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/engine/ZIRKNameTables.h"

#include <cmath>

namespace
{
constexpr double rate = 48000.0;

// Four positions from a sine to a bright, odd shape, so that each step of the position is heard.
std::shared_ptr<CZIRKWaveTable> morphingTable (CZIRKSettings& settings)
{
    CZIRKWaveTable::SampleSource source;
    source.numCycles = 4;
    source.name = "morph";
    constexpr int n = CZIRKWaveTable::cycleLength;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < n; ++i)
        {
            const double x = juce::MathConstants<double>::twoPi * i / n;
            double v = 0.0;
            for (int h = 1; h <= 1 + 3 * c; ++h)
                v += std::sin (h * x + 0.3 * c * h) / h;
            source.samples.push_back ((float) (0.6 * v));
        }
    auto table = std::make_shared<CZIRKWaveTable> (settings);
    EXPECT_TRUE (table->setFromSampleArrays (source, settings.wtMode));
    return table;
}

struct MoveCase
{
    const char* name;
    int unison;
    bool filtered;     // through a resonant biquad low-pass, which brings small differences up
    bool fallingPitch; // cycles that grow longer than the fade planned at the last one's end
};

void text (playrig::Player& p, const juce::String& id, const juce::String& value)
{
    auto* parameter = p.parameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->getValueForText (value));
}

juce::AudioBuffer<float> render (int block, const MoveCase& c)
{
    playrig::Player p (rate, block);
    auto& engine = p.processor->getEngine();
    engine.getPoly().getOscillatorBank (0).replaceWavetable (morphingTable (engine.getSettings()));
    p.set ("m_iNumOscs_OscA", (float) c.unison);
    // The second envelope sweeps the position through the table over each note.
    p.set ("m_fAttackTime_MSEG2", 1.0f);
    p.set ("m_fDecayTime_MSEG2", 300.0f);
    p.set ("m_fSustainLevel_MSEG2", 0.0f);
    text (p, "m_uModMatSrce1", "MSEG2Env");
    text (p, "m_uModMatDest1", "OscAWTPos");
    p.set ("m_fModMatVal1", 90.0f);
    if (c.filtered)
    {
        p.set ("m_uOscRouting1_OscA", 1.0f);
        p.set ("m_bOnOff_Filter1", 1.0f);
        p.set ("m_uFilterType_Filter1", (float) filterTypeNames.indexOf ("BQF LPF 12"));
        p.set ("m_fFilterCutoff_Filter1", 3000.0f);
        p.set ("m_fFilterReso_Filter1", 15.0f);
    }
    if (c.fallingPitch)
    {
        p.set ("m_fAttackTime_MSEG3", 1.0f);
        p.set ("m_fDecayTime_MSEG3", 150.0f);
        p.set ("m_fSustainLevel_MSEG3", 0.0f);
        text (p, "m_uModMatSrce2", "MSEG3Env");
        text (p, "m_uModMatDest2", "Pitch");
        p.set ("m_fModMatVal2", 60.0f);
    }
    return p.play ({ { 36, 0.0123, 0.2 }, { 57, 0.0611, 0.25 }, { 79, 0.1337, 0.3 } }, 0.35);
}
} // namespace

TEST (WaveTableMoveBlockSize, AMovingPositionRendersTheSameAtEveryBlockSize)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    const MoveCase cases[] = {
        { "one voice", 1, false, false },
        { "unison 3", 3, false, false },
        { "one voice, filtered", 1, true, false },
        { "unison 3, filtered", 3, true, false },
        { "one voice, falling pitch", 1, false, true },
    };
    for (const auto& c : cases)
    {
        const auto reference = render (512, c);
        ASSERT_GT (reference.getMagnitude (0, reference.getNumSamples()), 1.0e-2f) << c.name;
        for (int block : { 1, 7, 100, 4096 })
            EXPECT_LE (playrig::peakDifference (render (block, c), reference), 1.2e-7f) << c.name << ", block " << block;
    }
}
