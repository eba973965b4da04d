#pragma once

#include <QWidget>

class QLabel;

namespace pelorin {

// A centred symbol, title and description that stand in for content that is not there.
class EmptyStateView final : public QWidget {
    Q_OBJECT

public:
    EmptyStateView(const QString& symbol, const QString& title, const QString& description,
                   QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& description);
    QLabel* title() const { return title_; }
    QLabel* description() const { return description_; }

private:
    QLabel* title_;
    QLabel* description_;
};

} // namespace pelorin
