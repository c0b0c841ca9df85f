// The sketches' part of a join corner: a join snap point on an outline
// vertex, found again, telling where its vertex stands, and giving no
// position while its join line is not valid; the side of the plane a flat
// lies on.

#include "features/feature_create_operations.h"
#include "features/join_corner_feature.h"
#include "features/register_feature_classes.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/join_corner_snap_points.h"
#include "sketch/sketch_feature.h"
#include "sketch/snap_point_kinds.h"
#include "sketch_test_support.h"

namespace {

class JoinCornerSnapPoints : public sketch_test::SketchPart {
protected:
    // Compares positions in the body's own coordinates, with a tolerance of 1e-9. When no vertex
    // matches it records a failure without stopping the test and returns null, so callers assert
    // on the result before using it.
    VERTEX* outline_vertex_at(flat_object* flat, double x, double y)
    {
        ENTITY_LIST vertices;
        EXPECT_TRUE(api_get_vertices(flat->get_Body1D(), vertices).ok());
        for (ENTITY* v : vertices)
            if ((static_cast<VERTEX*>(v)->position() - SPAposition(x, y, 0)).len() < 1e-9)
                return static_cast<VERTEX*>(v);
        ADD_FAILURE() << "no vertex at " << x << ", " << y;
        return nullptr;
    }
    SketchJoinCorners sketches;
};

// Follows one snap point from creation to the point where it declines to answer. The join corner
// feature exists throughout, but two flats on the same plane give it no line to place the vertex
// on.
TEST_F(JoinCornerSnapPoints, ASnapPointHoldsItsVertexAndWaitsForAValidJoinLine)
{
    // Done before any feature is created, since the join corner feature made below is one of the
    // registered kind.
    register_feature_classes();
    flat_object* first = add_plate(100.0, 60.0);
    flat_object* second = add_plate(40.0, 30.0);
    join_corner_feature* join = nullptr;
    ASSERT_TRUE(api_qvl_create_join_corner_feature(part, first, second, &join).ok());
    VERTEX* corner = outline_vertex_at(first, 100.0, 60.0);
    ASSERT_NE(corner, nullptr);
    // A premise of the test: the corner already carries its vertex mapping before a snap point is
    // put on it.
    ASSERT_NE(find_vertexmap(corner), nullptr);

    EXPECT_FALSE(sketches.has_JoinSnapPoint(corner));
    // The result is typed as a plain ATTRIB, so the cast below is unchecked and relies on this
    // call making a snap_point_join_corner. The join and the corner number 1 passed here are what
    // the getters give back.
    ATTRIB* made = sketches.create_JoinSnapPoint(corner, first->get_OwningFeature(), join, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(sketches.has_JoinSnapPoint(corner));
    auto* snap = static_cast<snap_point_join_corner*>(made);
    EXPECT_EQ(snap->get_Source(), join);
    EXPECT_EQ(snap->get_Corner(), 1);
    EXPECT_EQ(snap->get_SnapType(), 8192);

    SPAposition in_body, in_model;
    // One call gives the vertex twice: in the plate's own coordinates, (100, 60, 0), and in the
    // model, which is that position times the flat's reference-to-model transform. A null snap
    // point is answered with false.
    ASSERT_TRUE(sketches.get_OwnerPosition(made, in_body, in_model));
    EXPECT_NEAR((in_body - SPAposition(100, 60, 0)).len(), 0.0, 1e-9);
    EXPECT_NEAR((in_model - SPAposition(100, 60, 0) * first->get_ReferenceToModelTransf()).len(), 0.0, 1e-9);
    EXPECT_FALSE(sketches.get_OwnerPosition(nullptr, in_body, in_model));

    // Two flats of one plane have parallel x axes: no join line, so the
    // snap point gives no position and moves nothing.
    EXPECT_FALSE(join->compute_Join());
    SPAposition p;
    EXPECT_FALSE(snap->get_LocalPosition(p));
    EXPECT_FALSE(snap->get_ModelPosition(p));
    EXPECT_FALSE(snap->update_Owner());
    // Tighter than the 1e-9 used above, because the vertex should not have been moved at all, not
    // merely have ended up close.
    EXPECT_NEAR((corner->position() - SPAposition(100, 60, 0)).len(), 0.0, 1e-12);
}

// The side and offset reported for a flat are those of the sketch plane it lies on, so both are
// compared with the plane's own values. A null flat gives false.
TEST_F(JoinCornerSnapPoints, AFlatTellsTheSideOfItsSketchPlane)
{
    flat_object* flat = add_plate(10.0, 10.0);
    bool side = false;
    SPAvector offset;
    ASSERT_TRUE(sketches.get_PlaneSide(flat, side, offset));
    EXPECT_EQ(side, plane->get_FrontSide());
    EXPECT_NEAR((offset - plane->get_ThicknessOffset()).len(), 0.0, 1e-12);
    EXPECT_FALSE(sketches.get_PlaneSide(nullptr, side, offset));
    // A plate of a plain feature is no sketch.
    EXPECT_FALSE(sketches.is_sketch_feature(flat->get_OwningFeature()));
}

TEST_F(JoinCornerSnapPoints, ASketchsElementsAreItsOutlineVertices)
{
    sketch_feature* sketch = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &sketch).ok());
    // The order matters: the old vertices are cleared, then the count is set so that indices 0 to
    // 3 exist, and only then are they moved to their corners.
    ASSERT_TRUE(api_run([&] {
                    sketch->reset_Vertices();
                    sketch->set_VertexCount(4);
                    const SPAposition corners[] = {{0, 0, 0}, {30, 0, 0}, {30, 20, 0}, {0, 20, 0}};
                    for (int i = 0; i < 4; ++i)
                        sketch->move_Vertex(i, corners[i]);
                }).ok());
    // Has to come before the elements are read, so that the outline's vertices match the four
    // corners just set.
    ASSERT_TRUE(sketch->rebuild_Wire(true).ok());
    EXPECT_TRUE(sketches.is_sketch_feature(sketch));
    ASSERT_EQ(sketches.count_Elements(sketch), 4);
    // Indices start at 0, so 3 is the last of four and 4, asked for below, gives null. A null
    // sketch counts as having no elements.
    ENTITY* last = sketches.get_Element(sketch, 3);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last, sketch->get_VertexEntity(3));
    SPAposition in_model;
    ASSERT_TRUE(sketches.get_ElementPosition(last, in_model));
    // Element 3 is the corner (0, 20, 0), here carried into the model by the transform of the
    // sketch's flat.
    EXPECT_NEAR((in_model - SPAposition(0, 20, 0) * sketch->get_FlatObject()->get_ReferenceToModelTransf()).len(), 0.0,
                1e-9);
    EXPECT_EQ(sketches.get_Element(sketch, 4), nullptr);
    EXPECT_EQ(sketches.count_Elements(nullptr), 0);
}

}  // namespace
