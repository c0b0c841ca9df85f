#pragma once

class ENTITY;

// The answer of every regeneration stage: flags and the entity they are
// about (none allowed). A default one is {done, none}.
class regen_status {
public:
    static constexpr unsigned MISSING_INPUT = 1;
    static constexpr unsigned GEOMETRY_FAILED = 2;
    static constexpr unsigned STOP = 4;    // stop the pass
    static constexpr unsigned REPEAT = 8;  // run the pass again
    static constexpr unsigned DONE = 16;
    static constexpr unsigned PART_FAILED = 32;

    regen_status() = default;
    regen_status(unsigned flags, ENTITY* entity) : flags_(flags), entity_(entity) {}

    void set(unsigned flags, ENTITY* entity)
    {
        flags_ = flags;
        entity_ = entity;
    }
    void assign(const regen_status& other) { *this = other; }
    void merge_Flags(const regen_status& other) { flags_ |= other.flags_; }

    unsigned get_Flags() const { return flags_; }
    ENTITY* get_Entity() const { return entity_; }

    bool is_done() const { return (flags_ & DONE) != 0; }
    bool has_missing_input() const { return (flags_ & MISSING_INPUT) != 0; }
    bool is_abort() const { return (flags_ & STOP) != 0; }
    bool is_repeat() const { return (flags_ & REPEAT) != 0; }
    bool is_part_failed() const { return (flags_ & PART_FAILED) != 0; }
    bool is_error() const { return (flags_ & (MISSING_INPUT | GEOMETRY_FAILED)) != 0; }

private:
    unsigned flags_ = DONE;
    ENTITY* entity_ = nullptr;
};
