#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

namespace kerbo::ui {

// The file a drag brings that the window opens: the first of its local
// files that is no folder; empty when it brings none (text, a folder, a
// link to the web).
QString OpenableFile(const QMimeData& data);

// Makes a window take files dropped anywhere on it. A drag that brings a
// file it can open shows "copy" and, dropped, hands the file to `open`. A
// drag of text alone is left to the widget under it: a text area takes it
// in. Any other drag (folders, addresses on the web) the whole window
// refuses.
//
// `open` runs once the drop has returned, from the event loop: the program
// that the file comes from waits for the drop's answer, and would wait as
// long as the load, or an error box, takes.
class FileDrops final : public QObject {
public:
    FileDrops(QWidget& window, std::function<void(const QString&)> open);

    // `widget` takes drops of its own (a text area's viewport): a file
    // dropped on it opens too.
    void Watch(QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    std::function<void(const QString&)> open_;
};

} // namespace kerbo::ui
