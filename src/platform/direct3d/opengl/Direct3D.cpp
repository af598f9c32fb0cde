/*
 * Reports the one device and depth format on offer, and creates devices and vertex buffers, giving
 * each a share in the context.
 */
#include "platform/direct3d/opengl/Direct3D.h"

#include "platform/direct3d/opengl/Device.h"
#include "platform/direct3d/opengl/VertexBuffer.h"

HRESULT fcDirect3DGL::EnumDevices(const DeviceCallback& callback) {
    callback("OpenGL 3.3", fcDeviceGL::Describe(*m_p_context));
    return DD_OK;
}

HRESULT fcDirect3DGL::EnumZBufferFormats(DeviceGUID guid, const IDirect3DDevice7::FormatCallback& callback) {
    if (guid != IID_IDirect3DTnLHalDevice)
        return DDERR_NOTFOUND;
    callback({.flags = DDPF_ZBUFFER, .bit_count = 32});
    return DD_OK;
}

HRESULT fcDirect3DGL::CreateDevice(DeviceGUID guid, const SurfacePtr& target,
                                   std::unique_ptr<IDirect3DDevice7>& device) {
    if (guid != IID_IDirect3DTnLHalDevice)
        return DDERR_NOTFOUND;
    // The device reaches the caller only once it has accepted the target, so on failure `device`
    // keeps its old value.
    auto created = std::make_unique<fcDeviceGL>(m_p_context);
    const HRESULT result = created->SetRenderTarget(target);
    if (!Failed(result))
        device = std::move(created);
    return result;
}

HRESULT fcDirect3DGL::CreateVertexBuffer(const VertexBufferDesc& description,
                                         std::unique_ptr<IDirect3DVertexBuffer7>& buffer) {
    // A format with D3DFVF_XYZRHW but not D3DFVF_XYZ is refused; VertexLayout would record no
    // position for it.
    if (!(description.format & D3DFVF_XYZ) || description.vertex_count == 0)
        return DDERR_INVALIDPARAMS;
    buffer = std::make_unique<fcVertexBufferGL>(m_p_context, description);
    return DD_OK;
}
