/*
 * Builds the inputs that a flat pattern export needs, without running the modelling that would
 * normally produce them. The edge helpers feed the loop helpers, those feed plate_pattern, and a
 * test stores the result in fixed_patterns under the address of a part from make_part. When the
 * writer asks for that part's flat pattern, it gets the stored one instead of one derived from the
 * body. The pattern and the part's own outline are therefore independent, and a test has to give
 * both the same coordinates if they are to agree.
 */
#pragma once
// Parts, flat patterns and bend lines for the GEO writer's tests.

#include "export/contours_geo/writer/flat_pattern_source.h"
#include "export/contours_geo/writer/geo_flat_pattern.h"
#include "model/design/feature.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_object.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "platform/kernel/ops/make_edges.h"
#include "unique_temp_folder.h"
#include "../../../model/objects/objects_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace geo_test {

// A temporary folder of the test's own, removed with its contents.
class temp_folder {
public:
    temp_folder() : path_(unique_temp_folder("geo-writer")) {}
    ~temp_folder()
    {
        // The overload taking an error_code reports a failed removal through it instead of
        // throwing, which a destructor must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

using objects_test::plate_feature;

inline SPAposition xy(double x, double y) { return SPAposition(x, y, 0.0); }

inline export_geo::GeoEdge line(SPAposition a, SPAposition b)
{
    export_geo::GeoEdge e;
    e.kind = export_geo::GeoEdgeKind::line;
    e.start = a;
    e.end = b;
    e.middle = interpolate(0.5, a, b);
    e.centre = e.middle;
    return e;
}

inline export_geo::GeoEdge circle(SPAposition c, double r)
{
    export_geo::GeoEdge e;
    e.kind = export_geo::GeoEdgeKind::circle;
    e.centre = c;
    e.radius_vector = SPAvector(r, 0.0, 0.0);
    // A full circle is a closed edge, so start and end coincide at the radius vector's tip and the
    // middle lies opposite. With centre (50, 50) and radius 5, both ends are (55, 50) and the
    // middle is (45, 50).
    e.start = e.end = c + e.radius_vector;
    e.middle = c - e.radius_vector;
    return e;
}

// Expects the lower-left corner first: swapping one pair of coordinates would make the area
// negative. For (100, 50) to (300, 150) the centre is (200, 100) and the area 20000.
inline export_geo::GeoRegion rectangle_region(double x0, double y0, double x1, double y1)
{
    return {xy(x0, y0), xy(x1, y1), xy((x0 + x1) / 2, (y0 + y1) / 2), (x1 - x0) * (y1 - y0)};
}

// The rectangle's edges, counter-clockwise from the lower-left corner.
inline export_geo::GeoLoop rectangle_loop(double x0, double y0, double x1, double y1)
{
    export_geo::GeoLoop loop;
    const SPAposition c[] = {xy(x0, y0), xy(x1, y0), xy(x1, y1), xy(x0, y1)};
    // The modulo leads the fourth edge back to corner 0, which closes the loop.
    for (int i = 0; i < 4; ++i)
        loop.edges.push_back(line(c[i], c[(i + 1) % 4]));
    loop.region = rectangle_region(x0, y0, x1, y1);
    return loop;
}

inline export_geo::GeoLoop circle_loop(SPAposition c, double r)
{
    export_geo::GeoLoop loop;
    loop.edges.push_back(circle(c, r));
    loop.region = {c - SPAvector(r, r, 0), c + SPAvector(r, r, 0), c, M_PI * r * r};
    return loop;
}

// A plate without holes: the face and its one loop.
inline export_geo::GeoFlatPattern plate_pattern(double x0, double y0, double x1, double y1)
{
    export_geo::GeoFlatPattern pattern;
    pattern.loops.push_back(rectangle_loop(x0, y0, x1, y1));
    // This is a copy of the outline's region. A test that adds a hole loop afterwards has to
    // reduce the face's area itself.
    pattern.face = pattern.loops.front().region;
    return pattern;
}

// Hands out the patterns stored per part; a part without one cannot be read.
class fixed_patterns : public export_geo::FlatPatternSource {
public:
    bool read_flat_pattern(const smpart& part, const export_geo::GeoExportSettings&,
                           export_geo::GeoFlatPattern& pattern, std::string& why) override
    {
        // The lookup is by address, so two parts with equal names stay apart. On a miss only the
        // reason is filled in and the caller's pattern is left untouched.
        const auto found = patterns.find(&part);
        if (found == patterns.end()) {
            why = "no face";
            return false;
        }
        pattern = found->second;
        return true;
    }

    std::map<const smpart*, export_geo::GeoFlatPattern> patterns;
};

// Tells one feature apart as a punch feature.
class punch_kinds : public FeatureKindsNeighbour {
public:
    // The null check matters while no punch feature is set: without it a null entity would compare
    // equal to the null member and count as a punch.
    bool is_punch_feature_kind(const ENTITY* e) override { return e != nullptr && e == punch_feature; }
    const ENTITY* punch_feature = nullptr;
};

// A part with one feature owning one plate flat (outline x0..x1, y0..y1).
struct test_part {
    smpart* part = nullptr;
    plate_feature* feature = nullptr;
    flat_object* flat = nullptr;
};

inline test_part make_part(const std::string& name, double thickness, double x0 = 0, double y0 = 0, double x1 = 100,
                           double y1 = 100)
{
    test_part t;
    t.part = new smpart(nullptr, thickness, 1.0, name);
    t.feature = new plate_feature(t.part, name + " plate");
    // EXPECT is used here because the ASSERT macros return without a value, which does not compile
    // in a function that returns one.
    EXPECT_TRUE(api_qvl_create_flat_object(t.feature, 0, true, nullptr, &t.flat).ok());
    std::vector<EDGE*> edges;
    const SPAposition c[] = {xy(x0, y0), xy(x1, y0), xy(x1, y1), xy(x0, y1)};
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_curve_line(c[i], c[(i + 1) % 4], e).ok());
        edges.push_back(e);
    }
    EXPECT_TRUE(t.flat->build_Body1D(edges).ok());
    t.feature->objects.push_back(t.flat);
    return t;
}

// A bend line on the flat from a to b with the angle (degrees) and radius.
inline bend_line* add_bend_line(flat_object* flat, SPAposition a, SPAposition b, double degrees, bool up, double radius,
                                double k = 1.0)
{
    auto* line = new bend_line(flat);
    line->set_EndPositions(a, b);
    // The bend line takes radians, so 90 degrees goes in as pi / 2.
    line->set_Angle(degrees * M_PI / 180.0);
    line->set_Direction(up);
    line->set_InnerRadius(radius);
    line->set_KFactor(k);
    return line;
}

}  // namespace geo_test
