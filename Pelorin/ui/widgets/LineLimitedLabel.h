#pragma once

#include <QLabel>

namespace pelorin {

// A plain-text value wrapped by its width over at most a few lines: a longer text ends in "…" on
// the last line instead of growing its panel. Its text and accessible name stay whole, so a
// screen reader reads all of it.
class LineLimitedLabel final : public QLabel {
    Q_OBJECT

public:
    LineLimitedLabel(int maximumLines, QWidget* parent);

    // The text as drawn at the label's present width.
    QString shownText() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString shownText(int width) const;

    int maximumLines_;
};

} // namespace pelorin
