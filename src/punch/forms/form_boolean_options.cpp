/*
 * Runs one unite or subtract with the kernel options its operands allow. An option outlasts the
 * call that sets it, so each is read, set and put back around the boolean by an object living in
 * the calling function.
 */
#include "punch/forms/form_boolean_options.h"

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/modeling_options.h"

namespace punch::forms {

namespace {

// A kernel option, whose value when never set is kernel_default, held at
// value for the life of the object when hold is true.
class held_kernel_option {
public:
    held_kernel_option(const char* name, int kernel_default, bool hold, int value) : name_(name), hold_(hold)
    {
        if (!hold_)
            return;
        // Must be read before the set. An option never set before ends up set explicitly to
        // kernel_default.
        previous_ = get_int_option_or(name_, kernel_default);
        (void)api_set_int_option(name_, value);
    }
    ~held_kernel_option()
    {
        if (hold_)
            (void)api_set_int_option(name_, previous_);
    }
    // A copy would put the option back a second time, possibly while the original still holds it.
    held_kernel_option(const held_kernel_option&) = delete;
    held_kernel_option& operator=(const held_kernel_option&) = delete;

private:
    const char* name_;
    bool hold_;
    int previous_ = 0;
};

struct held_boolean_options {
    held_kernel_option glue;
    held_kernel_option input_check;
    explicit held_boolean_options(form_operands operands)
        : glue("boolean_glue", 0, operands.touching_only, 1),
          input_check("check_boolean_input", 1, operands.swept_from_simple_sections, 0)
    {
    }
};

}  // namespace

bool unite_form_pieces(const std::vector<BODY*>& pieces, BODY* blank, form_operands operands)
{
    // Needs a name: an unnamed temporary would restore the options before the boolean ran.
    const held_boolean_options held(operands);
    return api_unite_all(pieces, blank).ok();
}

bool subtract_form_piece(BODY* tool, BODY* blank, form_operands operands)
{
    const held_boolean_options held(operands);
    return api_subtract(tool, blank).ok();
}

}  // namespace punch::forms
