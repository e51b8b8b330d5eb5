// Record mode: each table the engine takes over leaves a snapshot of the recorded position behind;
// the record icon blinks, the mode ends at 256 positions or with a bank change; and the engine
// neither allocates nor frees while the editor edits the bank it plays.
#include "WTPositionsTestSupport.h"

#include "support/AllocationCounter.h"
#include "nebulor/editor/shell/ZIRKJobLiveness.h"

using namespace wtpositions;

namespace
{
void setFirstSample (ZIRKWaveTableEditorComponent& wt, int position, int number)
{
    wt.changeEditedWavetable ([position, number] (CZIRKWaveTable& t)
    {
        auto c = t.getNaiveTable (position);
        c[0] = (float) number / 1000.0f;
        t.setNaiveTable (position, c, true, 0);
    });
}

juce::Colour fillOf (juce::Drawable* image)
{
    auto* path = dynamic_cast<juce::DrawablePath*> (image);
    return path != nullptr ? path->getFill().colour : juce::Colour();
}
} // namespace

TEST (NebulorWTRecording, EveryTakenOverEditLeavesASnapshotAndStoppingDropsTheWorkingPosition)
{
    EditorFixture f;
    f.install (1, single (0));
    f.wt.startWTRecording();
    ASSERT_TRUE (f.wt.isWTRecording());
    EXPECT_TRUE (f.bank.isRecording());
    EXPECT_EQ (f.bank.getRecordedPosition(), 0);
    for (int edit = 1; edit <= 3; ++edit)
    {
        setFirstSample (f.wt, 0, edit * 10);
        EXPECT_EQ (f.playing()->getNumPositions(), edit + 1) << "after edit " << edit;
    }
    // Two edits that reach the engine in one block leave one snapshot.
    setFirstSample (f.wt, 0, 40);
    setFirstSample (f.wt, 0, 50);
    EXPECT_EQ (order (*f.playing()), std::vector<int> ({ 50, 10, 20, 30, 50 }));

    f.wt.stopWTRecording();
    EXPECT_FALSE (f.wt.isWTRecording());
    EXPECT_FALSE (f.bank.isRecording());
    EXPECT_EQ (f.bank.getRecordedPosition(), -1);
    EXPECT_EQ (order (*f.playing()), std::vector<int> ({ 10, 20, 30, 50 }));

    // Without an edit: the working position goes, unless it is the last one.
    struct Case { int count, recorded; std::vector<int> after; };
    for (const auto& c : { Case { 5, 3, { 1, 2, 3, 5 } }, Case { 5, 4, numbers (1, 5) } })
    {
        f.install (c.count, single (c.recorded));
        f.wt.startWTRecording();
        f.wt.stopWTRecording();
        EXPECT_EQ (order (*f.playing()), c.after) << "recorded " << c.recorded;
    }
    f.wt.stopWTRecording(); // stopping twice changes nothing
    EXPECT_EQ (order (*f.playing()), numbers (1, 5));
}

TEST (NebulorWTRecording, TheIconBlinksAndTheModeEndsAtTheLimitOrWithABankChange)
{
    EditorFixture f;
    juce::DrawableButton button ("c_iconRecordWT", juce::DrawableButton::ImageFitted);
    juce::DrawablePath shape;
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
    shape.setPath (square);
    shape.setFill (juce::Colours::white);
    button.setImages (&shape, &shape);
    f.wt.setRecordButton (&button);
    auto icon = [&button] { return std::make_pair (fillOf (button.getNormalImage()), fillOf (button.getOverImage())); };
    const auto white = std::make_pair (juce::Colour (0xffffffff), juce::Colour (0xffffffff));
    const auto red = std::make_pair (juce::Colour (0xffff0000), juce::Colour (0xffff0000));

    f.install (255, single (0));
    f.wt.startWTRecording();
    EXPECT_TRUE (f.wt.isTimerRunning (ZIRKWaveTableEditorComponent::recordTimer));
    EXPECT_EQ (icon(), red);
    const std::pair<juce::Colour, juce::Colour> ticks[] { red, white, red, white };
    for (const auto& expected : ticks)
    {
        f.wt.timerCallback (ZIRKWaveTableEditorComponent::recordTimer);
        EXPECT_EQ (icon(), expected);
        EXPECT_TRUE (f.wt.isWTRecording());
    }

    // The 256th position comes with the next edit; the next tick ends the mode.
    setFirstSample (f.wt, 0, 7);
    ASSERT_EQ (f.playing()->getNumPositions(), 256);
    f.wt.timerCallback (ZIRKWaveTableEditorComponent::recordTimer);
    EXPECT_FALSE (f.wt.isWTRecording());
    EXPECT_FALSE (f.wt.isTimerRunning (ZIRKWaveTableEditorComponent::recordTimer));
    EXPECT_EQ (icon(), white);
    EXPECT_FALSE (f.bank.isRecording());
    auto table = f.playing();
    EXPECT_EQ (table->getNumPositions(), 255);
    EXPECT_EQ (numberOf (*table, 254), 7);

    // Another bank ends recording first.
    f.install (3, single (1));
    f.wt.startWTRecording();
    f.wt.selectOscBank (1);
    EXPECT_FALSE (f.wt.isWTRecording());
    EXPECT_FALSE (f.bank.isRecording());
    EXPECT_EQ (f.wt.getRecordingBank(), -1);
    EXPECT_EQ (order (*f.playing()), std::vector<int> ({ 1, 3 }));
    f.wt.setRecordButton (nullptr);
}

TEST (NebulorWTEditorAudio, NoAllocationOnTheAudioThreadWhileTheEditorEditsThePlayingBank)
{
    EditorFixture f;
    f.install (6, block (1, 3));
    juce::MidiBuffer noteOn;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    playBlock (f.p, noteOn);
    f.wt.snapshotGeneratorBaseWavetable();

    const std::vector<std::pair<const char*, std::function<void()>>> edits {
        { "duplicate", [&] { f.wt.duplicateSelection(); } },
        { "reverse", [&] { f.wt.reverseSelection(); } },
        { "stretch", [&] { f.wt.stretchAndInterpolateSelection(); } },
        { "stroke", [&] { std::vector<juce::Point<float>> s { { 10.0f, 0.5f }, { 900.0f, -0.5f } }; f.wt.applyDrawnStroke (s); } },
        { "thin-out", [&] { f.wt.thinOutSelection(); } },
        { "copy and paste", [&] { f.wt.copySelection(); f.wt.insertClipboard (false, false); } },
        { "record on", [&] { f.wt.startWTRecording(); } },
        { "recorded edit", [&] { setFirstSample (f.wt, 0, 99); } },
        { "recorded edit again", [&] { setFirstSample (f.wt, 0, 98); } },
        { "record off", [&] { f.wt.stopWTRecording(); } },
        { "delete", [&] { f.wt.deleteSelection (false); } },
    };
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer noteOff;
    noteOff.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    int takenOver = 0;
    for (const auto& [what, edit] : edits)
    {
        const auto before = f.bank.getWavetable();
        edit();
        // A note sounds while the engine takes the table over and fades to it; a held note
        // would keep the fade open, so it is released at once.
        for (int block = 0; block < 2000; ++block)
        {
            juce::MidiBuffer none;
            auto& midi = block == 0 ? noteOn : block == 1 ? noteOff : none;
            buffer.clear();
            size_t allocations = 0, frees = 0;
            {
                testsupport::ScopedAllocationCounter counter;
                f.p.processBlock (buffer, midi);
                allocations = counter.allocations();
                frees = counter.frees();
            }
            ASSERT_EQ (allocations, 0u) << what << ", block " << block;
            ASSERT_EQ (frees, 0u) << what << ", block " << block;
            if (block > 1 && f.bank.getChangedWavetable() == nullptr && f.bank.getSoftChangedWavetable() == nullptr)
                break;
        }
        takenOver += f.bank.getWavetable() != before ? 1 : 0;
    }
    // Every edit reached the voices; switching record mode on changes no table.
    EXPECT_EQ (takenOver, (int) edits.size() - 1);
    EXPECT_EQ (f.bank.getChangedWavetable(), nullptr);
}
