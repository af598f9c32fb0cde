// The list of lights, and choosing from it the few that the device can take.

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/renderer/GraphicsEngine.h"

namespace {

using sLight = FcRenderTypes::sLight;

bool IsPointLight(const sLight& light) {
    return light.m_type == FcRenderTypes::LT_Point;
}

/// Appends the lights that are wanted, for as long as the device has room.
template <typename Predicate>
void Activate(const FcRenderState::sLightList& lights, FcCompactArray<sLight>& active, Predicate wanted) {
    // Without a device there is room for none, and the list stays empty.
    const FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    const uint32_t room = device ? device->MaxLights() : 0;
    for (const sLight& light : lights) {
        // Counts what earlier calls added too, so a second pass gets only the room that is left.
        // Lights are taken in list order, not by distance or strength.
        if (active.Count() >= room)
            break;
        if (wanted(light))
            active.Add(light);
    }
}

}  // namespace

FcGraphicsEngine::sLightList& FcGraphicsEngine::ChangeLights() {
    // DispatchState clears the dirty bit without choosing lights, so this flag carries the change
    // on to BeginLightChoice.
    m_lights_changed = true;
    return Change(kStateLights).m_lights;
}

void FcGraphicsEngine::ClearLights() {
    ChangeLights().m_count = 0;
}

void FcGraphicsEngine::AddLight(const sLight& light) {
    sLightList& list = ChangeLights();
    // A full list ignores further lights.
    if (list.m_count < sLightList::kCapacity)
        list.m_lights[list.m_count++] = light;
}

// Returns false if the same choice was made last and no light has changed since, so the active
// lights still hold. Otherwise it empties them for the caller to fill, and m_lights_pending has
// RenderSurfaces send the result.
bool FcGraphicsEngine::BeginLightChoice(const sLightChoice& choice) {
    if (choice == m_light_choice && !m_lights_changed && !(m_dirty & kStateLights))
        return false;
    m_light_choice = choice;
    m_lights_changed = false;
    m_dirty &= ~kStateLights;
    m_active_lights.Clear();
    m_lights_pending = true;
    return true;
}

void FcGraphicsEngine::ActivateLights(bool skip_point_lights) {
    if (!BeginLightChoice({.skip_point_lights = skip_point_lights}))
        return;
    Activate(Lights(), m_active_lights,
             [=](const sLight& light) { return !skip_point_lights || !IsPointLight(light); });
}

void FcGraphicsEngine::ActivateLightsNear(const FcVector& position, float radius) {
    if (!BeginLightChoice({.near = true, .position = position, .radius = radius}))
        return;
    // Lights without a position go first, so point lights compete only for the rest: with room for
    // 8 and 3 such lights, 5 remain.
    Activate(Lights(), m_active_lights, [](const sLight& light) { return !IsPointLight(light); });
    Activate(Lights(), m_active_lights, [&](const sLight& light) {
        const float reach = radius + light.m_range;
        // The sign is tested because squaring would hide it: a reach of -5 would otherwise accept
        // a light at distance 3.
        return IsPointLight(light) && reach >= 0 && FDistanceSquared(light.m_position, position) <= reach * reach;
    });
}
