#include "platform/kernel/attribs/attrib_gen.h"

KERNEL_ENTITY_DEF_NO_FIELDS(ATTRIB_GENERIC, "gen")
KERNEL_ENTITY_DEF(ATTRIB_GEN_NAME, "name_attrib")

bool is_ATTRIB_GENERIC(const ENTITY* e) { return is_type<ATTRIB_GENERIC>(e); }
bool is_ATTRIB_GEN_NAME(const ENTITY* e) { return is_type<ATTRIB_GEN_NAME>(e); }

namespace {

// The action words of the records before save version 1600, in enum order.
// The copy action's words are not documented; they follow the split action's.
template <class E>
const char* word_of(E value, std::initializer_list<const char*> words)
{
    return words.begin()[static_cast<int>(value)];
}

constexpr std::initializer_list<const char*> split_action_words = {"lose", "keep", "copy", "custom"};
constexpr std::initializer_list<const char*> merge_action_words = {"lose",     "keep_kept", "keep_lost",
                                                                   "keep_one", "keep_all",  "custom"};
constexpr std::initializer_list<const char*> trans_action_words = {"lose", "ignore", "apply", "custom"};
constexpr std::initializer_list<const char*> copy_action_words = {"lose", "keep", "copy", "custom"};

// From save version 1600 the records carry no action words; the actions
// presumably went into the attribute's behaviour block, but which entries
// and codes hold them is not documented and the files at hand show a single
// pattern, so the block is kept as read and the actions of a record of that
// age are the defaults.
constexpr int first_version_without_action_words = 1600;

}  // namespace

ATTRIB_GEN_NAME* find_named_attrib(const ENTITY* owner, std::string_view name)
{
    for (ATTRIB* a = find_attrib(owner, ATTRIB_GENERIC::id(), ATTRIB_GEN_NAME::id()); a != nullptr;
         a = find_next_attrib(a, ATTRIB_GENERIC::id(), ATTRIB_GEN_NAME::id()))
        if (static_cast<ATTRIB_GEN_NAME*>(a)->name() == name)
            return static_cast<ATTRIB_GEN_NAME*>(a);
    return nullptr;
}

ATTRIB_GEN_NAME* find_next_named_attrib(const ATTRIB_GEN_NAME* current)
{
    if (current == nullptr)
        return nullptr;
    for (ATTRIB* a = find_next_attrib(current, ATTRIB_GENERIC::id(), ATTRIB_GEN_NAME::id()); a != nullptr;
         a = find_next_attrib(a, ATTRIB_GENERIC::id(), ATTRIB_GEN_NAME::id()))
        if (static_cast<ATTRIB_GEN_NAME*>(a)->name() == current->name())
            return static_cast<ATTRIB_GEN_NAME*>(a);
    return nullptr;
}

ATTRIB_GEN_NAME::ATTRIB_GEN_NAME(ENTITY* owner, std::string_view name) : ATTRIB_GENERIC(owner), name_(name) {}

void ATTRIB_GEN_NAME::set_actions(split_action s, merge_action m, trans_action t, copy_action c)
{
    backup();
    split_ = s;
    merge_ = m;
    trans_ = t;
    copy_ = c;
}

void ATTRIB_GEN_NAME::copy_actions_from(const ATTRIB_GEN_NAME& other)
{
    split_ = other.split_;
    merge_ = other.merge_;
    trans_ = other.trans_;
    copy_ = other.copy_;
    copy_behaviour_from(other);
}

ATTRIB_GEN_NAME* ATTRIB_GEN_NAME::duplicate_on(ENTITY* owner) const
{
    auto* a = new ATTRIB_GEN_NAME(owner, name_);
    a->copy_actions_from(*this);
    return a;
}

void ATTRIB_GEN_NAME::split_owner(ENTITY* new_entity)
{
    switch (split_) {
    case split_action::lose:
        lose();
        break;
    case split_action::copy:
        // One piece told twice (several originals, repeated splits) keeps one.
        if (new_entity != nullptr && find_named_attrib(new_entity, name_) == nullptr)
            duplicate_on(new_entity);
        break;
    case split_action::keep:
    case split_action::custom:
        break;
    }
}

void ATTRIB_GEN_NAME::merge_owner(ENTITY* other, bool owner_deleted)
{
    switch (merge_) {
    case merge_action::lose:
        lose();
        break;
    case merge_action::keep_lost:
        // The deleted entity's attribute survives on the kept one; the kept
        // entity's own goes.
        if (owner_deleted && other != nullptr)
            move(other);
        else
            lose();
        break;
    case merge_action::keep_one:
        if (owner_deleted && other != nullptr && find_named_attrib(other, name_) == nullptr)
            move(other);
        break;
    case merge_action::keep_all:
        if (owner_deleted && other != nullptr)
            move(other);
        break;
    case merge_action::keep_kept:
    case merge_action::custom:
        break;
    }
}

void ATTRIB_GEN_NAME::copy_owner(ENTITY* copy)
{
    if (copy_ == copy_action::copy && copy != nullptr && find_named_attrib(copy, name_) == nullptr)
        duplicate_on(copy);
}

void ATTRIB_GEN_NAME::trans_owner(const SPAtransf& /*t*/)
{
    // No value kind kept here is geometric, so only "lose" has an effect.
    if (trans_ == trans_action::lose)
        lose();
}

void ATTRIB_GEN_NAME::copy_fields(const ATTRIB_GEN_NAME& from)
{
    name_ = from.name_;
    copy_actions_from(from);
}

void ATTRIB_GEN_NAME::debug_fields(FILE* fp) const { debug_string("Name", name_.c_str(), fp); }

void ATTRIB_GEN_NAME::save_common(ENTITY_LIST& list) const
{
    write_id_level("name_attrib", LEVEL);
    ATTRIB_GENERIC::save_common(list);
    if (get_save_version_number() < first_version_without_action_words) {
        write_enum(word_of(split_, split_action_words));
        write_enum(word_of(merge_, merge_action_words));
        write_enum(word_of(trans_, trans_action_words));
        write_enum(word_of(copy_, copy_action_words));
    }
    write_string(name_);
}

void ATTRIB_GEN_NAME::restore_common()
{
    ATTRIB_GENERIC::restore_common();
    if (restore_version_number() < first_version_without_action_words) {
        split_ = static_cast<split_action>(read_enum(split_action_words));
        merge_ = static_cast<merge_action>(read_enum(merge_action_words));
        trans_ = static_cast<trans_action>(read_enum(trans_action_words));
        copy_ = static_cast<copy_action>(read_enum(copy_action_words));
    }
    name_ = read_string();
}
