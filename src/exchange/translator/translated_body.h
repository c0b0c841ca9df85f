#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

class TopoDS_Shape;

// One OpenCASCADE shape passed between the translator's files without their
// headers: only .cpp files that include TopoDS_Shape.hxx call get().
class ShapeHandle {
public:
    ShapeHandle() = default;
    explicit ShapeHandle(const TopoDS_Shape& shape);
    bool is_null() const;
    const TopoDS_Shape& get() const;

private:
    std::shared_ptr<const TopoDS_Shape> shape_;
};

// Red, green and blue from 0 to 1, as SAT colour attributes store them.
struct RgbColour {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

// A body on its way between a STEP or IGES file and SAT: its shape already
// in its final place (assemblies are flattened), its name and colours.
struct TranslatedBody {
    std::string name;
    std::optional<RgbColour> colour;
    // Colours of single faces, by the face's 0-based index in the order
    // TopExp::MapShapes lists the shape's faces.
    std::map<int, RgbColour> face_colours;
    ShapeHandle shape;
};
