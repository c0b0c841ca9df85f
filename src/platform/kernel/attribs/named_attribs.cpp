/*
 * Adds, finds and removes named values on an entity, and keeps the entity's name as one such value
 * under a reserved attribute name. The three typed adders differ only in the attribute they
 * construct and share add_named for the argument check, the transaction and handing out the
 * result. Changes run inside api_run and so happen entirely or not at all; lookups open no
 * transaction.
 */
#include "platform/kernel/attribs/named_attribs.h"

#include "platform/kernel/attribs/attrib_gen_values.h"
#include "platform/kernel/bb/api_block.h"

namespace {

template <class Make>
outcome add_named(ENTITY* entity, std::string_view name, ATTRIB_GEN_NAME** made, Make make)
{
    if (made != nullptr)
        *made = nullptr;
    if (entity == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no entity to name");
    ATTRIB_GEN_NAME* attribute = nullptr;
    const outcome result = api_run([&] { attribute = make(); });
    // The pointer is handed out only after the commit. A failed block has rolled the creation
    // back, and the caller keeps the null set at the start.
    if (result.ok() && made != nullptr)
        *made = attribute;
    return result;
}

void remove_named(ENTITY* entity, std::string_view name)
{
    // The search starts afresh each time because the attribute just found is gone after lose. With
    // no match nothing happens, and removing an absent name succeeds.
    while (ATTRIB_GEN_NAME* a = find_named_attrib(entity, name))
        a->lose();
}

}  // namespace

outcome api_add_generic_named_attribute(ENTITY* entity, std::string_view name, std::string_view value,
                                        ATTRIB_GEN_NAME** made)
{
    return add_named(entity, name, made, [&] { return new ATTRIB_GEN_STRING(entity, name, value); });
}

outcome api_add_generic_named_attribute(ENTITY* entity, std::string_view name, int value, ATTRIB_GEN_NAME** made)
{
    return add_named(entity, name, made, [&] { return new ATTRIB_GEN_INTEGER(entity, name, value); });
}

outcome api_add_generic_named_attribute(ENTITY* entity, std::string_view name, double value, ATTRIB_GEN_NAME** made)
{
    return add_named(entity, name, made, [&] { return new ATTRIB_GEN_REAL(entity, name, value); });
}

outcome api_find_named_attribute(const ENTITY* entity, std::string_view name, ATTRIB_GEN_NAME*& found)
{
    found = nullptr;
    if (entity == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no entity to search");
    found = find_named_attrib(entity, name);
    return outcome();
}

outcome api_remove_generic_named_attribute(ENTITY* entity, std::string_view name)
{
    if (entity == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no entity to take the attribute off");
    return api_run([&] { remove_named(entity, name); });
}

outcome api_set_entity_name(ENTITY* entity, std::string_view name)
{
    if (entity == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no entity to name");
    // Removal and creation share one transaction, so if the new attribute cannot be made the old
    // name comes back. Values of other kinds under the reserved name go too.
    return api_run([&] {
        remove_named(entity, entity_name_attribute);
        if (!name.empty())
            new ATTRIB_GEN_STRING(entity, entity_name_attribute, name);
    });
}

std::string entity_name(const ENTITY* entity)
{
    // Only a text value is a name; another kind under the same name is not.
    for (ATTRIB_GEN_NAME* a = find_named_attrib(entity, entity_name_attribute); a != nullptr;
         a = find_next_named_attrib(a))
        if (is_ATTRIB_GEN_STRING(a))
            return static_cast<ATTRIB_GEN_STRING*>(a)->value();
    // Reached when nothing, or only integer and real values, is stored under the name.
    return {};
}
