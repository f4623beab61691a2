#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kerbo {

// What a conversion says of the lines of its input: a value that is wrong, a
// line passed over. Each program shows them its own way.
class Notes {
public:
    virtual ~Notes() = default;
    // `text` of line `line` of the input, counted as editors count lines.
    virtual void Add(std::uint64_t line, std::string_view text) = 0;
};

// The form of a note in a stream of them, as compilers and grep write
// theirs: "NAME:LINE: text" and a line break.
void AppendNote(std::string& to, std::string_view name, std::uint64_t line, std::string_view text);

// Notes gathered in that form.
class NoteText : public Notes {
public:
    explicit NoteText(std::string_view name) : name_(name) {}
    void Add(std::uint64_t line, std::string_view text) override { AppendNote(text_, name_, line, text); }
    const std::string& Text() const { return text_; }
    void Clear() { text_.clear(); }

private:
    std::string name_;
    std::string text_;
};

} // namespace kerbo
