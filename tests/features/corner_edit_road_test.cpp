// Editing corner features after they were made: a selection, "Edit" or a
// widget press shows the feature in its panel, a feature leaving the part
// leaves the panel; with the dimension switch on the corners place their
// dimensions, held here to the closed forms of a 100 x 60 plate; and a
// reference to a fillet's arc names the fillet as its feature.

#include "corner_test_support.h"
#include "features/chamfer_attributes.h"
#include "features/chamfer_feature.h"
#include "features/fillet_attributes.h"
#include "features/fillet_feature.h"
#include "flange_bend_test_support.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/model_queries.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/ops/listing.h"
#include "model/neighbours/panels_neighbour.h"
#include "platform/services/neighbour_slot.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr double width = 100.0;
constexpr double depth = 60.0;
const std::pair<double, double> plate_corners[4] = {{0.0, 0.0}, {width, 0.0}, {width, depth}, {0.0, depth}};

// The panels as the main frame keeps them: what each was handed, and which
// was shown last.
struct RecordingPanels : PanelsNeighbour {
    ENTITY* held[16] = {};
    int shown = 0;
    bool show_feature_panel(int panel, ENTITY* feature) override
    {
        held[panel] = feature;
        shown = panel;
        return true;
    }
    void set_panel_feature(int panel, ENTITY* feature) override { held[panel] = feature; }
};

// The feature kinds the layers above answer: the fillet's mark on an arc,
// the chamfer's on its cut.
struct FilletMarks : FeatureKindsNeighbour {
    bool is_fillet_feature(const ENTITY* e) override { return ::is_fillet_feature(e); }
    ENTITY* feature_of_edge_attribute(const ENTITY* edge) override
    {
        if (const fillet_attribute* mark = find_fillet_attribute(edge))
            return mark->get_FilletFeature();
        const chamfer_attribute* cut = find_chamfer_attribute(edge);
        return cut != nullptr && cut->get_ChamferData() != nullptr ? cut->get_ChamferData()->entity() : nullptr;
    }
};

class CornerEditRoad : public corner_test::CornerPartTest {
protected:
    void SetUp() override
    {
        corner_test::CornerPartTest::SetUp();
        plate = flange_test::make_plate(part, width, depth);
    }

    template <class Corner>
    void add_all_corners(Corner* made)
    {
        for (const auto& [x, y] : plate_corners)
            EXPECT_NE(made->add_Corner(flange_test::reference_at(plate->get_FlatObject(), x, y)), nullptr);
        regenerate();
    }
    fillet_feature* make_fillet(double radius)
    {
        fillet_feature* made = nullptr;
        EXPECT_TRUE(api_qvl_create_fillet_feature(part, radius, &made).ok());
        add_all_corners(made);
        return made;
    }
    chamfer_feature* make_chamfer(double d1, double d2)
    {
        chamfer_feature* made = nullptr;
        EXPECT_TRUE(api_qvl_create_chamfer_feature(part, d1, d2, &made).ok());
        made->set_ChamferMode(chamfer_feature::two_distances);
        add_all_corners(made);
        return made;
    }

    static double length(const FeatureDimension& d) { return (d.to - d.from).len(); }

    flat_feature* plate = nullptr;
    RecordingPanels panels;
    ScopedNeighbour<PanelsNeighbour> panels_installed{&panels};
};

// One road for both kinds: select, edit, press and release reach the
// feature's own panel; a suppressed feature is not edited; detach and erase
// take it out of the panel, attach puts it back.
TEST_F(CornerEditRoad, SelectingEditingAndWidgetsShowTheFeatureInItsOwnPanel)
{
    for (const int panel : {fillet_feature::panel_index, chamfer_feature::panel_index}) {
        feature* made = panel == fillet_feature::panel_index ? static_cast<feature*>(make_fillet(5.0))
                                                             : static_cast<feature*>(make_chamfer(2.0, 2.0));
        panels = {};
        EXPECT_TRUE(made->on_display_object_select(nullptr, nullptr));
        EXPECT_EQ(panels.shown, panel);
        EXPECT_EQ(panels.held[panel], made);

        panels = {};
        EXPECT_FALSE(made->on_display_object_activate(nullptr, nullptr));
        EXPECT_EQ(panels.held[panel], made) << "a double click edits";
        panels = {};
        EXPECT_FALSE(made->on_widget_press(nullptr, nullptr));
        EXPECT_EQ(panels.shown, panel);
        panels = {};
        EXPECT_FALSE(made->on_widget_release(nullptr, nullptr));
        EXPECT_EQ(panels.held[panel], made);
        EXPECT_EQ(panels.shown, 0) << "a release does not bring the panel forward";

        panels = {};
        made->set_SuppressedBit(true);
        EXPECT_FALSE(made->edit(1));
        EXPECT_EQ(panels.held[panel], nullptr) << "a suppressed feature is not edited";
        made->set_SuppressedBit(false);

        panels.held[panel] = made;
        made->detach();
        EXPECT_EQ(panels.held[panel], nullptr) << "detached, it leaves the panel";
        made->attach(nullptr, 0);
        EXPECT_EQ(panels.held[panel], made) << "attached again, it comes back";
        made->erase();
        EXPECT_EQ(panels.held[panel], nullptr) << "erased, it leaves the panel";
        regenerate();
    }
}

// R 5 on all four corners: each corner's two radius dimensions run from the
// arc's centre, r in from both sides of the corner, to its tangent points,
// r from it; none shows while the switch is off.
TEST_F(CornerEditRoad, TheRadiusDimensionsRunFromEachArcsCentreToItsTangentPoints)
{
    const double r = 5.0;
    fillet_feature* fillet = make_fillet(r);
    (void)fillet->set_ShowDisplayObjects(true);
    fillet->update_display();
    EXPECT_EQ(fillet->get_DimensionRows().placed_count(), 8);
    bool taken = false;
    ASSERT_TRUE(fillet->set_BooleanParameter(fillet_feature::dimension_display_id, true, taken, 0));
    EXPECT_TRUE(fillet->get_DimensionRows().shown());

    const FeatureDimensionRows& rows = fillet->get_DimensionRows();
    std::vector<SPAposition> centres;
    for (int copy = 0; copy < 8; ++copy) {
        const FeatureDimension* d = rows.find(FeatureDimensionRows::model_view, fillet_feature::radius_id, copy);
        ASSERT_NE(d, nullptr) << copy;
        EXPECT_TRUE(d->placed);
        EXPECT_NEAR(length(*d), r, 1e-9) << copy;
        centres.push_back(d->from);
    }
    for (const auto& [x, y] : plate_corners) {
        const SPAposition centre(x == 0.0 ? r : x - r, y == 0.0 ? r : y - r, 0.0);
        int found = 0;
        for (const SPAposition& c : centres)
            found += std::hypot(c.x() - centre.x(), c.y() - centre.y()) < 1e-9 ? 1 : 0;
        EXPECT_EQ(found, 2) << "both dimensions of the corner " << x << ", " << y;
    }

    fillet->set_DimensionDisplay(false);
    EXPECT_FALSE(fillet->get_DimensionRows().shown());
}

// 3 x 1.5 on all four corners, both distances driving: distance 1 and 2
// measure 3 and 1.5 from the corner along its edges in the flat and in the
// model; the angle is shown as derived; six dimensions a corner.
TEST_F(CornerEditRoad, TheChamferDimensionsMeasureBothDistancesAndShowTheDerivedAngle)
{
    chamfer_feature* chamfer = make_chamfer(3.0, 1.5);
    (void)chamfer->set_ShowDisplayObjects(true);
    chamfer->set_DimensionDisplay(true);
    chamfer->update_display();
    const FeatureDimensionRows& rows = chamfer->get_DimensionRows();
    EXPECT_EQ(rows.placed_count(), 4 * 6);
    EXPECT_TRUE(rows.shown());
    for (int copy = 0; copy < 4; ++copy)
        for (const int view : {FeatureDimensionRows::flat_pattern_view, FeatureDimensionRows::model_view}) {
            const FeatureDimension* d1 = rows.find(view, chamfer_feature::distance1_id, copy);
            const FeatureDimension* d2 = rows.find(view, chamfer_feature::distance2_id, copy);
            const FeatureDimension* angle = rows.find(view, chamfer_feature::angle_id, copy);
            ASSERT_TRUE(d1 != nullptr && d2 != nullptr && angle != nullptr) << copy;
            EXPECT_NEAR(length(*d1), 3.0, 1e-9);
            EXPECT_NEAR(length(*d2), 1.5, 1e-9);
            EXPECT_FALSE(d1->derived);
            EXPECT_FALSE(d2->derived);
            EXPECT_TRUE(angle->angular);
            EXPECT_TRUE(angle->derived) << "both distances drive: the angle is derived";
        }
}

// An arc a fillet made names the fillet as its feature; a straight edge of
// the plate names the plate.
TEST_F(CornerEditRoad, AReferenceToAFilletsArcNamesTheFillet)
{
    FilletMarks marks;
    ScopedNeighbour<FeatureKindsNeighbour> marks_installed{&marks};
    fillet_feature* fillet = make_fillet(5.0);
    for (ATTRIB_FILLETDATA* c = find_ATTRIB_FILLETDATA(fillet); c != nullptr; c = find_next_ATTRIB_FILLETDATA(c)) {
        ASSERT_TRUE(c->get_ArcEdgeReference().is_set());
        EXPECT_EQ(c->get_ArcEdgeReference().get_Feature(), fillet);
    }
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(plate->get_FlatObject()->get_Body2D(), edges).ok());
    int straight = 0;
    for (ENTITY* e : edges) {
        if (find_fillet_attribute(e) != nullptr)
            continue;
        const edgemap* map = find_edgemap(e);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->get_EdgeReference().get_Feature(), plate);
        ++straight;
    }
    EXPECT_EQ(straight, 4);
}

// A pick on the plate's solid: the arc (cut) of a corner on either sheet
// face and the corner's side face lead to the corner feature; the straight
// sides and the edges across the thickness lead to the plate, and each
// shortened side keeps its map to the outline edge.
TEST_F(CornerEditRoad, APickOnTheSolidsCornerSelectsTheCornerFeature)
{
    FilletMarks marks;
    ScopedNeighbour<FeatureKindsNeighbour> marks_installed{&marks};
    for (const bool fillet : {true, false}) {
        feature* made =
            fillet ? static_cast<feature*>(make_fillet(5.0)) : static_cast<feature*>(make_chamfer(3.0, 1.5));
        BODY* solid = plate->get_FlatObject()->get_Body3D();
        ASSERT_NE(solid, nullptr);
        ENTITY_LIST edges, faces;
        ASSERT_TRUE(api_get_edges(solid, edges).ok());
        ASSERT_TRUE(api_get_faces(solid, faces).ok());
        int corner_edges = 0;
        for (ENTITY* e : edges) {
            ENTITY* picked = find_picked_feature(e);
            const SPAposition a = static_cast<EDGE*>(e)->start()->position();
            const SPAposition b = static_cast<EDGE*>(e)->end()->position();
            // A side of the plate runs along x or y; an edge across the
            // thickness has its ends one above the other.
            const bool along_side = std::fabs(a.x() - b.x()) < 1e-9 || std::fabs(a.y() - b.y()) < 1e-9;
            if (along_side) {
                EXPECT_EQ(picked, plate) << a.x() << ", " << a.y() << " to " << b.x() << ", " << b.y();
                // A side that corners now end on both of its ends still
                // names its outline edge (the corner tools pick sides).
                if (std::fabs(a.z() - b.z()) < 1e-9) {
                    EXPECT_NE(find_edgemap(e), nullptr) << a.x() << ", " << a.y() << " to " << b.x() << ", " << b.y();
                }
                continue;
            }
            EXPECT_EQ(picked, made) << (fillet ? "arc " : "cut ") << a.x() << ", " << a.y() << ", " << a.z();
            ++corner_edges;
        }
        EXPECT_EQ(corner_edges, 8) << "four corners on both sheet faces";
        int corner_faces = 0;
        for (ENTITY* f : faces) {
            if (find_picked_feature(f) == made)
                ++corner_faces;
        }
        EXPECT_EQ(corner_faces, 4) << "the side face of each corner";
        made->erase();
        regenerate();
    }
}

}  // namespace
