#pragma once

// Table-driven stand-ins for sine, cosine and square root, for effects that can bear the error.

/// Within about 0.01 for angles of a turn or less either way.
float FApproxSin(float radians);
float FApproxCos(float radians);

/// `value` must not be negative.
float FApproxSqrt(float value);
