#pragma once

#include <QLabel>
#include <QString>

namespace pelorin {

// Speaks a status or error text to the screen reader.
class Announcer {
public:
    virtual ~Announcer() = default;
    virtual void announce(const QString& message) = 0;
};

// Announces through a status label: its text becomes the message, and the accessibility
// layer hears a name change and an alert from it (Qt has no announcement event of its own).
class AccessibleAnnouncer final : public Announcer {
public:
    explicit AccessibleAnnouncer(QLabel& status) : status_(status) {}
    void announce(const QString& message) override;

private:
    QLabel& status_;
};

// A text that is announced when it is first shown and whenever it changes; an empty text is
// announced as it is.
class AnnouncingLabel final : public QLabel {
    Q_OBJECT

public:
    explicit AnnouncingLabel(Announcer& announcer, QWidget* parent = nullptr)
        : QLabel(parent), announcer_(announcer) {}
    // A sheet's line for a sentence such as a refused save's: named `name`, plain text that
    // wraps and can be selected and copied.
    static AnnouncingLabel* sentence(Announcer& announcer, QWidget* parent, const QString& name);

    void setMessage(const QString& message);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Announcer& announcer_;
    bool shown_ = false;
};

} // namespace pelorin
