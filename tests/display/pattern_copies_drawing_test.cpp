// A punch's display object draws the copies its suppressed pattern holds:
// a circle of 10 at (20, 30) on a 100 x 100 x 2 plate, repeated by a
// rectangular pattern whose copies' outlines are handed to it as the
// suppressed pattern keeps them.

#include <cmath>

#include "display/pattern_owner_source.h"
#include "display/punch_display_object.h"
#include "display/punch_owner_source.h"
#include "display_test_support.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/instance_preview.h"
#include "features/pattern_create_operations.h"
#include "features/pattern_source_frames.h"
#include "features/rectangular_array_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_pattern_frames.h"
#include "root/model_test_support.h"
#include "sketch/snap_point_kinds.h"

using namespace display_test;

namespace {

// Drives a punch's display object from a real model and checks the outlines it records for the
// pattern's copies. SetUp builds plate, punch and pattern in that order, since each one refers to
// the one before, then binds a display object to the punch. The test draws through that object,
// first with the pattern suppressed and then with it active. A separate test fills an
// InstancePreview by hand and reads it back through PatternReader, so slot layout is checked
// without a model.
class PatternCopiesDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_punch_feature_classes();
        // Installed before the punch and pattern are made. The slot keeps a pointer to a fixture
        // member, so TearDown has to clear it before the fixture is destroyed.
        NeighbourSlot<PatternSourceFrames>::install(&pattern_frames);
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        const SPAposition corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
        std::vector<EDGE*> edges;
        for (int i = 0; i < 4; ++i) {
            EDGE* e = nullptr;
            // The modulo closes the loop: edge 3 runs from (0, 100) back to corner 0.
            ASSERT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], e).ok());
            edges.push_back(e);
        }
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(edges).ok());
        // The corner lookup below searches the plate's flat object for a vertex at (0, 0, 0), so
        // the plate is built and regenerated first.
        ASSERT_FALSE(regenerate_part(part).status.is_error());

        ASSERT_TRUE(api_qvl_create_punch_feature_circular(part, &punch).ok());
        double taken = 0.0;
        // The 10 set here shows up as radius 5 in the distance checks of the test.
        punch->set_DoubleParameter(static_cast<ParameterId>(20), 10.0, taken, 0);
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
        ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
        // Measured from the corner (0, 0) set just above, so the circle's centre lands at (20,
        // 30). The outline is computed after size, origin and distances are all in place.
        punch->set_Distances(20.0, 30.0);
        ASSERT_TRUE(punch->update_Outline().ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());

        ENTITY_LIST sources;
        sources.add(punch);
        // Three instances along the first direction, 30 apart, and one along the second. The punch
        // itself is the first, so the copies stand at x = 20 + 30 = 50 and 20 + 60 = 80.
        ASSERT_TRUE(
            api_qvl_create_rectangular_array_feature(part, sources, 3, 1, 30.0, 0.0, 0.0, 90.0, false, false, &pattern)
                .ok());
        object = create<EntityDisplayObject>(CLSID_qvl_punch);
        drawn = object.query<IVMDisplayObject>();
        object->set_Visible(true);
        object->set_Entity(punch);
    }
    void TearDown() override
    {
        // The display object lets go of the punch while the model still exists; only then is the
        // slot emptied.
        object->set_Entity(nullptr);
        NeighbourSlot<PatternSourceFrames>::install(nullptr);
    }

    static std::vector<vm_recorded_primitive> polylines(const std::vector<vm_recorded_primitive>& all)
    {
        std::vector<vm_recorded_primitive> lines;
        for (const auto& p : all)
            if (p.kind == vm_primitive_kind::polyline)
                lines.push_back(p);
        return lines;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    punch_feature_circular* punch = nullptr;
    rectangular_array_feature* pattern = nullptr;
    std::unique_ptr<model_test::active_root> active;
    PunchPatternFrames pattern_frames;
    InterfacePtr<EntityDisplayObject> object;
    InterfacePtr<IVMDisplayObject> drawn;
};

TEST_F(PatternCopiesDrawing, ASuppressedPatternsCopiesAreDrawnBesideThePunch)
{
    fixed_options options;
    pattern->set_Suppressed(true);
    // Two and not three, because the preview leaves out the source punch. Drawing the copies
    // depends on this count.
    ASSERT_EQ(pattern->get_Preview().get_InstanceCount(), 2);

    // Flat pattern: the punch's circle about (20, 30), then the copies about
    // (50, 30) and (80, 30); a suppressed punch shows no marker.
    const auto flat = polylines(draw(drawn.get(), flat_filter().get()));
    ASSERT_EQ(flat.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_EQ(flat[k].points.size(), 24u) << k;
        // The expected centre moves 30 along x per outline: for k = 2 it is 20 + 60 = 80.
        for (const vm_vec3& p : flat[k].points)
            EXPECT_NEAR(std::hypot(p.x - (20.0 + 30.0 * static_cast<double>(k)), p.y - 30.0), 5.0, 1e-9) << k;
    }
    // Model: the punch's two rows, then each copy's two rows.
    const auto model = polylines(draw(drawn.get(), model_filter().get()));
    ASSERT_EQ(model.size(), 6u);
    // Entries 0 and 1 are the punch's own rows, so entry 2 starts the first copy. Its first point
    // lies on the circle's +x side, at 50 + 5.
    EXPECT_NEAR(model[2].points[0].x, 55.0, 1e-9);
    EXPECT_NEAR(model[2].points[0].y, 30.0, 1e-9);
    EXPECT_NEAR(model[4].points[0].x, 85.0, 1e-9);

    // Unsuppressed, the pattern's copies are real and it lets its preview
    // go: only the punch is drawn, and the punch reads no pattern.
    pattern->set_Suppressed(false);
    // One outline and two rings also make 3, the same count as in the suppressed case, so the
    // empty pattern list checked below is what tells the two apart.
    EXPECT_EQ(polylines(draw(drawn.get(), flat_filter().get())).size(), 3u) << "the punch and its marker rings";
    display::PunchReaders readers;
    const display::PunchSource* source = display::punch_source(punch, readers);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->patterns().empty());
}

TEST(PatternReaderBounds, TheReaderTakesEverySlotAndHoldsThePointsToABlock)
{
    // Two slots, the second placed 10 along x; the first holds no copy and
    // stays collapsed at the origin.
    PatternSourceOutline outline;
    // Filled to capacity so that the last point of a slot, index 24, is also checked.
    outline.count = PatternSourceOutline::capacity;
    for (int k = 0; k < outline.count; ++k) {
        const auto at = static_cast<std::size_t>(k);
        // Each point's x equals its index, which makes a shifted or dropped point visible in the
        // checks below.
        outline.lower[at] = SPAposition(k, 0, 0);
        outline.upper[at] = SPAposition(k, 0, 2);
        outline.flat[at] = SPAposition(k, 1, 0);
    }
    InstancePreview preview;
    // The single placement names slot 1, so slot 0 gets no points.
    preview.fill(outline, 2, {{1, translate_transf(SPAvector(10, 0, 0)), translate_transf(SPAvector(10, 0, 0))}});
    const display::PatternReader reader(true, preview);
    // Slots are counted whether or not a copy was placed in them.
    EXPECT_EQ(reader.copy_count(), 2);
    EXPECT_EQ(reader.points_per_outline(), display::punch_outline_capacity);
    ASSERT_EQ(reader.flat().size(), 2u * InstancePreview::points_per_instance);
    // Slots are 25 positions long, so index 49 is point 24 of slot 1: x = 24 + 10 = 34. Its z of 2
    // comes from the upper row, while the bottom row keeps z = 0.
    EXPECT_NEAR(reader.model_top()[49].x, 34.0, 1e-12);
    EXPECT_NEAR(reader.model_top()[49].z, 2.0, 1e-12);
    EXPECT_NEAR(reader.model_bottom()[49].z, 0.0, 1e-12);
    EXPECT_NEAR(reader.flat()[25].y, 1.0, 1e-12);
    // Last point of the empty slot 0. Had the outline been copied there, x would be 24.
    EXPECT_NEAR(reader.flat()[24].x, 0.0, 1e-12);
}

}  // namespace
