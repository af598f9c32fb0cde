#include "game/app/session/SPMasterScreen.h"

FcString icSPMasterScreen::m_start_system;
FcString icSPMasterScreen::m_start_waypoint;
FcString icSPMasterScreen::m_act_package;
