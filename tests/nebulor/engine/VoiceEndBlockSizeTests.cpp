// Where a voice falls silent inside a call's control cell or envelope chunk, what is heard after
// does not depend on where the host cuts its blocks: one-sample and seven-sample calls (which
// start inside every cell) give the samples that 512-sample blocks give.
#include "PlayRig.h"
#include "support/ScratchHome.h"

#include "nebulor/engine/ZIRKNameTables.h"

namespace
{
constexpr double rate = 48000.0;

// Notes across the keyboard whose releases end at odd samples, mostly inside a cell.
std::vector<playrig::Note> phrase()
{
    std::vector<playrig::Note> notes;
    const int keys[] = { 36, 48, 60, 72, 84, 96 };
    for (int i = 0; i < 6; ++i)
        notes.push_back ({ keys[i], 0.0123 + 0.1 * i, 0.0823 + 0.1 * i });
    notes.push_back ({ 64, 0.3337, 0.55 });
    return notes;
}

// Quiet voices through a low cutoff: the filter's output stays below its rest level over the
// release's last cell and still carries the voice's last samples on after the envelope ends.
struct FilterTailCase
{
    const char* name;
    const char* type;
    float cutoff, gain;
    int unison;
};
} // namespace

// A voice's filter that has run in a control cell runs to the cell's end, also when the voice's
// amp envelope ends in that cell and its filter's last cell was quiet: a call that begins after
// the end, inside the cell, does not cut the filter's quiet tail short there.
TEST (VoiceEndBlockSize, AFilterRunsToTheEndOfTheCellItsVoiceFellSilentIn)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    const FilterTailCase cases[] = {
        { "SVF LPF 12 at 200 Hz, unison 4", "SVF LPF 12", 200.0f, 30.0f, 4 },
        { "SVF LPF 12 at 150 Hz, one voice", "SVF LPF 12", 150.0f, 20.0f, 1 },
        { "SVF LPF 24 at 200 Hz, unison 4", "SVF LPF 24", 200.0f, 30.0f, 4 },
    };
    for (const auto& c : cases)
    {
        auto render = [&c] (int block)
        {
            playrig::Player p (rate, block);
            p.set ("m_iNumOscs_OscA", (float) c.unison);
            p.set ("m_uOscRouting1_OscA", 1.0f);
            p.set ("m_bOnOff_Filter1", 1.0f);
            p.set ("m_uFilterType_Filter1", (float) filterTypeNames.indexOf (c.type));
            p.set ("m_fFilterCutoff_Filter1", c.cutoff);
            p.set ("m_fFilterReso_Filter1", 0.0f);
            p.set ("m_fOscGain_OscA", c.gain);
            p.set ("m_fAttackTime_MSEG1", 5.0f);
            p.set ("m_fDecayTime_MSEG1", 800.0f);
            p.set ("m_fSustainLevel_MSEG1", 70.0f);
            p.set ("m_fReleaseTime_MSEG1", 500.0f);
            return p.play (phrase(), 0.7);
        };
        const auto reference = render (512);
        ASSERT_GT (reference.getMagnitude (0, reference.getNumSamples()), 1.0e-2f) << c.name;
        for (int block : { 1, 7 })
            EXPECT_LE (playrig::peakDifference (render (block), reference), 1.2e-7f) << c.name << ", block " << block;
    }
}

// A voice's own LFO runs while the voice sounds, and a voice sounds to the end of the envelope
// chunk its envelope ended in: the LFO stands at the same phase when the voice takes its next
// note, whether or not a call began inside that chunk.
TEST (VoiceEndBlockSize, AVoicesLFOStandsWhereItStoppedWhenItsNextNoteStarts)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    auto render = [] (int block)
    {
        playrig::Player p (rate, block);
        p.set ("m_uPolyMode", 0.0f); // one voice: the next note takes the same one
        p.set ("m_fReleaseTime_MSEG1", 20.0f);
        p.set ("m_bLFOPerVoice_LFO1", 1.0f);
        p.set ("m_bLFORetrigOnOff_LFO1", 0.0f);
        p.set ("m_fLFOFreq_LFO1", 7.0f);
        p.set ("m_uModMatSrce1", 9.0f); // LFO 1
        p.set ("m_uModMatDest1", (float) p.processor->getModDestinationIndex ("m_fOscCents_OscA"));
        p.set ("m_fModMatVal1", 80.0f);
        // Each release ends at its own sample; the next note comes after it has ended.
        return p.play ({ { 60, 0.0103, 0.0517 }, { 67, 0.1211, 0.1633 }, { 55, 0.2417, 0.2871 }, { 72, 0.3529, -1.0 } },
                       0.45);
    };
    const auto reference = render (512);
    ASSERT_GT (reference.getMagnitude ((int) (0.36 * rate), (int) (0.05 * rate)), 1.0e-2f);
    for (int block : { 1, 7 })
        EXPECT_LE (playrig::peakDifference (render (block), reference), 1.2e-7f) << "block " << block;
}
