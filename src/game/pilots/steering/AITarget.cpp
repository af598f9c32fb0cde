#include "game/pilots/steering/AITarget.h"

ZELK_REGISTER(icAITarget);

icAIServices* icAITarget::m_p_services = nullptr;

// The fields start as the two partial resets would leave a controller with no sim and no auxiliary target.
icAITarget::icAITarget() = default;

icAITarget::icAITarget(const icAITarget& other) : FcObject(other) {
    CopyFrom(other);
}

icAITarget& icAITarget::operator=(const icAITarget& other) {
    if (this != &other) {
        FcObject::operator=(other);
        DeleteAuxiliaryTarget();
        CopyFrom(other);
    }
    return *this;
}

icAITarget::~icAITarget() {
    DeleteAuxiliaryTarget();
}

void icAITarget::CopyFrom(const icAITarget& other) {
    m_data = other.m_data;
    m_p_data = other.IsAuxiliaryTarget() ? new cData(*other.m_p_data) : &m_data;
    m_flags = other.m_flags;
    m_p_sim = other.m_p_sim;
    m_p_ship = other.m_p_ship;
    m_thruster_efficiency = other.m_thruster_efficiency;
    m_drive_efficiency = other.m_drive_efficiency;
    m_vector_to_target = other.m_vector_to_target;
    m_direction_to_target = other.m_direction_to_target;
    m_target_velocity = other.m_target_velocity;
    m_scalar_distance = other.m_scalar_distance;
    m_direction_error = other.m_direction_error;
    m_lateral_velocity_request = other.m_lateral_velocity_request;
    m_lateral_yoke = other.m_lateral_yoke;
    m_angles = other.m_angles;
    m_angular_velocity_request = other.m_angular_velocity_request;
    m_angular_yoke = other.m_angular_yoke;
    m_p_target_sim = other.m_p_target_sim;
    m_poll_timer = other.m_poll_timer;
    m_capsule_destination = other.m_capsule_destination;
    m_queue_position = other.m_queue_position;
    m_best_smallest_collision_time = other.m_best_smallest_collision_time;
    m_best_greatest_urgency = other.m_best_greatest_urgency;
    m_avoidance_sim = other.m_avoidance_sim;
    m_avoidance_vector = other.m_avoidance_vector;
    m_avoiding = other.m_avoiding;
    m_target_orientation = other.m_target_orientation;
    m_avoidance_point = other.m_avoidance_point;
    m_local_avoidance_offset = other.m_local_avoidance_offset;
    m_trolley_position = other.m_trolley_position;
}

void icAITarget::DeleteAuxiliaryTarget() {
    if (IsAuxiliaryTarget())
        delete m_p_data;
    m_p_data = &m_data;
}

void icAITarget::ResetOrientationInformation(bool reset_data) {
    if (reset_data)
        m_data.ResetOrientationInformation();
    m_angles = {};
    m_angular_velocity_request = {};
    m_angular_yoke = {};
    ClearFlag(OrientationComplete | AngularControl | SettingPitch | SettingYaw);
}
