#pragma once

#include "sketch/construction_entity.h"

// A straight construction line: start and end in the plane's sketch
// coordinates, an infinite flag (then start and end give only a point and
// a direction), and the segment drawn and picked (visible start and end, in
// model coordinates), clipped to the plane's extent for infinite lines. A
// plain one is the locked axis line of a new sketch plane; the derived kinds
// compute start and end from their sources.
//
// Record after construction_entity's: start, end, infinite (integer),
// visible start and end (115).
class construction_line : public construction_entity {
    KERNEL_ENTITY_DECL(construction_line, construction_entity)
public:
    construction_line() = default;
    construction_line(sketch_plane* plane, bool infinite);

    SPAposition get_StartPosition() const { return start_; }
    SPAposition get_EndPosition() const { return end_; }
    void set_StartPosition(const SPAposition& p) { set_field(start_, p); }
    void set_EndPosition(const SPAposition& p) { set_field(end_, p); }
    SPAposition get_VisibleStart() const { return visible_start_; }
    SPAposition get_VisibleEnd() const { return visible_end_; }
    void set_Infinite(bool on) { set_field(infinite_, on); }
    virtual bool is_Infinite() const { return infinite_; }

    nearest_point find_NearestPoint(const SPAposition& p, double tolerance) const override;
    nearest_point find_IntersectionNear(const construction_entity* other, const SPAposition& p) const override;
    bool get_Intersection(const construction_entity* other, SPAposition& point) const override;
    bool get_SnapPosition(int kind, SPAposition& position) const override;
    SPAbox get_BoundingBox() const override;
    void create_SnapPoints(sketch_plane* plane, int mask) override;

    // Each rebuilds the plane's snapping set when the plane carried one, so
    // that the set never names a line that left or misses one that came.
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;

    regen_status regenerate_end() override;
    // Recomputes the visible segment.
    void update_display() override;
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;

    // The segment is drawn while shown, unless the line is invalid or
    // suppressed.
    bool set_ShowDisplayObjects(bool on) override;
    bool set_Highlighted(bool on) override;
    // Un-hides the segment whatever the value: a line is hidden only by the
    // user's "Visible" switch of its display object.
    bool set_Hidden(bool on) override;

    // "Add Offset Construction Line", then the construction entity's item.
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    // 32949 "Add Offset Construction Line" and 32959 "Add Perpendicular
    // Line" (through the line's end nearest to where the menu was opened),
    // else the construction entity's commands.
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;
    bool on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command) override;
    // Which point of the line the menu was opened nearest to, in the view of
    // the pick: 1 start, 2 mid point, 4 end; 0 for an infinite line. A pick
    // without a view gives the mid point.
    int get_PickedSnapKind(const context_pick& pick) const;

private:
    template <class Step>
    void keeping_snap_points(Step step);
    void update_VisibleSegment();
    // A position that is not a number refuses the record.
    void check_Positions(int version);

    SPAposition start_{0.0, 0.0, 0.0};
    SPAposition end_{0.0, 0.0, 0.0};
    bool infinite_ = false;
    SPAposition visible_start_{0.0, 0.0, 0.0};
    SPAposition visible_end_{0.0, 0.0, 0.0};

    static auto own_fields()
    {
        using C = construction_line;
        return model_record<C>(record_position(&C::start_), record_position(&C::end_),
                               record_flag(&C::infinite_, "Infinite"), record_position(&C::visible_start_).since(115),
                               record_position(&C::visible_end_).since(115), record_hook(nullptr, &C::check_Positions));
    }
};

bool is_construction_line(const ENTITY* e);

// The closest points of two lines (point and unit direction each); false
// for parallel lines.
bool closest_points_of_lines(const SPAposition& p1, const SPAvector& d1, const SPAposition& p2, const SPAvector& d2,
                             SPAposition& on_first, SPAposition& on_second);
