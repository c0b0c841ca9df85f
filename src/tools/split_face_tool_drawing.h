#pragma once
// The split face tool's picture in the view while a face is picked: the
// snap points of the edge under the cursor (when the user's settings draw
// them), and, larger and in the highlight colour, the point nearest the
// cursor, the chosen start and end and the split line between them. The
// tool hands over what to show after every change; the drawing keeps no
// pointer back to it.

#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "tools/view_placed_drawing.h"

struct SplitFacePicture {
    bool shown = false;
    bool draw_candidates = true;
    std::vector<SPAposition> candidates;
    bool hovered = false;
    SPAposition hovered_at{};
    bool start_set = false;
    SPAposition start{};
    bool end_set = false;
    SPAposition end{};
};

class SplitFaceToolDrawing : public ViewPlacedDrawing {
public:
    // Each change asks the views holding the drawing to draw it again.
    void show(SplitFacePicture picture)
    {
        picture_ = std::move(picture);
        Redisplay();
    }
    const SplitFacePicture& picture() const { return picture_; }

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;

private:
    SplitFacePicture picture_;
};
