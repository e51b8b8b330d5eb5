#pragma once

// Zelinde's stored files are read by its master slot; one without a processor is enough.
#include "FuzzSupport.h"

#include "zelinde/core/dsp/RuntimeNotifyer.h"
#include "zelinde/core/files/ZelindeFiles.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"

namespace zelindefuzz
{
struct Slot
{
    Slot()
    {
        fuzzsupport::makeHome ("ZELINDE_HOME");
        notifier = new RuntimeNotifyer();
        lookAndFeel = new UiLookAndFeel();
        master = new ZelindeSynthData (ZelindeSynthData::master_id, lookAndFeel, nullptr, notifier, nullptr, nullptr);
    }

    RuntimeNotifyer* notifier;
    UiLookAndFeel* lookAndFeel;
    ZelindeSynthData* master;
};

inline Slot& slot()
{
    static Slot* s = new Slot();
    return *s;
}
} // namespace zelindefuzz
