#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableView;

namespace pelorin {

class EmptyStateView;
class PDFCanvas;
class PDFCanvasState;
class SemanticDraft;
class UnicodeCodeTable;

// "Fonts & Unicode": the document's fonts, the selected font's embedding choice, recovered texts
// and character-code table, and the original page where the font is first used. Reads and
// forwards to the draft only.
class SemanticFontsMode final : public QWidget {
    Q_OBJECT

public:
    SemanticFontsMode(SemanticDraft& draft, PDFCanvasState& canvas, QWidget* parent = nullptr);

    bool showsFonts() const;
    EmptyStateView* emptyState() const { return empty_; }
    QListWidget* list() const { return list_; }
    QScrollArea* details() const { return details_; }
    QCheckBox* embedToggle() const { return embed_; }
    QLabel* embedWarning() const { return embedWarning_; }
    QPushButton* reviewButton() const { return review_; }
    QLineEdit* searchField() const { return search_; }
    QTableView* table() const { return table_; }
    UnicodeCodeTable* tableModel() const { return codes_; }
    QPushButton* resetButton() const { return reset_; }
    PDFCanvas* canvas() const { return canvas_; }

    // Shows the draft and the document as they are now.
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    QScrollArea* makeDetails();
    void showFont();
    void refreshDetails();

    SemanticDraft& draft_;
    QStackedWidget* pages_ = nullptr;
    EmptyStateView* empty_ = nullptr;
    QListWidget* list_ = nullptr;
    std::vector<std::string> rowIds_;
    QScrollArea* details_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* pagesLine_ = nullptr;
    QCheckBox* embed_ = nullptr;
    QLabel* embedNote_ = nullptr;
    QWidget* embedWarningRow_ = nullptr;
    QLabel* embedWarning_ = nullptr;
    QLabel* reason_ = nullptr;
    QWidget* recoveryRow_ = nullptr;
    QLabel* recovered_ = nullptr;
    QPushButton* review_ = nullptr;
    QLabel* recoveryNote_ = nullptr;
    QLabel* recoveryReason_ = nullptr;
    QLineEdit* search_ = nullptr;
    QTableView* table_ = nullptr;
    UnicodeCodeTable* codes_ = nullptr;
    QPushButton* reset_ = nullptr;
    PDFCanvas* canvas_ = nullptr;
    // The font the table and canvas were last built for.
    std::optional<std::string> shownFont_;
};

} // namespace pelorin
