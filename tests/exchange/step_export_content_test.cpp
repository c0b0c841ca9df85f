// A body exported to STEP through the kernel writes the same solid as the
// engine writing the original shape itself: read back, the same faces and
// the same volume.

#include "exchange/translator/exchange_writer.h"
#include "exchange/translator/sat_bridge.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/body.h"

#include "test_folder.h"
#include "test_shapes.h"

#include <TopoDS_Shape.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <gtest/gtest.h>

namespace {

using namespace exchange_testing;

// A 100 x 80 x 3 plate punched with a 6 x 5 grid of round holes.
ShapeHandle punched_plate()
{
    // The pins are gathered in one compound so that a single cut makes all 30 holes.
    TopoDS_Compound pins;
    BRep_Builder b;
    b.MakeCompound(pins);
    // Centres run from 10 to 90 in x and from 8 to 72 in y. With radius 4 each hole stays inside
    // the plate and 8 clear of its neighbours. The pins reach from z = -1 to 4, past both sides of
    // the 3 thick plate.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 5; ++j)
            b.Add(pins, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10 + 16 * i, 8 + 16 * j, -1), gp::DZ()), 4, 5).Shape());
    return ShapeHandle(BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(100, 80, 3).Shape(), pins).Shape());
}

// Both files come from the same writer and are measured by the same reader, so a difference can
// only arise on the way through the kernel entities.
TEST(StepExportContent, KernelBodyWritesTheSameSolidAsTheEngine)
{
    const struct {
        const char* name;
        ShapeHandle (*make)();
    } parts[] = {{"punched plate", punched_plate}, {"bent plate", make_bent_plate}};
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        TestFolder folder;
        // One body with a shape and neither name nor colour.
        std::vector<TranslatedBody> engine(1);
        engine[0].shape = part.make();
        ASSERT_TRUE(write_exchange_file(engine, folder.file("engine.step"), FileKind::step).ok);

        ENTITY_LIST bodies;
        ASSERT_TRUE(bodies_to_entities(engine, bodies).ok);
        std::vector<TranslatedBody> kernel;
        ASSERT_TRUE(entities_to_bodies(bodies, kernel).ok);
        ASSERT_TRUE(write_exchange_file(kernel, folder.file("kernel.step"), FileKind::step).ok);

        const ShapeMeasure expected = measure_file(folder.file("engine.step"));
        const ShapeMeasure written = measure_file(folder.file("kernel.step"));
        EXPECT_EQ(written.solids, 1);
        EXPECT_EQ(written.faces, expected.faces);
        // The punched plate has a volume of about 19476, so about 0.02 is allowed, while one lost
        // hole would change it by about 151.
        EXPECT_NEAR(written.volume, expected.volume, 1e-6 * expected.volume);
        EXPECT_NEAR(written.area, expected.area, 1e-6 * expected.area);
        for (ENTITY* e : bodies)
            e->lose();
    }
}

}  // namespace
