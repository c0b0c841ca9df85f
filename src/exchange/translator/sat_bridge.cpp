/*
 * Carries shapes, names and colours both ways between OpenCASCADE shapes and kernel bodies. Each
 * body gets its own occ_shape, which serves the conversion and then the lookup of faces for their
 * colours, so the colours are handled while it is still at hand. Its faces are numbered from 1,
 * while the keys of face_colours start at 0: key 0 belongs to face 1. The two directions differ on
 * failure: making kernel bodies undoes its work, reading them does not.
 */
#include "exchange/translator/sat_bridge.h"

#include "platform/kernel/attribs/colour_attribs.h"
#include "platform/kernel/attribs/named_attribs.h"
#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <TopoDS_Shape.hxx>

#include <memory>
#include <optional>

namespace {

SatBridgeResult bridge_failed(std::string message)
{
    SatBridgeResult result;
    result.message = std::move(message);
    return result;
}

SatBridgeResult succeeded()
{
    SatBridgeResult result;
    result.ok = true;
    return result;
}

// Hangs the body's name and colours on the kernel body and its faces. The
// face colours are keyed by the shape's face order, which the bridge's face
// map shares.
outcome attach_name_and_colours(const TranslatedBody& translated, BODY* body, const occ_shape& shape)
{
    if (!translated.name.empty()) {
        // A failure here or at a colour below makes the caller drop all the bodies of its call, so
        // no body is kept with only some of its attributes.
        const outcome named = api_set_entity_name(body, translated.name);
        if (!named.ok())
            return named;
    }
    if (translated.colour) {
        const RgbColour& c = *translated.colour;
        const outcome coloured = api_rh_set_entity_rgb(body, c.red, c.green, c.blue);
        if (!coloured.ok())
            return coloured;
    }
    for (const auto& [index, c] : translated.face_colours) {
        FACE* face = shape.face(index + 1);
        if (index < 0 || index >= shape.face_count() || face == nullptr)
            continue;  // a face the conversion did not keep has nothing to carry it
        const outcome coloured = api_rh_set_entity_rgb(face, c.red, c.green, c.blue);
        if (!coloured.ok())
            return coloured;
    }
    return outcome();
}

std::optional<RgbColour> own_colour(const ENTITY* e)
{
    // A failed query and a missing colour both come back as nullopt, so a colour that cannot be
    // read never stops an export.
    RgbColour c;
    bool found = false;
    if (!api_rh_get_entity_rgb(e, c.red, c.green, c.blue, false, found).ok() || !found)
        return std::nullopt;
    return c;
}

bool same_colour(const RgbColour& a, const RgbColour& b)
{
    // The comparison is exact, without a tolerance: a face whose colour differs from the body's in
    // the last digit still gets its own entry.
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The body's colour (its own, or that of its only lump), and every face
// whose colour (its own, or one it inherits from its shell or lump) differs
// from it, by the shape's face order.
void read_name_and_colours(const BODY* body, const occ_shape& shape, TranslatedBody& translated)
{
    translated.name = entity_name(body);
    translated.colour = own_colour(body);
    // The lump's colour speaks for the body only when there is no second lump. With several lumps,
    // their colours arrive through the faces that inherit them.
    if (!translated.colour && body->lump() != nullptr && body->lump()->next() == nullptr)
        translated.colour = own_colour(body->lump());
    for (int i = 1; i <= shape.face_count(); ++i) {
        const FACE* face = shape.face(i);
        if (face == nullptr)
            continue;
        RgbColour c;
        bool found = false;
        if (!api_rh_get_entity_rgb(face, c.red, c.green, c.blue, true, found).ok() || !found)
            continue;
        // On a red body with two red faces and a blue third one, only key 2 is stored. When the
        // body has no colour, each coloured face is stored.
        if (!translated.colour || !same_colour(c, *translated.colour))
            translated.face_colours[i - 1] = c;
    }
}

}  // namespace

SatBridgeResult bodies_to_entities(const std::vector<TranslatedBody>& translated, ENTITY_LIST& bodies)
{
    ENTITY_LIST made;
    for (std::size_t i = 0; i < translated.size(); ++i) {
        // A null shape makes no kernel body, so the list can end up shorter than the input.
        // Messages still number bodies by their place in the input.
        if (translated[i].shape.is_null())
            continue;
        occ_shape shape;
        const TopoDS_Shape& source = translated[i].shape.get();
        // The shape is held as an untyped pointer, so the deleter casts it back to TopoDS_Shape
        // for its destructor to run.
        shape.set_native(std::shared_ptr<const void>(
            new TopoDS_Shape(source), [](const void* p) { delete static_cast<const TopoDS_Shape*>(p); }));
        BODY* body = nullptr;
        const outcome converted = api_occ_to_body(shape, body);
        if (!converted.ok() || body == nullptr) {
            // All or nothing: the bodies made so far go again.
            for (ENTITY* e : made)
                e->lose();
            return bridge_failed("body " + std::to_string(i + 1) + " could not be converted: " + converted.message());
        }
        // Added before the attributes go on, so the clean-up below covers this body too.
        made.add(body);
        const outcome attached = attach_name_and_colours(translated[i], body, shape);
        if (!attached.ok()) {
            for (ENTITY* e : made)
                e->lose();
            return bridge_failed("body " + std::to_string(i + 1) +
                                 " could not take its name and colours: " + attached.message());
        }
    }
    // The caller's list is touched only here, once no body can fail any more.
    bodies.add(made);
    return succeeded();
}

SatBridgeResult entities_to_bodies(const ENTITY_LIST& entities, std::vector<TranslatedBody>& translated)
{
    int body_number = 0;
    for (ENTITY* entity : entities) {
        if (!is_BODY(entity))
            continue;
        // Only bodies are counted: after two entities of other kinds, the first body is still
        // "body 1" in a message.
        ++body_number;
        occ_shape shape;
        const outcome converted = api_body_to_occ(static_cast<const BODY*>(entity), shape, true);
        // Bodies converted earlier stay in the caller's vector when a later one fails, so the
        // caller must go by ok and not by the vector's size.
        if (!converted.ok() || shape.empty())
            return bridge_failed("body " + std::to_string(body_number) +
                                 " could not be converted: " + converted.message());
        TranslatedBody body;
        // ShapeHandle makes its own TopoDS_Shape, so the body does not depend on the local
        // occ_shape.
        body.shape = ShapeHandle(*static_cast<const TopoDS_Shape*>(shape.native()));
        read_name_and_colours(static_cast<const BODY*>(entity), shape, body);
        translated.push_back(std::move(body));
    }
    return succeeded();
}
