#include "model/objects/regeneration_report.h"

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

std::vector<std::string> RegenerationReportScope::take()
{
    if (!outermost_)
        return {};
    std::vector<std::string> out;
    out.swap(collected);
    return out;
}
