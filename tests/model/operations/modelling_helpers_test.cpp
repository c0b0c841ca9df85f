// The model's small helpers: spline face normals, entity lists, settings
// text, one entity saved as SAT, face splitting with its redraw and faces
// sharing a straight edge.

#include "model/neighbours/shell_neighbour.h"
#include "model/operations/create_operations.h"
#include "model/operations/edge_classification.h"
#include "model/operations/entity_lists.h"
#include "model/operations/entity_sat_save.h"
#include "model/operations/face_splitting.h"
#include "model/operations/geometry_helpers.h"
#include "model/operations/registry_text.h"
#include "model/part/smpart.h"
#include "platform/kernel/modeling/skinning.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// Keeps the kernel's listing order, so which face comes first is not something a test should
// depend on.
std::vector<FACE*> faces_of(ENTITY* e)
{
    ENTITY_LIST list;
    EXPECT_TRUE(api_get_faces(e, list).ok());
    std::vector<FACE*> out;
    for (ENTITY* f : list)
        out.push_back(static_cast<FACE*>(f));
    return out;
}

// Builds one arch through three points at the given y, rising to z = 2 at x = 5. The edge goes
// into the wire, so the returned body is what the caller has to delete.
BODY* spline_wire(double y)
{
    const SPAposition pts[] = {{0, y, 0}, {5, y, 2}, {10, y, 0}};
    EDGE* edges[1] = {};
    EXPECT_TRUE(api_curve_spline(3, pts, nullptr, nullptr, edges[0]).ok());
    BODY* wire = nullptr;
    EXPECT_TRUE(api_make_ewire(1, edges, wire).ok());
    return wire;
}

// Uses EXPECT because gtest's ASSERT returns without a value and so does not compile in a function
// that returns one. If the kernel fails, the caller gets null.
BODY* block(const SPAposition& a, const SPAposition& b)
{
    BODY* body = nullptr;
    EXPECT_TRUE(api_solid_block(a, b, body).ok());
    return body;
}

TEST(ModellingHelpers, SplineFaceNormalIsTheOneAtItsParameterMiddle)
{
    // A symmetric arch ruled along y: at its middle the surface lies flat.
    BODY* wires[] = {spline_wire(0), spline_wire(10)};
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_skin_wires(2, wires, sheet, false, false, false, false, false, false).ok());
    const std::vector<FACE*> faces = faces_of(sheet);
    ASSERT_EQ(faces.size(), 1u);
    FACE* face = faces[0];
    // Makes sure that the normal below comes from a spline surface; a planar sheet would pass the
    // same checks without testing it.
    ASSERT_TRUE(is_SPLINE(face->geometry()));
    const SPAvector n = get_face_normal(face);
    EXPECT_NEAR(n.len(), 1.0, 1e-9);
    // The sign is left open, since skinning may orient the sheet either way. The direction is
    // tested by flipping the face's sense, which must negate the normal exactly once.
    EXPECT_NEAR(std::fabs(n.z()), 1.0, 1e-6);
    face->set_sense(face->sense() == FORWARD ? REVERSED : FORWARD);
    EXPECT_TRUE(is_equal(get_face_normal(face), -n));
    for (BODY* b : {wires[0], wires[1], sheet})
        api_del_entity(b);
}

TEST(ModellingHelpers, EntityListsAppendOnceAndMarkOnlyModelEntities)
{
    smpart* first = nullptr;
    smpart* second = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(nullptr, &first, 1.0, 1.0, "").ok());
    ASSERT_TRUE(api_qvl_create_smpart(nullptr, &second, 1.0, 1.0, "").ok());
    BODY* body = block({0, 0, 0}, {1, 1, 1});
    ENTITY_LIST target;
    target.add(first);
    ENTITY_LIST source;
    source.add(first);
    source.add(second);
    source.add(body);
    // The target holds the first part and the source brings it again with two new entities: 1 + 2
    // = 3. The entry already there keeps its place at index 0.
    append_entity_list(target, source);
    EXPECT_EQ(target.iteration_count(), 3);
    EXPECT_EQ(target[0], first);

    // The list also holds a plain kernel body, which has no such mark, so the call has to pass
    // over it without failing.
    set_invalid_on_list(target, true);
    EXPECT_EQ(first->get_Invalid(), 1);
    EXPECT_EQ(second->get_Invalid(), 1);
    set_invalid_on_list(target, false);
    EXPECT_EQ(first->get_Invalid(), 0);
    discard_entity_list_and_text(target, "Flat 1");
    EXPECT_EQ(target.iteration_count(), 3);  // the caller's list is its own
    api_del_entity(body);
}

TEST(ModellingHelpers, SettingsTextFallsBackToTheDefault)
{
    services::ScopedTestProfile profile;
    services::SettingsProfile& settings = services::SettingsProfile::current();
    settings.set_string("Software\\Paths", "Templates", "/data/templates");
    // These two lengths mark the limit: 1023 characters come back whole, while 1024 give the
    // default and not a shortened text.
    settings.set_string("Software\\Paths", "Overlong", std::string(1024, 'x'));
    settings.set_string("Software\\Paths", "Longest", std::string(1023, 'y'));
    EXPECT_EQ(read_registry_string("Software\\Paths", "Templates", "none"), "/data/templates");
    EXPECT_EQ(read_registry_string("Software\\Paths", "Missing", "none"), "none");
    // An empty value name or an empty section gives the default as well, so a caller needs no
    // check of its own.
    EXPECT_EQ(read_registry_string("Software\\Paths", "", "none"), "none");
    EXPECT_EQ(read_registry_string("", "Templates", "none"), "none");
    EXPECT_EQ(read_registry_string("Software\\Paths", "Overlong", "none"), "none");
    EXPECT_EQ(read_registry_string("Software\\Paths", "Longest", "none"), std::string(1023, 'y'));
}

TEST(ModellingHelpers, OneEntitySavedAsSatReadsBack)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "korvane_entity_sat_test";
    // Accepts a folder that already exists, for instance one left behind when an ASSERT ended an
    // earlier run before the removal at the end.
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "face.sat").string();
    BODY* body = block({0, 0, 0}, {20, 10, 5});
    // Saving writes its own product name into the file's header. The current one is noted first to
    // show that it is put back afterwards.
    const std::string before = current_file_info().product_id();
    ASSERT_TRUE(save_entity_sat(body, path));
    // Later saves keep their own header.
    EXPECT_EQ(current_file_info().product_id(), before);

    ENTITY_LIST restored;
    sat_restore_report report;
    ASSERT_TRUE(api_restore_entity_list(path, restored, &report).ok());
    EXPECT_EQ(report.header.product_id, "Korvane for Windows");
    EXPECT_EQ(report.header.units, 1.0);
    ASSERT_EQ(restored.iteration_count(), 1);
    ASSERT_TRUE(is_BODY(restored[0]));
    // Six faces and the same two corners show that the block's shape came through the file, not
    // just an entity of the right type.
    EXPECT_EQ(faces_of(restored[0]).size(), 6u);
    const SPAbox box = get_body_box(static_cast<BODY*>(restored[0]));
    EXPECT_TRUE(is_equal(box.low(), SPAposition(0, 0, 0)));
    EXPECT_TRUE(is_equal(box.high(), SPAposition(20, 10, 5)));

    // The save does not create missing folders; it reports false, as it does for a null entity.
    EXPECT_FALSE(save_entity_sat(body, (folder / "no such folder" / "face.sat").string()));
    EXPECT_FALSE(save_entity_sat(nullptr, path));
    api_del_entity(body);
    api_del_entity(restored[0]);
    std::filesystem::remove_all(folder);
}

// Takes the shell's place and keeps the last body and material flag together with a count, so a
// test can tell no redraw from a repeated one.
class RecordingShell : public ShellNeighbour {
public:
    bool redraw_body(BODY* body, bool material) override
    {
        redrawn = body;
        with_material = material;
        ++redraws;
        return true;
    }
    BODY* redrawn = nullptr;
    bool with_material = false;
    int redraws = 0;
};

// Finds a horizontal planar face at height z, so z = 0 gives the underside. The plane test comes
// first because the root is asked of planes. The normal's sign is ignored, and if several faces
// lie at that height the first one listed is returned; with none the result is null.
FACE* top_face(BODY* body, double z)
{
    for (FACE* f : faces_of(body))
        if (is_PLANE(f->geometry()) && std::fabs(get_plane_face_root(f).z() - z) < 1e-9 &&
            std::fabs(std::fabs(get_face_normal(f).z()) - 1) < 1e-9)
            return f;
    return nullptr;
}

TEST(ModellingHelpers, SplitFaceRedrawsItsBodyOnlyWhenAskedAndSplit)
{
    RecordingShell shell;
    // Declared after the shell and so destroyed before it, which means the installed pointer does
    // not outlive its object.
    ScopedNeighbour<ShellNeighbour> scope{&shell};
    BODY* body = block({0, 0, 0}, {20, 10, 5});
    // The line crosses the top face at x = 5 from side to side and turns 6 faces into 7. The split
    // succeeds, but no redraw was asked for.
    EXPECT_TRUE(split_face_along_line(top_face(body, 5), {5, 0, 5}, {5, 10, 5}, false));
    EXPECT_EQ(shell.redraws, 0);
    EXPECT_EQ(faces_of(body).size(), 7u);

    // A second cut, across the underside at y = 4, gives the eighth face and, with the flag set,
    // exactly one redraw.
    EXPECT_TRUE(split_face_along_line(top_face(body, 0), {0, 4, 0}, {20, 4, 0}, true));
    EXPECT_EQ(shell.redraws, 1);
    EXPECT_EQ(shell.redrawn, body);
    EXPECT_TRUE(shell.with_material);
    EXPECT_EQ(faces_of(body).size(), 8u);

    // A failed split redraws nothing.
    EXPECT_FALSE(split_face_along_line(top_face(body, 0), {40, 0, 0}, {40, 10, 0}, true));
    // Without a face there is no body to redraw either. The count stays at 1 from the successful
    // split above.
    EXPECT_FALSE(split_face_along_line(nullptr, {0, 0, 0}, {1, 0, 0}, true));
    EXPECT_EQ(shell.redraws, 1);
    api_del_entity(body);
}

TEST(ModellingHelpers, FacesShareAStraightEdgeOnlyAlongAnOverlap)
{
    BODY* body = block({0, 0, 0}, {20, 10, 5});
    const std::vector<FACE*> faces = faces_of(body);
    int sharing = 0;
    for (FACE* other : faces)
        if (other != faces[0] && share_straight_edge(faces[0], other))
            ++sharing;
    EXPECT_EQ(sharing, 4);  // its four neighbours, not the opposite face

    // Two separate blocks standing side by side share the edge they touch along.
    BODY* beside = block({20, 0, 0}, {30, 10, 5});
    // Whole bodies are accepted as well as single faces. The blocks meet in the plane x = 20,
    // where their edges coincide; starting the other block at x = 21 leaves a gap of 1 and nothing
    // shared.
    EXPECT_TRUE(share_straight_edge(body, beside));
    BODY* apart = block({21, 0, 0}, {30, 10, 5});
    EXPECT_FALSE(share_straight_edge(body, apart));

    BODY* cylinder = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({50, 0, 0}, {50, 0, 5}, 2, 2, 2, nullptr, cylinder).ok());
    for (FACE* f : faces_of(cylinder))
        if (is_PLANE(f->geometry())) {
            // The cylinder includes the cap f itself, so the same circle is present on both sides
            // and still does not count as a straight edge.
            EXPECT_FALSE(share_straight_edge(f, cylinder));  // circles only
        }
    EXPECT_FALSE(share_straight_edge(nullptr, body));
    for (BODY* b : {body, beside, apart, cylinder})
        api_del_entity(b);
}

}  // namespace
