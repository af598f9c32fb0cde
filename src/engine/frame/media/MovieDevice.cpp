/*
 * Creates and destroys the movie device through the shared helpers, and builds volume and viewport
 * handling on the operations that the plug-in implements.
 */
#include "engine/frame/media/MovieDevice.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/object/Device.h"

ZELK_REGISTER_ABSTRACT(FiMovieDevice, StaticProperty("volume", &m_volume));

FiMovieDevice* FiMovieDevice::m_p_instance = nullptr;
FcModuleObject<FiMovieDevice> FiMovieDevice::m_extension;
float FiMovieDevice::m_volume = 1;

bool FiMovieDevice::Create(const FcString& class_name) {
    return FCreateDevice(m_extension, class_name);
}

void FiMovieDevice::Destroy() {
    FDestroyDevice(m_extension);
}

// The value is static, so it outlasts the device, and OnPropertiesChanged can apply it again.
void FiMovieDevice::SetVolume(float volume) {
    ApplyVolume(volume);
    m_volume = volume;
}

// The rectangle holds edges, not a size: a 640 by 480 movie at (100, 50) gives {100, 50, 740,
// 530}. While nothing plays it is empty.
void FiMovieDevice::FitViewport(int32_t x, int32_t y) {
    SetViewport({x, y, x + static_cast<int32_t>(Width()), y + static_cast<int32_t>(Height())});
}

void FiMovieDevice::FullScreenViewport() {
    const auto& view = FcGraphicsEngine::Instance().Viewport();
    SetViewport({view.m_x, view.m_y, view.m_x + view.m_width, view.m_y + view.m_height});
}
