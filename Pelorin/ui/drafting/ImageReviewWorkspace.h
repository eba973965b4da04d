#pragma once

#include "Pelorin/model/drafting/ImageReviewController.h"
#include "Pelorin/model/structure/StructureSheetCallbacks.h"
#include "core/base/Bytes.h"
#include "core/model/StructureItem.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace pelorin {

class AccessibleAnnouncer;
class ImageCrops;
class LazyRows;
class SheetWindowGuard;

// The sheet "Images, text and formulas": the picker of its three tabs, the message line, the
// progress row with Cancel, the selected tab in a scroll area and the footer. A thin view over
// ImageReviewController, built with the original PDF, the workspace's plan and labels, whether
// editing is open, `openOCR` (the way to the text recognition tools, called after the sheet has
// closed), `accept` and `currentPlan` (the workspace's plan as it stands, read again after each
// acceptance and redraw). Whenever it leaves the screen the current run stops.
class ImageReviewWorkspace final : public QDialog {
    Q_OBJECT

public:
    // Takes a confirmed description for an element, or throws LocalError with the sentence the
    // sheet shows.
    using Accept = ImageReviewController::Accept;
    using CurrentPlan = std::function<std::vector<StructureItem>()>;

    ImageReviewWorkspace(SharedBytes data, std::vector<StructureItem> plan, ElementLabel label,
                         EditingAllowed canEdit, std::function<void()> openOCR, Accept accept,
                         CurrentPlan currentPlan, ImageReviewServices services,
                         QWidget* parent = nullptr);
    ~ImageReviewWorkspace() override;

    ImageReviewController& controller() { return controller_; }
    QPushButton* doneButton() const { return done_; }
    QPushButton* tabButton(ImageReviewController::Tab tab) const;
    QPushButton* cancelButton() const { return cancel_; }
    QWidget* tabContent() const { return tab_; }
    // Shows the controller as it stands with the workspace's current plan, and asks `canEdit`
    // again: the host calls it when whether editing is allowed may have changed.
    void refresh();
    // The header's Done: closes at once, or asks first while descriptions are not accepted.
    void requestClose();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What one row of a tab shows: an image region (Images, Text in images) or a Formula element.
    using RowItem = std::variant<ImageRegion, StructureItem>;
    // A built row: made for its item when it comes near the view and then brought up to date in
    // place, so a field that holds the focus or typed text is never replaced while the row's
    // item stays.
    struct Row {
        QWidget* widget = nullptr;
        std::function<void(const RowItem&)> update;
    };

    QWidget* buildPicker();
    QWidget* buildProgress();
    void refreshState();
    // Builds the selected tab when another one was drawn, then brings what it shows up to date.
    void drawTab();
    void buildTab();
    // The rows of the drawn tab for `items`, in their order: built rows of items still there are
    // kept and updated, rows of items that went are removed, rows near the view are built.
    void syncRows(std::vector<RowItem> items);
    // What the drawn tab shows above its rows, and the row of `id` alone, brought up to date:
    // typing in a row changes nothing in the others.
    void drawRow(const std::string& id);
    std::vector<RowItem> rowItems() const;
    Row buildRow(const RowItem& item);
    void buildImagesTop(QVBoxLayout& column);
    Row imageRow(const ImageRegion& region);
    void buildTextTop(QVBoxLayout& column);
    Row textRow(const ImageRegion& region);
    void buildFormulasTop(QVBoxLayout& column);
    Row formulaRow(const StructureItem& item);
    void later(std::function<void()> action);

    ImageReviewController controller_;
    std::function<void()> openOCR_;
    CurrentPlan currentPlan_;
    // The pictures of the regions, rendered once each however often the rows are drawn.
    ImageCrops* crops_ = nullptr;
    bool opened_ = false;
    std::vector<std::pair<QPushButton*, ImageReviewController::Tab>> segments_;
    QPushButton* done_ = nullptr;
    QLabel* message_ = nullptr;
    std::unique_ptr<AccessibleAnnouncer> announcer_;
    QWidget* progressRow_ = nullptr;
    QLabel* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* tabLayout_ = nullptr;
    QWidget* tab_ = nullptr;
    // The tab `tab_` shows, its rows' column, the updates of what it shows above its rows, the
    // items of its rows in their order and its built rows by key.
    std::optional<ImageReviewController::Tab> drawnTab_;
    LazyRows* rowsColumn_ = nullptr;
    std::vector<std::function<void()>> topStates_;
    std::vector<RowItem> items_;
    std::unordered_map<std::string, Row> rows_;
    SheetWindowGuard* guard_ = nullptr;
};

} // namespace pelorin
