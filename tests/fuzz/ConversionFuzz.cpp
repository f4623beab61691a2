// Any bytes at all are a valid waypoint list: feed them to the line model and
// the conversion and check what must hold for every text.

#include "conversion/BufferLineList.h"
#include "conversion/Convert.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Every CR is the start of a CR LF and every LF its end; no NUL.
bool HoldsOnlyPairedBreaks(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\0')
            return false;
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    }
    return true;
}

void CheckLinesAgreeWithText(const kerbo::BufferLineList& list)
{
    const std::string text = list.GetText();
    std::size_t start = 0;
    std::size_t index = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        const std::string_view stored =
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        Require(list.Get(index) == stored.substr(0, kerbo::LineList::kMaxLineLength));
        if (end == std::string::npos)
            break;
        start = end + 2;
        ++index;
    }
    const bool lastEmpty = start == text.size();
    Require(list.Count() == (lastEmpty ? index : index + 1));
    Require(list.Get(index + 1).empty());
}

// Values pass unquoted, so a "|" in the list adds fields; without one, every
// route line has exactly fifteen.
void CheckRouteLine(std::string_view route, bool listHasBars)
{
    if (!listHasBars)
        Require(std::count(route.begin(), route.end(), '|') == 15);
    Require(route.find_first_of("\r\n") == std::string_view::npos);
    Require(route.starts_with("-|-|-|-|-|-|-|-|-|-|-|"));
    Require(route.ends_with("|-|-|"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    kerbo::BufferLineList in;
    int notifications = 0;
    in.SetOnChange([&] { ++notifications; });
    in.SetText(bytes);
    const std::string stored = in.GetText();
    Require(HoldsOnlyPairedBreaks(stored));
    Require(notifications == (stored.empty() ? 0 : 1));
    CheckLinesAgreeWithText(in);

    in.SetText(bytes);
    in.SetText(stored);
    Require(in.GetText() == stored);
    Require(notifications == (stored.empty() ? 0 : 1));

    kerbo::BufferLineList out;
    const bool canSave = kerbo::Convert(in, out);
    Require(canSave == (out.Count() > 0));
    // Route lines can outgrow Get's cut, so read them from the whole text.
    const std::string routes = out.GetText();
    std::size_t lines = 0;
    for (std::size_t start = 0; start < routes.size(); ++lines) {
        const std::size_t end = routes.find("\r\n", start);
        Require(end != std::string::npos);
        CheckRouteLine(std::string_view(routes).substr(start, end - start),
                       stored.find('|') != std::string::npos);
        start = end + 2;
    }
    Require(lines == out.Count());
    Require(out.Count() <= (in.Count() > 0 ? in.Count() - 1 : 0));
    return 0;
}
