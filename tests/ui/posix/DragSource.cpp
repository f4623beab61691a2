// A drag as a file manager starts it, for the real-drag test: a small
// window at the top left of the screen; a press of the left button on it
// drags the files named on the command line (their addresses, and their
// paths as text) with copy, move and link offered. When the drag ends it
// prints the action the target chose ("copy", "move", "link" or
// "ignore"); it stays a while longer, as a file manager does, so that the
// target can still fetch what was dropped.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class DragSource final : public QWidget {
public:
    explicit DragSource(QStringList paths) : paths_(std::move(paths)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto* files = new QMimeData;
        QList<QUrl> urls;
        for (const QString& path : paths_)
            urls.push_back(QUrl::fromLocalFile(path));
        files->setUrls(urls);
        files->setText(paths_.join(u'\n'));
        auto* drag = new QDrag(this);
        drag->setMimeData(files);
        const Qt::DropAction chosen =
            drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        const char* name = chosen == Qt::CopyAction   ? "copy"
                           : chosen == Qt::MoveAction ? "move"
                           : chosen == Qt::LinkAction ? "link"
                                                      : "ignore";
        std::printf("%s\n", name);
        std::fflush(stdout);
        QTimer::singleShot(10000, qApp, &QApplication::quit);
    }

private:
    QStringList paths_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    DragSource source(QApplication::arguments().mid(1));
    source.setWindowTitle(QStringLiteral("Ziehquelle"));
    source.setGeometry(0, 0, 100, 100);
    source.show();
    return QApplication::exec();
}
