/*
 * Stands in for a graphics device by keeping state and lists in place of drawing. Setters pass
 * through Note, which logs the operation's name and gives back the current state to change; render
 * calls then copy that state into a new draw. Setting up follows an order that the return values
 * enforce: bind to a window, then initialise. Switching `recording` off stops the lists from
 * growing, while the state and the counters go on changing.
 */
#include "tests/support/RecordingDevice.h"

#include <utility>

ZELK_REGISTER(RecordingDevice);

namespace {

// Seven vertices make 7 / 3 = 2 separate triangles, while a strip or fan of five makes 5 - 2 = 3.
// The test for more than two keeps the unsigned subtraction from wrapping. Other types count as
// none.
uint32_t TriangleCount(FcRenderTypes::ePrimitiveType type, uint32_t vertices) {
    if (type == FcRenderTypes::PT_Triangles)
        return vertices / 3;
    const bool connected = type == FcRenderTypes::PT_TriangleFan || type == FcRenderTypes::PT_TriangleStrip;
    return connected && vertices > 2 ? vertices - 2 : 0;
}

}  // namespace

RecordingDevice::~RecordingDevice() {
    // Like the resource manager, never destroy an image that somebody still holds.
    static auto* const still_held = new std::vector<std::unique_ptr<RecordedTexture>>;
    // The list is allocated once and never freed, so no destructor at exit takes held images away.
    for (auto& [request, texture] : m_textures)
        still_held->push_back(std::move(texture));
    // This also sweeps images left by earlier devices whose last holder has since let go.
    std::erase_if(*still_held, [](const auto& texture) { return texture->ReferenceCount() == 0; });
}

void RecordingDevice::Clear() {
    calls.clear();
    draws.clear();
}

// The state is returned even when nothing is recorded, so setters still take effect.
RecordingDevice::sState& RecordingDevice::Note(const char* operation) {
    if (recording)
        calls.emplace_back(operation);
    return state;
}

// Logs the call whether or not the device is initialised; only the result tells the two apart.
bool RecordingDevice::NoteIfInitialised(const char* operation) {
    Note(operation);
    return m_initialised;
}

bool RecordingDevice::BindToWindow(void* window) {
    Note(__func__);
    // A second bind fails until the device is unbound, and without drivers there is nothing to
    // bind for.
    if (IsBound() || drivers.IsEmpty())
        return false;
    m_p_window = window;
    return IsBound();
}

bool RecordingDevice::UnbindFromWindow() {
    Note(__func__);
    // Losing the window also ends initialisation, so Initialise can succeed again after the next
    // bind.
    m_initialised = false;
    return std::exchange(m_p_window, nullptr) != nullptr;
}

bool RecordingDevice::SetDriver(const Driver& driver) {
    Note(__func__);
    if (!drivers.Contains(driver))
        return false;
    m_driver = driver;
    return true;
}

bool RecordingDevice::SetDisplayMode(const DisplayMode& wanted) {
    Note(__func__);
    // The modes are those of the driver chosen by SetDriver, which therefore has to come first. A
    // refused mode leaves the current one alone.
    if (!m_driver.m_modes.Contains(wanted))
        return false;
    mode = wanted;
    windowed = false;
    return true;
}

bool RecordingDevice::SetWindowed() {
    Note(__func__);
    // A driver without windowed support leaves the flag as it was and the call fails.
    windowed = windowed || m_driver.m_windowed;
    return m_driver.m_windowed;
}

bool RecordingDevice::Initialise() {
    Note(__func__);
    // Succeeds once: the exchange gives the old value, so a repeated call returns false. Unbound,
    // the exchange is skipped and the flag stays off.
    return IsBound() && !std::exchange(m_initialised, true);
}

bool RecordingDevice::Terminate() {
    Note(__func__);
    return std::exchange(m_initialised, false);
}

bool RecordingDevice::Suspend() {
    suspended = true;
    return NoteIfInitialised(__func__);
}

bool RecordingDevice::Restore() {
    suspended = false;
    return NoteIfInitialised(__func__);
}

bool RecordingDevice::EndFrame() {
    // Counts every call, even when the device is not initialised and the result is false.
    ++frames;
    return NoteIfInitialised(__func__);
}

std::unique_ptr<FiPrimitive> RecordingDevice::CapturePrimitive(ePrimitiveType type, const FcArray<sVertex>& vertices) {
    auto primitive = std::make_unique<RecordedPrimitive>();
    primitive->type = type;
    primitive->vertices = vertices;
    return primitive;
}

RecordedTexture& RecordingDevice::Texture(const FcString& request) {
    // Lower case makes requests that differ only in case share one image. The map holds pointers,
    // so a returned reference survives later insertions.
    const FcString name = request.ToLowerCase();
    std::unique_ptr<RecordedTexture>& texture = m_textures[name];
    if (!texture) {
        texture = std::make_unique<RecordedTexture>();
        texture->SetName(name);
    }
    return *texture;
}

FiTextureImage* RecordingDevice::LoadTexture(const FcString& request, const FcString& alpha_request, eTextureType type,
                                             eTextureQuality quality, bool mipmaps) {
    // Noted before the checks below, so empty and missing requests show up too.
    if (recording)
        texture_requests.push_back(request);
    if (request.IsEmpty() || missing_textures.contains(request.ToLowerCase()))
        return nullptr;

    // A repeated request gives the same image, with the latest call's settings written over the
    // earlier ones.
    RecordedTexture& texture = Texture(request);
    texture.alpha_request = alpha_request;
    texture.type = type;
    texture.quality = quality;
    texture.mipmaps = mipmaps;
    return &texture;
}

void RecordingDevice::SetTransform(eTransformKind which, const FcMatrix4x4& matrix) {
    Note(__func__);
    (which == TK_World ? state.world : which == TK_View ? state.view : state.projection) = matrix;
}

void RecordingDevice::SetViewport(const sViewport& viewport, bool clear) {
    Note(__func__).viewport = viewport;
    // Adds 1 when `clear` is true and 0 otherwise.
    depth_clears += clear;
}

void RecordingDevice::SetTextureAddress(eTextureAddress u, eTextureAddress v) {
    Note(__func__);
    state.address_u = u;
    state.address_v = v;
}

void RecordingDevice::RecordPrimitive(ePrimitiveType type, const FcArray<sVertex>& vertices) {
    // Copies the state and the vertices, so later setters do not alter what this draw shows.
    if (recording)
        draws.push_back({.state = state, .type = type, .vertices = {vertices.begin(), vertices.end()}});
}

void RecordingDevice::RenderVertices(ePrimitiveType type, const FcArray<sVertex>& vertices) {
    Note(__func__);
    RecordPrimitive(type, vertices);
}

uint32_t RecordingDevice::RenderPrimitive(FiPrimitive& primitive) {
    Note(__func__);
    // The cast relies on the primitive having come from CapturePrimitive, which makes this type.
    const auto& captured = static_cast<const RecordedPrimitive&>(primitive);
    RecordPrimitive(captured.type, captured.vertices);
    return TriangleCount(captured.type, captured.vertices.Count());
}

uint32_t RecordingDevice::RenderSurfaces(FiSurface* const* surfaces, uint32_t count) {
    Note(__func__);
    uint32_t triangles = 0;
    for (uint32_t index = 0; index < count; ++index) {
        // Likewise, the surfaces must be those that CreateSurface makes.
        auto* surface = static_cast<RecordedSurface*>(surfaces[index]);
        // Three indices make a triangle, so six add 2. The total is kept even when nothing is
        // recorded, as the caller gets it back.
        triangles += static_cast<uint32_t>(surface->indices.size() / 3);
        if (recording) {
            // A global shader, when set, takes the place of each surface's own.
            FiShader* shader = FiSurface::GlobalShader() ? FiSurface::GlobalShader() : surface->Shader();
            draws.push_back({.state = state, .surface = surface, .shader = shader});
        }
    }
    return triangles;
}
