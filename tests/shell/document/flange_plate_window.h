/*
 * Supports tests that build and save a plate, open it in the program and then inspect the drawn
 * window. The edge finder works on the reopened part, whose entities are not those of the document
 * that was saved. A pixel position matches a picture only while the view keeps the camera and size
 * it had when the picture was grabbed.
 */
#pragma once
// What the flange's window tests share: a 100 x 50 x 2 plate built in a
// document, its long edge at y = 50 on the face at z = 0, the window's
// picture (kept beside the test for a look when it fails) and where a
// model point falls in that picture.

#include <QImage>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "event_waits.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model_test_support.h"
#include "objects_test_support.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"

namespace shell_test {

inline bool build_flange_test_plate(CPlakenorDoc& document)
{
    model_test::active_root active(document.root());
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    // The chain stops at the first failure, so plate is dereferenced only once its creation
    // succeeded.
    return api_qvl_create_smpart(document.root(), &part, 2.0, 2.0, "").ok() &&
           api_qvl_create_flat_feature(part, &plate).ok() && plate->create_FlatObject({}, {}, 0, true, nullptr).ok() &&
           plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 100, 50)).ok() &&
           !regenerate_part(part).status.is_error();
}

// Finds the edge by its midpoint: (0,50,0) to (100,50,0) gives (50,50,0), while the parallel edge
// on the other face gives z = 2 and fails. Returns null when nothing matches.
inline EDGE* flange_test_plate_long_edge(smpart* part)
{
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        auto* plate = dynamic_cast<flat_feature*>(f);
        if (plate == nullptr)
            continue;
        ENTITY_LIST edges;
        (void)api_get_edges(plate->get_FlatObject()->get_Body3D(), edges);
        for (ENTITY* e : edges) {
            auto* edge = static_cast<EDGE*>(e);
            const SPAposition m = edge->mid_pos();
            if (std::fabs(m.x() - 50) < 1e-9 && std::fabs(m.y() - 50) < 1e-9 && std::fabs(m.z()) < 1e-9)
                return edge;
        }
    }
    return nullptr;
}

inline QImage window_picture(CPlakenorView& view, const char* name)
{
    // Pending events run first, so that the grab shows the latest state.
    test_support::settle_events();
    // RGB32 makes pixels opaque, so colour comparisons ignore framebuffer alpha.
    QImage picture = view.gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    picture.save(QString::fromStdString((std::filesystem::current_path() / name).string()));
    return picture;
}

inline QPoint pixel_of_model_point(CPlakenorView& view, const QImage& picture, const SPAposition& p)
{
    vm_gl_widget* gl = view.gl_widget();
    // Converts widget units to picture pixels: a 900 wide widget grabbed at 1800 gives 2, so x =
    // 450 lands on 900. The max avoids division by zero.
    const double scale = picture.width() / double(std::max(1, gl->width()));
    const vm_view_point at = gl->view().project_to_view({p.x(), p.y(), p.z()});
    // The result may lie outside the picture, so callers check it before reading a pixel.
    return {int(at.x * scale), int(at.y * scale)};
}

}  // namespace shell_test
