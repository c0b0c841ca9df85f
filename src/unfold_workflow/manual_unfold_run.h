#pragma once
// What the unfold engine needs from a manual face set: every candidate face
// as a surface of the input (its id its candidate index), the surfaces of
// the steps turned to their unfold direction, and the order of development
// with each position's side of the sheet. Also the check that a step's flat
// face does not lie over the flat faces developed before it.

#include <memory>
#include <string>
#include <vector>

class GeDatabase;

namespace unfold_workflow {

class GeManualUnfold;

// Whether a manual or closed unfold measures the sheet thickness from its
// first face when it starts: "m_blnUnfoldManualCalculateThickness" of the
// Unfolder section, on unless stored as 0. Off, the thickness the user
// typed (at first the default thickness) stands and nothing is asked.
bool calculate_start_thickness();

// Converts every candidate; false with the converter's text (naming the
// face) when one cannot be converted.
bool convert_manual_candidates(const GeManualUnfold& set, std::unique_ptr<GeDatabase>& input, std::string& error);

// Turns the surface of every face stepped to with direction 1 over, and
// back for the others.
void apply_manual_directions(const GeManualUnfold& set, GeDatabase& input);

// The order walks the steps: a continuation adds its face; of consecutive
// starts and returns only the last adds its face (the face the walk goes on
// from). Each position's partner entry is minus its direction: the engine
// measures that face on the side the user chose.
void build_manual_order(const GeManualUnfold& set, std::vector<int>& order, std::vector<int>& partners);

// The flat face developed from the surface id overlaps another flat face
// of the output.
bool flat_face_overlaps_others(const GeDatabase& output, int id, double tolerance);

}  // namespace unfold_workflow
