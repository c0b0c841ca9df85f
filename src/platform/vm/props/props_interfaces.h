#pragma once

#include <string>

#include "platform/vm/com/interface_ptr.h"
#include "platform/vm/props/rgb_color.h"

// Marker object: its only use is to be the tag of materials and drawing
// properties, so that all objects of one owner can be removed at once.
struct IVMTag : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{3E6F9A21-5B84-4C1D-A0E2-7D19C4B80A11}");
    virtual long get_Value() = 0;
    virtual void set_Value(long value) = 0;
};

// An image file laid onto a material.
struct IVMTextureProps : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{3E6F9A22-5B84-4C1D-A0E2-7D19C4B80A11}");
    virtual void set_FileName(const std::string& path) = 0;
    virtual std::string get_FileName() = 0;
    // The folder searched when the file name is relative; may hold a full path too.
    virtual void set_SearchPath(const std::string& path) = 0;
    virtual std::string get_SearchPath() = 0;
    // Texture coordinates are the object-space x and y divided by this length.
    virtual void set_Scale(double model_units_per_image) = 0;
    virtual double get_Scale() = 0;
};

// Surface look: colours, transparency (1.0 is opaque), sides, texture, tag.
struct IVMMaterialProps : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{7AA8B093-7BF7-11D1-BFB8-0060089483BD}");
    virtual void set_BaseColor(const rgb_color& color) = 0;
    virtual rgb_color get_BaseColor() = 0;
    virtual void set_SpecularColor(const rgb_color& color) = 0;
    virtual rgb_color get_SpecularColor() = 0;
    virtual void set_Transparency(double opacity) = 0;
    virtual double get_Transparency() = 0;
    // 1: front faces lit only; 2: both sides lit.
    virtual void set_NumSides(int sides) = 0;
    virtual int get_NumSides() = 0;
    virtual void set_TextureProps(IVMTextureProps* texture) = 0;
    virtual InterfacePtr<IVMTextureProps> get_TextureProps() = 0;
    virtual void set_Tag(IVMTag* tag) = 0;
    virtual InterfacePtr<IVMTag> get_Tag() = 0;
    // Reflection factors of the lighting model.
    virtual void set_Ambient(double factor) = 0;
    virtual double get_Ambient() = 0;
    virtual void set_Diffuse(double factor) = 0;
    virtual double get_Diffuse() = 0;
    virtual void set_Specular(double factor) = 0;
    virtual double get_Specular() = 0;
    virtual void set_Exponent(double exponent) = 0;
    virtual double get_Exponent() = 0;
    // 0 flat, 1 smooth.
    virtual void set_ShadeModel(int model) = 0;
    virtual int get_ShadeModel() = 0;
};

struct vm_font {
    std::string family = "Sans";
    double point_size = 10;
    bool bold = false;
    bool italic = false;
    bool operator==(const vm_font&) const = default;
};

// Line and point look and the font of texts.
struct IVMDrawingProps : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{7AA8B0A8-7BF7-11D1-BFB8-0060089483BD}");
    virtual void set_PointSize(double pixels) = 0;
    virtual double get_PointSize() = 0;
    virtual void set_LineWidth(double pixels) = 0;
    virtual double get_LineWidth() = 0;
    virtual void set_ShadeModel(int model) = 0;
    virtual int get_ShadeModel() = 0;
    virtual void set_Font(const vm_font& font) = 0;
    virtual vm_font get_Font() = 0;
    virtual void set_Tag(IVMTag* tag) = 0;
    virtual InterfacePtr<IVMTag> get_Tag() = 0;
};

// Class ids of the property objects made by theClassFactory().
inline constexpr vm_guid CLSID_vm_material_props = vm_guid_of("{A5141EEA-6D14-11D2-8058-0060089483BD}");
inline constexpr vm_guid CLSID_vm_drawing_props = vm_guid_of("{A5141F0C-6D14-11D2-8058-0060089483BD}");
inline constexpr vm_guid CLSID_vm_texture_props = vm_guid_of("{3E6F9A31-5B84-4C1D-A0E2-7D19C4B80A11}");
inline constexpr vm_guid CLSID_vm_tag = vm_guid_of("{3E6F9A32-5B84-4C1D-A0E2-7D19C4B80A11}");
