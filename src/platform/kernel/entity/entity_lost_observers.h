#pragma once

#include <functional>

class ENTITY;

// Callbacks told when an entity ends for good, just before it is deleted:
// at lose outside a transaction, at the outermost commit of a transaction in
// which it was lost, and when a rolled-back transaction deletes what it made.
// A lose that is rolled back tells nobody, since the entity revives.
//
// Layers above the kernel (the visualization layer releases display objects
// here) register without the kernel knowing them. An observer receives the
// entity only as a key: its data may already be half torn down.
using entity_lost_observer = void (*)(ENTITY* entity);

// Adding an observer twice keeps one entry; removing an unknown one does
// nothing.
void add_entity_lost_observer(entity_lost_observer observer);
void remove_entity_lost_observer(entity_lost_observer observer);

// Used by destroy_entity.
void notify_entity_lost(ENTITY* entity);

// An object's own observer, told for as long as the listener lives (any
// number may live at once). Make it the owner's last member, so that it is
// told only while the rest of the owner exists.
class entity_lost_listener {
public:
    explicit entity_lost_listener(std::function<void(const ENTITY*)> told);
    ~entity_lost_listener();
    entity_lost_listener(const entity_lost_listener&) = delete;
    entity_lost_listener& operator=(const entity_lost_listener&) = delete;

private:
    std::function<void(const ENTITY*)> told_;
};
