#pragma once
// What the move and rotate tools show over the views while an object is
// selected: the reference point (the drag's origin or the rotation's
// centre), and during a drag the line from it to the current point with
// the move or angle read-out beside the current point; in rotate mode also
// the line to the point that fixed the zero direction. A snapped point
// shows in the highlight colour, any other in the widget colour. The tools
// hand over what to show after every change; the drawing keeps no pointer
// back to them, and the view it sits in is the one the tool last drew in.

#include <string>

#include "platform/kernel/math/spa_position.h"
#include "tools/view_placed_drawing.h"

struct MoveToolPicture {
    bool selected = false;
    SPAposition reference{};
    bool reference_snapped = false;
    bool dragging = false;
    SPAposition current{};
    bool current_snapped = false;
    // Rotate mode: the zero direction was set by a point of the user's.
    bool axis_set = false;
    SPAposition axis_point{};
    std::string readout;
    // Where the read-out stands, from the current point.
    SPAvector readout_offset{5, 0, 2};
};

class MoveToolDrawing : public ViewPlacedDrawing {
public:
    // Each change asks the views holding the drawing to draw it again.
    void show(MoveToolPicture picture)
    {
        picture_ = std::move(picture);
        Redisplay();
    }
    const MoveToolPicture& picture() const { return picture_; }

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;

private:
    MoveToolPicture picture_;
};
