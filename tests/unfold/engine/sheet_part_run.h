#pragma once
// One unfold run of a kernel-made sheet part: the faces of both skins become
// Ge surfaces (the left skin's pieces first, in order along the sheet, then
// the right skin's), the left skin is the order of development and each
// piece's partner is the right skin's piece opposite it.

#include <numbers>
#include <string>

#include "sheet_metal_parts.h"
#include "unfold/engine/ge_unfold.h"

struct SheetPartRun {
    GeDatabase input;
    GeDatabase output;
    GeFlatPattern pattern;
    GeUnfold unfold;
    int pieces = 0;  // skin pieces per skin
    std::string error;
};

// The faces of the two skins, piece by piece along the sheet.
struct SkinFaces {
    std::vector<FACE*> left;
    std::vector<FACE*> right;
};
SkinFaces locate_skin_faces(const SheetPart& part);

// Converts the skins and sets the run up; false with error when a face is
// not found or cannot be converted. no_cylinder_recognition keeps spline
// faces spline surfaces even when they are cylinders.
bool prepare_sheet_part_run(const SkinFaces& skins, double thickness, SheetPartRun& run,
                            bool no_cylinder_recognition = false);
bool prepare_sheet_part_run(const SheetPart& part, double thickness, SheetPartRun& run);
// Converts every face of the body, in the kernel's face order, for the
// automatic start; faces gives each surface's face by id. False with error
// when a face cannot be converted. A face left_out is not converted.
bool prepare_whole_body_run(BODY* body, SheetPartRun& run, std::vector<FACE*>& faces, const FACE* left_out = nullptr);
// Produces the flat pattern on the part's reference edge.
int produce_sheet_part_flat(const SheetPart& part, SheetPartRun& run);

// The developed length of a 90 degree bend of the default shape (inner
// radius 3, sheet 2) for the K-factor k.
inline double bend_length(double k) { return (3.0 + k * 2.0 / 2.0) * std::numbers::pi / 2.0; }
