// The unfold service as the unfold sheet drives it: pick a face, run,
// build, undo and redo, on kernel-made sheet parts.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "features/bend_feature.h"
#include "features/flat_feature.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "sheet_metal_parts.h"
#include "unfold_workflow/unfold_service.h"
#include "unfold_workflow_test_support.h"

namespace {

using namespace unfold_workflow;

constexpr double pi = std::numbers::pi;

// What a built part is made of.
struct PartSummary {
    int plates = 0;
    int cuts = 0;
    int bends = 0;
    int bend_lines = 0;
    int solids = 0;       // plates and bends with their 3D body
    double length = 0.0;  // the longer side of the plates' outline box
    double width = 0.0;   // the shorter side
    std::vector<double> hole_diameters;
};

// Follows the part's feature chain and sorts each object it meets into bend, plate or cut. Each
// object is cast to flat_object unchecked, and part must not be null.
PartSummary summarize(const smpart* part)
{
    PartSummary s;
    SPAbox box;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects) {
            auto* flat = static_cast<flat_object*>(o);
            s.bend_lines += flat->get_BendLines().count();
            const SPAbox outline = flat->get_OutlineBox();
            if (flat->get_Body3D() != nullptr)
                ++s.solids;
            if (is_bend_object(flat)) {
                ++s.bends;
                // Bends and plates widen the common box; cuts leave it alone, so a hole cannot
                // change length or width.
                box = box | outline;
            } else if (flat->get_Operation()) {
                ++s.plates;
                box = box | outline;
            } else {
                ++s.cuts;
                // A cut's diameter is read as the x extent of its outline box, which holds for
                // round holes.
                s.hole_diameters.push_back(outline.high().x() - outline.low().x());
            }
        }
    }
    const double dx = box.high().x() - box.low().x();
    const double dy = box.high().y() - box.low().y();
    // Taking the longer side as length keeps the figures the same whichever axis the flat part
    // lies along.
    s.length = std::max(dx, dy);
    s.width = std::min(dx, dy);
    // Sorted so that a test can compare diameters by index, whatever order the features come in.
    std::sort(s.hole_diameters.begin(), s.hole_diameters.end());
    return s;
}

class UnfoldServiceRun : public UnfoldWorkflowTest {
protected:
    // Frees the body also when an assertion ends a test early. A test that deletes the body itself
    // must null the pointer, or it is deleted twice here.
    ~UnfoldServiceRun() override
    {
        if (part.body != nullptr)
            api_delent(part.body);
    }
    // Overwrites part, so an earlier body has to be deleted first. The assertion leaves just this
    // method, hence the ASSERT_NO_FATAL_FAILURE around the call.
    void make(const SheetPartShape& shape)
    {
        part = make_sheet_part(shape);
        ASSERT_NE(part.body, nullptr);
    }
    FACE* first_leg() { return face_at(part.body, part.left_skin_probes.front()); }

    SheetPart part;
    UnfoldService service;
};

TEST_F(UnfoldServiceRun, TheBentPlateUnfoldsIntoANewPartWithItsBendAndHoles)
{
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        use_constant_k_factor(percent);
        ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
        const FaceAnalysis analysis = service.PickFace(first_leg());
        ASSERT_TRUE(analysis.used) << analysis.message;
        EXPECT_EQ(analysis.structure, UnfoldStructure::automatic);
        EXPECT_TRUE(analysis.analysed);
        EXPECT_EQ(analysis.face_kind, face_kind_plane);
        EXPECT_EQ(analysis.face_kind_name, "Plane Surface");
        EXPECT_NEAR(analysis.thickness, 2.0, 1e-9);
        EXPECT_GT(analysis.reference_edge_count, 0);
        EXPECT_EQ(analysis.message, "");

        const UnfoldBuildResult built = service.Unfold();
        ASSERT_NE(built.part, nullptr) << built.error;
        const double k = percent / 100.0;
        const PartSummary s = summarize(built.part);
        EXPECT_EQ(s.plates, 2);
        EXPECT_EQ(s.bends, 1);
        EXPECT_EQ(s.bend_lines, 1);
        EXPECT_EQ(s.solids, 3);
        // The bend adds a quarter circle of radius 3 + k to the 80 of flat length: about 86.283 at
        // 100 percent and 85.498 at 50 percent.
        EXPECT_NEAR(s.length, 80.0 + (3.0 + k * 2.0 / 2.0) * pi / 2.0, 1e-6);
        EXPECT_NEAR(s.width, 40.0, 1e-6);
        // Fatal on a wrong count, because the next lines index the vector.
        ASSERT_EQ(s.cuts, 3);
        EXPECT_NEAR(s.hole_diameters[0], 5.0, 1e-6);
        EXPECT_NEAR(s.hole_diameters[1], 5.0, 1e-6);
        EXPECT_NEAR(s.hole_diameters[2], 8.0, 1e-6);
        EXPECT_NEAR(built.part->get_Thickness(), 2.0, 1e-9);
        api_delent(part.body);
        part.body = nullptr;
    }
}

}  // namespace
