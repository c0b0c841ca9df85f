#pragma once
// Flat sheet bodies, holes cut out, made from the horizontal planar faces of
// a body for an export: every planar face whose normal (carried by the
// body's transform) is +Z or -Z becomes a sheet bounded by its outer
// contour, each inner contour subtracted as a hole. Contours are converted
// to lines and arcs by the exports' contour conversion (export_contour.h)
// and chained; without converted edges the contour's own edges are used.

#include "platform/kernel/entity/entity_list.h"
#include "export/contours_geo/export_contour.h"

class ENTITY;

// A list of new sheet bodies (the caller's); empty for a non-body or a body
// whose faces cannot be listed. A face whose outer contour makes no sheet is
// passed over; a hole that cannot be made or cut is left out.
ENTITY_LIST make_horizontal_face_sheets(ENTITY* body, const ExportContourSettings& settings);
