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
#include "features/pattern_create_operations.h"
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
#include "root/model_test_support.h"
#include "sketch/snap_point_kinds.h"

using namespace display_test;

namespace {

class PatternCopiesDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_punch_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        const SPAposition corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
        std::vector<EDGE*> edges;
        for (int i = 0; i < 4; ++i) {
            EDGE* e = nullptr;
            ASSERT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], e).ok());
            edges.push_back(e);
        }
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(edges).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());

        ASSERT_TRUE(api_qvl_create_punch_feature_circular(part, &punch).ok());
        double taken = 0.0;
        punch->set_DoubleParameter(static_cast<ParameterId>(20), 10.0, taken, 0);
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
        ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
        punch->set_Distances(20.0, 30.0);
        ASSERT_TRUE(punch->update_Outline().ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());

        ENTITY_LIST sources;
        sources.add(punch);
        ASSERT_TRUE(
            api_qvl_create_rectangular_array_feature(part, sources, 3, 1, 30.0, 0.0, 0.0, 90.0, false, false, &pattern)
                .ok());
        object = create<EntityDisplayObject>(CLSID_qvl_punch);
        drawn = object.query<IVMDisplayObject>();
        object->set_Visible(true);
        object->set_Entity(punch);
    }
    void TearDown() override { object->set_Entity(nullptr); }

    // The copies at +30 and +60 along x: each copy's block of 25 holds the
    // punch's 24 outline points moved along, in both model rows and flat.
    PatternPreview copies_of_punch() const
    {
        PatternPreview preview;
        preview.instance_count = 2;
        preview.point_count = punch->get_PointCount();
        const std::size_t size = 2 * PatternPreview::block_points;
        preview.model_top.assign(size, SPAposition(0, 0, 0));
        preview.model_bottom.assign(size, SPAposition(0, 0, 0));
        preview.flat.assign(size, SPAposition(0, 0, 0));
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < preview.point_count; ++i) {
                const auto at = static_cast<std::size_t>(k * PatternPreview::block_points + i);
                const SPAvector shift(30.0 * (k + 1), 0.0, 0.0);
                const auto point = static_cast<std::size_t>(i);
                preview.model_top[at] = punch->get_PointArray(punch_feature_ver2::upper_outline)[point] + shift;
                preview.model_bottom[at] = punch->get_PointArray(punch_feature_ver2::lower_outline)[point] + shift;
                preview.flat[at] = punch->get_PointArray(punch_feature_ver2::flat_outline)[point] + shift;
            }
        return preview;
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
    InterfacePtr<EntityDisplayObject> object;
    InterfacePtr<IVMDisplayObject> drawn;
};

TEST_F(PatternCopiesDrawing, ASuppressedPatternsCopiesAreDrawnBesideThePunch)
{
    fixed_options options;
    pattern->set_Suppressed(true);
    pattern->set_CopyOutlines(copies_of_punch());

    // Flat pattern: the punch's circle about (20, 30), then the copies about
    // (50, 30) and (80, 30); a suppressed punch shows no marker.
    const auto flat = polylines(draw(drawn.get(), flat_filter().get()));
    ASSERT_EQ(flat.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_EQ(flat[k].points.size(), 24u) << k;
        for (const vm_vec3& p : flat[k].points)
            EXPECT_NEAR(std::hypot(p.x - (20.0 + 30.0 * static_cast<double>(k)), p.y - 30.0), 5.0, 1e-9) << k;
    }
    // Model: the punch's two rows, then each copy's two rows.
    const auto model = polylines(draw(drawn.get(), model_filter().get()));
    ASSERT_EQ(model.size(), 6u);
    EXPECT_NEAR(model[2].points[0].x, 55.0, 1e-9);
    EXPECT_NEAR(model[2].points[0].y, 30.0, 1e-9);
    EXPECT_NEAR(model[4].points[0].x, 85.0, 1e-9);

    // Unsuppressed, the pattern's copies are real: only the punch is drawn.
    pattern->set_Suppressed(false);
    EXPECT_EQ(polylines(draw(drawn.get(), flat_filter().get())).size(), 3u) << "the punch and its marker rings";
    display::PunchReaders readers;
    const display::PunchSource* source = display::punch_source(punch, readers);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->patterns().size(), 1u);
    EXPECT_FALSE(source->patterns().front()->suppressed());
    EXPECT_EQ(source->patterns().front()->copy_count(), 2);
}

TEST(PatternReaderBounds, ACountBeyondTheArraysIsHeldToWhatTheyHold)
{
    PatternPreview preview;
    preview.instance_count = 1000;
    preview.point_count = 99;
    preview.model_top.assign(2 * PatternPreview::block_points, SPAposition(1, 2, 3));
    preview.model_bottom.assign(3 * PatternPreview::block_points, SPAposition(1, 2, 3));
    preview.flat.assign(2 * PatternPreview::block_points + 7, SPAposition(1, 2, 3));
    const display::PatternReader reader(true, preview);
    EXPECT_EQ(reader.copy_count(), 2);
    EXPECT_EQ(reader.points_per_outline(), display::punch_outline_capacity);
    EXPECT_EQ(reader.flat().size(), 2u * PatternPreview::block_points);
    EXPECT_NEAR(reader.model_top()[49].z, 3.0, 1e-12);
}

}  // namespace
