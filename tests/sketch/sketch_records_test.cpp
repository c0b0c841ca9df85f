// The records of sketch planes, construction lines, snap points and
// constraint marks: saved, reopened and saved again to the same text, read
// from older model versions, and refused when a list loops or a position is
// not a number.

#include "model/root/model_file.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/constraint_marks.h"
#include "sketch/derived_lines.h"
#include "sketch/projected_lines.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

#include <cmath>
#include <string>

namespace {

using sketch_test::outline_edge_at;
using sketch_test::outline_vertex_at;

// Builds small sketch models in memory, saves them to text and reads that text back, either
// untouched or with chosen record tokens changed. One fixture fills a model with many kinds of
// record for the round trip; the other two save in SetUp and keep the text or its lines as a
// member, which their tests cut down to an older layout or damage on purpose. The editing helpers
// find a record by the start of its class chain and count fields from its end, so a field added
// near the end of a record moves the offsets used here. Results are judged by getters on the
// restored objects or by the outcome of the open.
class SketchRecords : public sketch_test::SketchPart {
protected:
    // A model holding a record of every kind.
    void fill_model()
    {
        // The corner and the sides are looked up by position, within 1e-9. On a 100 x 60 plate the
        // right side's middle is (100, 30) and the top side's is (50, 60), so another plate size
        // needs other points here and in the vertical mark below.
        flat_object* flat = add_plate(100.0, 60.0);
        VERTEX* corner = outline_vertex_at(flat, 0.0, 0.0);
        EDGE* right = outline_edge_at(flat, 100.0, 30.0);
        ASSERT_TRUE(api_run([&] {
                        plane->set_GridSpacingX(2.5);
                        plane->set_SnapSpacingY(0.25);
                        // False differs from the true that a record without this field gives, so a
                        // lost front side shows after reopening.
                        plane->set_FrontSide(false);
                        auto* locked = new construction_line(plane, true);
                        locked->set_EndPosition({1.0, 0.0, 0.0});
                        auto* angular = new angular_line(plane, true, 0.5, 1.0);
                        new snap_point_edge(angular, plane, true, EDGE_REFERENCE(right, 0, 0), snap_mid_point);
                        angular->regenerate_placement();
                        // The line starts at (1, 2) and its second snap point is the corner (0,
                        // 0), only the square root of 5 away. The typed length of 30 overrules
                        // that distance and the corner gives just the direction, which puts the
                        // end near (-12.42, -24.83), beyond the corner. Snap points and length are
                        // set before the placement is worked out from them.
                        auto* two = new construction_line_2points(plane);
                        new snap_point_position(two, plane, true, {1.0, 2.0, 0.0});
                        new snap_point_vertex(two, plane, false, VERTEX_REFERENCE(corner, 0, 0));
                        two->set_Dimensioned(true);
                        double taken = 0.0;
                        two->set_DoubleParameter(construction_length_parameter, 30.0, taken, 0);
                        two->regenerate_placement();
                        auto* offset = new offset_line(plane, angular, -7.5);
                        new perpendicular_line(plane, offset, snap_end);
                        new snap_point_construction_line(plane, nullptr, true, two, snap_end);
                        new snap_point_intersection(plane, nullptr, true, angular, two);
                        // This kind and the next, like the punch centre further down, get a null
                        // where the others get an entity, so records with an empty reference make
                        // the round trip too.
                        new snap_point_bend_line_2d(plane, nullptr, true, nullptr, snap_start);
                        new snap_point_intersection_line_between_planes_3d(plane, nullptr, true, nullptr, snap_end);
                        new snap_point_join_corner(plane, plane, nullptr, 2);
                        new snap_point_punch_center(plane, nullptr, true, nullptr, snap_centre);
                        new constraint_dimension2d(corner, 0.0, 1);
                        new const2d(corner, corner, 0, 1, 4.5, 0);
                        new horizontal(right);
                        new vertical(outline_edge_at(flat, 50.0, 60.0));
                        new projected_edge(plane, 2, 0, EDGE_REFERENCE(right, 0, 0));
                        new projected_construction_line(plane, 2, 1, locked);
                        new projected_positions(plane, 3, 0, {1.0, 2.0, 3.0}, {4.0, 5.0, 6.0});
                    }).ok());
        regenerate();
    }
};

// Equal texts show that reading and writing agree, but not that the first save held the right
// values. The getters at the end therefore compare the reopened plane with the numbers set in
// fill_model.
TEST_F(SketchRecords, EveryKindSavesReopensAndSavesToTheSameText)
{
    fill_model();
    const std::string first = model_test::save_text(root);
    // Each string is a class name followed by its bases, so the search also fixes the derivation
    // written to the file. The projected kinds are not listed; the text comparison and the count
    // of 8 below cover them.
    for (const char* type :
         {"sketch_plane-feature", "construction_line-construction_entity-design_entity",
          "angular_line-construction_line", "construction_line_2points-construction_line",
          "offset_line-construction_line", "perpendicular_line-construction_line",
          "snap_point_edge-snap_point-attrib_qvl", "snap_point_position-snap_point", "snap_point_vertex-snap_point",
          "snap_point_construction_line-snap_point", "snap_point_intersection-snap_point",
          "snap_point_bend_line_2d-snap_point", "snap_point_intersection_line_between_planes_3d-snap_point",
          "snap_point_join_corner-snap_point", "snap_point_punch_center-snap_point",
          "constraint_dimension2d-attrib_qvl", "const2d-attrib_qvl", "horizontal-attrib_qvl", "vertical-attrib_qvl"})
        EXPECT_NE(first.find(type), std::string::npos) << type;

    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(first, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    // The save date is left out on both sides, as the two saves happen at different times.
    EXPECT_EQ(model_test::save_text_undated(reopened), model_test::without_save_date(first));

    // The plane is the first feature because SketchPart creates it before the plate is added. The
    // cast checks nothing itself, so the class is asserted before a field is read.
    auto* back = static_cast<sketch_plane*>(reopened->get_FirstSMPart()->get_FirstFeature());
    ASSERT_TRUE(is_sketch_plane(back));
    EXPECT_EQ(back->get_GridSpacingX(), 2.5);
    EXPECT_EQ(back->get_SnapSpacingY(), 0.25);
    EXPECT_FALSE(back->get_FrontSide());
    // The eight are the locked, angular, two-point, offset and perpendicular lines and the three
    // projected ones; snap points do not count. They come in order of creation, so index 2 is the
    // third one made. A line added earlier in fill_model shifts that index.
    ASSERT_EQ(back->get_ConstructionEntities().size(), 8u);
    auto* two = dynamic_cast<construction_line_2points*>(back->get_ConstructionEntities()[2]);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->is_Dimensioned());
    EXPECT_EQ(two->get_Length(), 30.0);
    // Thirty from the stored position towards the corner vertex.
    sketch_test::expect_position_near(two->get_EndPosition(), 1.0 - 30.0 / std::sqrt(5.0), 2.0 - 60.0 / std::sqrt(5.0));
}

// Tokens from the end of a record line: "#" is 1, the last field 2.
std::string without_trailing_fields(const std::string& text, const std::string& chain_prefix, int from_end, int count)
{
    std::vector<std::string> lines = model_test::lines_of(text);
    for (std::string& line : lines) {
        std::vector<std::string> tokens = model_test::record_tokens(line);
        // The prefix must stand at the very start of the chain. So "construction_line-" passes
        // over a record of "construction_line_2points-construction_line", although the name occurs
        // in it.
        if (tokens.size() < 3 || tokens[1].rfind(chain_prefix, 0) != 0)
            continue;
        // With from_end 34 and count 33, a record of n tokens loses n - 34 to n - 2 and keeps its
        // "#" at n - 1. The count must stay below from_end or the "#" goes too, and a record with
        // fewer than from_end tokens would make this index negative.
        const int first = static_cast<int>(tokens.size()) - from_end;
        tokens.erase(tokens.begin() + first, tokens.begin() + first + count);
        std::string rebuilt;
        for (const std::string& t : tokens)
            rebuilt += t + " ";
        rebuilt.pop_back();
        line = rebuilt;
    }
    return model_test::join_lines(lines);
}

// Every record but the plane's and the lines' as the version writes them.
std::string as_version(const std::string& text, int version)
{
    // Takes the general feature edit and narrows it to sketch planes. The plane's own trailing
    // fields are left to without_trailing_fields.
    model_test::record_edit plane_edit = model_test::feature_edit(version);
    plane_edit.chain_prefix = "sketch_plane-";
    return model_test::as_model_version(text, version,
                                        {model_test::root_edit(version), model_test::smpart_edit(version), plane_edit});
}

// Holds one saved text whose plane and lines have values unlike those an old record falls back to,
// so a field that was read can be told from one that was missing.
class SketchRecordVersions : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        ASSERT_TRUE(api_run([&] {
                        plane->set_CoordinateTransform(translate_transf({5.0, 0.0, 0.0}));
                        plane->set_PlacementTransform(translate_transf({0.0, 7.0, 0.0}));
                        plane->set_FrontSide(false);
                        line = new construction_line(plane, false);
                        line->set_EndPosition({4.0, 0.0, 0.0});
                        // Needs the plane's transforms and the end position set first. The visible
                        // end becomes (4 - 5, 0 + 7) = (-1, 7): the inverse of the coordinate
                        // transform, then the placement.
                        line->update_display();
                        two = new construction_line_2points(plane);
                        two->set_Dimensioned(true);
                    }).ok());
        text = model_test::save_text(root);
    }
    construction_line* line = nullptr;
    construction_line_2points* two = nullptr;
    std::string text;
};

// Cuts the current text down to what versions 114, 116 and 119 held and restores each under its
// own number. Fields a version lacks must fall back: identity transforms, front side true, visible
// end at the origin, not dimensioned.
TEST_F(SketchRecordVersions, EachGateReadsWhatItsVersionWrote)
{
    // Transforms (16 tokens each) from 117, FrontSide from 120.
    const std::string v116 = without_trailing_fields(
        without_trailing_fields(as_version(text, 116), "sketch_plane-", 34, 33), "construction_line_2points-", 3, 2);
    // Version 119 has the transforms, so only the front side just before "#" goes; for 116 the 33
    // tokens are 16 + 16 + 1. The two-point line loses its last two fields in all three old texts,
    // as these are expected only from version 134 on.
    const std::string v119 = without_trailing_fields(
        without_trailing_fields(as_version(text, 119), "sketch_plane-", 2, 1), "construction_line_2points-", 3, 2);
    // The cuts run from the innermost call outwards. The two-point line must lose its own last two
    // fields first: only then do the six older ones, the visible end among them, stand right
    // before "#" at places 7 to 2. In the other order the wrong fields would go.
    const std::string v114 = without_trailing_fields(
        without_trailing_fields(
            without_trailing_fields(without_trailing_fields(as_version(text, 114), "sketch_plane-", 34, 33),
                                    "construction_line-construction_entity", 7, 6),
            "construction_line_2points-", 3, 2),
        "construction_line_2points-", 7, 6);
    struct Case {
        int version;
        const std::string& text;
        bool transforms;
        bool front_side;
        bool visible;
    };
    const Case cases[] = {{114, v114, false, true, false},
                          {116, v116, false, true, true},
                          {119, v119, true, true, true},
                          {159, text, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ENTITY_LIST all;
        const outcome read = model_test::restore_text(c.text, c.version, all);
        ASSERT_TRUE(read.ok()) << read.message();
        auto* back = model_test::first_of<sketch_plane>(all);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->get_CoordinateTransform().identity(), !c.transforms);
        EXPECT_EQ(back->get_PlacementTransform().identity(), !c.transforms);
        if (c.transforms)
            sketch_test::expect_position_near(SPAposition(0.0, 0.0, 0.0) * back->get_InverseCoordinateTransform(), -5.0,
                                              0.0);
        EXPECT_EQ(back->get_FrontSide(), c.front_side);
        auto* back_line = model_test::first_of<construction_line>(all);
        ASSERT_NE(back_line, nullptr);
        // In the text for 116 the plane has no transforms left, yet the end is still (-1, 7): it
        // comes from the line's own record and is not worked out again from the plane.
        if (c.visible)
            sketch_test::expect_position_near(back_line->get_VisibleEnd(), -1.0, 7.0);
        else
            sketch_test::expect_position_near(back_line->get_VisibleEnd(), 0.0, 0.0);
        auto* back_two = model_test::first_of<construction_line_2points>(all);
        ASSERT_NE(back_two, nullptr);
        EXPECT_EQ(back_two->is_Dimensioned(), c.version >= 134);
    }
}

TEST_F(SketchRecordVersions, SpacingsBelowTheLimitsFromAFileStoreTheLimits)
{
    // Grid X, Y and snap X, Y stand before the transforms and FrontSide.
    std::vector<std::string> lines = model_test::lines_of(text);
    for (std::string& line_text : lines) {
        std::vector<std::string> tokens = model_test::record_tokens(line_text);
        if (tokens.size() < 3 || tokens[1].rfind("sketch_plane-", 0) != 0)
            continue;
        // "#" is at n - 1, the front side at n - 2 and the two transforms fill n - 34 to n - 3, so
        // snap Y stands at n - 35. The token at n - 37 is none of the four spacings and keeps its
        // saved value.
        const std::size_t n = tokens.size();
        tokens[n - 39] = "0";      // grid X
        tokens[n - 38] = "-1";     // grid Y
        tokens[n - 36] = "0.001";  // snap X
        tokens[n - 35] = "0.01";   // snap Y
        line_text.clear();
        for (const std::string& t : tokens)
            line_text += t + " ";
        line_text.pop_back();
    }
    ENTITY_LIST all;
    ASSERT_TRUE(model_test::restore_text(model_test::join_lines(lines), 159, all).ok());
    auto* back = model_test::first_of<sketch_plane>(all);
    ASSERT_NE(back, nullptr);
    // The grid's 0 and -1 are raised to 0.0001 and the snap X of 0.001 to 0.01. Snap Y was written
    // as exactly 0.01, the limit itself, and must come back unchanged.
    EXPECT_EQ(back->get_GridSpacingX(), 0.0001);
    EXPECT_EQ(back->get_GridSpacingY(), 0.0001);
    EXPECT_EQ(back->get_SnapSpacingX(), 0.01);
    EXPECT_EQ(back->get_SnapSpacingY(), 0.01);
}

// The record number of the first record whose chain starts with the prefix.
std::string record_number_of(const std::vector<std::string>& lines, const std::string& prefix, int nth = 0)
{
    for (const std::string& line : lines) {
        const std::vector<std::string> tokens = model_test::record_tokens(line);
        // nth is tested last, so it counts down on matching records alone. The number is returned
        // without its leading character, ready for callers to put "$" before it as a reference;
        // with too few matches the result is empty.
        if (tokens.size() > 2 && tokens[1].rfind(prefix, 0) == 0 && nth-- == 0)
            return tokens[0].substr(1);
    }
    return {};
}

// Sets token (counted from the end, "#" is 1) of the nth record of the kind.
void set_trailing_token(std::vector<std::string>& lines, const std::string& prefix, int nth, int from_end,
                        const std::string& value)
{
    for (std::string& line : lines) {
        std::vector<std::string> tokens = model_test::record_tokens(line);
        // As above, nth goes down only on a match: with 1 the first record of the kind is passed
        // over and the second is changed.
        if (tokens.size() < 3 || tokens[1].rfind(prefix, 0) != 0 || nth-- != 0)
            continue;
        tokens[tokens.size() - static_cast<std::size_t>(from_end)] = value;
        line.clear();
        for (const std::string& t : tokens)
            line += t + " ";
        line.pop_back();
        return;
    }
    // Without this, a prefix that matches nothing would leave the text as it was, and the test
    // would fail later with no hint of the cause.
    ADD_FAILURE() << "no record " << prefix;
}

// Saves a plane with two construction lines, a the older and b the newer, each with a snap point.
// The tests change one token in the saved lines and expect the open to be refused.
class SketchRecordRefusals : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        ASSERT_TRUE(api_run([&] {
                        auto* a = new construction_line(plane, false);
                        auto* b = new construction_line(plane, false);
                        new snap_point_position(a, plane, true, {1.0, 0.0, 0.0});
                        new snap_point_position(b, plane, true, {2.0, 0.0, 0.0});
                    }).ok());
        lines = model_test::lines_of(model_test::save_text(root));
    }
    outcome open_edited()
    {
        smpart_manager* reopened = nullptr;
        return api_open_model_text(model_test::join_lines(lines), reopened);
    }
    std::vector<std::string> lines;
};

// Shows that the fixture's text opens as saved, so the refusals in the other tests come from their
// edits.
TEST_F(SketchRecordRefusals, TheUneditedFileOpens) { EXPECT_TRUE(open_edited().ok()); }

// Counted from the end, z is 2, y 3, x 4, the flag 5, previous 6 and next 7. Pointing the second
// record's next at the head makes the walk go head, second, head.
TEST_F(SketchRecordRefusals, ALoopingSnapPointChainIsRefusedNamingTheRecord)
{
    // The head is written first; the second ends the chain.
    const std::string head = record_number_of(lines, "snap_point_position-", 0);
    ASSERT_FALSE(head.empty());
    // Base record: feature, next, previous, flag; then x y z and "#".
    set_trailing_token(lines, "snap_point_position-", 1, 7, "$" + head);
    const outcome opened = open_edited();
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.message().find("snap point chain: snap_point_position met twice"), std::string::npos)
        << opened.message();
    EXPECT_NE(opened.message().find("line "), std::string::npos) << opened.message();
}

TEST_F(SketchRecordRefusals, ALoopingConstructionListIsRefused)
{
    // The newest line (written first) gets a newer link back to the oldest.
    const std::string oldest = record_number_of(lines, "construction_line-", 1);
    set_trailing_token(lines, "construction_line-", 0, 15, "$" + oldest);
    const outcome opened = open_edited();
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.message().find("construction entities: construction_line"), std::string::npos) << opened.message();
}

TEST_F(SketchRecordRefusals, AnEntryOfAnotherClassIsRefused)
{
    // The plane's newest construction entity names the part.
    const std::string part_record = record_number_of(lines, "smpart-", 0);
    // The reference names a record that does exist, so it is the class of the entry that is wrong,
    // not a missing target.
    set_trailing_token(lines, "sketch_plane-", 0, 42, "$" + part_record);
    EXPECT_FALSE(open_edited().ok());
}

TEST_F(SketchRecordRefusals, APositionThatIsNotANumberRefusesTheRecord)
{
    // The third token from the end is y; x and z stay ordinary numbers.
    set_trailing_token(lines, "snap_point_position-", 0, 3, "nan");
    const outcome opened = open_edited();
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.message().find("snap_point_position"), std::string::npos) << opened.message();
}

}  // namespace

namespace {

TEST_F(SketchRecordRefusals, AnOffsetLineThatIsItsOwnSourceIsRefused)
{
    ASSERT_TRUE(api_run([&] {
                    // The plane holds only the plain lines from SetUp, which makes the cast right.
                    // The offset line starts with a real source, so the edit below is the one
                    // thing wrong in its record.
                    auto* source = static_cast<construction_line*>(plane->get_ConstructionEntity());
                    new offset_line(plane, source, 2.0);
                }).ok());
    // Saved again because the lines kept by SetUp were written before the offset line existed.
    lines = model_test::lines_of(model_test::save_text(root));
    const std::string self = record_number_of(lines, "offset_line-", 0);
    // Record end: source, distance, "#".
    set_trailing_token(lines, "offset_line-", 0, 3, "$" + self);
    const outcome opened = open_edited();
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.message().find("offset_line is its own source"), std::string::npos) << opened.message();
}

TEST_F(SketchRecordRefusals, ALineOfAnotherPlaneInTheListIsRefused)
{
    sketch_plane* other = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &other).ok());
    lines = model_test::lines_of(model_test::save_text(root));
    // The newest line names the plane without lines (its newest entry, 42nd
    // from the record's end, is none) as its own.
    std::string second_plane;
    for (const std::string& line_text : lines) {
        const std::vector<std::string> tokens = model_test::record_tokens(line_text);
        // The size test keeps the index in range. "$-1" is the empty reference, and since the
        // first plane has lines, only the new plane matches.
        if (tokens.size() > 42 && tokens[1].rfind("sketch_plane-", 0) == 0 && tokens[tokens.size() - 42] == "$-1")
            second_plane = tokens[0].substr(1);
    }
    ASSERT_FALSE(second_plane.empty());
    // The line stays in the first plane's list while its own record now names the second, and this
    // disagreement is what the open must refuse.
    set_trailing_token(lines, "construction_line-", 0, 17, "$" + second_plane);
    const outcome opened = open_edited();
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.message().find("belongs to another sketch plane"), std::string::npos) << opened.message();
}

}  // namespace
