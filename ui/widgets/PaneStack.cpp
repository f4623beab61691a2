#include "ui/widgets/PaneStack.h"

#include <QResizeEvent>

#include <algorithm>
#include <functional>
#include <utility>

namespace kerbo::ui {

namespace {

// Lays its children out by hand whenever the scroll area resizes it.
class StackClient final : public QWidget {
public:
    explicit StackClient(std::function<void()> arrange) : arrange_(std::move(arrange)) {}

protected:
    void resizeEvent(QResizeEvent*) override { arrange_(); }

private:
    std::function<void()> arrange_;
};

} // namespace

PaneStack::PaneStack(QWidget* parent) : QScrollArea(parent), client_(new StackClient([this] { Arrange(); }))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setWidget(client_);
}

void PaneStack::SetParts(QWidget* upper, QWidget* bar, QWidget* lower)
{
    upper_ = upper;
    bar_ = bar;
    lower_ = lower;
    SetUpperHeight(upper_->height());
}

int PaneStack::MaxUpperHeight() const
{
    return viewport()->height() - kBarHeight - kMinPaneHeight;
}

void PaneStack::SetUpperHeight(int height)
{
    upperHeight_ = std::max(0, height);
    // The scroll area keeps the client at least this high; lower than the
    // viewport, it shows the scroll bar.
    client_->setMinimumHeight(upperHeight_ + kBarHeight);
    client_->resize(viewport()->width(), std::max(viewport()->height(), upperHeight_ + kBarHeight));
    Arrange();
}

void PaneStack::Arrange()
{
    if (upper_ == nullptr)
        return;
    const int width = client_->width();
    upper_->setGeometry(0, 0, width, upperHeight_);
    bar_->setGeometry(0, upperHeight_, width, kBarHeight);
    const int lowerTop = upperHeight_ + kBarHeight;
    lower_->setGeometry(0, lowerTop, width, std::max(0, client_->height() - lowerTop));
}

} // namespace kerbo::ui
