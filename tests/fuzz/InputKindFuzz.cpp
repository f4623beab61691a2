// Any bytes, cut into blocks of any sizes: the kind the sniffer tells must
// not depend on the blocks, and a text is GPX exactly when a plain reading
// of its start says so: after an optional byte-order mark (UTF-8, UTF-16 LE
// or BE; a mark is whole or absent) and XML whitespace, "<?", "<!--",
// "<!DOCTYPE" or "<gpx".
//
// The first byte says how many of the next bytes give block sizes (1 to 256,
// used in turn); the rest is the text.

#include "conversion/InputKind.h"

#include "BlockedInput.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The characters of the text's start, decoded by its mark, as far as they
// are ASCII; false for a first byte that begins a mark the text does not
// hold whole.
bool Characters(std::string_view text, std::string& characters)
{
    const auto starts = [&](std::string_view mark) { return text.substr(0, mark.size()) == mark; };
    int width = 1;
    bool little = true;
    if (starts("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    else if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
        little = text[0] == '\xFF';
        width = 2;
        text.remove_prefix(2);
    } else if (!text.empty() && (text[0] == '\xEF' || text[0] == '\xFF' || text[0] == '\xFE'))
        return false;
    for (std::size_t at = 0; at + static_cast<std::size_t>(width) <= text.size();
         at += static_cast<std::size_t>(width)) {
        unsigned code = static_cast<unsigned char>(text[at]);
        if (width == 2) {
            const unsigned next = static_cast<unsigned char>(text[at + 1]);
            code = little ? next << 8 | code : code << 8 | next;
        }
        if (code > 0x7F)
            break;
        characters += static_cast<char>(code);
    }
    return true;
}

bool PlainlyGpx(std::string_view text)
{
    std::string characters;
    if (!Characters(text, characters))
        return false;
    const std::size_t start = characters.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return false;
    const std::string_view rest = std::string_view(characters).substr(start);
    for (const std::string_view open : {"<?", "<!--", "<!DOCTYPE", "<gpx"})
        if (rest.starts_with(open))
            return true;
    return false;
}

kerbo::InputKind KindInBlocks(std::string_view text, const std::vector<std::size_t>& sizes)
{
    kerbo::InputKindSniffer sniffer;
    std::size_t turn = 0;
    for (std::size_t at = 0; at < text.size() && !sniffer.Decided(); at += sizes[turn++ % sizes.size()])
        sniffer.Feed(text.substr(at, sizes[turn % sizes.size()]));
    return sniffer.End();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto [blockSizes, text] = kerbo::testing::SplitFuzzInput(data, size);

    const kerbo::InputKind whole = KindInBlocks(text, {text.size() + 1});
    Require(KindInBlocks(text, blockSizes) == whole);
    Require((whole == kerbo::InputKind::Gpx) == PlainlyGpx(text));
    return 0;
}
