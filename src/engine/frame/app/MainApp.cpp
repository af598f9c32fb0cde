/*
 * Supplies a default entry point that does nothing and returns zero.
 */
#include "engine/frame/app/MainApp.h"

ZELK_REGISTER(FcMainApp);

int FcMainApp::Main(uint32_t /*count*/, FcArray<FcString> /*arguments*/) {
    return 0;
}
