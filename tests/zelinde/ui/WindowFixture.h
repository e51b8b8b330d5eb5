#pragma once

// A prepared processor with its main window open, as a host shows it.
#include "../ZelindeEngineFixture.h"
#include "../ZelindeTestHome.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"

#include <memory>

namespace zelindeuitest
{
class WindowFixture : public zelindetest::WithHome
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<ZelindeAudioProcessor>();
        processor->setPlayHead (&head); // blocks without a transport handle no MIDI
        processor->prepareToPlay (48000.0, 256);
        window.reset (dynamic_cast<Zelinde_Ui_Mainwindow*> (processor->createEditor()));
        ASSERT_NE (window, nullptr);
    }

    void TearDown() override
    {
        window.reset();
        processor->releaseResources();
        processor.reset();
    }

    void tick() { window->refresher->timerCallback(); }
    static int light (juce::Component& c) { return (int) c.getProperties()["5"]; }

    zelindetest::TestPlayHead head;
    std::unique_ptr<ZelindeAudioProcessor> processor;
    std::unique_ptr<Zelinde_Ui_Mainwindow> window;
};
} // namespace zelindeuitest
