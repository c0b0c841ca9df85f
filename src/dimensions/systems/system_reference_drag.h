#pragma once

// A drag of one of a system's references onto a snap point of the model,
// shared by the coordinate system and the dimension system. While it lasts
// the dragged position follows the cursor in the snap plane, or sits on the
// snap point nearest to it; a snap point other than the one referenced
// becomes the candidate the release commits. The snap plane is the one the
// dragged reference lies on until the cursor passes over another flat.

#include "platform/kernel/math/spa_position.h"

class entity_qvl;
class sketch_plane;
class smpart;
class snap_point;
class IVMInputPosition;

namespace dimensions {

class system_reference_drag {
public:
    // Starts a drag of widget_id with the snap points of plane offered
    // (none: the drag follows the cursor and can commit nothing).
    void begin(int widget_id, sketch_plane* plane);
    bool active() const { return active_; }
    int widget() const { return widget_; }
    sketch_plane* snap_plane() const { return snap_plane_; }
    const snap_point* candidate() const { return candidate_; }

    // Where the dragged reference goes for the cursor position and the snap
    // point found there: onto found when there is one, which becomes the
    // candidate unless it lies where `current` (the reference dragged)
    // already is.
    SPAposition track(const SPAposition& cursor, const snap_point* found, const snap_point* current);

    // The same from an input event: a flat under the cursor offers its
    // sketch plane instead, unless it belongs to `home` (the part the system
    // places, which would move with it); the event's pick ray meets the snap
    // plane and the nearest snap point there is looked for. False, nothing
    // moved, without a snap plane or when the ray misses the plane.
    bool track_event(IVMInputPosition* event, const smpart* home, const snap_point* current, SPAposition& at);

    // Ends the drag: the snap plane's points go, the candidate with them, so
    // a commit copies the candidate first. Nothing without a drag.
    void finish();
    // Forgets any drag without touching its plane.
    void clear();

private:
    void offer(sketch_plane* plane);
    void withdraw();

    bool active_ = false;
    int widget_ = 0;
    const snap_point* candidate_ = nullptr;
    sketch_plane* snap_plane_ = nullptr;
};

// Commits a dragged reference as one undo group: `made` is created, becomes
// the system's reference of widget_id and the change is recorded. Answers
// the reference it replaced.
snap_point* commit_dragged_reference(entity_qvl& system, int widget_id, snap_point* made);

}  // namespace dimensions
