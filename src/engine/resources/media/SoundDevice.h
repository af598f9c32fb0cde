#pragma once

#include <cstdint>
#include <memory>

#include "engine/resources/media/Sound.h"
#include "engine/utils/maths/Matrix3x3.h"
#include "engine/utils/object/ModuleObject.h"

/// The sound output, which a plug-in provides. The program may run without one, so check the instance before use.
class FiSoundDevice : public FcObject {
    ZELK_CLASS(FiSoundDevice, FcObject)

public:
    enum class eKind : int32_t { Plain = 0, Positional = 1, Streamed = 2 };
    /// Which of the player's volume settings a sound follows.
    enum class eCategory : int32_t { Effect = 0, Speech = 1, Music = 2 };

    /// Makes the device from a name such as "alsound.fcSoundDeviceAL".
    static bool Create(const FcString& class_name);
    /// Call Terminate first.
    static void Destroy();
    static FiSoundDevice* Instance() { return m_p_instance; }

    virtual bool Initialise(const void* window) = 0;
    virtual void Terminate() = 0;

    /// Holds all sound where it is, for as long as the application is inactive or shows a movie.
    virtual void Suspend() = 0;
    /// The same for a pause in the game, whose menus may still start plain sounds.
    virtual void Pause() = 0;
    /// Ends both, however often they were called.
    virtual void Resume() = 0;

    /// Once a frame.
    virtual void Tick() = 0;

    /// Null when the request cannot be loaded. An empty request gives a sound to Load later.
    virtual std::unique_ptr<FiSound> CreateSound(eKind kind, const FcString& request,
                                                 eCategory category = eCategory::Effect) = 0;

    /// Where positional sounds are heard from. The orientation takes world directions into the listener's own
    /// (x right, y up, z forward): the inverse of the camera's rotation, as the game's camera hands it over.
    virtual void SetListener(const FcVector& position, const FcMatrix3x3& orientation, const FcVector& velocity) = 0;

    static FiSoundDevice* m_p_instance;

protected:
    FiSoundDevice() = default;

private:
    static FcModuleObject<FiSoundDevice> m_extension;
};
