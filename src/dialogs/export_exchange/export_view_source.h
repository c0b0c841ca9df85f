#pragma once
// What the export dialogs need of the view they were opened for and of its
// document. The shell's view implements it; tests give a small fake. The
// dialogs never reach the shell any other way, so they stay below it.

#include "platform/kernel/math/spa_vector.h"

#include <string>
#include <vector>

class BODY;
class ENTITY;
class smpart;
class smpart_manager;

namespace dialogs {

// What a view shows (the shell's display types).
inline constexpr int view_flat_pattern = 2;
inline constexpr int view_model_3d = 3;
inline constexpr int view_bend_simulator = 5;

class ExportViewSource {
public:
    virtual ~ExportViewSource() = default;

    virtual int display_type() const = 0;
    // The parts the view shows, in the model's order.
    virtual std::vector<smpart*> viewed_parts() const = 0;
    virtual bool is_part_viewed(const smpart* part) const = 0;
    // The document's imported model and pipe bodies, each empty unless the
    // view shows it.
    virtual std::vector<ENTITY*> shown_imported_entities() const { return {}; }
    virtual std::vector<BODY*> shown_pipe_bodies() const { return {}; }

    // The document: its model root, full path (empty when never saved) and
    // title; the title of the view's frame window.
    virtual smpart_manager* model_root() const = 0;
    virtual std::string document_path() const = 0;
    virtual std::string document_title() const = 0;
    virtual std::string frame_title() const = 0;
    // Whether the program was started from AutoCAD ("/AutoCAD").
    virtual bool started_from_autocad() const { return false; }
    // The document's units: inches rather than millimetres.
    virtual bool inches() const { return false; }

    // The camera: eye direction (from the model towards the viewer) and up.
    virtual void get_view_direction(SPAunit_vector& direction, SPAunit_vector& up) const = 0;
    virtual void set_view_direction(const SPAunit_vector& direction, const SPAunit_vector& up, bool one_step) = 0;
    virtual void zoom_extents() {}
    virtual void repaint() {}
    // Regenerates every part of the document after an export.
    virtual void regenerate_parts() {}
};

}  // namespace dialogs
