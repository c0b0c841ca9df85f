// The materials a part is drawn with: the General options' shared ones, or
// the part's own made from its colours, texture and transparency.

#include "model/part/smpart.h"
#include "options/neighbour_services.h"
#include "options/option_values.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "options/visual_objects.h"

namespace {

// Red in the low byte, then green, then blue.
options::RgbColor rgb_of_part_colour(std::uint32_t colour)
{
    // Each byte is scaled from 0..255 to 0..1. For 0x0000FF80 the low byte 0x80 gives red 128 /
    // 255, about 0.5, the next byte gives green 1.0 and the third gives blue 0.0. The top byte is
    // ignored.
    return options::rgb((colour & 0xFFu) / 255.0, ((colour >> 8) & 0xFFu) / 255.0, ((colour >> 16) & 0xFFu) / 255.0);
}

// Falls back to 2 while there are no General options to ask.
int general_number_of_sides()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetNumberOfSides() : 2;
}

}  // namespace

// Brings both own materials up to date with the part's current fields. It is const because the
// getters call it on first use.
void smpart::update_own_materials() const
{
    const int sides = general_number_of_sides();
    options::ensure_object(own_model_material_, "part model material", options::create_material);
    if (own_model_material_) {
        // Starts empty on each call, so every update makes a new texture instead of altering the
        // one the material already holds.
        std::shared_ptr<options::TextureProps> texture;
        if (!texture_file_name_.empty())
            options::ensure_object(texture, "part model texture", options::create_texture);
        // With a texture the base colour is white and model_colour_ plays no part. If no texture
        // could be made, the part falls back to its plain colour.
        if (texture) {
            texture->set_image_file(texture_file_name_);
            own_model_material_->set_texture(texture);
            own_model_material_->set_base_color(options::rgb(1.0, 1.0, 1.0));
        } else {
            // The material outlives this call, so a texture from an earlier update has to be taken
            // off explicitly.
            own_model_material_->set_texture(nullptr);
            own_model_material_->set_base_color(rgb_of_part_colour(model_colour_));
        }
        // The part's own transparency, a percentage of opacity like the
        // General option it defaults to.
        own_model_material_->set_transparency(COptionsGeneral::RunsShadedModeAsTransparency() ? 1.0
                                                                                              : transparency_ * 0.01);
        own_model_material_->set_num_sides(sides);
    }
    options::ensure_object(own_pattern_material_, "part flat-pattern material", options::create_material);
    if (own_pattern_material_) {
        // As the General options' pattern material.
        options::set_pattern_material(*own_pattern_material_, rgb_of_part_colour(pattern_colour_),
                                      rgb_of_part_colour(pattern_specular_colour_));
    }
}

void smpart::apply_DisplayMaterials()
{
    // A part on the shared materials has nothing of its own to refresh, and the view is not
    // repainted.
    if (use_default_materials_)
        return;
    update_own_materials();
    (void)options::repaint_active_view();
}

// The part or the General options keep ownership of the returned material, and the result can be
// null. Own materials are made here only when missing; later colour or texture changes reach them
// through apply_DisplayMaterials.
options::MaterialProps* smpart::get_ModelMaterial() const
{
    if (use_default_materials_)
        return COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetModelMaterial() : nullptr;
    if (!own_model_material_)
        update_own_materials();
    return own_model_material_.get();
}

options::MaterialProps* smpart::get_PatternMaterial() const
{
    if (use_default_materials_)
        return COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetPatternMaterial() : nullptr;
    // The update fills the model material as well, so whichever getter runs first normally
    // prepares both.
    if (!own_pattern_material_)
        update_own_materials();
    return own_pattern_material_.get();
}
