#pragma once

// Plain operations on the reference dimensions of the active model: the
// creation forms through which the builders put a finished dimension into
// the model, deleting one or all after a confirmation, and the switches
// that show or hide them all. Positions are model positions.

#include "platform/kernel/math/spa_position.h"

#include <string>
#include <vector>

class ENTITY;

namespace dimensions {

class reference_dimension;

// A distance dimension (type 0 horizontal, 1 vertical, 2 aligned) between
// two positions in a standard plane (0 XY, 1 YZ, 2 XZ) shifted by the
// offset. "<>" in the text stands for the measured value. The creation is
// recorded into the caller's open undo group, so undoing the group removes
// the dimension. False, nothing made, without an active model or for a
// type or plane outside 0..2.
bool create_reference_dimension(SPAposition first, SPAposition second, SPAposition location, int type, int plane_kind,
                                double offset, std::string text);
// The same in the plane through origin with its axes towards the two axis
// ends; only the type is tested.
bool create_reference_dimension_in_plane(SPAposition first, SPAposition second, SPAposition location, int type,
                                         SPAposition origin, SPAposition major_axis_end, SPAposition minor_axis_end,
                                         double offset, std::string text);
// The angle from the first line (through two positions) to the second;
// only the plane kind is tested.
bool create_reference_dimension_between_lines(SPAposition first_start, SPAposition first_end,
                                              SPAposition second_start, SPAposition second_end, SPAposition location,
                                              int plane_kind, double offset, std::string text);
bool create_reference_dimension_between_lines_in_plane(SPAposition first_start, SPAposition first_end,
                                                       SPAposition second_start, SPAposition second_end,
                                                       SPAposition location, SPAposition origin,
                                                       SPAposition major_axis_end, SPAposition minor_axis_end,
                                                       double offset, std::string text);

// What a dimension is linked to through the dimension system it drives:
// the system, its group, the entities before them, and the driven entity.
struct DimensionSystemLinks {
    ENTITY* system = nullptr;
    ENTITY* system_previous = nullptr;
    ENTITY* driven = nullptr;
};
DimensionSystemLinks collect_dimension_system_links(const reference_dimension* dimension);

// Asks "Delete dimension." with the dimension highlighted; Yes erases it
// (one undo step when record_undo), No leaves it and what it drives shown
// as before. False only for a null dimension.
bool delete_reference_dimension(reference_dimension* dimension, bool record_undo);
// Erases the dimension and the dimension system it drives, without asking;
// the driven entity keeps its current value and stays in the model.
bool erase_reference_dimension(reference_dimension* dimension, bool record_undo);
// Asks, then erases every dimension that is not hidden; true when erased.
bool erase_all_reference_dimensions(bool record_undo);

bool show_all_reference_dimensions(bool show);
bool show_all_intersection_lines(bool show);
bool show_all_dimension_points(bool show);
reference_dimension* get_first_reference_dimension();

}  // namespace dimensions
