#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"

#include <string>
#include <string_view>

class BODY;

// Checks the links of a body: every owner pointer points back to the
// entity that lists it, loops and partner rings close, every coedge has an
// edge whose partner ring holds it. Answers false with the first fault.
bool check_body_links(const BODY* body, std::string& fault);

// Restores SAT text as api_restore_entity_list_from_text does, then checks
// every restored body; a body with broken links fails the whole restore
// and nothing restored is kept.
outcome api_restore_checked(std::string_view text, ENTITY_LIST& top_level);
