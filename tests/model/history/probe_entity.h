#pragma once

// A model entity for the history tests: one real value under parameter 7,
// which it can be told to refuse, and a log of the values it was given.

#include "model/framework/entity_qvl.h"

#include <set>
#include <string>
#include <vector>

inline constexpr ParameterId PROBE_VALUE = 7;

class probe_entity : public entity_qvl {
    KERNEL_ENTITY_DECL(probe_entity, entity_qvl)
public:
    probe_entity() = default;
    explicit probe_entity(std::string name) : name_(std::move(name)) {}

    double value() const { return value_; }
    void refuse(bool on) { refuse_ = on; }
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;

    // Every accepted value, as "name=value", across all probes.
    static std::vector<std::string>& log();

private:
    std::string name_;
    double value_ = 0.0;
    bool refuse_ = false;

    void copy_fields(const probe_entity& from);
};

// An attribute taking a real under parameter 7.
class probe_attrib : public attrib_qvl {
    KERNEL_ENTITY_DECL(probe_attrib, attrib_qvl)
public:
    explicit probe_attrib(ENTITY* owner = nullptr) : attrib_qvl(owner) { live().insert(this); }
    // Copies (transaction backups) are not counted as live attributes.
    probe_attrib(const probe_attrib& other) = default;
    probe_attrib& operator=(const probe_attrib& other) = default;
    ~probe_attrib() override { live().erase(this); }
    double value() const { return value_; }
    // The attributes made by the constructor and not yet deleted.
    static std::set<const probe_attrib*>& live()
    {
        static std::set<const probe_attrib*> attribs;
        return attribs;
    }
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;

private:
    double value_ = 0.0;

    void copy_fields(const probe_attrib& from);
};
