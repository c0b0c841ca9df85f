#pragma once

// Problems the stages of a regeneration meet are collected, each text once,
// for the whole regenerate_part call, and handed to its caller afterwards:
// a stage never shows a message box in the middle of a rebuild, and a
// problem that every flat meets is reported once, not once per flat. What
// a pass that is run again reported is forgotten (mark, forget_since).

#include <cstddef>
#include <string>
#include <vector>

class flat_object;

// Adds the text to the collection of the running regeneration; outside one
// it is dropped.
void report_regeneration_problem(const std::string& text);

// Reports a cut-out the engine would not take out of a plate, naming both
// by their features (the user knows them, not the engine's reasons): the
// failed cut alone would only be counted.
void report_cut_refused(const flat_object* cut, const flat_object* plate);

// Collects while it lives; scopes may nest (the outermost collects).
class RegenerationReportScope {
public:
    RegenerationReportScope();
    ~RegenerationReportScope();
    RegenerationReportScope(const RegenerationReportScope&) = delete;
    RegenerationReportScope& operator=(const RegenerationReportScope&) = delete;

    // What was reported so far, in order, each text once.
    std::vector<std::string> take();
    // Whether nothing has been reported since the outermost scope opened.
    bool nothing_reported() const;

    // How much has been reported so far, to forget back to: a pass that is
    // built again reports afresh (part_regeneration.cpp).
    std::size_t mark() const;
    // Forgets what was reported after the mark was taken.
    void forget_since(std::size_t mark);

private:
    bool outermost_;
};
