// Patterns of a newer punch whose kind keeps its outline's material (a
// ball imprint Ø20): every copy cuts the hole out of the 200 x 200 plate
// and lays the punch's own region, a disc of radius 10, at the copied
// place, so that the flat pattern stays whole. Six on a full circle about
// the measure origin at the plate's centre, from the punch at (50, 0), lay
// discs at 50·(cos 60k, sin 60k); a 3 x 2 grid of 30 by 20 from the punch
// at C = (−50, −50) lays them at C + (30i, 20j).

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/pattern_create_operations.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/neighbour_slot.h"
#include "punch/active_punch_tool_library.h"
#include "punch/formed_punch_bodies_of_forms.h"
#include "punch/punch_feature_ball_imprint.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_pattern_frames.h"
#include "punch/punch_tool_library.h"
#include "root/model_test_support.h"
#include "sketch/snap_point_kinds.h"
#include "united_sheet_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using flat_pattern_measure::united_sheet_area;

using Points = std::vector<std::pair<double, double>>;

constexpr double disc_radius = 10.0;

// The part's flat pattern keeps a punch's region when the kind says so.
class PunchKinds : public FeatureKindsNeighbour {
public:
    bool is_punch_feature_kind(const ENTITY* e) override { return is_punch_feature_ver2(e); }
};

class OneLibrary : public punch::ActivePunchToolLibrary {
public:
    punch::punch_tool_library* get_punch_tool_library() override { return &library; }
    punch::punch_tool_library library;
};

class FormedPunchPatternTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_punch_feature_classes();
        NeighbourSlot<PatternSourceFrames>::install(&pattern_frames);
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
        flat_feature* plate = nullptr;
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(-100, -100, 100, 100)).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
    }
    void TearDown() override { NeighbourSlot<PatternSourceFrames>::install(nullptr); }

    // A ball imprint Ø20 measured from the plate's centre, its outline built.
    punch_feature_ball_imprint* imprint_at(double d1, double d2)
    {
        punch_feature_ball_imprint* punch = nullptr;
        EXPECT_TRUE(api_qvl_create_punch_feature_ball_imprint(part, &punch).ok());
        if (punch == nullptr)
            return nullptr;
        double taken = 0.0;
        punch->set_DoubleParameter(static_cast<ParameterId>(20), 2.0 * disc_radius, taken, 0);
        EXPECT_TRUE(
            punch->set_MeasureOriginSnapPoint(new snap_point_position(punch, punch, true, SPAposition(0.0, 0.0, 0.0))));
        punch->set_Distances(d1, d2);
        const outcome outlined = punch->update_Outline();
        EXPECT_TRUE(outlined.ok()) << outlined.message();
        return punch;
    }

    static void regenerate(smpart* p)
    {
        const RegenerationResult r = regenerate_part(p);
        EXPECT_FALSE(r.status.is_error());
        for (const std::string& m : r.messages)
            ADD_FAILURE() << m;
    }

    // Each of the pattern's 2D bodies is a disc of radius 10 about one of
    // the wanted centres, and every centre has one. A turned copy's box is
    // the turned box of the disc (wider than 20), so its size is checked
    // only for copies that are not turned.
    static void expect_discs_at(const reference_feature& pattern, Points wanted, bool turned)
    {
        ASSERT_EQ(pattern.get_Bodies2D().size(), wanted.size());
        for (ENTITY* e : pattern.get_Bodies2D()) {
            // The box as placed: the copy's transform applied.
            ENTITY_LIST listed;
            listed.add(e);
            SPAposition low;
            SPAposition high;
            ASSERT_TRUE(api_get_entity_box(listed, low, high).ok());
            const double x = 0.5 * (low.x() + high.x());
            const double y = 0.5 * (low.y() + high.y());
            if (!turned) {
                EXPECT_NEAR(high.x() - low.x(), 2.0 * disc_radius, 1e-6);
                EXPECT_NEAR(high.y() - low.y(), 2.0 * disc_radius, 1e-6);
            }
            EXPECT_NEAR(low.z(), 0.0, 1e-9);
            EXPECT_NEAR(high.z(), 0.0, 1e-9);
            double area = 0.0;
            double accuracy = 0.0;
            EXPECT_TRUE(api_ent_area(e, 1e-9, area, accuracy).ok());
            EXPECT_NEAR(area, std::numbers::pi * disc_radius * disc_radius, 1e-6);
            const auto found = std::find_if(wanted.begin(), wanted.end(), [&](const std::pair<double, double>& c) {
                return std::hypot(c.first - x, c.second - y) < 1e-6;
            });
            EXPECT_NE(found, wanted.end()) << "a disc about " << x << ", " << y;
            if (found != wanted.end())
                wanted.erase(found);
        }
        EXPECT_TRUE(wanted.empty());
    }

    PunchKinds kinds;
    ScopedNeighbour<FeatureKindsNeighbour> kinds_installed{&kinds};
    OneLibrary library;
    ScopedNeighbour<punch::ActivePunchToolLibrary> installed{&library};
    punch::FormBuilderBodies forms;
    ScopedNeighbour<punch::FormedPunchBodies> forms_installed{&forms};
    PunchPatternFrames pattern_frames;
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(FormedPunchPatternTest, ACircularPatternLaysThePunchsRegionAtEveryCopy)
{
    punch_feature_ball_imprint* punch = imprint_at(50.0, 0.0);
    ASSERT_NE(punch, nullptr);
    regenerate(part);
    ENTITY_LIST sources;
    sources.add(punch);
    polar_array_feature* pattern = nullptr;
    ASSERT_TRUE(
        api_qvl_create_polar_array_feature(part, sources, false, 1, 6, 0.0, true, 0.0, 360.0, true, false, &pattern)
            .ok());
    regenerate(part);
    Points copies;
    for (int k = 1; k < 6; ++k) {
        const double a = 60.0 * k * std::numbers::pi / 180.0;
        copies.emplace_back(50.0 * std::cos(a), 50.0 * std::sin(a));
    }
    expect_discs_at(*pattern, copies, true);
    // Six holes cut and six regions laid: the flat pattern is whole.
    EXPECT_NEAR(united_sheet_area(part), 40000.0, 1e-6);
}

TEST_F(FormedPunchPatternTest, ARectangularPatternLaysThePunchsRegionAtEveryStep)
{
    punch_feature_ball_imprint* punch = imprint_at(-50.0, -50.0);
    ASSERT_NE(punch, nullptr);
    regenerate(part);
    ENTITY_LIST sources;
    sources.add(punch);
    rectangular_array_feature* grid = nullptr;
    ASSERT_TRUE(
        api_qvl_create_rectangular_array_feature(part, sources, 3, 2, 30.0, 20.0, 0.0, 90.0, false, false, &grid).ok());
    regenerate(part);
    Points copies;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            if (i != 0 || j != 0)
                copies.emplace_back(-50.0 + 30.0 * i, -50.0 + 20.0 * j);
    expect_discs_at(*grid, copies, false);
    EXPECT_NEAR(united_sheet_area(part), 40000.0, 1e-6);
    // Moving the punch moves every laid region with it.
    punch->set_Distances(-40.0, -50.0);
    regenerate(part);
    for (auto& c : copies)
        c.first += 10.0;
    expect_discs_at(*grid, copies, false);
}

}  // namespace
