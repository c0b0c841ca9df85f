/*
 * Keeps a set of DXF export settings as an attribute on an entity and carries them through saving
 * and restoring. The field list in the .def file is expanded once each for the accessors, the
 * writer and the reader, so the record order is the same on both sides. Restoring goes through the
 * generated setters and fills in fallback values for fields that an older record lacks. Free
 * functions at the end create the attribute on an entity and find it again.
 */
#include "model/root/attrib_export_dxf.h"

#include "model/framework/model_version.h"
#include "options/option_values.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"

#include <cmath>

KERNEL_ENTITY_DEF(attrib_export_dxf, "attrib_export_dxf")

namespace {

// Marks the fields that older records take from the outer contour's.
struct contour_tag {};
#define CONTOUR                                                                                                        \
    contour_tag {}

// The writer picks an overload by the getter's return type; a flag goes out as the integer 1 or 0.
void write_field(bool v) { write_int(v ? 1 : 0); }
void write_field(int v) { write_int(v); }
void write_field(double v) { write_real(v); }
void write_field(const std::string& v) { write_string(v); }
void write_field(const SPAposition& v) { write_position(v); }

// Functions cannot be overloaded on their return type, so the readers carry the field kind in
// their names and the restore macro pastes it on.
bool read_field_bln() { return read_int() != 0; }
int read_field_int() { return read_int(); }
double read_field_dbl() { return read_real(); }
std::string read_field_str() { return read_string(); }
SPAposition read_field_pos() { return read_position(); }

// Turns the older column of the field list into a value of the field's type. A position ignores
// that column and becomes the origin, and the branch is chosen at compile time because the
// column's value need not convert to a position.
template <class T, class V>
T older_value(V v)
{
    if constexpr (std::is_same_v<T, SPAposition>)
        return SPAposition(0, 0, 0);
    else
        return static_cast<T>(v);
}

// CONTOUR in the older column selects this overload, which only holds the place until the outer
// contour's fields have been read.
template <class T>
T older_value(contour_tag)
{
    return T{};  // replaced by the contour's value after the record is read
}

}  // namespace

attrib_export_dxf::attrib_export_dxf(ENTITY* owner) : attrib_qvl(owner)
{
    fields_.set_defaults(options::units_millimeters);
}

#define EXPORT_DXF_FIELD(kind, Name, since, older)                                                                     \
    EXPORT_DXF_FIELD_TYPE_##kind attrib_export_dxf::get_##Name() const { return fields_.m_##kind##Name; }              \
    void attrib_export_dxf::set_##Name(const EXPORT_DXF_FIELD_TYPE_##kind& value)                                      \
    {                                                                                                                  \
        set_field(fields_.m_##kind##Name, value);                                                                      \
    }
#include "model/root/attrib_export_dxf_fields.def"
#undef EXPORT_DXF_FIELD

// Truncates toward zero, so 12.9 becomes 12. The cast to int also selects the generated setter;
// passing the double on would call this function again.
void attrib_export_dxf::set_PunchTableMaxRows(double rows)
{
    set_PunchTableMaxRows(static_cast<int>(std::trunc(rows)));
}

bool attrib_export_dxf::has_field(int setting_number)
{
    // The excluded numbers lie inside the valid range, so they are sorted out before the range
    // test. Numbers outside it, such as 0, give false.
    switch (setting_number) {
    case 36:
    case 39:
    case 41:
    case 43:
    case 83:
    case 84:
        return false;
    default:
        return setting_number >= 1 && setting_number <= export_dxf_setting_count;
    }
}

void attrib_export_dxf::set_Settings(const ExportDxfSettings& settings)
{
    // The loop writes to fields_ directly instead of through the setters, so the state is backed
    // up once here, before the first change.
    backup();
    // Each row holds a pointer to a member of ExportDxfSettings, which fits both sides because
    // fields derives from that type. The fields that are not settings, such as the output file
    // name, keep their values.
    for (const DxfSettingRow& row : export_dxf_setting_rows())
        if (has_field(row.number))
            std::visit([&](auto member) { fields_.*member = settings.*member; }, row.field);
}

void attrib_export_dxf::save_common(ENTITY_LIST& list) const
{
    write_id_level("attrib_export_dxf", LEVEL);
    attrib_qvl::save_common(list);
#define EXPORT_DXF_FIELD(kind, Name, since, older) write_field(get_##Name());
#include "model/root/attrib_export_dxf_fields.def"
#undef EXPORT_DXF_FIELD
}

void attrib_export_dxf::restore_common()
{
    // The base class data comes first, as in save_common; reading in another order would misplace
    // every later value.
    attrib_qvl::restore_common();
    // A field newer than the record must not be read at all, or the fields after it would shift.
    // With version 140, a field since 140 is read, while one since 141 takes its older value and
    // consumes nothing.
    const int version = get_file_model_version();
#define EXPORT_DXF_FIELD(kind, Name, since, older)                                                                     \
    if (version >= (since))                                                                                            \
        set_##Name(read_field_##kind());                                                                               \
    else                                                                                                               \
        set_##Name(older_value<EXPORT_DXF_FIELD_TYPE_##kind>(older));
#include "model/root/attrib_export_dxf_fields.def"
#undef EXPORT_DXF_FIELD
    // Runs after the whole list, when the outer contour's values are known. A record of version
    // 151 gets copies of them; one of 152 keeps what it read.
    if (version < 152) {
        set_InnerContourColor(get_ContourColor());
        set_InnerContourLineType(get_ContourLineType());
        set_InnerContourLayer(get_ContourLayer());
        set_InnerContourText(get_ContourText());
    }
}

// Copies the whole struct, including the fields that set_Settings leaves alone.
void attrib_export_dxf::copy_fields(const attrib_export_dxf& from) { fields_ = from.fields_; }

bool is_attrib_export_dxf(const ENTITY* e) { return is_type<attrib_export_dxf>(e); }

attrib_export_dxf* find_attrib_export_dxf(const ENTITY* e)
{
    if (e == nullptr)
        return nullptr;
    // Walks the entity's attribute chain and stops at the first match.
    for (ATTRIB* a = e->attrib(); a != nullptr; a = a->next())
        if (is_attrib_export_dxf(a))
            return static_cast<attrib_export_dxf*>(a);
    return nullptr;
}

outcome api_qvl_create_attrib_export_dxf(ENTITY* owner, attrib_export_dxf** out)
{
    return api_run([&]() -> outcome {
        // A null owner ends with an error outcome before anything is made, and *out stays
        // untouched. A caller that does not need the pointer may pass a null out.
        if (owner == nullptr)
            return outcome(spaacis_api_errmod.message_code(0));
        auto* made = new attrib_export_dxf(owner);
        if (out != nullptr)
            *out = made;
        return outcome();
    });
}
