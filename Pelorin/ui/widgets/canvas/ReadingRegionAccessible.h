#pragma once

#include <QAccessibleInterface>
#include <QPointer>

#include <cstdint>

namespace pelorin {

class PDFCanvas;
struct ReadingRegionElement;

// One region of the reading-order overlay, as a child of the canvas's accessible document:
// "Reading position" with its number, role and text, a button that selects its tag while the
// selection is linked, else static text. It stays valid while the overlay shows the elements it
// was made for; a press does nothing once they or the canvas are gone.
class ReadingRegionAccessible final : public QAccessibleInterface,
                                      public QAccessibleActionInterface {
public:
    ReadingRegionAccessible(PDFCanvas& canvas, std::uint64_t generation, std::size_t index);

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
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    const ReadingRegionElement* element() const;

    QPointer<PDFCanvas> canvas_;
    std::uint64_t generation_;
    std::size_t index_;
};

} // namespace pelorin
