#include "exchange/translator/sat_bridge.h"

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/body.h"

#include <TopoDS_Shape.hxx>

#include <memory>

namespace {

SatBridgeResult failed(std::string message)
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

}  // namespace

SatBridgeResult bodies_to_entities(const std::vector<TranslatedBody>& translated, ENTITY_LIST& bodies)
{
    ENTITY_LIST made;
    for (std::size_t i = 0; i < translated.size(); ++i) {
        if (translated[i].shape.is_null())
            continue;
        occ_shape shape;
        const TopoDS_Shape& source = translated[i].shape.get();
        shape.set_native(std::shared_ptr<const void>(new TopoDS_Shape(source),
                                                     [](const void* p) { delete static_cast<const TopoDS_Shape*>(p); }));
        BODY* body = nullptr;
        const outcome converted = api_occ_to_body(shape, body);
        if (!converted.ok() || body == nullptr) {
            // All or nothing: the bodies made so far go again.
            for (ENTITY* e : made)
                e->lose();
            return failed("body " + std::to_string(i + 1) + " could not be converted: " + converted.message());
        }
        made.add(body);
    }
    bodies.add(made);
    return succeeded();
}

SatBridgeResult entities_to_bodies(const ENTITY_LIST& entities, std::vector<TranslatedBody>& translated)
{
    int body_number = 0;
    for (ENTITY* entity : entities) {
        if (!is_BODY(entity))
            continue;
        ++body_number;
        occ_shape shape;
        const outcome converted = api_body_to_occ(static_cast<const BODY*>(entity), shape, true);
        if (!converted.ok() || shape.empty())
            return failed("body " + std::to_string(body_number) + " could not be converted: " + converted.message());
        TranslatedBody body;
        body.shape = ShapeHandle(*static_cast<const TopoDS_Shape*>(shape.native()));
        translated.push_back(std::move(body));
    }
    return succeeded();
}
