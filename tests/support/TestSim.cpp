#include "tests/support/TestSim.h"

#include "engine/sim/collision/SphereCollider.h"
#include "tests/support/Files.h"

ZELK_REGISTER(TestSim, Property("replicated", &TestSim::m_replicated));

namespace {

FcMatrix3x3 InertiaOfBall(float mass, float radius) {
    return FcMatrix3x3() * (0.4f * mass * radius * radius);
}

}  // namespace

FcString TestSim::WriteTemplate(const FcString& name, float mass, float radius, const FcString& extra) {
    const FcString text =
        FcString::Formatted("[Class]\nname = TestSim\n[Properties]\nmass = %g\nradius = %g\n", mass, radius) + extra;
    WriteFile(std::string(name.View()) + ".ini", text.View());
    return "ini:/" + name;
}

TestSim::TestSim(float mass, float radius) {
    SetMass(mass);
    SetRadius(radius);
    SetMomentOfInertia(InertiaOfBall(mass, radius));
    AttachCollider(std::make_unique<FcSphereCollider>(radius));
    SetSimFlag(kNoSafePlacement);
}

std::unique_ptr<FcObject> TestSim::Clone() const {
    return std::unique_ptr<FcObject>(new TestSim(*this));
}

bool TestSim::Load(const FcINIFile& file) {
    if (!Super::Load(file))
        return false;
    SetMomentOfInertia(InertiaOfBall(Mass(), Radius()));
    AttachCollider(FiCollider::Create(this, file));
    return true;
}

std::unique_ptr<FiSimMemento> TestSim::CreateMemento() const {
    return m_replicated ? std::make_unique<TestMemento>(this) : nullptr;
}

void TestSim::Think(float seconds) {
    if (m_hooks.think)
        m_hooks.think(seconds);
}

void TestSim::OnPotentialCollision(const FiSim& other, const FcVector& offset) {
    if (m_hooks.potential_collision)
        m_hooks.potential_collision(other, offset);
}

FiSim::sHeed TestSim::PotentialCollisionHeed(uint32_t others) const {
    return m_hooks.heed ? m_hooks.heed(others) : Super::PotentialCollisionHeed(others);
}

void TestSim::OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    Super::OnCollision(other, point, normal);
    if (m_hooks.collision)
        m_hooks.collision(other, point, normal);
}

void TestSim::OnNetworkCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    if (m_hooks.network_collision)
        m_hooks.network_collision(other, point, normal);
}

void TestSim::OnBecomeInteresting() {
    Super::OnBecomeInteresting();
    if (m_hooks.interest)
        m_hooks.interest(true);
}

void TestSim::OnBecomeUninteresting() {
    if (m_hooks.interest)
        m_hooks.interest(false);
}

void TestSim::OnDetachChild(FiSim* child) {
    Super::OnDetachChild(child);
    if (m_hooks.detach_child)
        m_hooks.detach_child(*child);
}
