#pragma once

#include "platform/kernel/entity/entity_types.h"

#include <initializer_list>
#include <string>
#include <string_view>

class SPAposition;
class SPAvector;
class SPAunit_vector;
class SPAtransf;
class SPAinterval;

// The record primitives every class uses in save_common and
// restore_common. They act on the save or restore in progress on this
// thread; called outside one they raise a kernel error.
//
// Reading is checked: a missing, malformed or out-of-range token raises
// SAT_BAD_DATA naming the line, and the whole restore fails.

// ---- Saving ---------------------------------------------------------------

// Save version of the file being written (outside a save: the version the
// next save will write, see api_save_version).
int get_save_version_number();

void save_begin();
void save_end(ENTITY_LIST& list);
// Adds a class name to the record's type chain; called first thing in
// save_common, before the parent's save_common.
void write_id_level(const char* name, int level);

void write_int(int value);
void write_long(long long value);
// Written so that it reads back bit for bit; a NaN or infinity cannot be
// stored and fails the save.
void write_real(double value);
void write_string(std::string_view text);
// Writes the pointee's index in the save list, adding it to the list (and
// so to the file) when it is not there yet; null is $-1.
void write_ptr(const ENTITY* e, ENTITY_LIST& list);
void write_logical(bool value, const char* false_word = "F", const char* true_word = "T");
void write_enum(const char* word);
void write_position(const SPAposition& p);
void write_vector(const SPAvector& v);
void write_unit_vector(const SPAunit_vector& v);
void write_interval(const SPAinterval& i);
void write_transf(const SPAtransf& t);
// Inline sub-object: "{ name ... }", numbered in file order from 0 (the
// number is written after the name from save version 2500); a later use of
// the same object is "{ ref n }". The writer returns the number it gave.
int write_subtype_start(const char* name);
void write_subtype_end();
void write_subtype_ref(int n);

// ---- Restoring ------------------------------------------------------------

// Save version of the file being read (0 outside a restore).
int restore_version_number();

int read_int();
long long read_long();
double read_real();
std::string read_string();
// The pointer as an encoded index (see ptr_from_index); fix_pointers turns
// it into the entity with read_array.
ENTITY* read_ptr();
template <class T>
void read_ptr(T*& member)
{
    member = ptr_from_index<T>(static_cast<int>(index_from_ptr(read_ptr())));
}
bool read_logical(const char* false_word = "F", const char* true_word = "T");
// The index of the word read among `words`.
int read_enum(std::initializer_list<const char*> words);
SPAposition read_position();
SPAvector read_vector();
SPAunit_vector read_unit_vector();
SPAinterval read_interval();
SPAtransf read_transf();
// Reads "{ name" and answers true with the name, or "{ ref n }" and
// answers false with n, the ordinal of an earlier definition.
bool read_subtype_start(std::string& name, int& ref);
void read_subtype_end();
// True when the next token of the record is the record end.
bool read_at_record_end();
