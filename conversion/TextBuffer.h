#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace kerbo {

// Text made piece by piece and passed on after each block: its pieces are
// written straight into room kept from block to block, without the zero fill
// of std::string::resize; growing keeps what is written and never touches
// room before it is written.
class TextBuffer {
public:
    // Room for `most` bytes at the end; Took says how many were written.
    char* Room(std::size_t most)
    {
        if (capacity_ - size_ < most)
            Grow(most);
        return data_.get() + size_;
    }
    void Took(char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
    // The room there is at the end now, at least what Room was asked for.
    std::size_t RoomLeft() const { return capacity_ - size_; }

    void Append(std::string_view text)
    {
        char* const to = Room(text.size());
        std::memcpy(to, text.data(), text.size());
        size_ += text.size();
    }

    std::string_view View() const { return {data_.get(), size_}; }
    bool Empty() const { return size_ == 0; }
    void Clear() { size_ = 0; }

private:
    void Grow(std::size_t most)
    {
        const std::size_t capacity = std::max({2 * capacity_, size_ + most, kFirstCapacity});
        std::unique_ptr<char[]> bigger(new char[capacity]);
        if (size_ > 0)
            std::memcpy(bigger.get(), data_.get(), size_);
        data_ = std::move(bigger);
        capacity_ = capacity;
    }

    static constexpr std::size_t kFirstCapacity = std::size_t{64} << 10;

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace kerbo
