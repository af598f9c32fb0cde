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
#include "game/world/system/Geography.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/SolarSystem.h"
#include "game/world/system/Station.h"

namespace {

const FcString kTextTablePrefix = "csv:/text/geog";
/// Loads nest, as a station loads its own templates; only the outermost is timed.
uint32_t g_load_depth = 0;

/// Where a planet's body type lies in its record; types 1 to 6 are solid and block faster-than-light travel.
constexpr uint32_t kBodyType = 308;
constexpr uint8_t kFirstSolidBody = 1;
constexpr uint8_t kLastSolidBody = 6;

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
    return true;
}

std::unique_ptr<icGeography> icSolarSystem::CreateStation(const sEntity& entity) {
    const uint32_t scene = entity.U8(icStation::kSceneOffset);
    const FcString request = icStation::Scene(scene);
    if (request.IsEmpty())
        return nullptr;
    // Preloading brings the station's models in now, not as it first comes into view.
    FiSim::SetAvatarLoading(m_preload_stations);
    FiSim::Preload(request);
    FiSim::SetAvatarLoading(false);
    std::unique_ptr<icStation> station = FCast<icStation>(FiSim::Create(request));
    FiSim::SetAvatarLoading(true);
    if (!station)
        return nullptr;
    station->SetScene(scene);
    station->SetBrightness(kStationBrightness);
    if (scene == kObstacleScene)
        AddLDSObstacle(station.get());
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
        case icSystemFile::K_Planet:
            if (entity.U8(kBodyType) >= kFirstSolidBody && entity.U8(kBodyType) <= kLastSolidBody)
                AddLDSObstacle(body.get());
            break;
        case icSystemFile::K_LagrangePoint:
            static_cast<icLagrangePointWaypoint&>(*body).SetSecondBodyIndex(
                static_cast<int32_t>(entity.U32(icSystemFile::kSecondBody)));
            break;
        case icSystemFile::K_Sun: AddLDSObstacle(body.get()); break;
        default: break;
    }
    body->Load(entity, parent);
    icGeography* added = body.release();
    // The map's record of the body is the save game's: showing it on the map now would forget that the player
    // hid it there.
    AddSim(added);
    added->RestoreSavedState();
    return added;
}

void icSolarSystem::LinkLagrangePoints(const icSystemFile& file, const FcArray<icGeography*>& created) {
    const icSaveGame* save = icSaveGame::Instance();
    for (const auto& [key, text] : file.Links()) {
        auto* point = FCast<icLagrangePointWaypoint>(created[key]);
        if (!point)
            continue;
        for (const FcString& name : icSystemFile::SplitLinks(text))
            point->AddDestinationSystem(name);
        if (save && !save->IsKnown(*this, point->GeographyIndex()))
            point->SetUnknown();
    }
}
