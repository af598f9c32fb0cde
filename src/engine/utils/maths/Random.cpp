#include "engine/utils/maths/Random.h"

#include <algorithm>
#include <cmath>

#include "engine/utils/maths/Truncate.h"

namespace {

constexpr uint64_t kMultiplier = 0x7'DEDE'E44D;
constexpr uint64_t kIncrement = 11;
constexpr uint64_t kStateMask = (uint64_t{1} << 48) - 1;
constexpr uint64_t kSeedLowBits = 0x330E;
/// A draw is the top 31 bits of the state, scaled by this ten-digit figure for 2^-31.
constexpr int kUnusedBits = 17;
constexpr double kDrawScale = 4.656612873e-10;

constexpr uint32_t kSharedMultiplier = 214013;
constexpr uint32_t kSharedIncrement = 2531011;

uint32_t g_shared_state = 1;

/// The direction of a random point in a cube.
FcVector RandomDirection(auto draw) {
    // Keeps three middling draws from giving the zero vector.
    constexpr double kNudge = 1e-5;
    const double x = 2 * draw() - 1;
    const double y = 2 * draw() - 1 + kNudge;
    const double z = 2 * draw() - 1;
    return FcVector(FcDoubleVector(x, y, z)).Normalised();
}

/// Blends in double precision, so that rounding never carries the result past a limit.
float Blend(float a, float b, double fraction) {
    return static_cast<float>(FLerp<double>(a, b, fraction));
}

}  // namespace

void FcRandom::SetSeed(uint32_t seed) {
    m_state = uint64_t{seed} << 16 | kSeedLowBits;
}

double FcRandom::Draw() {
    m_state = (m_state * kMultiplier + kIncrement) & kStateMask;
    return static_cast<double>(m_state >> kUnusedBits) * kDrawScale;
}

float FcRandom::Float() {
    return static_cast<float>(Draw());
}

float FcRandom::Float(float low, float high) {
    return Blend(low, high, Draw());
}

int32_t FcRandom::Int(int32_t low, int32_t high) {
    const auto value = FLerp<long double>(low, high, static_cast<long double>(Draw()));
    const long double below = std::floor(value);
    const bool rounds_up = static_cast<float>(value) - below > 0.5;
    return FTruncate(static_cast<double>(rounds_up ? std::ceil(value) : below));
}

FcColour FcRandom::Colour() {
    const float blue = Float();
    const float green = Float();
    const float red = Float();
    return {red, green, blue};
}

FcVector FcRandom::UnitVector() {
    return RandomDirection([this] { return Draw(); });
}

void FnRandom::SetSeed(uint32_t seed) {
    g_shared_state = seed;
}

int32_t FnRandom::Draw() {
    g_shared_state = g_shared_state * kSharedMultiplier + kSharedIncrement;
    return static_cast<int32_t>(g_shared_state >> 16) & kLargestDraw;
}

float FnRandom::Fraction() {
    // A quotient, not a product with the reciprocal: the game's rules are worked with it, and for one draw in about
    // forty the two are a float step apart.
    return static_cast<float>(Draw()) / static_cast<float>(kLargestDraw);
}

float FnRandom::Uniform(float a, float b) {
    return a == b ? a : FLerp(a, b, Fraction());
}

float FnRandom::Between(float a, float b) {
    return a == b ? a : Blend(std::min(a, b), std::max(a, b), Fraction());
}

float FnRandom::CentreWeighted(float a, float b) {
    const float draw = Fraction();
    return Blend(a, b, draw < 0.5f ? 2 * FSquare(draw) : 1 - 2 * FSquare(1 - draw));
}

FcVector FnRandom::UnitVector() {
    return RandomDirection(Fraction);
}

FcVector FnRandom::ConeVector(float angle) {
    const float heading = Between(-angle, angle);
    const float pitch = Between(-angle, angle);
    return FcMatrix3x3(FcUnitQuaternion::FromEulerAngles(heading, pitch, 0)).Forward();
}

FcMatrix3x3 FnRandom::Orientation() {
    return FcMatrix3x3(FRotationBetween(FcVector::AxisZ(), UnitVector()));
}
