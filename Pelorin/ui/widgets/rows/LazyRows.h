#pragma once

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class QScrollArea;

namespace pelorin {

// A column of rows of widgets, inside `scroll`, of which only the rows near the part on screen
// exist: a row is built when it comes within a screen of the view and let go when it lies two
// screens away, unless it holds the focus. Opening, redrawing or laying out a list of hundreds of
// rows then costs what a dozen rows cost, whatever their number. Rows are told apart by keys; a
// row whose key stays keeps its widget (and so the text and cursor of a field in it). A row not
// built takes the height it had when last built at this width, or else the mean height of the
// rows that were; the column's height is the sum, and the view scrolls by as much as the rows
// above it change in being measured. The built rows follow one another in the Tab order and
// among the column's children in the order of their keys, so Tab walks row after row (the scroll
// area scrolls to each control, which builds the rows after it).
class LazyRows final : public QWidget {
    Q_OBJECT

public:
    // Builds the widget of the row at `index`, a child of the column, up to date.
    using Build = std::function<QWidget*(std::size_t index)>;
    // The row of `key` is let go: its widget is deleted once this returns.
    using Release = std::function<void(const std::string& key)>;

    LazyRows(QScrollArea& scroll, Build build, Release release, QWidget* parent);

    // The rows, by their keys in their order. Rows of keys that went are let go (even with the
    // focus, as their item has gone), rows of keys that stay are kept, and the rows that come
    // near the view are built.
    void setKeys(std::vector<std::string> keys);
    void setSpacing(int spacing);
    // The widget of the row of `key`, or null while that row is not built.
    QWidget* row(const std::string& key) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Measures the built rows, builds the rows near the view, lets go of those far from it and
    // places each built row at its offset; the view then scrolls by as much as the rows above it
    // grew or shrank in being measured, so what a person looks at does not jump.
    void arrange();
    // The same without the scrolling: how far the row at the top of the view moved.
    int place();
    void fitScrollRange();
    std::vector<int> offsets() const;
    int measure(QWidget& row) const;
    void release(const std::string& key);
    // The built rows in key order: among the children and in the Tab order.
    void order();

    QPointer<QScrollArea> scroll_;
    const QObject* viewport_ = nullptr;
    Build build_;
    Release release_;
    std::vector<std::string> keys_;
    std::unordered_map<std::string, QWidget*> built_;
    // Heights measured at `measuredWidth_`, by key, kept after their rows are let go.
    std::unordered_map<std::string, int> heights_;
    int measuredWidth_ = -1;
    int spacing_ = 0;
    int total_ = 0;
    int widest_ = 0;
    bool arranging_ = false;
};

} // namespace pelorin
