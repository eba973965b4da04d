#pragma once

#include <QWidget>

class QLabel;

namespace pelorin {

// A short status, with its symbol unless `symbol` is empty, on a soft capsule.
class StatusPill final : public QWidget {
    Q_OBJECT

public:
    StatusPill(const QString& text, const QString& symbol, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void recolour();

    QLabel* text_;
};

} // namespace pelorin
