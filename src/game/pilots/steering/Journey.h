#pragma once

/// One axis of the steering controller's manoeuvres, on plain numbers: how fast to go now so as to cover a
/// distance in the least time and arrive with a given velocity, speeding up at one acceleration and braking at
/// another, within a top speed. The lateral control solves each of the sim's axes with it and the angular control
/// each turn axis. Distances and velocities share one unit (metres or radians), times are seconds.
struct icJourney {
    float distance = 0;         ///< Still to go, signed.
    float velocity = 0;         ///< Along the axis now.
    float target_velocity = 0;  ///< Wanted on arrival.
    /// The sim's greatest acceleration along the axis (positive) and against it (negative).
    float positive_acceleration = 0;
    float negative_acceleration = 0;
    float max_speed = 0;
    float seconds = 0;  ///< The step.
    /// Within this of the goal the accelerations shrink with the distance left; 0 means no room at all.
    float damping_distance = 0;
    bool velocity_matched = false;  ///< The velocity is already close enough to the wanted one.
    float efficiency = 1;           ///< The authority of the system that moves the sim, 0 to 1.
    float skill = 1;                ///< The pilot's: scales the accelerations and the top speed.
    bool exact_rest = false;        ///< Past the peak, aim to end the step on the goal.
    bool step_limited = false;      ///< Speed up by no more than one step's acceleration while already under way.
};

/// The velocity to ask for along the axis this step.
float FJourneyRequest(const icJourney& journey);
