#pragma once

#include "model/framework/model_version.h"
#include "platform/kernel/entity/record_fields.h"

// The record table of a model class (platform/kernel/entity/record_fields.h):
// its gates compare with the model version of the file being read, which the
// model root's record sets before any other record of the model is read.
struct model_record_version {
    static int reading() { return get_file_model_version(); }
};

template <class C, class... E>
auto model_record(E... entries)
{
    return record_table<C, model_record_version>(entries...);
}
