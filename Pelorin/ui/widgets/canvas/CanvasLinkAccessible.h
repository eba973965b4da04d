#pragma once

#include <QAccessibleInterface>
#include <QPointer>

#include <cstdint>

namespace pelorin {

class PDFCanvas;
struct CanvasLink;

// One link of the page a canvas shows, as a child of the canvas's accessible document. It is
// named by the text drawn under it, else by its description, else by where it leads, which is
// also its description. Pressing it turns the canvas to the page it leads to inside the PDF; a
// link to an address outside the PDF is not followed (the canvas opens nothing).
// It stays valid while the canvas shows the text it was made for.
class CanvasLinkAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CanvasLinkAccessible(PDFCanvas& canvas, std::uint64_t generation, int index);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Where `link` leads, for people: its address, or the page inside the PDF.
    static QString target(const CanvasLink& link);

private:
    const CanvasLink* link() const;

    QPointer<PDFCanvas> canvas_;
    std::uint64_t generation_;
    int index_;
};

} // namespace pelorin
