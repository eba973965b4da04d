#pragma once

#include <QLocale>
#include <QWidget>

class QPushButton;

namespace pelorin {

class Date;
class DocumentModel;
class RecoveryDraft;
struct TypedEditRecovery;

// Offers the typed but unapplied Inspector values that a project kept when the application last
// closed: restore them to the Inspector, decide later (Escape) or discard them. Every choice
// clears the model's offer, which closes the sheet.
class RecoveryOfferSheet final : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 560;

    RecoveryOfferSheet(DocumentModel& editor, RecoveryDraft& draft, const TypedEditRecovery& offer,
                       QWidget* parent = nullptr);

    // The explanation under the title, naming when the values were kept in `locale`'s short
    // date and time forms.
    static QString explanation(Date savedAt, const QLocale& locale = QLocale());

    QPushButton* discardButton() const { return discard_; }
    QPushButton* laterButton() const { return later_; }
    QPushButton* restoreButton() const { return restore_; }

private:
    QWidget* changesList(const TypedEditRecovery& offer);
    QWidget* buttonRow(const TypedEditRecovery& offer);
    void discardOffer();
    void decideLater();
    void restoreOffer(const TypedEditRecovery& offer);

    DocumentModel& editor_;
    RecoveryDraft& draft_;
    QPushButton* discard_ = nullptr;
    QPushButton* later_ = nullptr;
    QPushButton* restore_ = nullptr;
};

} // namespace pelorin
