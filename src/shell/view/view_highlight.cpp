/*
 * Marks an entity by pushing a tagged material onto its display object and unmarks it by removing
 * whatever carries that tag. Highlighters made without a material maker share one tag and one
 * material, built on first use and refreshed from the options before each highlight; one with its
 * own maker keeps its own pair and is not refreshed. bodies_shown_for is separate from this and
 * turns parts and features into the bodies that represent them.
 */
#include "shell/view/view_highlight.h"

#include "display/gradient_background.h"
#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/body.h"
#include "options/options_holder.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/services/application_globals.h"
#include "platform/services/messages.h"
#include "shell/view/document_view.h"
#include "platform/vm/props/props.h"

#include <exception>

namespace shell {
namespace {

void add_body(ENTITY_LIST& bodies, BODY* body)
{
    if (body != nullptr)
        bodies.add(body);
}

}  // namespace

// A part gives its 3D bodies and then its 2D ones, a feature the bodies of its flat objects, and a
// body itself. Other entities, and a feature's objects that are not flat objects, are passed over.
ENTITY_LIST bodies_shown_for(const ENTITY_LIST& entities)
{
    ENTITY_LIST bodies;
    for (ENTITY* e : entities) {
        if (auto* part = dynamic_cast<smpart*>(e)) {
            for (ENTITY* body : part->get_Bodies3D())
                bodies.add(body);
            for (ENTITY* body : part->get_Bodies2D())
                bodies.add(body);
        } else if (auto* f = dynamic_cast<feature*>(e)) {
            ENTITY_LIST objects;
            f->get_Objects(objects);
            for (ENTITY* o : objects)
                if (auto* flat = dynamic_cast<flat_object*>(o)) {
                    // Either body may be null; add_body leaves it out.
                    add_body(bodies, flat->get_Body2D());
                    add_body(bodies, flat->get_Body3D());
                }
        } else if (is_BODY(e)) {
            bodies.add(e);
        }
    }
    return bodies;
}

namespace {

rgb_color option_highlight_colour()
{
    // Amber stands in while there are no options to read.
    if (!COptionsHolder::HasGeneral())
        return {1.0, 0.85, 0.0};
    const options::RgbColor option = COptionsHolder::GetGeneral().GetHighlightColor();
    return {option.red, option.green, option.blue};
}

InterfacePtr<IVMMaterialProps> make_option_highlight(IVMTag* tag)
{
    auto material = vm_make<vm_material_props>();
    material->set_BaseColor(option_highlight_colour());
    material->set_NumSides(2);
    // The tag lets the highlight be removed later without touching the object's other materials.
    material->set_Tag(tag);
    return InterfacePtr<IVMMaterialProps>(material.get());
}

// The options may have changed since the last highlight: every highlight
// drawn after this call shows the current colour and sides.
void refresh_from_options(IVMMaterialProps* material)
{
    // Null when the shared material could not be made.
    if (material == nullptr)
        return;
    material->set_BaseColor(option_highlight_colour());
    material->set_Transparency(highlight_transparency(services::get_active_view()));
    // Without options the material keeps the two sides it was made with.
    if (COptionsHolder::HasGeneral())
        material->set_NumSides(COptionsHolder::GetGeneral().GetNumberOfSides());
}

struct SharedHighlight {
    InterfacePtr<IVMTag> tag;
    InterfacePtr<IVMMaterialProps> material;
};

SharedHighlight& shared_highlight()
{
    // Built once, on first use. If making the material throws, the tag stays usable and the
    // material null, and it is not tried again.
    static SharedHighlight shared = [] {
        SharedHighlight made;
        made.tag = vm_make<vm_tag>();
        try {
            made.material = make_option_highlight(made.tag.get());
        } catch (const std::exception&) {
            made.material = InterfacePtr<IVMMaterialProps>();
        }
        return made;
    }();
    return shared;
}

}  // namespace

double highlight_transparency(const CPlakenorView* active_view)
{
    // A window whose plain shaded mode borrows the transparency pack draws
    // the model at 1.0; the highlight is drawn the same way so that it
    // does not fade against the model it marks.
    if (active_view != nullptr && active_view->GetShadeType() == 0 && active_view->GetShadedAsTransparency())
        return 1.0;
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetTransparency() : 1.0;
}

IVMTag* shared_highlight_tag() { return shared_highlight().tag.get(); }
IVMMaterialProps* shared_highlight_material() { return shared_highlight().material.get(); }

ViewHighlighter::ViewHighlighter(const MaterialMaker& make_material)
{
    // Sharing the tag means that any of these highlighters also removes a highlight another of
    // them has set.
    if (!make_material) {
        tag_ = shared_highlight().tag;
        material_ = shared_highlight().material;
        shared_ = true;
        return;
    }
    tag_ = vm_make<vm_tag>();
    try {
        // A maker that throws leaves the highlighter without a material; highlight_entity reports
        // this on first use.
        material_ = make_material(tag_.get());
    } catch (const std::exception&) {
        material_ = InterfacePtr<IVMMaterialProps>();
    }
}

ViewHighlighter::~ViewHighlighter() = default;

void ViewHighlighter::highlight_entity(ENTITY* entity, bool on)
{
    // The narrowest object is tried first, so a picked face or edge is marked alone and not its
    // whole body. An entity with no display object is ignored.
    InterfacePtr<IVMDisplayObject> object = GetFaceDOFromEntity(entity);
    if (!object)
        object = GetEdgeDOFromEntity(entity);
    if (!object)
        object = GetTopDOFromEntity(entity);
    if (!object)
        return;
    // Removed when switching on as well, so highlighting the same entity twice leaves one
    // material, not two.
    object->RemoveMaterialPropByTag(tag_.get());
    if (on && shared_)
        refresh_from_options(material_.get());
    if (on && !material_) {
        // The status message appears once per highlighter, not on every highlight.
        if (!missing_material_reported_)
            services::set_status_text(highlight_unavailable_text);
        missing_material_reported_ = true;
    } else if (on) {
        object->PushMaterialProps(material_.get());
    }
    // Needed in both directions, since the old highlight has been taken off even when no new one
    // was pushed.
    object->Redisplay();
}

}  // namespace shell
