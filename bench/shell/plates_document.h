#pragma once
// The running application (its main window, one document window) with a
// part of plates, made as a user makes them: a 100 x 60 x 2 plate through
// Create Sketch and squares of 20 sketched beside it in a row along x,
// each recorded as the sketch tool records a sketch it finishes. Shared by
// the benchmarks of the running application.

#include <string>

#include "bench_application.h"
#include "model/history/event_recorders.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/view/document_view.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"
#include "tools/tool_manager.h"

namespace bench_shell {

// Create Sketch answered with a 100 x 60 x 2 plate.
struct PlateChoice : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices = {};
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 100.0;
        choices.width = 60.0;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

struct PlatesDocument {
    ApplicationSetting setting;
    CPlakenorApp app;
    CPlakenorView* view = nullptr;
    smpart* part = nullptr;

    // Starts the application and makes the part of plates plates (the
    // first the 100 x 60 one) in its first document; false when a step
    // failed.
    bool start(int plates)
    {
        if (!app.InitInstance({}))
            return false;
        view = app.active_view() != nullptr ? app.active_view() : app.new_document();
        return view != nullptr && make_plates(plates);
    }

    // A new document, in a window of its own, with a part of plates plates;
    // view and part become its.
    bool open_another(int plates)
    {
        view = app.new_document();
        return view != nullptr && make_plates(plates);
    }

    bool make_plates(int plates)
    {
        PlateChoice plate;
        ScopedNeighbour<CreateSketchDialog> chosen{&plate};
        if (!view->tool_manager().OnCommand(services::ids::ID_CREATE_SKETCH))
            return false;
        part = view->document().root()->get_FirstSMPart();
        sketch_feature* first = nullptr;
        for (feature* f = part != nullptr ? part->get_FirstFeature() : nullptr; f != nullptr; f = f->get_NextFeature())
            if (is_sketch_feature(f))
                first = static_cast<sketch_feature*>(f);
        if (first == nullptr)
            return false;
        for (int i = 1; i < plates; ++i)
            if (!add_square(first->get_SketchPlane(), SPAposition(120.0 + 30.0 * (i - 1), 0.0, 0.0)))
                return false;
        return !regenerate_part(part).status.is_error();
    }

    // A square of 20 sketched on the plane at corner, recorded as the
    // sketch tool records a sketch it finishes.
    bool add_square(ENTITY* plane, const SPAposition& corner)
    {
        sketch_feature* square = nullptr;
        if (!api_qvl_create_sketch_feature(part, plane, &square).ok())
            return false;
        const outcome drawn = api_run([&] {
            square->reset_Vertices();
            square->set_VertexCount(4);
            const SPAvector steps[] = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}};
            for (int i = 0; i < 4; ++i)
                square->move_Vertex(i, corner + steps[i]);
            square->create_VertexDimensions(4);
        });
        if (!drawn.ok() || !square->rebuild_Wire(true).ok())
            return false;
        record_delta_state_event();
        record_create_entity_event(square);
        return true;
    }
};

}  // namespace bench_shell
