#include "plugins/telvo/TelvoPackage.h"

FcPackage& TelvoPackage() {
    // Made on first use, so that the registrars of the other files find it whatever their order.
    static FcPackage package("Telvo");
    return package;
}
