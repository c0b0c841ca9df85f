// The bends of a part built from an unfold result: their strips are
// developed with the Compensation options' K-factor, and with the model
// asking the same options (as the shell makes it) each strip spans its bend
// zone exactly, so every bend is built from its profile as a plain ring.

#include <numbers>

#include "compensation/compensation_table.h"
#include "model/neighbours/compensation_neighbour.h"
#include "model/objects/bend_object.h"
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

constexpr double pi = std::numbers::pi;

// The model's K-factors from the Compensation options, as the shell gives them.
struct OptionsCompensation : CompensationNeighbour {
    bool k_factor(double thickness, double radius, double angle_radians, const std::string& material,
                  double& k) override
    {
        return compensation::k_factor_from_options(thickness, radius, angle_radians, material, k);
    }
};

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
constexpr double ring_volume = pi / 4.0 * (5.0 * 5.0 - 3.0 * 3.0) * 30.0;

TEST_F(BuiltBendSolids, WithTheOptionsCompensationEveryBendIsAPlainRingFromItsProfile)
{
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        use_constant_k_factor(percent);
        OptionsCompensation compensation;
        ScopedNeighbour<CompensationNeighbour> scope{&compensation};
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

// Without a compensation the model bends with the middle K-factor while the
// strip was developed with K = 1: the strip is longer than the zone and the
// kernel runs the rest on straight.
TEST_F(BuiltBendSolids, WithoutACompensationTheLongerStripKeepsAStraightRest)
{
    use_constant_k_factor(100);
    const std::vector<bend_object*> bends = unfold_staircase();
    ASSERT_EQ(bends.size(), 3u);
    const double rest = ((3.0 + 1.0) - (3.0 + 0.5)) * pi / 2.0;
    for (bend_object* bend : bends) {
        ASSERT_NE(bend->get_Body3D(), nullptr);
        EXPECT_FALSE(bend->is_SimpleBend());
        // The neutral layer at K = 0.5 keeps its length: the ring bent about
        // radius 3.5 plus the straight rest, 2 thick and 30 wide.
        EXPECT_NEAR(volume_of(bend->get_Body3D()), ring_volume + rest * 2.0 * 30.0, 1e-3);
    }
}

}  // namespace
