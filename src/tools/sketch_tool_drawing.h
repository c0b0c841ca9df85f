#pragma once
// The sketch tool's own picture in the view: the point under the cursor that
// a pick would take (a snap point for the sketch's origin, a vertex for a
// reference vertex) lit in the highlight colour, and the label of the vertex
// being drawn beside it. The tool hands over what to show after every change;
// the drawing keeps no pointer back to it.

#include <string>
#include <utility>

#include "platform/kernel/math/spa_position.h"
#include "platform/vm/display/display_object.h"

struct SketchToolPicture {
    // The lit point, in model coordinates for the model views and in sketch
    // coordinates for the others (the flat pattern draws the sketch's own
    // plane).
    bool hover_valid = false;
    SPAposition hover_model{};
    SPAposition hover_sketch{};
    // The rubber-band vertex's label and where it stands (model
    // coordinates); empty text: no label.
    std::string label;
    SPAposition label_at{};
};

class SketchToolDrawing : public vm_display_object {
public:
    // Each change asks the views holding the drawing to draw it again.
    void show(SketchToolPicture picture)
    {
        picture_ = std::move(picture);
        Redisplay();
    }
    void clear()
    {
        picture_ = {};
        Redisplay();
    }
    const SketchToolPicture& picture() const { return picture_; }

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
    // The picture is never picked: clicks go through to the model.
    void Pick(const vm_pick_query&, vm_hit_list&) override {}
    int get_NumberofPossiblePicks() override { return 0; }

private:
    SketchToolPicture picture_;
};
