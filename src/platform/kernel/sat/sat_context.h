#pragma once

// Internal to the SAT reader and writer: the state of the save or restore
// running on this thread, reached by the record primitives of sat_io.h.

#include "platform/kernel/sat/sat_tokenizer.h"

#include <string>
#include <string_view>
#include <vector>

struct sat_save_context {
    std::string text;
    int version = 1400;
    int record = 0;  // index of the record being written
    bool chain_started = false;
    bool sequence_numbers = true;
    int subtype_definitions = 0;
};

struct sat_restore_context {
    sat_restore_context(const char* begin, const char* end) : tokens(begin, end) {}
    sat_tokenizer tokens;
    int version = 0;
    int record_line = 0;  // first line of the record being read
    std::string_view record_type;
    long long max_pointer = -1;  // largest pointer index read, and where
    int max_pointer_line = 0;
    std::string_view max_pointer_type;
    int subtype_definitions = 0;       // "{ name" met so far, in file order
    std::vector<int> record_pointers;  // indices the current record points at
};

sat_save_context*& current_save_context();
sat_restore_context*& current_restore_context();

// Raises SAT_BAD_DATA with "line N: " and the text; while a record is read
// the record's type follows, so that a refusal names both where and what:
// "line 4: bad pointer "x" (record of type "face")".
[[noreturn]] void sat_bad_data(int line, const std::string& what);
// The same for a record read earlier (pointer fix-up, checks after reading).
[[noreturn]] void sat_bad_record(int line, std::string_view type, const std::string& what);
// Same, at the current token of the restore in progress.
[[noreturn]] void sat_bad_data_here(const std::string& what);

// Reads the next token of the current record; raises SAT_BAD_DATA at the
// record end or the end of the text.
std::string_view sat_next_field(sat_restore_context& ctx, const char* what);
long long sat_parse_integer(std::string_view token, sat_restore_context& ctx, const char* what);
double sat_parse_real(std::string_view token, sat_restore_context& ctx);
// Reads a count token ("@n" or, when plain_count_ok, "n") and its text.
std::string_view sat_read_counted(sat_restore_context& ctx, bool plain_count_ok, const char* what);
