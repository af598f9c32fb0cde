/*
 * Declares the object and message classes that the object tests share. A Gadget offers properties
 * of many types and records the messages and change notices it gets, and two empty subclasses
 * below it give the tests a chain of inheritance. The message carries a flag and a text.
 */
#pragma once

#include <vector>

#include "engine/utils/object/Object.h"

/// An object with a property of most kinds, which notes what happens to it.
class Gadget : public FcObject {
    ZELK_CLASS(Gadget, FcObject)

public:
    struct sEngine {
        float thrust = 0;
    };

    std::unique_ptr<FcObject> Clone() const override { return std::make_unique<Gadget>(*this); }
    void Serialise(FcArchive& archive) override;
    void OnMessage(FcPtr<FmBase> message) override;
    void OnPropertiesChanged() override { ++changes; }

    // Shared by all gadgets and kept from one test to the next, so a test must set it before
    // relying on it.
    static inline int32_t quality = 1;
    static inline FcArray<FcString> paths;

    int32_t count = 0;
    bool armed = false;
    sEngine engine;
    FcColour tint;
    FcString skin;  ///< A texture's name.
    FcArray<float> ranges;
    FcArray<FcVector> mounts;
    // Not owned; a clone points to the same partner.
    Gadget* partner = nullptr;

    int changes = 0;
    std::vector<FcPtr<FmBase>> received;
    std::function<void()> on_message;
};

class FiGizmo : public Gadget {
    ZELK_CLASS(FiGizmo, Gadget)
};

class Widget : public FiGizmo {
    ZELK_CLASS(Widget, FiGizmo)
};

class FmPing : public FmBase {
    ZELK_MESSAGE(FmPing, FmBase, 0x7F0001)

public:
    void Serialise(FcBitArchive& archive) override;

    bool urgent = false;
    FcString text;
};
