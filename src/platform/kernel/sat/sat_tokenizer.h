#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Splits SAT text into tokens without copying: a token is a run of
// non-blank characters; counted strings are taken by their count, so they
// may hold blanks, '#' and braces. Tracks the line number for messages.
class sat_tokenizer {
public:
    sat_tokenizer(const char* begin, const char* end) : p_(begin), end_(end) {}

    // The next token; false at the end of the text.
    bool next(std::string_view& token)
    {
        skip_blanks();
        if (p_ == end_)
            return false;
        const char* start = p_;
        while (p_ != end_ && !is_blank(*p_))
            ++p_;
        token = std::string_view(start, static_cast<std::size_t>(p_ - start));
        return true;
    }

    bool peek(std::string_view& token)
    {
        const char* saved_p = p_;
        const int saved_line = line_;
        const bool found = next(token);
        p_ = saved_p;
        line_ = saved_line;
        return found;
    }

    // The n characters after the one blank that follows a count token.
    // False when the text is shorter.
    bool counted_text(std::size_t n, std::string_view& text)
    {
        if (n == 0) {
            text = std::string_view();
            return true;
        }
        if (p_ == end_ || !is_blank(*p_))
            return false;
        if (*p_ == '\n')
            ++line_;
        ++p_;
        if (static_cast<std::size_t>(end_ - p_) < n)
            return false;
        text = std::string_view(p_, n);
        for (char c : text)
            line_ += (c == '\n');
        p_ += n;
        return true;
    }

    int line() const { return line_; }
    bool at_end()
    {
        skip_blanks();
        return p_ == end_;
    }

private:
    // A table rather than six comparisons: every character of a model
    // passes through here.
    static bool is_blank(char c) { return blank_table()[static_cast<unsigned char>(c)]; }
    static const std::array<bool, 256>& blank_table()
    {
        static constexpr std::array<bool, 256> table = [] {
            std::array<bool, 256> t{};
            for (const char c : {' ', '\n', '\r', '\t', '\f', '\v'})
                t[static_cast<unsigned char>(c)] = true;
            return t;
        }();
        return table;
    }
    void skip_blanks()
    {
        while (p_ != end_ && is_blank(*p_)) {
            line_ += (*p_ == '\n');
            ++p_;
        }
    }

    const char* p_;
    const char* end_;
    int line_ = 1;
};
