#pragma once

#include "conversion/LineList.h"

#include <string>
#include <string_view>

namespace kerbo::testing {

// A list that keeps exactly what SetText is given, so a test sees the bytes a
// load hands over and a save writes them back unchanged.
class RawList final : public LineList {
public:
    explicit RawList(std::string text = {}) : text_(std::move(text)) {}
    std::size_t Count() const override { return 0; }
    std::string Get(std::size_t) const override { return {}; }
    std::size_t Add(std::string_view) override { return 0; }
    void Clear() override { text_.clear(); }
    void SetText(std::string_view text) override
    {
        text_ = text;
        ++setTextCalls;
    }
    std::string GetText() const override { return text_; }

    int setTextCalls = 0;

private:
    std::string text_;
};

} // namespace kerbo::testing
