/*
 * Saves, restores, copies and edits two small test classes, an entity and an attribute that each
 * hold one real. Each restore reads its fields in the order the save wrote them, after those of
 * the base class, so the two must change together. An accepted parameter calls backup before the
 * value changes.
 */
#include "probe_entity.h"

KERNEL_ENTITY_DEF(probe_entity, "model_test_probe")

void probe_entity::save_common(ENTITY_LIST& list) const
{
    write_id_level("model_test_probe", LEVEL);
    entity_qvl::save_common(list);
    write_string(name_);
    write_real(value_);
}

void probe_entity::restore_common()
{
    entity_qvl::restore_common();
    name_ = read_string();
    value_ = read_real();
}

void probe_entity::copy_fields(const probe_entity& from)
{
    // refuse_ is left out here and in the save.
    name_ = from.name_;
    value_ = from.value_;
}

bool probe_entity::set_DoubleParameter(ParameterId id, double value, double& taken, int /*flag*/)
{
    if (id != PROBE_VALUE || refuse_)
        return false;
    backup();
    value_ = value;
    taken = value;
    // The cast drops the fraction: 2.75 given to a probe named p is logged as "p=2".
    log().push_back(name_ + "=" + std::to_string(static_cast<int>(value)));
    return true;
}

std::vector<std::string>& probe_entity::log()
{
    static std::vector<std::string> entries;
    return entries;
}

KERNEL_ENTITY_DEF(probe_attrib, "model_test_probe_attrib")

void probe_attrib::save_common(ENTITY_LIST& list) const
{
    write_id_level("model_test_probe_attrib", LEVEL);
    attrib_qvl::save_common(list);
    write_real(value_);
}

void probe_attrib::restore_common()
{
    attrib_qvl::restore_common();
    value_ = read_real();
}

void probe_attrib::copy_fields(const probe_attrib& from) { value_ = from.value_; }

bool probe_attrib::set_DoubleParameter(ParameterId id, double value, double& taken, int /*flag*/)
{
    if (id != PROBE_VALUE)
        return false;
    backup();
    value_ = value;
    taken = value;
    return true;
}
