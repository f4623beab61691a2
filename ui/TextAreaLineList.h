#pragma once

#include "conversion/LineList.h"

#include <QObject>

class QPlainTextEdit;

namespace kerbo::ui {

// The line view of a text area. Each block of the area's document is one
// stored line, so Count and Get need no copy of the whole text; the bytes
// cross over as Windows-1252 with CR LF breaks.
//
// Changes made through this list notify exactly once; so does every edit of
// the user (typing, deleting, cutting, pasting, undoing).
class TextAreaLineList final : public QObject, public LineList {
    Q_OBJECT

public:
    explicit TextAreaLineList(QPlainTextEdit& area);

    std::size_t Count() const override;
    std::string Get(std::size_t index) const override;
    std::size_t Add(std::string_view line) override;
    void Clear() override;
    void SetText(std::string_view text) override;
    std::string GetText() const override;

    // Appends `lines`, each followed by CR LF, as one change: what that many
    // calls of Add leave, with one notification instead of one per line.
    void AddLines(std::string_view lines);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Append(const QString& text);

    QPlainTextEdit& area_;
    bool changingItself_ = false;
};

} // namespace kerbo::ui
