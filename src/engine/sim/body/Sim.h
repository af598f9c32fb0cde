#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/Flags.h"
#include "engine/utils/maths/Matrix3x3.h"
#include "engine/utils/memory/CacheLine.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/object/Owned.h"

class FcBitArchive;
class FcGroup;
class FcScene;
class FcSubsim;
class FcWorld;
class FiCollider;
class FiSceneNode;
class FiSimMemento;
template <typename T>
class FcPrototypeCache;

/// A simulated body: the base of every ship, missile and station. It is a rigid body with a collider to give it
/// a shape, an avatar to draw it, subsims mounted on it, and child sims that ride along with it. Sims are built
/// from INI templates, live in a world, and replicate themselves over the network through three kinds of packet.
///
/// Velocities, forces and momenta are in world axes, and the moment of inertia in the sim's own. Mass 0 is immovable.
///
/// A sim owns its collider, avatar and subsims. It is itself owned by its world once it has one: call Destroy to
/// be rid of it. Whoever else deletes a sim that may have a parent or a world should use Delete.
///
/// A sim starts on a cache line, so that the fields which every pass of the world reads lie on its first two lines.
class alignas(kCacheLineSize) FiSim : public FcObject {
    ZELK_CLASS(FiSim, FcObject)

public:
    /// The other bits are free for subclasses.
    enum eSimFlag : uint32_t {
        kDestroyed = 0x1,  ///< The world deletes the sim at its next housekeeping.
        kHidden = 0x2,
        kOutOfRange = 0x4,          ///< Beyond the rendering range. The world keeps this.
        kInteresting = 0x8,         ///< The world keeps this.
        kAlwaysInteresting = 0x10,  ///< Every sim made on a server is.
        kHeldInteresting = 0x20,    ///< The same again, for the game to set and clear.
        kKeepWhenUninteresting = 0x40,
        kCulled = 0x80,  ///< Deleting the sim deletes its strong children instead of detaching them.
        kCreateOnServer = 0x100,
        kCollided = 0x200,  ///< During the current tick.
        kSendUpdates = 0x400,
        kIgnoreClientUpdates = 0x1000,
        kNeverStatic = 0x2000,     ///< Meets other still sims even when it is still itself.
        kDestroyLocally = 0x4000,  ///< Destroy does not go through the client.
        kIgnoreRenderingRange = 0x8000,
        kAvatarPending = 0x10000,  ///< Built while avatars were not being loaded.
        kNoCollision = 0x20000,
        kNoSafePlacement = 0x40000,
        kNoContactResponse = 0x80000,   ///< Collisions are reported, but push nothing.
        kOwnedOutsideWorld = 0x100000,  ///< Something else owns the sim while it is out of every world.
        /// Neither hears of the sims near it nor is heard of by them: only what it touches counts.
        kNoPotentialCollisions = 0x200000,
        /// The sim has a collider. The sim keeps this, so that listing the sims that collide reads no further
        /// than the flags.
        kHasCollider = 0x10000000,
        /// Its collider never sweeps its path, as a line that spans the path already does not, so it need not
        /// remember how far the sim moves: the moves of thousands of shots then leave their colliders alone.
        kUnsweptCollider = 0x20000000,
        /// Forces or torques have been applied since the last step, which clears them. The sim keeps this.
        kForcesApplied = 0x40000000,
    };

    /// Two sims whose masks share a bit pass through each other.
    enum eCollisionMask : uint32_t {
        kCollidesWithAll = 0,
        kOrdnanceMask = 2,  ///< A sim with exactly this mask is never moved to a safe position.
    };

    /// Who decides the sim's state in a network game.
    enum class eNetRole : uint32_t {
        Local = 0,             ///< Every sim in single player, and the server's own.
        Owned = 1,             ///< On a client: this client controls the sim and reports it.
        Replica = 2,           ///< On a client: follows a sim of the server.
        ReportingReplica = 4,  ///< A replica that also reports its collisions; on the server, the original of one.
        Proxy = 8,             ///< On the server: follows a sim of a client.
    };

    /// The bits that OnCollider takes and answers.
    enum eColliderFlag : uint32_t {
        kBoundingSphereHit = 0x1,     ///< Asked: a sphere has touched the hull's bounding sphere.
        kAcceptBoundingSphere = 0x2,  ///< Answered: that is the collision, whatever the triangles say.
        kCalculateResults = 0x4,      ///< Answered with it: work out the point and the normal at once.
    };

    /// No world reaches further than this from its origin on any axis, in metres, and nothing in play moves faster than
    /// this, in metres per second. Whatever a peer reports beyond them is refused, since what is worked out from it
    /// would overflow. The square of the speed still fits a float.
    static constexpr double kWorldRange = 1e15;
    static constexpr float kAbsurdSpeed = 1e15f;

    /// Whether every component is finite and no further from 0 than the bound.
    template <typename T>
    static bool IsWithin(const FcGenericVector<T>& vector, double bound) {
        return std::abs(double{vector.x}) <= bound && std::abs(double{vector.y}) <= bound &&
               std::abs(double{vector.z}) <= bound;
    }

    static const char* StaticClassName() { return m_static_class_name; }

    // Templates. While there is a cache, each template is read once into a prototype, which Create then clones.

    /// Null for a bad template, and for one that is being built already further up the stack.
    static std::unique_ptr<FiSim> Create(const FcString& request);
    /// Null without a cache. It lives until DestroyCache. One that lacks its avatar is rebuilt when it is asked for
    /// again once avatars can be loaded, and the old one stays valid for those holding it.
    static const FiSim* Prototype(const FcString& request);
    /// The same, but never rebuilds.
    static const FiSim* Preload(const FcString& request);
    static void CreateCache();
    static void DestroyCache();

    static void SetAvatarLoading(bool load) { m_load_avatars = load; }
    /// Never in a server session.
    static bool LoadAvatars();

    /// Fills a new sim from its template. An override calls the base first.
    virtual bool Load(const FcINIFile& file);

    const FcString& TemplateName() const { return m_template_name; }
    void SetTemplateName(const FcString& name) { m_template_name = name; }

    // Life and death.

    ~FiSim() override;
    /// Deletes a sim, after taking it from its parent and its world while their overrides can still see all of it.
    static void Delete(FiSim* sim);
    /// The same, with every sim attached below it.
    static void DeleteTree(FiSim* sim);
    /// Asks for the sim's end. On a client, what becomes of a replicated sim is up to the client.
    virtual void Destroy();

    void Serialise(FcArchive& archive) override;
    /// Reads the create, update, collision and respawn messages. Defined with them.
    void OnMessage(FcPtr<FmBase> message) override;

    FcWorld* World() const { return m_p_world; }
    FcGroup* Group() const { return m_p_group; }

    void SetSimFlag(FcFlags flags);
    void ClearSimFlag(FcFlags flags) { m_flags.Clear(flags); }
    bool IsSimFlagSet(FcFlags flags) const { return m_flags.AreAllSet(flags); }
    bool IsAnySimFlagSet(FcFlags flags) const { return m_flags.AreAnySet(flags); }

    // The tick. The world calls the traversals on root sims; they visit the sim and then its children.

    virtual void ThinkTraversal(float seconds);
    virtual void SimulateTraversal(float seconds);
    virtual void Think(float /*seconds*/) {}
    /// False says that thinking does nothing of the sim's own, so that the world need not call a root that carries
    /// no children: a class whose Think is the empty one above may answer so. The world asks as the sim joins it;
    /// a sim whose answer changes while it is in a world calls OnThinkingChanged.
    virtual bool Thinks() const { return true; }
    /// Moves a root sim and its children by one step, and uses up the applied forces.
    virtual void Simulate(float seconds);

    // The body. Mass and inertia include those of the strong children.

    float Mass() const { return m_mass; }
    float MassInverse() const { return m_mass_inverse; }
    const FcMatrix3x3& MomentOfInertia() const { return m_moment_of_inertia; }
    float Radius() const { return m_radius; }
    /// Takes in the strong children.
    float BoundsRadius() const { return m_bounds_radius; }

    /// The momentum stays as it is, so the next step changes the velocity.
    virtual void SetMass(float mass);
    /// A singular tensor is stored as zero: no torque turns the sim.
    virtual void SetMomentOfInertia(const FcMatrix3x3& tensor);
    void SetRadius(float radius);

    // Motion.

    const FcDoubleVector& Position() const { return m_position; }
    const FcUnitQuaternion& Orientation() const { return m_orientation; }
    /// Its rows are the sim's axes.
    const FcMatrix3x3& OrientationMatrix() const { return m_orientation_matrix; }
    const FcVector& Velocity() const { return m_velocity; }
    const FcVector& AngularVelocity() const { return m_angular_velocity; }

    /// The children follow. A weak child keeps its new place relative to its parent.
    void SetPosition(const FcDoubleVector& position);
    void SetOrientation(const FcUnitQuaternion& orientation);
    void SetVelocity(const FcVector& velocity);
    void SetAngularVelocity(const FcVector& angular_velocity);

    /// These take the sim's own axes, and add up until the next Simulate.
    void ApplyForce(const FcVector& force);
    void ApplyForce(const FcVector& force, const FcVector& point);
    void ApplyTorque(const FcVector& torque);

    /// kLargestFloat when the other sim is null or in another world.
    float DistanceBetweenCentres(const FiSim* other) const;
    /// The same between the two radii, and 0 when they overlap.
    float DistanceBetween(const FiSim* other) const;

    /// Between the sim's own frame and the world's.
    FcVector DirectionToWorld(const FcVector& direction) const { return direction * m_orientation_matrix; }
    FcVector DirectionToLocal(const FcVector& direction) const { return direction * m_orientation_matrix.Transposed(); }
    FcDoubleVector PointToWorld(const FcVector& point) const {
        return m_position + FcDoubleVector(DirectionToWorld(point));
    }
    FcVector PointToLocal(const FcDoubleVector& point) const {
        return DirectionToLocal(FPositionSubtract(point, m_position));
    }

    // The avatar.

    FiSceneNode* Avatar() const { return m_p_avatar.Get(); }
    /// An avatar that was there is let go, not deleted: the new one may have adopted it. In a server session the
    /// new one is discarded instead.
    void AttachAvatar(std::unique_ptr<FiSceneNode> avatar);
    [[nodiscard]] std::unique_ptr<FiSceneNode> DetachAvatar();
    /// Replaces the avatars of the sim and its descendants with fresh ones from their prototypes.
    void ReloadAvatar();
    /// Places the avatar relative to the world's graphics focus.
    virtual void UpdateAvatar();

    /// The world's render pass calls these as the sim leaves, stays beyond and re-enters the rendering range.
    virtual void OnMovingOutOfRange() {}
    virtual void OnOutOfRange() {}
    virtual void OnMovingIntoRange() {}

    // Collisions.

    FiCollider* Collider() const { return m_p_collider.get(); }
    /// A collider that was there is deleted, as when a sim is loaded again: detach it first to keep it.
    void AttachCollider(std::unique_ptr<FiCollider> collider);
    [[nodiscard]] std::unique_ptr<FiCollider> DetachCollider();

    eCollisionMask CollisionMask() const { return m_collision_mask; }
    void SetCollisionMask(eCollisionMask mask) { m_collision_mask = mask; }

    virtual bool CanCollide() const { return (m_flags & FcFlags{kHasCollider, kNoCollision}) == kHasCollider; }
    virtual bool CanCollideWith(const FiSim&) const { return true; }
    /// Lets a sim with a hull cut a test short; see eColliderFlag.
    virtual FcFlags OnCollider(FcFlags) const { return {}; }
    /// The sim takes part in this tick's collisions.
    virtual void OnBecomeCollidee() {}
    /// Asks for the two lines that the world's passes read of every sim, a few sims before a pass reaches it.
    void PrefetchPassLines() const { FPrefetch<kPassLines * kCacheLineSize, kCacheLineSize>(this); }
    /// The other sim is within the world's potential collision range, at that offset from this one.
    virtual void OnPotentialCollision(const FiSim& /*other*/, const FcVector& /*offset*/) {}
    /// How far off a sim heeds a potential collision. It heeds none with another sim that lies further off, on some
    /// axis, than their two clearances and the distances that both travel at their present velocities within the
    /// longest look-ahead of the sims in the pass; so the world tells it of no such sim, nor two sims of each other
    /// when neither heeds anything, unless they touch. One that cannot say so has no end of clearance, and hears of
    /// everything in the potential collision range.
    struct sHeed {
        float clearance = std::numeric_limits<float>::infinity();  ///< Metres: its share of the distance kept.
        float look_ahead = 0;                                      ///< Seconds.
        bool heeding = true;  ///< False when it heeds nothing in this pass, though others may heed it.
    };
    /// What the sim heeds in the coming pass of the collision checks, in which up to `others` sims may be reported
    /// to it. Asked before the pass, so it holds for the whole pass, whatever those reports change.
    virtual sHeed PotentialCollisionHeed(uint32_t /*others*/) const { return {}; }
    /// The normal points from the sim with the higher identifier to the one with the lower.
    virtual bool IsCollidingWith(const FiSim& other, FcDoubleVector& point, FcVector& normal) const;
    virtual void OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal);
    /// A peer has reported a collision.
    virtual void OnNetworkCollision(FiSim& /*other*/, const FcDoubleVector& /*point*/, const FcVector& /*normal*/) {}
    /// Bounces the roots of the two sims off each other, given the normal towards this one. False when they are
    /// parting already, or neither can move.
    virtual bool ProcessContact(FiSim& other, const FcDoubleVector& point, const FcVector& normal);

    /// Whether it is `b` that processes a contact between the two.
    static bool IsSimCollisionOrderCorrect(const FiSim& a, const FiSim& b) { return a.ID() > b.ID(); }
    /// Turns a contact's normal so that it points towards `a`.
    static FcVector CollisionOrderedNormal(const FiSim& a, const FiSim& b, const FcVector& normal) {
        return IsSimCollisionOrderCorrect(a, b) ? -normal : normal;
    }

    // The hierarchy. A strong child adds its mass, inertia and bulk to its parent, and moves between worlds with
    // it. A weak one is only carried.

    /// The answer may change during a sim's life.
    virtual bool IsWeaklyParented() const { return false; }

    FiSim* Parent() const { return m_p_parent; }
    /// The parent, unless the sim rides it weakly. A sim without one asks nothing further, so that a pass over
    /// free sims reads none of what their own answer to IsWeaklyParented would read.
    FiSim* StrongParent() const { return m_p_parent && !IsWeaklyParented() ? m_p_parent : nullptr; }
    FiSim* Root() const;
    FiSim* StrongRoot() const;
    /// Detaching one moves the last into its place.
    const FcCompactArray<FiSim*>& Children() const { return m_children; }
    uint32_t ChildCount() const { return m_children.Count(); }
    FcCompactArray<FiSim*> StrongChildren() const;
    uint32_t StrongChildCount() const { return StrongChildren().Count(); }

    bool IsChild(const FiSim* sim) const { return sim && sim->m_p_parent == this; }
    bool IsStrongChild(const FiSim* sim) const { return sim && sim->StrongParent() == this; }
    /// Whether that sim is above this one.
    bool IsAncestor(const FiSim* sim) const;
    bool IsStrongAncestor(const FiSim* sim) const;

    /// The place in the parent's frame.
    const FcVector& ChildPosition() const { return m_child_position; }
    const FcUnitQuaternion& ChildOrientation() const { return m_child_orientation; }

    /// The child joins this sim's world. A child from another tree brings that whole tree along, hung below it.
    /// Attaching the sim itself or its root is an error.
    void AttachChild(FiSim* child, const FcVector& position, const FcUnitQuaternion& orientation);
    void DetachChild(FiSim* child);
    void DetachFromParent();
    void DetachAllChildren();
    /// Deletes the strong children with theirs, and detaches the weak ones.
    void DestroyAllChildren();

    // Subsims.

    /// Removing one moves the last into its place.
    const FcCompactArray<FcSubsim*>& SubsimArray() const { return m_subsims; }
    /// For putting them in another order. Adding and removing go through the functions below.
    FcCompactArray<FcSubsim*>& SubsimArray() { return m_subsims; }
    FcCompactArrayIterator<FcSubsim*> Subsims() const { return FcCompactArrayIterator(m_subsims); }
    /// An iterator at the first subsim of that name, or of that class or one derived from it. Done when there is none.
    FcCompactArrayIterator<FcSubsim*> Subsim(const FcString& name) const;
    FcCompactArrayIterator<FcSubsim*> Subsim(uint32_t class_id) const;
    bool IsSubsim(const FcSubsim* subsim) const;

    /// The sim owns the subsim from now on.
    void AddSubsim(FcSubsim* subsim);
    /// The same at the position of another, provided that one is mounted here.
    void AddSubsimAtSubsim(const FcSubsim* existing, FcSubsim* subsim);
    /// The caller owns the subsim from now on, though it goes on naming this sim as its own.
    void RemoveSubsim(FcSubsim* subsim);
    /// The same without OnDetachSubsim. The iterator is left at the subsim that takes the place.
    void RemoveSubsim(FcCompactArrayIterator<FcSubsim*>& position);
    /// Replaces a subsim, or appends one when the index is the count, mounting it at a null of the setup scene.
    /// False, changing nothing, for a higher index or a bad template.
    bool SetSubsim(uint32_t index, const FcString& request, const FcString& null_name);
    /// Does nothing when the scene has no such null.
    void PlaceSubsimAtNull(FcSubsim* subsim, const FcScene& scene, const FcString& null_name) const;

    // Replication.

    eNetRole NetRole() const { return m_net_role; }
    void SetNetRole(eNetRole role) { m_net_role = role; }
    /// The identifier of the sim's counterpart on the other machine.
    uint32_t RemoteID() const { return m_remote_id; }
    void SetRemoteID(uint32_t id) { m_remote_id = id; }
    float RemoteTime() const { return m_remote_time; }
    void SetRemoteTime(float time) { m_remote_time = time; }

    /// Null for a sim that cannot be replicated.
    virtual std::unique_ptr<FiSimMemento> CreateMemento() const;
    virtual void UpdateMemento(FiSimMemento& memento) const;
    /// Neither the orientation matrix nor the children follow until the next step.
    virtual void RecallMemento(const FiSimMemento& memento);

    /// A subclass appends its fields to each packet. A reader that finds its packet cut off, or holding a number
    /// that is not finite, changes nothing and leaves the archive failed.
    virtual void WriteCreatePacket(FcBitArchive& archive);
    virtual void ReadCreatePacket(FcBitArchive& archive);
    /// Writes what has changed since the memento, or everything when `complete`, which it may itself set. Returns
    /// the bits written beyond those of an empty packet.
    virtual uint32_t WriteUpdatePacket(FcBitArchive& archive, FiSimMemento& memento, bool& complete);
    /// The pose of a replicated sim goes to its memento, and the following steps steer towards it.
    virtual void ReadUpdatePacket(FcBitArchive& archive, float time);
    virtual void WriteCollisionPacket(FcBitArchive& archive, FiSimMemento& memento);
    virtual void ReadCollisionPacket(FcBitArchive& archive);

    static bool m_load_avatars;

protected:
    FiSim();
    /// Clones the avatar, the collider, the subsims and the children. The copy has no world, group or parent.
    FiSim(const FiSim& other);
    FiSim& operator=(const FiSim&) = delete;

    virtual void Integrate(float seconds);

    /// Moves the sim clear of others, unless it has kNoSafePlacement.
    virtual void OnBecomeInteresting();
    virtual void OnBecomeUninteresting() {}
    virtual void OnAttachSubsim(FcSubsim&) {}
    virtual void OnDetachSubsim(FcSubsim&) {}
    virtual void OnAttachChild(FiSim* child);
    virtual void OnDetachChild(FiSim* child);
    virtual void OnAttachToParent(FiSim* /*parent*/) {}
    virtual void OnDetachFromParent(FiSim* /*parent*/) {}

    void SetChildOrientation(const FcUnitQuaternion& orientation);
    /// Tells the world that the answer of Thinks has changed.
    void OnThinkingChanged() const;

    /// Every tenth update packet to a peer is complete, asked for or not. Each peer's memento counts the packets
    /// that went to it, so that with several peers every one of them has its complete packets.
    virtual bool IsCompletePacketNeeded(bool requested, const FiSimMemento& memento) const;
    static void UpdatePacketCount(FiSimMemento& memento);

    /// What has been applied since the last step.
    const FcVector& Force() const { return m_force; }
    const FcVector& Torque() const { return m_torque; }

    /// A run of steps, each as long as the last, that a subclass has worked out will change nothing of its own but
    /// what the engine's step moves. The subclass counts them here instead of in its own fields, since this lies on
    /// a line that every pass of the world reads anyway; a shot's step then reads nothing else of it.
    struct sSteadyRun {
        float seconds = 0;     ///< The length of each step.
        uint16_t taken = 0;    ///< The steps run so far.
        uint16_t allowed = 0;  ///< The steps that the run may take; none outside a run.

        /// Whether a step of that length goes on with the run.
        bool Continues(float step) const { return step == seconds && taken < allowed; }
    };
    sSteadyRun& SteadyRun() { return m_steady_run; }
    const sSteadyRun& SteadyRun() const { return m_steady_run; }

private:
    friend class FcGroup;
    friend class FcPlacementGrid;
    friend class FcWorld;

    /// What the world's passes read of a sim lies in its first lines, as the layout below says.
    static constexpr size_t kPassLines = 2;
    /// Set in the slot of a sim that its world's placement grid has filed, on the first change to the sim's place
    /// or size since; a sim filed nowhere has it set too, so that its changes cost only the test of the bit.
    static constexpr uint32_t kPlacementStale = 0x80000000;
    static constexpr uint32_t kNotPlacementFiled = UINT32_MAX;

    static FcPrototypeCache<FiSim>& Prototypes();
    static std::unique_ptr<FiSim> DoCreate(const FcString& request);
    bool LoadAvatar(const FcINIFile& file);
    bool LoadChildren(const FcINIFile& file, const FcScene& scene);
    void LoadSubsims(const FcINIFile& file, const FcScene& scene);
    /// Whether the sim is a cached prototype, or a child of one.
    bool IsPrototype() const;

    void CopyMassAndInertia(const FiSim& other);
    void CloneParts(const FiSim& other);
    void SerialiseParts(FcArchive& archive);
    void SetWorld(FcWorld* world) { m_p_world = world; }

    void SteerTowardsPeer(float seconds);
    /// The memento that takes the state which a peer sends, or null.
    FiSimMemento* IncomingMemento() const;

    void UpdateVelocities();
    FcVector VelocityAt(const FcVector& offset) const;
    float LeverageAlong(const FcVector& offset, const FcVector& normal) const;
    void Separate(FiSim& other, const FcVector& normal);
    void BackAway(const FcVector& direction, float seconds);
    void ApplyImpulse(const FcVector& impulse, const FcVector& offset);

    void MakeFreeToAttach(FiSim& child);
    void AttachChildInPlace(FiSim& child);
    FiSim* UnlinkChild(uint32_t index);
    /// Every change to the sim's parent or children calls this after it, for the world's record of the sim.
    void NoteHierarchyChange() const;
    void UpdateChild(FiSim& child);
    void UpdateChildren();
    void UpdateBoundsRadius();
    /// Every change to the sim's position or bounds radius calls this after it.
    void NotePlacementChange() {
        if (!(m_placement_slot & kPlacementStale))
            MarkPlacementStale();
    }
    void MarkPlacementStale();
    /// Asks the flags alone, so that a move of a shot reads nothing of its collider.
    bool HasSweptCollider() const { return (m_flags & FcFlags{kHasCollider, kUnsweptCollider}) == kHasCollider; }
    void AddMass(float mass);
    void SubtractMass(float mass) { AddMass(-mass); }
    void AddMomentOfInertia(const FcVector& offset, const FcMatrix3x3& tensor);
    void SubtractMomentOfInertia(const FcVector& offset, const FcMatrix3x3& tensor);
    void ChangeMomentOfInertia(const FcMatrix3x3& tensor, const FcMatrix3x3& offset_inertia);

    static constexpr FcMatrix3x3 kNoInertia = FcMatrix3x3() * 0;

    // What the world reads of every sim in each pass of its tick comes first, so that a pass over thousands of
    // sims, most of them out of the cache, meets one or two lines of each. The first line, with the class, is
    // what the passes that call each root sim read: the parent and the children. The second is what the passes
    // that file sims, and a shot's step, read: the flags, where the sim is, how fast it goes and how far it reaches,
    // and a shot's own run of steps. Whether there is a collider is one of the flags; the collider itself lies
    // further on, with the turning that a swept collider's update follows.
    FiSim* m_p_parent = nullptr;
    FcCompactArray<FiSim*> m_children;

    FcFlags m_flags{kCreateOnServer, kSendUpdates};
    eCollisionMask m_collision_mask = kCollidesWithAll;
    sSteadyRun m_steady_run;
    FcDoubleVector m_position;
    FcVector m_velocity;
    float m_bounds_radius = 0;
    uint32_t m_interesting_slot = 0;
    /// The sim's record in its world's placement grid, with kPlacementStale.
    uint32_t m_placement_slot = kNotPlacementFiled;

    float m_radius = 0;
    /// Where the world last put the sim in its lists, so that leaving them costs no search. A hint: the world
    /// checks it before use; m_interesting_slot is another.
    uint32_t m_world_slot = 0;
    std::unique_ptr<FiCollider> m_p_collider;
    FcVector m_angular_velocity;
    // The pose follows the motion, so that what reads one of them, as steering does, finds the other in the same lines.
    FcUnitQuaternion m_orientation;
    FcMatrix3x3 m_orientation_matrix;

    FcWorld* m_p_world = nullptr;
    FcGroup* m_p_group = nullptr;
    FcVector m_child_position;
    FcUnitQuaternion m_child_orientation;

    FcVector m_momentum;
    FcVector m_angular_momentum;
    FcVector m_force;
    FcVector m_torque;

    float m_mass = 0;
    float m_mass_inverse = 0;
    FcMatrix3x3 m_moment_of_inertia = kNoInertia;
    FcMatrix3x3 m_inertia_inverse = kNoInertia;
    FcMatrix3x3 m_world_inertia_inverse = kNoInertia;  ///< As of the last step.

    FcOwned<FiSceneNode> m_p_avatar;
    FcCompactArray<FcSubsim*> m_subsims;  ///< Owned.

    eNetRole m_net_role = eNetRole::Local;
    uint32_t m_remote_id = 0;
    float m_remote_time = 0;

    FcString m_template_name;
    FcString m_setup_scene_name;
};

/// An orientation after turning at that angular velocity for a short time. It is not normalised.
inline FcUnitQuaternion FSpun(const FcUnitQuaternion& orientation, const FcVector& angular_velocity, float seconds) {
    return FcUnitQuaternion(orientation + FcQuaternion(0, angular_velocity) * orientation * (0.5f * seconds));
}
