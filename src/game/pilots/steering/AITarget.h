#pragma once

#include "engine/utils/maths/Point.h"
#include "engine/utils/maths/Quaternion.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"

class FcFont;
class FcGraphicsEngine;

/// The steering controller of an AI ship or a guided missile: it turns a target description into thrust and
/// turn demands for one thruster sim.
class icAITarget : public FcObject {
    ZELK_CLASS(icAITarget, FcObject)

public:
    // The developers' panels of the pilots, the ships and the L-points share these. Each draws at the pen
    // and moves it on.

    /// "X : 1.50000", or without a label just the number; very large values are shown with an exponent.
    static FcString FloatToString(float value, char label);
    /// Starts a row: the title at the left margin of the next line, the pen after it.
    static void DisplayTitle(FcGraphicsEngine& engine, const FcFont* font, FcPoint<float>& point, const FcString& text);
    static void DisplayText(FcGraphicsEngine& engine, const FcFont* font, FcPoint<float>& point, const FcString& text);
    /// The three components, labelled X, Y, Z, or Y, P, R for a turn.
    static void DisplayVector(FcGraphicsEngine& engine, const FcFont* font, const FcPoint<float>& point,
                              const FcGenericVector<float>& vector, bool euler);
    static void DisplayQuaternion(FcGraphicsEngine& engine, const FcFont* font, const FcPoint<float>& point,
                                  const FcGenericQuaternion<float>& quaternion);
};
