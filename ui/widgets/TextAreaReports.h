#pragma once

#include <QString>

#include <functional>

class QAccessibleEvent;
class QsciScintillaBase;

namespace kerbo::ui {

class TextOffsets;

// What a text area tells assistive technology of its changes, caret and
// selection, while one listens. A change goes out as a removal or an
// insertion at its place; its text is a window of at most
// kWindowCharacters around the caret, so that replacing ten million lines
// costs a reader no more than typing one character.
class TextAreaReports {
public:
    static constexpr int kWindowCharacters = 4096;

    TextAreaReports(QsciScintillaBase& area, const TextOffsets& offsets);

    // While set, every report goes to `listener` instead of the platform's
    // accessibility, as if assistive technology were listening; an empty
    // one puts the platform back. For tests, where no bridge runs.
    using Listener = std::function<void(QAccessibleEvent&)>;
    static void ListenInstead(Listener listener);

    // Scintilla is about to remove or insert `length` bytes at `position`.
    void Removing(long position, long length);
    void Inserting(long position, long length);
    // Everything changed so far is done: reports an insertion still
    // pending, then a moved caret or a changed selection.
    void Settle();

private:
    static bool Listening();
    static void Send(QAccessibleEvent& event);
    void ReportInsertion();
    QString TextBetween(int start, int end) const;

    QsciScintillaBase& area_;
    const TextOffsets& offsets_;
    bool inserting_ = false;
    long insertedAt_ = 0;
    long insertedLength_ = 0;
    int caret_ = -1;
    int selectionStart_ = -1;
    int selectionEnd_ = -1;
};

} // namespace kerbo::ui
