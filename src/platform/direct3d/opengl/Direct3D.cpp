#include "platform/direct3d/opengl/Direct3D.h"

#include "platform/direct3d/opengl/Device.h"
#include "platform/direct3d/opengl/VertexBuffer.h"

HRESULT GLDirect3D::EnumDevices(const DeviceCallback& callback) {
    callback("OpenGL 3.3", GLDevice::Describe(*m_p_context));
    return DD_OK;
}

HRESULT GLDirect3D::EnumZBufferFormats(DeviceGUID guid, const IDirect3DDevice7::FormatCallback& callback) {
    if (guid != IID_IDirect3DTnLHalDevice)
        return DDERR_NOTFOUND;
    callback({.flags = DDPF_ZBUFFER, .bit_count = 32});
    return DD_OK;
}

HRESULT GLDirect3D::CreateDevice(DeviceGUID guid, const SurfacePtr& target, std::unique_ptr<IDirect3DDevice7>& device) {
    if (guid != IID_IDirect3DTnLHalDevice)
        return DDERR_NOTFOUND;
    auto created = std::make_unique<GLDevice>(m_p_context);
    const HRESULT result = created->SetRenderTarget(target);
    if (!Failed(result))
        device = std::move(created);
    return result;
}

HRESULT GLDirect3D::CreateVertexBuffer(const VertexBufferDesc& description,
                                       std::unique_ptr<IDirect3DVertexBuffer7>& buffer) {
    if (!(description.format & D3DFVF_XYZ) || description.vertex_count == 0)
        return DDERR_INVALIDPARAMS;
    buffer = std::make_unique<GLVertexBuffer>(m_p_context, description);
    return DD_OK;
}
