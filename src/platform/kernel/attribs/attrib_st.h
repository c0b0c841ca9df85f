#pragma once

#include "platform/kernel/entity/attrib.h"

// The standard attributes other programs of the kernel family write: a
// colour as red, green and blue ("rgb_color-st-attrib") and the older colour
// index ("colour-tsl-attrib"). A colour belongs to the shape: when its owner
// is split or copied, the new entity gets the same colour; when the owner is
// merged away, the colour moves to the survivor if that has none.

// Base of the standard attributes; no fields of its own.
class ATTRIB_ST : public ATTRIB {
    KERNEL_ENTITY_DECL(ATTRIB_ST, ATTRIB)
public:
    explicit ATTRIB_ST(ENTITY* owner = nullptr) : ATTRIB(owner) {}
};

// A true colour, each component from 0 to 1.
class ATTRIB_RGB : public ATTRIB_ST {
    KERNEL_ENTITY_DECL(ATTRIB_RGB, ATTRIB_ST)
public:
    ATTRIB_RGB() = default;
    // Components are clamped to 0..1.
    ATTRIB_RGB(ENTITY* owner, double red, double green, double blue);

    double red() const { return red_; }
    double green() const { return green_; }
    double blue() const { return blue_; }
    void set_colour(double red, double green, double blue);

    void split_owner(ENTITY* new_entity) override;
    void merge_owner(ENTITY* other, bool owner_deleted) override;
    void copy_owner(ENTITY* copy) override;

private:
    double red_ = 0.0;
    double green_ = 0.0;
    double blue_ = 0.0;

    void copy_fields(const ATTRIB_RGB& from);
    void debug_fields(FILE* fp) const;
};

// Base of the older attribute family that carries the colour index.
class ATTRIB_TSL : public ATTRIB {
    KERNEL_ENTITY_DECL(ATTRIB_TSL, ATTRIB)
public:
    explicit ATTRIB_TSL(ENTITY* owner = nullptr) : ATTRIB(owner) {}
};

// A colour index: 0 black, 1 red, 2 green, 3 blue, 4 cyan, 5 yellow,
// 6 magenta, 7 white. An RGB colour on the same entity takes precedence.
class ATTRIB_COL : public ATTRIB_TSL {
    KERNEL_ENTITY_DECL(ATTRIB_COL, ATTRIB_TSL)
public:
    ATTRIB_COL() = default;
    ATTRIB_COL(ENTITY* owner, int colour);

    int colour() const { return colour_; }
    void set_colour(int colour);

    void split_owner(ENTITY* new_entity) override;
    void merge_owner(ENTITY* other, bool owner_deleted) override;
    void copy_owner(ENTITY* copy) override;

private:
    int colour_ = 0;

    void copy_fields(const ATTRIB_COL& from);
    void debug_fields(FILE* fp) const;
};

bool is_ATTRIB_ST(const ENTITY* e);
bool is_ATTRIB_RGB(const ENTITY* e);
bool is_ATTRIB_TSL(const ENTITY* e);
bool is_ATTRIB_COL(const ENTITY* e);

// The first RGB / index colour attribute on the entity, or null.
ATTRIB_RGB* find_rgb_attrib(const ENTITY* owner);
ATTRIB_COL* find_col_attrib(const ENTITY* owner);

// Red, green and blue of a colour index (0..7); false for other indices.
bool colour_index_to_rgb(int index, double& red, double& green, double& blue);
