#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/kernel/entity/entity_lost_observers.h"

class BODY;
class ENTITY;

// A table of values worked out from bodies, each kept only while its body
// is unchanged: every value is stored with the body's fingerprint (its
// faces, edges, geometry and vertex positions), so that any change to the
// body makes it stale; a body that ends is forgotten.
class body_memo_table {
public:
    body_memo_table();
    ~body_memo_table();
    body_memo_table(const body_memo_table&) = delete;
    body_memo_table& operator=(const body_memo_table&) = delete;

    std::shared_ptr<const void> find(const BODY* body) const;
    void remember(const BODY* body, std::shared_ptr<const void> value);
    void forget_body(const BODY* body);
    void forget(const ENTITY* entity);

private:
    struct entry {
        std::uint64_t fingerprint;
        std::shared_ptr<const void> value;
    };
    mutable std::mutex mutex_;
    std::unordered_map<const ENTITY*, entry> entries_;
    entity_lost_listener lost_;  // last: forgets the bodies that end
};

// The same with values of one type.
template <class T>
class body_memo {
public:
    std::shared_ptr<const T> find(const BODY* body) const
    {
        return std::static_pointer_cast<const T>(table_.find(body));
    }
    void remember(const BODY* body, std::shared_ptr<const T> value) { table_.remember(body, std::move(value)); }
    void forget(const BODY* body) { table_.forget_body(body); }

private:
    body_memo_table table_;
};
