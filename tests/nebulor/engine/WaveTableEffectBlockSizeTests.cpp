// A wavetable effect whose amount an LFO moves renders the same however the host cuts its
// blocks: the bands a voice plays at an amount are those built at that amount for its own
// harmonics, whatever read the table's bands before (another cut of the cycle, another voice).
#include "PlayRig.h"
#include "ShapeTables.h"
#include "support/ScratchHome.h"

namespace
{
struct EffectCase
{
    const char* name;
    int notes, unison;
    bool movePosition; // LFO 1 on the position too
    double seconds;
    double spacing; // between the notes' starts
};

juce::AudioBuffer<float> render (int block, const EffectCase& c)
{
    playrig::Player p (48000.0, block);
    auto& engine = p.processor->getEngine();
    engine.getPoly().getOscillatorBank (0).replaceWavetable (fourShapeTable (engine.getSettings(), 0));
    p.set ("m_uPolyMode", 3.0f);
    // The LFOs start with each note, so every render sees them at the same phase.
    for (auto* lfo : { "LFO1", "LFO2" })
    {
        p.set (juce::String ("m_bLFORetrigOnOff_") + lfo, 1.0f);
        p.set (juce::String ("m_bLFOPerVoice_") + lfo, 1.0f);
    }
    p.set ("m_iNumOscs_OscA", (float) c.unison);
    p.set ("m_uWTFX_OscA", 1.0f); // Bend+
    int slot = 1;
    auto route = [&] (int source, const char* target)
    {
        const juce::String s (slot++);
        p.set ("m_uModMatSrce" + s, (float) source);
        p.set ("m_uModMatDest" + s, (float) p.processor->getModDestinationIndex (target));
        p.set ("m_fModMatVal" + s, 40.0f);
    };
    route (10, "m_fWTFXVal_OscA");
    if (c.movePosition)
        route (9, "m_fOscWTPos_OscA");
    engine.getPoly().getOscillatorBank (0).prepareEffectMemory (true);
    // Notes a whole tone apart share bands; spaced ones start inside a block of every size.
    std::vector<playrig::Note> notes;
    for (int k = 0; k < c.notes; ++k)
        notes.push_back ({ 36 + 2 * k, c.spacing * k, -1.0 });
    return p.play (notes, c.seconds);
}
} // namespace

TEST (WaveTableEffectBlockSize, AModulatedEffectAmountRendersTheSameAtEveryBlockSize)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    const EffectCase cases[] = {
        { "one note, one voice", 1, 1, false, 0.3, 0.0031 },
        { "four notes, unison 2, position moving", 4, 2, true, 0.3, 0.0031 },
        // Voices at one amount all along, for long enough that the positions' effect caches fill up.
        { "eight notes together, position moving, past a full cache", 8, 1, true, 1.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        const auto reference = render (512, c);
        ASSERT_GT (reference.getMagnitude (0, reference.getNumSamples()), 1.0e-2f) << c.name;
        for (int block : { 7, 37, 64 })
            EXPECT_EQ (playrig::peakDifference (render (block, c), reference), 0.0f) << c.name << ", block " << block;
    }
}
