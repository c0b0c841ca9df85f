#pragma once

#include "platform/kernel/entity/entity_pattern.h"
#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/geometry/intcurve.h"
#include "platform/kernel/geometry/straight.h"

#include <memory>

// The curve of an edge. A CURVE owns its equation (a curve value) and the
// subset range stored with it in files; STRAIGHT, ELLIPSE and INTCURVE fix
// the kind. Users are counted as for APOINT.
class CURVE : public ENTITY {
    KERNEL_ENTITY_DECL(CURVE, ENTITY)
public:
    CURVE() = default;
    CURVE(const CURVE& other);
    CURVE& operator=(const CURVE& other);

    // The equation; a CURVE restored without one answers a straight along x.
    const curve& equation() const;
    // A copy of the equation for the caller to own.
    curve* trans_curve(const SPAtransf& t = SPAtransf(), bool negate = false) const;
    const SPAinterval& subset_range() const { return subset_range_; }

    // Replaces the equation by a copy of c, which must be of this entity's kind.
    void set_equation(const curve& c);
    CURVE& operator*=(const SPAtransf& t);

    int use_count() const { return use_count_; }
    void add_use();
    void remove_use();
    // A copy from make_copy carries the original's count; it has no users yet.
    void reset_use_count() { use_count_ = 0; }

    bool has_pattern_fields() const override { return true; }

protected:
    explicit CURVE(curve* owned) : def_(owned) {}
    void set_def_owned(curve* c);
    void set_subset_range(const SPAinterval& r) { subset_range_ = r; }
    curve* def_ptr() const { return def_.get(); }

private:
    std::unique_ptr<curve> def_;
    SPAinterval subset_range_ = SPAinterval(interval_infinite);
    int use_count_ = 0;

    void copy_fields(const CURVE& from);
    void debug_fields(FILE* fp) const;
};

class STRAIGHT : public CURVE {
    KERNEL_ENTITY_DECL(STRAIGHT, CURVE)
public:
    STRAIGHT();
    STRAIGHT(const SPAposition& root, const SPAunit_vector& dir);
    explicit STRAIGHT(const straight& s);
    const straight& def() const { return static_cast<const straight&>(equation()); }
    void set_def(const straight& s) { set_equation(s); }
    SPAposition root_point() const { return def().root_point; }
    SPAunit_vector direction() const { return def().direction; }
};

class ELLIPSE : public CURVE {
    KERNEL_ENTITY_DECL(ELLIPSE, CURVE)
public:
    ELLIPSE();
    ELLIPSE(const SPAposition& centre, const SPAunit_vector& normal, const SPAvector& major_axis, double ratio = 1.0);
    explicit ELLIPSE(const ellipse& e);
    const ellipse& def() const { return static_cast<const ellipse&>(equation()); }
    void set_def(const ellipse& e) { set_equation(e); }
    SPAposition centre() const { return def().centre; }
    SPAunit_vector normal() const { return def().normal; }
    SPAvector major_axis() const { return def().major_axis; }
    double radius_ratio() const { return def().radius_ratio; }
};

// A B-spline curve. When read from a file stored "reversed", the equation
// is the reversed data and the flag keeps the stored form for writing back.
class INTCURVE : public CURVE {
    KERNEL_ENTITY_DECL(INTCURVE, CURVE)
public:
    INTCURVE();
    explicit INTCURVE(const intcurve& c);
    const intcurve& def() const { return static_cast<const intcurve&>(equation()); }
    void set_def(const intcurve& c);
    bool stored_reversed() const { return stored_reversed_; }

private:
    bool stored_reversed_ = false;

    void copy_fields(const INTCURVE& from);
};

bool is_CURVE(const ENTITY* e);
bool is_STRAIGHT(const ENTITY* e);
bool is_ELLIPSE(const ENTITY* e);
bool is_INTCURVE(const ENTITY* e);
