#pragma once

#include <QVBoxLayout>

#include <array>
#include <cstddef>

namespace pelorin {

// A vertical layout that remembers its height, and its least height, at the last few widths it
// was asked about, until something in it changes. A layout asks each widget it holds for those
// heights on every pass, at several widths, and a column passes the question on to everything
// it holds: in a long list of such columns one pass would otherwise go through every widget of
// the list, however little changed.
class MeasuredColumn final : public QVBoxLayout {
    Q_OBJECT

public:
    using QVBoxLayout::QVBoxLayout;

    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override;
    void invalidate() override;

private:
    struct Measure {
        int width = -1;
        int height = 0;
        int least = 0;
    };

    const Measure& measure(int width) const;

    mutable std::array<Measure, 4> measures_{};
    mutable std::size_t next_ = 0;
};

} // namespace pelorin
