// Where a flange's sketch plane stands: on a face of the flange's sheet,
// the face its side flag names, so that what is drawn through the plane
// (construction lines, punch previews) lies on the sheet. A model saved
// before planes stood there opens with its planes where they were saved and
// its parts unchanged.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "flange_plate.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "tool_harness.h"
#include "tools/flange_creation.h"

namespace {

constexpr double sheet = flange_test::plate_thickness;

// The span of a body's vertices along a direction, in the model.
struct Span {
    double low = HUGE_VAL;
    double high = -HUGE_VAL;
};

Span span_along(BODY* body, const SPAvector& direction)
{
    Span span;
    ENTITY_LIST vertices;
    EXPECT_TRUE(api_get_vertices(body, vertices).ok());
    for (ENTITY* e : vertices) {
        const SPAposition p = static_cast<VERTEX*>(e)->position() * get_owner_body_transf(e);
        const double along = (p - SPAposition(0, 0, 0)) % direction;
        span.low = std::min(span.low, along);
        span.high = std::max(span.high, along);
    }
    return span;
}

// How far the plane stands from the nearer face of the flange's sheet.
double off_the_sheet(const sketch_plane* plane, const flat_object* flange)
{
    const SPAvector normal(plane->get_Normal());
    const Span faces = span_along(flange->get_Body3D(), normal);
    EXPECT_NEAR(faces.high - faces.low, sheet, 1e-9) << "the flange's sheet across its face";
    const double at = (plane->get_Origin() - SPAposition(0, 0, 0)) % normal;
    return std::min(std::fabs(at - faces.low), std::fabs(at - faces.high));
}

struct SideCase {
    int end_reference;  // the face the flange length is measured to
    bool flipped;
    int align;
};

class FlangePlaneFace : public ::testing::TestWithParam<SideCase> {
protected:
    FlangePlaneFace() : plate(flange_test::make_plate(harness.root()))
    {
        request.flat = plate.flat();
        request.start = flange_test::corner(plate, 100, 50);
        request.end = flange_test::corner(plate, 0, 50);
        request.angle_degrees = 90.0;
        request.flat_length = 30.0;
        request.end_reference = GetParam().end_reference;
        request.flipped = GetParam().flipped;
        request.align_method = GetParam().align;
    }

    tool_harness::ToolHarness harness;
    flange_test::Plate plate;
    flange_creation::Request request;
};

// Either side flag puts the new plane on a face of the flange: the front
// side on the face its origin vertex lies on, the back side on the other,
// one thickness away.
TEST_P(FlangePlaneFace, TheNewPlaneLiesOnTheFaceItsSideNames)
{
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    sketch_plane* plane = made.plane;
    const flat_object* flange = made.sketch->get_FlatObject();
    EXPECT_TRUE(plane->is_PlacedOnSheetFace());
    EXPECT_NEAR(off_the_sheet(plane, flange), 0.0, 1e-9) << "front side " << plane->get_FrontSide();

    // The other side flag puts it on the other face.
    const double here = (plane->get_Origin() - SPAposition(0, 0, 0)) % SPAvector(plane->get_Normal());
    plane->set_FrontSide(!plane->get_FrontSide());
    ASSERT_FALSE(regenerate_part(plate.part).status.is_error());
    EXPECT_NEAR(off_the_sheet(plane, flange), 0.0, 1e-9) << "front side " << plane->get_FrontSide();
    const double there = (plane->get_Origin() - SPAposition(0, 0, 0)) % SPAvector(plane->get_Normal());
    EXPECT_NEAR(std::fabs(there - here), sheet, 1e-9);
}

std::string side_case_name(const ::testing::TestParamInfo<SideCase>& info)
{
    return std::string(info.param.end_reference == 0 ? "ToInner" : "ToOuter") +
           (info.param.flipped ? "Flipped" : "") + (info.param.align == flange_creation::align_zero ? "Zero" : "Outside");
}

INSTANTIATE_TEST_SUITE_P(EndReferenceAndFlip, FlangePlaneFace,
                         ::testing::Values(SideCase{1, false, flange_creation::align_outside},
                                           SideCase{0, false, flange_creation::align_outside},
                                           SideCase{1, true, flange_creation::align_zero},
                                           SideCase{0, true, flange_creation::align_zero},
                                           SideCase{1, false, flange_creation::align_zero}),
                         side_case_name);

std::string saved_file_text(const char* name)
{
    std::ifstream in(std::filesystem::path(KORVANE_TOOLS_DATA_DIR) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A model saved before the mend: a 100 x 50 x 2 plate with a 90 degree
// flange 30 long on its back edge (relief "None", align "Outside", the
// length measured to the outer face, so the plane is on the back side) and
// a round punch of 10 on the flange's plane. Opened and regenerated it saves
// the text it was read with, bodies and placements alike: its plane stays
// where it was saved, a thickness beyond the flange's outer face (y 48 to
// 50), and the hole is where it was cut.
TEST(FlangePlaneSavedBefore, OpensWithItsPlanesWhereTheyWereAndItsPartsUnchanged)
{
    tool_harness::ToolHarness harness;
    register_punch_feature_classes();
    const std::string saved = saved_file_text("flange_with_punch_saved_before_plane_mend.sat");
    ASSERT_FALSE(saved.empty());
    smpart_manager* root = nullptr;
    const outcome opened = api_open_model_text(saved, root);
    ASSERT_TRUE(opened.ok()) << opened.message();
    ASSERT_NE(root, nullptr);
    smpart* part = root->get_FirstSMPart();
    ASSERT_NE(part, nullptr);
    const std::string read = model_test::save_text_undated(root);

    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_EQ(model_test::save_text_undated(root), read);

    sketch_plane* plane = nullptr;
    sketch_feature* flange = nullptr;
    punch_feature_circular* punch = nullptr;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        if (is_sketch_plane(f))
            plane = static_cast<sketch_plane*>(f);
        else if (auto* sketch = dynamic_cast<sketch_feature*>(f))
            flange = sketch;
        else if (auto* p = dynamic_cast<punch_feature_circular*>(f))
            punch = p;
    }
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(flange, nullptr);
    ASSERT_NE(punch, nullptr);
    EXPECT_FALSE(plane->is_PlacedOnSheetFace());
    EXPECT_FALSE(plane->get_FrontSide());
    const Span faces = span_along(flange->get_FlatObject()->get_Body3D(), SPAvector(0, 1, 0));
    EXPECT_NEAR(faces.low, 48.0, 1e-9);
    EXPECT_NEAR(faces.high, 50.0, 1e-9);
    EXPECT_NEAR(plane->get_Origin().y(), 52.0, 1e-9);
    const SPAposition cut = punch->get_CenterPosition() * flange->get_FlatObject()->get_ReferenceToModelTransf();
    EXPECT_NEAR(cut.x(), 20.0, 1e-9);
    EXPECT_NEAR(cut.z(), 14.0, 1e-9);
}

}  // namespace
