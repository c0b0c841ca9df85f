// The save version a version text selects, and the endings that go to the
// translator.

#include "exchange/export/sat_export.h"

#include <gtest/gtest.h>

namespace {

using exchange::SatVersion;
using exchange::TranslatedKind;

// Empty text selects 7.0, and a missing minor number counts as 0, so "12" is 12.0. The old
// versions from "2.0" to "6.3" are raised to 7.0, but "1.6" and "0" are refused. At the upper end
// 14.0 is accepted and 14.1 is not.
TEST(SatVersionText, SelectsWritableVersionsOnly)
{
    struct Case {
        const char* text;
        bool valid;
        int major;
        int minor;
    };
    const Case cases[] = {
        {"", true, 7, 0},      {"7.0", true, 7, 0},   {"10.0", true, 10, 0}, {"14.0", true, 14, 0}, {"8.5", true, 8, 5},
        {"12", true, 12, 0},   {"2.0", true, 7, 0},   {"4.0", true, 7, 0},   {"6.3", true, 7, 0},   {"6.1", true, 7, 0},
        {"14.1", false, 0, 0}, {"15.0", false, 0, 0}, {"17.0", false, 0, 0}, {"1.6", false, 0, 0},  {"0", false, 0, 0},
        {"x", false, 0, 0},    {"7.x", false, 0, 0},  {"-7.0", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<SatVersion> version = exchange::sat_version_from_text(c.text);
        // Stops the test before an empty version could be read; the zeros in the invalid rows are
        // fillers that are not compared.
        ASSERT_EQ(version.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(version->major, c.major);
            EXPECT_EQ(version->minor, c.minor);
        }
    }
}

TEST(TranslatedKind, EndingsInAnyLetterCase)
{
    // The last ending decides, and "step" without a dot has none.
    const std::pair<const char*, TranslatedKind> cases[] = {
        {"a.stp", TranslatedKind::step},      {"a.STEP", TranslatedKind::step},  {"a.StP", TranslatedKind::step},
        {"a.igs", TranslatedKind::iges},      {"a.Iges", TranslatedKind::iges},  {"a.IGS", TranslatedKind::iges},
        {"a.stl", TranslatedKind::none},      {"a.sat", TranslatedKind::none},   {"step", TranslatedKind::none},
        {"a.step.bak", TranslatedKind::none}, {"a.model", TranslatedKind::none},
    };
    for (const auto& [path, kind] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(exchange::translated_kind_of(path), kind);
    }
}

TEST(CatiaV4Import, IsRefusedWithReason)
{
    // The test creates no such file, yet the message must give the missing support as the reason.
    const outcome result = exchange::api_qvl_import_catia_v4("part.model");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.message().find("not supported"), std::string::npos);
}

}  // namespace
