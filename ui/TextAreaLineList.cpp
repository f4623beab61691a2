#include "ui/TextAreaLineList.h"

#include "conversion/LineBreaks.h"
#include "ui/Cp1252.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kerbo::ui {

namespace {

// Runs `change` with the area's own notification held back.
class SelfChange {
public:
    explicit SelfChange(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~SelfChange() { flag_ = previous_; }
    SelfChange(const SelfChange&) = delete;
    SelfChange& operator=(const SelfChange&) = delete;

private:
    bool& flag_;
    bool previous_;
};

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

bool LastBlockIsEmpty(const QTextDocument& document)
{
    return document.lastBlock().length() == 1; // just its end-of-block mark
}

} // namespace

TextAreaLineList::TextAreaLineList(QPlainTextEdit& area) : QObject(&area), area_(area)
{
    connect(&area_, &QPlainTextEdit::textChanged, this, [this] {
        if (!changingItself_)
            NotifyChange();
    });
    // Shift+Enter would put a line separator inside a block: a break the
    // user sees that no line count knows. It breaks the line like Enter.
    area_.installEventFilter(this);
}

std::size_t TextAreaLineList::Count() const
{
    const QTextDocument& document = *area_.document();
    const auto stored = static_cast<std::size_t>(document.blockCount());
    return LastBlockIsEmpty(document) ? stored - 1 : stored;
}

std::string TextAreaLineList::Get(std::size_t index) const
{
    const QTextDocument& document = *area_.document();
    if (index >= static_cast<std::size_t>(document.blockCount()))
        return {};
    const QString line = document.findBlockByNumber(static_cast<int>(index)).text();
    return EncodeCp1252(QStringView(line).left(static_cast<qsizetype>(kMaxLineLength)));
}

std::size_t TextAreaLineList::Add(std::string_view line)
{
    const std::size_t before = Count();
    const QString text = DecodeCp1252(line);
    Append(LastBlockIsEmpty(*area_.document()) ? text + u'\n' : u'\n' + text);
    NotifyChange();
    return before;
}

void TextAreaLineList::AddLines(std::string_view lines)
{
    if (lines.empty())
        return;
    QString text = DecodeCp1252(lines);
    if (!LastBlockIsEmpty(*area_.document())) {
        // Like Add: the first line goes after a break of its own.
        text.prepend(u'\n');
        text.chop(1);
    }
    Append(text);
    NotifyChange();
}

void TextAreaLineList::Clear()
{
    const SelfChange self(changingItself_);
    area_.clear();
}

void TextAreaLineList::SetText(std::string_view text)
{
    const std::string normalised = NormaliseLineBreaks(text);
    if (normalised == GetText())
        return;
    {
        const SelfChange self(changingItself_);
        const NoRedraw noRedraw(area_);
        area_.setPlainText(DecodeCp1252(normalised));
    }
    NotifyChange();
}

std::string TextAreaLineList::GetText() const
{
    // The raw text keeps what the plain text would change (no-break spaces).
    return EncodeCp1252(area_.document()->toRawText());
}

// Inserts at the end, the caret after it; the area's undo does not take it
// back, as a list changed by the program is no edit of the user's.
void TextAreaLineList::Append(const QString& text)
{
    const SelfChange self(changingItself_);
    QTextDocument& document = *area_.document();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    document.setUndoRedoEnabled(true);
    area_.setTextCursor(cursor);
}

bool TextAreaLineList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &area_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & Qt::ShiftModifier)) {
            QKeyEvent plain(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ShiftModifier, key->text());
            QCoreApplication::sendEvent(&area_, &plain);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kerbo::ui
