/*
 * Three concrete named attributes that differ only in the type of the value they hold. Name,
 * actions and the reactions to split, merge, copy and transform are inherited; each class adds its
 * value, the duplication that preserves it, and its part of the record.
 */
#pragma once

#include "platform/kernel/attribs/attrib_gen.h"

// The value kinds of named attributes: text, integer and real. The record
// is the named part, then the value.

class ATTRIB_GEN_STRING : public ATTRIB_GEN_NAME {
    KERNEL_ENTITY_DECL(ATTRIB_GEN_STRING, ATTRIB_GEN_NAME)
public:
    ATTRIB_GEN_STRING() = default;
    ATTRIB_GEN_STRING(ENTITY* owner, std::string_view name, std::string_view value);

    const std::string& value() const { return value_; }
    void set_value(std::string_view value);

protected:
    // A value class without this override would be duplicated as its base, losing its value on
    // every split or copy.
    ATTRIB_GEN_NAME* duplicate_on(ENTITY* owner) const override;

private:
    std::string value_;

    void copy_fields(const ATTRIB_GEN_STRING& from);
    void debug_fields(FILE* fp) const;
};

class ATTRIB_GEN_INTEGER : public ATTRIB_GEN_NAME {
    KERNEL_ENTITY_DECL(ATTRIB_GEN_INTEGER, ATTRIB_GEN_NAME)
public:
    ATTRIB_GEN_INTEGER() = default;
    ATTRIB_GEN_INTEGER(ENTITY* owner, std::string_view name, int value);

    int value() const { return value_; }
    void set_value(int value);

protected:
    ATTRIB_GEN_NAME* duplicate_on(ENTITY* owner) const override;

private:
    // The initialiser is needed because the defaulted constructor would otherwise leave the number
    // indeterminate.
    int value_ = 0;

    void copy_fields(const ATTRIB_GEN_INTEGER& from);
    void debug_fields(FILE* fp) const;
};

class ATTRIB_GEN_REAL : public ATTRIB_GEN_NAME {
    KERNEL_ENTITY_DECL(ATTRIB_GEN_REAL, ATTRIB_GEN_NAME)
public:
    ATTRIB_GEN_REAL() = default;
    ATTRIB_GEN_REAL(ENTITY* owner, std::string_view name, double value);

    double value() const { return value_; }
    void set_value(double value);

protected:
    // Overrides the hook with the base return type, so callers handle the result as a named
    // attribute.
    ATTRIB_GEN_NAME* duplicate_on(ENTITY* owner) const override;

private:
    double value_ = 0.0;

    void copy_fields(const ATTRIB_GEN_REAL& from);
    void debug_fields(FILE* fp) const;
};

bool is_ATTRIB_GEN_STRING(const ENTITY* e);
bool is_ATTRIB_GEN_INTEGER(const ENTITY* e);
bool is_ATTRIB_GEN_REAL(const ENTITY* e);
