#pragma once
// After a model is opened its parts' materials are compared with the
// materials table. Each part keeps its own material when the table has it;
// a part without a material gets the current one.

#include <functional>
#include <optional>
#include <string>

class smpart_manager;

struct MaterialsCheck {
    bool changed = false;                // some part got the current material
    std::optional<std::string> missing;  // the first material the table lacks
};

MaterialsCheck check_part_materials(smpart_manager* root, const std::function<bool(const std::string&)>& in_table,
                                    const std::string& current);
