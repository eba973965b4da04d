/*
 * Declares a panel that stores little of its own: the workspace holds the edits, and the panel is
 * brought up to date when its owner calls refresh(). Typing and clicks travel the other way, from
 * the widgets to the workspace. The plain pointers are children in Qt's widget tree, which deletes
 * them, and the accessors lend them out without passing ownership.
 */
#pragma once

#include "core/base/Shared.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace pelorin {

class ColorRowModel;
class ColorSwatch;
class ColorWorkspaceModel;
class EmptyStateView;
class PDFCanvas;
class PDFCanvasState;
struct PDFInspection;

// "All colors": every colour instruction of the PDF, the replacement editor of the selected one
// and the original page with its shapes outlined. Reads and forwards to the workspace only.
class ColorsMode final : public QWidget {
    Q_OBJECT

public:
    // Both arguments are used by reference and must outlive the widget. Construction fills in no
    // workspace data, so call refresh() before showing it.
    ColorsMode(ColorWorkspaceModel& workspace, PDFCanvasState& canvas, QWidget* parent = nullptr);

    bool showsList() const;
    EmptyStateView* emptyState() const { return empty_; }
    QListView* list() const { return list_; }
    QLineEdit* replacement() const { return replacement_; }
    QLineEdit* background() const { return background_; }
    QComboBox* target() const { return target_; }
    QLabel* ratio() const { return ratio_; }
    QLabel* verdict() const { return verdict_; }
    QLabel* count() const { return count_; }
    QLabel* approximation() const { return approximation_; }
    QLabel* affects() const { return affects_; }
    QPushButton* suggestButton() const { return suggest_; }
    QPushButton* resetButton() const { return reset_; }
    QScrollArea* editor() const { return editor_; }

    // Safe to repeat: the list is rebuilt only for a different inspection, and text fields are
    // rewritten only when their text differs.
    void refresh();

private:
    // Builds the editor column and sets the field pointers from headline_ to reset_.
    QWidget* makeEditor();

    ColorWorkspaceModel& workspace_;
    QStackedWidget* pages_ = nullptr;
    EmptyStateView* empty_ = nullptr;
    QListView* list_ = nullptr;
    ColorRowModel* rows_ = nullptr;
    // The inspection whose instructions the list shows.
    std::optional<Shared<PDFInspection>> listed_;
    QScrollArea* editor_ = nullptr;
    QLabel* headline_ = nullptr;
    QLabel* approximation_ = nullptr;
    QLabel* affects_ = nullptr;
    ColorSwatch* swatch_ = nullptr;
    QLineEdit* replacement_ = nullptr;
    QLineEdit* background_ = nullptr;
    QComboBox* target_ = nullptr;
    QLabel* ratio_ = nullptr;
    QLabel* verdict_ = nullptr;
    QCheckBox* matching_ = nullptr;
    QPushButton* suggest_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* reset_ = nullptr;
    PDFCanvas* preview_ = nullptr;
};

} // namespace pelorin
