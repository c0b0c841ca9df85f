#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Saving and restoring lists of entities as SAT text.
//
// A save writes the entities of the list first (the "top-level" records),
// then everything they point to, one record per entity, and ends with
// "End-of-ACIS-data". A restore reads save versions 700 to 3300; it either
// succeeds completely or restores nothing: a malformed file (bad counts,
// pointers past the end, bad numbers, records cut short) fails with a
// message naming the line. Records of unknown types are skipped with a
// warning in the outcome; pointers to them read as null, and unknown
// attributes are taken out of their owner's chain.

struct sat_header {
    int version = 0;
    int record_count = 0;  // as stated by the file (0: not stated)
    int top_level_count = 0;
    int flags = 0;
    std::string product_id;
    std::string acis_version;
    std::string date;
    double units = 1.0;  // millimetres per model unit
    double resabs = 0.0;
    double resnor = 0.0;
};

struct sat_restore_report {
    sat_header header;
    ENTITY_LIST all;         // every entity restored, in file order
    std::vector<int> lines;  // the line each entity of all was read from
    int records = 0;         // records met, skipped ones included
    int skipped_records = 0;
    int subtype_definitions = 0;  // "{ name" groups met (skipped records too)
};

outcome api_save_entity_list(std::ostream& out, const ENTITY_LIST& list);
outcome api_save_entity_list(const std::string& file_name, const ENTITY_LIST& list);
outcome api_save_entity_list_to_text(const ENTITY_LIST& list, std::string& text);

// top_level receives the restored entities among the file's top-level
// records; nothing is added when the restore fails.
outcome api_restore_entity_list(std::istream& in, ENTITY_LIST& top_level, sat_restore_report* report = nullptr);
outcome api_restore_entity_list(const std::string& file_name, ENTITY_LIST& top_level,
                                sat_restore_report* report = nullptr);
outcome api_restore_entity_list_from_text(std::string_view text, ENTITY_LIST& top_level,
                                          sat_restore_report* report = nullptr);

class PART;
// The part's entities as the top-level records of one file.
outcome api_part_save(PART* part, std::ostream& out);
outcome api_part_save(PART* part, const std::string& file_name);
// Adds the file's top-level entities to the part (nothing on failure);
// `loaded` receives them too when given.
outcome api_part_load(PART* part, std::istream& in, ENTITY_LIST* loaded = nullptr);
outcome api_part_load(PART* part, const std::string& file_name, ENTITY_LIST* loaded = nullptr);
outcome api_part_entities(const PART* part, ENTITY_LIST& entities);
