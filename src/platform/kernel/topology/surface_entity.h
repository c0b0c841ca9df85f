/*
 * Lets geometric surface equations live as entities that can be saved, restored, copied and
 * transformed. SURFACE owns the equation through a base pointer and does the shared work, while
 * the leaf classes add construction, typed access and their own record fields. Each leaf's def()
 * is an unchecked cast, kept valid because the leaf constructors and restore code install the
 * leaf's own kind and set_equation refuses a different one. The protected setters make no backup
 * and serve restoring; set_equation, operator*= and the use counting do make one.
 */
#pragma once

#include "platform/kernel/entity/entity_pattern.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/geometry/plane.h"
#include "platform/kernel/geometry/sphere.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/geometry/torus.h"

#include <memory>

// The surface of a face: owns its equation and the u and v subset ranges
// stored with it. PLANE, CONE (cylinders too), SPHERE, TORUS and SPLINE fix
// the kind. Users are counted as for APOINT.
class SURFACE : public ENTITY {
    KERNEL_ENTITY_DECL(SURFACE, ENTITY)
public:
    // Leaves the entity without an equation; equation() then answers a shared default plane.
    SURFACE() = default;
    SURFACE(const SURFACE& other);
    SURFACE& operator=(const SURFACE& other);

    const surface& equation() const;
    // The caller owns the result. The entity is not changed, and a transform the kind cannot take
    // raises a kernel error.
    surface* trans_surface(const SPAtransf& t = SPAtransf(), bool negate = false) const;
    const SPAinterval& subset_range_u() const { return range_u_; }
    const SPAinterval& subset_range_v() const { return range_v_; }

    void set_equation(const surface& s);
    // Fails (kernel error) for a transform the surface kind cannot take.
    SURFACE& operator*=(const SPAtransf& t);

    // Counts only the calls of add_use and remove_use; remove_use loses the entity once this falls
    // to zero or below.
    int use_count() const { return use_count_; }
    void add_use();
    void remove_use();
    // A copy from make_copy carries the original's count; it has no users yet.
    void reset_use_count() { use_count_ = 0; }

    bool has_pattern_fields() const override { return true; }

protected:
    // Takes ownership of the pointer. The leaf constructors pass a freshly allocated surface of
    // their own kind.
    explicit SURFACE(surface* owned) : def_(owned) {}
    void set_def_owned(surface* s);
    void set_subset_ranges(const SPAinterval& u, const SPAinterval& v)
    {
        range_u_ = u;
        range_v_ = v;
    }
    // Unlike equation(), this can be null and gives write access, but the entity keeps ownership.
    surface* def_ptr() const { return def_.get(); }

private:
    std::unique_ptr<surface> def_;
    // Both ranges start infinite, and stay so after restoring a record older than version 106,
    // which has none.
    SPAinterval range_u_ = SPAinterval(interval_infinite);
    SPAinterval range_v_ = SPAinterval(interval_infinite);
    int use_count_ = 0;

    void copy_fields(const SURFACE& from);
    void debug_fields(FILE* fp) const;
};

class PLANE : public SURFACE {
    KERNEL_ENTITY_DECL(PLANE, SURFACE)
public:
    PLANE();
    PLANE(const SPAposition& root, const SPAunit_vector& normal);
    explicit PLANE(const plane& p);
    // The cast holds even without an equation, since the fallback in equation() is itself a plane.
    const plane& def() const { return static_cast<const plane&>(equation()); }
    void set_def(const plane& p) { set_equation(p); }
    SPAposition root_point() const { return def().root_point; }
    SPAunit_vector normal() const { return def().normal; }
};

class CONE : public SURFACE {
    KERNEL_ENTITY_DECL(CONE, SURFACE)
public:
    CONE();
    explicit CONE(const cone& c);
    // A cone must always have an equation, because the fallback in equation() is a plane and would
    // make this cast invalid. The same goes for SPHERE, TORUS and SPLINE.
    const cone& def() const { return static_cast<const cone&>(equation()); }
    void set_def(const cone& c) { set_equation(c); }
    SPAposition root_point() const { return def().base.centre; }
    SPAunit_vector direction() const { return def().base.normal; }
    SPAvector major_axis() const { return def().base.major_axis; }
    double radius_ratio() const { return def().base.radius_ratio; }
    double sine_angle() const { return def().sine_angle; }
    double cosine_angle() const { return def().cosine_angle; }
};

class SPHERE : public SURFACE {
    KERNEL_ENTITY_DECL(SPHERE, SURFACE)
public:
    SPHERE();
    SPHERE(const SPAposition& centre, double radius);
    explicit SPHERE(const sphere& s);
    const sphere& def() const { return static_cast<const sphere&>(equation()); }
    void set_def(const sphere& s) { set_equation(s); }
    SPAposition centre() const { return def().centre; }
    double radius() const { return def().radius; }
};

class TORUS : public SURFACE {
    KERNEL_ENTITY_DECL(TORUS, SURFACE)
public:
    TORUS();
    explicit TORUS(const torus& t);
    const torus& def() const { return static_cast<const torus&>(equation()); }
    void set_def(const torus& t) { set_equation(t); }
};

class SPLINE : public SURFACE {
    KERNEL_ENTITY_DECL(SPLINE, SURFACE)
public:
    SPLINE();
    explicit SPLINE(const spline& s);
    const spline& def() const { return static_cast<const spline&>(equation()); }
    void set_def(const spline& s) { set_equation(s); }
};

bool is_SURFACE(const ENTITY* e);
bool is_PLANE(const ENTITY* e);
bool is_CONE(const ENTITY* e);
bool is_SPHERE(const ENTITY* e);
bool is_TORUS(const ENTITY* e);
bool is_SPLINE(const ENTITY* e);
