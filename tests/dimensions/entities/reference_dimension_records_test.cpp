// Reference dimensions saved with their model and read back: every type
// reopens as it was, and a file whose dimension list is damaged is refused
// with the line of the record at fault.

#include "dimensions/operations/reference_dimension_operations.h"
#include "model/framework/model_version.h"
#include "model/root/model_file.h"
#include "platform/kernel/sat/sat_file.h"
#include "reference_dimension_test_support.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace dimensions;
using dimensions_test::ActiveModel;

using ReferenceDimensionRecords = ActiveModel;

// Gives the text of a save that starts from the model root. A failed save is recorded against the
// running test, yet whatever text there is still comes back.
std::string saved_model(smpart_manager* root)
{
    ENTITY_LIST list;
    list.add(root);
    std::string text;
    // The switch outlives the call, so it goes back to false straight after the save and before
    // the outcome is checked. A failed save then can't leave it on for later ones.
    set_whole_model_io(true);
    const outcome saved = api_save_entity_list_to_text(list, text);
    set_whole_model_io(false);
    // EXPECT rather than ASSERT, because a fatal googletest check can't be used in a function that
    // returns a value.
    EXPECT_TRUE(saved.ok()) << saved.message();
    return text;
}

// The text without its header's date line.
std::string undated(std::string text)
{
    // Cuts the second line together with its newline: in "a\nb\nc" the ends are 1 and 3, so two
    // characters go from index 2 and "a\nc" stays. The text needs at least two line ends.
    const std::size_t first_end = text.find('\n');
    const std::size_t second_end = text.find('\n', first_end + 1);
    text.erase(first_end + 1, second_end - first_end);
    return text;
}

// Null when the model has no dimension manager or one of another class.
reference_dimension_manager* manager_of(smpart_manager* root)
{
    return dynamic_cast<reference_dimension_manager*>(root->get_ReferenceDimensionManager());
}

// Builds eight dimensions, saves them, reads the text back and compares the two models by text,
// then by measured values.
TEST_F(ReferenceDimensionRecords, EveryTypeReopensIdentical)
{
    const double c = std::cos(std::numbers::pi / 6);
    const double s = std::sin(std::numbers::pi / 6);
    const std::vector<SPAposition> bottom{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    // The slope names the shared edge's ends in the opposite order to the bottom. Its third
    // corner, about (0, 8.66, 5), lifts it 30 degrees about the X axis.
    const std::vector<SPAposition> slope{{10, 0, 0}, {0, 0, 0}, {0, 10 * c, 10 * s}};
    ASSERT_TRUE(create_reference_dimension({0, 0, 0}, {100, 0, 0}, {50, 20, 0}, 0, 0, 0.0, "<>"));
    ASSERT_TRUE(create_reference_dimension({0, 50, 0}, {0, 0, 0}, {-20, 25, 0}, 1, 0, 2.5, "<> mm"));
    ASSERT_TRUE(create_reference_dimension_in_plane({0, 0, 0}, {100, 50, 0}, {40, 40, 0}, 2, {0, 0, 0}, {1, 0, 0},
                                                    {0, 1, 0}, 0.0, "<>"));
    for (int type : {radius_dimension, diameter_dimension}) {
        reference_dimension* d = make_dimension(type, plane_of_circle, {{50, 25, 0}}, {{50, 25, 0}});
        // The value is read from this circle, not from the snap points: radius 5 gives 5 for the
        // radius type and 10 for the diameter.
        d->get_StartPoint()->set_Circle(SPAposition(50, 25, 0), 5.0, 1.0, SPAunit_vector(1, 0, 0),
                                        SPAunit_vector(0, 0, 1), 0.0, 2 * std::numbers::pi);
        d->set_Location(SPAposition(60, 30, 0));
        d->set_ShowDisplayObjects(true);
        (void)d->regenerate_end();
    }
    ASSERT_TRUE(create_reference_dimension_between_lines({0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {5, 8, 0}, {8, 4, 0}, 0,
                                                         0.0, "<>"));
    for (int type : {face_angle_dimension, intersection_line_dimension}) {
        reference_dimension* d = make_dimension(type, plane_across_intersection, bottom, slope);
        // On for the angle and off for the intersection line, so both states go through the file.
        d->get_EndPoint()->set_Flip(type == face_angle_dimension);
        d->set_ShowDisplayObjects(true);
        (void)d->regenerate_end();
    }
    ASSERT_EQ(manager_of(root)->count(), 8);
    // The intersection line was made last, so it is the one that must hold an edge before the
    // save.
    ASSERT_NE(manager_of(root)->get_LastReferenceDimension()->get_IntersectionEdge(), nullptr);
    manager_of(root)->set_TypeFilter(5);
    const std::string text = saved_model(root);

    smpart_manager* read = nullptr;
    const outcome opened = api_open_model_text(text, read);
    ASSERT_TRUE(opened.ok()) << opened.message();
    reference_dimension_manager* again = manager_of(read);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->count(), 8);
    EXPECT_EQ(again->get_TypeFilter(), 5);
    // Saved again before anything is regenerated, so the texts compare what was read and not what
    // was recomputed. The date lines may differ and are left out.
    EXPECT_EQ(undated(saved_model(read)), undated(text));

    // The reopened dimensions measure what the saved ones did.
    std::vector<double> values;
    for (reference_dimension* d = manager_of(root)->get_FirstReferenceDimension(); d != nullptr; d = d->get_Next())
        values.push_back(d->compute_Value());
    int i = 0;
    // Values are paired by place in the list, so the order of the dimensions has to survive the
    // file too.
    for (reference_dimension* d = again->get_FirstReferenceDimension(); d != nullptr; d = d->get_Next(), ++i) {
        (void)d->regenerate_end();
        EXPECT_NEAR(d->compute_Value(), values[static_cast<std::size_t>(i)], 1e-9) << "type " << d->get_Type();
    }
    EXPECT_NE(again->get_LastReferenceDimension()->get_IntersectionEdge(), nullptr);
}

TEST_F(ReferenceDimensionRecords, AFileWhoseDimensionListLoopsIsRefusedNamingTheRecord)
{
    for (double x : {10.0, 20.0, 30.0})
        ASSERT_TRUE(create_reference_dimension({0, 0, 0}, {x, 0, 0}, {5, 5, 0}, 0, 0, 0.0, "<>"));
    reference_dimension_manager* m = manager_of(root);
    reference_dimension* first = m->get_FirstReferenceDimension();
    reference_dimension* last = m->get_LastReferenceDimension();
    // The last dimension leads back to the first.
    last->set_Next(first);
    const std::string looped = saved_model(root);
    // The loop is needed only in the saved text. Undone at once, it leaves the live list with an
    // end, without which a walk by get_Next would never stop.
    last->set_Next(nullptr);

    smpart_manager* read = nullptr;
    outcome opened = api_open_model_text(looped, read);
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(read, nullptr);
    EXPECT_NE(opened.message().find("line "), std::string::npos) << opened.message();
    EXPECT_NE(opened.message().find("reference dimension list"), std::string::npos) << opened.message();

    // A dimension that names another manager is refused as well.
    reference_dimension_manager* other = nullptr;
    ASSERT_TRUE(api_run([&] { other = new reference_dimension_manager(nullptr); }).ok());
    // The second dimension stays in the first manager's list while naming the other one, so list
    // and owner disagree in the saved text.
    first->get_Next()->set_Manager(other);
    const std::string foreign = saved_model(root);
    opened = api_open_model_text(foreign, read);
    EXPECT_FALSE(opened.ok());
    EXPECT_NE(opened.message().find("names another manager"), std::string::npos) << opened.message();
}

// Damages the saved text itself: the manager's record is split into words, one reference is
// replaced, and the record is joined again with single spaces.
TEST_F(ReferenceDimensionRecords, AManagerWhoseFirstDimensionIsAnotherKindOfRecordIsRefused)
{
    ASSERT_TRUE(create_reference_dimension({0, 0, 0}, {10, 0, 0}, {5, 5, 0}, 0, 0, 0.0, "<>"));
    std::istringstream in(saved_model(root));
    std::string text;
    bool edited = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("reference_dimension_manager") != std::string::npos) {
            // The fields end: first, last, filter, three switches, "#".
            std::vector<std::string> tokens;
            std::istringstream words(line);
            for (std::string t; words >> t;)
                tokens.push_back(t);
            ASSERT_GE(tokens.size(), 8u);
            // Seven fields from the end is the first dimension's reference. With the eight words
            // required above, the lowest index is 1, so the record's opening word is never
            // overwritten.
            tokens[tokens.size() - 7] = "$0";  // the model root's record
            line.clear();
            for (const std::string& t : tokens)
                line += (line.empty() ? "" : " ") + t;
            edited = true;
        }
        text += line + "\n";
    }
    // Makes sure a manager record was found and changed, so the refusal below is about the planted
    // reference.
    ASSERT_TRUE(edited);
    smpart_manager* read = nullptr;
    const outcome opened = api_open_model_text(text, read);
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(read, nullptr);
    EXPECT_NE(opened.message().find("$0"), std::string::npos) << opened.message();
}

}  // namespace
