#pragma once

#include <functional>

#include "engine/graphics/nodes/ModelNode.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "tests/support/Graphics.h"
#include "tests/support/SteppedClock.h"
#include "tools/writers/ModelWriter.h"

/// A node that always asks to be drawn, counts the passes that reach it, and runs whatever a test hangs on them.
class ProbeNode : public FcSceneNode {
public:
    void Prepare() override {
        ++prepared;
        FcSceneNode::Prepare();
        Run(on_prepare);
    }
    void Build(FcSceneGraph& graph) override {
        graph.Push(this);
        FcSceneNode::Build(graph);
        if (on_post_render)
            graph.PopFromDisplayList(this);
    }
    void Render(FcGraphicsEngine&) override {
        ++rendered;
        Run(on_render);
    }
    void PostRender() override { Run(on_post_render); }
    void OnHide() override { ++hidden; }

    int prepared = 0;
    int rendered = 0;
    int hidden = 0;
    std::function<void()> on_prepare;
    std::function<void()> on_render;
    std::function<void()> on_post_render;

private:
    /// Takes a copy, so that the action may delete the node.
    static void Run(std::function<void()> action) {
        if (action)
            action();
    }
};

/// The base of a fixture whose tests render a scene. The camera stands at the origin and looks along z with a field
/// of view of one radian, and each frame lasts a tenth of a second.
class SceneTest : public GraphicsTest {
protected:
    static constexpr std::chrono::milliseconds kFrameLength{100};

    SceneTest() {
        m_clock.StartTimers(kFrameLength);
        Engine().SetPinholeCamera({}, FcVector::AxisZ(), FcVector::AxisY(), 1);
        m_graph.Add(&m_scene);
    }

    FcSceneGraph& Graph() { return m_graph; }
    /// The node that owns what a test adds.
    FcSceneNode& Scene() { return m_scene; }

    template <typename Node>
    Node& Add(const FcVector& position = {}, FiSceneNode* parent = nullptr) {
        Node& node = *(parent ? parent : &m_scene)->Adopt(std::make_unique<Node>());
        node.SetPosition(position);
        return node;
    }

    /// Writes the model under that name and adds a node for it.
    FcModelNode& AddModel(const std::string& name, const FcModelWriter& model, const FcVector& position = {},
                          FiSceneNode* parent = nullptr) {
        WriteFile(name + ".qxo", model.Bytes());
        FcModelNode& node = Add<FcModelNode>(position, parent);
        node.LoadModel(("model:/" + name).c_str());
        return node;
    }

    /// Afterwards Draws holds the last of the frames.
    void RenderFrames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Device().Clear();
            m_clock.RunFrames(1, kFrameLength);
            m_graph.Render();
        }
    }

    static float Channel(const FiSceneNode& node, const char* name) {
        return node.ChannelValue(FcMapKey<FcString>(name));
    }

    /// A model that reaches from -1 to 1 on each axis.
    static FcModelWriter Cube(const FcModelWriter::sMaterial& material = {}) {
        FcModelWriter model;
        model.AddPart(material).AddBox({-1, -1, -1}, {1, 1, 1});
        return model;
    }

private:
    SteppedClock m_clock;
    FcSceneGraph m_graph;
    FcSceneNode m_scene;
};
