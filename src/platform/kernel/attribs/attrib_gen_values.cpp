/*
 * Gives named attributes a value of text, integer or real, repeating one pattern for each kind. A
 * record is saved and restored through ATTRIB_GEN_NAME before the value is touched, so both
 * directions must keep the same order. Splitting and copying stay in the base class, which calls
 * back into the virtual duplicate_on to get an object of the right kind.
 */
#include "platform/kernel/attribs/attrib_gen_values.h"

KERNEL_ENTITY_DEF(ATTRIB_GEN_STRING, "string_attrib")
KERNEL_ENTITY_DEF(ATTRIB_GEN_INTEGER, "integer_attrib")
KERNEL_ENTITY_DEF(ATTRIB_GEN_REAL, "real_attrib")

bool is_ATTRIB_GEN_STRING(const ENTITY* e) { return is_type<ATTRIB_GEN_STRING>(e); }
bool is_ATTRIB_GEN_INTEGER(const ENTITY* e) { return is_type<ATTRIB_GEN_INTEGER>(e); }
bool is_ATTRIB_GEN_REAL(const ENTITY* e) { return is_type<ATTRIB_GEN_REAL>(e); }

// ---- ATTRIB_GEN_STRING ----------------------------------------------------

ATTRIB_GEN_STRING::ATTRIB_GEN_STRING(ENTITY* owner, std::string_view name, std::string_view value)
    : ATTRIB_GEN_NAME(owner, name), value_(value)
{}

void ATTRIB_GEN_STRING::set_value(std::string_view value) { set_field(value_, value); }

// Reached from the base class's split_owner and copy_owner; the base version would build a plain
// named attribute and drop the text.
ATTRIB_GEN_NAME* ATTRIB_GEN_STRING::duplicate_on(ENTITY* owner) const
{
    auto* a = new ATTRIB_GEN_STRING(owner, name(), value_);
    // The constructor sets only name and value, so without this call an attribute set to keep_all
    // on merge would yield a duplicate with the default keep_kept.
    a->copy_actions_from(*this);
    return a;
}

void ATTRIB_GEN_STRING::copy_fields(const ATTRIB_GEN_STRING& from) { value_ = from.value_; }

void ATTRIB_GEN_STRING::debug_fields(FILE* fp) const { debug_string("Value", value_.c_str(), fp); }

void ATTRIB_GEN_STRING::save_common(ENTITY_LIST& list) const
{
    // Identifiers go out from the derived class to its base, while fields follow from the base up:
    // the name precedes the text.
    write_id_level("string_attrib", LEVEL);
    ATTRIB_GEN_NAME::save_common(list);
    write_string(value_);
}

void ATTRIB_GEN_STRING::restore_common()
{
    // The name, and before save version 1600 the four action words, stand ahead of the value and
    // must be consumed first.
    ATTRIB_GEN_NAME::restore_common();
    value_ = read_string();
}

// ---- ATTRIB_GEN_INTEGER ---------------------------------------------------

ATTRIB_GEN_INTEGER::ATTRIB_GEN_INTEGER(ENTITY* owner, std::string_view name, int value)
    : ATTRIB_GEN_NAME(owner, name), value_(value)
{}

void ATTRIB_GEN_INTEGER::set_value(int value) { set_field(value_, value); }

// The callers look for the name alone, so a piece already holding a text attribute of that name
// gets no integer one.
ATTRIB_GEN_NAME* ATTRIB_GEN_INTEGER::duplicate_on(ENTITY* owner) const
{
    auto* a = new ATTRIB_GEN_INTEGER(owner, name(), value_);
    a->copy_actions_from(*this);
    return a;
}

void ATTRIB_GEN_INTEGER::copy_fields(const ATTRIB_GEN_INTEGER& from) { value_ = from.value_; }

void ATTRIB_GEN_INTEGER::debug_fields(FILE* fp) const { debug_int("Value", value_, fp); }

void ATTRIB_GEN_INTEGER::save_common(ENTITY_LIST& list) const
{
    write_id_level("integer_attrib", LEVEL);
    ATTRIB_GEN_NAME::save_common(list);
    write_int(value_);
}

void ATTRIB_GEN_INTEGER::restore_common()
{
    ATTRIB_GEN_NAME::restore_common();
    value_ = read_int();
}

// ---- ATTRIB_GEN_REAL ------------------------------------------------------

ATTRIB_GEN_REAL::ATTRIB_GEN_REAL(ENTITY* owner, std::string_view name, double value)
    : ATTRIB_GEN_NAME(owner, name), value_(value)
{}

void ATTRIB_GEN_REAL::set_value(double value) { set_field(value_, value); }

ATTRIB_GEN_NAME* ATTRIB_GEN_REAL::duplicate_on(ENTITY* owner) const
{
    auto* a = new ATTRIB_GEN_REAL(owner, name(), value_);
    a->copy_actions_from(*this);
    return a;
}

// Only the field added here; name and actions belong to ATTRIB_GEN_NAME's own copy_fields.
void ATTRIB_GEN_REAL::copy_fields(const ATTRIB_GEN_REAL& from) { value_ = from.value_; }

void ATTRIB_GEN_REAL::debug_fields(FILE* fp) const { debug_real("Value", value_, fp); }

void ATTRIB_GEN_REAL::save_common(ENTITY_LIST& list) const
{
    write_id_level("real_attrib", LEVEL);
    ATTRIB_GEN_NAME::save_common(list);
    write_real(value_);
}

void ATTRIB_GEN_REAL::restore_common()
{
    ATTRIB_GEN_NAME::restore_common();
    value_ = read_real();
}
