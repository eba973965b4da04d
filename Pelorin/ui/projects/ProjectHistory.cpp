/*
 * Builds the sheet that saves named checkpoints of a project and restores a chosen one, driven by
 * a ProjectHistoryState. Typing, the current row and the two buttons feed the state; its changed
 * signal calls refresh, which updates the list, the name field, the buttons and the message lines.
 * The list is rebuilt just when the checkpoint ids differ from those on show, and with its signals
 * blocked, so that filling it does not alter the state's selection.
 */
#include "Pelorin/ui/projects/ProjectHistory.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/shell/ShortDateTime.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/sheets/SheetTitleRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin {

namespace {

QLabel* historyCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    TextStyle::secondaryCaption(*label);
    return label;
}

} // namespace

// The widgets are created first, then connected, and refresh comes last because it uses nearly all
// of the member widgets and would meet null pointers earlier.
ProjectHistory::ProjectHistory(DocumentModel& editor, Announcer& announcer,
                               std::function<void()> close, QWidget* parent)
    : QWidget(parent), state_(editor) {
    setObjectName(QStringLiteral("history"));
    setFixedSize(size);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(16);
    stack->addWidget(new SheetTitleRow(tr(ProjectHistoryState::title), std::move(close), this));

    auto* explanation = new QLabel(tr(ProjectHistoryState::explanation), this);
    explanation->setWordWrap(true);
    TextStyle::secondary(*explanation);
    stack->addWidget(explanation);

    // The rows hold their buttons, so the title row's Done is the sheet's first button.
    auto* nameBox = new QWidget(this);
    auto* nameRow = new QHBoxLayout(nameBox);
    nameRow->setContentsMargins(0, 0, 0, 0);
    name_ = new QLineEdit(nameBox);
    name_->setObjectName(QStringLiteral("history.name"));
    name_->setPlaceholderText(tr(ProjectHistoryState::namePlaceholder));
    name_->setAccessibleName(tr(ProjectHistoryState::namePlaceholder));
    nameRow->addWidget(name_, 1);
    save_ = new QPushButton(tr(ProjectHistoryState::saveTitle), nameBox);
    save_->setObjectName(QStringLiteral("history.save"));
    // Within a dialog this keeps Return in the name field from pressing Save through auto-default.
    save_->setAutoDefault(false);
    nameRow->addWidget(save_);
    stack->addWidget(nameBox);

    error_ = AnnouncingLabel::sentence(announcer, this, QStringLiteral("history.error"));
    tintDanger(*error_, palette());
    stack->addWidget(error_);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("history.checkpoints"));
    list_->setAccessibleName(tr("Checkpoints"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSpacing(2);
    stack->addWidget(list_, 1);

    auto* restoreBox = new QWidget(this);
    auto* restoreRow = new QHBoxLayout(restoreBox);
    restoreRow->setContentsMargins(0, 0, 0, 0);
    restoreRow->addWidget(historyCaption(tr(ProjectHistoryState::restoreHint), restoreBox), 1);
    restore_ = new QPushButton(tr(ProjectHistoryState::restoreTitle), restoreBox);
    restore_->setObjectName(QStringLiteral("history.restore"));
    restore_->setAutoDefault(false);
    AccentStyle::apply(*restore_);
    restoreRow->addWidget(restore_);
    stack->addWidget(restoreBox);
    stack->addWidget(historyCaption(tr(ProjectHistoryState::note), this));
    handoff_ = historyCaption(QString(), this);
    handoff_->setObjectName(QStringLiteral("history.handoff"));
    stack->addWidget(handoff_);

    // The field has no submit action: Return does not save.
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_.setName(text.toStdString()); });
    connect(save_, &QPushButton::clicked, &state_, &ProjectHistoryState::save);
    connect(restore_, &QPushButton::clicked, &state_, &ProjectHistoryState::restore);
    // The list reports a null item when no row is current, which clears the state's selection.
    // Otherwise the id comes from the text that fillList stored under Qt::UserRole.
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        state_.setSelected(item ? Uuid::parse(item->data(Qt::UserRole).toString().toStdString())
                                : std::nullopt);
    });
    connect(&state_, &ProjectHistoryState::changed, this, &ProjectHistory::refresh);
    refresh();
}

// The name field gets the focus on the first show; later shows leave the focus where it was.
void ProjectHistory::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!std::exchange(focused_, true))
        name_->setFocus(Qt::OtherFocusReason);
}

// Compares the ids in order with those stored in the rows and rebuilds on a difference. With rows
// A, B and checkpoints C, A, B the list is filled again; with A, B on both sides it returns early,
// and the rows, the scroll position and the current item stay as they are.
void ProjectHistory::fillList() {
    const std::vector<ProjectCheckpoint> checkpoints = state_.checkpoints();
    QStringList ids;
    for (const ProjectCheckpoint& checkpoint : checkpoints)
        ids << QString::fromStdString(checkpoint.id.text());
    QStringList shown;
    for (int row = 0; row < list_->count(); ++row)
        shown << list_->item(row)->data(Qt::UserRole).toString();
    if (ids == shown)
        return;
    // clear() and setCurrentItem() would otherwise emit currentItemChanged. The first would report
    // no item and wipe the state's selection before the loop below could compare against it.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const ProjectCheckpoint& checkpoint : checkpoints) {
        // The name as stored, never looked up for translation, over its date in the locale's
        // short form.
        auto* item =
            new QListWidgetItem(QString::fromStdString(checkpoint.name) + QStringLiteral("\n") +
                                    QString::fromStdString(shortDateTime(checkpoint.createdAt)),
                                list_);
        // The id travels with the row as text, both for the selection handler and for the
        // comparison at the next fill.
        item->setData(Qt::UserRole, QString::fromStdString(checkpoint.id.text()));
        if (state_.selected() == checkpoint.id)
            list_->setCurrentItem(item);
    }
}

void ProjectHistory::refresh() {
    fillList();
    // setText moves the cursor to the end and drops the undo history, so the field is written just
    // when the state holds another name, for instance one it has reset itself. While the user
    // types, the two already agree.
    if (name_->text().toStdString() != state_.name())
        name_->setText(QString::fromStdString(state_.name()));
    save_->setEnabled(state_.canSave());
    restore_->setEnabled(state_.canRestore());
    error_->setMessage(QString::fromStdString(state_.error().value_or(std::string())));
    error_->setVisible(state_.error().has_value());
    // The hand-off line is optional: without a value the label is hidden and emptied.
    const std::optional<std::string> handoff = state_.handoffLine();
    handoff_->setVisible(handoff.has_value());
    handoff_->setText(QString::fromStdString(handoff.value_or(std::string())));
}

} // namespace pelorin
