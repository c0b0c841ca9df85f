/*
 * Keeps colours on entities in two independent forms, three real components or one integer, and
 * converts eight colour numbers to components. Both forms react alike: a new piece or a copy
 * receives its own attribute unless it already has one of that form, and in a merge the attribute
 * moves only from a deleted owner to an entity lacking one. Setting components clamps them, while
 * restoring and field copying take the numbers as they stand.
 */
#include "platform/kernel/attribs/attrib_st.h"

#include "platform/kernel/attribs/colour_component.h"

KERNEL_ENTITY_DEF_NO_FIELDS(ATTRIB_ST, "st")
KERNEL_ENTITY_DEF(ATTRIB_RGB, "rgb_color")
KERNEL_ENTITY_DEF_NO_FIELDS(ATTRIB_TSL, "tsl")
KERNEL_ENTITY_DEF(ATTRIB_COL, "colour")

bool is_ATTRIB_ST(const ENTITY* e) { return is_type<ATTRIB_ST>(e); }
bool is_ATTRIB_RGB(const ENTITY* e) { return is_type<ATTRIB_RGB>(e); }
bool is_ATTRIB_TSL(const ENTITY* e) { return is_type<ATTRIB_TSL>(e); }
bool is_ATTRIB_COL(const ENTITY* e) { return is_type<ATTRIB_COL>(e); }

// Looks under ATTRIB_ST only, so a colour held as an ATTRIB_COL is not found here and an entity
// may carry both forms.
ATTRIB_RGB* find_rgb_attrib(const ENTITY* owner)
{
    return static_cast<ATTRIB_RGB*>(find_attrib(owner, ATTRIB_ST::id(), ATTRIB_RGB::id()));
}

ATTRIB_COL* find_col_attrib(const ENTITY* owner)
{
    return static_cast<ATTRIB_COL*>(find_attrib(owner, ATTRIB_TSL::id(), ATTRIB_COL::id()));
}

// The order is black, red, green, blue, cyan, yellow, magenta, white: index 5 gives 1, 1, 0. For
// an index outside 0 to 7 the result is false and the three outputs keep their old values.
bool colour_index_to_rgb(int index, double& red, double& green, double& blue)
{
    static constexpr double table[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                           {0, 1, 1}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}};
    if (index < 0 || index > 7)
        return false;
    red = table[index][0];
    green = table[index][1];
    blue = table[index][2];
    return true;
}

// ---- ATTRIB_RGB -----------------------------------------------------------

ATTRIB_RGB::ATTRIB_RGB(ENTITY* owner, double red, double green, double blue)
    : ATTRIB_ST(owner), red_(clamped_colour_component(red)), green_(clamped_colour_component(green)),
      blue_(clamped_colour_component(blue))
{}

void ATTRIB_RGB::set_colour(double red, double green, double blue)
{
    // Comes before the first assignment, and once for all three components, so that the old colour
    // is what gets backed up.
    backup();
    red_ = clamped_colour_component(red);
    green_ = clamped_colour_component(green);
    blue_ = clamped_colour_component(blue);
}

void ATTRIB_RGB::split_owner(ENTITY* new_entity)
{
    // An existing colour on the piece wins, even a different one, and a piece reported twice still
    // ends up with one attribute.
    if (new_entity == nullptr || find_rgb_attrib(new_entity) != nullptr)
        return;
    // The owner passed to the constructor ties the attribute to the piece. The components are
    // clamped again on the way, whereas restored ones are held as written.
    auto* piece = new ATTRIB_RGB(new_entity, red_, green_, blue_);
    piece->copy_behaviour_from(*this);
}

void ATTRIB_RGB::merge_owner(ENTITY* other, bool owner_deleted)
{
    // A red owner deleted in favour of an uncoloured entity hands its red over; if that entity is
    // already blue it stays blue. When the owner survives, nothing changes.
    if (owner_deleted && other != nullptr && find_rgb_attrib(other) == nullptr)
        move(other);
}

void ATTRIB_RGB::copy_owner(ENTITY* copy) { split_owner(copy); }

void ATTRIB_RGB::copy_fields(const ATTRIB_RGB& from)
{
    red_ = from.red_;
    green_ = from.green_;
    blue_ = from.blue_;
}

void ATTRIB_RGB::debug_fields(FILE* fp) const
{
    debug_real("Red", red_, fp);
    debug_real("Green", green_, fp);
    debug_real("Blue", blue_, fp);
}

void ATTRIB_RGB::save_common(ENTITY_LIST& list) const
{
    write_id_level("rgb_color", LEVEL);
    ATTRIB_ST::save_common(list);
    // Red, green, blue is the order restore_common reads them back in.
    write_real(red_);
    write_real(green_);
    write_real(blue_);
}

void ATTRIB_RGB::restore_common()
{
    ATTRIB_ST::restore_common();
    // Kept as written, so that a file saved back carries the same numbers.
    red_ = read_real();
    green_ = read_real();
    blue_ = read_real();
}

// ---- ATTRIB_COL -----------------------------------------------------------

ATTRIB_COL::ATTRIB_COL(ENTITY* owner, int colour) : ATTRIB_TSL(owner), colour_(colour) {}

// The number is stored without a range check, unlike the index given to colour_index_to_rgb.
void ATTRIB_COL::set_colour(int colour) { set_field(colour_, colour); }

void ATTRIB_COL::split_owner(ENTITY* new_entity)
{
    if (new_entity == nullptr || find_col_attrib(new_entity) != nullptr)
        return;
    auto* piece = new ATTRIB_COL(new_entity, colour_);
    piece->copy_behaviour_from(*this);
}

void ATTRIB_COL::merge_owner(ENTITY* other, bool owner_deleted)
{
    // Only another ATTRIB_COL blocks the move; an ATTRIB_RGB on the kept entity does not.
    if (owner_deleted && other != nullptr && find_col_attrib(other) == nullptr)
        move(other);
}

// A copy is treated as a split-off piece, including the null check and the rule against a second
// colour.
void ATTRIB_COL::copy_owner(ENTITY* copy) { split_owner(copy); }

void ATTRIB_COL::copy_fields(const ATTRIB_COL& from) { colour_ = from.colour_; }

void ATTRIB_COL::debug_fields(FILE* fp) const { debug_int("Colour", colour_, fp); }

void ATTRIB_COL::save_common(ENTITY_LIST& list) const
{
    write_id_level("colour", LEVEL);
    ATTRIB_TSL::save_common(list);
    write_int(colour_);
}

void ATTRIB_COL::restore_common()
{
    ATTRIB_TSL::restore_common();
    colour_ = read_int();
}
