/*
 * Draws a bend line as a construction line in the sketch. The two objects point at each other; the
 * placement is copied from the bend line's ends, and changes of state such as invalid, suppressed,
 * detach and attach go to the bend line before the base class. While the model view is active, the
 * line is not displayed, gives no intersections and creates no snap points.
 */
#include "sketch/construction_bend_line.h"

#include "model/design/feature.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_object.h"
#include "platform/kernel/entity/entity_list.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/sketch_plane.h"

KERNEL_ENTITY_DEF_RECORD(construction_bend_line, "construction_bend_line")

bool is_construction_bend_line(const ENTITY* e) { return is_type<construction_bend_line>(e); }

namespace {

// The same number as view_model in shell/view/view_kinds.h; the two must stay equal.
constexpr int model_view_display_type = 3;

}  // namespace

bool is_model_view_active() { return sketch_display_objects().active_view_display_type() == model_view_display_type; }

construction_bend_line::construction_bend_line(sketch_plane* plane, bend_line* bend)
    : construction_line(plane, true), bend_(bend)
{
    set_Infinite(false);
    // The link back is what erase and detach later compare with this before they clear it.
    if (bend_ != nullptr)
        bend_->set_ConstructionBendLine(this);
    regenerate_placement();
}

regen_status construction_bend_line::regenerate_placement()
{
    // Without a plane or a bend line the end points stay as they were, and the status names this
    // line as the one lacking input.
    if (get_SketchPlane() == nullptr || bend_ == nullptr)
        return {regen_status::MISSING_INPUT, this};
    SPAposition first;
    SPAposition second;
    bend_->get_EndPositions(first, second);
    set_StartPosition(first);
    set_EndPosition(second);
    return {regen_status::DONE, this};
}

bool construction_bend_line::get_ShowDisplayObjects() const
{
    return !is_model_view_active() && construction_line::get_ShowDisplayObjects();
}

bool construction_bend_line::get_Intersection(const construction_entity* other, SPAposition& point) const
{
    // Here point is left untouched, so callers must test the result before they use it.
    if (is_model_view_active())
        return false;
    return construction_line::get_Intersection(other, point);
}

void construction_bend_line::create_SnapPoints(sketch_plane* plane, int mask)
{
    if (!is_model_view_active())
        construction_line::create_SnapPoints(plane, mask);
}

bool construction_bend_line::set_Invalid(bool on)
{
    // The bend line's own answer is dropped; the result is that of the base class.
    if (bend_ != nullptr)
        bend_->set_Invalid(on);
    return construction_line::set_Invalid(on);
}

bool construction_bend_line::set_Suppressed(bool on)
{
    if (bend_ != nullptr)
        bend_->set_Suppressed(on);
    return construction_line::set_Suppressed(on);
}

void construction_bend_line::erase()
{
    // The bend line may by now point at another construction line, and that link must survive this
    // one's erasure. The bend line itself is not erased here.
    if (bend_ != nullptr && bend_->get_ConstructionBendLine() == this)
        bend_->set_ConstructionBendLine(nullptr);
    construction_line::erase();
}

void construction_bend_line::detach()
{
    if (bend_ != nullptr) {
        if (bend_->get_ConstructionBendLine() == this)
            bend_->set_ConstructionBendLine(nullptr);
        // Unlike erase, detach takes the bend line along, after the link to this line has been
        // cleared.
        bend_->detach();
    }
    construction_line::detach();
}

void construction_bend_line::attach(ENTITY* follow, int flag)
{
    if (bend_ != nullptr) {
        bend_->attach(nullptr, 0);
        // Restores the link that detach cleared; without it the bend line would come back with no
        // construction line.
        bend_->set_ConstructionBendLine(this);
    }
    construction_line::attach(follow, flag);
}

bool construction_bend_line::get_DisplayText(IVMDisplayObject* /*object*/, std::string& text, int /*flag*/)
{
    text = "Bend Line (2D)";
    return true;
}

namespace {

feature* bend_line_feature(const bend_line* bend)
{
    // A bend line without a flat has no owning feature to report, and callers accept null.
    if (bend == nullptr || bend->get_FlatObject() == nullptr)
        return nullptr;
    return bend->get_FlatObject()->get_OwningFeature();
}

}  // namespace

bool construction_bend_line::depends_on(const ENTITY_LIST& list) const
{
    if (list.contains(this))
        return true;
    if (bend_ != nullptr) {
        const feature* owner = bend_line_feature(bend_);
        // Dependence is followed upwards: the bend line, its flat, then the feature that owns the
        // flat. Any of them in the list is enough; otherwise the base class decides.
        if (list.contains(bend_) || (bend_->get_FlatObject() != nullptr && list.contains(bend_->get_FlatObject())) ||
            (owner != nullptr && list.contains(owner)))
            return true;
    }
    return construction_line::depends_on(list);
}

bool construction_bend_line::references(const ENTITY_LIST& list, int flag) const
{
    if (list.contains(this))
        return true;
    // Narrower than depends_on: a list holding just the bend line or its flat is not matched here
    // and is left to the base class.
    if (const feature* owner = bend_line_feature(bend_); owner != nullptr && list.contains(owner))
        return true;
    return construction_line::references(list, flag);
}
