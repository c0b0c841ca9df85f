/*
 * Copies a part's editable properties into a plain struct and writes an edited struct back. The
 * write takes a fresh copy of the part's present values, compares it member by member with the
 * edited ones, and for each difference calls the part's setter and records a change event with the
 * old and the new value. The undo marker goes in before the first of these events.
 */
#include "model/part/part_properties_edit.h"

#include "model/framework/interface_types.h"
#include "model/history/event_recorders.h"
#include "model/operations/value_refusals.h"
#include "model/part/smpart.h"

PartPropertyValues part_property_values(const smpart& part)
{
    // A new member of the struct has to be read here as well: left out, it would keep its default,
    // and the undo event would record that default as the old value.
    PartPropertyValues v;
    v.name = part.get_SMPartName();
    v.comment = part.get_Comment();
    v.thickness = part.get_Thickness();
    v.use_default_materials = part.get_UseDefaultMaterials();
    v.model_colour = part.get_ModelColor();
    v.pattern_colour = part.get_PatternColor();
    v.pattern_specular_colour = part.get_PatternSpecularColor();
    v.transparency = part.get_Transparency();
    v.texture_file = part.get_TextureFileName();
    return v;
}

namespace {

// The colour words keep their top byte clear, so the conversion changes no value: 0x00FF0000
// becomes 16711680.
int as_int(std::uint32_t colour) { return static_cast<int>(colour); }

}  // namespace

bool apply_part_property_values(smpart& part, const PartPropertyValues& values)
{
    // Taken before any setter runs, because the events below need the values the part had before
    // the edit.
    const PartPropertyValues old = part_property_values(part);
    if (old == values)
        return false;
    record_delta_state_event();
    if (values.name != old.name) {
        part.set_Name(values.name);
        record_change_string_event(&part, PARAMETER_NAME, old.name, values.name);
    }
    if (values.comment != old.comment) {
        part.set_Comment(values.comment);
        record_change_string_event(&part, PARAMETER_PART_COMMENT, old.comment, values.comment);
    }
    // The dialog takes only a thickness above 0; any other stays as it was.
    if (values.thickness != old.thickness && part_thickness_refusal(values.thickness).empty()) {
        part.set_Thickness(values.thickness);
        record_change_double_event(&part, PARAMETER_THICKNESS, old.thickness, values.thickness);
    }
    // This flag is written before the colours, transparency and texture, whose setters each call
    // apply_DisplayMaterials(), so that those calls already find the new choice of materials.
    if (values.use_default_materials != old.use_default_materials) {
        part.set_UseDefaultMaterials(values.use_default_materials);
        record_change_boolean_event(&part, PARAMETER_PART_USE_DEFAULT_MATERIALS, old.use_default_materials,
                                    values.use_default_materials);
    }
    // One row per colour ties the struct member to its event id and its setter, so the loop treats
    // all three alike; a row that mixed them would make the event name another colour than the one
    // set.
    const struct {
        std::uint32_t PartPropertyValues::*colour;
        ParameterId id;
        void (smpart::*set)(std::uint32_t);
    } colours[] = {
        {&PartPropertyValues::model_colour, PARAMETER_PART_MODEL_COLOUR, &smpart::set_ModelColor},
        {&PartPropertyValues::pattern_colour, PARAMETER_PART_PATTERN_COLOUR, &smpart::set_PatternColor},
        {&PartPropertyValues::pattern_specular_colour, PARAMETER_PART_PATTERN_SPECULAR_COLOUR,
         &smpart::set_PatternSpecularColor},
    };
    for (const auto& c : colours) {
        if (values.*c.colour == old.*c.colour)
            continue;
        (part.*c.set)(values.*c.colour);
        record_change_integer_event(&part, c.id, as_int(old.*c.colour), as_int(values.*c.colour));
    }
    if (values.transparency != old.transparency) {
        part.set_Transparency(values.transparency);
        record_change_integer_event(&part, PARAMETER_PART_TRANSPARENCY, old.transparency, values.transparency);
    }
    if (values.texture_file != old.texture_file) {
        part.set_TextureFileName(values.texture_file);
        record_change_string_event(&part, PARAMETER_PART_TEXTURE_FILE, old.texture_file, values.texture_file);
    }
    return true;
}
