#pragma once
// The undo event of a change of a sketch's outline: the outline whole
// (sketch_outline.h) as it stood before the change or as the change left
// it. A change is recorded as two of them, the one holding the outline
// before it first in its undo group and the one holding the outline after
// it last: the events of the group that relink the outline's body (a
// vertex removed, a side made straight) then lie between them, so that an
// undo relinks the body before the first puts the outline before back over
// it, and a redo relinks it before the last puts the outline after back.
// Neither replays the edit nor judges anything: each sets every number as
// it was taken, so undo and redo cannot fail and give back the saved text
// to the last digit.
//
// Record after event_qvl's: the sketch, whether it puts its outline back on
// undo (0) or on redo (1), the outline's first corner, the corner count n,
// per corner its position, per side its radius, centre and middle; the side
// count with a body (0 or n) and per side its curve (arc flag, origin,
// direction, major axis, factor, start and end parameter); the owned flag
// of the dimensions, their count and per corner the dimensions' entity,
// vertex, reference vertex, relative flag, measure mode, selected flag,
// stored distances and locked value.

#include <vector>

#include "model/framework/model_links.h"
#include "model/history/event_qvl.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_outline.h"

class sketch_outline_event : public event_qvl {
    KERNEL_ENTITY_DECL(sketch_outline_event, event_qvl)
public:
    enum class puts_back { on_undo = 0, on_redo = 1 };

    sketch_outline_event() = default;
    sketch_outline_event(history_manager* manager, sketch_feature* sketch, const SketchOutline& outline,
                         puts_back when);

    bool undo() override { return when_ != puts_back::on_undo || put_back(); }
    bool redo() override { return when_ != puts_back::on_redo || put_back(); }

    sketch_feature* get_Sketch() const { return sketch_; }
    // The outline with its entities as the event holds them.
    SketchOutline get_Outline() const;
    puts_back get_When() const { return when_; }

private:
    bool put_back();
    void save_Outline(ENTITY_LIST& list) const;
    void restore_Outline(int version);

    sketch_feature* sketch_ = nullptr;
    puts_back when_ = puts_back::on_undo;
    VERTEX* first_vertex_ = nullptr;
    // The dimensions' entities, by corner (nulls kept in their places).
    std::vector<sketch_vertex_dimensions*> dimension_entities_;
    // The numbers; their entity pointers are the links above.
    SketchOutline outline_;

    static auto own_links()
    {
        using E = sketch_outline_event;
        return link_table<E>(model_link(&E::sketch_, "get_Sketch"), model_link(&E::first_vertex_, nullptr),
                             make_link<sketch_slot_link_rule>(&E::dimension_entities_, nullptr));
    }
    static auto own_fields()
    {
        using E = sketch_outline_event;
        return model_record<E>(record_link(&E::sketch_), record_hook(&E::save_Outline, &E::restore_Outline));
    }
};

bool is_sketch_outline_event(const ENTITY* e);
