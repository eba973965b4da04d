#pragma once

#include "Pelorin/model/drafting/OcrReviewModel.h"
#include "Pelorin/ui/widgets/canvas/CanvasSource.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace pelorin {

class AnnouncingLabel;
class Announcer;
class DisclosureGroup;
class DocumentModel;
class OCRPage;

// The review sheet of recognised text: a thin view over `OcrReviewModel`. Three columns: the
// recognised lines, the scanned page with the selected line's box outlined, and the editor of
// that line. Widgets follow the model under signal blockers; what the person types goes to the
// model only. Done, and Escape with it, writes a changed line and closes; closing the window any
// other way writes nothing.
class OCRWorkspace final : public QWidget {
    Q_OBJECT

public:
    using Coordinate = OcrReviewModel::Coordinate;

    OCRWorkspace(DocumentModel& editor, Announcer& announcer, std::function<void()> close,
                 QWidget* parent = nullptr, CanvasOpener opener = PDFCanvas::defaultOpener());

    OcrReviewModel& model() const { return *model_; }
    QLabel* summary() const { return summary_; }
    QLabel* errorLine() const;
    QLabel* pdfaLine() const { return pdfa_; }
    QListWidget* lineList() const { return list_; }
    OCRPage* page() const { return page_; }
    QPlainTextEdit* textEditor() const { return text_; }
    DisclosureGroup* positionGroup() const { return position_; }
    QLineEdit* positionField(Coordinate which) const {
        return fields_[static_cast<std::size_t>(which)];
    }
    QPushButton* doneButton() const { return done_; }
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* unreviewedButton() const { return unreviewed_; }
    QPushButton* createButton() const { return create_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeEditor();
    QWidget* positionRow(const QString& label, Coordinate which, QWidget* parent);
    void refresh();
    void showLines();
    void showSelection();
    void showPage();
    void showDraft();

    DocumentModel& editor_;
    std::unique_ptr<OcrReviewModel> model_;
    QLabel* summary_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    QLabel* pdfa_ = nullptr;
    QListWidget* list_ = nullptr;
    OCRPage* page_ = nullptr;
    QWidget* draftControls_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    DisclosureGroup* position_ = nullptr;
    std::array<QLineEdit*, 4> fields_{};
    QPushButton* done_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* unreviewed_ = nullptr;
    QWidget* confirmed_ = nullptr;
    QPushButton* create_ = nullptr;
};

} // namespace pelorin
