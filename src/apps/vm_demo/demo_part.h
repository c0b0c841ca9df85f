#pragma once

#include <string>
#include <vector>

class BODY;
class ENTITY;

// An L-shaped bent plate made with the kernel: a base plate with a round hole
// and an upright flange. Where the booleans fail the plates stay separate
// bodies, so the demo still shows real kernel geometry. The caller deletes
// the bodies (api_del_entity).
std::vector<BODY*> make_demo_bracket(double width, double leg, double thickness, std::string* note);

// "face 3 of 11 (plane-surface)" for a face or edge of a body: its place in
// the body's listing order and its geometry's kind.
std::string describe_demo_entity(ENTITY* entity);
