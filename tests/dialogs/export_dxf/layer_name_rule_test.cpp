// The layer-name rule, the texts the presets file can hold and the ranges
// of values read from outside the dialogs.

#include "dialogs/export_dxf/layer_name_rule.h"
#include "dialogs/export_dxf/setting_ranges.h"
#include "options/options_general.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace dialogs;

// Feeds fixed values to the functions that guard what the Export DXF settings may hold.
// judge_layer_name sorts a UTF-8 name into one of four verdicts, is_storable_setting_text gives a
// plain yes or no, and reset_out_of_range_settings changes the struct it is given and returns the
// names of the fields it reset. The tests share no fixture or state, so they can run in any order.
TEST(LayerNameRule, LengthLettersAndForbiddenCharacters)
{
    struct Case {
        std::string name;
        LayerNameVerdict verdict;
    };
    const Case cases[] = {
        {"", LayerNameVerdict::empty},
        {std::string(31, 'A'), LayerNameVerdict::valid},
        {std::string(32, 'A'), LayerNameVerdict::too_long},
        {"KV_BEND-LINES_2", LayerNameVerdict::valid},
        {"KV BEND", LayerNameVerdict::invalid_character},
        {"KV.BEND", LayerNameVerdict::invalid_character},
        {"\xC3\x84RGER", LayerNameVerdict::valid},                     // "Ä" is in Windows-1252
        {"K\xCE\xA9", LayerNameVerdict::invalid_character},            // "Ω" is not
        {"\xE2\x82\xAC", LayerNameVerdict::valid},                     // the euro sign is
        {std::string(30, 'A') + "\xC3\x84", LayerNameVerdict::valid},  // 31 characters, 32 bytes of UTF-8
    };
    for (const Case& c : cases)
        EXPECT_EQ(judge_layer_name(c.name), c.verdict) << c.name;
}

TEST(LayerNameRule, EachOfTheThirtySevenCharactersIsRefused)
{
    // A u8 literal has a fixed encoding, so building a std::string from its iterators compares
    // UTF-8 bytes, including the order of the characters.
    const std::u8string_view all = u8" §½!\"@#£¤$%&/{([)]=}+?\\´`¨^~'*,;.:<>|";
    const std::string forbidden(forbidden_layer_name_characters());
    EXPECT_EQ(forbidden, std::string(all.begin(), all.end()));
    int refused = 0;
    for (std::size_t i = 0; i < forbidden.size();) {
        // A set high bit marks the first byte of a two-byte character: "§" is C2 A7, so i moves on
        // by 2. This holds only while the list has no character above U+07FF, which would take
        // three bytes.
        const std::size_t length = (static_cast<unsigned char>(forbidden[i]) & 0x80) != 0 ? 2 : 1;
        EXPECT_EQ(judge_layer_name("A" + forbidden.substr(i, length) + "B"), LayerNameVerdict::invalid_character)
            << forbidden.substr(i, length);
        ++refused;
        i += length;
    }
    EXPECT_EQ(refused, 37);
}

TEST(LayerNameRule, TextsThatWouldReadBackAsAPresetHeaderAreRefused)
{
    EXPECT_TRUE(is_storable_setting_text(""));
    EXPECT_TRUE(is_storable_setting_text("$$ Up"));
    EXPECT_TRUE(is_storable_setting_text("$$$"));
    // Four dollar signs are the shortest refused header, an opening and a closing pair with
    // nothing between. In "$$$" the pairs would have to overlap, so it passes.
    EXPECT_FALSE(is_storable_setting_text("$$$$"));
    EXPECT_FALSE(is_storable_setting_text("$$Korvane$$"));
    EXPECT_FALSE(is_storable_setting_text("two\nlines"));
}

TEST(SettingRanges, ValuesOutsideTheDialogsRangesReadAsDefaults)
{
    ExportDxfSettings defaults;
    defaults.set_defaults(options::units_millimeters);
    ExportDxfSettings s = defaults;
    s.m_intContourColor = 9;
    s.m_intBendAnglePrecision = 7;
    s.m_intEllipseArcs = 30;
    s.m_intPunchTableMaxRows = 0;
    s.m_dblDimensionOffset = 0;
    s.m_dblTextSize = -2;
    s.m_intPunchTableLengthMode = 15;
    s.m_intCircleLines = 2;
    s.m_dblWidthFactorAngle = 1e7;
    s.m_dblBendUpTextOffset = -1;
    const std::vector<std::string> changed = reset_out_of_range_settings(s, options::units_millimeters);
    // Comparing the whole struct also catches a reset that touches a field that was in range.
    EXPECT_EQ(s, defaults);
    EXPECT_EQ(changed.size(), 10u);
    EXPECT_NE(std::find(changed.begin(), changed.end(), "m_intContourColor"), changed.end());

    // Values inside the ranges stay.
    ExportDxfSettings inside = defaults;
    // These lie close to the refused values above: 1 row against 0, and an offset of 0.0001
    // against 0.
    inside.m_intContourColor = 1;
    inside.m_intBendAnglePrecision = 4;
    inside.m_intEllipseArcs = 4;
    inside.m_intPunchTableMaxRows = 1;
    inside.m_dblDimensionOffset = 0.0001;
    const ExportDxfSettings before = inside;
    EXPECT_TRUE(reset_out_of_range_settings(inside, options::units_millimeters).empty());
    EXPECT_EQ(inside, before);
}

}  // namespace
