// The parametric option of the unfold build: the survey of the flat
// pattern, the requests to the feature creator, the parametric part of a
// plate with and without holes, the plain part built instead with one
// message when a request is refused or the outline strays; and the option
// that lets a manual or closed start measure the thickness.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/design/feature.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/modeling/mass_props.h"
#include "model/part/smpart.h"
#include "options/options_unfolder.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
#include "punch/punch_feature.h"
#include "sketch/sketch_plane.h"
#include "sheet_metal_parts.h"
#include "unfold_workflow/parametric_build.h"
#include "unfold_workflow/parametric_features.h"
#include "unfold_workflow/unfold_service.h"
#include "flat_pattern_measure.h"
#include "unfold_workflow_test_support.h"

namespace {

using namespace unfold_workflow;
using flat_pattern_measure::FlatPattern;
using flat_pattern_measure::flat_pattern_of;
using flat_pattern_measure::same_positions;

// What the build made, feature by feature.
struct Made {
    // The tests compare this list whole, so both the kind and the order of the features count, not
    // just how many there are.
    std::vector<std::string> features;  // class names in list order
    int objects = 0;
    SPAbox box;
};

// Walks the part's feature list to its null end and asks each feature for its objects. The box is
// the union of their outline boxes, so it gives the extent of the whole pattern but cannot show a
// change of shape that stays within it; flat_area and flat_pattern_of serve for that.
Made made_of(const smpart* part)
{
    Made m;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        m.features.push_back(f->type_name());
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects) {
            ++m.objects;
            m.box = m.box | static_cast<flat_object*>(o)->get_OutlineBox();
        }
    }
    return m;
}

// Grants every request and keeps what it was asked; it makes nothing, or
// with build_plates the planes, sketches and flange bends (never punches).
class GrantingCreator : public ParametricFeatureCreator {
public:
    // This is the one request that notes the part, so parts grows in step with planes, and the
    // order string gets no letter for it. Without build_plates it reports success and leaves plane
    // as the caller passed it.
    outcome CreateSketchPlane(smpart* part, const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis,
                              ENTITY*& plane) override
    {
        parts.push_back(part);
        ++planes;
        return build_plates ? ParametricFeatureCreator::CreateSketchPlane(part, origin, axis, plane) : outcome();
    }
    // The request is noted before the refusal is decided, so a refused flange bend still counts in
    // flanges and order. The refusal also comes before build_plates, so with both flags set
    // nothing is built.
    outcome CreateFlangeBend(smpart* part, const FlangeBendRequest& request, feature*& made) override
    {
        flanges.push_back(request);
        order += 'F';
        if (refuse_flanges)
            return make_failure(KERN_NOT_AVAILABLE, "no flanges today");
        return build_plates ? ParametricFeatureCreator::CreateFlangeBend(part, request, made) : outcome();
    }
    outcome CreateSketchFeature(smpart* part, const SketchRequest& request, feature*& made) override
    {
        sketches.push_back(request);
        order += 'S';
        return build_plates ? ParametricFeatureCreator::CreateSketchFeature(part, request, made) : outcome();
    }
    // Reports success whatever build_plates says and never sets the feature pointer. With
    // build_plates on, a plate with holes therefore comes out complete but for its openings, which
    // is how the survey test reaches the comparison of outlines.
    outcome CreatePunchFeature(smpart*, const PunchRequest& request, feature*&) override
    {
        punches.push_back(request);
        order += 'P';
        return outcome();
    }

    bool refuse_flanges = false;
    bool build_plates = false;
    std::vector<smpart*> parts;
    int planes = 0;
    // One letter is added per call in the order of the calls across the three kinds, which the
    // separate vectors cannot show. A plate of two flats, one bend and three holes gives SFSPPP.
    std::string order;  // S sketch, F flange bend, P punch
    std::vector<FlangeBendRequest> flanges;
    std::vector<SketchRequest> sketches;
    std::vector<PunchRequest> punches;
};

// Puts a creator in the slot for the length of a scope. The slot hands back what it held before,
// and the destructor installs that again, so a test that returns early on a failed ASSERT still
// leaves the slot as it found it.
class ScopedCreator {
public:
    // The creator is not owned. It must outlive this object, so the tests declare the creator
    // first and the scope after it; locals are destroyed in reverse order.
    explicit ScopedCreator(ParametricFeatureCreator* creator)
        : previous_(NeighbourSlot<unfold_workflow::ParametricFeatureCreator>::install(creator))
    {}
    ~ScopedCreator() { NeighbourSlot<unfold_workflow::ParametricFeatureCreator>::install(previous_); }
    // A copy would install the previous creator a second time when it is destroyed, perhaps in the
    // middle of another scope, so copying is ruled out.
    ScopedCreator(const ScopedCreator&) = delete;
    ScopedCreator& operator=(const ScopedCreator&) = delete;

private:
    ParametricFeatureCreator* previous_;
};

// Shares one UnfoldService between the steps of a test: PickFace leaves its analysis in the
// service and Unfold builds from that, so the pick has to come first. The solids made for the
// picks are kept in bodies until the test ends.
class ParametricOption : public UnfoldWorkflowTest {
protected:
    ~ParametricOption() override
    {
        // A destructor's body runs before the members and the base are destroyed, so the solids
        // are deleted while the service and the base fixture still exist.
        for (BODY* b : bodies)
            api_delent(b);
    }
    // The option sits in a holder reached statically, not in the fixture, so each test that
    // unfolds sets it first and relies on no value left behind.
    static void set_parametric(bool on) { COptionsHolder::GetUnfolder().m_blnCreateParametricPart = on ? 1 : 0; }
    // Makes a new solid on every call, so a test can build the plain and the parametric part from
    // equal but separate plates. It uses EXPECT because ASSERT needs a function returning void;
    // the callers check the returned part themselves.
    UnfoldBuildResult unfold_bent_plate()
    {
        const SheetPart plate = make_sheet_part(bent_plate_shape());
        EXPECT_NE(plate.body, nullptr);
        bodies.push_back(plate.body);
        const FaceAnalysis analysis = service.PickFace(face_at(plate.body, plate.left_skin_probes.front()));
        EXPECT_TRUE(analysis.analysed) << analysis.message;
        return service.Unfold();
    }
    std::vector<services::RecordedMessage> boxes() { return messages_->message_boxes(); }

    // Every solid or sheet a test makes and does not delete itself must be added here, as the
    // destructor deletes just what this list holds.
    std::vector<BODY*> bodies;
    UnfoldService service;
};

TEST_F(ParametricOption, TheBentPlateWithItsHolesBuildsAParametricPartWithThePlainFlat)
{
    // The plain build comes first and serves as the yardstick: its area is checked against a
    // figure worked out by hand, and the parametric part is then compared with it.
    set_parametric(false);
    const UnfoldBuildResult plain = unfold_bent_plate();
    ASSERT_NE(plain.part, nullptr) << plain.result.message();
    EXPECT_EQ(plain.notice, "");
    const FlatPattern expected = flat_pattern_of(plain.part);
    // 40 x (80 + 2 pi) less two holes of 5 and one of 8.
    EXPECT_NEAR(expected.area, 40.0 * (80.0 + 2.0 * M_PI) - M_PI * (2.5 * 2.5 * 2.0 + 4.0 * 4.0), 1e-6);
    ASSERT_EQ(expected.circles.size(), 3u);

    set_parametric(true);
    const UnfoldBuildResult built = unfold_bent_plate();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    EXPECT_EQ(built.notice, "");
    EXPECT_EQ(boxes().size(), 0u);
    const Made got = made_of(built.part);
    EXPECT_EQ(got.features, (std::vector<std::string>{"sketch_plane", "sketch_feature", "flange_bend_feature",
                                                      "sketch_plane", "sketch_feature", "punch_feature",
                                                      "punch_feature", "punch_feature"}));

    const FlatPattern pattern = flat_pattern_of(built.part);
    EXPECT_NEAR(pattern.area, expected.area, 1e-6);
    EXPECT_NEAR((pattern.box.low() - expected.box.low()).len(), 0.0, 1e-6);
    EXPECT_NEAR((pattern.box.high() - expected.box.high()).len(), 0.0, 1e-6);
    EXPECT_TRUE(same_positions(pattern.corners, expected.corners, 1e-6));
    ASSERT_EQ(pattern.circles.size(), expected.circles.size());
    // Holes are matched by centre and radius, not by index, so the two builds may list their
    // circles in different orders. The equal counts asserted just before keep an extra hole from
    // going unseen.
    for (const auto& [centre, radius] : expected.circles) {
        SCOPED_TRACE(testing::Message() << "hole at " << centre.x() << ", " << centre.y());
        EXPECT_TRUE(std::any_of(pattern.circles.begin(), pattern.circles.end(), [&](const auto& made) {
            return (made.first - centre).len() <= 1e-6 && std::fabs(made.second - radius) <= 1e-6;
        }));
    }
    EXPECT_NEAR(pattern.volume, expected.volume, 1e-6);

    // Each punch hangs from a measure origin; the hole of the second leg is
    // measured on the plane standing on the bend's far edge.
    feature* edge_plane = built.part->get_FirstFeature()->get_NextFeature()->get_NextFeature()->get_NextFeature();
    int on_edge_plane = 0;
    // Two steps on from the edge plane pass over its sketch, so the loop sees the punches alone.
    // The ASSERT inside it stops the test before a feature of another kind is cast to a punch.
    for (feature* f = edge_plane->get_NextFeature()->get_NextFeature(); f != nullptr; f = f->get_NextFeature()) {
        ASSERT_TRUE(is_punch_feature(f));
        EXPECT_NE(static_cast<punch_feature*>(f)->get_MeasureOriginSnapPoint(), nullptr);
        on_edge_plane += f->get_SketchPlane() == edge_plane ? 1 : 0;
    }
    // Of the three punches just one is measured on the edge plane; the other two belong to the
    // first leg and sit on another plane.
    EXPECT_EQ(on_edge_plane, 1);

    // The whole parametric part is one undo step.
    EXPECT_EQ(part_count(), 2);
    history_manager* history = get_active_history_manager();
    ASSERT_NE(history, nullptr);
    // The plain part was built before and has its own place in the history, so one undo must take
    // away the parametric part with all eight features and leave the plain one as the root's first
    // part.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(part_count(), 1);
    EXPECT_EQ(root->get_FirstSMPart(), plain.part);
}

// The bent plate with a 20 x 10 rectangle in its first leg and an obround
// (two half circles of radius 4, 12 apart) in its second: both openings
// become punches, rectangular and obround, and the flat they cut is the
// plain build's within 1e-6.
TEST_F(ParametricOption, RectangularAndObroundOpeningsBuildPunchesWithThePlainFlat)
{
    SheetPartShape shape = bent_plate_shape();
    shape.holes.clear();
    // The first value picks the leg, 0 here and 1 for the obround. The last value, 1.0, plays no
    // part in the expected area, which loses the full 20 x 10 = 200 for this opening.
    SheetHole rectangle{0, 25.0, 12.0, 1.0};
    rectangle.rectangle_along = 20.0;
    rectangle.rectangle_across = 10.0;
    SheetHole obround{1, 15.0, 20.0, 4.0};
    obround.slot_length = 12.0;
    shape.holes = {rectangle, obround};
    // Holds the shape by reference and makes a new plate on each call, so both builds start from
    // the same openings.
    const auto unfold = [&] {
        const SheetPart plate = make_sheet_part(shape);
        EXPECT_NE(plate.body, nullptr);
        bodies.push_back(plate.body);
        const FaceAnalysis analysis = service.PickFace(face_at(plate.body, plate.left_skin_probes.front()));
        EXPECT_TRUE(analysis.analysed) << analysis.message;
        return service.Unfold();
    };

    set_parametric(false);
    const UnfoldBuildResult plain = unfold();
    ASSERT_NE(plain.part, nullptr) << plain.result.message();
    const FlatPattern expected = flat_pattern_of(plain.part);
    // 40 x (80 + 2 pi) less the rectangle and the obround (a circle of 4
    // and a 12 x 8 strip).
    EXPECT_NEAR(expected.area, 40.0 * (80.0 + 2.0 * M_PI) - 200.0 - (16.0 * M_PI + 96.0), 1e-6);

    set_parametric(true);
    const UnfoldBuildResult built = unfold();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    EXPECT_EQ(built.notice, "");
    EXPECT_EQ(boxes().size(), 0u);
    int rectangles = 0;
    int obrounds = 0;
    for (feature* f = built.part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        if (!is_punch_feature(f))
            continue;
        const auto* punch = static_cast<punch_feature*>(f);
        EXPECT_NE(punch->get_MeasureOriginSnapPoint(), nullptr);
        if (punch->get_Kind() == punch_feature::Kind::rectangular) {
            ++rectangles;
            // Which of the two sizes is the long one is left open, so the larger is compared with
            // 20 and the smaller with 10.
            EXPECT_NEAR(std::max(punch->get_SizeX(), punch->get_SizeY()), 20.0, 1e-6);
            EXPECT_NEAR(std::min(punch->get_SizeX(), punch->get_SizeY()), 10.0, 1e-6);
        } else if (punch->get_Kind() == punch_feature::Kind::obround) {
            ++obrounds;
            // Straight sides of 12 between half circles of diameter 8.
            EXPECT_NEAR(punch->get_SizeX() + punch->get_SizeY(), 20.0, 1e-6);
            // With the sum at 20 and the smaller size at 8, the larger must be 12. The long size
            // is thus the straight side and not the overall length; an overall length of 20 would
            // make the sum 28.
            EXPECT_NEAR(std::min(punch->get_SizeX(), punch->get_SizeY()), 8.0, 1e-6);
        }
    }
    EXPECT_EQ(rectangles, 1);
    EXPECT_EQ(obrounds, 1);

    const FlatPattern pattern = flat_pattern_of(built.part);
    EXPECT_NEAR(pattern.area, expected.area, 1e-6);
    EXPECT_NEAR((pattern.box.low() - expected.box.low()).len(), 0.0, 1e-6);
    EXPECT_NEAR((pattern.box.high() - expected.box.high()).len(), 0.0, 1e-6);
    EXPECT_TRUE(same_positions(pattern.corners, expected.corners, 1e-6));
    EXPECT_NEAR(pattern.volume, expected.volume, 1e-6);
}

// The developed area of every flat and bend of the part.
double flat_area(const smpart* part)
{
    // Adds up the areas of the objects' 2D bodies. Unlike the box of made_of, the sum changes when
    // an outline bows or loses a corner inside an unchanged box, so the tests check both.
    double total = 0.0;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects) {
            if (!is_flat_object(o))
                continue;
            BODY* face = static_cast<flat_object*>(o)->get_Body2D();
            double area = 0.0;
            double accuracy = 0.0;
            EXPECT_NE(face, nullptr);
            // A missing body has already failed the EXPECT above; here it just adds zero, so the
            // walk goes on and the remaining objects are still checked.
            if (face != nullptr) {
                EXPECT_TRUE(api_ent_area(face, 0.0, area, accuracy).ok());
            }
            total += area;
        }
    }
    return total;
}

// With no openings the feature list must end at the second flat's sketch, with no punches after
// it. Box and area together take the place of the full pattern comparison used for the plates with
// holes.
TEST_F(ParametricOption, APlateWithoutHolesBuildsAParametricPartWithThePlainFlat)
{
    SheetPartShape shape = bent_plate_shape();
    shape.holes.clear();
    // The shape has lost its holes before this runs, and both calls share it. PickFace must
    // succeed first, since Unfold works from the face the service last analysed.
    auto unfold = [&] {
        const SheetPart plate = make_sheet_part(shape);
        EXPECT_NE(plate.body, nullptr);
        bodies.push_back(plate.body);
        EXPECT_TRUE(service.PickFace(face_at(plate.body, plate.left_skin_probes.front())).analysed);
        return service.Unfold();
    };
    set_parametric(false);
    const UnfoldBuildResult plain = unfold();
    ASSERT_NE(plain.part, nullptr) << plain.result.message();
    const Made expected = made_of(plain.part);
    const double expected_area = flat_area(plain.part);
    // Legs 50 and 30, the 90 degree bend developed on r + t/2 = 4: the
    // pattern is 40 wide and 80 + 2 pi long.
    EXPECT_NEAR(expected.box.high().y() - expected.box.low().y(), 80.0 + 2.0 * M_PI, 1e-6);
    EXPECT_NEAR(expected_area, 40.0 * (80.0 + 2.0 * M_PI), 1e-6);

    set_parametric(true);
    const UnfoldBuildResult built = unfold();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    EXPECT_EQ(built.notice, "");
    EXPECT_EQ(boxes().size(), 0u);
    const Made got = made_of(built.part);
    EXPECT_EQ(got.features,
              (std::vector<std::string>{"sketch_plane", "sketch_feature", "flange_bend_feature", "sketch_plane",
                                        "sketch_feature"}));
    // The flange's sketch is drawn on the plane standing on the bend's far
    // edge, not on the base plane.
    feature* edge_plane = built.part->get_FirstFeature()->get_NextFeature()->get_NextFeature()->get_NextFeature();
    feature* flange_sketch = edge_plane->get_NextFeature();
    // A sketch on the base plane could give the same flat today but would not move with the bend,
    // so the plane itself is checked and not just the position of the result.
    EXPECT_EQ(flange_sketch->get_SketchPlane(), edge_plane);
    EXPECT_NE(flange_sketch->get_SketchPlane(), built.part->get_FirstFeature());
    EXPECT_NEAR((got.box.low() - expected.box.low()).len(), 0.0, 1e-6);
    EXPECT_NEAR((got.box.high() - expected.box.high()).len(), 0.0, 1e-6);
    EXPECT_NEAR(flat_area(built.part), expected_area, 1e-6);

    // The whole parametric part is one undo step.
    EXPECT_EQ(part_count(), 2);
    history_manager* history = get_active_history_manager();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(part_count(), 1);
    EXPECT_EQ(root->get_FirstSMPart(), plain.part) << "parametric " << built.part;
}

// Every sketch plane of the build takes the Designer's grid and snap
// spacings; grid and snap are shown at the end as the Designer asks, and
// stay off when it asks for neither.
TEST_F(ParametricOption, TheSketchPlanesTakeTheDesignersGridAndSnap)
{
    struct Case {
        bool grid;
        bool snap;
    };
    // The parts of earlier rounds are not removed between the cases; each round looks only at the
    // features of the part it has just built.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "grid " << c.grid << ", snap " << c.snap);
        COptionsDesigner& designer = COptionsHolder::GetDesigner();
        // The spacings differ from each other, so a build that swapped grid and snap would fail.
        // Both 2.5 and 0.5 are exact in binary, which lets the checks below use plain equality.
        designer.m_dblSketchGrid = 2.5;
        designer.m_dblSketchSnap = 0.5;
        designer.m_blnGrid = c.grid;
        designer.m_blnSnap = c.snap;
        set_parametric(true);
        const UnfoldBuildResult built = unfold_bent_plate();
        ASSERT_NE(built.part, nullptr) << built.result.message();
        ASSERT_EQ(built.notice, "");
        int planes = 0;
        for (feature* f = built.part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
            if (!is_sketch_plane(f))
                continue;
            ++planes;
            const auto* plane = static_cast<sketch_plane*>(f);
            EXPECT_EQ(plane->get_GridSpacingX(), 2.5);
            EXPECT_EQ(plane->get_GridSpacingY(), 2.5);
            EXPECT_EQ(plane->get_SnapSpacingX(), 0.5);
            EXPECT_EQ(plane->get_SnapSpacingY(), 0.5);
            EXPECT_EQ(plane->get_GridOn(), c.grid);
            EXPECT_EQ(plane->get_SnapOn(), c.snap);
        }
        // One base plane and one on the far edge of the single bend. Without this count, a part
        // with no sketch planes would pass the loop unchecked.
        EXPECT_EQ(planes, 2);
    }
}

TEST_F(ParametricOption, AStaircaseWithoutHolesKeepsThePlainFlat)
{
    // Three bends join four legs, so planes standing on earlier bends follow one another. An error
    // in placing one flat would carry on into the next ones and show in the box.
    SheetPartShape shape = staircase_shape(3);
    shape.holes.clear();
    auto unfold = [&] {
        const SheetPart stairs = make_sheet_part(shape);
        EXPECT_NE(stairs.body, nullptr);
        bodies.push_back(stairs.body);
        EXPECT_TRUE(service.PickFace(face_at(stairs.body, stairs.left_skin_probes.front())).analysed);
        return service.Unfold();
    };
    set_parametric(false);
    const UnfoldBuildResult plain = unfold();
    ASSERT_NE(plain.part, nullptr) << plain.result.message();
    const Made expected = made_of(plain.part);
    const double expected_area = flat_area(plain.part);
    // Legs 20 (4 of them), width 30, three bends of r 3 at t 2 each pi/2 * 4.
    EXPECT_NEAR(expected_area, 30.0 * (80.0 + 6.0 * M_PI), 1e-6);

    set_parametric(true);
    const UnfoldBuildResult built = unfold();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    EXPECT_EQ(built.notice, "");
    const Made got = made_of(built.part);
    // A chain of four flats needs one bend fewer than flats, so three flange bends and four
    // sketches, one per flat.
    EXPECT_EQ(std::count(got.features.begin(), got.features.end(), "flange_bend_feature"), 3);
    EXPECT_EQ(std::count(got.features.begin(), got.features.end(), "sketch_feature"), 4);
    EXPECT_NEAR((got.box.low() - expected.box.low()).len(), 0.0, 1e-6);
    EXPECT_NEAR((got.box.high() - expected.box.high()).len(), 0.0, 1e-6);
    EXPECT_NEAR(flat_area(built.part), expected_area, 1e-6);
}

// Builds what it is asked for, except that the first plate's side
// opposite its first one bows inwards by 2: the outline keeps its box but
// loses area.
class BowingCreator : public ParametricFeatureCreator {
public:
    outcome CreateSketchFeature(smpart* part, const SketchRequest& request, feature*& made) override
    {
        SketchRequest bowed = request;
        // The counter goes up on every call because it stands left of the &&, while just the first
        // sketch is changed, and only if it has four corners. The test reads the counter
        // afterwards.
        if (sketches++ == 0 && bowed.vertices.size() == 4) {
            SPAposition centroid(0.0, 0.0, 0.0);
            // The centroid is the mean of the four corners, each weighted by 0.25. It is needed
            // only to tell which way is inwards from the side, whichever way round the corners
            // run.
            for (const SPAposition& v : bowed.vertices)
                centroid = centroid + 0.25 * (v - SPAposition(0.0, 0.0, 0.0));
            // Side 2 runs from corner 2 to corner 3 and lies opposite side 0, which joins corners
            // 0 and 1.
            const SPAposition a = bowed.vertices[2];
            const SPAposition b = bowed.vertices[3];
            const SPAposition q = a + 0.5 * (b - a);
            SPAvector inwards = centroid - q;
            inwards = (1.0 / inwards.len()) * inwards;
            const double half = 0.5 * (b - a).len();
            const double sagitta = 2.0;
            // Radius of the arc through both ends of the side with a rise of 2 at its middle. For
            // a side 40 long, half is 20 and the radius is (400 + 4) / 4 = 101.
            const double radius = (half * half + sagitta * sagitta) / (2.0 * sagitta);
            bowed.mid_points[2] = q + sagitta * inwards;
            // The centre lies on the outer side of the chord. With radius 101 it is 99 away from
            // q, so the middle of the arc is 99 + 2 = 101 from it and the ends are sqrt(99 * 99 +
            // 20 * 20) = 101.
            bowed.centres[2] = q + (sagitta - radius) * inwards;
        }
        // The real creator builds the bowed sketch and reports its own success, so no request is
        // refused and the fallback can come only from comparing the finished outline.
        return ParametricFeatureCreator::CreateSketchFeature(part, bowed, made);
    }
    int sketches = 0;
};

// The corners stay put and the side bends inwards, so a comparison of boxes or corners alone would
// accept this part. The test makes sure the outline between the corners counts too.
TEST_F(ParametricOption, AnOutlineThatKeepsItsBoxButNotItsShapeFallsBack)
{
    SheetPartShape shape = bent_plate_shape();
    shape.holes.clear();
    set_parametric(true);
    BowingCreator creator;
    const ScopedCreator scoped(&creator);
    const SheetPart plate = make_sheet_part(shape);
    ASSERT_NE(plate.body, nullptr);
    bodies.push_back(plate.body);
    ASSERT_TRUE(service.PickFace(face_at(plate.body, plate.left_skin_probes.front())).analysed);
    const UnfoldBuildResult built = service.Unfold();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    // Both flats were asked for, so the bowed first one did not stop the attempt before the second
    // sketch.
    EXPECT_EQ(creator.sketches, 2);
    ASSERT_EQ(boxes().size(), 1u);
    // The bowed side is the first plate's: the notice names its face.
    EXPECT_EQ(boxes().front().text, "No parametric part was made (face 0 of the flat pattern: the outline its "
                                    "features give differs from the developed face). The part was built from flats "
                                    "and bends instead.");
    // The plain part was built instead: no sketches in it.
    const Made got = made_of(built.part);
    EXPECT_EQ(std::count(got.features.begin(), got.features.end(), "sketch_feature"), 0);
}

TEST_F(ParametricOption, TheParametricBendFollowsAChangeOfThePartsInnerRadius)
{
    set_parametric(true);
    SheetPartShape shape = bent_plate_shape();
    shape.holes.clear();
    const SheetPart plate = make_sheet_part(shape);
    ASSERT_NE(plate.body, nullptr);
    bodies.push_back(plate.body);
    ASSERT_TRUE(service.PickFace(face_at(plate.body, plate.left_skin_probes.front())).analysed);
    const UnfoldBuildResult built = service.Unfold();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    ASSERT_EQ(built.notice, "");
    EXPECT_NEAR(built.part->get_InnerRadius(), 3.0, 1e-12);
    // Measures the part anew on every call, so the same lambda gives the length before and after
    // the change of radius.
    auto length = [&] {
        const Made m = made_of(built.part);
        return m.box.high().y() - m.box.low().y();
    };
    EXPECT_NEAR(length(), 80.0 + 2.0 * M_PI, 1e-6);

    // r 3 to 5 at t 2: the allowance pi/2 (r + t/2) grows from 2 pi to 3 pi.
    const outcome changed = api_run([&] {
        // The radius is set on the part, not on the bend feature, and the part is then regenerated
        // within the same api_run. The flat must grow from about 86.28 to 89.42, and the second
        // leg has to move out with it.
        built.part->set_InnerRadius(5.0);
        (void)regenerate_part(built.part);
    });
    ASSERT_TRUE(changed.ok()) << changed.message();
    EXPECT_NEAR(length(), 80.0 + 3.0 * M_PI, 1e-6);
    EXPECT_NEAR(flat_area(built.part), 40.0 * (80.0 + 3.0 * M_PI), 1e-6);
}

TEST_F(ParametricOption, UndoTakesTheBuiltPartAwayInOneStep)
{
    set_parametric(true);
    const UnfoldBuildResult built = unfold_bent_plate();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    ASSERT_EQ(part_count(), 1);
    history_manager* history = get_active_history_manager();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(part_count(), 0);
    // A second undo finds nothing left, so the whole build made exactly one group, and making the
    // plate and picking its face added none of their own.
    EXPECT_FALSE(history->undo_last_group());
}

TEST_F(ParametricOption, TheSurveyAsksForSketchesAFlangeBendAndPunches)
{
    set_parametric(true);
    GrantingCreator creator;
    // Planes, sketches and bends are really made here because the second flat's plane stands on
    // the far edge of the bend, which has to exist for that. The punches are still only noted.
    creator.build_plates = true;
    const ScopedCreator scoped(&creator);
    const UnfoldBuildResult built = unfold_bent_plate();
    ASSERT_NE(built.part, nullptr) << built.result.message();

    // The base sketch plane, then every feature the survey found in the
    // order of the pattern (the second flat on a plane standing on the
    // bend's far edge), the punches of the openings last.
    EXPECT_EQ(creator.planes, 2);
    EXPECT_EQ(creator.order, "SFSPPP");
    ASSERT_EQ(creator.sketches.size(), 2u);
    for (const SketchRequest& sketch : creator.sketches) {
        EXPECT_TRUE(sketch.outer_loop);
        EXPECT_EQ(sketch.vertices.size(), 4u);
    }
    // The second flat stands on the bend's far edge: a 40 wide rectangle.
    EXPECT_TRUE(creator.sketches[1].rectangle);
    EXPECT_GT(creator.sketches[1].height, 0.0);
    ASSERT_EQ(creator.flanges.size(), 1u);
    const FlangeBendRequest& flange = creator.flanges.front();
    EXPECT_NEAR(flange.width, 40.0, 1e-6);
    // Zero offsets and zero sides mean that the bend runs the full width of the edge, in line with
    // the flat on both sides; the 40 above is then the whole width of the plate.
    EXPECT_EQ(flange.start_offset, 0.0);
    EXPECT_EQ(flange.end_offset, 0.0);
    EXPECT_EQ(flange.start_side, 0.0);
    EXPECT_EQ(flange.end_side, 0.0);
    EXPECT_EQ(flange.angle_degrees, 90.0);
    EXPECT_NEAR(flange.inner_radius, 3.0, 1e-9);
    ASSERT_EQ(creator.punches.size(), 3u);
    std::vector<double> diameters;
    for (const PunchRequest& punch : creator.punches) {
        // All openings of this plate are round, and each must ask for kind 0 with its size given
        // as a diameter, so the radii 2.5 and 4 turn up as 5 and 8.
        EXPECT_EQ(punch.shape.kind, 0);
        diameters.push_back(punch.shape.diameter);
    }
    // The order among the three punches is not part of what is tested, so the diameters are sorted
    // before they are compared. The ASSERT on the count makes the three indexes valid.
    std::sort(diameters.begin(), diameters.end());
    EXPECT_NEAR(diameters[0], 5.0, 1e-6);
    EXPECT_NEAR(diameters[1], 5.0, 1e-6);
    EXPECT_NEAR(diameters[2], 8.0, 1e-6);

    // The creator granted the punches and made none, so the part lacks the
    // pattern's openings: it is rolled back, the plain one stays.
    ASSERT_EQ(creator.parts.size(), 2u);
    EXPECT_EQ(creator.parts[0], creator.parts[1]);
    EXPECT_EQ(part_count(), 1);
    EXPECT_EQ(root->get_FirstSMPart(), built.part);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes().front().text.find("the outline its features give differs from the developed face"),
              std::string::npos)
        << boxes().front().text;
}

TEST_F(ParametricOption, AStaircaseHasAFlangeBendOnEveryStepAndNoPunchesWithoutCutouts)
{
    set_parametric(true);
    // The holes of the shape are not cleared here, so the option alone has to keep punch requests
    // out of the order string.
    COptionsHolder::GetUnfolder().m_blnCreateCutoutFeatures = false;
    GrantingCreator creator;
    const ScopedCreator scoped(&creator);
    const SheetPart stairs = make_sheet_part(staircase_shape(3));
    ASSERT_NE(stairs.body, nullptr);
    bodies.push_back(stairs.body);
    ASSERT_TRUE(service.PickFace(face_at(stairs.body, stairs.left_skin_probes.front())).analysed);
    const UnfoldBuildResult built = service.Unfold();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    // Four flats and three bends in turn along the pattern. The creator makes nothing in this
    // test, yet every request is still made, so the survey does not depend on the features already
    // built.
    EXPECT_EQ(creator.order, "SFSFSFS");
    for (const FlangeBendRequest& flange : creator.flanges) {
        EXPECT_NEAR(flange.width, 30.0, 1e-6);
        EXPECT_EQ(flange.start_offset, 0.0);
        EXPECT_EQ(flange.end_offset, 0.0);
    }
    EXPECT_EQ(part_count(), 1);
}

TEST_F(ParametricOption, ARefusedRequestStopsTheAttemptAndIsNamed)
{
    set_parametric(true);
    GrantingCreator creator;
    // The first flange bend is refused and build_plates stays off, so the attempt ends after one
    // sketch and one flange request. The creator's own text has to reach the user in the single
    // message box.
    creator.refuse_flanges = true;
    const ScopedCreator scoped(&creator);
    const UnfoldBuildResult built = unfold_bent_plate();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    EXPECT_EQ(creator.flanges.size(), 1u);
    // Nothing after the refused flange bend was asked for.
    EXPECT_EQ(creator.sketches.size(), 1u);
    EXPECT_EQ(part_count(), 1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes().front().text.find("no flanges today"), std::string::npos);
}

// A cancel must not be taken for a refused request: it builds no plain part in place of the
// parametric one and shows no message.
TEST_F(ParametricOption, ACancelledBuildSaysNothing)
{
    set_parametric(true);
    const SheetPart plate = make_sheet_part(bent_plate_shape());
    bodies.push_back(plate.body);
    ASSERT_TRUE(service.PickFace(face_at(plate.body, plate.left_skin_probes.front())).analysed);
    // Returning false from the progress callback cancels the build. It does so at the stage named
    // Part and lets the other stages pass, so the cancel comes once the build has got as far as
    // the part.
    const UnfoldBuildResult built = service.Unfold([](const services::ProgressStep& p) { return p.stage != "Part"; });
    EXPECT_EQ(built.part, nullptr);
    EXPECT_TRUE(built.result.was_cancelled());
    EXPECT_EQ(part_count(), 0);
    EXPECT_EQ(boxes().size(), 0u);
}

// ---- The thickness of a manual or closed start ------------------------

class StartThickness : public ParametricOption {
protected:
    // Writes the value to the settings profile, not to the options object, so a test can also
    // leave it unset and see what the service does by default.
    static void set_calculation(bool on)
    {
        services::SettingsProfile::current().set_bool(COptionsUnfolder::section, "m_blnUnfoldManualCalculateThickness",
                                                      on);
    }
    // A sheet of the one face of a solid at the probe.
    FACE* lone_face(BODY* solid, const SPAposition& probe)
    {
        // The call that makes the sheet takes an array of faces and a count, hence an array of
        // one.
        FACE* face[] = {face_at(solid, probe)};
        EXPECT_NE(face[0], nullptr);
        BODY* sheet = nullptr;
        EXPECT_TRUE(api_mk_by_faces(nullptr, 1, face, sheet).ok());
        // Uses up the solid: the caller's pointer is no longer valid after this call. The sheet
        // takes its place in bodies, so the caller must not add the solid there as well.
        api_delent(solid);
        bodies.push_back(sheet);
        ENTITY_LIST faces;
        EXPECT_TRUE(api_get_faces(sheet, faces).ok());
        // Gives null unless the sheet holds exactly one face, so a wrong sheet is not passed on as
        // if it were the face asked for.
        return faces.count() == 1 ? static_cast<FACE*>(faces[0]) : nullptr;
    }
};

TEST_F(StartThickness, AManualStartMeasuresTheThicknessOnlyWhenAskedTo)
{
    struct Case {
        const char* name;
        int stored;  // -1: no stored value
        double thickness;
    };
    // What the user typed last stands when nothing is measured.
    const double typed = 1.25;
    // The default case has to come first. The stored value is not removed between rounds, so after
    // the case that is on there would be no unset state left to test.
    for (const Case c : {Case{"default", -1, 2.0}, Case{"on", 1, 2.0}, Case{"off", 0, typed}}) {
        SCOPED_TRACE(c.name);
        if (c.stored >= 0)
            set_calculation(c.stored != 0);
        // The reset lets each round start a new manual pick. The typed thickness is set after it
        // and before the face is added, so it is the value the service holds when it decides
        // whether to measure.
        service.Reset();
        service.SetThickness(typed);
        const SheetPart plate = make_sheet_part(bent_plate_shape());
        bodies.push_back(plate.body);
        const ManualFaceAnswer answer = service.AddManualFace(face_at(plate.body, plate.left_skin_probes.front()));
        ASSERT_TRUE(answer.taken) << answer.message;
        EXPECT_FALSE(answer.thickness_needs_entry);
        // The plate is 2 thick and the typed value is 1.25, so the result shows which of the two
        // was used.
        EXPECT_NEAR(service.GetThickness(), c.thickness, 1e-9);
        EXPECT_EQ(boxes().size(), 0u);
    }
}

// A single face taken from a solid has no opposite skin to measure to. With the option on, the
// service must therefore ask for a value; with it off, the typed one stands and there is nothing
// to ask.
TEST_F(StartThickness, AFaceWithoutItsOtherSkinAsksForTheThicknessOnlyWhenMeasuring)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        set_calculation(on);
        BODY* block = nullptr;
        ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(40, 20, 2), block).ok());
        // The probe is the middle of the top face of a 40 x 20 block 2 high. As a flat face on its
        // own it gives a manual start.
        const FaceAnalysis manual = service.PickFace(lone_face(block, SPAposition(20, 10, 2)));
        EXPECT_EQ(manual.structure, UnfoldStructure::manual);
        EXPECT_EQ(manual.thickness_needs_entry, on);

        BODY* solid = nullptr;
        ASSERT_TRUE(
            api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 40), 10.0, 10.0, 10.0, nullptr, solid)
                .ok());
        service.SetThickness(1.5);
        // The probe lies on the side of a cylinder of radius 10, halfway up its height of 40. That
        // face closes on itself, which gives the closed start and not the manual one.
        const FaceAnalysis closed = service.PickFace(lone_face(solid, SPAposition(10, 0, 20)));
        EXPECT_EQ(closed.structure, UnfoldStructure::closed);
        EXPECT_EQ(closed.thickness_needs_entry, on);
        if (!on) {
            // Checked only with the option off, when the 1.5 set just before the pick has to come
            // through unchanged. With it on, the test asks only that an entry is called for.
            EXPECT_NEAR(service.GetThickness(), 1.5, 1e-12);
        }
    }
}

}  // namespace
