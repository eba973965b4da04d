#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QIcon;
class QLabel;
class QToolButton;

namespace pelorin {

class CanvasView;
class DocumentModel;
class PDFCanvasState;

// The bar above the canvas while a project is open: which PDF the canvas shows (the original or
// the checked output), the reading-order numbers, the page and the zoom. It keeps no state: it
// shows the document model and the canvas state, and commands the canvas's page view, whose
// changes come back through the canvas state.
class CanvasBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 44;
    static constexpr int pickerWidth = 206;

    CanvasBar(DocumentModel& editor, PDFCanvasState& canvas, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makePicker();
    QToolButton* makeReadingOrder();
    QWidget* makePages();
    QToolButton* makeZoom();
    QToolButton* pageButton(const char* identifier, const QString& label, const QIcon& icon,
                            void (CanvasView::*go)());
    // Runs `act` on the canvas's page view; nothing while no view is attached.
    void command(const std::function<void(CanvasView&)>& act) const;
    void refreshVersion();
    void refreshPages();
    void refreshZoom();
    // Where the row is too narrow for every title, the reading-order toggle shows its symbol
    // alone; its name stays for the screen reader and the tooltip.
    void fit();

    DocumentModel& editor_;
    PDFCanvasState& canvas_;
    QWidget* picker_ = nullptr;
    QButtonGroup* versions_ = nullptr;
    QToolButton* readingOrder_ = nullptr;
    QToolButton* previous_ = nullptr;
    QLabel* page_ = nullptr;
    QToolButton* next_ = nullptr;
    QToolButton* zoom_ = nullptr;
};

} // namespace pelorin
