// Building a system's bodies from its file.

#include <memory>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/native/System.h"
#include "engine/utils/object/Registry.h"
#include "engine/utils/streams/File.h"
#include "game/career/SaveGame.h"
#include "game/world/system/AsteroidBelt.h"
#include "game/world/system/FieldSphere.h"
#include "game/world/system/Geography.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/Nebula.h"
#include "game/world/system/Planet.h"
#include "game/world/system/SolarSystem.h"
#include "game/world/system/Station.h"
#include "game/world/system/Sun.h"

namespace {

const FcString kTextTablePrefix = "csv:/text/geog";
/// Loads nest, as a station loads its own templates; only the outermost is timed.
uint32_t g_load_depth = 0;

/// Planets of body types 1 to 6 are solid and block faster-than-light travel.
constexpr IeBodyType kFirstSolidBody = 1;
constexpr IeBodyType kLastSolidBody = 6;

FcStatisticTimer& LoadTimer() {
    static FcStatisticTimer timer("World load", FcStatisticRegistry::Instance().LoadTimer());
    return timer;
}

/// Times the outermost of nested loads, and clears the loading flag however the load ends.
class cLoadScope {
public:
    explicit cLoadScope(bool& loading) : m_loading(loading) {
        m_loading = true;
        if (g_load_depth++ == 0)
            LoadTimer().Start();
    }
    ~cLoadScope() {
        m_loading = false;
        if (--g_load_depth == 0)
            LoadTimer().Stop();
    }
    cLoadScope(const cLoadScope&) = delete;
    cLoadScope& operator=(const cLoadScope&) = delete;

private:
    bool& m_loading;
};

/// The class that each kind of record makes. Gunstars make nothing, and stations come from their templates.
const char* ClassOfKind(icSystemFile::eKind kind) {
    switch (kind) {
        case icSystemFile::K_Planet: return "icPlanet";
        case icSystemFile::K_LagrangePoint: return "icLagrangePointWaypoint";
        case icSystemFile::K_AsteroidBelt: return "icAsteroidBelt";
        case icSystemFile::K_Sun: return "icSun";
        case icSystemFile::K_Nebula: return "icNebula";
        default: return nullptr;
    }
}

std::unique_ptr<icGeography> CreateBody(icSystemFile::eKind kind) {
    const char* name = ClassOfKind(kind);
    return name ? FCast<icGeography>(FcRegistry::Instance().CreateInstance(name)) : nullptr;
}

}  // namespace

FcString icSolarSystem::TextTable(const FcString& path) {
    const int32_t slash = path.ReverseFind('/');
    return slash > 0 ? kTextTablePrefix + path.Mid(static_cast<uint32_t>(slash)) : FcString();
}

bool icSolarSystem::Load(const FcString& path) {
    const cLoadScope scope(m_loading);
    icSystemFile file;
    {
        std::unique_ptr<FiFile> stream = FcResourceManager::Instance().FindFile(path);
        if (!stream)
            return false;
        const bool read = file.Read(*stream);
        stream->Close();
        if (!read)
            return false;
    }
    Build(file, path);
    return true;
}

void icSolarSystem::Build(const icSystemFile& file, const FcString& path) {
    const cLoadScope scope(m_loading);
    SetName(path);
    FcArray<icGeography*> created;
    for (uint32_t i = 0; i < file.Entities().Count(); ++i) {
        FnSystem::ProgressTick();
        created.Add(BuildBody(file.Entities()[i], i, created));
    }
    LinkLagrangePoints(file, created);
    const FcString table = TextTable(path);
    if (!table.IsEmpty())
        FcLocalisedText::Instance().Add(table);
}

std::unique_ptr<icGeography> icSolarSystem::CreateStation(const sEntity& entity) {
    const uint32_t scene = entity.U8(icStation::kSceneOffset);
    const FcString request = icStation::Scene(scene);
    if (request.IsEmpty())
        return nullptr;
    // Preloading brings the station's models in now, not as it first comes into view. The station itself is made
    // bare, and so are the parts its record adds to it: it takes all their models from the prototypes as it comes
    // into view, and loading stays off until its record has been read.
    FiSim::SetAvatarLoading(m_preload_stations);
    FiSim::Preload(request);
    FiSim::SetAvatarLoading(false);
    std::unique_ptr<icStation> station = FCast<icStation>(FiSim::Create(request));
    if (!station) {
        FiSim::SetAvatarLoading(true);
        return nullptr;
    }
    station->SetScene(scene);
    station->SetBrightness(kStationBrightness);
    return station;
}

icGeography* icSolarSystem::BuildBody(const sEntity& entity, uint32_t index, const FcArray<icGeography*>& created) {
    const icSystemFile::eKind kind = entity.Kind();
    std::unique_ptr<icGeography> body = kind == icSystemFile::K_Location ? CreateStation(entity) : CreateBody(kind);
    if (!body)
        return nullptr;  // The record keeps its number; what would belong to it belongs to nothing.

    body->SetName(entity.Name());
    body->SetGeographyIndexDirect(index);
    body->SetPosition(entity.Position());
    body->SetOrientation(entity.Orientation());
    body->SetSimFlag(FiSim::kKeepWhenUninteresting);
    body->SetGeographyParentIndex(entity.ParentIndex());
    // The file checked that every parent comes earlier; one that made no body is none.
    icGeography* parent = index > 0 ? created[entity.ParentIndex()] : nullptr;
    if (index == 0) {
        m_p_system_centre = body.get();
        body->SetSensorVisibility(false);
    }
    switch (kind) {
        case icSystemFile::K_Planet: ParseBodyInfo(entity, static_cast<icPlanet&>(*body), parent); break;
        case icSystemFile::K_Location: ParseLocationInfo(entity, static_cast<icStation&>(*body), parent); break;
        case icSystemFile::K_LagrangePoint:
            static_cast<icLagrangePointWaypoint&>(*body).SetSecondBodyIndex(
                static_cast<int32_t>(entity.U32(icSystemFile::kSecondBody)));
            break;
        case icSystemFile::K_AsteroidBelt:
            ParseAsteroidBeltInfo(entity, static_cast<icAsteroidBelt&>(*body), parent);
            break;
        case icSystemFile::K_Sun: ParseSunInfo(entity, static_cast<icSun&>(*body)); break;
        case icSystemFile::K_Nebula: ParseNebulaInfo(entity, static_cast<icNebula&>(*body)); break;
        // Gunstars make no body, so there is nothing to read into.
        case icSystemFile::K_Gunstar: break;
    }
    icGeography* added = body.release();
    // The map's record of the body is the save game's: showing it on the map now would forget that the player
    // hid it there.
    AddSim(added);
    added->RestoreSavedState();
    return added;
}

void icSolarSystem::ParseBodyInfo(const sEntity& entity, icPlanet& planet, icGeography* parent) {
    planet.Load(entity, parent);
    if (planet.BodyType() >= kFirstSolidBody && planet.BodyType() <= kLastSolidBody)
        AddLDSObstacle(&planet);
}

void icSolarSystem::ParseLocationInfo(const sEntity& entity, icStation& station, icGeography* parent) {
    station.Load(entity, parent);
    FiSim::SetAvatarLoading(true);
    if (entity.U8(icStation::kSceneOffset) == kObstacleScene)
        AddLDSObstacle(&station);
}

void icSolarSystem::ParseAsteroidBeltInfo(const sEntity& entity, icAsteroidBelt& belt, icGeography* parent) {
    belt.SetRadius(entity.F32(icAsteroidBelt::kRadiusOffset));
    belt.SetWidth(entity.F32(icAsteroidBelt::kWidthOffset));
    // A belt rings its parent; one whose parent is not yet placed finds its centre as it first thinks.
    if (parent)
        belt.SetCentre(parent->Position());
}

void icSolarSystem::ParseSunInfo(const sEntity& entity, icSun& sun) {
    sun.SetClass(icSun::eClass{entity.U8(icSun::kClassOffset)});
    sun.SetRadius(entity.F32(icSun::kRadiusOffset));
    AddLDSObstacle(&sun);
}

void icSolarSystem::ParseNebulaInfo(const sEntity& entity, icNebula& nebula) {
    nebula.SetRadius(entity.F32(icNebula::kRadiusOffset));
    // Inside a nebula the rocks come and the debris goes.
    auto* sphere = new icFieldSphere(true, false);
    sphere->SetRadius(nebula.Radius());
    nebula.AttachChild(sphere, {}, {});
}

void icSolarSystem::ParseLagrangeInfo(const FcString& links, icLagrangePointWaypoint& point) {
    for (const FcString& name : icSystemFile::SplitLinks(links))
        point.AddDestinationSystem(name);
    const icSaveGame* save = icSaveGame::Instance();
    if (save && !save->IsKnown(*this, point.GeographyIndex()))
        point.SetUnknown();
}

void icSolarSystem::LinkLagrangePoints(const icSystemFile& file, const FcArray<icGeography*>& created) {
    for (const auto& [key, text] : file.Links())
        if (auto* point = FCast<icLagrangePointWaypoint>(created[key]))
            ParseLagrangeInfo(text, *point);
}
