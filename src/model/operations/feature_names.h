#pragma once

#include <string>

class smpart;
class smpart_manager;

// Unique display names: the base text, a blank and the lowest number from 1
// up that no feature of the part (no part of the model) bears exactly,
// compared case-sensitively as whole names. Without a part (model root) the
// text stays as it is.
void make_feature_name(const smpart* part, std::string& name);
void make_part_name(const smpart_manager* root, std::string& name);
