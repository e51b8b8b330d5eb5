// The filter display measures the serial response of the enabled filter slots on its render
// thread and draws it into an image.
#include "EditorShellSupport.h"

#include "nebulor/editor/panels/ZIRKFilterDisplay.h"

namespace
{
struct DisplayRig
{
    DisplayRig()
    {
        rig.show();
        display = std::make_unique<ZIRKFilterDisplay> (rig.processor.get());
        display->setAudioProcessor (rig.processor.get());
        display->setEditor (rig.editor.get());
        display->setSize (600, 200);
    }

    void set (const juce::String& id, float plain)
    {
        auto* p = rig.processor->getParameterTree().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    // Level in dB at a frequency, read from the curve column that shows it.
    float levelAt (const std::vector<float>& response, float hz)
    {
        const float fs = (float) rig.processor->getEngine().getSettings().sampleRate.load();
        const auto W = (float) response.size();
        const int k = juce::jlimit (0, (int) response.size() - 1, (int) std::round (W * std::log (hz * 16384.0f / fs / 32.0f) / std::log (256.0f)));
        return response[(size_t) k];
    }

    std::vector<float> render()
    {
        EXPECT_TRUE (display->renderNow (true));
        return display->getLastResponse();
    }

    editortest::EditorRig rig;
    std::unique_ptr<ZIRKFilterDisplay> display;
};
} // namespace

TEST (NebulorFilterDisplay, AllSlotsOffGiveAFlatZeroDecibelLine)
{
    DisplayRig d;
    for (auto id : { "m_bOnOff_Filter1", "m_bOnOff_Filter2", "m_bOnOff_Filter3" })
        d.set (id, 0.0f);
    const auto response = d.render();
    ASSERT_EQ (response.size(), (size_t) (600 - 6));
    for (auto level : response)
        EXPECT_NEAR (level, 0.0f, 0.01f);
}

TEST (NebulorFilterDisplay, LowPassShowsItsSlopeOnceNotTwice)
{
    DisplayRig d;
    d.set ("m_bOnOff_Filter1", 1.0f);
    d.set ("m_bOnOff_Filter2", 0.0f);
    d.set ("m_bOnOff_Filter3", 0.0f);
    d.set ("m_uFilterType_Filter1", 0.0f); // DQF LPF 12
    d.set ("m_fFilterCutoff_Filter1", 500.0f);
    d.set ("m_fFilterReso_Filter1", 0.0f);

    const auto once = d.render();
    EXPECT_NEAR (d.levelAt (once, 100.0f), 0.0f, 1.5f);
    // 12 dB per octave above the cutoff; filtering the impulse twice would make it 24.
    const float slope = d.levelAt (once, 2000.0f) - d.levelAt (once, 4000.0f);
    EXPECT_NEAR (slope, 12.0f, 2.0f);

    // Rendering again from the same settings gives the same curve: no state is carried over.
    const auto again = d.render();
    for (size_t k = 0; k < once.size(); k += 37)
        EXPECT_NEAR (again[k], once[k], 0.01f) << k;

    // A second identical slot in series doubles every level.
    d.set ("m_bOnOff_Filter2", 1.0f);
    d.set ("m_uFilterType_Filter2", 0.0f);
    d.set ("m_fFilterCutoff_Filter2", 500.0f);
    d.set ("m_fFilterReso_Filter2", 0.0f);
    const auto series = d.render();
    for (float hz : { 500.0f, 1000.0f, 2000.0f })
        EXPECT_NEAR (d.levelAt (series, hz), 2.0f * d.levelAt (once, hz), 1.5f) << hz;
}

TEST (NebulorFilterDisplay, RendersOnItsThreadAndHandsTheImageOver)
{
    DisplayRig d;
    // Requests while a rendering runs are merged; the display settles with a drawn image.
    for (int i = 0; i < 20; ++i)
        d.display->startRendering (true);
    editortest::pump (1500);
    EXPECT_FALSE (d.display->isRendering());
    EXPECT_GE (d.display->getRenderCount(), 1);
    EXPECT_LE (d.display->getRenderCount(), 2);
    const auto image = d.display->getRenderedImage();
    ASSERT_TRUE (image.isValid());
    // Curve fill under a 0 dB line of the default patch: the lower half differs from the background.
    EXPECT_NE (image.getPixelAt (300, 190), image.getPixelAt (300, 5));
}

TEST (NebulorFilterDisplay, ClosingWhileItRendersIsSafe)
{
    for (int round = 0; round < 5; ++round)
    {
        DisplayRig d;
        d.display->startRendering (true);
        d.display.reset();
    }
    SUCCEED();
}
