#pragma once

#include "model/framework/attrib_qvl.h"
#include "model/root/export_dxf_settings.h"
#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"

#include <string>

#define EXPORT_DXF_FIELD_TYPE_int int
#define EXPORT_DXF_FIELD_TYPE_bln bool
#define EXPORT_DXF_FIELD_TYPE_dbl double
#define EXPORT_DXF_FIELD_TYPE_str std::string
#define EXPORT_DXF_FIELD_TYPE_pos SPAposition

// The DXF export settings kept with the model, on the model root, so that a
// document opened later exports as it was last exported. A new attribute
// holds the built-in millimetre defaults of the settings; the export fills
// every field right after making it.
//
// Record after attrib_qvl's: the 96 fields of attrib_export_dxf_fields.def
// in that order (texts as strings, flags and integers as integers, doubles as
// reals, the origin as a position). Circle lines, bend waist and text size
// step from model version 140, the bounding box from 141, the inner contour
// from 152; older records give the values that file names. Texts keep their
// bytes.
class attrib_export_dxf : public attrib_qvl {
    KERNEL_ENTITY_DECL(attrib_export_dxf, attrib_qvl)
public:
    explicit attrib_export_dxf(ENTITY* owner = nullptr);

#define EXPORT_DXF_FIELD(kind, Name, since, older)                                                                     \
    EXPORT_DXF_FIELD_TYPE_##kind get_##Name() const;                                                                   \
    void set_##Name(const EXPORT_DXF_FIELD_TYPE_##kind& value);
#include "model/root/attrib_export_dxf_fields.def"
#undef EXPORT_DXF_FIELD
    // The row limit is edited as a real; its integer part is kept.
    void set_PunchTableMaxRows(double rows);

    // The settings part of the fields (settings without a field keep their
    // defaults here).
    const ExportDxfSettings& get_Settings() const { return fields_; }
    // Takes every setting that has a field.
    void set_Settings(const ExportDxfSettings& settings);
    // Whether setting n (1..100) has a field: all but the spin steps 36, 39,
    // 41 and 43, the punch text factor 83 and the bend angle text switch 84.
    static bool has_field(int setting_number);

private:
    // The settings and the four fields that are not settings, named alike.
    struct fields : ExportDxfSettings {
        std::string m_strOutputFileName;
        bool m_blnOriginPicked = false;
        SPAposition m_posOrigin{0, 0, 0};
        std::string m_strCurrentDxfSettingsName = "Korvane";
    };
    fields fields_;

    void copy_fields(const attrib_export_dxf& from);
};

bool is_attrib_export_dxf(const ENTITY* e);
// The first attrib_export_dxf of the entity, or nullptr.
attrib_export_dxf* find_attrib_export_dxf(const ENTITY* e);
// Makes an attrib_export_dxf on the entity in one transaction.
outcome api_qvl_create_attrib_export_dxf(ENTITY* owner, attrib_export_dxf** out);
