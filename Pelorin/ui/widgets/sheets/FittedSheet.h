#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <optional>

class QDialog;
class QScrollArea;
class QWidget;

namespace pelorin {

// Sizes a sheet to its content and grows its host window to hold it. The content is laid out at
// exactly `wanted` inside a scroll area no larger than the screen allows; when the sheet shows,
// the host window grows (within the screen) and, when the sheet closes, returns to the frame it
// had, unless the user resized it meanwhile or this sheet opened on top of another one.
class FittedSheet final : public QObject {
    Q_OBJECT

public:
    // The window that carries `sheet`: the first ancestor window that is not itself a sheet.
    static QWidget* hostOf(const QWidget& sheet);

    FittedSheet(QDialog& sheet, QWidget* content, QSize wanted);

    QSize wanted() const { return wanted_; }
    // A sheet whose size follows its content asks for its new size; the host grows again when it
    // is smaller than that.
    void setWanted(QSize wanted);
    bool nested() const { return nested_; }
    // The frame the host returns to when the sheet closes; nothing when it stays.
    std::optional<QRect> restoreFrame() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void grow();
    void restore();
    void fit();

    QDialog& sheet_;
    QWidget* content_;
    QScrollArea* scroll_;
    QSize wanted_;
    QPointer<QWidget> host_;
    std::optional<QRect> opened_;
    bool nested_ = false;
    std::optional<QRect> restore_;
    bool resized_ = false;
    bool growing_ = false;
};

} // namespace pelorin
