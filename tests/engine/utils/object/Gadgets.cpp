/*
 * Registers the test classes with their properties and defines how they are stored and how they
 * take messages. Registration runs through macros at file level, so the classes are known before a
 * test starts.
 */
#include "tests/engine/utils/object/Gadgets.h"

#include "engine/utils/archive/BitArchive.h"

// Out of order on purpose: a class may register before its base.
ZELK_REGISTER(Widget);
ZELK_REGISTER_ABSTRACT(FiGizmo);
// "thrust" reaches a field inside the engine member, and the static properties belong to the class
// instead of an object.
ZELK_REGISTER(Gadget, Property("count", &Gadget::count), Property("armed", &Gadget::armed),
              Property("thrust", &Gadget::engine, &sEngine::thrust), Property("tint", &Gadget::tint),
              Property("skin", &Gadget::skin).AsTextureName(), Property("ranges", &Gadget::ranges),
              Property("mounts", &Gadget::mounts), StaticProperty("quality", &quality),
              StaticProperty("paths", &paths));
ZELK_REGISTER_MESSAGE(FmPing);

void Gadget::Serialise(FcArchive& archive) {
    Super::Serialise(archive);
    archive << count << partner;
}

void Gadget::OnMessage(FcPtr<FmBase> message) {
    received.push_back(message);
    // The message is already recorded when the callback runs.
    if (on_message)
        on_message();
}

void FmPing::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    // The flag takes a single bit, so the text after it does not start on a byte boundary.
    archive.SerialiseBit(urgent);
    archive << text;
}
