#include "ui/widgets/TextAreaLineList.h"

#include "conversion/LineBreaks.h"
#include "conversion/Cp1252.h"
#include "conversion/Error.h"
#include "ui/widgets/TextArea.h"

#include <algorithm>
#include <cstdint>

namespace kerbo::ui {

namespace {

// Redrawing stays off while the whole text is replaced, and the area is
// painted once afterwards, also when the replacement fails.
class NoRedraw {
public:
    explicit NoRedraw(QWidget& widget) : widget_(widget) { widget_.setUpdatesEnabled(false); }
    ~NoRedraw()
    {
        widget_.setUpdatesEnabled(true);
        widget_.update();
    }
    NoRedraw(const NoRedraw&) = delete;
    NoRedraw& operator=(const NoRedraw&) = delete;

private:
    QWidget& widget_;
};

// Text whose UTF-8 is its Windows-1252: no byte above 127, and no NUL,
// which the conversion back makes "?".
bool IsPlainAscii(std::string_view bytes)
{
    return PlainAsciiRun(bytes) == bytes.size();
}

} // namespace

TextAreaLineList::TextAreaLineList(TextArea& area)
    : area_(area),
      edits_(QObject::connect(&area_, &TextArea::edited, &area_, [this] { NotifyChange(); }))
{
}

TextAreaLineList::~TextAreaLineList()
{
    QObject::disconnect(edits_);
}

std::size_t TextAreaLineList::StoredLines() const
{
    return static_cast<std::size_t>(area_.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
}

bool TextAreaLineList::EndsWithLineBreak() const
{
    const long last = static_cast<long>(StoredLines()) - 1;
    return area_.SendScintilla(QsciScintillaBase::SCI_LINELENGTH, static_cast<unsigned long>(last)) == 0;
}

std::size_t TextAreaLineList::Count() const
{
    return EndsWithLineBreak() ? StoredLines() - 1 : StoredLines();
}

std::string TextAreaLineList::Get(std::size_t index) const
{
    if (index >= StoredLines())
        return {};
    const auto line = static_cast<unsigned long>(index);
    const long length = area_.SendScintilla(QsciScintillaBase::SCI_LINELENGTH, line);
    std::string utf8(static_cast<std::size_t>(length) + 1, '\0');
    area_.SendScintilla(QsciScintillaBase::SCI_GETLINE, std::uintptr_t{line}, utf8.data());
    utf8.resize(static_cast<std::size_t>(length));
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r'))
        utf8.pop_back();
    std::string bytes = Utf8ToCp1252(utf8);
    if (bytes.size() > kMaxLineLength)
        bytes.resize(kMaxLineLength);
    return bytes;
}

// Refuses, before anything changes, a text of `bytes` bytes of UTF-8 beside
// the `holding` bytes the area keeps.
void TextAreaLineList::MakeRoom(std::size_t holding, std::size_t bytes) const
{
    if (bytes > capacity_ || holding > capacity_ - bytes)
        throw EInvalidOperation(kTextTooLargeMessage);
}

std::size_t TextAreaLineList::Add(std::string_view line)
{
    const std::size_t before = Count();
    const std::string utf8 = Cp1252ToUtf8(line);
    MakeRoom(Utf8Length(), utf8.size() + kLineBreak.size());
    Append(EndsWithLineBreak() ? utf8 + "\r\n" : "\r\n" + utf8);
    NotifyChange();
    return before;
}

void TextAreaLineList::AddLines(std::string_view lines)
{
    if (lines.empty())
        return;
    // Like Add: after a text without a final break, the first line goes after
    // a break of its own, and the last line's break is left off.
    const bool afterBreak = EndsWithLineBreak();
    const std::string_view lead = afterBreak ? std::string_view() : kLineBreak;
    const std::string_view added = afterBreak ? lines : lines.substr(0, lines.size() - kLineBreak.size());
    const std::size_t holding = Utf8Length();
    const std::size_t bytes = lead.size() + Utf8Size(added);
    MakeRoom(holding, bytes);
    // Filled in pieces into room made at once, as SetText fills the area: a
    // route text is plain ASCII and goes in as it stands, without a copy of
    // the whole text in UTF-8.
    area_.ChangeItself([&] {
        area_.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(holding + bytes + 1));
        AppendPiece(lead);
        Cp1252ToUtf8(added, [this](std::string_view piece) { AppendPiece(piece); });
        MoveCaretToEnd();
    });
    NotifyChange();
}

void TextAreaLineList::Clear()
{
    area_.ChangeItself([this] { area_.SendScintilla(QsciScintillaBase::SCI_CLEARALL); });
}

void TextAreaLineList::SetText(std::string_view text)
{
    // Lists mostly arrive with CR LF throughout: those are taken as they are.
    const bool asItIs = IsNormalised(text);
    const std::string changed = asItIs ? std::string() : NormaliseLineBreaks(text);
    const std::string_view normalised = asItIs ? text : std::string_view(changed);
    if (normalised == GetText())
        return;
    {
        const NoRedraw noRedraw(area_);
        // What SETTEXT would take: the text up to its first NUL.
        const std::string_view kept = normalised.substr(0, normalised.find('\0'));
        const std::size_t bytes = Utf8Size(kept);
        MakeRoom(0, bytes);
        // Emptied as SETTEXT empties it, caret and view at the start, then
        // filled in pieces without a copy of the whole text in UTF-8: a list
        // is plain ASCII but for a few characters, mostly in its header. The
        // room is made at once, so the pieces go in without a move.
        area_.ChangeItself([&] {
            area_.SendScintilla(QsciScintillaBase::SCI_SETTEXT, std::uintptr_t{0}, "");
            area_.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(bytes + 1));
            Cp1252ToUtf8(kept, [this](std::string_view piece) { AppendPiece(piece); });
        });
    }
    NotifyChange();
}

void TextAreaLineList::ShowUtf8(std::string_view utf8)
{
    const std::string_view kept = utf8.substr(0, utf8.find('\0'));
    MakeRoom(0, kept.size());
    {
        const NoRedraw noRedraw(area_);
        area_.ChangeItself([&] {
            area_.SendScintilla(QsciScintillaBase::SCI_SETTEXT, std::uintptr_t{0}, "");
            area_.SendScintilla(
                QsciScintillaBase::SCI_APPENDTEXT, static_cast<std::uintptr_t>(kept.size()), kept.data());
        });
    }
    NotifyChange();
}

std::size_t TextAreaLineList::Utf8Length() const
{
    return static_cast<std::size_t>(area_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

// Scintilla closes the gap in its text and lends it, until the next change.
std::string_view TextAreaLineList::Utf8View() const
{
    const auto* const text =
        static_cast<const char*>(area_.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return {text, Utf8Length()};
}

std::string TextAreaLineList::GetText() const
{
    // Typed and pasted breaks are CR LF already; whatever else got in is made so.
    std::string text = Utf8ToCp1252(Utf8View());
    return IsNormalised(text) ? text : NormaliseLineBreaks(text);
}

// A text that is its own Windows-1252 with CR LF breaks throughout, as route
// text mostly is, is lent as the area holds it: saving it makes no copy.
std::string_view TextAreaLineList::TextView(std::string& buffer) const
{
    const std::string_view utf8 = Utf8View();
    if (IsPlainAscii(utf8) && IsNormalised(utf8))
        return utf8;
    buffer = GetText();
    return buffer;
}

// A text in the form the list keeps it is read through the area's own
// bytes: its runs of plain ASCII are lent, the rest converted in pieces.
void TextAreaLineList::TextInPieces(const std::function<void(std::string_view)>& take) const
{
    const std::string_view utf8 = Utf8View();
    if (!IsNormalised(utf8)) {
        std::string buffer;
        take(TextView(buffer));
        return;
    }
    Utf8ToCp1252(utf8, take);
}

// Inserts at the end, the caret after it; the area's undo does not take it
// back, as a list changed by the program is no edit of the user's.
void TextAreaLineList::Append(std::string_view utf8)
{
    area_.ChangeItself([&] {
        AppendPiece(utf8);
        MoveCaretToEnd();
    });
}

// Inside a change of the area's own (ChangeItself).
void TextAreaLineList::AppendPiece(std::string_view utf8)
{
    if (!utf8.empty())
        area_.SendScintilla(
            QsciScintillaBase::SCI_APPENDTEXT, static_cast<std::uintptr_t>(utf8.size()), utf8.data());
}

void TextAreaLineList::MoveCaretToEnd()
{
    area_.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                        static_cast<unsigned long>(area_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)));
}

} // namespace kerbo::ui
