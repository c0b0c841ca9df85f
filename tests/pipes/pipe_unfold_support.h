#pragma once

// What the pipe unfold tests share: finding the face to pick by a point on
// its surface, and measuring the part an unfold built.

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace pipes_test {

// The face of the body whose surface holds the point.
inline FACE* face_holding(BODY* body, const SPAposition& point)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    for (ENTITY* e : faces) {
        auto* face = static_cast<FACE*>(e);
        if (face->geometry() != nullptr && face->geometry()->equation().test_point_tol(point, 1e-6))
            return face;
    }
    return nullptr;
}

// The extents of the part's plates and bends, longer side first.
inline std::pair<double, double> flat_extents(const smpart* part)
{
    SPAbox box;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects) {
            auto* flat = static_cast<flat_object*>(o);
            if (flat->get_Operation())
                box = box | flat->get_OutlineBox();
        }
    }
    const double dx = box.high().x() - box.low().x();
    const double dy = box.high().y() - box.low().y();
    return {std::max(dx, dy), std::min(dx, dy)};
}

}  // namespace pipes_test
