#pragma once

#include <memory>
#include <vector>

#include "engine/graphics/loader/Scene.h"
#include "engine/graphics/scene/SceneNode.h"

/// Builds an avatar, the visible form of a ship, a station or an effect, from a LightWave scene. Objects, lights
/// and cameras become the nodes of those kinds, and a null whose name holds a command becomes a special node:
///
///     <anim channel=gear>                    its motion, posed by a channel
///     <switch channel=lights>                children shown while a channel is above 0
///     <detail_switch min=0.5 max=1.0>        one level of detail among its siblings
///     <envelope channel=blink>               its dissolve envelope, played into a channel
///     <node class=FcSoundNode url=...>       any scene node, by "class" or by "template"
///     <scene name=turret>                    another scene of the same folder
///
/// Nothing is cached: each load gives a new tree.
class FcAvatarLoader {
public:
    using FtNode = std::unique_ptr<FiSceneNode>;
    using FtValueMap = FcObject::FtValueMap;

    virtual ~FcAvatarLoader() = default;

    /// Loads an "lws" request, or the scene node that an "ini" request describes. Null when the file is missing or
    /// gives nothing. Without `make_lights`, a light gives only its lens flare unless its name holds a '<'. The nodes
    /// of several roots are put under a new one; `always_wrap` asks for that even when they give just one node.
    FtNode Load(const FcString& request, bool make_cameras, bool make_lights, bool always_wrap);
    /// The same, but models that are loaded on the way get what bump mapping needs.
    FtNode LoadBumpMap(const FcString& request, bool make_cameras, bool make_lights, bool always_wrap);
    FtNode LoadWireframe(const FcString& request) { return DoLoad(request, false, false, true); }

    /// Of the last scene loaded, in seconds.
    float StartTime() const { return m_start_time; }
    float EndTime() const { return m_end_time; }

protected:
    // How each kind of element becomes a node. Null leaves the element out, but not its children.

    virtual FtNode MakeModel(const FcString& object_name);
    virtual FtNode MakeSpecialNull(const FcString& name, const FcScene::sNull& element);
    virtual FtNode MakeLight(const FcScene::sLight& light);
    virtual FtNode MakeCamera(const FcScene::sCamera& camera);

    /// The tree of an element and its descendants. Null when none of them gives a node.
    FtNode BuildGraph(const FcScene::sNull& element);

    static FtNode HandleAnimationCommand(const FtValueMap& properties);
    static FtNode HandleChannelSwitchCommand(const FtValueMap& properties);
    static FtNode HandleDetailSwitchCommand(const FtValueMap& properties);
    static FtNode HandleEnvelopeNodeCommand(const FtValueMap& properties, const FcScene::sNull& element);
    static FtNode HandleGenericNodeCommand(const FtValueMap& properties) { return FiSceneNode::Create(properties); }
    FtNode HandleSceneCommand(const FtValueMap& properties);

private:
    FtNode DoLoad(const FcString& request, bool make_cameras, bool make_lights, bool always_wrap);
    FtNode BuildRoots(const FcScene::FtElements& roots, bool always_wrap);
    std::vector<FtNode> BuildEach(const FcScene::FtElements& elements);
    FtNode MakeNode(const FcScene::sNull& element);
    /// The request without its file name.
    FcString Folder() const;
    /// Whether this loader, or one that it works for, is in the middle of that scene.
    bool IsLoading(const FcString& request) const;

    const FcAvatarLoader* m_p_outer = nullptr;  ///< The loader of the scene that includes this one.
    uint32_t m_depth = 0;                       ///< How many such loaders there are above this one.
    uint32_t m_included_count = 0;              ///< The scenes included so far, at any depth, in the outermost load.
    FcString m_request;                         ///< Normalised.
    float m_start_time = 0;
    float m_end_time = 0;
    bool m_make_cameras = false;
    bool m_make_lights = false;
};
