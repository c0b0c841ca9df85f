/*
 * Reads the file once, character by character, and counts open parentheses outside strings and
 * comments. The scan stops at the first list that passes the limit, so the rest of such a file is
 * not read.
 */
#include "exchange/translator/step_nesting.h"

#include <fstream>

std::optional<std::string> step_nesting_fault(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "cannot open \"" + path + "\"";
    enum class step_scan { text, quoted, comment };
    step_scan state = step_scan::text;
    int depth = 0;
    long long line = 1;
    char previous = '\0';
    char c = '\0';
    while (in.get(c)) {
        if (c == '\n')
            ++line;
        switch (state) {
        case step_scan::text:
            if (c == '\'') {
                state = step_scan::quoted;
            } else if (c == '*' && previous == '/') {
                state = step_scan::comment;
                c = '\0';  // "/*/" does not end the comment it starts
            } else if (c == '(') {
                // The 64th open list still passes; the 65th returns the refusal.
                if (++depth > deepest_step_list)
                    return "line " + std::to_string(line) + ": lists nested deeper than " +
                           std::to_string(deepest_step_list);
            } else if (c == ')' && depth > 0) {
                // A stray ")" leaves the depth at 0, since a negative count would let later lists
                // nest deeper unnoticed.
                --depth;
            } else if (c == ';') {
                depth = 0;  // each entity starts afresh
            }
            break;
        case step_scan::quoted:
            // A doubled quote inside a string reads as leaving and entering
            // it again, which keeps the scan right.
            if (c == '\'')
                state = step_scan::text;
            break;
        case step_scan::comment:
            if (c == '/' && previous == '*')
                state = step_scan::text;
            break;
        }
        previous = c;
    }
    // The loop ends alike at the end of the file and on a read error; only bad() tells the second.
    if (in.bad())
        return "cannot read \"" + path + "\"";
    return std::nullopt;
}
