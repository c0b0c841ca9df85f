#pragma once
// The drawings behind the flange dialogs' pictures, each in its own model
// units with y up; a picture fits its drawing into the image it paints.

#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QPolygonF>

#include <vector>

namespace dialogs::flange_pictures {

struct Drawing {
    std::vector<QPolygonF> sheets;   // the sheet, filled
    std::vector<QLineF> references;  // dashed: the picked edge, a bend line
    std::vector<QLineF> extensions;  // thin lines out to a dimension
    std::vector<QLineF> dimensions;  // with an arrow at each end
    std::vector<QPointF> origins;    // where a length is measured from
    std::vector<QPointF> targets;    // where it is measured to
};

// A flange bent up from a flat seen edge-on, its length measured by method
// (0 horizontal, 1 vertical, 2 along the flange) from the inner or outer
// virtual sharp to the flange's end on its inner or outer face.
Drawing flange_length(int method, bool from_outside, bool to_outside);
// A quarter-turn flange seen edge-on beside the picked edge (dashed) by
// align method: 0 its outer face on the edge, 1 its inner face, 2 its outer
// face a distance short of it, 3 the bend starting at the edge.
Drawing flange_align(int method);
// A plate seen from above with a flange tab unfolded from part of one side,
// and at the tab's ends 0 round-ended slots, 1 square slots, 2 nothing.
Drawing flange_relief(int method);
// A freeform flange's sketch with its three possible origins on the bend.
Drawing sketch_origin_points();

// Paints the drawing scaled to fit the image, keeping its proportions.
void paint(const Drawing& drawing, QImage& image);

// The buttons' small pictures, painted straight into the image.
void paint_flip_position(QImage& image);
void paint_flip_bend(QImage& image);
void paint_undo(QImage& image);

}  // namespace dialogs::flange_pictures
