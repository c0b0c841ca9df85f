/*
 * Plain value holders behind the property interfaces: tags, textures, materials and drawing looks.
 * Setters store and getters return the stored value, without telling anyone of a change, so
 * whoever shows the object has to ask for a new picture. Some setters guard their range by
 * clamping, by falling back or by ignoring the value, so a getter may answer something other than
 * what was last set.
 */
#pragma once

#include "platform/vm/com/com_object.h"
#include "platform/vm/props/props_interfaces.h"

// The layer's own property objects; made through theClassFactory() by class id
// or directly with vm_make<...>().

class vm_tag final : public vm_com_object<IVMTag> {
public:
    long get_Value() override { return value_; }
    void set_Value(long value) override { value_ = value; }

private:
    long value_ = 0;
};

class vm_texture_props final : public vm_com_object<IVMTextureProps> {
public:
    void set_FileName(const std::string& path) override { file_ = path; }
    std::string get_FileName() override { return file_; }
    void set_SearchPath(const std::string& path) override { search_path_ = path; }
    std::string get_SearchPath() override { return search_path_; }
    // Texture coordinates are divided by this length, so zero, negative and NaN values are
    // ignored: after 100, setting 0 leaves 100.
    void set_Scale(double s) override { scale_ = s > 0 ? s : scale_; }
    double get_Scale() override { return scale_; }

private:
    std::string file_, search_path_;
    double scale_ = 100.0;
};

class vm_material_props final : public vm_com_object<IVMMaterialProps> {
public:
    void set_BaseColor(const rgb_color& c) override { base_ = c; }
    rgb_color get_BaseColor() override { return base_; }
    void set_SpecularColor(const rgb_color& c) override { specular_color_ = c; }
    rgb_color get_SpecularColor() override { return specular_color_; }
    void set_Transparency(double opacity) override;
    double get_Transparency() override { return opacity_; }
    // Only 2 selects two-sided lighting; any other number, 0 or 3 for instance, becomes 1.
    void set_NumSides(int sides) override { sides_ = sides == 2 ? 2 : 1; }
    int get_NumSides() override { return sides_; }
    void set_TextureProps(IVMTextureProps* t) override { texture_.Assign(t); }
    InterfacePtr<IVMTextureProps> get_TextureProps() override { return texture_; }
    void set_Tag(IVMTag* tag) override { tag_.Assign(tag); }
    InterfacePtr<IVMTag> get_Tag() override { return tag_; }
    // The lighting factors and the exponent are stored as given, without the clamping that opacity
    // gets, so keeping them sensible is up to the caller.
    void set_Ambient(double f) override { ambient_ = f; }
    double get_Ambient() override { return ambient_; }
    void set_Diffuse(double f) override { diffuse_ = f; }
    double get_Diffuse() override { return diffuse_; }
    void set_Specular(double f) override { specular_ = f; }
    double get_Specular() override { return specular_; }
    void set_Exponent(double e) override { exponent_ = e; }
    double get_Exponent() override { return exponent_; }
    void set_ShadeModel(int m) override { shade_model_ = m; }
    int get_ShadeModel() override { return shade_model_; }

private:
    rgb_color base_{0.7, 0.7, 0.7};
    rgb_color specular_color_{1, 1, 1};
    // Opaque at first, so the view draws a new material's object in its opaque pass; any value
    // below 1 makes it count as transparent.
    double opacity_ = 1.0;
    int sides_ = 1;
    InterfacePtr<IVMTextureProps> texture_;
    InterfacePtr<IVMTag> tag_;
    double ambient_ = 0.25, diffuse_ = 0.75, specular_ = 0.3, exponent_ = 32;
    int shade_model_ = 1;
};

class vm_drawing_props final : public vm_com_object<IVMDrawingProps> {
public:
    // A size that is not above zero is ignored and the last good one stays, so the stored size and
    // width remain positive.
    void set_PointSize(double px) override { point_size_ = px > 0 ? px : point_size_; }
    double get_PointSize() override { return point_size_; }
    void set_LineWidth(double px) override { line_width_ = px > 0 ? px : line_width_; }
    double get_LineWidth() override { return line_width_; }
    void set_ShadeModel(int m) override { shade_model_ = m; }
    int get_ShadeModel() override { return shade_model_; }
    void set_Font(const vm_font& f) override { font_ = f; }
    vm_font get_Font() override { return font_; }
    void set_Tag(IVMTag* tag) override { tag_.Assign(tag); }
    InterfacePtr<IVMTag> get_Tag() override { return tag_; }

private:
    double point_size_ = 1, line_width_ = 1;
    int shade_model_ = 1;
    vm_font font_;
    InterfacePtr<IVMTag> tag_;
};
