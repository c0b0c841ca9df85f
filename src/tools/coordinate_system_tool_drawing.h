#pragma once
// The coordinate system tool's picture in the view: the picked vertices as
// points (the latest in red, those before it in blue), the previewed plane
// as a closed blue outline with the green arrows of its frame, and, while
// the DXF export picks its origin, green world-axis arrows at the origin
// under the cursor. The tool hands over what to show after every change;
// the drawing keeps no pointer back to it.

#include <array>
#include <utility>
#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/vm/display/display_object.h"

// What the view shows of a placement in progress.
struct CoordinateSystemPicture {
    // Arrows of the world axes at origin, nothing else (the DXF origin pick).
    bool origin_pick = false;
    SPAposition origin{};
    // The vertices picked or under the cursor, in order; the last one is
    // the one being placed. Shown only while show_points is set.
    bool show_points = false;
    std::vector<SPAposition> points;
    // The previewed plane: its corners (4, or 6 around three vertices) and
    // its frame. Empty outline: no preview.
    std::vector<SPAposition> outline;
    SPAposition frame_origin{};
    std::array<SPAunit_vector, 3> frame_axes{SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0), SPAunit_vector(0, 0, 1)};
};

class CoordinateSystemToolDrawing : public vm_display_object {
public:
    // Each change asks the views holding the drawing to draw it again.
    void show(CoordinateSystemPicture picture)
    {
        picture_ = std::move(picture);
        Redisplay();
    }
    void clear()
    {
        picture_ = {};
        Redisplay();
    }
    const CoordinateSystemPicture& picture() const { return picture_; }

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
    // The picture is never picked: clicks go through to the model.
    void Pick(const vm_pick_query&, vm_hit_list&) override {}
    int get_NumberofPossiblePicks() override { return 0; }

private:
    CoordinateSystemPicture picture_;
};
