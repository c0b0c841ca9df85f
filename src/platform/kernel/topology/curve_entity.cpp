// Curve entities. Records (after ⟨E⟩⟨P⟩):
//   straight-curve  root direction [range, from 106] [scale, from 3300]
//   ellipse-curve   centre normal major_axis ratio [range, from 106]
//   intcurve-curve  forward|reversed { int_cur } [range]

#include "platform/kernel/topology/curve_entity.h"

#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/topology/sat_fields.h"

// ---- CURVE ----------------------------------------------------------------

KERNEL_ENTITY_DEF(CURVE, "curve")

CURVE::CURVE(const CURVE& other)
    : ENTITY(other), def_(other.def_ ? other.def_->make_copy() : nullptr), subset_range_(other.subset_range_),
      use_count_(other.use_count_)
{}

// The equation is deep-copied, so each curve owns its own. The use count is carried over too,
// whereas copy_fields() starts the copy at 0.
CURVE& CURVE::operator=(const CURVE& other)
{
    if (this == &other)
        return *this;
    ENTITY::operator=(other);
    def_.reset(other.def_ ? other.def_->make_copy() : nullptr);
    subset_range_ = other.subset_range_;
    use_count_ = other.use_count_;
    return *this;
}

bool is_CURVE(const ENTITY* e) { return is_type<CURVE>(e); }

// Only the "curve" level name and the ENTITY part are written here. The subclasses write their own
// level name before calling this, which gives record names such as straight-curve, and add the
// equation and range after it.
void CURVE::save_common(ENTITY_LIST& list) const
{
    write_id_level("curve", LEVEL);
    ENTITY::save_common(list);
}

void CURVE::restore_common() { ENTITY::restore_common(); }

void CURVE::copy_fields(const CURVE& from)
{
    def_.reset(from.def_ ? from.def_->make_copy() : nullptr);
    subset_range_ = from.subset_range_;
    // A count carried over would keep the copy alive after its last user had let go through
    // remove_use().
    use_count_ = 0;
}

void CURVE::debug_fields(FILE* fp) const { std::fprintf(fp, "Curve kind: %s\n", equation().type_name()); }

const curve& CURVE::equation() const
{
    // Being static, the fallback outlives the call, so the returned reference stays valid when
    // there is no equation.
    static const straight none;
    return def_ ? *def_ : static_cast<const curve&>(none);
}

curve* CURVE::trans_curve(const SPAtransf& t, bool negate) const
{
    // Both steps below change the copy alone, the transform first and the reversal after it.
    curve* c = equation().make_copy();
    *c *= t;
    if (negate)
        c->negate();
    return c;
}

// Takes ownership of c without the backup() and the kind check of set_equation(); the restore
// functions use it to install what they have just read.
void CURVE::set_def_owned(curve* c) { def_.reset(c); }

void CURVE::set_equation(const curve& c)
{
    // The subclasses' def() casts the equation statically to their own kind, so a different kind
    // must not get in. With no equation yet there is nothing to compare with, and c is accepted as
    // it is.
    if (def_ && def_->type() != c.type())
        sys_error(KERN_BAD_ARGUMENT, std::string("a ") + type_name() + " cannot take a " + c.type_name());
    backup();
    def_.reset(c.make_copy());
}

CURVE& CURVE::operator*=(const SPAtransf& t)
{
    backup();
    if (def_)
        *def_ *= t;
    trans_attrib(this, t);
    return *this;
}

void CURVE::add_use()
{
    backup();
    ++use_count_;
}

void CURVE::remove_use()
{
    backup();
    // The last user takes the curve with it: with two edges on one curve the count goes 2, 1, 0,
    // and the second release loses it. A count already at 0 drops to -1 and loses the curve as
    // well.
    if (--use_count_ <= 0)
        lose();
}

// ---- STRAIGHT -------------------------------------------------------------

KERNEL_ENTITY_DEF(STRAIGHT, "straight")

STRAIGHT::STRAIGHT() : CURVE(new straight) {}
STRAIGHT::STRAIGHT(const SPAposition& root, const SPAunit_vector& dir) : CURVE(new straight(root, dir)) {}
STRAIGHT::STRAIGHT(const straight& s) : CURVE(new straight(s)) {}

bool is_STRAIGHT(const ENTITY* e) { return is_type<STRAIGHT>(e); }

void STRAIGHT::save_common(ENTITY_LIST& list) const
{
    write_id_level("straight", LEVEL);
    CURVE::save_common(list);
    write_straight_fields(def());
    if (get_save_version_number() >= 106)
        write_interval(subset_range());
}

// Fields are read in the order of the record. The new straight is held locally until the scale,
// which follows the range, has been read, and only then handed to the entity.
void STRAIGHT::restore_common()
{
    CURVE::restore_common();
    auto s = std::make_unique<straight>(read_straight_fields());
    if (restore_version_number() >= 106)
        set_subset_range(read_interval());
    // A record may end before the scale; param_scale then keeps the value it got from
    // read_straight_fields().
    if (restore_version_number() >= 3300 && !read_at_record_end())
        s->param_scale = read_real();
    set_def_owned(s.release());
}

// ---- ELLIPSE --------------------------------------------------------------

KERNEL_ENTITY_DEF(ELLIPSE, "ellipse")

ELLIPSE::ELLIPSE() : CURVE(new ellipse) {}
ELLIPSE::ELLIPSE(const SPAposition& centre, const SPAunit_vector& normal, const SPAvector& major_axis, double ratio)
    : CURVE(new ellipse(centre, normal, major_axis, ratio))
{}
ELLIPSE::ELLIPSE(const ellipse& e) : CURVE(new ellipse(e)) {}

bool is_ELLIPSE(const ENTITY* e) { return is_type<ELLIPSE>(e); }

void ELLIPSE::save_common(ENTITY_LIST& list) const
{
    write_id_level("ellipse", LEVEL);
    CURVE::save_common(list);
    write_ellipse_fields(def());
    if (get_save_version_number() >= 106)
        write_interval(subset_range());
}

void ELLIPSE::restore_common()
{
    CURVE::restore_common();
    set_def_owned(new ellipse(read_ellipse_fields()));
    // For older versions the range is not in the record, and a new entity keeps its initial
    // infinite one.
    if (restore_version_number() >= 106)
        set_subset_range(read_interval());
}

// ---- INTCURVE -------------------------------------------------------------

KERNEL_ENTITY_DEF(INTCURVE, "intcurve")

INTCURVE::INTCURVE() : CURVE(new intcurve) {}
INTCURVE::INTCURVE(const intcurve& c) : CURVE(new intcurve(c)) {}

bool is_INTCURVE(const ENTITY* e) { return is_type<INTCURVE>(e); }

void INTCURVE::set_def(const intcurve& c)
{
    set_equation(c);
    stored_reversed_ = false;
}

void INTCURVE::save_common(ENTITY_LIST& list) const
{
    write_id_level("intcurve", LEVEL);
    CURVE::save_common(list);
    write_revbit(stored_reversed_ ? REVERSED : FORWARD);
    if (stored_reversed_) {
        // def() holds the reversed form, so a local copy is negated back to the stored direction.
        // The entity's own equation is not touched, and reading the record again negates the data
        // once more.
        intcurve stored(def());
        stored.negate();
        write_int_cur_group(stored.cur());
    } else {
        write_int_cur_group(def().cur());
    }
    if (get_save_version_number() >= 106)
        write_interval(subset_range());
}

void INTCURVE::restore_common()
{
    CURVE::restore_common();
    stored_reversed_ = read_revbit() == REVERSED;
    auto c = std::make_unique<intcurve>(read_int_cur_group());
    if (stored_reversed_)
        c->negate();
    set_def_owned(c.release());
    if (restore_version_number() >= 106)
        set_subset_range(read_interval());
}

// The flag describes an equation that has already been negated, so it has to travel with the
// equation that CURVE::copy_fields() copies.
void INTCURVE::copy_fields(const INTCURVE& from) { stored_reversed_ = from.stored_reversed_; }
