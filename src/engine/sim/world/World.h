#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/sim/world/NearPairFinder.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/Set.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"

class FcPlacementGrid;
class FcSceneGraph;
class FiSim;

/// The sims that exist together in one place, and the gameplay tick over them: housekeeping, thinking, simulation
/// and collisions. A world owns its sims. It deletes those that have been destroyed, and those that are no longer
/// interesting, which is to say near the player.
///
/// One world at most is active. Only that one has a player to be near, and only that one runs collisions.
///
/// Sims may be added and removed from any callback of the tick. Removing one moves the last into its place, so a
/// removal in the middle of a pass can make that pass skip a sim.
///
/// The think pass calls only the roots that think or carry children, and learns which they are from a record that
/// the world keeps beside its list: thousands of shots that neither think nor carry anything then cost it a byte
/// each instead of a line of memory each.
class FcWorld : public FcObject {
    ZELK_CLASS(FcWorld, FcObject)

public:
    FcWorld();
    FcWorld(const FcWorld&) = delete;
    FcWorld& operator=(const FcWorld&) = delete;
    ~FcWorld() override;

    /// Stores the sims, and nothing else of the world.
    void Serialise(FcArchive& archive) override;
    /// A plain world only takes the name.
    virtual bool Load(const FcString& name);

    static FcWorld* ActiveWorld() { return m_p_active_world; }
    /// The next move of either focus does not count as a shift.
    void SetAsActiveWorld();
    /// For whoever switches worlds to call.
    virtual void OnBecomeActive() {}
    virtual void OnBecomeInactive() {}

    // Sims.

    /// Takes the sim, with its strong children, from the caller or from its present world.
    virtual void AddSim(FiSim* sim);
    /// Hands the sim, with its strong children, to the caller.
    virtual void RemoveSim(FiSim* sim);
    /// Moves the sim there, and adds it if need be.
    void PlaceSim(FiSim* sim, const FcDoubleVector& position);
    /// Moves a sim in some random direction until it overlaps no other.
    virtual void MakeSimPositionSafe(FiSim& sim);
    /// The first sim of the list that the sim overlaps where it is, bounds against bounds, counting it no smaller
    /// than a placed sim is: one that can collide, with another root, and that agrees with the sim to collide.
    /// Null when there is none.
    FiSim* FindSimInTheWay(const FiSim& sim);

    bool ContainsSim(const FiSim* sim) const;
    /// Roots and children alike.
    FcCompactArrayIterator<FiSim*> Sims() const { return FcCompactArrayIterator(m_sims); }
    uint32_t SimCount() const { return m_sims.Count(); }
    /// Changes whenever a sim joins or leaves the world, and is never the same for two worlds, so that whoever
    /// keeps something built from the sims can tell whether it still holds: several sims come and go in a frame
    /// and may leave the count and both ends of the list as they were.
    uint64_t SimListVersion() const { return m_sim_list_version; }
    /// As of the last housekeeping.
    FcCompactArrayIterator<FiSim*> InterestingSims() const { return FcCompactArrayIterator(m_interesting_sims); }

    FcSet<uint32_t> FindSimsByWildcard(const FcString& pattern) const;
    /// An empty name and class identifier 0 each match every sim. Derived classes match too.
    FiSim* FindFirstSimWithNameAndClass(const FcString& name, uint32_t class_id) const;

    /// Deletes every sim that is in no world, except for cached prototypes and the sims of trees whose root is
    /// flagged kOwnedOutsideWorld. False when there was none.
    static bool DeleteWorldlessSims();

    // Time.

    virtual void Start() { m_running = true; }
    /// Discards the time that has been gathered.
    virtual void Stop();
    /// Only once a tick has covered some time.
    bool IsRunning() const { return m_running && m_delta_time > 0; }
    /// Gathers this frame's game time for the next Tick. Call it in every frame that does not tick the world.
    void MarkTime();
    virtual void Tick();
    /// The seconds that the current or last tick covers.
    float DeltaTime() const { return m_delta_time; }

    // The two foci. A delta is the old focus minus the new: what to add to a position kept relative to the focus.

    /// Interest is measured from here.
    const FcDoubleVector& PlayerFocus() const { return m_player_focus.position; }
    const FcVector& PlayerDeltaFocus() const { return m_player_focus.delta; }
    void SetPlayerFocus(const FcDoubleVector& position) { m_player_focus.MoveTo(position); }
    /// The origin of everything drawn: the camera's position.
    const FcDoubleVector& GraphicsFocus() const { return m_graphics_focus.position; }
    const FcVector& GraphicsDeltaFocus() const { return m_graphics_focus.delta; }
    void SetGraphicsFocus(const FcDoubleVector& position) { m_graphics_focus.MoveTo(position); }

    /// 0 is unlimited.
    float InterestingRange() const { return m_interesting_range; }
    void SetInterestingRange(float range) { m_interesting_range = range; }
    /// 0 is unlimited.
    float RenderingRange() const { return std::sqrt(m_rendering_range_squared); }
    void SetRenderingRange(float range) { m_rendering_range_squared = range * range; }
    /// Sims whose bounds come this close on every axis hear of each other through OnPotentialCollision.
    float PotentialCollisionRange() const { return m_potential_collision_range; }
    void SetPotentialCollisionRange(float range) { m_potential_collision_range = range; }

    /// Brings a listed sim's record up to date with its parent and children and, when asked, with Thinks. A sim
    /// calls it whenever its place in a tree or its answer to Thinks changes; one that is not listed here is left
    /// alone.
    void UpdateSimRecord(const FiSim& sim, bool ask_thinks);

    // Rendering.

    /// Draws that sim and its direct children or, given null, the whole world.
    virtual void Render(FiSim* sim);
    /// Adds the avatars of the sims in range to the scene graph.
    virtual void BuildRenderList();
    /// Appends the sims in range that have something to draw, without telling them.
    virtual void BuildSimList(FcArray<FiSim*>& sims);

    static FcWorld* m_p_active_world;

protected:
    FcSceneGraph& SceneGraph() { return *m_p_scene_graph; }
    /// Adds the avatars of a sim and its subsims to the scene graph. False when it is hidden or out of range.
    bool RenderBuildSim(FiSim& sim);

private:
    friend class FcPlacementGrid;

    /// What the world keeps of each sim beside its list, in the same order, so that the think pass can tell which
    /// sims to call without reading the sims. A sim that has a parent is called by its root; a root is called when
    /// it thinks or has children to call.
    enum eSimRecord : uint8_t {
        kRecordChild = 0x1,   ///< The sim has a parent.
        kRecordParent = 0x2,  ///< The sim has children.
        kRecordThinks = 0x4,  ///< The sim's own answer to Thinks, as of its joining or its last change of mind.
    };

    /// A sim leaves a list as it always has, the last sim taking its slot, but it is found there by the slot it
    /// remembers instead of a search, so that shots deleted by the hundred cost no walk of the world each.
    static void List(FcCompactArray<FiSim*>& sims, uint32_t FiSim::*slot, FiSim& sim);
    static bool Unlist(FcCompactArray<FiSim*>& sims, uint32_t FiSim::*slot, FiSim& sim);
    /// The same for the list of sims, with their records.
    void ListSim(FiSim& sim);
    bool UnlistSim(FiSim& sim);
    static uint8_t SimRecord(const FiSim& sim, bool thinks);
    static bool IsCalledToThink(uint8_t record) {
        return !(record & kRecordChild) && (record & (kRecordThinks | kRecordParent));
    }
    /// Gives the list a version that no world has had.
    void ChangeSimList();

    struct sFocus {
        void MoveTo(const FcDoubleVector& new_position);

        FcDoubleVector position;
        FcVector delta;
        bool is_set = false;
    };

    /// Like every list here that outlasts a callback, it names its sims by identifier.
    struct sContact {
        uint32_t first = 0;
        uint32_t second = 0;
        FcDoubleVector point;
        FcVector normal;
    };

    void CullSims();
    bool IsInteresting(const FiSim& sim) const;
    bool ChangeInterest(uint32_t index, bool interesting);
    void SortForCulling(FiSim& sim, bool interesting);
    void Cull(uint32_t id);
    void ThinkSims();
    void SimulateSims();

    void Collide();
    virtual void BuildCollideeLists();
    /// Whether any contact was recorded.
    virtual bool CheckCollisions();
    virtual void RespondToCollisions();
    uint32_t Collidee(uint32_t number) const;
    std::span<const FcNearPairFinder::sPair> FindNearPairs();
    /// Asks the collidees that hear of potential collisions what they heed in this pass, and answers the longest
    /// look-ahead of those that can say.
    double GatherHeeds();
    /// Finds the collidees' sims again, after something has gone.
    void ResolveCollidees();
    /// A pass over thousands of sims asks for the lines of the sim this many places on as it reaches each, so that
    /// it waits for several sims out of the cache at once rather than for each in turn.
    static constexpr size_t kPassLookahead = 8;
    template <typename List>
    static void PrefetchAhead(const List& sims, size_t count, size_t index) {
        if (index + kPassLookahead < count)
            if (const auto* sim = sims[index + kPassLookahead])
                sim->PrefetchPassLines();
    }
    void CheckPair(FiSim* a, FiSim* b);
    void CheckColliders(FiSim& a, FiSim& b);

    bool IsBeyondRenderingRange(double distance_squared) const;
    void AddSubsimAvatars(const FiSim& sim, const FcVector& offset);

    bool m_running = false;
    /// From housekeeping to the end of the thinks, which see no collision of the last tick: a sim that joins the
    /// world meanwhile leaves behind the one it brought.
    bool m_clearing_collisions = false;
    float m_delta_time = 0;
    uint32_t m_accumulated_time = 0;  ///< Milliseconds.

    FcCompactArray<FiSim*> m_sims;          ///< Owned.
    FcCompactArray<uint8_t> m_sim_records;  ///< One eSimRecord a sim of m_sims.
    uint64_t m_sim_list_version = 0;
    FcCompactArray<FiSim*> m_interesting_sims;
    FcCompactArray<uint32_t> m_cull_list;

    sFocus m_player_focus;
    sFocus m_graphics_focus;
    float m_interesting_range = 0;
    float m_rendering_range_squared = 0;
    float m_potential_collision_range = 0;

    std::unique_ptr<FcSceneGraph> m_p_scene_graph;

    FcCompactArray<uint32_t> m_static_collidees;
    FcCompactArray<uint32_t> m_mobile_collidees;
    FcNearPairFinder m_pair_finder;
    /// The sim of each collidee by its number in the search, null when it has gone, as of the registry's removal
    /// count beside it: a collision may delete sims, and the pointers are trusted only while nothing has gone.
    std::vector<FiSim*> m_collidee_sims;
    std::vector<FiSim*> m_static_collidee_sims;  ///< Where the few static ones wait to go before the mobile ones.
    /// What each collidee heeds of potential collisions, by its number, for one search.
    struct sHeed {
        float clearance = std::numeric_limits<float>::infinity();
        bool heeding = true;
    };
    std::vector<sHeed> m_heeds;
    uint64_t m_collidee_removals = 0;
    FcArray<sContact> m_contacts;

    /// Made by the first placement, and kept up to date from then on.
    std::unique_ptr<FcPlacementGrid> m_p_placement_grid;
    std::vector<FiSim*> m_placement_candidates;
};
