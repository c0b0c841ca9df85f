#pragma once

// Bend data stored on the faces of a bend as chained bendinfo attributes:
// writing one bend, finding the faces of a stored bend again and clearing.
//
// Every write of the Edit Bend commands is journalled: the attribute of a
// face is replaced by a new one carrying the new values (a create and a
// delete attribute event), so undo puts the old attribute, with its old
// values and links, back on the face. The caller opens the undo group.

#include <string>
#include <vector>

class ENTITY;
class bendinfo;

// The values written for one bend; the die angle in degrees.
struct BendValues {
    double k_factor = 0.0;
    double inner_radius = 0.0;
    double angle = 0.0;  // radians
    double thickness = 0.0;
    double wanted_k_factor = 0.0;
    double wanted_radius = 0.0;
    int has_tools = 0;
    std::string die_name;
    double die_width = 0.0;
    double die_radius = 0.0;
    double die_angle = 0.0;
    std::string punch_name;
    double punch_radius = 0.0;
    int version = 1;
    std::string punch_catalogue;
    std::string die_catalogue;
};

// Writes the bend onto its faces, placement 1 then placement 2, chained in
// that order, and appends every face written to stored_faces. A face whose
// attribute cannot be made is skipped.
void store_bend(const std::vector<ENTITY*>& placement1, const std::vector<ENTITY*>& placement2,
                const BendValues& values, std::vector<ENTITY*>& stored_faces);

// The owner faces of the enabled attributes of the chain of info, by their
// placement; true when placement 1 has any.
bool collect_bendinfo_chain_faces(bendinfo* info, std::vector<ENTITY*>& placement1, std::vector<ENTITY*>& placement2);

// Resets one attribute in place (links, Enable, values, tools, placement
// and the reserved values); Version and the catalogue names stay. Not
// journalled: for attributes outside the model's history.
void clear_bendinfo(bendinfo* info);

// The journalled clear of the face's first bendinfo: the face gets a
// cleared attribute in place of its own. False when it has none.
bool clear_face_bendinfo(ENTITY* face);

// The first bendinfo of the face is enabled ("Enable" 1).
bool has_enabled_bend_data(const ENTITY* face);
