#pragma once

#include "ZelindeTestHome.h"

#include "zelinde/core/dsp/RuntimeNotifyer.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"

namespace zelindetest
{
// A master slot without a processor, living in its own empty home folder: these tests write
// the bank and theme files they read, or install the factory content themselves.
class MasterSlot : public WithEmptyHome
{
protected:
    void SetUp() override { master = make_master(); }
    void TearDown() override { master.reset(); }

    std::unique_ptr<ZelindeSynthData> make_master()
    {
        return std::make_unique<ZelindeSynthData> (ZelindeSynthData::master_id, &look_and_feel, nullptr,
                                                   notifier.get(), nullptr, nullptr);
    }

    Parameter& param (const juce::String& name)
    {
        auto* p = master->find_parameter (name);
        EXPECT_NE (p, nullptr) << name;
        return *p;
    }

    std::unique_ptr<RuntimeNotifyer> notifier = std::make_unique<RuntimeNotifyer>();
    UiLookAndFeel look_and_feel;
    std::unique_ptr<ZelindeSynthData> master;
};
} // namespace zelindetest
