#pragma once

class FcCollisionResults;
class FcHullMesh;
class FiSim;

/// Whether the triangles of two sims' hulls cut each other. The first mesh is transformed into the frame of the
/// second, so it should be the simpler. A contact is valid, in world space, and its normal points to the second sim.
bool FFindHullContact(const FiSim& first_sim, const FcHullMesh& first, const FiSim& second_sim,
                      const FcHullMesh& second, FcCollisionResults& results);
