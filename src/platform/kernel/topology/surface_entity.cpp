// Surface entities. Records (after ⟨E⟩⟨P⟩), each ending with the u and v
// subset ranges from 106:
//   plane-surface   root normal u_dir forward_v|reverse_v
//   cone-surface    base ellipse, base range, sine cosine [u scale, 400] forward|reversed
//   sphere-surface  centre radius uv_origin pole forward_v|reverse_v
//   torus-surface   centre normal major minor uv_origin forward_v|reverse_v
//   spline-surface  forward|reversed { spl_sur }

#include "platform/kernel/topology/surface_entity.h"

#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/topology/sat_fields.h"

// ---- SURFACE --------------------------------------------------------------

KERNEL_ENTITY_DEF(SURFACE, "surface")

SURFACE::SURFACE(const SURFACE& other)
    : ENTITY(other), def_(other.def_ ? other.def_->make_copy() : nullptr), range_u_(other.range_u_),
      range_v_(other.range_v_), use_count_(other.use_count_)
{}

SURFACE& SURFACE::operator=(const SURFACE& other)
{
    // Without this test, self-assignment would carry on to reset the equation from itself.
    if (this == &other)
        return *this;
    ENTITY::operator=(other);
    // Each entity owns its own deep copy, so later changes to one equation never reach the other.
    // A source without an equation leaves this one without one too.
    def_.reset(other.def_ ? other.def_->make_copy() : nullptr);
    range_u_ = other.range_u_;
    range_v_ = other.range_v_;
    // Assignment carries the use count across, unlike copy_fields, which starts it at zero.
    use_count_ = other.use_count_;
    return *this;
}

bool is_SURFACE(const ENTITY* e) { return is_type<SURFACE>(e); }

void SURFACE::save_common(ENTITY_LIST& list) const
{
    write_id_level("surface", LEVEL);
    ENTITY::save_common(list);
}

void SURFACE::restore_common() { ENTITY::restore_common(); }

// Fills this entity from another one: the equation is cloned, the ranges are copied, and the count
// is not taken over.
void SURFACE::copy_fields(const SURFACE& from)
{
    def_.reset(from.def_ ? from.def_->make_copy() : nullptr);
    range_u_ = from.range_u_;
    range_v_ = from.range_v_;
    // The users counted in from refer to from, not to this entity, so the count must start again
    // here.
    use_count_ = 0;
}

// Goes through equation(), so an entity without an equation prints the name of the fallback plane
// instead of dereferencing null.
void SURFACE::debug_fields(FILE* fp) const { std::fprintf(fp, "Surface kind: %s\n", equation().type_name()); }

const surface& SURFACE::equation() const
{
    // One shared default plane stands in for a missing equation, so callers always get a valid
    // reference. It is const and belongs to no entity.
    static const plane none;
    return def_ ? *def_ : static_cast<const surface&>(none);
}

// Returns a new surface that the caller must delete; the entity's own equation stays unchanged.
// The transform is applied first and the negation second.
surface* SURFACE::trans_surface(const SPAtransf& t, bool negate) const
{
    surface* s = equation().make_copy();
    // A false result means this kind of surface cannot take the transform. The copy is a raw
    // pointer, so it is deleted before the error is raised, and the code below relies on sys_error
    // not returning.
    if (!s->transform(t)) {
        delete s;
        sys_error(KERN_BAD_ARGUMENT, std::string("a ") + type_name() + " cannot be sheared");
    }
    if (negate)
        s->negate();
    return s;
}

// Takes ownership of s and deletes the previous equation. It neither checks the kind nor calls
// backup(), so a leaf's restore_common must pass its own kind.
void SURFACE::set_def_owned(surface* s) { def_.reset(s); }

// Replaces the equation by a copy of s, but only by one of the same kind. That check keeps the
// unchecked casts in the leaf classes' def() valid; an entity with no equation yet accepts any
// kind.
void SURFACE::set_equation(const surface& s)
{
    if (def_ && def_->type() != s.type())
        sys_error(KERN_BAD_ARGUMENT, std::string("a ") + type_name() + " cannot take a " + s.type_name());
    // The backup comes after the check, so a refused call changes nothing, and before the reset,
    // so that it sees the old equation.
    backup();
    // The copy is complete before reset deletes the old equation, which matters when s refers to
    // that one.
    def_.reset(s.make_copy());
}

SURFACE& SURFACE::operator*=(const SPAtransf& t)
{
    if (def_) {
        // The transform is tried on a copy, so a refused one leaves the entity as it was and needs
        // no backup. The unique_ptr frees the copy if the error unwinds the stack.
        std::unique_ptr<surface> moved(def_->make_copy());
        if (!moved->transform(t))
            sys_error(KERN_BAD_ARGUMENT, std::string("a ") + type_name() + " cannot be sheared");
        backup();
        def_ = std::move(moved);
    }
    // The attributes are transformed only after the equation has accepted the transform, but also
    // when there is no equation at all.
    trans_attrib(this, t);
    return *this;
}

void SURFACE::add_use()
{
    backup();
    ++use_count_;
}

// Drops one user and loses the entity with the last. From a count of 2 it goes to 1 and stays;
// from 1 it goes to 0 and is lost. A count already at 0 goes to -1 and also ends in lose().
void SURFACE::remove_use()
{
    backup();
    if (--use_count_ <= 0)
        lose();
}

namespace {

// Uses the same limit of 106 as the restoring macro. A save at version 105 writes neither range,
// one at 106 writes u and then v; the limit and the order must change on both sides together.
void write_ranges(const SPAinterval& u, const SPAinterval& v)
{
    if (get_save_version_number() >= 106) {
        write_interval(u);
        write_interval(v);
    }
}

}  // namespace

// The ranges come last in every record; read them after the fields.
#define SURFACE_LEAF_RESTORE_RANGES()                                                                                  \
    if (restore_version_number() >= 106) {                                                                             \
        const SPAinterval u = read_interval();                                                                         \
        const SPAinterval v = read_interval();                                                                         \
        set_subset_ranges(u, v);                                                                                       \
    }

// ---- PLANE ----------------------------------------------------------------

KERNEL_ENTITY_DEF(PLANE, "plane")

PLANE::PLANE() : SURFACE(new plane) {}
PLANE::PLANE(const SPAposition& root, const SPAunit_vector& normal) : SURFACE(new plane(root, normal)) {}
PLANE::PLANE(const plane& p) : SURFACE(new plane(p)) {}

bool is_PLANE(const ENTITY* e) { return is_type<PLANE>(e); }

// Writes from the general to the special: level, SURFACE part, plane fields, ranges.
// restore_common reads the parts after the level in the same order, so a field added here must be
// added there at the same place.
void PLANE::save_common(ENTITY_LIST& list) const
{
    write_id_level("plane", LEVEL);
    SURFACE::save_common(list);
    write_plane_fields(def());
    write_ranges(subset_range_u(), subset_range_v());
}

void PLANE::restore_common()
{
    SURFACE::restore_common();
    // Replaces the default plane made by the constructor with the one read. The ranges still
    // follow in the record, so this read has to come before the macro.
    set_def_owned(new plane(read_plane_fields()));
    SURFACE_LEAF_RESTORE_RANGES()
}

// ---- CONE -----------------------------------------------------------------

KERNEL_ENTITY_DEF(CONE, "cone")

CONE::CONE() : SURFACE(new cone) {}
CONE::CONE(const cone& c) : SURFACE(new cone(c)) {}

bool is_CONE(const ENTITY* e) { return is_type<CONE>(e); }

void CONE::save_common(ENTITY_LIST& list) const
{
    write_id_level("cone", LEVEL);
    SURFACE::save_common(list);
    // def() casts the stored equation to a cone, which holds because each constructor and
    // restore_common install one.
    write_cone_fields(def());
    write_ranges(subset_range_u(), subset_range_v());
}

void CONE::restore_common()
{
    SURFACE::restore_common();
    set_def_owned(new cone(read_cone_fields()));
    SURFACE_LEAF_RESTORE_RANGES()
}

// ---- SPHERE ---------------------------------------------------------------

KERNEL_ENTITY_DEF(SPHERE, "sphere")

SPHERE::SPHERE() : SURFACE(new sphere) {}
SPHERE::SPHERE(const SPAposition& centre, double radius) : SURFACE(new sphere(centre, radius)) {}
SPHERE::SPHERE(const sphere& s) : SURFACE(new sphere(s)) {}

bool is_SPHERE(const ENTITY* e) { return is_type<SPHERE>(e); }

void SPHERE::save_common(ENTITY_LIST& list) const
{
    write_id_level("sphere", LEVEL);
    SURFACE::save_common(list);
    write_sphere_fields(def());
    write_ranges(subset_range_u(), subset_range_v());
}

void SPHERE::restore_common()
{
    SURFACE::restore_common();
    set_def_owned(new sphere(read_sphere_fields()));
    SURFACE_LEAF_RESTORE_RANGES()
}

// ---- TORUS ----------------------------------------------------------------

KERNEL_ENTITY_DEF(TORUS, "torus")

TORUS::TORUS() : SURFACE(new torus) {}
TORUS::TORUS(const torus& t) : SURFACE(new torus(t)) {}

bool is_TORUS(const ENTITY* e) { return is_type<TORUS>(e); }

void TORUS::save_common(ENTITY_LIST& list) const
{
    write_id_level("torus", LEVEL);
    SURFACE::save_common(list);
    write_torus_fields(def());
    write_ranges(subset_range_u(), subset_range_v());
}

void TORUS::restore_common()
{
    SURFACE::restore_common();
    set_def_owned(new torus(read_torus_fields()));
    SURFACE_LEAF_RESTORE_RANGES()
}

// ---- SPLINE ---------------------------------------------------------------

KERNEL_ENTITY_DEF(SPLINE, "spline")

SPLINE::SPLINE() : SURFACE(new spline) {}
SPLINE::SPLINE(const spline& s) : SURFACE(new spline(s)) {}

bool is_SPLINE(const ENTITY* e) { return is_type<SPLINE>(e); }

void SPLINE::save_common(ENTITY_LIST& list) const
{
    write_id_level("spline", LEVEL);
    SURFACE::save_common(list);
    // The direction goes ahead of the spl_sur group, because restore_common reads it first.
    write_revbit(def().reversed() ? REVERSED : FORWARD);
    write_spl_sur_group(def().sur());
    write_ranges(subset_range_u(), subset_range_v());
}

void SPLINE::restore_common()
{
    SURFACE::restore_common();
    // Read into a local first: C++ does not fix the order in which constructor arguments are
    // evaluated, so two reads inside one call could take the fields in the wrong order.
    const bool reversed = read_revbit() == REVERSED;
    set_def_owned(new spline(read_spl_sur_group(), reversed));
    SURFACE_LEAF_RESTORE_RANGES()
}

// The ranges macro is this file's own; the next source of a batch must not see it.
#undef SURFACE_LEAF_RESTORE_RANGES
