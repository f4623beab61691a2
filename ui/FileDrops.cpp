#include "ui/FileDrops.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace kerbo::ui {

QString OpenableFile(const QMimeData& data)
{
    if (!data.hasUrls())
        return {};
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && !QFileInfo(path).isDir())
            return path;
    }
    return {};
}

namespace {

// Opening reads the file and leaves it where it is. Never a move: the
// program the file comes from would delete it once the drop succeeded.
Qt::DropAction ReadingAction(Qt::DropActions offered)
{
    if (offered & Qt::CopyAction)
        return Qt::CopyAction;
    if (offered & Qt::LinkAction)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

bool IsDrag(QEvent::Type type)
{
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

} // namespace

FileDrops::FileDrops(QWidget& window, std::function<void(const QString&)> open)
    : QObject(&window),
      window_(window),
      open_(std::move(open))
{
    window_.setAcceptDrops(true);
    window_.installEventFilter(this);
}

void FileDrops::Watch(QWidget& widget)
{
    widget.installEventFilter(this);
}

bool FileDrops::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsDrag(event->type()))
        return false;
    // A drag enter is a drag move too.
    auto& drag = *static_cast<QDropEvent*>(event);
    const Qt::DropAction action = ReadingAction(drag.possibleActions());
    const QString file = action == Qt::IgnoreAction ? QString() : OpenableFile(*drag.mimeData());
    // Text alone is the text area's to take; the rest of the window takes
    // none. A text area would take every drag of addresses, folders
    // included, and drop nothing.
    if (file.isEmpty()) {
        if (watched != &window_ && !drag.mimeData()->hasUrls())
            return false;
        drag.ignore();
        return true;
    }
    drag.setDropAction(action);
    drag.accept();
    if (event->type() == QEvent::Drop)
        QMetaObject::invokeMethod(
            this, [this, file] { open_(file); }, Qt::QueuedConnection);
    return true;
}

} // namespace kerbo::ui
