/*
 * Builds the small bodies the kernel tests work on and measures them afterwards. The sheet
 * builders share one path: edges are joined into a wire body, the wire is covered with a face, and
 * the result is made 2D. The readers turn a body into a face list, a count, a number or its saved
 * text. Failures are recorded with EXPECT, which does not stop the helper, so a caller may still
 * get a null body or a zero after one. Bodies come back as raw pointers that the calling test must
 * delete or hand to an operation.
 */
#pragma once

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A table case's name as a test name: its spaces made underscores.
inline std::string case_name(std::string name)
{
    for (char& ch : name)
        if (ch == ' ')
            ch = '_';
    return name;
}

inline BODY* box(const SPAposition& a, const SPAposition& b)
{
    BODY* body = nullptr;
    const outcome r = api_solid_block(a, b, body);
    EXPECT_TRUE(r.ok()) << r.message();
    return body;
}

// A closed polygon as a covered planar sheet made 2D.
inline BODY* polygon_sheet(const std::vector<SPAposition>& pts)
{
    std::vector<EDGE*> edges;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        EDGE* e = nullptr;
        // The modulo closes the outline: with four points, the last pass joins pts[3] back to
        // pts[0].
        EXPECT_TRUE(api_mk_ed_line(pts[i], pts[(i + 1) % pts.size()], e).ok());
        edges.push_back(e);
    }
    BODY* body = nullptr;
    EXPECT_TRUE(api_make_ewire(static_cast<int>(edges.size()), edges.data(), body).ok());
    ENTITY_LIST faces;
    const outcome r = api_cover_wires(body, nullptr, faces);
    EXPECT_TRUE(r.ok()) << r.message();
    EXPECT_TRUE(api_body_to_2d(body).ok());
    return body;
}

// A flat round sheet of the radius centred at (x, y) in z = 0.
inline BODY* round_sheet(double x, double y, double radius)
{
    EDGE* circle = nullptr;
    // Equal start and end angles give the full circle, so this one edge closes on itself and makes
    // a complete wire.
    EXPECT_TRUE(api_curve_arc({x, y, 0}, radius, 0, 0, circle).ok());
    BODY* body = nullptr;
    EXPECT_TRUE(api_make_ewire(1, &circle, body).ok());
    ENTITY_LIST faces;
    EXPECT_TRUE(api_cover_wires(body, nullptr, faces).ok());
    EXPECT_TRUE(api_body_to_2d(body).ok());
    return body;
}

inline BODY* rectangle_sheet(double x0, double y0, double x1, double y1, double z = 0)
{
    // With x0 < x1 and y0 < y1 the corners run anticlockwise seen from above.
    return polygon_sheet({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
}

inline std::vector<FACE*> faces_of(ENTITY* e)
{
    ENTITY_LIST l;
    EXPECT_TRUE(api_get_faces(e, l).ok());
    std::vector<FACE*> out;
    for (ENTITY* f : l)
        out.push_back(static_cast<FACE*>(f));
    return out;
}

inline int count_of(outcome (*lister)(ENTITY*, ENTITY_LIST&), ENTITY* e)
{
    ENTITY_LIST l;
    EXPECT_TRUE(lister(e, l).ok());
    return l.iteration_count();
}

inline double volume_of(BODY* b)
{
    double v = 0;
    const outcome r = api_body_volume(b, v);
    EXPECT_TRUE(r.ok()) << r.message();
    return v;
}

inline double area_of(ENTITY* e)
{
    double a = 0, accuracy = 0;
    const outcome r = api_ent_area(e, 1e-9, a, accuracy);
    EXPECT_TRUE(r.ok()) << r.message();
    return a;
}

inline std::string sat_text(ENTITY* e)
{
    ENTITY_LIST l;
    l.add(e);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(l, text).ok());
    // The inner find stops at the first newline and the outer one at the second; the text is kept
    // from that second newline on. A text without two newlines would make substr throw.
    return text.substr(text.find('\n', text.find('\n') + 1));  // without the dated header lines
}

// The face of the body whose planar centroid is nearest p.
inline FACE* face_near(BODY* body, const SPAposition& p)
{
    // Stays null when no face gives planar properties, so a caller that goes on to use the face
    // relies on the body having a flat one.
    FACE* best = nullptr;
    double best_d = 1e300;
    for (FACE* f : faces_of(body)) {
        double area = 0;
        SPAposition c;
        SPAunit_vector n;
        if (!api_planar_face_pr(f, area, c, n).ok())
            continue;
        const double d = (c - p).len();
        // The strict comparison keeps the first listed face when two centroids are equally near.
        if (d < best_d) {
            best_d = d;
            best = f;
        }
    }
    return best;
}
