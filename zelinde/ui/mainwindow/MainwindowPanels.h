#pragma once

// The panels and small components of the look-and-feel side that the main window places.
#include "zelinde/ui/panels/CreditsPoper.h"
#include "zelinde/ui/panels/Zelinde_Ui_AmpPainter.h"
#include "zelinde/ui/panels/Zelinde_Ui_GlobalSettings.h"
#include "zelinde/ui/panels/Zelinde_Ui_Info.h"
#include "zelinde/ui/panels/Zelinde_Ui_MorphConfig.h"
#include "zelinde/ui/panels/Zelinde_Ui_SegmentedMeter.h"
#include "zelinde/ui/panels/zelinde_ui_Credits.h"
#include "zelinde/ui/panels/zelinde_ui_Overlay.h"
#include "zelinde/ui/popups/Zelinde_Ui_ENVPopup.h"
#include "zelinde/ui/popups/Zelinde_Ui_MFOPopup.h"
#include "zelinde/ui/popups/Zelinde_Ui_MainwindowPopup.h"
#include "zelinde/ui/popups/Zelinde_Ui_OptionPopup.h"
