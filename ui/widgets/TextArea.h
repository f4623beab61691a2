#pragma once

#include "ui/widgets/TextAreaReports.h"
#include "ui/widgets/TextOffsets.h"

#include <Qsci/qsciscintilla.h>

#include <functional>

namespace kerbo::ui {

// A text area of the main window: unwrapped, both scroll bars always shown,
// Tab moving the focus, empty, CR LF breaks. What the user types, pastes,
// drops or composes comes in as Windows-1252 will save it: a character it
// cannot hold becomes "?" at once.
//
// Scintilla reports each insertion and deletion on its own, so one edit can
// report twice (typing or pasting over a selection, undoing such a step).
// The area gathers them: `edited` comes exactly once for every edit of the
// user, after it is complete and before the edit's event returns. Every
// edit of the user comes through an event, one of the editing slots below
// or ReplaceAsTyped.
//
// Its keys are those of the system's multi-line edit control, and a key
// held with Ctrl or Alt alone types nothing (AltGr, Ctrl and Alt together
// on Windows, still does). Shift+F10 opens the context menu, as the Menu
// key does. Assistive technology sees it through TextAreaAccessible.
class TextArea final : public QsciScintilla {
    Q_OBJECT

public:
    TextArea(const QString& name, QWidget* parent);

    // The font of the text, sized in pixels.
    void SetTextFont(const QFont& font);

    // Runs `change` as the program's own change: it reports no edit, and
    // neither it nor anything before it can be undone.
    void ChangeItself(const std::function<void()>& change);

    // Replaces the bytes start...end by `text` as if the user had typed it:
    // one edit, undoable, Windows-1252 as Save writes it, CR LF breaks.
    void ReplaceAsTyped(long start, long end, const QString& text);

    const TextOffsets& Offsets() const { return offsets_; }

    void cut() override;
    void paste() override;
    void clear() override;
    void undo() override;
    void redo() override;
    void removeSelectedText() override;

signals:
    void edited();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

private:
    void Modified(long position, int type, long length);
    void PaintBorder();
    void AsOneEdit(const std::function<void()>& edit);

    TextOffsets offsets_{*this};
    TextAreaReports reports_{*this, offsets_};
    int editDepth_ = 0;
    bool pending_ = false;
    bool changingItself_ = false;
    // Where the last move up or down left the caret; -1 after any other key.
    long verticalCaret_ = -1;
};

} // namespace kerbo::ui
