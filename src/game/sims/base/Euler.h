#pragma once

/// A turn, or a demand to turn, about the three axes of a ship. The order is yaw, pitch, roll, which is not
/// the order of the axes: yaw turns about y, pitch about x, and roll about z with its sign reversed. Pilots
/// write it as fractions of the ship's fastest turn; the steering controller keeps the angles still to turn
/// in it, in radians.
struct icEuler {
    float yaw = 0;
    float pitch = 0;
    float roll = 0;

    friend bool operator==(const icEuler&, const icEuler&) = default;
};
