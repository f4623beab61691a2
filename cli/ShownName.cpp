#include "cli/ShownName.h"

#include <cstddef>

namespace kerbo::cli {
namespace {

bool IsControl(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

// The length of the UTF-8 character at the start of `text`, or 0 where it
// is none: a stray continuation byte, a cut or overlong sequence, a
// surrogate, beyond U+10FFFF.
std::size_t CharacterLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

// U+0080 to U+009F, the second set of control codes.
bool IsControlCharacter(std::string_view character)
{
    const auto lead = static_cast<unsigned char>(character[0]);
    return character.size() == 1 ? IsControl(lead)
                                 : lead == 0xC2 && static_cast<unsigned char>(character[1]) <= 0x9F;
}

// The name in pieces: each either a character shown as it is, or bytes to
// escape.
template <typename Take>
void Split(std::string_view name, MessagesTo to, Take take)
{
    while (!name.empty()) {
        std::size_t length = CharacterLength(name);
        bool escaped = false;
        if (length == 0) {
            length = 1;
            escaped = to == MessagesTo::Terminal;
        } else {
            escaped = IsControlCharacter(name.substr(0, length));
        }
        take(name.substr(0, length), escaped);
        name.remove_prefix(length);
    }
}

void AppendEscape(std::string& to, unsigned char byte)
{
    const char* letter = nullptr;
    switch (byte) {
    case '\a':
        letter = "\\a";
        break;
    case '\b':
        letter = "\\b";
        break;
    case '\t':
        letter = "\\t";
        break;
    case '\n':
        letter = "\\n";
        break;
    case '\v':
        letter = "\\v";
        break;
    case '\f':
        letter = "\\f";
        break;
    case '\r':
        letter = "\\r";
        break;
    default:
        break;
    }
    if (letter != nullptr) {
        to += letter;
        return;
    }
    to += '\\';
    to += static_cast<char>('0' + (byte >> 6));
    to += static_cast<char>('0' + ((byte >> 3) & 7));
    to += static_cast<char>('0' + (byte & 7));
}

} // namespace

std::string ShownName(std::string_view name, MessagesTo to)
{
    bool needsQuoting = false;
    Split(name, to, [&](std::string_view, bool escaped) { needsQuoting = needsQuoting || escaped; });
    if (!needsQuoting)
        return std::string(name);

    // Plain runs in '…', escaped ones in $'…': 'c'$'\n''fake'.
    std::string shown = "'";
    bool inEscape = false;
    Split(name, to, [&](std::string_view piece, bool escaped) {
        if (escaped) {
            if (!inEscape)
                shown += "'$'";
            inEscape = true;
            for (const char byte : piece)
                AppendEscape(shown, static_cast<unsigned char>(byte));
            return;
        }
        // A quote ends either kind of run, stands escaped, and opens '…'.
        if (piece == "'")
            shown += "'\\''";
        else
            shown += inEscape ? "''" + std::string(piece) : std::string(piece);
        inEscape = false;
    });
    shown += '\'';
    return shown;
}

std::string ShownName(std::string_view name)
{
    static const MessagesTo kStandardError = MessagesOnStandardError();
    return ShownName(name, kStandardError);
}

} // namespace kerbo::cli
