/*
 * Creates complete effects from templates and checks how long their nodes live, what they draw and
 * how clones and pooled memory behave. The fixture writes templates for emitters, dynamics and
 * drawers, AddEffect joins three of them into a node in the scene, and rendering frames moves the
 * effect along. Nodes can delete themselves during a frame, so Lifetime follows them by ID and not
 * by reference.
 */
#include <memory>

#include <gmock/gmock.h>

#include "engine/graphics/particles/ParticleEmitterNode.h"
#include "tests/engine/graphics/particles/ParticleFixture.h"

/// Dynamics with a particle that never dies.
class EverlastingDynamics : public FiParticleDynamics {
    ZELK_CLASS(EverlastingDynamics, FiParticleDynamics)

public:
    void Begin() override { m_active = true; }
    void End() override { m_active = false; }
    void Reset() override {}
    bool IsActive() const override { return m_active; }
    void Spawn() override {}
    void Update(float) override {}
    void OnDisplay(FiParticleDraw&) const override {}
    // Reports a particle whether or not the dynamics have begun or ended.
    uint32_t ActiveParticles() const override { return 1; }
    float Radius() const override { return 0; }

private:
    bool m_active = false;
};

// Makes the class known by name, so that a template can create it.
ZELK_REGISTER(EverlastingDynamics);

namespace {

class ParticleEmitterNodeTest : public SceneTest {
protected:
    ParticleEmitterNodeTest() {
        // An emitter time of 0.25 runs out in the third frame of 0.1, while a time of 0 sets no
        // end.
        WriteTemplate("brief", "FcParticleEmitter", "time=0.25\nfixed_particles=1");
        WriteTemplate("eternal", "FcParticleEmitter", "time=0\nfixed_particles=1");
        // Asks for 50 births in the first tick but stops at 5. Equal lifetimes make all five die
        // in the same frame.
        WriteTemplate("burst", "FcParticleDynamics",
                      "min_birth_rate=500\nmax_birth_rate=500\nmax_particles=5\nonce=1\n"
                      "min_lifetime=0.55\nmax_lifetime=0.55");
        WriteTemplate("jet", "FcParticleDynamics", "min_birth_rate=11\nmax_birth_rate=11\nchannel=thrust");
        WriteTemplate("everlasting", "EverlastingDynamics");
        // Fades from white to black with age, so that the brightness drawn tells the life left.
        WriteTemplate("spark", "FcParticleDrawBillBoard",
                      "colours[0]=(1,1,1)\ncolours[1]=(0,0,0)\ncolour_positions[0]=0\ncolour_positions[1]=1");
        WriteTemplate("debris", "FcParticleDrawModel");
    }

    FcParticleEmitterNode& AddEffect(const std::string& emitter, const std::string& dynamics, const std::string& draw) {
        // Each call overwrites the same template, so a node has to be created before the next call
        // changes the parts.
        WriteTemplate("effect", "FcParticleEmitterNode",
                      "emitter=ini:/" + emitter + "\ndynamics=ini:/" + dynamics + "\ndraw=ini:/" + draw);
        auto& node = *Scene().Adopt(FcParticleEmitterNode::Create("ini:/effect"));
        node.SetPosition({0, 0, 10});
        return node;
    }

    /// The number of frames that the node survives, up to 20.
    int Lifetime(const FiSceneNode& node) {
        // Read first, because the node may be gone after the first frame.
        const uint32_t id = node.ID();
        int frames = 0;
        // The comma renders before either check, so the frame in which the node disappears is not
        // counted.
        while (RenderFrames(), frames < 20 && FFind(id))
            ++frames;
        return frames;
    }
};

TEST_F(ParticleEmitterNodeTest, ABurstSpawnsFadesAndRemovesItsNode) {
    AddEffect("brief", "burst", "spark");
    // The life of 0.55 loses 0.1 in each frame, the first included, and the brightness equals what
    // is left.
    for (const float brightness : {0.45f, 0.35f, 0.25f, 0.15f, 0.05f}) {
        RenderFrames();
        ASSERT_EQ(Draws().size(), 1u);
        ASSERT_EQ(Draws()[0].vertices.size(), 5 * 6u);
        EXPECT_NEAR(Draws()[0].vertices[0].state.r, brightness, 1e-5f);
    }
    // The particles die in the first of these frames and the node is gone after the second.
    RenderFrames(2);
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(Scene().ChildCount(), 0u);
}

TEST_F(ParticleEmitterNodeTest, NodesComeFromTheirPoolAndGoBackHoweverTheyGo) {
    const uint32_t before = FcParticleEmitterNode::Pool().NumAllocations();
    FcParticleEmitterNode& burst = AddEffect("brief", "burst", "spark");
    {
        // A copy held as a plain object comes from the pool as well.
        std::unique_ptr<FcObject> copy = burst.Clone();
        EXPECT_EQ(FcParticleEmitterNode::Pool().NumAllocations(), before + 2);
    }
    EXPECT_EQ(FcParticleEmitterNode::Pool().NumAllocations(), before + 1);
    // The burst dies out and deletes itself.
    EXPECT_LT(Lifetime(burst), 20);
    EXPECT_EQ(FcParticleEmitterNode::Pool().NumAllocations(), before);
}

TEST_F(ParticleEmitterNodeTest, LastsAsLongAsItsPartsSay) {
    // A part whose template is of another class is left out, and the node copes. In the third row
    // there is no drawer, yet the node waits for its particles: they die in the sixth frame and it
    // goes in the seventh. Without dynamics it goes once the emitter's 0.25 seconds are over, and
    // without an emitter nothing ends it. A template naming itself as a part must not recurse.
    const struct {
        const char *emitter, *dynamics, *draw;
        int frames;
    } cases[] = {
        {"eternal", "burst", "spark", 20},
        {"brief", "everlasting", "spark", 3},
        {"brief", "burst", "brief", 6},
        {"brief", "spark", "spark", 3},
        {"spark", "burst", "spark", 20},
        // The node's own template, in place of its parts.
        {"effect", "burst", "spark", 20},
        {"brief", "effect", "effect", 3},
    };
    for (const auto& c : cases) {
        const auto& node = AddEffect(c.emitter, c.dynamics, c.draw);
        EXPECT_NE(node.Clone(), nullptr);
        EXPECT_EQ(node.RenderPosition(), FcSceneGraph::kParticlePosition);
        EXPECT_EQ(Lifetime(node), c.frames) << c.emitter << ' ' << c.dynamics << ' ' << c.draw;
    }
    // Debris is drawn as models, which places the node among the opaque ones.
    EXPECT_EQ(AddEffect("brief", "burst", "debris").RenderPosition(), FcSceneGraph::kOpaquePosition);
}

TEST_F(ParticleEmitterNodeTest, ACloneReadsItsOwnChannels) {
    // The original stays in the scene without a thrust channel and so spawns nothing; the one draw
    // expected is the clone's.
    auto& clone = *Scene().Adopt(FClone(AddEffect("eternal", "jet", "spark")));
    clone.AddChannel("thrust", 1);
    clone.SetPosition({0, 0, 50});
    RenderFrames(2);
    ASSERT_EQ(Draws().size(), 1u);
    // At 11 births a second the first tick already yields one particle, which has moved 0.2 on
    // from the clone's 50 in two ticks.
    EXPECT_NEAR(Draws()[0].vertices.at(0).z, 50.2f, 1e-3f);
}

TEST_F(ParticleEmitterNodeTest, ATinyEffectIsNotDrawnButItsChildrenAre) {
    auto& node = AddEffect("eternal", "burst", "spark");
    const auto& child = Add<ProbeNode>({}, &node);
    // The limit for drawing lies somewhere between these distances.
    for (const auto& [distance, draws] : {std::pair{1900.0f, 1u}, {2400.0f, 0u}}) {
        node.SetPosition({0, 0, distance});
        RenderFrames();
        EXPECT_EQ(Draws().size(), draws);
    }
    // Both frames reach the child, including the one in which its parent was too small to draw.
    EXPECT_EQ(child.rendered, 2);
}

}  // namespace
