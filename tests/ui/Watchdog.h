#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace kerbo::ui::test {

// Closes a modal dialog or popup that stays open longer than its limit and
// fails the running test, naming what it closed. A check that fails while a
// dialog waits for an answer would otherwise leave the run waiting for ever.
// It looks only while an event loop runs, which every open dialog has.
class ModalWatchdog final {
public:
    static constexpr std::chrono::milliseconds kLimit{5000};

    ModalWatchdog();

    void SetLimit(std::chrono::milliseconds limit) { limit_ = limit; }
    // Closes whatever is still open now, failing the test for a dialog.
    void CloseLeftovers();

private:
    void Look();

    QTimer timer_;
    std::chrono::milliseconds limit_ = kLimit;
    QPointer<QWidget> seen_;
    QElapsedTimer since_;
};

} // namespace kerbo::ui::test
