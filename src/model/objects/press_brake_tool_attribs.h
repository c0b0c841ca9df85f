#pragma once

// The shape of a press-brake tool whose body is kept in a tool library file:
// a shape code and the numbers of that shape. They arrive with the library's
// bodies and are read by the tool library browser; the system makes none
// with values. Upper tools (punches) have codes 10 to 15, lower tools (dies)
// 20 to 25.
//
// Records after attrib_qvl's, for every model version. Upper: Dimension1-5,
// ShapeCode written as a real, Value1-20. Lower: Dimension1-6, ShapeCode as
// an integer, Value1-10.

#include "model/framework/attrib_qvl.h"
#include "model/framework/model_record.h"

#include <array>

class attrib_vorazuz_tool_upper : public attrib_qvl {
    KERNEL_ENTITY_DECL(attrib_vorazuz_tool_upper, attrib_qvl)
public:
    explicit attrib_vorazuz_tool_upper(ENTITY* owner = nullptr);

    // Read directly by the library browser.
    std::array<double, 5> Dimension{};
    int ShapeCode = 0;
    std::array<double, 20> Value{};

private:
    // The shape code is written as a real.
    static auto own_fields()
    {
        using A = attrib_vorazuz_tool_upper;
        return model_record<A>(record_real_array(&A::Dimension), record_hook(&A::save_ShapeCode, &A::restore_ShapeCode),
                               record_real_array(&A::Value));
    }
    void save_ShapeCode(ENTITY_LIST& list) const;
    void restore_ShapeCode(int version);
    void copy_fields(const attrib_vorazuz_tool_upper& from) { ShapeCode = from.ShapeCode; }
};

class attrib_vorazuz_tool_lower : public attrib_qvl {
    KERNEL_ENTITY_DECL(attrib_vorazuz_tool_lower, attrib_qvl)
public:
    explicit attrib_vorazuz_tool_lower(ENTITY* owner = nullptr);

    std::array<double, 6> Dimension{};
    int ShapeCode = 0;
    std::array<double, 10> Value{};

private:
    static auto own_fields()
    {
        using A = attrib_vorazuz_tool_lower;
        return model_record<A>(record_real_array(&A::Dimension), record_int(&A::ShapeCode),
                               record_real_array(&A::Value));
    }
};

// The first attribute of the class on the entity, or none.
attrib_vorazuz_tool_upper* find_attrib_vorazuz_tool_upper(const ENTITY* e);
attrib_vorazuz_tool_lower* find_attrib_vorazuz_tool_lower(const ENTITY* e);

bool is_attrib_vorazuz_tool_upper(const ENTITY* e);
bool is_attrib_vorazuz_tool_lower(const ENTITY* e);
