// The Export Views settings kept with the model: construction values, the
// cell index guard, and the record written and read back.

#include "model/root/attrib_export_views.h"
#include "attrib_test_support.h"
#include "model_test_support.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using attrib_test::lose_bodies;
using attrib_test::owner_body;
using model_test::join_lines;
using model_test::lines_of;
using model_test::record_tokens;
using model_test::restore_text;
using model_test::save_text;

// Reads the text at the current model version and returns the first views attribute found, or null
// when there is none, so callers check the pointer before using it. The attribute belongs to a
// restored body in the caller's list, and the caller ends those bodies with lose_bodies.
attrib_export_views* restored(const std::string& text, ENTITY_LIST& all)
{
    const outcome result = restore_text(text, get_current_model_version(), all);
    // A fatal ASSERT can only stand in a function returning void, so a failed read is reported
    // here and the search still runs.
    EXPECT_TRUE(result.ok()) << result.message();
    for (ENTITY* e : all)
        if (is_attrib_export_views(e))
            return static_cast<attrib_export_views*>(e);
    return nullptr;
}

TEST(AttribExportViews, ConstructionLeavesEveryCellEmpty)
{
    BODY* body = owner_body();
    attrib_export_views* a = nullptr;
    ASSERT_TRUE(api_qvl_create_attrib_export_views(body, &a).ok());
    ASSERT_EQ(find_attrib_export_views(body), a);
    // 255 marks an empty cell. The layout has nine cells, numbered 0 to 8.
    for (int cell = 0; cell < 9; ++cell)
        EXPECT_EQ(a->get_ViewSetting(cell), 255) << cell;
    EXPECT_EQ(a->get_ScaleFrom(), 1.0);
    EXPECT_EQ(a->get_ScaleTo(), 1.0);
    EXPECT_EQ(a->get_ViewSpacing(), 1.0);
    EXPECT_TRUE(a->get_HiddenLines());
    EXPECT_TRUE(a->get_CheckPattern());
    EXPECT_EQ(a->get_UpDirection().z(), 1.0);
    EXPECT_EQ(a->get_FileName(), "");
    body->lose();
}

TEST(AttribExportViews, NoOwnerMakesNothing)
{
    attrib_export_views* a = nullptr;
    EXPECT_FALSE(api_qvl_create_attrib_export_views(nullptr, &a).ok());
    EXPECT_EQ(a, nullptr);
}

// Cell 8 is the last valid index, so 9 and -1 test the guard just past either end. A write there
// is dropped, and a read there gives the empty mark 255 instead of failing.
TEST(AttribExportViews, CellsOutsideTheLayoutAreEmptyAndIgnored)
{
    BODY* body = owner_body();
    auto* a = new attrib_export_views(body);
    a->set_ViewSetting(8, 3);
    a->set_ViewSetting(9, 7);
    a->set_ViewSetting(-1, 7);
    EXPECT_EQ(a->get_ViewSetting(8), 3);
    EXPECT_EQ(a->get_ViewSetting(9), 255);
    EXPECT_EQ(a->get_ViewSetting(-1), 255);
    // The other cells must still be empty, which shows that neither stray write landed inside the
    // layout.
    for (int cell = 0; cell < 8; ++cell)
        EXPECT_EQ(a->get_ViewSetting(cell), 255);
    body->lose();
}

TEST(AttribExportViews, EveryFieldRoundTrips)
{
    BODY* body = owner_body();
    auto* a = new attrib_export_views(body);
    // Empty cells stand between filled ones, and one cell holds 0, so the test also shows that 0
    // is a real setting distinct from the empty mark.
    const int cells[9] = {6, 1, 255, 3, 0, 11, 255, 5, 10};
    for (int cell = 0; cell < 9; ++cell)
        a->set_ViewSetting(cell, cells[cell]);
    a->set_ScaleFrom(1.0);
    a->set_ScaleTo(50.0);
    a->set_ViewSpacing(12.5);
    a->set_HiddenLines(false);
    a->set_CheckPattern(true);
    // The unit vector scales (0, 1, 1) to length 1, so y and z each become the square root of 0.5,
    // about 0.7071. That value is rounded, hence the tolerance in the checks below, while the
    // scales and spacing are compared exactly.
    a->set_UpDirection(SPAunit_vector(0, 1, 1));
    // The spaces and backslashes test that the name comes back as one string from a record whose
    // tokens are parted by spaces.
    a->set_FileName("C:\\My Drawings\\plate views.dxf");
    const std::string text = save_text(body);

    ENTITY_LIST all;
    attrib_export_views* back = restored(text, all);
    ASSERT_NE(back, nullptr);
    for (int cell = 0; cell < 9; ++cell)
        EXPECT_EQ(back->get_ViewSetting(cell), cells[cell]) << cell;
    EXPECT_EQ(back->get_ScaleFrom(), 1.0);
    EXPECT_EQ(back->get_ScaleTo(), 50.0);
    EXPECT_EQ(back->get_ViewSpacing(), 12.5);
    EXPECT_FALSE(back->get_HiddenLines());
    EXPECT_TRUE(back->get_CheckPattern());
    EXPECT_NEAR(back->get_UpDirection().y(), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(back->get_UpDirection().z(), std::sqrt(0.5), 1e-12);
    EXPECT_EQ(back->get_FileName(), "C:\\My Drawings\\plate views.dxf");
    // A second save from the restored owner must match the first apart from the save date, so
    // nothing is lost or reordered between reading and writing.
    EXPECT_EQ(model_test::save_text_undated(back->entity()), model_test::without_save_date(text));
    body->lose();
    lose_bodies(all);
}

// The record with its flags and up direction replaced, as another writer may
// have left them.
std::string with_flags_and_up(const std::string& text, const char* hidden, const char* pattern, const char* up)
{
    std::vector<std::string> lines = lines_of(text);
    for (std::string& line : lines) {
        std::vector<std::string> tokens = record_tokens(line);
        if (tokens.size() < 2 || tokens[1].rfind("attrib_export_views-", 0) != 0)
            continue;
        // ... hidden pattern ux uy uz "name" #: the flags and the vector stand
        // before the file name and the closing "#".
        const std::size_t n = tokens.size();
        // The places are counted back from the closing mark. With 20 tokens, the mark is at 19,
        // the name at 18, the vector at 15 to 17, the pattern flag at 14 and the hidden flag at
        // 13. A field added after the vector would shift all of these offsets.
        tokens[n - 7] = hidden;
        tokens[n - 6] = pattern;
        tokens[n - 5] = up;
        tokens[n - 4] = up;
        tokens[n - 3] = up;
        std::string rebuilt;
        for (const std::string& t : tokens)
            rebuilt += t + " ";
        rebuilt.pop_back();
        line = rebuilt;
    }
    return join_lines(lines);
}

// Hidden lines are on at construction, so reading them as off shows that the 0 came from the
// record. The 7 must read as plain true, and the vector 0 0 0, which has no direction, becomes the
// default with z at 1. The file name is checked because it follows the edited tokens and would be
// wrong if the reader lost its place.
TEST(AttribExportViews, AnyNonZeroFlagRestoresAsOnAndAZeroUpAsTheDefault)
{
    BODY* body = owner_body();
    auto* a = new attrib_export_views(body);
    a->set_FileName("views");
    ENTITY_LIST all;
    attrib_export_views* back = restored(with_flags_and_up(save_text(body), "0", "7", "0"), all);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->get_HiddenLines());
    EXPECT_TRUE(back->get_CheckPattern());
    EXPECT_EQ(back->get_UpDirection().x(), 0.0);
    EXPECT_EQ(back->get_UpDirection().z(), 1.0);
    EXPECT_EQ(back->get_FileName(), "views");
    body->lose();
    lose_bodies(all);
}

// The setter applies the same rule as the restore: a vector without direction is replaced by the
// default, so the getter does not hand a zero vector to its callers.
TEST(AttribExportViews, AZeroUpDirectionIsTheDefault)
{
    BODY* body = owner_body();
    auto* a = new attrib_export_views(body);
    a->set_UpDirection(SPAunit_vector(0, 0, 0));
    EXPECT_EQ(a->get_UpDirection().z(), 1.0);
    body->lose();
}

}  // namespace
