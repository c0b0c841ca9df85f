// The bends of a part built from an unfold result: their strips are
// developed with the Compensation options' K-factor, and the model asks the
// same options, so each strip spans its bend zone exactly and every bend is
// built from its profile as a plain ring.

#include <numbers>

#include "model/objects/bend_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "sheet_metal_parts.h"
#include "unfold_workflow/unfold_service.h"
#include "unfold_workflow_test_support.h"

namespace {

using namespace unfold_workflow;

class BuiltBendSolids : public UnfoldWorkflowTest {
protected:
    ~BuiltBendSolids() override { api_delent(part.body); }

    // The bend objects of the part built from the staircase's automatic unfold.
    std::vector<bend_object*> unfold_staircase()
    {
        part = make_sheet_part(staircase_shape(3));
        EXPECT_NE(part.body, nullptr);
        const FaceAnalysis analysis = service.PickFace(face_at(part.body, part.left_skin_probes.front()));
        EXPECT_TRUE(analysis.analysed) << analysis.message;
        const UnfoldBuildResult built = service.Unfold();
        EXPECT_NE(built.part, nullptr) << built.result.message();
        std::vector<bend_object*> bends;
        if (built.part != nullptr)
            for (ENTITY* e : built.part->get_FlatObjects())
                if (is_bend_object(e))
                    bends.push_back(static_cast<bend_object*>(e));
        return bends;
    }

    static double volume_of(BODY* body)
    {
        double volume = 0.0;
        EXPECT_TRUE(api_body_volume(body, volume).ok());
        return volume;
    }

    SheetPart part;
    UnfoldService service;
};

// Staircase bends: inner radius 3, sheet 2, width 30, 90 degrees.
constexpr double ring_volume = std::numbers::pi / 4.0 * (5.0 * 5.0 - 3.0 * 3.0) * 30.0;

TEST_F(BuiltBendSolids, WithTheOptionsCompensationEveryBendIsAPlainRingFromItsProfile)
{
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        use_constant_k_factor(percent);
        const std::vector<bend_object*> bends = unfold_staircase();
        ASSERT_EQ(bends.size(), 3u);
        for (bend_object* bend : bends) {
            ASSERT_NE(bend->get_Body3D(), nullptr);
            EXPECT_TRUE(bend->is_SimpleBend());
            EXPECT_NEAR(volume_of(bend->get_Body3D()), ring_volume, 1e-6);
            ENTITY_LIST faces;
            ASSERT_TRUE(api_get_faces(bend->get_Body3D(), faces).ok());
            EXPECT_EQ(faces.count(), 6);
        }
        api_delent(part.body);
        part.body = nullptr;
    }
}

// Bends that want the middle K-factor while their strips were developed
// with K = 1: each strip is longer than its zone and the kernel runs the
// rest on straight.
TEST_F(BuiltBendSolids, AWantedKFactorBelowTheStripsKeepsAStraightRest)
{
    use_constant_k_factor(100);
    const std::vector<bend_object*> bends = unfold_staircase();
    ASSERT_EQ(bends.size(), 3u);
    for (bend_object* bend : bends)
        bend->set_WantedKFactor(0.5);
    ASSERT_FALSE(regenerate_part(bends.front()->get_Part()).status.is_error());
    const double rest = ((3.0 + 1.0) - (3.0 + 0.5)) * std::numbers::pi / 2.0;
    for (bend_object* bend : bends) {
        ASSERT_NE(bend->get_Body3D(), nullptr);
        EXPECT_FALSE(bend->is_SimpleBend());
        // The neutral layer at K = 0.5 keeps its length: the ring bent about
        // radius 3.5 plus the straight rest, 2 thick and 30 wide.
        EXPECT_NEAR(volume_of(bend->get_Body3D()), ring_volume + rest * 2.0 * 30.0, 1e-3);
    }
}

}  // namespace
