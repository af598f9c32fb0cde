#include "plugins/gui/GuiPackage.h"

FcPackage& GuiPackage() {
    // Made on first use, so that the registrars of the other files find it whatever their order.
    static FcPackage package("Gui");
    return package;
}
