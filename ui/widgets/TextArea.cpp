#include "ui/widgets/TextArea.h"

#include "conversion/Cp1252.h"
#include "conversion/LineBreaks.h"
#include "ui/widgets/EditControlKeys.h"
#include "ui/widgets/KeyText.h"
#include "ui/widgets/TextAreaAccessible.h"
#include "ui/widgets/UnstyledDocument.h"

#include <Qsci/qscicommandset.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace kerbo::ui {

TextArea::TextArea(const QString& name, QWidget* parent) : QsciScintilla(parent)
{
    TextAreaAccessible::Install();
    setObjectName(name);
    // One style for all the text: no style byte beside each byte of it.
    UseUnstyledDocument(*this);
    setUtf8(true);
    setEolMode(QsciScintilla::EolWindows);
    setWrapMode(QsciScintilla::WrapNone);
    setMarginWidth(0, 0);
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    // No area shows annotations: hidden, no insertion asks each of its lines
    // for one.
    setAnnotationDisplay(QsciScintilla::AnnotationHidden);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SendScintilla(SCI_SETHSCROLLBAR, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    // The sunken two-pixel border of the system's edit control.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    KeepEditControlKeys(*this);
    // Told before each change, never after: QScintilla would turn every
    // inserted or removed text into a string and count its characters from
    // the start of the text, and hand it whole to assistive technology.
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE));
    connect(this,
            &QsciScintillaBase::SCN_MODIFIED,
            this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                Modified(position, type, length);
            });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { reports_.Settle(); });
}

// Scintilla sizes its fonts in points; the layout gives pixels at 96 dots
// per inch.
void TextArea::SetTextFont(const QFont& font)
{
    QWidget::setFont(font);
    const QByteArray family = font.family().toUtf8();
    SendScintilla(SCI_STYLESETFONT, STYLE_DEFAULT, family.constData());
    SendScintilla(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, static_cast<long>(font.pixelSize() * 7200 / 96));
    SendScintilla(SCI_STYLECLEARALL);
    // Lists put a tab between lat and lon. A tab stop beyond the widest
    // typical value (sign, three digits, seven decimals) lines up the lon
    // column of every line; Scintilla counts tab widths in spaces.
    const long widest = SendScintilla(SCI_TEXTWIDTH, STYLE_DEFAULT, "-180,1234567");
    const long space = std::max(1L, SendScintilla(SCI_TEXTWIDTH, STYLE_DEFAULT, " "));
    SendScintilla(SCI_SETTABWIDTH, static_cast<unsigned long>(widest / space + 2));
}

namespace {

// While the program changes an area itself, the change reports no edit and
// the area's undo collects nothing. Afterwards nothing from before it can be
// undone either: an older step would be taken back into a text that is no
// longer there.
class ProgramsOwnChange {
public:
    ProgramsOwnChange(QsciScintilla& area, bool& changingItself)
        : area_(area),
          changingItself_(changingItself),
          wasChangingItself_(changingItself),
          wasCollecting_(area.SendScintilla(QsciScintillaBase::SCI_GETUNDOCOLLECTION) != 0)
    {
        changingItself_ = true;
        area_.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    }
    ~ProgramsOwnChange()
    {
        area_.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        area_.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, wasCollecting_ ? 1UL : 0UL);
        changingItself_ = wasChangingItself_;
    }
    ProgramsOwnChange(const ProgramsOwnChange&) = delete;
    ProgramsOwnChange& operator=(const ProgramsOwnChange&) = delete;

private:
    QsciScintilla& area_;
    bool& changingItself_;
    const bool wasChangingItself_;
    const bool wasCollecting_;
};

} // namespace

void TextArea::ChangeItself(const std::function<void()>& change)
{
    {
        const ProgramsOwnChange own(*this, changingItself_);
        change();
    }
    reports_.Settle();
}

namespace {

// A text area shows what Save will write: a character that Windows-1252
// cannot hold is "?" from the moment it comes in.
QByteArray AsSaved(const QByteArray& utf8)
{
    const std::string saved =
        Cp1252ToUtf8(Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
    return QByteArray(saved.data(), static_cast<qsizetype>(saved.size()));
}

// Typed and composed text is short; only what goes beyond ASCII can change,
// and control characters (a NUL among them) are Scintilla's to refuse.
QString AsSaved(const QString& text)
{
    const bool beyondAscii =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7F; });
    return beyondAscii ? QString::fromUtf8(AsSaved(text.toUtf8())) : text;
}

} // namespace

// Pasted and dropped text comes through here.
QByteArray TextArea::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    return AsSaved(QsciScintilla::fromMimeData(source, rectangular));
}

void TextArea::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = AsSaved(event->commitString());
    if (commit == event->commitString()) {
        QsciScintilla::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent saved(event->preeditString(), event->attributes());
    saved.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QsciScintilla::inputMethodEvent(&saved);
    event->setAccepted(saved.isAccepted());
}

// Scintilla tells of each step before it takes it; the edit is complete
// when the event or slot that made it returns.
void TextArea::Modified(long position, int type, long length)
{
    if (type & SC_MOD_BEFOREDELETE)
        reports_.Removing(position, length);
    else if (type & SC_MOD_BEFOREINSERT)
        reports_.Inserting(position, length);
    else
        return;
    // What was reported was the text before the change: only now are the
    // counts beyond its place out of date.
    offsets_.Changing(position);
    if (!changingItself_)
        pending_ = true;
}

void TextArea::AsOneEdit(const std::function<void()>& edit)
{
    ++editDepth_;
    edit();
    if (--editDepth_ > 0)
        return;
    reports_.Settle();
    if (pending_) {
        pending_ = false;
        emit edited();
    }
}

void TextArea::ReplaceAsTyped(long start, long end, const QString& text)
{
    // What a user can type: no NUL, and breaks as Enter makes them.
    const QByteArray saved = AsSaved(text.left(text.indexOf(QChar(u'\0'))).toUtf8());
    const std::string utf8 =
        NormaliseLineBreaks(std::string_view(saved.constData(), static_cast<std::size_t>(saved.size())));
    AsOneEdit([&] {
        SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
        // A text buffer goes with a uintptr_t length: the one overload for
        // text on every platform (on Windows unsigned long is 32 bits wide).
        SendScintilla(SCI_REPLACETARGET, static_cast<std::uintptr_t>(utf8.size()), utf8.data());
    });
}

bool TextArea::event(QEvent* event)
{
    // A key Qt has no name for is no shortcut. Wine reports the AltGr key of
    // a German keyboard so (VK_OEM_8); offered to the window's shortcuts, it
    // began one, and the character typed with AltGr was taken as its rest.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == 0 || key == Qt::Key_unknown) {
            event->accept();
            return true;
        }
    }
    bool handled = false;
    AsOneEdit([&] { handled = QsciScintilla::event(event); });
    if (event->type() == QEvent::Paint)
        PaintBorder();
    return handled;
}

// The sunken border of the system's edit control: dark over shadow above
// and left, light over midlight below and right, one pixel each. Qt draws
// it in lines of one device pixel, which at a scale of 2 left a band of the
// window's colour between the two and the field; drawn as filled bands it
// scales as one border. The inner band above and left reaches under the
// field, so that no part pixel stays between them at a scale like 1.25.
void TextArea::PaintBorder()
{
    if (frameWidth() != 2)
        return;
    QPainter painter(this);
    const QPalette& colours = palette();
    const int w = width();
    const int h = height();
    painter.fillRect(QRect(0, 0, w - 1, 1), colours.dark());
    painter.fillRect(QRect(0, 0, 1, h - 1), colours.dark());
    painter.fillRect(QRect(0, h - 1, w, 1), colours.light());
    painter.fillRect(QRect(w - 1, 0, 1, h), colours.light());
    painter.fillRect(QRect(1, 1, w - 3, 2), colours.shadow());
    painter.fillRect(QRect(1, 1, 2, h - 3), colours.shadow());
    painter.fillRect(QRect(1, h - 2, w - 2, 1), colours.midlight());
    painter.fillRect(QRect(w - 2, 1, 1, h - 2), colours.midlight());
}

void TextArea::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Tab and Shift+Tab move the focus, as between the window's other
    // controls; Scintilla would take them as text. With Ctrl or Alt held
    // they do neither.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
            QWidget::focusNextPrevChild(key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        return;
    }
    // Shift+F10 is the Menu key of keyboards without one.
    if (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        const QPoint caret = inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        const QPoint global = viewport()->mapToGlobal(caret);
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, mapFromGlobal(global), global, modifiers);
        QCoreApplication::sendEvent(this, &menu);
        return;
    }
    // By word only where nothing is selected: a selection goes as with
    // Delete and Backspace.
    if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && modifiers == Qt::ControlModifier &&
        hasSelectedText()) {
        removeSelectedText();
        return;
    }
    // A key held with Ctrl or with Alt alone is a command, or nothing: a
    // menu's key on the system's edit control, never a character. Ctrl and
    // Alt together are AltGr on Windows: they type what the system typed,
    // never a text made from the key.
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    if ((ctrl != alt || (ctrl && IsTextMadeFromTheKey(*event))) && !event->text().isEmpty()) {
        if (standardCommands()->boundTo(key | static_cast<int>(modifiers)) == nullptr) {
            event->ignore();
            return;
        }
    }
    // Up and down go from the caret's own column wherever the caret was put
    // since the last of them (by the program, the mouse, a screen reader);
    // Scintilla would take the column that move left behind.
    const bool vertical =
        (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) &&
        !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
    if (vertical && SendScintilla(SCI_GETCURRENTPOS) != verticalCaret_)
        SendScintilla(SCI_CHOOSECARETX);
    const QString typed = AsSaved(event->text());
    if (typed == event->text()) {
        QsciScintilla::keyPressEvent(event);
    } else {
        QKeyEvent saved(event->type(),
                        key,
                        event->modifiers(),
                        event->nativeScanCode(),
                        event->nativeVirtualKey(),
                        event->nativeModifiers(),
                        typed,
                        event->isAutoRepeat(),
                        static_cast<quint16>(event->count()));
        QsciScintilla::keyPressEvent(&saved);
        event->setAccepted(saved.isAccepted());
    }
    verticalCaret_ = vertical ? SendScintilla(SCI_GETCURRENTPOS) : -1;
}

// From the keyboard the menu opens where Qt puts it (at the caret) and the
// selection stays: Scintilla would empty a selection the caret's place does
// not lie in, and the menu's "Kopieren" would have nothing to copy.
void TextArea::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Keyboard) {
        QsciScintilla::contextMenuEvent(event);
        return;
    }
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// A drop reaches the area through its viewport, past event(): dropped text
// is an edit like a pasted one.
void TextArea::dropEvent(QDropEvent* event)
{
    AsOneEdit([&] { QsciScintilla::dropEvent(event); });
}

void TextArea::cut()
{
    AsOneEdit([this] { QsciScintilla::cut(); });
}

void TextArea::paste()
{
    AsOneEdit([this] { QsciScintilla::paste(); });
}

void TextArea::clear()
{
    AsOneEdit([this] { QsciScintilla::clear(); });
}

void TextArea::undo()
{
    AsOneEdit([this] { QsciScintilla::undo(); });
}

void TextArea::redo()
{
    AsOneEdit([this] { QsciScintilla::redo(); });
}

void TextArea::removeSelectedText()
{
    AsOneEdit([this] { QsciScintilla::removeSelectedText(); });
}

// The system's edit control has no zoom: with Ctrl the wheel scrolls as
// without it.
void TextArea::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QsciScintilla::wheelEvent(event);
        return;
    }
    QWheelEvent plain(event->position(),
                      event->globalPosition(),
                      event->pixelDelta(),
                      event->angleDelta(),
                      event->buttons(),
                      event->modifiers() & ~Qt::ControlModifier,
                      event->phase(),
                      event->inverted(),
                      event->source());
    QsciScintilla::wheelEvent(&plain);
    event->setAccepted(plain.isAccepted());
}

} // namespace kerbo::ui
