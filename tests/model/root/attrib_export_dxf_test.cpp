// The DXF export settings kept with the model: construction values, the
// record at the current version and the fields older records lack.

#include "model/root/attrib_export_dxf.h"
#include "attrib_test_support.h"
#include "model_test_support.h"
#include "options/option_values.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

namespace {

using attrib_test::lose_bodies;
using attrib_test::owner_body;
using model_test::join_lines;
using model_test::lines_of;
using model_test::record_tokens;
using model_test::restore_text;
using model_test::save_text;

// Every field away from its construction value.
void fill(attrib_export_dxf* a)
{
    a->set_OutputFileName("C:\\parts\\plate.dxf");
    a->set_IncludeDimensions(false);
    a->set_TextSize(5.25);
    a->set_OriginPicked(true);
    a->set_Origin(SPAposition(1.5, -2.25, 0));
    a->set_ContourColor(5);
    a->set_ContourLineType("DASHED");
    a->set_ContourLayer("OUTLINE");
    a->set_ContourText("Thickness <T>");
    a->set_CurrentDxfSettingsName("Shop \xC3\x98");
    a->set_PrefixCircular("\xC3\x98");
    // The setter takes a double but the attribute keeps only the integer part, so tests that read
    // this fixture back expect 12.
    a->set_PunchTableMaxRows(12.75);
    a->set_CircleLines(16);
    a->set_BendWaistReduction(9.0);
    a->set_IncludeBoundingBox(true);
    a->set_BoundingBoxLayer("BOX");
    // These three differ from the contour's own colour, layer and text set above, so a restore
    // that falls back to the contour can be told from one that read the inner fields.
    a->set_InnerContourColor(3);
    a->set_InnerContourLayer("HOLES");
    a->set_InnerContourText("holes");
}

// The saved text with the last `count` fields of the attribute's record left
// out, as a file of an older model version holds it.
std::string without_last_fields(const std::string& text, int count)
{
    std::vector<std::string> lines = lines_of(text);
    for (std::string& line : lines) {
        std::vector<std::string> tokens = record_tokens(line);
        // Token 1 holds the type chain. The hyphen in the prefix ends the class name, so records
        // of other classes pass through unchanged.
        if (tokens.size() < 2 || tokens[1].rfind("attrib_export_dxf-", 0) != 0)
            continue;
        // With 30 tokens and a count of 4, the range runs from index 25 up to but not including
        // 29: tokens 25 to 28 go and the closing mark at 29 stays. A count of 0 gives an empty
        // range and leaves the record whole. The record must hold more tokens than the count.
        tokens.erase(tokens.end() - 1 - count, tokens.end() - 1);  // keep the closing "#"
        std::string rebuilt;
        for (const std::string& t : tokens)
            rebuilt += t + " ";
        // Every token was followed by a space; the last space goes so that the line ends at the
        // closing mark.
        rebuilt.pop_back();
        line = rebuilt;
    }
    return join_lines(lines);
}

// The settings are compared whole with fresh millimetre defaults, then some are held against
// literals. The literals matter because a changed value in set_defaults could move both sides of
// the whole comparison together and go unnoticed.
TEST(AttribExportDxf, ConstructionTakesTheMillimetreDefaults)
{
    BODY* body = owner_body();
    attrib_export_dxf* a = nullptr;
    ASSERT_TRUE(api_qvl_create_attrib_export_dxf(body, &a).ok());
    ASSERT_EQ(find_attrib_export_dxf(body), a);
    ExportDxfSettings defaults;
    defaults.set_defaults(options::units_millimeters);
    EXPECT_EQ(a->get_Settings(), defaults);
    EXPECT_DOUBLE_EQ(a->get_TextSize(), 3.5);
    EXPECT_EQ(a->get_SuffixPopDown(), "Down");
    EXPECT_EQ(a->get_SuffixPopUp(), "Up");
    EXPECT_EQ(a->get_CurrentDxfSettingsName(), "Korvane");
    EXPECT_EQ(a->get_OutputFileName(), "");
    EXPECT_FALSE(a->get_OriginPicked());
    body->lose();
}

TEST(AttribExportDxf, NoOwnerMakesNothing)
{
    // Null beforehand, so the last check shows that a refused create hands out no attribute.
    attrib_export_dxf* a = nullptr;
    EXPECT_FALSE(api_qvl_create_attrib_export_dxf(nullptr, &a).ok());
    EXPECT_EQ(a, nullptr);
}

// Rounding would turn 12.75 into 13, so the expected 12 shows that the fraction is dropped.
TEST(AttribExportDxf, RowLimitKeepsTheIntegerPart)
{
    BODY* body = owner_body();
    auto* a = new attrib_export_dxf(body);
    a->set_PunchTableMaxRows(12.75);
    EXPECT_EQ(a->get_PunchTableMaxRows(), 12);
    body->lose();
}

// Each row saves a filled attribute with every field, cuts the newest fields off the end of its
// record and reads the text back as the row's version. The cut and the version must agree, or the
// reader would look for fields in the wrong places. A new field at the end of the record therefore
// changes the cut of every older row.
TEST(AttribExportDxf, RecordVersionGates)
{
    struct Case {
        int version;
        int fields_left_out;
        int circle_lines;
        double waist_reduction;
        bool bounding_box;
        std::string box_layer;
        int inner_color;
        std::string inner_layer, inner_text;
    };
    // From 139 to 140 the record gains 5 fields (16 less 11), circle lines and waist reduction
    // among them. 141 has 7 more, with the bounding box, and the last 4, with the inner contour,
    // are there at 159. Absent fields read as 8, 15.0, false and "0", but an absent inner contour
    // takes the contour's own values, here 5 and OUTLINE, not a fixed default.
    const Case cases[] = {
        {139, 16, 8, 15.0, false, "0", 5, "OUTLINE", "Thickness <T>"},
        {140, 11, 16, 9.0, false, "0", 5, "OUTLINE", "Thickness <T>"},
        {141, 4, 16, 9.0, true, "BOX", 5, "OUTLINE", "Thickness <T>"},
        {159, 0, 16, 9.0, true, "BOX", 3, "HOLES", "holes"},
    };
    for (const Case& c : cases) {
        // The rows share the same checks, so a failure needs the version to tell which row it came
        // from.
        SCOPED_TRACE(c.version);
        BODY* body = owner_body();
        auto* a = new attrib_export_dxf(body);
        fill(a);
        const std::string text = without_last_fields(save_text(body), c.fields_left_out);
        ENTITY_LIST all;
        const outcome result = restore_text(text, c.version, all);
        ASSERT_TRUE(result.ok()) << result.message();
        attrib_export_dxf* back = nullptr;
        for (ENTITY* e : all)
            if (is_attrib_export_dxf(e))
                back = static_cast<attrib_export_dxf*>(e);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->get_CircleLines(), c.circle_lines);
        EXPECT_DOUBLE_EQ(back->get_BendWaistReduction(), c.waist_reduction);
        EXPECT_EQ(back->get_IncludeBoundingBox(), c.bounding_box);
        EXPECT_EQ(back->get_BoundingBoxLayer(), c.box_layer);
        EXPECT_EQ(back->get_InnerContourColor(), c.inner_color);
        EXPECT_EQ(back->get_InnerContourLayer(), c.inner_layer);
        EXPECT_EQ(back->get_InnerContourText(), c.inner_text);
        // The fields every version holds come back as written.
        EXPECT_EQ(back->get_OutputFileName(), "C:\\parts\\plate.dxf");
        EXPECT_FALSE(back->get_IncludeDimensions());
        EXPECT_DOUBLE_EQ(back->get_TextSize(), 5.25);
        EXPECT_TRUE(back->get_OriginPicked());
        EXPECT_DOUBLE_EQ(back->get_Origin().x(), 1.5);
        EXPECT_DOUBLE_EQ(back->get_Origin().y(), -2.25);
        EXPECT_EQ(back->get_CurrentDxfSettingsName(), "Shop \xC3\x98");
        EXPECT_EQ(back->get_PrefixCircular(), "\xC3\x98");
        EXPECT_EQ(back->get_PunchTableMaxRows(), 12);
        // The restore built a second body beside the original, so both have to be ended before the
        // next row.
        body->lose();
        lose_bodies(all);
    }
}

TEST(AttribExportDxf, CurrentVersionRoundTripsEveryField)
{
    BODY* body = owner_body();
    auto* a = new attrib_export_dxf(body);
    fill(a);
    const std::string text = save_text(body);
    ENTITY_LIST all;
    ASSERT_TRUE(restore_text(text, get_current_model_version(), all).ok());
    attrib_export_dxf* back = nullptr;
    for (ENTITY* e : all)
        if (is_attrib_export_dxf(e))
            back = static_cast<attrib_export_dxf*>(e);
    ASSERT_NE(back, nullptr);
    // The original already holds 12 rows, not 12.75, so the dropped fraction does not upset this
    // comparison.
    EXPECT_EQ(back->get_Settings(), a->get_Settings());
    // Saving the restored owner again must give the same text, which also covers what the settings
    // comparison does not look at. The save date is left out on both sides because it can differ
    // between two saves.
    EXPECT_EQ(model_test::save_text_undated(back->entity()), model_test::without_save_date(text));
    body->lose();
    lose_bodies(all);
}

}  // namespace

namespace {

TEST(AttribExportDxf, SettingsWithoutAFieldStayAtTheirDefaults)
{
    BODY* body = owner_body();
    auto* a = new attrib_export_dxf(body);
    ExportDxfSettings changed;
    changed.set_defaults(options::units_inches);
    // The ellipse step and the punch text factor have no field in the attribute, so set_Settings
    // cannot carry them over: get_Settings gives 1 and 1.5 below, not 7 and 9.0. The prefix has a
    // field and is kept.
    changed.m_intEllipseArcsStep = 7;
    changed.m_dblPunchTextFactor = 9.0;
    changed.m_strPrefixCircular = "\xC3\x98";
    a->set_Settings(changed);
    // The inch default is the millimetre one converted and rounded: 3.5 / 25.4 = 0.13780. Reading
    // it here shows that set_Settings replaced the millimetre values taken at construction.
    EXPECT_DOUBLE_EQ(a->get_TextSize(), 0.1378);
    EXPECT_DOUBLE_EQ(a->get_MaxArcRadius(), 3937.0);
    EXPECT_EQ(a->get_PrefixCircular(), "\xC3\x98");
    EXPECT_EQ(a->get_Settings().m_intEllipseArcsStep, 1);
    EXPECT_DOUBLE_EQ(a->get_Settings().m_dblPunchTextFactor, 1.5);
    EXPECT_DOUBLE_EQ(a->get_Settings().m_dblMaxArcRadiusStep, 10.0);
    int without = 0;
    // Setting numbers start at 1, so the loop includes the count itself. The total moves when a
    // setting without a field is added or when one of the six gains a field.
    for (int n = 1; n <= export_dxf_setting_count; ++n)
        without += attrib_export_dxf::has_field(n) ? 0 : 1;
    EXPECT_EQ(without, 6);
    body->lose();
}

}  // namespace
