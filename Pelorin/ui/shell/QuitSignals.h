#pragma once

#include <QObject>

class QSocketNotifier;

namespace pelorin {

// Turns SIGTERM and SIGINT into a signal on the GUI thread, so that a session ending or a Ctrl+C
// in the terminal takes the application's quit path (and its last save) rather than killing the
// process. The handler only writes the signal's number into a pipe; a notifier on the pipe's other
// end announces it. One at a time per process; the default handlers come back when it goes away.
class QuitSignals final : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

signals:
    void received(int signalNumber);

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace pelorin
