/*
 * Pairs flag values with display text in three constant tables, so that code holding a set of
 * flags can walk a table, test each row and show its label. The first two tables cover the target
 * description, the third the controller that follows it, so each has to be tested against its own
 * object's flags. The tables are inline constexpr: several source files can include them and still
 * share one definition of each.
 */
#pragma once

#include <cstdint>

#include "game/pilots/steering/AITarget.h"

// What the developers' panel calls each flag of a target description and of the steering controller, in the
// order the panel lays them out. Flags that are not shown have no label.

struct icFlagLabel {
    uint32_t flag = 0;
    // Points at a string literal in the tables below, which lives for the whole run, so nobody
    // frees it.
    const char* label = "";
};

// Some labels are shortened, as RelativeTargetOrientation is to "RelativeTargetOrient.", so search
// the code for the enumerator and not for the text on the panel.
inline constexpr icFlagLabel kTargetDataFlagLabels[] = {
    {icAITarget::cData::PositionComponent, "PositionComponent"},
    {icAITarget::cData::OrientationComponent, "OrientationComponent"},
    {icAITarget::cData::CombinedTarget, "CombinedTarget"},
    {icAITarget::cData::VelocityComponent, "VelocityComponent"},
    {icAITarget::cData::LocalTargetVector, "LocalTargetVector"},
    {icAITarget::cData::LocalShipVector, "LocalShipVector"},
    {icAITarget::cData::RelativeTargetOrientation, "RelativeTargetOrient."},
    {icAITarget::cData::LocalTargetVelocity, "LocalTargetVelocity"},
    {icAITarget::cData::RelativeTargetVelocity, "RelativeTargetVel."},
    {icAITarget::cData::AngularVelocity, "AngularVelocity"},
    {icAITarget::cData::NoAvoidance, "NoAvoidance"},
    {icAITarget::cData::OrientForDirection, "Orient.ForDir."},
    {icAITarget::cData::OrientForNormal, "Orient.ForNormal."},
    {icAITarget::cData::FlipForDirection, "Orient.FlipForDir."},
    {icAITarget::cData::FlipForNormal, "Orient.FlipForNorm."},
    {icAITarget::cData::NeverCompletePosition, "NeverCompletePos."},
    {icAITarget::cData::NeverCompleteOrientation, "NeverCompleteOri."},
    {icAITarget::cData::MaxSpeed, "MaxSpeed"},
    {icAITarget::cData::CompleteWithinRadius, "CompleteWithinRadius"},
    {icAITarget::cData::RandomTargetFromGroup, "RandomTarg.FromGroup"},
    {icAITarget::cData::EqualiseTargetFromGroup, "EqualiseTarg.FromGrp"},
};

// TargetLeaderOfGroup sits here while the random and equalised choices sit in the table above, yet
// target selection treats the three as one choice and takes the first that is set.
inline constexpr icFlagLabel kTargetDataFlagExtLabels[] = {
    {icAITarget::cData::OrientForTarget, "Orient.ForTarget"},
    {icAITarget::cData::Fleeing, "Fleeing"},
    {icAITarget::cData::DoNotUseLDS, "DoNotUseLDS"},
    {icAITarget::cData::DoNotUseLDSTrolley, "DoNotUseLDSTrolley"},
    {icAITarget::cData::IgnoreLDSDotCheck, "IgnoreLDSDotCheck"},
    {icAITarget::cData::GenericTarget, "GenericTarget"},
    {icAITarget::cData::PollingTimer, "PollingTimer"},
    {icAITarget::cData::CompleteVelocityIsRatio, "CompleteVel.IsRatio"},
    {icAITarget::cData::HoldPosition, "HoldPosition"},
    {icAITarget::cData::TargetLeaderOfGroup, "TargetLeaderOfGroup"},
};

// These belong to icAITarget itself and not to cData. Lateral control raises PositionComplete,
// VelocityMatched and LateralControl; the two marker radius flags decide how RecomputeRadii sizes
// the goal.
inline constexpr icFlagLabel kSteeringFlagLabels[] = {
    {icAITarget::PositionComplete, "PositionComplete"},
    {icAITarget::OrientationComplete, "OrientationComplete"},
    {icAITarget::LateralControl, "LateralControl"},
    {icAITarget::AngularControl, "AngularControl"},
    {icAITarget::SettingPitch, "SettingPitch"},
    {icAITarget::SettingYaw, "SettingYaw"},
    {icAITarget::Avoiding, "Avoiding"},
    {icAITarget::AvoidanceTarget, "AvoidanceTarget"},
    {icAITarget::PollLeadFinishJump, "PollLead.Finish.Jump"},
    {icAITarget::PollLPQueuing, "PollLPQueuing"},
    {icAITarget::PollWorldChange, "PollWorldChange"},
    {icAITarget::PollForJumping, "PollForJumping"},
    {icAITarget::JumpLeadFrame1, "JumpLead.Frame1"},
    {icAITarget::JumpLeadFrame2, "JumpLead.Frame2"},
    {icAITarget::LDS, "LDS"},
    {icAITarget::LDSTrolley, "LDS Trolley"},
    {icAITarget::VelocityMatched, "Vel.Matched"},
    {icAITarget::AssistedMode, "AssistedMode"},
    {icAITarget::InnerMarkerRadius, "InnerMarkerRadius"},
    {icAITarget::OuterMarkerRadius, "OuterMarkerRadius"},
    {icAITarget::SimWasCullable, "SimWasCullable"},
    {icAITarget::RequestAbortion, "RequestAbortion"},
};
