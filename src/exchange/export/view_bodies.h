#pragma once
// The bodies an export of the active view writes: the united 3D bodies of
// its parts in a 3D view, else one flat-pattern body per part, as a sheet or
// as a solid of the sheet thickness, with the bend lines as thin cylinders
// so that other CAD systems receive them as geometry.

#include "platform/kernel/entity/entity_list.h"

#include <string>
#include <vector>

class smpart;

namespace exchange {

struct ViewBodiesSettings {
    bool three_d_view = false;  // else the flat-pattern view
    bool draw_bend_lines = true;
    double bend_line_cylinder_radius = 0.001;
    bool curve_conversion = false;  // ellipses and splines into arcs and lines
    int flat_pattern_mode = 0;      // 1: a solid of the sheet thickness below the pattern's plane
};

// The export list and the temporary bodies made for it, deleted with the
// object, so that no export leaves bodies behind in the model.
class ViewBodies {
public:
    ViewBodies() = default;
    ~ViewBodies();
    ViewBodies(const ViewBodies&) = delete;
    ViewBodies& operator=(const ViewBodies&) = delete;

    const ENTITY_LIST& export_list() const { return export_list_; }
    void add_temporary(ENTITY* body);  // exported and deleted afterwards
    void clear();

private:
    ENTITY_LIST export_list_;
    ENTITY_LIST delete_list_;
};

// Gathers one body per part, in the order given. A part whose body cannot
// be made whole (no flat pattern, a failed sweep, union or curve
// conversion) stops the gathering: nothing is gathered, and why names the
// part, so that no file is written with a part missing or half-solid.
bool gather_view_bodies(const std::vector<smpart*>& parts, const ViewBodiesSettings& settings, ViewBodies& bodies,
                        std::string& why);

}  // namespace exchange
