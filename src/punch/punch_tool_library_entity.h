#pragma once
// The document's punch tool library as the documents hold it: an entity
// they own (and lose when they close) that carries the library. The library
// itself is a plain object and nothing of it is saved with the model; copies
// of the entity (the kernel's backups) share the one library.

#include "punch/punch_tool_library.h"

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_pattern.h"

#include <memory>

class punch_tool_library_entity : public ENTITY {
    KERNEL_ENTITY_DECL(punch_tool_library_entity, ENTITY)
public:
    punch_tool_library_entity();

    punch::punch_tool_library& library() const { return *library_; }

private:
    std::shared_ptr<punch::punch_tool_library> library_;
};

bool is_punch_tool_library_entity(const ENTITY* e);

// A new library for the active document, read from the unit system's
// library file (a missing file gives an empty library, not a failure).
outcome api_qvl_create_punch_tool_library(punch_tool_library_entity** out);
