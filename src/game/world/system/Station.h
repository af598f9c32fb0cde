#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/utils/streams/INIFile.h"
#include "engine/utils/text/String.h"
#include "game/world/system/Geography.h"
#include "game/world/system/SystemFile.h"

class icCargoPod;
class icFieldSphere;

/// A man-made place: a station, base, shipyard or asteroid base. Unlike the other fixed bodies a station is a full
/// sim built from a template (its row, its scene, in "ini:/station_creation"), with a model, a hull, ship systems and
/// dock ports: ships dock with it, and it can be damaged and destroyed. The save game remembers its destruction.
///
/// A station collides and runs its systems only while it is interesting; out of the rendering range its node is drawn
/// by the planets pass. Some stations have a cargo pod spewer: four cargo ports through which they push new pods out
/// into space and take delivered pods in.
class icStation : public icGeography {
    ZELK_CLASS(icStation, icGeography)

public:
    /// Pushes pods out of the station along a spine to a cargo port, and takes docked pods in.
    class cPodSpewer {
    public:
        /// One cargo port and the pod it is moving.
        class cSpewHandler {
        public:
            enum eDirection : uint32_t { D_Out = 0, D_In = 1 };
            /// Seconds a pod takes along the whole spine.
            static inline float m_traversal_time = 10;

            icDockPort* Port() const { return m_p_port; }
            void SetPort(icDockPort* port) { m_p_port = port; }
            bool IsUnemployed() const { return m_pod == 0; }
            void SetUnemployed() { m_pod = 0; }
            bool PortClear() const;
            /// The pod, or null: then the handler has become unemployed.
            icCargoPod* CargoPod();
            /// False, changing nothing, when the pod has no port free for this one.
            bool Employ(icCargoPod* pod, eDirection direction);
            void Simulate(float seconds);
            float Progress() const { return m_progress; }
            eDirection Direction() const { return m_direction; }

        private:
            uint32_t m_pod = 0;
            eDirection m_direction = D_Out;
            float m_progress = 1;  ///< 1 deep inside the station, 0 at the port.
            icDockPort* m_p_port = nullptr;
        };

        static constexpr uint32_t kHandlerCount = 4;
        /// Metres of a pod's path inside the station.
        static constexpr float m_length_of_spine = 255;
        /// Where the ports sit from the spewer's base port: offset x, y, z in metres, then three Euler angles in
        /// degrees. The refuel port's row first, then one per handler.
        static constexpr std::array<std::array<float, 6>, kHandlerCount + 1> m_offsets{{
            {0, -236, 567, 0, -90, 0},
            {0, 86, 60, 180, 90, 0},
            {0, -86, 60, 0, -90, 0},
            {-86, 0, 60, 90, 0, -90},
            {86, 0, 60, -90, 0, 90},
        }};

        explicit cPodSpewer(icStation* owner) : m_p_owner(owner) {}

        icStation* Owner() const { return m_p_owner; }

        cSpewHandler& Handler(uint32_t i) { return m_handlers[i]; }
        cSpewHandler* NextUnemployed();
        bool IsFullyEmployed() { return NextUnemployed() == nullptr; }
        void Simulate(float seconds);

    private:
        std::array<cSpewHandler, kHandlerCount> m_handlers;
        icStation* m_p_owner = nullptr;
    };

    static inline const char* const kSceneTable = "ini:/station_creation";
    static inline const char* const kRefuelPort = "ini:/subsims/dockports/refuel_port";
    static inline const char* const kCargoPort = "ini:/subsims/dockports/spewer_cargo_port_only";
    /// The state word of a destroyed station.
    static constexpr uint32_t kDestroyedState = 1;
    /// The scene of stations ringed by debris.
    static constexpr uint32_t kDebrisScene = 7;
    static constexpr uint32_t kAsteroidScene = 26;
    /// The dock port type bit of the port the spewer's ports are placed from.
    static constexpr int kSpewerBaseFlag = 4;
    static constexpr uint32_t m_population_multiplier = 200;
    static constexpr float m_population_to_influence_factor = 50;
    static constexpr float m_debris_field_radius = 30000;
    /// A region whose centre is this near, squared, is the station's own.
    static constexpr double kOwnRegionDistanceSquared = 20;

    // Where the station's fields lie in its record.
    static constexpr uint32_t kSceneOffset = 308;
    static constexpr uint32_t kStateOffset = 309;
    static constexpr uint32_t kAllegianceOffset = 310;
    static constexpr uint32_t kPopulationOffset = 311;

    /// The sim template of a row of the creation table, or empty.
    static FcString Scene(uint32_t index);
    static void SetReactiveCallFunction(const FcString& function) { DamageFunction() = function; }
    static uint32_t PopulationMultiplier() { return m_population_multiplier; }

    icStation();
    /// Copies the state word, scene and population: no spewer and no field sphere.
    icStation(const icStation& other);
    /// Takes the state word, scene and population, as the copy does. The spewer, the field sphere and the sim's
    /// own part stay this station's: the first two are owned, so a shared one would be deleted twice, and a sim's
    /// identity and place in its world are never copied over.
    icStation& operator=(const icStation& other);
    ~icStation() override;

    std::unique_ptr<FcObject> Clone() const override;
    bool Load(const FcINIFile& file) override;
    /// Fills the station from its record, after the loader made it from its scene's template.
    void Load(const icSystemFile::sEntity& entity, iiSim* parent) override;

    /// Hides it, takes it off the map, and records it destroyed.
    void Destroy() override;
    /// A station recorded destroyed goes on being so, without the save game or its avatar.
    void RestoreSavedState() override;

    bool IsAsteroidBase() const { return (m_scene >= 20 && m_scene <= 25) || m_scene == 30; }
    bool IsAsteroid() const { return m_scene == kAsteroidScene; }
    uint32_t Population() const { return uint32_t{m_population} * m_population_multiplier; }
    float RadiusOfInfluence() const { return float(Population()) * m_population_to_influence_factor; }
    uint32_t SceneIndex() const { return m_scene; }
    void SetScene(uint32_t scene) { m_scene = static_cast<uint8_t>(scene); }
    FcString Scene() const { return Scene(m_scene); }
    uint32_t State() const { return m_state; }
    uint32_t SavedState() const { return m_saved_state; }
    bool IsInteresting() const { return m_interesting; }
    icFieldSphere* FieldSphere() const;

    bool HasSpewer() const { return m_p_spewer != nullptr; }
    bool IsSpewerSlotFree() const { return m_p_spewer && m_p_spewer->NextUnemployed(); }
    /// False without a spewer, without a free handler, or without a pod. The pod is marked as on the spewer until
    /// it docks at the port's mouth.
    bool Spew(icCargoPod* pod);

    void Simulate(float seconds) override;
    void OnMovingOutOfRange() override;
    void OnOutOfRange() override;
    void OnMovingIntoRange() override;
    float ApplyWeaponDamage(float damage, float penetration, const FcGenericVector<double>& point,
                            const FcGenericVector<float>& direction, const iiSim& weapon, uint32_t aggressor,
                            eDamageSource source) override;
    void OnDock(iiSim* sim) override;
    void CreateAvatar() override;
    void DestroyAvatar() override;

protected:
    static const FcINIFile& SceneINI();
    static void LoadSceneINI(FcINIFile& table);
    static FcString& DamageFunction();

    void OnBecomeInteresting() override;
    void OnBecomeUninteresting() override;

private:
    /// Gives the node back from the planets pass, at its own scale.
    void WithdrawFromPlanetsPass();
    void CreateSpewer(icDockPort& base);
    bool AddSpewerPort(const icDockPort& base, uint32_t row, const char* request, icDockPort** port);
    void MarkDestroyed();
    /// The regions centred on the station go with it.
    void RemoveOwnRegions();

    uint32_t m_state = 0;
    uint8_t m_scene = 0;
    uint8_t m_population = 0;
    std::unique_ptr<cPodSpewer> m_p_spewer;
    uint32_t m_field_sphere = 0;  ///< The identifier; the station deletes it with its avatar.
    bool m_interesting = false;
    uint32_t m_saved_state = 0;
};
