#pragma once
// The Measure tool's two readouts, as the Measure panel shows them and the
// tool shows them as its prompt: the distance between the origin and the
// measure point, and what the picked edge is (a line's length, an arc's
// radius, an ellipse's radius and ratio).

#include <string>

#include "platform/kernel/math/spa_position.h"

class ENTITY;

// "dX = …\ndY = …\ndZ = …\nL = …": measure point minus origin and its length,
// each a length of the General precision without trailing zeros.
std::string measure_distance_text(const SPAposition& origin, const SPAposition& measure_point);

struct MeasuredEntityTexts {
    // Several lines, for the panel.
    std::string text;
    // One line with the values in brackets, for the prompt.
    std::string short_text;
};

// Empty texts for nothing or anything but an edge with a curve.
MeasuredEntityTexts describe_measured_entity(ENTITY* entity);
