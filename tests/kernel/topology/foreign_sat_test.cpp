// SAT files written by other programs of the kernel family load: their
// topology, B-spline geometry and units come through, foreign attributes are
// skipped with a warning, and what we write back reads again unchanged.

#include "foreign_test_data.h"
#include "sat_test_support.h"

#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/topology_check.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <ostream>

namespace {

struct foreign_case {
    const char* file;
    int faces;
    int edges;
    int vertices;
    const char* surface_kind;  // of the first face, "" for none
};

const foreign_case foreign_cases[] = {
    {"flat_plate_abaqus_1x1.sat", 1, 4, 4, "plane"},
    {"curved_plate.sat", 1, 10, 10, "spline"},
    {"bsplinesurfacewithknots.sat", 1, 4, 4, "spline"},
    {"flat_plate_x2_sesam_10x10_offset_shared_edge.sat", 2, 9, 8, "plane"},
    {"single_beam_sesam.sat", 0, 1, 2, ""},
};

void PrintTo(const foreign_case& c, std::ostream* os) { *os << c.file; }

class ForeignSat : public ::testing::TestWithParam<foreign_case> {};

int listed(outcome (*lister)(ENTITY*, ENTITY_LIST&), ENTITY* e)
{
    ENTITY_LIST l;
    EXPECT_TRUE(lister(e, l).ok());
    return l.iteration_count();
}

TEST_P(ForeignSat, LoadsWithTopologyGeometryAndCleanRewrite)
{
    const foreign_case& c = GetParam();
    KORVANE_SKIP_WITHOUT_FOREIGN_SAT();
    const std::string text = read_file_text((foreign_sat_dir() / c.file).string());
    ASSERT_FALSE(text.empty()) << c.file;
    ENTITY_LIST top;
    const outcome r = api_restore_checked(text, top);
    ASSERT_TRUE(r.ok()) << r.message();
    ASSERT_EQ(top.iteration_count(), 1);
    ASSERT_TRUE(is_BODY(top[0]));
    // Only the other programs' own attributes are skipped; all geometry reads.
    for (const std::string& w : r.warnings())
        EXPECT_NE(w.find("unknown type"), std::string::npos) << w;
    BODY* body = static_cast<BODY*>(top[0]);
    EXPECT_EQ(listed(api_get_faces, body), c.faces);
    EXPECT_EQ(listed(api_get_edges, body), c.edges);
    EXPECT_EQ(listed(api_get_vertices, body), c.vertices);
    if (c.faces > 0) {
        ENTITY_LIST faces;
        api_get_faces(body, faces);
        const FACE* f = static_cast<FACE*>(faces[0]);
        EXPECT_STREQ(f->geometry()->equation().type_name(), c.surface_kind);
        // Every vertex of a face lies on its surface.
        ENTITY_LIST vertices;
        api_get_vertices(faces[0], vertices);
        for (ENTITY* v : vertices)
            EXPECT_TRUE(f->geometry()->equation().test_point_tol(static_cast<VERTEX*>(v)->position(), 1e-5));
    }
    // Every edge's ends lie on its curve at its parameters.
    ENTITY_LIST edges;
    api_get_edges(body, edges);
    for (ENTITY* x : edges) {
        const EDGE* e = static_cast<EDGE*>(x);
        EXPECT_LT((e->eval_position(e->start_param()) - e->start_pos()).len(), 1e-6);
        EXPECT_LT((e->eval_position(e->end_param()) - e->end_pos()).len(), 1e-6);
    }
    // Written back and read again, the model is unchanged.
    const std::string ours = save_text(top);
    ENTITY_LIST again;
    const outcome r2 = api_restore_checked(with_header(ours), again);
    ASSERT_TRUE(r2.ok()) << r2.message();
    EXPECT_TRUE(r2.warnings().empty());
    EXPECT_EQ(save_text(again), ours);
    body->lose();
    again[0]->lose();
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignSat, ::testing::ValuesIn(foreign_cases), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

TEST(ForeignSat, SharedEdgeOfTwoSheetsHasPartnerCoedges)
{
    KORVANE_SKIP_WITHOUT_FOREIGN_SAT();
    ENTITY_LIST top;
    ASSERT_TRUE(
        api_restore_checked(
            read_file_text((foreign_sat_dir() / "flat_plate_x2_sesam_10x10_offset_shared_edge.sat").string()), top)
            .ok());
    ENTITY_LIST edges;
    api_get_edges(top[0], edges);
    int shared = 0;
    for (ENTITY* x : edges) {
        const COEDGE* c = static_cast<EDGE*>(x)->coedge();
        if (c->partner() != nullptr) {
            ++shared;
            EXPECT_EQ(c->partner()->partner(), c);
            EXPECT_NE(c->partner()->sense(), c->sense());
        }
    }
    EXPECT_EQ(shared, 1);
    top[0]->lose();
}

TEST(ForeignSat, UnknownAttributesAreSkippedWithAWarning)
{
    // The file's own name attributes are known; give them a private type
    // chain of another program, which the kernel does not know.
    KORVANE_SKIP_WITHOUT_FOREIGN_SAT();
    std::string text = read_file_text((foreign_sat_dir() / "flat_plate_abaqus_1x1.sat").string());
    const std::string known = "name_attrib-gen-attrib";
    const std::string unknown = "other_attrib-gen-attrib";
    for (std::size_t at = text.find(known); at != std::string::npos; at = text.find(known, at))
        text.replace(at, known.size(), unknown);
    ENTITY_LIST top;
    const outcome r = api_restore_checked(text, top);
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.warnings().empty());
    top[0]->lose();
}

}  // namespace
