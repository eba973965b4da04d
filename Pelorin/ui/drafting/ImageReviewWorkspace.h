#pragma once

#include "Pelorin/model/drafting/ImageReviewController.h"
#include "Pelorin/model/structure/StructureSheetCallbacks.h"
#include "core/base/Bytes.h"
#include "core/model/StructureItem.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace pelorin {

class AccessibleAnnouncer;
class ImageCrops;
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
    QWidget* buildPicker();
    QWidget* buildProgress();
    void refreshState();
    void drawTab();
    void drawImages(QVBoxLayout& column);
    QWidget* imageRow(const ImageRegion& region);
    void drawText(QVBoxLayout& column);
    QWidget* textRow(const ImageRegion& region);
    void drawFormulas(QVBoxLayout& column);
    QWidget* formulaRow(const StructureItem& item);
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
    QVBoxLayout* tabLayout_ = nullptr;
    QWidget* tab_ = nullptr;
    SheetWindowGuard* guard_ = nullptr;
};

} // namespace pelorin
