#pragma once

#include <cstdint>

#include "engine/utils/maths/Rect.h"
#include "engine/utils/object/ModuleObject.h"

/// A movie player, which an optional plug-in provides. It plays one movie at a time, into a rectangle of the screen.
class FiMovieDevice : public FcObject {
    ZELK_CLASS(FiMovieDevice, FcObject)

public:
    /// What Play answers when the movie has started.
    static constexpr int32_t kStarted = 0;

    /// Makes the device from a name of the form "module.Class".
    static bool Create(const FcString& class_name);
    /// Call Terminate first.
    static void Destroy();
    static FiMovieDevice* Instance() { return m_p_instance; }

    virtual void Terminate() = 0;
    /// Advances the movie and draws its frame.
    virtual void Update() = 0;
    /// Gives kStarted, or the plug-in's own error number. The meaning of `option` is the plug-in's too.
    virtual int32_t Play(const FcString& request, bool option, bool full_screen) = 0;
    virtual bool IsPlaying() const = 0;
    /// The request that is playing.
    virtual FcString MovieName() const = 0;
    virtual void StopPlayback() = 0;
    virtual void SetViewport(const FcRect<int32_t>& viewport) = 0;
    virtual uint32_t MovieWidth() const = 0;
    virtual uint32_t MovieHeight() const = 0;
    virtual void ApplyVolume(float volume) = 0;

    void OnPropertiesChanged() override { ApplyVolume(m_volume); }

    static float Volume() { return m_volume; }
    void SetVolume(float volume);

    /// 0 while nothing plays.
    uint32_t Width() const { return IsPlaying() ? MovieWidth() : 0; }
    uint32_t Height() const { return IsPlaying() ? MovieHeight() : 0; }

    /// Shows the movie at its own size, with its top left corner there.
    void FitViewport(int32_t x, int32_t y);
    /// Stretches the movie over the graphics engine's viewport.
    void FullScreenViewport();

    static FiMovieDevice* m_p_instance;

protected:
    FiMovieDevice() = default;

private:
    static FcModuleObject<FiMovieDevice> m_extension;
    static float m_volume;
};
