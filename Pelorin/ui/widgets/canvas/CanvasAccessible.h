#pragma once

#include <QAccessibleWidget>

#include <cstdint>
#include <utility>
#include <vector>

namespace pelorin {

class PDFCanvas;
struct CanvasPageText;

// What assistive technology meets of a canvas: a document that shows one page at a time. Its
// text is the shown page's text in reading order, its children are the page's links and the
// regions of the reading-order overlay in reading order, and its description says which page is
// shown (or that the PDF is being opened).
class CanvasAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CanvasAccessible(PDFCanvas* canvas);

    // Makes the accessibility layer use this interface for every canvas.
    static void install();

    QAccessible::Role role() const override { return QAccessible::Document; }
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The page has no selection and no caret of its own; the caret is kept for the reader.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

protected:
    ~CanvasAccessible() override;

private:
    PDFCanvas& canvas() const;
    const CanvasPageText* shown() const;
    // The interfaces of the shown page's links, made anew when the canvas's text changed.
    const std::vector<QAccessible::Id>& links() const;
    // The interfaces of the overlay's regions, made anew (the old ones deleted, so that no
    // client keeps reaching them) whenever the overlay rebuilt its elements.
    const std::vector<QAccessible::Id>& regions() const;
    // Links and regions in reading order (canvasChildOrder), worked out again when either
    // changed.
    const std::vector<QAccessible::Id>& children() const;

    mutable std::vector<QAccessible::Id> links_;
    mutable std::uint64_t linksFor_ = 0; // the canvas's text generation they belong to
    mutable std::vector<QAccessible::Id> regions_;
    mutable std::uint64_t regionsFor_ = 0; // the overlay's element generation they belong to
    mutable std::vector<QAccessible::Id> children_;
    mutable std::pair<std::uint64_t, std::uint64_t> childrenFor_{0, 0}; // links' and regions'
    int cursor_ = 0;
};

} // namespace pelorin
