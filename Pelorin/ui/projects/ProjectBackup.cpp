/*
 * Builds the sheet that creates or restores an encrypted project backup and keeps its widgets in
 * step with a BackupSheetState. Edits, the picked direction and the action button go straight to
 * the state, and its changed signal leads back to refresh, which reads everything again. The
 * passphrases exist both in the fields and in the state, so emptyFields clears the two together.
 * While the state reports a run, closing, Escape and the inputs are all held back.
 */
#include "Pelorin/ui/projects/ProjectBackup.h"

#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/pickers/SegmentedPicker.h"
#include "Pelorin/ui/widgets/sheets/SheetTitleRow.h"
#include "Pelorin/ui/widgets/sheets/SheetWindowGuard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin {

namespace {

QLineEdit* passphraseEntry(const QString& name, const char* identifier, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(identifier));
    field->setEchoMode(QLineEdit::Password);
    field->setPlaceholderText(name);
    field->setAccessibleName(name);
    return field;
}

} // namespace

// The state takes its copy of close first and the window guard captures another, so the parameter
// is still whole when the title row finally takes it by move. Any new user of close has to come
// before that move.
ProjectBackup::ProjectBackup(DocumentModel& editor, FilePanels& panels, Executor& executor,
                             Announcer& announcer, std::function<void()> close, QWidget* parent)
    : QWidget(parent), state_(editor, panels, executor, close) {
    setObjectName(QStringLiteral("backup"));
    setFixedWidth(widthPoints);
    // The window's own close (title bar, window manager) waits for a run to end too.
    guard_ = new SheetWindowGuard(*this, [this, close] {
        if (!state_.working())
            close();
    });
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(18);
    auto* header = new SheetTitleRow(tr(BackupSheetState::title), std::move(close), this);
    done_ = header->done();
    stack->addWidget(header);

    picker_ = new SegmentedPicker(tr("Action"), {tr("Create backup"), tr("Restore backup")}, this);
    picker_->setObjectName(QStringLiteral("backup.direction"));
    stack->addWidget(picker_);
    explanation_ = new QLabel(this);
    explanation_->setWordWrap(true);
    explanation_->setFont(TextStyle::callout(font()));
    stack->addWidget(explanation_);
    passphrase_ = passphraseEntry(tr("Backup passphrase"), "backup.passphrase", this);
    stack->addWidget(passphrase_);
    repeat_ = passphraseEntry(tr("Repeat passphrase"), "backup.repeat", this);
    stack->addWidget(repeat_);
    auto* advice = new QLabel(tr(BackupSheetState::advice), this);
    advice->setWordWrap(true);
    TextStyle::secondaryCaption(*advice);
    stack->addWidget(advice);

    error_ = AnnouncingLabel::sentence(announcer, this, QStringLiteral("backup.error"));
    tintDanger(*error_, palette());
    stack->addWidget(error_);

    auto* bottom = new QHBoxLayout;
    progress_ = new QWidget(this);
    auto* progressRow = new QHBoxLayout(progress_);
    progressRow->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(progress_);
    // An empty range turns the bar into a busy indicator, as a run reports no percentage here.
    spinner->setRange(0, 0);
    spinner->setFixedWidth(60);
    progressRow->addWidget(spinner);
    progressLine_ = new QLabel(progress_);
    progressLine_->setFont(TextStyle::caption(font()));
    progressRow->addWidget(progressLine_);
    bottom->addWidget(progress_);
    bottom->addStretch(1);
    action_ = new QPushButton(this);
    action_->setObjectName(QStringLiteral("backup.perform"));
    // Inside a dialog, an auto-default button could be pressed by Return from a passphrase field.
    action_->setAutoDefault(false);
    AccentStyle::apply(*action_);
    bottom->addWidget(action_);
    stack->addLayout(bottom);
    stack->addStretch(1);

    // Index 0 is creating and index 1 is restoring, the same mapping refresh uses to set the
    // picker.
    connect(picker_, &SegmentedPicker::chosen, this,
            [this](int index) { state_.setRestoring(index == 1); });
    // textEdited reports typing but not clear() or setText(), so emptying the fields in refresh
    // does not write back into the state.
    connect(passphrase_, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_.setPassphrase(text.toStdString()); });
    connect(repeat_, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_.setConfirmation(text.toStdString()); });
    connect(action_, &QPushButton::clicked, &state_, &BackupSheetState::perform);
    connect(&state_, &BackupSheetState::changed, this, &ProjectBackup::refresh);
    refresh();
}

// The body runs while state_ and the child fields still exist; both are gone once the members and
// the QWidget base are destroyed.
ProjectBackup::~ProjectBackup() {
    emptyFields();
}

void ProjectBackup::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The guard is told to watch on every show, while the focus is placed on the first one alone.
    guard_->watch();
    if (!std::exchange(focused_, true))
        passphrase_->setFocus(Qt::OtherFocusReason);
}

void ProjectBackup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emptyFields();
}

void ProjectBackup::keyPressEvent(QKeyEvent* event) {
    // Accepting the event keeps Escape from reaching the parent dialog, which would close on it.
    // Without a run the key takes its normal way up.
    if (event->key() == Qt::Key_Escape && state_.working()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProjectBackup::emptyFields() {
    passphrase_->clear();
    repeat_->clear();
    // Clearing the fields does not emit textEdited, so the state has to drop its own copies
    // explicitly.
    state_.clearPassphrases();
}

void ProjectBackup::refresh() {
    const bool working = state_.working();
    picker_->setCurrent(state_.restoring() ? 1 : 0);
    picker_->setEnabled(!working);
    explanation_->setText(tr(state_.explanation()));
    // A run wipes the entries; the fields follow.
    if (state_.passphrase().empty())
        passphrase_->clear();
    if (state_.confirmation().empty())
        repeat_->clear();
    passphrase_->setEnabled(!working);
    repeat_->setEnabled(!working);
    repeat_->setVisible(!state_.restoring());
    // The error is shown as the state words it, whereas the explanation, progress line and action
    // title pass through tr. Without an error the message is set to empty text and the label is
    // hidden.
    error_->setMessage(QString::fromStdString(state_.error().value_or(std::string())));
    error_->setVisible(state_.error().has_value());
    progress_->setVisible(working);
    progressLine_->setText(tr(state_.progressLine()));
    action_->setText(tr(state_.actionTitle()));
    action_->setEnabled(state_.canPerform());
    done_->setEnabled(!working);
}

} // namespace pelorin
