#pragma once

#include "Pelorin/ui/widgets/AppMotion.h"

#include <QWidget>

class QLabel;

namespace pelorin {

class DocumentModel;
class SymbolLabel;

// The bar under the canvas while a project is open. While a long operation runs: a working
// indicator, the stage line and Cancel; otherwise whether the project is saved and the latest
// notice. With validation evidence it also counts the review items that remain. It keeps no
// state: everything comes from the document model.
class StatusBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 32;
    static constexpr const char* defaultNotice = "Original preserved · Encrypted on this computer";

    StatusBar(DocumentModel& editor, ReducedMotion reducedMotion, QWidget* parent = nullptr);

private:
    QWidget* makeWorking();
    QWidget* makeIdle();
    // Switching on a change fades the new form in, unless motion is reduced.
    void refreshBusy(bool animated);
    void refreshSaved(bool animated);
    void refreshNotice();
    void refreshReviews();

    DocumentModel& editor_;
    ReducedMotion reducedMotion_;
    QWidget* working_ = nullptr;
    QLabel* stage_ = nullptr;
    QWidget* idle_ = nullptr;
    SymbolLabel* saved_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* reviews_ = nullptr;
};

} // namespace pelorin
