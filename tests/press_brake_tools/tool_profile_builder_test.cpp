/*
 * Drives the tool profile build from default tool values to a saved file and judges the result
 * from outside. A fixture puts two recorders in the slots the build calls for views and
 * dimensions, so a test can see what was shown, measured, drawn and put away without a real
 * display. Saved profiles are then restored from their text, and their area, position and
 * attributes are measured. Further tests cover a save that fails, values that are refused, inch
 * units, and the outline and sheet steps called directly for a list of kinds.
 */
#include "press_brake_tools/tool_profile_builder.h"

#include "model/framework/model_version.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/press_brake_tool_attribs.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/point.h"
#include "press_brake_tools/tool_profile_views.h"
#include "sat_save_date.h"
#include "unique_temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using press_brake_tools::ToolKind;

// Records what the build shows, draws and puts away.
struct RecordingViews : press_brake_tools::ToolProfileViews {
    bool show_tool_body(BODY* body) override
    {
        shown = body;
        // The marker has to be read during this call: the profile restored from the saved file is
        // expected to carry none, so it could not be checked there.
        had_marker = get_entity_type_code(body) == press_brake_tools::tool_creation_model_code;
        return true;
    }
    bool save_tool_picture(const std::filesystem::path& path, int width, int height) override
    {
        picture = path;
        picture_size = {width, height};
        return true;
    }
    void remove_tool_body(BODY* body) override { removed = body; }
    void erase_reference_dimension(ENTITY* dimension) override { erased.push_back(dimension); }
    void close_tools_view() override { ++closed; }

    // The tests compare this pointer with the removed one after the build but do not follow it, as
    // the body may be gone by then.
    BODY* shown = nullptr;
    BODY* removed = nullptr;
    bool had_marker = false;
    std::filesystem::path picture;
    std::pair<int, int> picture_size;
    // Kept in the order of the calls, so it can be compared directly with the tokens handed out.
    std::vector<ENTITY*> erased;
    int closed = 0;
};

// Hands out a distinct token for every dimension made.
struct RecordingDimensions : DimensionsNeighbour {
    bool create_reference_dimension(const SPAposition& first, const SPAposition& second, const SPAposition&, int kind,
                                    int plane, double, const std::string& text) override
    {
        distances.push_back({first, second});
        kinds.push_back(kind);
        EXPECT_EQ(plane, 2);
        EXPECT_EQ(text, "<>");
        return made();
    }
    bool create_reference_dimension_between_lines_in_plane(const DimensionLeg&, const DimensionLeg&, const SPAposition&,
                                                         const DimensionPlanePoints&, double,
                                                         const std::string&) override
    {
        ++angles;
        return made();
    }
    // The create calls return just a bool, so the entity of a new dimension is fetched here. It is
    // the newest token, or null before the first one.
    ENTITY* last_reference_dimension() override { return tokens.empty() ? nullptr : tokens.back(); }
    bool made()
    {
        // Made-up addresses 16 apart: the first token is 0x1000, the second 0x1010, the third
        // 0x1020. They are distinct and not null, but no object lies behind them, so they may be
        // compared and must not be dereferenced.
        tokens.push_back(reinterpret_cast<ENTITY*>(static_cast<std::uintptr_t>(0x1000 + 16 * tokens.size())));
        return true;
    }

    std::vector<std::pair<SPAposition, SPAposition>> distances;
    std::vector<int> kinds;
    int angles = 0;
    std::vector<ENTITY*> tokens;
};

// Reads in binary so that two files can be compared byte for byte, without newline translation. A
// file that cannot be opened gives an empty string.
std::string profile_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ToolProfileBuilder : public ::testing::Test {
protected:
    // Each install returns the occupant it displaces, which is kept for the destructor to put
    // back.
    ToolProfileBuilder()
        : folder_(unique_temp_folder("tool-profile")),
          previous_views_(press_brake_tools::ToolProfileViewsSlot::install(&views_)),
          previous_dimensions_(NeighbourSlot<DimensionsNeighbour>::install(&dimensions_))
    {}
    // The slots get their former occupants back before the members are destroyed, so neither slot
    // is left pointing at a dead recorder.
    ~ToolProfileBuilder() override
    {
        press_brake_tools::ToolProfileViewsSlot::install(previous_views_);
        NeighbourSlot<DimensionsNeighbour>::install(previous_dimensions_);
        std::filesystem::remove_all(folder_);
    }

    // The restored profile: its one body, or null.
    BODY* restore(const std::filesystem::path& path)
    {
        set_file_model_version(get_current_model_version());
        ENTITY_LIST top;
        // A missing file arrives here as empty text. A failed restore and a count other than one
        // both end as null, which callers must check.
        if (!api_restore_entity_list_from_text(profile_bytes(path), top).ok() || top.count() != 1)
            return nullptr;
        // A single entity that is not a body also comes back as null.
        return dynamic_cast<BODY*>(top[0]);
    }
    static double area_of(BODY* body)
    {
        double area = 0.0, accuracy = 0.0;
        EXPECT_TRUE(api_ent_area(body, 0.0, area, accuracy).ok());
        return area;
    }

    // Members are initialised in this order, so both recorders are constructed before the
    // initialisers of the two previous pointers install them.
    std::filesystem::path folder_;
    RecordingViews views_;
    RecordingDimensions dimensions_;
    press_brake_tools::ToolProfileViews* previous_views_;
    DimensionsNeighbour* previous_dimensions_;
};

TEST_F(ToolProfileBuilder, DefaultProfilesHaveTheirClosedFormAreasAndTheirToolAttribute)
{
    struct Case {
        ToolKind kind;
        double area;
        const char* file;
    };
    // The die_u area is a 50 x 80 block less a 20 x 60 slot, less two corners rounded at radius 2.
    // Each rounding removes (1 - pi/4) * 2^2, so 4000 - 1200 - 1.7168 = 2798.2832.
    const Case cases[] = {
        {ToolKind::die_single_v, 3485.8031, "die01.lower"},
        {ToolKind::die_u, 50.0 * 80.0 - 20.0 * 60.0 - 2.0 * (1.0 - std::numbers::pi / 4.0) * 4.0, "die03.lower"},
        {ToolKind::punch_shoulder, 2020.8818, "fold.upper"},
        {ToolKind::punch_radius, 3604.4337, "radius.upper"},
    };
    for (const Case& c : cases) {
        press_brake_tools::ToolProfileRequest request{press_brake_tools::default_tool_values(c.kind, false),
                                                      folder_ / c.file, false, 5.0};
        const auto outcome = press_brake_tools::create_tool_profile(request);
        ASSERT_TRUE(outcome.result.ok()) << outcome.result.message();
        BODY* body = restore(request.path);
        ASSERT_NE(body, nullptr) << c.file;
        EXPECT_NEAR(area_of(body), c.area, c.area * 1e-6) << c.file;
        // The marker the body carries while it is shown must not reach the saved file.
        EXPECT_EQ(find_entity_type(body), nullptr) << c.file;
        // Die tops at z = 0, punch tips at the origin.
        ENTITY_LIST vertices;
        api_get_vertices(body, vertices);
        // Both start far outside the profile, so the first vertex replaces both.
        double top = -1e9, bottom = 1e9;
        for (ENTITY* v : vertices) {
            const SPAposition at = static_cast<VERTEX*>(v)->geometry()->coords();
            top = std::max(top, at.z());
            bottom = std::min(bottom, at.z());
            // The profile lies in the plane y = 0, with its height along z.
            EXPECT_NEAR(at.y(), 0.0, 1e-12);
        }
        if (press_brake_tools::is_punch_kind(c.kind)) {
            EXPECT_GT(bottom, -1e-9) << c.file;
            // A plain branch with ADD_FAILURE instead of an ASSERT, which would leave the test
            // before the body is deleted and the remaining kinds are tried.
            if (auto* upper = find_attrib_vorazuz_tool_upper(body)) {
                EXPECT_EQ(upper->ShapeCode, static_cast<int>(c.kind));
                // The value stored first depends on the kind: values[1] for punch_radius,
                // values[4] for the shoulder punch.
                EXPECT_EQ(upper->Dimension[0], request.values.values[c.kind == ToolKind::punch_radius ? 1 : 4]);
            } else {
                ADD_FAILURE() << "no punch attribute in " << c.file;
            }
        } else {
            EXPECT_NEAR(top, 0.0, 1e-9) << c.file;
            if (auto* lower = find_attrib_vorazuz_tool_lower(body)) {
                EXPECT_EQ(lower->ShapeCode, static_cast<int>(c.kind));
                EXPECT_EQ(lower->Dimension[5], request.values.weight);
            } else {
                ADD_FAILURE() << "no die attribute in " << c.file;
            }
        }
        api_delent(body);
    }
}

TEST_F(ToolProfileBuilder, TheBuildShowsDimensionsAndAPictureAndPutsEverythingAway)
{
    press_brake_tools::ToolProfileRequest request{press_brake_tools::default_tool_values(ToolKind::die_single_v, false),
                                                  folder_ / "V30.lower", false, 5.0};
    const auto outcome = press_brake_tools::create_tool_profile(request);
    ASSERT_TRUE(outcome.result.ok());
    EXPECT_TRUE(views_.had_marker);
    EXPECT_TRUE(outcome.picture_written);
    // The picture goes beside the profile under the same name, with the extension replaced:
    // V30.lower gives V30.bmp.
    EXPECT_EQ(views_.picture, folder_ / "V30.bmp");
    EXPECT_EQ(views_.picture_size, std::make_pair(200, 300));
    // Two distances and one angle, as the recorder's own counts below confirm.
    EXPECT_EQ(outcome.dimensions_made, 3);
    // An ASSERT, because the checks below index the second distance.
    ASSERT_EQ(dimensions_.distances.size(), 2u);
    // The V's sharp corners at x = +-15 on the die's top.
    EXPECT_NEAR(dimensions_.distances[1].first.x(), -15.0, 1e-9);
    EXPECT_NEAR(dimensions_.distances[1].second.x(), 15.0, 1e-9);
    EXPECT_NEAR(dimensions_.distances[1].first.z(), 0.0, 1e-12);
    EXPECT_EQ(dimensions_.angles, 1);
    // Every dimension made is erased once, in the order of making.
    EXPECT_EQ(views_.erased, dimensions_.tokens);
    EXPECT_EQ(views_.removed, views_.shown);
    EXPECT_EQ(views_.closed, 1);
}

TEST_F(ToolProfileBuilder, AFailedSaveLeavesNothingBehind)
{
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // build starts.
    std::ofstream(folder_ / "kept.lower") << "old";
    press_brake_tools::ToolProfileRequest request{press_brake_tools::default_tool_values(ToolKind::die_u, false),
                                                  folder_ / "missing" / "U20.lower", false, 5.0};
    const auto outcome = press_brake_tools::create_tool_profile(request);
    EXPECT_TRUE(outcome.result.failed());
    EXPECT_EQ(views_.erased, dimensions_.tokens);
    // Without this count the comparison above would also hold if no dimension had been made at
    // all.
    EXPECT_EQ(views_.erased.size(), 2u);
    EXPECT_EQ(views_.removed, views_.shown);
    EXPECT_EQ(views_.closed, 1);
    EXPECT_FALSE(std::filesystem::exists(request.path));
    EXPECT_EQ(profile_bytes(folder_ / "kept.lower"), "old");
}

TEST_F(ToolProfileBuilder, ValuesWithoutAnOutlineAreRefusedBeforeAnyViewOpens)
{
    auto values = press_brake_tools::default_tool_values(ToolKind::punch_radius, false);
    values.values[0] = 40.0;  // ball height above twice the ball radius
    const auto outcome = press_brake_tools::create_tool_profile({values, folder_ / "ball.upper", false, 5.0});
    EXPECT_TRUE(outcome.result.failed());
    EXPECT_EQ(outcome.result.message(), "Can't create pipe with these values");
    EXPECT_EQ(views_.shown, nullptr);
    // Zero here, where the failed save gives one: the refusal comes before there is a view to
    // close.
    EXPECT_EQ(views_.closed, 0);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "ball.upper"));
}

TEST_F(ToolProfileBuilder, InchToolsAreWrittenInInchesAndAProfileSavedAgainIsIdentical)
{
    press_brake_tools::ToolProfileRequest request{press_brake_tools::default_tool_values(ToolKind::punch_head, true),
                                                  folder_ / "head.upper", true, 0.2};
    ASSERT_TRUE(press_brake_tools::create_tool_profile(request).result.ok());
    const std::string bytes = profile_bytes(request.path);
    std::istringstream lines(bytes);
    std::string line;
    // The third line of a SAT header starts with the millimetres per model unit, hence 25.4 for
    // inches. The first two lines are read and dropped.
    std::getline(lines, line);
    std::getline(lines, line);
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with("25.4 ")) << line;

    BODY* body = restore(request.path);
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(press_brake_tools::save_tool_profile(body, folder_ / "again.upper", true));
    // The save date in the header can differ between two saves, so it is taken out of both texts
    // before they are compared.
    EXPECT_EQ(press_brake_tools_test::without_save_date(profile_bytes(folder_ / "again.upper")),
              press_brake_tools_test::without_save_date(bytes));
    api_delent(body);
}

TEST_F(ToolProfileBuilder, EveryKindBuildsOneSheetInBothUnitSystems)
{
    // Twelve kinds in two unit systems make 24 sheets. The codes are cast straight to ToolKind, so
    // a new kind is covered once its code is added here.
    for (int code : {10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25}) {
        for (bool inches : {false, true}) {
            const auto values = press_brake_tools::default_tool_values(static_cast<ToolKind>(code), inches);
            const auto outline = press_brake_tools::compute_tool_outline(values);
            ASSERT_TRUE(outline.has_value());
            // Calls the outline and sheet steps directly, so no file is written.
            BODY* body = press_brake_tools::build_tool_profile_sheet(*outline, values);
            ASSERT_NE(body, nullptr) << code << " inches " << inches;
            // The tolerance is relative because areas in square inches are about 645 times smaller
            // than in square millimetres; a fixed one would be too loose for one or too tight for
            // the other.
            EXPECT_NEAR(area_of(body), press_brake_tools::outline_area(*outline),
                        press_brake_tools::outline_area(*outline) * 1e-6)
                << code << " inches " << inches;
            api_delent(body);
        }
    }
}

}  // namespace
