/*
 * Builds a one-line description of a body from its shape and attributes: a null shape ends it
 * early, and name, colour and coloured-face count are appended only when present.
 */
#include "exchange/translator/body_summary.h"

#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdio>

namespace {

const char* shape_kind(const TopoDS_Shape& shape)
{
    switch (shape.ShapeType()) {
    case TopAbs_SOLID:
        return "solid";
    case TopAbs_SHELL:
    case TopAbs_FACE:
        return "sheet";
    case TopAbs_WIRE:
    case TopAbs_EDGE:
        return "wire";
    // Compounds, composite solids and a lone vertex all end up here.
    default:
        return "compound";
    }
}

}  // namespace

std::string describe_body(const TranslatedBody& body)
{
    if (body.shape.is_null())
        return "empty body";
    // The indexed map keeps a shape once, so a face shared by two solids of a compound counts as
    // one.
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(body.shape.get(), TopAbs_FACE, faces);
    std::string text = std::string(shape_kind(body.shape.get())) + ", " + std::to_string(faces.Extent()) + " faces";
    if (!body.name.empty())
        text += ", name \"" + body.name + "\"";
    if (body.colour) {
        char rgb[64];
        std::snprintf(rgb, sizeof rgb, ", colour %.3f %.3f %.3f", body.colour->red, body.colour->green,
                      body.colour->blue);
        text += rgb;
    }
    if (!body.face_colours.empty())
        text += ", " + std::to_string(body.face_colours.size()) + " coloured faces";
    return text;
}
