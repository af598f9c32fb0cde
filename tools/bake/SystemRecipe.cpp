/*
 * Turns the steps of a recipe into the bodies of a star system. FBuildSystem finds each step's
 * command in kKinds, fills in the fields that all bodies share, then lets the kind's reader store
 * the rest by byte offset in the body's u8, u32 and f32 tables. A body's place in the list is its
 * record number, which parents and links refer to, so the order of steps matters. Bad values are
 * reported through Fail, and most of them do not stop the body from being added.
 */
#include "tools/bake/SystemRecipe.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using sBody = FcSystemWriter::sBody;

// Ties a recipe's command to the code stored in the body and to the reader for the fields peculiar
// to that kind.
struct sKind {
    const char* command;
    uint8_t code;
    void (*read)(FtStep& step, sBody& body);
};

constexpr uint32_t kMostRecords = 32767;

/// Offsets within a record, as the game reads them.
namespace Offset {
// Kinds reuse the same bytes: 308 holds a byte for a planet, station or sun, a 32-bit number for
// an lpoint and a float for a belt or nebula. An offset therefore means something only together
// with the kind.
constexpr uint32_t kPayload = 308;
constexpr uint32_t kPlanetRadius = 312;
constexpr uint32_t kSurfaceClass = 316;
constexpr uint32_t kSurfaces = 317;
// Each colour takes three floats, 12 bytes, so the three run from 320 up to 356, where the
// atmosphere follows.
constexpr uint32_t kTint = 320;
constexpr uint32_t kTint2 = 332;
constexpr uint32_t kColour = 344;
constexpr uint32_t kAtmosphere = 356;
constexpr uint32_t kRings = 357;
constexpr uint32_t kStationState = 309;
constexpr uint32_t kAllegiance = 310;
constexpr uint32_t kPopulation = 311;
constexpr uint32_t kSecondField = 312;
}  // namespace Offset

constexpr float kPeoplePerUnit = 200;

void PutColour(sBody& body, uint32_t offset, const FcColour& colour) {
    body.f32[offset] = colour.r;
    body.f32[offset + 4] = colour.g;
    body.f32[offset + 8] = colour.b;
}

void ReadPlanet(FtStep& step, sBody& body) {
    body.u8[Offset::kPayload] = static_cast<uint8_t>(step.Count("type", 255, 1));
    body.f32[Offset::kPlanetRadius] = step.Number("radius", 1e6f);
    body.u8[Offset::kSurfaceClass] = static_cast<uint8_t>(step.Count("class", 255, 0));
    const FcPoint<float> surfaces = step.Pair("surface", FcPoint<float>(0, 0));
    // Clamped before the cast, because converting a float outside the byte's range is undefined.
    // Fractions are cut off, so 3.9 becomes 3.
    body.u8[Offset::kSurfaces] = static_cast<uint8_t>(std::clamp(surfaces.x, 0.0f, 255.0f));
    body.u8[Offset::kSurfaces + 1] = static_cast<uint8_t>(std::clamp(surfaces.y, 0.0f, 255.0f));
    PutColour(body, Offset::kTint, step.Colour("tint", FcColour(255, 255, 255)));
    PutColour(body, Offset::kTint2, step.Colour("tint2", FcColour(255, 255, 255)));
    PutColour(body, Offset::kColour, step.Colour("colour", FcColour(255, 255, 255)));
    const float atmosphere = step.Number("atmosphere", 0);
    if (atmosphere < -128 || atmosphere > 127 || atmosphere != std::floor(atmosphere))
        step.Fail("\"atmosphere\" must be a whole number from -128 to 127");
    // The value passes through a signed byte to keep its sign pattern: -1 is stored as 255. The
    // clamp keeps the conversion defined even after the failure above.
    body.u8[Offset::kAtmosphere] = static_cast<uint8_t>(static_cast<int8_t>(std::clamp(atmosphere, -128.0f, 127.0f)));
    body.u8[Offset::kRings] = static_cast<uint8_t>(step.Count("rings", 255, 0));
}

void ReadStation(FtStep& step, sBody& body) {
    body.u8[Offset::kPayload] = static_cast<uint8_t>(step.Count("scene", 255, 0));
    body.u8[Offset::kStationState] = static_cast<uint8_t>(step.Count("state", 255, 0));
    body.u8[Offset::kAllegiance] = static_cast<uint8_t>(step.Count("allegiance", 255, 0));
    // The limit is the largest population whose quotient fits a byte: 51000 / 200 = 255. Others
    // are rounded to the nearest unit, so 1100 people become 6.
    const uint32_t people = step.Count("population", 255 * 200, 0);
    body.u8[Offset::kPopulation] = static_cast<uint8_t>(std::lround(people / kPeoplePerUnit));
}

void ReadLagrangePoint(FtStep& step, sBody& body) {
    body.u32[Offset::kPayload] = step.Count("second", kMostRecords, 0);
}

void ReadBelt(FtStep& step, sBody& body) {
    body.f32[Offset::kPayload] = step.Number("radius", 1e7f);
    body.f32[Offset::kSecondField] = step.Number("width", 1e6f);
}

void ReadSun(FtStep& step, sBody& body) {
    body.u8[Offset::kPayload] = static_cast<uint8_t>(step.Count("class", 15, 0));
    body.f32[Offset::kSecondField] = step.Number("radius", 1e8f);
}

void ReadNebula(FtStep& step, sBody& body) {
    body.f32[Offset::kPayload] = step.Number("radius", 1e7f);
}

// Gives kinds without fields of their own something to call, since the reader is called without a
// null check.
void ReadNothing(FtStep&, sBody&) {}

constexpr sKind kKinds[] = {
    {"planet", 0, ReadPlanet}, {"station", 1, ReadStation}, {"lpoint", 2, ReadLagrangePoint}, {"belt", 4, ReadBelt},
    {"sun", 5, ReadSun},       {"gunstar", 6, ReadNothing}, {"nebula", 7, ReadNebula},
};

std::string Blanks(std::string name) {
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

}  // namespace

FcSystemWriter FBuildSystem(FcRecipe& recipe) {
    FcSystemWriter system;
    for (FtStep& step : recipe.Steps()) {
        const auto* kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                        [&](const sKind& k) { return step.Command() == k.command; });
        if (kind == std::end(kKinds)) {
            step.Fail("\"" + step.Command() + "\" is no kind of body");
            // A skipped step takes no record number, so the bodies after it move up by one.
            continue;
        }
        sBody body;
        body.kind = kind->code;
        body.name = Blanks(step.Text("name"));
        // The longest name accepted has 262 characters.
        if (body.name.size() >= 263)
            step.Fail("the name is too long");
        const FcVector at = step.Vector("at", FcVector());
        body.position = {at.x, at.y, at.z};
        // Without a turn the body gets the identity quaternion, w first. A turn of the wrong
        // length leaves the orientation as sBody sets it.
        const std::vector<float> turn = step.Has("turn") ? step.Numbers("turn") : std::vector<float>{1, 0, 0, 0};
        if (turn.size() != 4)
            step.Fail("\"turn\" needs four numbers");
        else
            std::copy(turn.begin(), turn.end(), body.orientation.begin());
        // Must be taken before the body is appended, so that it equals the body's own index.
        const uint32_t record = static_cast<uint32_t>(system.bodies.size());
        body.parent = static_cast<uint16_t>(step.Count("parent", kMostRecords, 0));
        // Record 2 may name 0 or 1. The first body is exempt, as it has no earlier one and its
        // parent defaults to 0.
        if (record > 0 && body.parent >= record)
            step.Fail("\"parent\" must name an earlier body");
        kind->read(step, body);
        // An lpoint always gets an entry, "0" if the recipe gives no links; other kinds get one
        // only when they ask for it.
        if (step.Has("links") || kind->code == 2)
            system.links[record] = step.Text("links", "0");
        system.bodies.push_back(std::move(body));
    }
    return system;
}
