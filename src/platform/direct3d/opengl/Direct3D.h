#pragma once

#include "platform/direct3d/Direct3D.h"
#include "platform/direct3d/opengl/Context.h"

/// Offers one kind of device, which transforms and lights, and one kind of depth buffer.
class fcDirect3DGL final : public IDirect3D7 {
public:
    explicit fcDirect3DGL(ContextPtr context) : m_p_context(std::move(context)) {}

    HRESULT EnumDevices(const DeviceCallback& callback) override;
    HRESULT EnumZBufferFormats(DeviceGUID guid, const IDirect3DDevice7::FormatCallback& callback) override;
    HRESULT CreateDevice(DeviceGUID guid, const SurfacePtr& target, std::unique_ptr<IDirect3DDevice7>& device) override;
    HRESULT CreateVertexBuffer(const VertexBufferDesc& description,
                               std::unique_ptr<IDirect3DVertexBuffer7>& buffer) override;

private:
    ContextPtr m_p_context;
};
