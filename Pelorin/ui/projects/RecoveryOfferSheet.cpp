#include "Pelorin/ui/projects/RecoveryOfferSheet.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/ui/projects/RecoveryDraft.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "core/model/TypedEditRecovery.h"

#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace pelorin {

namespace {

constexpr int listHeight = 170;
constexpr int valueLines = 3;

QLabel* secondary(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    TextStyle::secondary(*label);
    label->setWordWrap(true);
    return label;
}

} // namespace

RecoveryOfferSheet::RecoveryOfferSheet(DocumentModel& editor, RecoveryDraft& draft,
                                       const TypedEditRecovery& offer, QWidget* parent)
    : QWidget(parent), editor_(editor), draft_(draft) {
    setObjectName(QStringLiteral("recovery.offer"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(this);
    column->setFixedWidth(width);
    outer->addWidget(column, 0, Qt::AlignHCenter | Qt::AlignTop);

    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(14);
    auto* title = new HeadingLabel(tr("Restore typed edits?"), column);
    title->setFont(TextStyle::headline(TextStyle::title3(font())));
    stack->addWidget(title);
    stack->addWidget(secondary(explanation(offer.savedAt), TextStyle::callout(font()), column));
    stack->addWidget(changesList(offer));
    stack->addWidget(secondary(tr("Restoring puts them back in the Inspector. Nothing changes in "
                                  "the draft until you choose Apply to draft."),
                               TextStyle::caption(font()), column));
    stack->addWidget(buttonRow(offer));
}

QString RecoveryOfferSheet::explanation(Date savedAt, const QLocale& locale) {
    const QDateTime kept = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(std::llround(savedAt.unixSeconds() * 1000.0)));
    const QString when = locale.toString(kept.date(), QLocale::ShortFormat) + QStringLiteral(" ") +
                         locale.toString(kept.time(), QLocale::ShortFormat);
    return tr("These were typed in the Inspector but not applied before the app last closed. They "
              "were kept %1. Your applied draft and any validation are unchanged.")
        .arg(when);
}

QWidget* RecoveryOfferSheet::changesList(const TypedEditRecovery& offer) {
    auto* list = new QScrollArea(this);
    list->setObjectName(QStringLiteral("recovery.changes"));
    list->setAccessibleName(tr("Typed changes"));
    list->setFixedHeight(listHeight);
    list->setWidgetResizable(true);
    auto* rows = new QWidget;
    auto* form = new QFormLayout(rows);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    for (const auto& [field, value] : draft_.recoveryChanges(offer, editor_)) {
        auto* typed = new QLabel(QString::fromStdString(value), rows);
        typed->setWordWrap(true);
        typed->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        typed->setMaximumHeight(typed->fontMetrics().lineSpacing() * valueLines);
        typed->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        form->addRow(QString::fromStdString(field), typed);
    }
    list->setWidget(rows);
    return list;
}

QWidget* RecoveryOfferSheet::buttonRow(const TypedEditRecovery& offer) {
    auto* row = new QWidget(this);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    discard_ = new QPushButton(tr("Discard"), row);
    discard_->setObjectName(QStringLiteral("recovery.discard"));
    discard_->setAutoDefault(false);
    // Discarding cannot be undone: the button reads as destructive.
    QPalette destructive = discard_->palette();
    destructive.setColor(QPalette::ButtonText, Brand::danger.in(Brand::isDark(palette())));
    discard_->setPalette(destructive);
    later_ = new QPushButton(tr("Decide later"), row);
    later_->setObjectName(QStringLiteral("recovery.later"));
    later_->setAutoDefault(false);
    later_->setShortcut(QKeySequence(Qt::Key_Escape));
    restore_ = new QPushButton(tr("Restore to Inspector"), row);
    restore_->setObjectName(QStringLiteral("recovery.restore"));
    restore_->setDefault(true);
    AccentStyle::apply(*restore_);
    buttons->addWidget(discard_);
    buttons->addStretch(1);
    buttons->addWidget(later_);
    buttons->addWidget(restore_);
    connect(discard_, &QPushButton::clicked, this, &RecoveryOfferSheet::discardOffer);
    connect(later_, &QPushButton::clicked, this, &RecoveryOfferSheet::decideLater);
    connect(restore_, &QPushButton::clicked, this, [this, offer] { restoreOffer(offer); });
    return row;
}

void RecoveryOfferSheet::discardOffer() {
    editor_.discardTypedRecovery();
    editor_.setRecoveryOffer(std::nullopt);
}

void RecoveryOfferSheet::decideLater() {
    // The kept edits and the marker stay: the offer returns when the project opens again.
    editor_.setRecoveryOffer(std::nullopt);
}

void RecoveryOfferSheet::restoreOffer(const TypedEditRecovery& offer) {
    draft_.restore(offer, editor_);
    editor_.setShowInspector(true);
    editor_.setRecoveryOffer(std::nullopt);
    editor_.setNotice("Typed edits restored to the Inspector. Choose Apply to draft to use them.");
}

} // namespace pelorin
