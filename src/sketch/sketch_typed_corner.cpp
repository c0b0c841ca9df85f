// A corner of a sketch set by the two values of its dimensions typed
// together in the Sketch Variables panel. Both values are read as one
// position: judged one after the other, an X that only makes sense with the
// Y typed beside it would be refused, or a valid pair taken half. The
// corner goes exactly where the values put it; an arc beside it follows its
// ends, keeping its radius, rather than sliding the corner along its circle
// away from what was typed. A corner attached to a reference point stays
// on it.

#include "sketch/sketch_feature.h"

#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/sketch_vertex_marks.h"

#include <cstdio>

namespace {

std::string typed_value_words(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

std::optional<std::string> sketch_feature::place_TypedCorner(int vertex, double first, double second)
{
    sketch_vertex_dimensions* dimensions = get_VertexDimensions(vertex);
    if (!valid_vertex(vertex) || dimensions == nullptr)
        return corner_words(vertex) + " cannot be set";
    const std::optional<SPAposition> wanted = dimensions->position_for_Values(first, second);
    if (!wanted)
        return "no point of the plane has the values " + typed_value_words(first) + " and " + typed_value_words(second);
    // A mark that fixes a coordinate of the corner holds it there.
    if (SPAposition held = *wanted; apply_vertex_marks(get_VertexEntity(vertex), held) != vertex_marks_result::none &&
                                    distance_to_point(held, *wanted) > SPAresabs)
        return corner_words(vertex) + " is held by a mark of its outline and cannot go there";
    // A corner attached to a reference point (the panel's table marks it
    // "Constrained") is put back onto that point by the part's rebuild: typed
    // values cannot move it, and are refused before anything is recorded.
    if (is_VertexAttached(vertex) && distance_to_point(get_VertexPosition(vertex), *wanted) > SPAresabs)
        return corner_words(vertex) + " is attached to a reference point and keeps its place there";
    const SketchProfile before = build_sketch_profile(this, ProfilePositions::stored);
    const ProfileSnapshot was = snapshot_Profile();
    const auto place = [&] {
        const bool placed = place_Vertex(vertex, *wanted);
        carry_MeasuredVertices(vertex);
        return placed;
    };
    if (!place()) {
        put_back_Profile(was);
        return "an arc beside " + corner_words(vertex) + " cannot reach that far";
    }
    if (std::optional<std::string> refusal = judge_Profile(before)) {
        put_back_Profile(was);
        return refusal;
    }
    last_moved_vertex_ = vertex;
    current_point_ = vertex;
    (void)apply_to_Body();
    update_VertexDimension(vertex);
    return std::nullopt;
}
