#pragma once
// What the lip and cutout tests share: the 100 x 50 x 2 plate as Create
// Sketch makes it (sketched in a harness's model), the solid's edge along its bottom side (0, 0)-(100, 0)
// that a click there picks, the plate's area, and the colour the tool's
// preview is drawn in next to the options' widget and highlight colours.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "display_options/vm_visual_objects.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/option_values.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/command_ids.h"
#include "platform/vm/draw/recorder.h"
#include "sketch/sketch_feature.h"
#include "tools/lip_cutout_tool.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"
#include "tool_harness.h"

namespace lip_test {

// Create Sketch answered with the plate.
struct HundredByFiftyDialog : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 100;
        choices.width = 50;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

// The plate sketched by the sketch tool's Create Sketch in the harness's
// model (its dialog answered by the test): the part's last sketch; null when
// none was made.
inline sketch_feature* sketch_plate(tool_harness::ToolHarness& harness)
{
    harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
    EXPECT_TRUE(harness.command(services::ids::ID_CREATE_SKETCH));
    smpart* part = harness.root()->get_FirstSMPart();
    sketch_feature* plate = nullptr;
    for (feature* f = part == nullptr ? nullptr : part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        if (is_sketch_feature(f))
            plate = static_cast<sketch_feature*>(f);
    return plate;
}

// The plate's area: its solid's volume over the thickness.
inline double plate_area(const sketch_feature* plate)
{
    double volume = 0.0;
    EXPECT_TRUE(api_body_volume(plate->get_FlatObject()->get_Body3D(), volume).ok());
    return volume / 2.0;
}

// The edge of the plate's solid whose middle lies at (x, y, z); null when
// none does.
inline EDGE* solid_edge_at(const sketch_feature* plate, double x, double y, double z)
{
    ENTITY_LIST edges;
    EXPECT_TRUE(api_get_edges(plate->get_FlatObject()->get_Body3D(), edges).ok());
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        const SPAposition m = edge->mid_pos();
        if (std::fabs(m.x() - x) < 1e-9 && std::fabs(m.y() - y) < 1e-9 && std::fabs(m.z() - z) < 1e-9)
            return edge;
    }
    return nullptr;
}

// The colour the tool's preview was drawn in, or nothing when the preview
// drew nothing or in more than one colour.
inline std::optional<rgb_color> preview_colour(const std::vector<vm_recorded_primitive>& frame,
                                               const vm_qvl_lip_cutout_tool& tool)
{
    std::optional<rgb_color> colour;
    for (const vm_recorded_primitive& p : frame) {
        if (p.object != tool.get_Drawing())
            continue;
        if (colour && !(*colour == p.look.color))
            return std::nullopt;
        colour = p.look.color;
    }
    return colour;
}

inline rgb_color as_rgb(const options::RgbColor& c) { return {c.red, c.green, c.blue}; }

// The options' materials made through the visualization manager, as the
// program's start makes them; without them a drawing keeps the default look.
struct VisualOptionObjects {
    VisualOptionObjects()
    {
        options::provide_vm_visual_objects();
        COptionsHolder::GetGeneral().UpdateMaterials();
        COptionsHolder::GetUnfolder().UpdateMaterials(false);
    }
    ~VisualOptionObjects() { options::remove_vm_visual_objects(); }
    VisualOptionObjects(const VisualOptionObjects&) = delete;
    VisualOptionObjects& operator=(const VisualOptionObjects&) = delete;
};

}  // namespace lip_test
