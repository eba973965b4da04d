#pragma once

#include <QPlainTextEdit>

namespace pelorin {

// A one-paragraph text field that wraps and grows from one (or `setMinimumLines`) to
// `maximumLines` lines as its text needs, then scrolls. Return is left to the window and pasted
// line breaks become spaces, so the value never holds a line break; Tab moves the focus on.
class GrowingTextField final : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit GrowingTextField(int maximumLines, QWidget* parent = nullptr);

    // The field is never shorter than `lines` lines (at most `maximumLines`).
    void setMinimumLines(int lines);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The height of `lines` lines with the frame and margins.
    int heightFor(int lines) const;
    void fitHeight();

    int minimumLines_ = 1;
    int maximumLines_;
};

} // namespace pelorin
