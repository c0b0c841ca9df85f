#pragma once

// The characteristic points of an entity's edges, where a reference
// dimension between two picked entities may attach, and the choice of three
// of them: the two lying farthest apart along the measuring direction and a
// third off their line, which together fix the dimension's ends and plane.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <string>
#include <string_view>
#include <vector>

class ENTITY;

namespace dimensions {

// The kind of a candidate, as the text the kinds are known by. The kinds of
// circles, arcs and straight lines are the plain kinds, which the choice
// prefers; those of ellipses and other curves count only when nothing else
// gives an answer.
namespace attachment_kind {
inline constexpr std::string_view center_on_circle = "CENTER_POINT_ON_CIRCLE";
inline constexpr std::string_view center_on_arc = "CENTER_POINT_ON_ARC";
inline constexpr std::string_view center_on_ellipse = "CENTER_POINT_ON_ELLIPSE";
inline constexpr std::string_view center_on_elliptical_arc = "CENTER_POINT_ON_ELLIPTICAL_ARC";
inline constexpr std::string_view start_on_line = "START_POINT_ON_LINE";
inline constexpr std::string_view mid_on_line = "MID_POINT_ON_LINE";
inline constexpr std::string_view end_on_line = "END_POINT_ON_LINE";
inline constexpr std::string_view start_on_arc = "START_POINT_ON_ARC";
inline constexpr std::string_view end_on_arc = "END_POINT_ON_ARC";
inline constexpr std::string_view start_on_elliptical_arc = "START_POINT_ON_ELLIPTICAL_ARC";
inline constexpr std::string_view end_on_elliptical_arc = "END_POINT_ON_ELLIPTICAL_ARC";
inline constexpr std::string_view start_on_spline = "START_POINT_ON_SPLINE_CURVE";
inline constexpr std::string_view end_on_spline = "END_POINT_ON_SPLINE_CURVE";
}  // namespace attachment_kind

bool is_plain_attachment_kind(std::string_view kind);

// Appends the candidates of every edge of the entity, in model coordinates
// (through the owning body's transform), edge by edge: an ellipse's centre,
// then for an open edge its start, middle and end when it is straight, else
// its start and end. A full circle gives one candidate, an arc three, a
// straight edge three, a spline two. The lists are not cleared first; a null
// entity or one without edges adds nothing. An edge counts as straight
// within straight_tolerance; the overload without it takes the unfold
// options' spline-curve tolerance.
void collect_attachment_points(ENTITY* entity, std::vector<SPAposition>& positions, std::vector<std::string>& kinds,
                               double straight_tolerance);
void collect_attachment_points(ENTITY* entity, std::vector<SPAposition>& positions, std::vector<std::string>& kinds);

// Chooses, among the candidates (positions with their kinds, two lists of
// one length), the low and high points along the unit direction d and a
// third point off their line. Straight edges parallel to d nearest the line
// through P along d supply low and high when there are such edges; the
// candidate farthest from that line is the preferred third point. True with
// the three points written; false, outputs untouched, for a zero direction,
// fewer than three candidates, lists of different lengths, or when no three
// candidates span a plane.
bool choose_attachment_points(const std::vector<SPAposition>& positions, const std::vector<std::string>& kinds,
                              const SPAposition& P, const SPAunit_vector& d, SPAposition& low, SPAposition& high,
                              SPAposition& third);

}  // namespace dimensions
