#pragma once
// What the join corner feature asks of the subsystems above it: its dialog
// (dialogs::JoinCornerDialogOfWindows, installed by the composition root),
// and the sketches whose end vertices it holds on the join line
// (SketchJoinCorners, installed by the layers' start). While one is not
// installed its defaults answer "not available": the dialog changes nothing
// and no flat is a sketched one, so only flange bends can be joined.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/services/neighbour_slot.h"

#include <functional>

class ATTRIB;
class ENTITY;
class feature;
class flat_object;
class join_corner_feature;

// The values the Join Corner dialog edits.
struct JoinCornerValues {
    int corner_method = 0;
    double gap = 0.0;
    int angle_method = 0;
    double angle = 45.0;
    bool adjust_bend_to_sketch = false;
    bool operator==(const JoinCornerValues&) const = default;
};

class JoinCornerDialog {
public:
    enum class Answer { ok, cancel, not_available };
    virtual ~JoinCornerDialog() = default;
    // Shows the values for editing; second_case says the corner method does
    // not apply. ok leaves the edited values in place.
    virtual Answer edit(JoinCornerValues& /*values*/, bool /*second_case*/) { return Answer::not_available; }
    // The same, with the call that shows values on the feature while the
    // dialog is open (its Apply); a dialog without one ignores it.
    virtual Answer edit(JoinCornerValues& values, bool second_case,
                        const std::function<void(const JoinCornerValues&)>& /*preview*/)
    {
        return edit(values, second_case);
    }
};

inline JoinCornerDialog& join_corner_dialog() { return NeighbourSlot<JoinCornerDialog>::get(); }

class JoinCornerSketches {
public:
    virtual ~JoinCornerSketches() = default;
    // Whether the feature is a sketch (whose flat can be joined by holding
    // its end vertices).
    virtual bool is_sketch_feature(const feature* /*f*/) { return false; }
    // The side flag and thickness offset (flat coordinates) of the entity
    // the flat lies on; false when it cannot tell.
    virtual bool get_PlaneSide(const flat_object* /*flat*/, bool& /*side*/, SPAvector& /*offset*/) { return false; }
    // A sketch's element by index (its outline vertices from 0) and how
    // many it has.
    virtual ENTITY* get_Element(feature* /*sketch*/, int /*index*/) { return nullptr; }
    virtual int count_Elements(feature* /*sketch*/) { return 0; }
    // Where a sketch element stands in model space.
    virtual bool get_ElementPosition(const ENTITY* /*element*/, SPAposition& /*in_model*/) { return false; }
    // Whether the entity is held by a join corner already.
    virtual bool has_JoinSnapPoint(const ENTITY* /*entity*/) { return false; }
    // A new join snap point with the index on the entity, in the sketch's
    // chain of snap points; none when it cannot be made.
    virtual ATTRIB* create_JoinSnapPoint(ENTITY* /*owner*/, feature* /*sketch*/, feature* /*join*/,
                                         int /*index*/)
    {
        return nullptr;
    }
    // Where the vertex a join snap point holds stands: in its body's and in
    // model coordinates; false without one.
    virtual bool get_OwnerPosition(const ATTRIB* /*snap*/, SPAposition& /*in_body*/, SPAposition& /*in_model*/)
    {
        return false;
    }
};

inline JoinCornerSketches& join_corner_sketches() { return NeighbourSlot<JoinCornerSketches>::get(); }
