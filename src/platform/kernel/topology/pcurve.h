#pragma once

#include "platform/kernel/entity/entity_pattern.h"
#include "platform/kernel/topology/sat_fields.h"

#include <memory>

class CURVE;

// The curve of a coedge in the parameter space of its face's surface, kept
// as stored (the kernel evaluates edges in 3D). A pcurve either carries its
// own definition or refers to one held by an intcurve.
class PCURVE : public ENTITY {
    KERNEL_ENTITY_DECL(PCURVE, ENTITY)
public:
    PCURVE() = default;
    PCURVE(std::shared_ptr<const pcurve_definition> def, REVBIT sense = FORWARD);

    const pcurve_definition* definition() const { return def_.get(); }
    REVBIT sense() const { return sense_; }
    // Parameter shift for periodic surfaces.
    SPApar_vec shift() const { return shift_; }
    // True when there is nothing a file could store.
    bool empty() const { return def_ == nullptr && ref_type_ == 0; }

    PCURVE& operator*=(const SPAtransf& t);

    int use_count() const { return use_count_; }
    void add_use();
    void remove_use();
    // A copy from make_copy carries the original's count; it has no users yet.
    void reset_use_count() { use_count_ = 0; }

    bool has_pattern_fields() const override { return true; }

private:
    int ref_type_ = 0;  // 0: own definition; else an index into ref_curve_
    CURVE* ref_curve_ = nullptr;
    REVBIT sense_ = FORWARD;
    std::shared_ptr<const pcurve_definition> def_;  // shared, never changed in place
    SPApar_vec shift_;
    int use_count_ = 0;

    static auto own_links() { return link_table<PCURVE>(kernel_link(&PCURVE::ref_curve_, "Curve")); }
    void copy_fields(const PCURVE& from);
};

bool is_PCURVE(const ENTITY* e);
