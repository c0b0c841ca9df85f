/*
 * Gathers problem texts in one file-wide list that accepts them only while a scope is alive. The
 * first scope opens and empties the list, and inner scopes share it. Only that first scope can
 * take the texts, and its end closes the list. The state is plain statics without a lock, so
 * scopes and reports belong on one thread.
 */
#include "model/objects/regeneration_report.h"

#include "model/design/feature.h"
#include "model/objects/flat_object.h"

#include <algorithm>

namespace {

bool collecting = false;
std::vector<std::string> collected;

}  // namespace

void report_regeneration_problem(const std::string& text)
{
    if (collecting && std::find(collected.begin(), collected.end(), text) == collected.end())
        collected.push_back(text);
}

void report_cut_refused(const flat_object* cut, const flat_object* plate)
{
    const auto named = [](const flat_object* flat, const char* otherwise) {
        const feature* owner = flat != nullptr ? flat->get_OwningFeature() : nullptr;
        return owner != nullptr ? "\"" + owner->get_FeatureName() + "\"" : std::string(otherwise);
    };
    report_regeneration_problem("The cut-out " + named(cut, "of a feature") + " could not be taken out of " +
                                named(plate, "its plate") + ": the plate is left without it.");
}

RegenerationReportScope::RegenerationReportScope() : outermost_(!collecting)
{
    if (outermost_) {
        collecting = true;
        collected.clear();
    }
}

RegenerationReportScope::~RegenerationReportScope()
{
    if (outermost_) {
        collecting = false;
        collected.clear();
    }
}

bool RegenerationReportScope::nothing_reported() const { return collected.empty(); }

std::size_t RegenerationReportScope::mark() const { return collected.size(); }

void RegenerationReportScope::forget_since(std::size_t mark)
{
    // A mark can exceed the size once the texts were taken; resizing would then add empty texts.
    if (mark < collected.size())
        collected.resize(mark);
}

std::vector<std::string> RegenerationReportScope::take()
{
    // An inner scope gets nothing, and the texts stay for the outermost one.
    if (!outermost_)
        return {};
    std::vector<std::string> out;
    out.swap(collected);
    return out;
}
