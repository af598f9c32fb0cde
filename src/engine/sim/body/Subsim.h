#pragma once

#include <memory>

#include "engine/utils/maths/Quaternion.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/object/Owned.h"

class FiSceneNode;
class FiSim;
template <typename T>
class FcPrototypeCache;

/// A part mounted on a sim: a weapon, a drive, a dock port. It has its own class, template and avatar, but no
/// body: it sits at a fixed place in its sim's frame, and the sim owns it.
class FcSubsim : public FcObject {
    ZELK_CLASS(FcSubsim, FcObject)

public:
    /// These five work as FiSim's do, with a cache of their own.
    static std::unique_ptr<FcSubsim> Create(const FcString& request);
    static const FcSubsim* Prototype(const FcString& request);
    static const FcSubsim* Preload(const FcString& request);
    static void CreateCache();
    static void DestroyCache();

    /// The subsim is not mounted until FiSim::AddSubsim, whatever sim is named here.
    explicit FcSubsim(FiSim* sim = nullptr);
    /// The copy is not mounted.
    FcSubsim(const FcSubsim& other);
    FcSubsim& operator=(const FcSubsim&) = delete;
    ~FcSubsim() override;

    std::unique_ptr<FcObject> Clone() const override;
    void Serialise(FcArchive& archive) override;

    /// Fills a new subsim from its template. An override calls the base first. A missing avatar is no failure.
    virtual bool Load(const FcINIFile& file);
    /// Draws the mount's axes.
    virtual void DebugRender();

    const FcString& TemplateName() const { return m_template_name; }
    void SetTemplateName(const FcString& name) { m_template_name = name; }

    FiSim* Sim() const { return m_p_sim; }
    /// Going straight from one sim to another calls OnAttach alone.
    void SetSim(FiSim* sim);

    /// The place in the sim's frame.
    const FcVector& Position() const { return m_position; }
    const FcUnitQuaternion& Orientation() const { return m_orientation; }
    void SetPosition(const FcVector& position);
    void SetOrientation(const FcUnitQuaternion& orientation);

    FcDoubleVector WorldPosition() const;
    FcUnitQuaternion WorldOrientation() const;

    FiSceneNode* Avatar() const { return m_p_avatar.Get(); }
    /// Whether the subsim was built while avatars were not being loaded.
    bool IsAvatarPending() const { return m_avatar_pending; }
    /// An avatar that was there is let go, not deleted: the new one may have adopted it.
    void AttachAvatar(std::unique_ptr<FiSceneNode> avatar);
    [[nodiscard]] std::unique_ptr<FiSceneNode> DetachAvatar();

protected:
    virtual void OnAttach(FiSim*) {}
    virtual void OnDetach(FiSim*) {}

private:
    static FcPrototypeCache<FcSubsim>& Prototypes();
    static std::unique_ptr<FcSubsim> DoCreate(const FcString& request);
    void PlaceAvatar();

    FiSim* m_p_sim = nullptr;
    FcOwned<FiSceneNode> m_p_avatar;
    bool m_avatar_pending = false;
    FcVector m_position;
    FcUnitQuaternion m_orientation;
    FcString m_template_name;
};
