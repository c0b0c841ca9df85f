#pragma once
// An imported 40 x 30 x 20 box in the harness's document, for the tools
// that edit imported bodies: the shell's list of the document's bodies is
// faked (keyed by the model root), so an edit that puts a copy in the box's
// place, and its undo, can be read back from it. Also the box's top faces
// (at z = 20) and their areas.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/neighbours/shell_neighbour.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/neighbour_slot.h"
#include "tool_harness.h"
#include "../model/root/fake_document_bodies.h"

namespace imported_box {

using DocumentList = model_test::FakeDocumentBodies;

inline int face_count(BODY* body)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    return faces.count();
}

// The body's faces lying in the plane z (a box's top at its height).
inline std::vector<FACE*> faces_at_height(BODY* body, double z)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    std::vector<FACE*> found;
    for (ENTITY* e : faces) {
        const SPAbox box = get_entity_box(e);
        if (std::abs(box.low().z() - z) < 1e-9 && std::abs(box.high().z() - z) < 1e-9)
            found.push_back(static_cast<FACE*>(e));
    }
    return found;
}

// Their areas, smallest first.
inline std::vector<double> areas_at_height(BODY* body, double z)
{
    std::vector<double> areas;
    for (FACE* face : faces_at_height(body, z))
        areas.push_back(face_area(face));
    std::sort(areas.begin(), areas.end());
    return areas;
}

// The harness's document holding the box, its list installed as the shell's.
class ImportedBoxDocument {
public:
    explicit ImportedBoxDocument(tool_harness::ToolHarness& harness)
    {
        EXPECT_TRUE(api_solid_block({0, 0, 0}, {40, 30, 20}, box).ok());
        document.root = harness.root();
        document.bodies = {box};
    }

    BODY* box = nullptr;
    DocumentList document;

private:
    ScopedNeighbour<ShellNeighbour> installed_{&document};
};

}  // namespace imported_box
