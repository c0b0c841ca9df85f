// The twice bent strip with its four bend faces given as exact B-spline
// cylinders and passed through a STEP file, as imported parts come: with
// spline conversion on the scan finds the same bends as on the analytic
// strip (angle pi/2, inner radius 3, thickness 2); with it off it finds
// none. The unfold's bend angle of a face agrees for both forms.

#include "bend_edit/bend_face_collection.h"
#include "bent_strip.h"
#include "spline_test_faces.h"

#include "exchange/translator/exchange_reader.h"
#include "exchange/translator/exchange_writer.h"
#include "exchange/translator/sat_bridge.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

namespace {

using namespace bend_edit_test;

std::vector<FACE*> faces_of(BODY* body)
{
    ENTITY_LIST list;
    EXPECT_TRUE(api_get_faces(body, list).ok());
    std::vector<FACE*> faces;
    for (ENTITY* e : list)
        faces.push_back(static_cast<FACE*>(e));
    return faces;
}

// The strip with its cylinders turned into B-splines, written as STEP and
// read back; null when a step fails.
BODY* spline_strip_through_step()
{
    BODY* strip = twice_bent_strip();
    int converted = 0;
    for (FACE* face : faces_of(strip))
        converted += spline_test_faces::convert_to_bspline(face) ? 1 : 0;
    EXPECT_EQ(converted, 4);
    ENTITY_LIST written;
    written.add(strip);
    std::vector<TranslatedBody> out;
    EXPECT_TRUE(entities_to_bodies(written, out).ok);
    api_del_entity(strip);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("spline_strip_" + std::to_string(::getpid()) + ".step")).string();
    const ExchangeWriteResult write = write_exchange_file(out, path, FileKind::step);
    EXPECT_TRUE(write.ok) << write.message;
    const ExchangeLoad load = load_exchange_document(path, FileKind::step);
    std::filesystem::remove(path);
    if (load.document == nullptr) {
        ADD_FAILURE() << load.message;
        return nullptr;
    }
    const FlattenResult flat = flatten_to_bodies(*load.document);
    ENTITY_LIST read;
    EXPECT_TRUE(bodies_to_entities(flat.bodies, read).ok);
    EXPECT_EQ(read.iteration_count(), 1);
    return read.iteration_count() == 1 ? static_cast<BODY*>(read.first()) : nullptr;
}

int spline_face_count(BODY* body)
{
    int count = 0;
    for (FACE* face : faces_of(body))
        count += is_SPLINE(face->geometry()) ? 1 : 0;
    return count;
}

TEST(SplineBendFaces, ABSplineBendFromAStepFileIsFoundWithTheCylindersAngle)
{
    BODY* strip = spline_strip_through_step();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(spline_face_count(strip), 4) << "the bends stay B-splines through the file";

    BendFaceSet off;
    collect_bend_faces({strip}, off, false);
    EXPECT_TRUE(off.bend_faces.empty());

    BendFaceSet set;
    collect_bend_faces({strip}, set, true);
    ASSERT_EQ(set.bend_faces.size(), 4u);
    for (std::size_t i = 0; i < set.bend_faces.size(); ++i) {
        EXPECT_TRUE(is_SPLINE(set.bend_faces[i]->geometry()));
        EXPECT_NEAR(set.bend_angles[i], std::numbers::pi / 2, 1e-6);
        CollectedBend bend;
        ASSERT_TRUE(collect_bend(set.bend_faces[i], set, bend));
        EXPECT_EQ(bend.other_side.size(), 1u);
        EXPECT_NEAR(bend.angle, std::numbers::pi / 2, 1e-6);
        EXPECT_NEAR(bend.inner_radius, strip_inner_radius, 1e-6);
        EXPECT_NEAR(bend.thickness, strip_thickness, 1e-6);
    }
    api_del_entity(strip);
}

// The developer's sweep, which needs no straight edges: the same for the
// cylinder and for its B-spline.
TEST(SplineBendFaces, TheUnfoldGivesTheBendAngleOfACylinderAndOfItsBSpline)
{
    BODY* analytic = twice_bent_strip();
    BendFaceSet set;
    collect_bend_faces({analytic}, set);
    ASSERT_EQ(set.bend_faces.size(), 4u);
    for (FACE* face : set.bend_faces) {
        CylinderData data;
        ASSERT_TRUE(get_cylinder_data(face, data));
        const double as_cylinder = get_bend_angle_by_unfold(face, data);
        EXPECT_NEAR(as_cylinder, std::numbers::pi / 2, 1e-6);
        ASSERT_TRUE(spline_test_faces::convert_to_bspline(face));
        CylinderData spline_data;
        ASSERT_TRUE(get_cylinder_data(face, spline_data));
        EXPECT_NEAR(spline_data.radius(), data.radius(), 1e-6);
        EXPECT_NEAR(get_bend_angle_by_unfold(face, spline_data), as_cylinder, 1e-6);
    }
    api_del_entity(analytic);
}

}  // namespace
