#pragma once
// Test helper: waits for a condition while the event loop runs.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <functional>

// Lets events run until done() holds; false when the bound ran out first.
inline bool WaitFor(const std::function<bool()> &done, int boundMs = 60000)
{
    const QDeadlineTimer deadline(boundMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}
