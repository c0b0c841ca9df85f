/*
 * Supplies the save, restore and copy behaviour of the entity classes the kernel tests use. Each
 * save_common writes its class name and level, lets the base class write its part, then adds its
 * own fields; restore_common reads the base and then the same fields in the same order. The text
 * has to match that order, so a change to one side needs the same change to the other. The
 * attributes also log the owner notifications they receive.
 */
#include "test_entities.h"

// The NO_FIELDS form is used for the classes that define no save, restore or copy functions of
// their own here.
KERNEL_ENTITY_DEF(test_node, "test_node")
KERNEL_ENTITY_DEF(test_leaf, "test_leaf")
KERNEL_ENTITY_DEF_NO_FIELDS(test_patterned, "test_patterned")
KERNEL_ENTITY_DEF(test_attrib, "test_attrib")
KERNEL_ENTITY_DEF_NO_FIELDS(test_sub_attrib, "test_sub_attrib")
KERNEL_ENTITY_DEF(test_subtyped, "test_subtyped")

bool is_test_node(const ENTITY* e) { return is_type<test_node>(e); }
bool is_test_leaf(const ENTITY* e) { return is_type<test_leaf>(e); }

test_node::test_node() = default;
test_node::test_node(int count, const std::string& name) : count_(count), name_(name) {}

void test_node::set_count(int n) { set_field(count_, n); }
void test_node::set_value(double v) { set_field(value_, v); }
void test_node::set_name(const std::string& s) { set_field(name_, s); }
void test_node::set_position(const SPAposition& p) { set_field(position_, p); }
void test_node::set_transform(const SPAtransf& t) { set_field(transform_, t); }
void test_node::set_other(test_node* n) { set_field(other_, n); }
void test_node::set_big(long long v) { set_field(big_, v); }
void test_node::set_flag(bool f) { set_field(flag_, f); }

void test_node::save_common(ENTITY_LIST& list) const
{
    write_id_level("test_node", LEVEL);
    ENTITY::save_common(list);
    write_int(count_);
    write_real(value_);
    write_string(name_);
    write_position(position_);
    write_vector(direction_);
    write_transf(transform_);
    // Passing the list lets the target be saved too, even when the caller never added it.
    write_ptr(other_, list);
    write_logical(flag_);
    // A field added with save version 1100.
    if (get_save_version_number() >= 1100)
        write_long(big_);
}

void test_node::restore_common()
{
    ENTITY::restore_common();
    count_ = read_int();
    value_ = read_real();
    name_ = read_string();
    position_ = read_position();
    direction_ = read_vector();
    transform_ = read_transf();
    read_ptr(other_);
    flag_ = read_logical();
    // Tests the version of the file being read, not the current save version. For a 700 file
    // nothing is read and big_ keeps its initial 0.
    if (restore_version_number() >= 1100)
        big_ = read_long();
}

// other_ is not copied here; it is declared as a link through own_links.
void test_node::copy_fields(const test_node& from)
{
    count_ = from.count_;
    value_ = from.value_;
    name_ = from.name_;
    position_ = from.position_;
    direction_ = from.direction_;
    transform_ = from.transform_;
    big_ = from.big_;
    flag_ = from.flag_;
}

void test_node::debug_fields(FILE* fp) const
{
    debug_int("Count", count_, fp);
    debug_string("Name", name_.c_str(), fp);
}

void test_leaf::set_extra(int v) { set_field(extra_, v); }

void test_leaf::save_common(ENTITY_LIST& list) const
{
    // The derived name goes out before the base call writes "test_node", so the record lists the
    // most derived class first.
    write_id_level("test_leaf", LEVEL);
    test_node::save_common(list);
    write_int(extra_);
}

void test_leaf::restore_common()
{
    test_node::restore_common();
    extra_ = read_int();
}

void test_leaf::copy_fields(const test_leaf& from) { extra_ = from.extra_; }

test_attrib::test_attrib(ENTITY* owner, int value) : ATTRIB(owner), value_(value) {}

void test_attrib::set_value(int v) { set_field(value_, v); }

// The new attribute attaches itself through its owner argument, so no pointer is kept here.
void test_attrib::split_owner(ENTITY* new_entity)
{
    calls_.push_back("split");
    // Splitting gives the split-off entity an attribute of its own.
    new test_attrib(new_entity, value_);
}
// The two log texts let a test tell whether the other owner was deleted or survived the merge.
void test_attrib::merge_owner(ENTITY*, bool owner_deleted)
{
    calls_.push_back(owner_deleted ? "merge-deleted" : "merge-kept");
}
void test_attrib::copy_owner(ENTITY* copy)
{
    calls_.push_back("copy");
    new test_attrib(copy, value_);
}
void test_attrib::trans_owner(const SPAtransf&) { calls_.push_back("transform"); }

void test_attrib::save_common(ENTITY_LIST& list) const
{
    write_id_level("test_attrib", LEVEL);
    ATTRIB::save_common(list);
    write_int(value_);
}

void test_attrib::restore_common()
{
    ATTRIB::restore_common();
    value_ = read_int();
}

// calls_ is left out, as the log belongs to the object that was notified.
void test_attrib::copy_fields(const test_attrib& from) { value_ = from.value_; }

void test_subtyped::save_common(ENTITY_LIST& list) const
{
    write_id_level("test_subtyped", LEVEL);
    ENTITY::save_common(list);
    // A ref_ of 0 or more writes just the reference, without blob_. With -1 the value is written
    // inline as a "blob" definition.
    if (ref_ >= 0) {
        write_subtype_ref(ref_);
        return;
    }
    write_subtype_start("blob");
    write_real(blob_);
    write_subtype_end();
}

void test_subtyped::restore_common()
{
    ENTITY::restore_common();
    std::string name;
    int ref = -1;
    // True means an inline definition follows, which must be read to its end. Otherwise ref holds
    // the index of an earlier one, and blob_ is left as it was.
    if (read_subtype_start(name, ref)) {
        blob_ = read_real();
        read_subtype_end();
        ref_ = -1;
    } else {
        ref_ = ref;
    }
}

void test_subtyped::copy_fields(const test_subtyped& from)
{
    blob_ = from.blob_;
    ref_ = from.ref_;
}
