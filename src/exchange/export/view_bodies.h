#pragma once
// The bodies an export of the active view writes: in a 3D view the imported
// model, copies of the pipe bodies and the united 3D bodies of its parts,
// else one flat-pattern body per part, as a sheet or as a solid of the sheet
// thickness, with the bend and radius lines as thin cylinders so that other
// CAD systems receive them as geometry.

#include "platform/kernel/entity/entity_list.h"

#include <string>
#include <vector>

class BODY;
class smpart;

namespace exchange {

struct ViewBodiesSettings {
    bool three_d_view = false;  // else the flat-pattern view
    bool draw_bend_lines = true;
    double bend_line_cylinder_radius = 0.001;
    // Radius lines: where straight edges of the flats' 2D bodies lie on each
    // other (and beside reference features' bend lines). Never with enabled
    // bend information, whose flats carry no radius lines.
    bool draw_radius_lines = false;
    double radius_line_cylinder_radius = 0.001;
    bool has_enabled_bendinfo = false;
    double straight_tolerance = 0.05;     // what counts as a straight edge
    double connection_tolerance = 0.001;  // how close lines must lie to overlap
    bool curve_conversion = false;        // ellipses and splines into arcs and lines
    int ellipse_arcs = 4;                 // arcs per ellipse
    int spline_mode = 1;                  // 1 lines, 2 arcs and lines
    int spline_points = 2;                // parameter steps over a spline
    double spline_tolerance = 0.01;       // fit tolerance of the converted curves
    double max_arc_radius = 1e6;          // larger arcs become lines
    int flat_pattern_mode = 0;            // 1: a solid of the sheet thickness below the pattern's plane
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
    void add_kept(ENTITY* entity);     // exported and left alone (the document's own)
    // Exports new_body in old_body's place and deletes old_body now.
    void replace_temporary(ENTITY* old_body, ENTITY* new_body);
    // Takes body out of the export and deletes it now.
    void remove_temporary(ENTITY* body);
    const ENTITY_LIST& temporaries() const { return delete_list_; }
    void clear();

private:
    ENTITY_LIST export_list_;
    ENTITY_LIST delete_list_;
};

// What a 3D view shows beside the parts: the document's imported model
// (exported as it is) and its pipe bodies (exported as copies).
struct ViewModels {
    std::vector<ENTITY*> imported;
    std::vector<BODY*> pipe_bodies;
};

// Gathers the view's models, then one body per part, in the order given. A part whose body cannot
// be made whole (no flat pattern, a failed sweep, union or curve
// conversion) stops the gathering: nothing is gathered, and why names the
// part, so that no file is written with a part missing or half-solid.
bool gather_view_bodies(const std::vector<smpart*>& parts, const ViewBodiesSettings& settings, ViewBodies& bodies,
                        std::string& why, const ViewModels& models = {});

// Whether a bend line of the parts' flats carries enabled bend information.
bool has_enabled_bendinfo(const std::vector<smpart*>& parts);

}  // namespace exchange
