#pragma once
// Acting on modal windows in UI tests: the actions under test open their
// windows with exec(), which returns only when the window is closed, so the
// test's work runs from a timer once the window is on top.

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <functional>

// Runs `act` on the next modal window of type W once it is on top, however it
// is opened. The poll belongs to `owner` and ends with it.
template <class W>
void WhenModalOpens(QObject *owner, std::function<void(W &)> act)
{
    auto *poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (auto *window = qobject_cast<W *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*window);
        }
    });
    poll->start(10);
}

// Triggers `action` and runs `work` on the modal window of type W it opens;
// `work` closes the window. The window seen, or nullptr when none opened.
template <typename W>
W *RunModal(QAction *action, const std::function<void(W &)> &work)
{
    W *seen = nullptr;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *window = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!window || seen)
            return;
        seen = window;
        poll.stop();
        work(*window);
    });
    poll.start();
    action->trigger();
    return seen;
}
