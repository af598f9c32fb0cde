// Local only: bodies that other branches have not built yet.
#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/body/Sim.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/steering/AITarget.h"
#include "game/presentation/director/Director.h"
#include "game/world/effects/VisualEffects.h"
// DetachPilot in icShip calls this for a ship on a trolley; with this body the call changes
// nothing and the detaching goes on.
void icAITarget::AbortLDS() {}
float icAITarget::AvoidanceFunction(float a, float b) {
    return a + b;
}
void icAITarget::Debug(FcFont*, FcPoint<float>&, unsigned int) {}
// The last two references are left unwritten, so a caller has to look at the result before it
// reads them.
bool icAITarget::Intercept(const FcGenericVector<float>&, const FcGenericVector<float>&, float, float&,
                           FcGenericVector<float>&) {
    return false;
}
bool icAITarget::IsAvoiding() {
    return false;
}
bool icAITarget::IsComplete(bool) const {
    return false;
}
bool icAITarget::IsPositionComplete() const {
    return false;
}
void icAITarget::ResetPositionInformation(bool) {}
void icAITarget::SetAvoidanceParameters(const FcGenericVector<float>&, float, float, uint32_t) {}
void icAITarget::SetData(const cData&) {}
void icAITarget::SetSim(iiThrusterSim*) {}
bool icAITarget::Think(float) {
    return true;
}
bool icAITarget::ValidateTargetSim(bool) {
    return false;
}
// The hit cue from icRocket::OnCollision ends here without effect; the damage has been dealt by
// then and does not depend on it.
void icDirector::Cue(eEvent, const iiSim&, const iiSim*) {}
icPlayerContactList::~icPlayerContactList() = default;
void icPlayerContactList::PostProcess() {}
void icPlayerContactList::Process(const icContact&) {}
