// "pcurve ⟨E⟩⟨P⟩ 0 forward|reversed { par_cur } du dv", or with a non-zero
// first integer "n $intcurve du dv": the n-th parameter curve held by that
// intcurve.

#include "platform/kernel/topology/pcurve.h"

#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/topology/curve_entity.h"

KERNEL_ENTITY_DEF(PCURVE, "pcurve")

PCURVE::PCURVE(std::shared_ptr<const pcurve_definition> def, REVBIT sense) : sense_(sense), def_(std::move(def)) {}

bool is_PCURVE(const ENTITY* e) { return is_type<PCURVE>(e); }

void PCURVE::save_common(ENTITY_LIST& list) const
{
    write_id_level("pcurve", LEVEL);
    ENTITY::save_common(list);
    write_int(ref_type_);
    // Zero stores the sense and the curve's own definition; another value stores the pointer to
    // the CURVE that holds it. The shift follows in both layouts.
    if (ref_type_ == 0) {
        write_revbit(sense_);
        if (def_ == nullptr)
            sys_error(SAT_CANNOT_WRITE, "parameter curve without a definition");
        write_pcurve_group(*def_);
    } else {
        write_ptr(ref_curve_, list);
    }
    write_real(shift_.du);
    write_real(shift_.dv);
}

void PCURVE::restore_common()
{
    ENTITY::restore_common();
    ref_type_ = read_int();
    if (ref_type_ == 0) {
        sense_ = read_revbit();
        def_ = read_pcurve_group();
    } else {
        read_ptr(ref_curve_);
    }
    shift_.du = read_real();
    shift_.dv = read_real();
}

void PCURVE::copy_fields(const PCURVE& from)
{
    ref_type_ = from.ref_type_;
    sense_ = from.sense_;
    // The copy shares the definition, which works because a definition is replaced as a whole and
    // not edited.
    def_ = from.def_;
    shift_ = from.shift_;
    use_count_ = 0;
}

PCURVE& PCURVE::operator*=(const SPAtransf& t)
{
    // Parameters do not move; only the surface the curve lives on does.
    if (def_ != nullptr && def_->surf != nullptr) {
        // Copied first, since other pcurves and the "{ ref n }" table may hold the same
        // definition.
        auto moved = std::make_shared<pcurve_definition>(*def_);
        std::shared_ptr<surface> s(def_->surf->make_copy());
        if (!s->transform(t))
            sys_error(KERN_BAD_ARGUMENT, "the surface of a parameter curve cannot be sheared");
        moved->surf = std::move(s);
        // Comes after the transform has succeeded, so a sheared surface raises the error with this
        // entity still unchanged.
        backup();
        def_ = std::move(moved);
    }
    trans_attrib(this, t);
    return *this;
}

void PCURVE::add_use()
{
    backup();
    ++use_count_;
}

void PCURVE::remove_use()
{
    // The count belongs to the backed-up state, so the backup has to precede the decrement.
    backup();
    if (--use_count_ <= 0)
        lose();
}
