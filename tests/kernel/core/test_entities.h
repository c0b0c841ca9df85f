#pragma once

// Entity and attribute classes used by the kernel core tests. Each counts
// its live instances (backups included) so that tests can see leaks.

#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"

#include <string>
#include <vector>

struct live_counter {
    static int& count()
    {
        static int n = 0;
        return n;
    }
    live_counter() { ++count(); }
    live_counter(const live_counter&) { ++count(); }
    live_counter& operator=(const live_counter&) = default;
    ~live_counter() { --count(); }
};

// A node with one field of every primitive kind; fields from later save
// versions are gated.
class test_node : public ENTITY {
    KERNEL_ENTITY_DECL(test_node, ENTITY)
public:
    test_node();
    test_node(int count, const std::string& name);

    int count() const { return count_; }
    void set_count(int n);
    double value() const { return value_; }
    void set_value(double v);
    const std::string& name() const { return name_; }
    void set_name(const std::string& s);
    const SPAposition& position() const { return position_; }
    void set_position(const SPAposition& p);
    const SPAtransf& transform() const { return transform_; }
    void set_transform(const SPAtransf& t);
    test_node* other() const { return other_; }
    void set_other(test_node* n);
    long long big() const { return big_; }
    void set_big(long long v);
    bool flag() const { return flag_; }
    void set_flag(bool f);

private:
    live_counter counter_;
    int count_ = 0;
    double value_ = 0.0;
    std::string name_;
    SPAposition position_;
    SPAvector direction_{0, 0, 1};
    SPAtransf transform_;
    test_node* other_ = nullptr;
    long long big_ = 0;
    bool flag_ = false;

    static auto own_links() { return link_table<test_node>(kernel_link(&test_node::other_, "Other")); }
    void copy_fields(const test_node& from);
    void debug_fields(FILE* fp) const;
};
bool is_test_node(const ENTITY* e);

// A derived node: the type chain has two names.
class test_leaf : public test_node {
    KERNEL_ENTITY_DECL(test_leaf, test_node)
public:
    test_leaf() = default;
    int extra() const { return extra_; }
    void set_extra(int v);

private:
    int extra_ = 0;

    void copy_fields(const test_leaf& from);
};
bool is_test_leaf(const ENTITY* e);

// A topology-like class: its record carries the pattern fields.
class test_patterned : public ENTITY {
    KERNEL_ENTITY_DECL(test_patterned, ENTITY)
public:
    test_patterned() = default;
    bool has_pattern_fields() const override { return true; }

private:
    live_counter counter_;
};

// Records which owner notifications it received.
class test_attrib : public ATTRIB {
    KERNEL_ENTITY_DECL(test_attrib, ATTRIB)
public:
    test_attrib() = default;
    test_attrib(ENTITY* owner, int value);

    int value() const { return value_; }
    void set_value(int v);
    const std::vector<std::string>& calls() const { return calls_; }
    // The behaviour block is for derived classes; tests reach it from here.
    int behaviour_entry(int index) const { return behaviour(index); }
    void set_behaviour_entry(int index, int value) { set_behaviour(index, value); }

    void split_owner(ENTITY* new_entity) override;
    void merge_owner(ENTITY* other, bool owner_deleted) override;
    void copy_owner(ENTITY* copy) override;
    void trans_owner(const SPAtransf& t) override;

private:
    live_counter counter_;
    int value_ = 0;
    std::vector<std::string> calls_;

    void copy_fields(const test_attrib& from);
};

class test_sub_attrib : public test_attrib {
    KERNEL_ENTITY_DECL(test_sub_attrib, test_attrib)
public:
    test_sub_attrib() = default;
    test_sub_attrib(ENTITY* owner, int value) : test_attrib(owner, value) {}
};

// Holds one inline sub-object: its own definition, or a reference to an
// earlier one.
class test_subtyped : public ENTITY {
    KERNEL_ENTITY_DECL(test_subtyped, ENTITY)
public:
    test_subtyped() = default;
    double blob() const { return blob_; }
    int ref() const { return ref_; }
    void set_blob(double v)
    {
        backup();
        blob_ = v;
        ref_ = -1;
    }
    void set_ref(int r)
    {
        backup();
        ref_ = r;
    }

private:
    double blob_ = 0.0;
    int ref_ = -1;

    void copy_fields(const test_subtyped& from);
};

// Any live test entity counted by live_counter.
inline int live_test_objects() { return live_counter::count(); }
