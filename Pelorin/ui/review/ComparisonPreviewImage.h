#pragma once

#include <QImage>
#include <QWidget>

namespace pelorin {

// A difference picture fitted to the widget with its aspect ratio kept, each image pixel drawn as
// a block without interpolation, so that a single changed pixel stays sharp and magenta.
class ComparisonPreviewImage final : public QWidget {
    Q_OBJECT

public:
    explicit ComparisonPreviewImage(QWidget* parent = nullptr);

    // Shows `image`; a null image shows nothing.
    void setImage(QImage image);
    const QImage& image() const { return image_; }
    // Where the picture is drawn, in widget coordinates; empty without one.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

} // namespace pelorin
