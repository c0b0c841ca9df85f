#include "model/objects/regeneration_report.h"

#include "platform/kernel/bb/outcome.h"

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

void report_cut_refused(const outcome& refusal)
{
    report_regeneration_problem("A cut-out could not be taken out of its plate: " + refusal.message());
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
    if (mark < collected.size())
        collected.resize(mark);
}

std::vector<std::string> RegenerationReportScope::take()
{
    if (!outermost_)
        return {};
    std::vector<std::string> out;
    out.swap(collected);
    return out;
}
