#pragma once

#include "platform/kernel/entity/attrib.h"

#include <string>
#include <vector>

// An attribute that follows its owner through splits (the new piece gets a
// copy) and records every notification it receives.
class tracking_attrib : public ATTRIB {
    KERNEL_ENTITY_DECL(tracking_attrib, ATTRIB)
public:
    tracking_attrib() = default;
    tracking_attrib(ENTITY* owner, int label) : ATTRIB(owner), label_(label) {}
    int label() const { return label_; }

    void split_owner(ENTITY* new_entity) override;
    void merge_owner(ENTITY* other, bool owner_deleted) override;
    void lose_owner() override;

    struct event {
        std::string kind;
        int label;
    };
    static std::vector<event>& events();

private:
    int label_ = 0;
};

// The labels of the tracking attributes on e.
std::vector<int> tracking_labels(const ENTITY* e);
int count_events(const std::string& kind, int label);
