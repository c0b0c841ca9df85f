#include "platform/kernel/modeling/checked_bodies.h"

#include "platform/kernel/modeling/body_memo.h"

namespace {

body_memo_table& checked()
{
    static body_memo_table* table = new body_memo_table;  // lives to the end: observers may run at exit
    return *table;
}

}  // namespace

bool passed_input_check(const BODY* body) { return checked().find(body) != nullptr; }

void remember_input_check(const BODY* body) { checked().remember(body, std::make_shared<bool>(true)); }

void forget_input_check(const BODY* body) { checked().forget_body(body); }
