#pragma once

#include <QFont>
#include <QWidget>

namespace pelorin {

// The product name set in the brand font, its last letter drawn as three bars; compact shows
// only the first letter and the bars. Screen readers always hear the full name.
class Wordmark final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* productName = "Pelorin";

    Wordmark(qreal size, bool compact, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The letters drawn before the bars.
    QString letters() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal unit() const;
    qreal barsWidth() const;

    qreal size_;
    bool compact_;
    QFont font_;
};

} // namespace pelorin
