#pragma once

// The model side of the Edit Bend commands that act on the whole selection:
// storing the selected bends, clearing every stored bend and adding every
// bend that matches the current one. The dialog owns the selection and
// calls these from its buttons; its fields reach them as plain numbers.
//
// Store and Clear all each make one undo group; Clear all asks first.

#include "bend_edit/bend_face_collection.h"
#include "bend_edit/stored_bend_data.h"

#include <vector>

class ENTITY;

// One bend under edit: its faces on the picked side of the sheet and on
// the other side, with the values that Store writes.
struct SelectedBend {
    std::vector<ENTITY*> picked_side;
    std::vector<ENTITY*> other_side;
    BendValues values;

    bool contains(const ENTITY* face) const;
};

// A collected bend as it enters the selection: its found values, no tools.
SelectedBend selected_bend_from(const CollectedBend& found);

struct EditBendSelection {
    std::vector<SelectedBend> bends;
    int current = -1;
    std::vector<ENTITY*> selected_faces;
    std::vector<ENTITY*> stored_faces;
    std::vector<ENTITY*> candidate_faces;

    bool contains(const ENTITY* face) const;
    // Bend faces neither selected nor stored.
    void update_candidates(const BendFaceSet& set);
};

// Writes every selected bend (picked side as placement 1) in one undo group
// and empties the selection. Nothing in Remove mode or without a selection.
bool store_selected_bends(EditBendSelection& selection, const BendFaceSet& set, bool add_mode);

// After a Yes to the question, clears the stored data of every bend face of
// the set in one undo group and empties the selection; No changes nothing.
bool clear_all_bend_data(EditBendSelection& selection, const BendFaceSet& set);

// Remove mode on a stored bend: clears every attribute of the chain of the
// face's bendinfo in one undo group and gives their faces (collected before
// the clearing, which breaks the links). False when the face has none.
bool clear_stored_bend(ENTITY* face, std::vector<ENTITY*>& cleared_faces);

// The bounds and field values "Add all" works with. A filter takes the
// bends whose value lies within tolerance of the shown value, a value
// within 1e-8 of a bound counting as inside.
struct AddAllFilter {
    bool by_radius = false;
    double radius = 0.0;
    double radius_tol = 0.0;
    bool by_angle = false;
    double angle_degrees = 0.0;
    double angle_tol = 0.0;
    double thickness = 0.0;        // 0: not given
    double wanted_radius = 0.0;    // 0: not given
    double wanted_k_factor = 0.0;  // 0: not given
};

// Appends every matching bend of the set that is not in the selection yet,
// each once, with the tooling of the bend that was last in the selection.
// Returns the number of bends added; -1 when a filter bound is unusable.
int add_all_bends(EditBendSelection& selection, const BendFaceSet& set, const AddAllFilter& filter);
