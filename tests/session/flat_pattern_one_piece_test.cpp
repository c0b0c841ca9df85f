// Bent parts made in the kernel, opened from STEP as the program opens them,
// unfolded from the base's outer skin and exported as DXF and GEO: each file
// read back holds the flat pattern as one piece, one closed outer contour of
// the flat's perimeter and one closed contour per hole, no line twice and no
// bend-zone border among the cut lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "exchange/export/sat_export.h"
#include "export/dxf/dxf_export_driver.h"
#include "export/dxf/dxf_settings_holder.h"
#include "flat_export_readback.h"
#include "geo_write_support.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "export/contours/face_contours.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "session/active_root.h"
#include "session/open_part.h"
#include "session/start_layers.h"
#include "session/translator_location.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_surface.h"
#include "sheet_metal_parts.h"
#include "unfold_workflow/unfold_service.h"

namespace {

constexpr double half_turn = std::numbers::pi;
constexpr double quarter_turn = std::numbers::pi / 2;

std::string whole_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped K-factor table (Standard.kkf) on the rows the parts use: one
// K per inner radius over thickness, the same for every angle.
double shipped_k_factor(double radius_over_thickness)
{
    if (std::fabs(radius_over_thickness - 1.0) < 1e-9)
        return 0.650;
    if (std::fabs(radius_over_thickness - 1.5) < 1e-9)
        return 0.738;
    if (std::fabs(radius_over_thickness - 3.0) < 1e-9)
        return 0.889;
    ADD_FAILURE() << "no row for r/t " << radius_over_thickness;
    return 1.0;
}

struct FoldedCase {
    const char* name;
    SheetPartShape shape;
    int base_leg = 0;
};

double inner_radius_of(const SheetPartShape& s, std::size_t bend)
{
    return bend < s.bend_radii.size() ? s.bend_radii[bend] : s.inner_radius;
}

// The legs plus every bend developed on r + K·t/2 (K from the shipped table).
double flat_length(const SheetPartShape& s)
{
    double length = 0.0;
    for (double leg : s.legs)
        length += leg;
    for (std::size_t k = 0; k < s.bend_angles.size(); ++k) {
        const double r = inner_radius_of(s, k);
        length += (r + shipped_k_factor(r / s.thickness) * s.thickness / 2) * std::fabs(s.bend_angles[k]);
    }
    return length;
}

double hole_perimeter(const SheetHole& h) { return 2 * half_turn * h.radius + 2 * h.slot_length; }

// The developed strip less the holes and slots.
double flat_area(const SheetPartShape& s)
{
    double area = flat_length(s) * s.width;
    for (const SheetHole& h : s.holes)
        area -= half_turn * h.radius * h.radius + 2 * h.radius * h.slot_length;
    return area;
}

std::vector<double> hole_perimeters(const SheetPartShape& s)
{
    std::vector<double> perimeters;
    for (const SheetHole& h : s.holes)
        perimeters.push_back(hole_perimeter(h));
    return perimeters;
}

std::vector<FoldedCase> folded_cases()
{
    std::vector<FoldedCase> cases;
    {
        FoldedCase c{"L bracket with two holes", {}, 0};
        c.shape.legs = {50.0, 30.0};
        c.shape.bend_angles = {quarter_turn};
        c.shape.holes = {{0, 15.0, 10.0, 2.5}, {1, 15.0, 20.0, 4.0}};
        cases.push_back(c);
    }
    {
        FoldedCase c{"U channel with a slot", {}, 1};
        c.shape.legs = {25.0, 60.0, 25.0};
        c.shape.bend_angles = {quarter_turn, quarter_turn};
        c.shape.holes = {{1, 30.0, 20.0, 4.0, 14.0}};
        cases.push_back(c);
    }
    {
        FoldedCase c{"Z with a 90 and a 45 degree bend", {}, 0};
        c.shape.legs = {40.0, 30.0, 35.0};
        c.shape.bend_angles = {quarter_turn, -quarter_turn / 2};
        c.shape.holes = {{2, 20.0, 20.0, 3.0}};
        cases.push_back(c);
    }
    {
        FoldedCase c{"hat with two radii", {}, 2};
        c.shape.legs = {20.0, 30.0, 40.0, 30.0, 20.0};
        c.shape.bend_angles = {quarter_turn, -quarter_turn, -quarter_turn, quarter_turn};
        c.shape.bend_radii = {2.0, 6.0, 6.0, 2.0};
        c.shape.holes = {{2, 20.0, 20.0, 5.0}};
        cases.push_back(c);
    }
    return cases;
}

// How near the outline must come: the flat face's length and area (a
// developed curve is a spline through its developed points) and the files'
// lengths (a spline edge leaves as lines and arcs within the writers'
// spline tolerance, which is set when given).
struct OutlineTolerances {
    double face = 1e-6;
    double files = 1e-4;
    double spline = 0.0;  // 0: the writers' own setting
};

// The program's layers started once for the parts: its own settings, with
// units chosen and the compensation left at the program's default, the
// shipped K-factor table.
class FoldedPartExports : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::filesystem::create_directories(folder());
        // No import log: it would land in the user's own data folder.
        std::ofstream(folder() / "Batch.ini")
            << "[Setup]\nUnitsTypeFirstRun=0\n\n[Open And SaveAs Settings]\nWriteImportLogFile=0\n";
        session::StartOptions start;
        start.settings_profile = folder() / "Batch.ini";
        ASSERT_TRUE(session::start_layers(start).ok());
    }
    static void TearDownTestSuite()
    {
        session::stop_layers();
        std::error_code ignored;
        std::filesystem::remove_all(folder(), ignored);
    }
    static std::filesystem::path folder()
    {
        return std::filesystem::temp_directory_path() / ("korvane_one_piece_" + std::to_string(::getpid()));
    }

    // The made body (consumed) written as STEP, opened as the program opens
    // a file, unfolded from the face at probe, and exported as DXF and GEO;
    // both read back as one outline of the given length and one contour per
    // hole of the given perimeters.
    static void expect_one_piece_exports(BODY* made, const SPAposition& probe, double outer, std::vector<double> holes,
                                         double area, std::size_t bends)
    {
        ASSERT_NE(made, nullptr);
        std::sort(holes.rbegin(), holes.rend());
        ENTITY_LIST list;
        list.add(made);
        const std::filesystem::path step = folder() / "part.step";
        exchange::TranslatorExport how;
        how.program = session::translator_program();
        const outcome written = exchange::api_qvl_export_with_translator(list, step, how);
        api_delent(made);
        ASSERT_TRUE(written.ok()) << written.message();

        session::OpenedPart opened;
        const services::Result open = session::open_part(step, opened);
        ASSERT_TRUE(open.ok()) << open.message();
        ASSERT_EQ(opened.bodies.size(), 1u);
        const session::ActiveModelRoot active(opened.root);
        unfold_workflow::UnfoldService unfold;
        unfold.SetModelRoot(opened.root);
        const unfold_workflow::FaceAnalysis analysis = unfold.PickFace(face_at(opened.bodies.front(), probe));
        ASSERT_TRUE(analysis.analysed) << analysis.message;
        const unfold_workflow::UnfoldBuildResult built = unfold.Unfold();
        ASSERT_NE(built.part, nullptr) << built.result.message();
        expect_dxf_and_geo(built.part, outer, holes, area, bends);
        session::close_part(opened);
    }

    // The united flat body's one face has the outline length and area
    // given; so have the files' contours.
    static void expect_dxf_and_geo(smpart* part, double outer, const std::vector<double>& holes, double area,
                                   std::size_t bends, const OutlineTolerances& within = {})
    {
        // The united flat body every export reads: one planar face.
        BODY* united = part->unite_Bodies(false, 0.0);
        ASSERT_NE(united, nullptr);
        ENTITY_LIST faces;
        ASSERT_TRUE(api_get_faces(united, faces).ok());
        EXPECT_EQ(faces.iteration_count(), 1);
        if (faces.iteration_count() >= 1) {
            auto* face = static_cast<FACE*>(faces[0]);
            std::vector<ENTITY_LIST> loops;
            collect_face_contours(face, loops);
            ASSERT_FALSE(loops.empty());
            double face_outer = 0.0;
            for (ENTITY* e : loops.front())
                face_outer += static_cast<EDGE*>(e)->length();
            EXPECT_NEAR(face_outer, outer, within.face);
            EXPECT_NEAR(face_area(face), area, within.face);
        }
        api_delent(united);

        // DXF: the contour layers hold the outline and the holes, each
        // segment once and nothing else (a bend-zone border would be a
        // contour of its own or lengthen the outline).
        export_dxf::PartsPatternSource dxf_source({part});
        export_dxf::DxfSettingsHolder holder;
        holder.LoadSettings(false);
        if (within.spline > 0.0)
            holder.settings.m_dblSplineTolerance = within.spline;
        const std::filesystem::path dxf = folder() / "part.dxf";
        holder.m_strOutputFileName = dxf.string();
        const services::Result dxf_written = export_dxf::ExportDxf(holder, dxf_source, false);
        ASSERT_TRUE(dxf_written.ok()) << dxf_written.message();
        const std::string dxf_text = whole_file(dxf);
        std::vector<flat_readback::PlaneSegment> cut;
        for (const std::string& layer :
             std::set<std::string>{holder.settings.m_strContourLayer, holder.settings.m_strInnerContourLayer}) {
            const auto on_layer = flat_readback::dxf_segments_on_layer(dxf_text, layer);
            cut.insert(cut.end(), on_layer.begin(), on_layer.end());
        }
        EXPECT_EQ(flat_readback::repeated_segments(cut), 0);
        const std::vector<flat_readback::Contour> dxf_contours = flat_readback::chain_contours(cut);
        ASSERT_EQ(dxf_contours.size(), 1 + holes.size());
        for (std::size_t i = 0; i < dxf_contours.size(); ++i) {
            EXPECT_TRUE(dxf_contours[i].closed) << i;
            EXPECT_NEAR(dxf_contours[i].length, i == 0 ? outer : holes[i - 1], within.files) << i;
        }
        // The bend lines are drawn, on their own layers.
        const std::size_t bend_lines =
            flat_readback::dxf_segments_on_layer(dxf_text, holder.settings.m_strBendUpLayer).size() +
            flat_readback::dxf_segments_on_layer(dxf_text, holder.settings.m_strBendDownLayer).size();
        EXPECT_EQ(bend_lines, bends);

        // GEO: the outer contour record first, then one record per hole.
        const std::filesystem::path geo = folder() / "part.geo";
        const services::Result geo_written =
            geo_write_test::write_part_geo(part, geo, [&](export_geo::GeoExportSettings& settings) {
                if (within.spline > 0.0)
                    settings.m_dblSplineTolerance = within.spline;
            });
        ASSERT_TRUE(geo_written.ok()) << geo_written.message();
        const std::string geo_text = whole_file(geo);
        // The part's area is that of its one flat face, not of its first plate.
        EXPECT_NEAR(flat_readback::geo_part_area(geo_text), area, std::max(within.face, 1e-4));
        const auto records = flat_readback::geo_contour_records(geo_text);
        ASSERT_EQ(records.size(), 1 + holes.size());
        std::vector<double> geo_holes;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(flat_readback::repeated_segments(records[i]), 0) << i;
            const std::vector<flat_readback::Contour> chained = flat_readback::chain_contours(records[i]);
            ASSERT_EQ(chained.size(), 1u) << i;
            EXPECT_TRUE(chained.front().closed) << i;
            if (i == 0)
                EXPECT_NEAR(chained.front().length, outer, within.files);
            else
                geo_holes.push_back(chained.front().length);
        }
        std::sort(geo_holes.rbegin(), geo_holes.rend());
        for (std::size_t i = 0; i < holes.size(); ++i)
            EXPECT_NEAR(geo_holes[i], holes[i], 1e-4) << i;
    }
};

class FlatPatternOnePiece : public FoldedPartExports, public ::testing::WithParamInterface<FoldedCase> {};

void PrintTo(const FoldedCase& c, std::ostream* out) { *out << c.name; }

TEST_P(FlatPatternOnePiece, DxfAndGeoReadBackAsOneOutlineAndOneContourPerHole)
{
    const FoldedCase& c = GetParam();
    const SheetPart made = make_sheet_part(c.shape);
    expect_one_piece_exports(made.body, made.right_skin_probes.at(static_cast<std::size_t>(2 * c.base_leg)),
                             2 * (flat_length(c.shape) + c.shape.width), hole_perimeters(c.shape), flat_area(c.shape),
                             c.shape.bend_angles.size());
}

// A tray's flat is a cross: the base and four arms of (wall + flange + lip
// + each bend developed on r + K·t/2), each arm narrower than its side by
// the two corner reliefs, whose notches add back what the arms lose.
struct TrayFlat {
    double perimeter = 0.0;
    double area = 0.0;
    std::size_t bends = 0;
};

TrayFlat tray_flat(const TrayShape& tray)
{
    const double r = tray.inner_radius;
    const double bend = (r + shipped_k_factor(r / tray.thickness) * tray.thickness / 2) * quarter_turn;
    const int bends_per_side = 1 + (tray.flange > 0.0 ? 1 : 0) + (tray.flange > 0.0 && tray.lip > 0.0 ? 1 : 0);
    const double arm = tray.height + tray.flange + tray.lip + bends_per_side * bend;
    const double g = tray.corner_relief;
    TrayFlat flat;
    flat.perimeter = 2 * (tray.length + tray.width) + 8 * arm;
    flat.area = tray.length * tray.width - 4 * g * g + 2 * arm * (tray.length - 2 * g) + 2 * arm * (tray.width - 2 * g);
    flat.bends = 4 * static_cast<std::size_t>(bends_per_side);
    return flat;
}

struct TrayCase {
    const char* name;
    TrayShape shape;
};

TEST_F(FoldedPartExports, OpenTraysAndABoxWithSquareCornerReliefsLeaveAsOneCross)
{
    TrayCase box{"box with 12 bends", {}};
    box.shape.flange = 10.0;
    box.shape.lip = 6.0;
    box.shape.corner_relief = 16.0;  // past the flanges' bends: 10 + r + t = 15
    const TrayCase cases[] = {{"open tray", {}}, box};
    for (const TrayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetPart made = make_open_tray(c.shape);
        const TrayFlat flat = tray_flat(c.shape);
        expect_one_piece_exports(made.body, made.right_skin_probes.at(0), flat.perimeter, {}, flat.area, flat.bends);
    }
}

// Round corner reliefs: a cylinder of radius R about the base's normal
// through each corner of the base. On the base it cuts a quarter circle; on
// a wall, whose outer skin stands r + t off the base's edge, it leaves a
// straight edge sqrt(R^2 - (r + t)^2) from the corner; in a bend zone, at
// the developed distance u from the base (angle u / rho_n on the neutral
// radius rho_n = r + K t / 2), the outer skin the flat is measured on lies
// (r + t) sin(u / rho_n) off the base's edge, so the relief edge runs at
// w(u) = sqrt(R^2 - (r + t)^2 sin^2(u / rho_n)) from the corner: no arc.
// Its length and the area it bounds are integrated here (Gauss-Legendre,
// far finer than the tolerances).
TrayFlat round_relief_tray_flat(const TrayShape& tray)
{
    const double r = tray.inner_radius;
    const double outer = r + tray.thickness;
    const double neutral = r + shipped_k_factor(r / tray.thickness) * tray.thickness / 2;
    const double zone = neutral * quarter_turn;
    const double big_r = tray.corner_relief;
    auto offset = [&](double u) {
        const double s = outer * std::sin(u / neutral);
        return std::sqrt(big_r * big_r - s * s);
    };
    auto slope = [&](double u) {
        const double a = u / neutral;
        return -outer * outer * std::sin(a) * std::cos(a) / neutral / offset(u);
    };
    // Five-point Gauss-Legendre on 2000 panels over the zone.
    auto integrate = [&](auto&& f) {
        constexpr double nodes[] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                    0.9061798459386640};
        constexpr double weights[] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                                      0.2369268850561891};
        constexpr int panels = 2000;
        const double h = zone / panels;
        double sum = 0.0;
        for (int p = 0; p < panels; ++p)
            for (int k = 0; k < 5; ++k)
                sum += weights[k] * f((p + 0.5) * h + nodes[k] * h / 2);
        return sum * h / 2;
    };
    const double relief_edge = integrate([&](double u) { return std::sqrt(1.0 + slope(u) * slope(u)); });
    const double relief_cut = integrate(offset);
    const double wall_offset = std::sqrt(big_r * big_r - outer * outer);
    TrayFlat flat;
    flat.perimeter = 2 * half_turn * big_r;
    flat.area = tray.length * tray.width - half_turn * big_r * big_r;
    for (const double side : {tray.length, tray.width, tray.length, tray.width}) {
        flat.perimeter += 2 * relief_edge + 2 * tray.height + side - 2 * wall_offset;
        flat.area += side * zone - 2 * relief_cut + tray.height * (side - 2 * wall_offset);
    }
    flat.bends = 4;
    return flat;
}

// The area of the run's flat pattern: each face's outer loop less its holes.
double run_flat_area(const GeDatabase& output)
{
    double area = 0.0;
    for (int i = 0; i < output.GetCount(); ++i) {
        const GeSurface* surface = output.GetAt(i);
        for (int l = 0; l < surface->GetLoopCount(); ++l) {
            const double loop = std::fabs(surface->GetLoop(l)->GetArea({0, 0, 1}));
            area += l == 0 ? loop : -loop;
        }
    }
    return area;
}

// The tray with round reliefs is built and leaves as one cross whose
// outline and area are those integrated above (its developed relief edges
// are splines through developed points, within 1e-4 of the integrals). The
// files take a spline tolerance of 1e-5 mm so that their lines and arcs
// follow the relief edges as closely. The run measures its own area with
// its splines cut into 0.1 mm chords, which overstates it by about 0.01 mm^2
// on these reliefs; the built face is measured exactly.
TEST_F(FoldedPartExports, AnOpenTrayWithRoundCornerReliefsLeavesAsOneCross)
{
    for (const double radius : {6.0, 8.0}) {
        SCOPED_TRACE(radius);
        TrayShape tray;
        tray.round_reliefs = true;
        tray.corner_relief = radius;
        const SheetPart made = make_open_tray(tray);
        ASSERT_NE(made.body, nullptr);
        ENTITY_LIST list;
        list.add(made.body);
        const std::filesystem::path step = folder() / "part.step";
        exchange::TranslatorExport how;
        how.program = session::translator_program();
        ASSERT_TRUE(exchange::api_qvl_export_with_translator(list, step, how).ok());
        api_delent(made.body);
        session::OpenedPart opened;
        ASSERT_TRUE(session::open_part(step, opened).ok());
        const session::ActiveModelRoot active(opened.root);
        unfold_workflow::UnfoldService unfold;
        unfold.SetModelRoot(opened.root);
        const unfold_workflow::FaceAnalysis analysis =
            unfold.PickFace(face_at(opened.bodies.front(), made.right_skin_probes.at(0)));
        ASSERT_TRUE(analysis.analysed) << analysis.message;
        const services::Result run = unfold.Run();
        ASSERT_TRUE(run.ok()) << run.message();
        ASSERT_NE(unfold.GetFlatOutput(), nullptr);
        const double run_area = run_flat_area(*unfold.GetFlatOutput());
        const unfold_workflow::UnfoldBuildResult built = unfold.Build();
        ASSERT_NE(built.part, nullptr) << built.result.message();

        const TrayFlat flat = round_relief_tray_flat(tray);
        EXPECT_NEAR(run_area, flat.area, 0.02);
        OutlineTolerances within;
        within.face = 1e-4;
        within.files = 1e-4;
        within.spline = 1e-5;
        expect_dxf_and_geo(built.part, flat.perimeter, {}, flat.area, flat.bends, within);
        session::close_part(opened);
    }
}

INSTANTIATE_TEST_SUITE_P(FoldedParts, FlatPatternOnePiece, ::testing::ValuesIn(folded_cases()),
                         [](const ::testing::TestParamInfo<FoldedCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

}  // namespace
