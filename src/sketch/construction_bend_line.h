#pragma once

#include "sketch/construction_line.h"

class bend_line;

// The bend line of a flat shown on the flat's sketch plane: a finite line
// from the bend line's two stored ends, registered with the bend line while
// attached. It is a drawing aid of the flat-pattern view: while the active
// view shows the 3D model it is not drawn, meets no other line and offers no
// snap points. Bend lines only meet bend lines. Record: bend line.
class construction_bend_line : public construction_line {
    KERNEL_ENTITY_DECL(construction_bend_line, construction_line)
public:
    construction_bend_line() = default;
    construction_bend_line(sketch_plane* plane, bend_line* bend);
    bend_line* get_BendLine() const { return bend_; }

    regen_status regenerate_placement() override;
    bool get_ShowDisplayObjects() const override;
    bool get_Intersection(const construction_entity* other, SPAposition& point) const override;
    void create_SnapPoints(sketch_plane* plane, int mask) override;
    // Passed to the bend line first.
    bool set_Invalid(bool on) override;
    bool set_Suppressed(bool on) override;
    // The bend line forgets the line on erase and detach (a detach also
    // detaches the bend line); attach brings both back.
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;
    qvl_cursor get_Cursor() override { return qvl_cursor::bend_line_2d; }
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    bend_line* bend_ = nullptr;
    static auto own_links()
    {
        return link_table<construction_bend_line>(model_link(&construction_bend_line::bend_, "get_BendLine"));
    }
    static auto own_fields()
    {
        return model_record<construction_bend_line>(record_link(&construction_bend_line::bend_));
    }
};

bool is_construction_bend_line(const ENTITY* e);

// Whether the active view shows the 3D model, where bend lines are not drawn.
bool is_model_view_active();
