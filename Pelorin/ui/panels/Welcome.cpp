/*
 * Builds the start screen from two columns, the brand and a start card, with a line about the
 * scope below them. The constructor creates the widgets, connects the model's and the agent
 * controller's signals to three refresh methods and calls each of them once for the state at hand.
 * Clicks go straight to the model, and the buttons, the progress row and the notice change when
 * its signals come back. The first show event plays the entrance, which moves the columns by
 * shifting margins whose sum stays the same.
 */
#include "Pelorin/ui/panels/Welcome.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/ui/panels/BrandEmblem.h"
#include "Pelorin/ui/panels/Wordmark.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/FadeIn.h"
#include "Pelorin/ui/widgets/StatusPill.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVariantAnimation>

namespace pelorin {

namespace {

// Shared by the fade and the rise, so both end together.
constexpr std::chrono::milliseconds entrance{280};
// With the spacing of 60 between them the columns take 345 + 60 + 340 = 745 in width.
constexpr int brandWidth = 345;
constexpr int startWidth = 340;

// The start card's rounded panel on the standard background.
class Card final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Painted by hand so that the corners outside the rounded shape keep showing the window's
    // background. The colour is read from the palette on each paint and so follows a change of
    // appearance.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Base));
        painter.drawRoundedRect(rect(), 12, 12);
    }
};

// `style` derives a font from the label's own one, so the result keeps the family and scale the
// label inherited.
QLabel* styled(const QString& text, QFont (*style)(QFont), bool secondary, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(style(label->font()));
    if (secondary)
        TextStyle::secondary(*label);
    return label;
}

// A large button whose icon and title lead, followed by `trailing` at its far end when given.
QPushButton* wideButton(const QString& title, const QIcon& icon, const QString& trailing,
                        QWidget* parent) {
    auto* button = new QPushButton(icon, title, parent);
    button->setMinimumHeight(34);
    // The trailing text is a label in a layout laid over the button, pushed to the right edge by
    // the stretch. Without trailing text no layout or label is made.
    if (!trailing.isEmpty()) {
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(12, 0, 12, 0);
        row->addStretch(1);
        auto* keys = new QLabel(trailing, button);
        // Ties the label to the button's text colour role, which is the role `makeCard` recolours
        // for the accent button.
        keys->setForegroundRole(QPalette::ButtonText);
        row->addWidget(keys);
    }
    return button;
}

// A column whose items stand `gaps[i]` points below the one before them.
class Stack {
public:
    // The layout's own spacing is set to zero; otherwise it would be added to every gap.
    explicit Stack(QVBoxLayout& layout) : layout_(layout) { layout_.setSpacing(0); }
    void add(QWidget* item, int gap, Qt::Alignment alignment = {}) {
        // The first item has nothing above it, so its gap is ignored. In `makeBrand` the gaps that
        // count are 20, 14, 16 and 28.
        if (layout_.count() > 0)
            layout_.addSpacing(gap);
        layout_.addWidget(item, 0, alignment);
    }

private:
    // Only borrowed: the layout belongs to its widget and outlives this helper, which is gone when
    // `makeBrand` returns.
    QVBoxLayout& layout_;
};

} // namespace

Welcome::Welcome(DocumentModel& editor, AgentController& agents, ReducedMotion reducedMotion,
                 QWidget* parent)
    : QWidget(parent), editor_(editor), agents_(agents), reducedMotion_(std::move(reducedMotion)) {
    setObjectName(QStringLiteral("welcome"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);

    row_ = new QWidget(this);
    row_->setObjectName(QStringLiteral("welcome.row"));
    auto* columns = new QHBoxLayout(row_);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(60);
    columns->addWidget(makeBrand(), 0, Qt::AlignVCenter);
    columns->addWidget(makeStart(), 0, Qt::AlignVCenter);
    // The columns rise into place within a fixed room, so nothing around them moves.
    place_ = new QVBoxLayout;
    place_->addWidget(row_, 0, Qt::AlignHCenter);
    // Starts at the low position, so the first frame is already where the rise begins. Needs
    // `place_` to exist.
    setOffset(rise);

    // The same fixed space and stretch stand above and below the columns: at least 30 on each
    // side, with spare height shared equally.
    column->addSpacing(30);
    column->addStretch(1);
    // `place_` was made without a parent; adding it here hands it to `column`, which then owns it.
    column->addLayout(place_);
    column->addSpacing(30);
    column->addStretch(1);
    auto* scope = styled(tr("Local structure authoring and repair. Supported document types and "
                            "review requirements are shown as you work."),
                         TextStyle::caption, true, this);
    scope->setAlignment(Qt::AlignHCenter);
    scope->setWordWrap(true);
    column->addWidget(scope);

    // The buttons depend on three things: the busy state, the interrupted project and the agent.
    // The first two come from the model, the third from the controller connected below.
    for (auto changed : {&DocumentModel::busyChanged, &DocumentModel::interruptedProjectChanged})
        connect(&editor_, changed, this, &Welcome::refreshButtons);
    connect(&agents_, &AgentController::enabledChanged, this, &Welcome::refreshButtons);
    connect(&editor_, &DocumentModel::busyChanged, this, &Welcome::refreshProgress);
    connect(&editor_, &DocumentModel::stageChanged, this, &Welcome::refreshProgress);
    connect(&editor_, &DocumentModel::noticeChanged, this, &Welcome::refreshNotice);
    // The signals report only changes from now on, so the present state has to be read once. All
    // widgets must exist by this point.
    refreshButtons();
    refreshProgress();
    refreshNotice();
}

QWidget* Welcome::makeBrand() {
    auto* brand = new QWidget(this);
    brand->setFixedWidth(brandWidth);
    auto* layout = new QVBoxLayout(brand);
    layout->setContentsMargins(0, 0, 0, 0);
    Stack stack(*layout);
    stack.add(new BrandEmblem(brand), 0);

    auto* name = new QWidget(brand);
    auto* nameRow = new QHBoxLayout(name);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(10);
    nameRow->addWidget(new Wordmark(28, false, name), 0, Qt::AlignVCenter);
    nameRow->addWidget(new StatusPill(tr("Beta"), QStringLiteral("applications-science"), name), 0,
                       Qt::AlignVCenter);
    nameRow->addStretch(1);
    // The gaps are written as sums: 14 is the common distance and the second number is what this
    // item gets in addition.
    stack.add(name, 14 + 6);

    stack.add(styled(tr("PDF accessibility, on your computer."), TextStyle::title3, true, brand),
              14);
    QLabel* invitation = styled(tr("Open a document to inspect its structure,\nmake repairs and "
                                   "review the result."),
                                TextStyle::callout, true, brand);
    stack.add(invitation, 14 + 2);

    auto* privacy = new QWidget(brand);
    auto* privacyRow = new QHBoxLayout(privacy);
    privacyRow->setContentsMargins(0, 0, 0, 0);
    // The icon is as high as a line of this screen's font, so it is sized with the text and not by
    // a fixed number.
    privacyRow->addWidget(
        new SymbolLabel(symbol(QStringLiteral("security-high"), QStyle::SP_VistaShield),
                        fontMetrics().height(), privacy));
    privacyRow->addWidget(
        styled(tr("Private by design. Your PDFs stay here."), TextStyle::caption, true, privacy));
    privacyRow->addStretch(1);
    stack.add(privacy, 14 + 14);
    return brand;
}

QWidget* Welcome::makeStart() {
    auto* start = new QWidget(this);
    start->setFixedWidth(startWidth);
    auto* layout = new QVBoxLayout(start);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(makeCard());
    // The progress row and the notice are hidden when they have nothing to show. Hidden widgets
    // take no room in a layout, so the card then stands alone beside the brand.
    layout->addWidget(makeProgress(), 0, Qt::AlignHCenter);
    notice_ = styled(QString(), TextStyle::caption, true, start);
    notice_->setObjectName(QStringLiteral("welcome.notice"));
    notice_->setWordWrap(true);
    notice_->setAlignment(Qt::AlignHCenter);
    layout->addWidget(notice_);
    return start;
}

QWidget* Welcome::makeCard() {
    auto* card = new Card(this);
    card->setObjectName(QStringLiteral("welcome.card"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(styled(tr("Start a workspace"), TextStyle::headline, false, card));

    // The platform's shortcut for Open is only shown here as text; this call doesn't bind the key
    // to the button.
    open_ = wideButton(tr("Open PDF…"),
                       symbol(QStringLiteral("document-open"), QStyle::SP_DialogOpenButton),
                       QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText), card);
    open_->setObjectName(QStringLiteral("welcome.open"));
    AccentStyle::apply(*open_);
    // Its shortcut is white on the accent like its title, and greys with it while closed.
    auto* keys = open_->findChild<QLabel*>();
    QPalette onAccent = keys->palette();
    // The Disabled group is left out, so the label falls back to the palette's disabled colour as
    // soon as the button is closed.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        onAccent.setColor(group, QPalette::ButtonText, Qt::white);
    keys->setPalette(onAccent);
    connect(open_, &QPushButton::clicked, &editor_, &DocumentModel::openPanel);
    layout->addWidget(open_);

    projects_ = wideButton(tr("Saved projects…"),
                           symbol(QStringLiteral("document-open-recent"), QStyle::SP_DirOpenIcon),
                           QString(), card);
    projects_->setObjectName(QStringLiteral("welcome.projects"));
    connect(projects_, &QPushButton::clicked, this, [this] { editor_.setShowProjects(true); });
    layout->addWidget(projects_);

    // Made in any case, but `refreshButtons` shows it only when there is an interrupted project.
    recovery_ = new QPushButton(tr("Review typed edits from your last session…"), card);
    recovery_->setObjectName(QStringLiteral("recovery.review"));
    connect(recovery_, &QPushButton::clicked, &editor_, &DocumentModel::openInterruptedProject);
    layout->addWidget(recovery_);

    QLabel* reopens = styled(tr("Your encrypted project reopens with its drafts and review "
                                "evidence."),
                             TextStyle::caption, true, card);
    reopens->setWordWrap(true);
    layout->addWidget(reopens);
    return card;
}

QWidget* Welcome::makeProgress() {
    progress_ = new QWidget(this);
    progress_->setObjectName(QStringLiteral("welcome.progress"));
    auto* row = new QHBoxLayout(progress_);
    row->setContentsMargins(0, 0, 0, 0);
    auto* indicator = new QProgressBar(progress_);
    // A range from 0 to 0 makes Qt draw a moving busy bar, since no share of the work is known.
    indicator->setRange(0, 0);
    indicator->setTextVisible(false);
    indicator->setFixedSize(48, 8);
    row->addWidget(indicator);
    stage_ = styled(QString(), TextStyle::caption, false, progress_);
    stage_->setObjectName(QStringLiteral("welcome.stage"));
    row->addWidget(stage_);
    return progress_;
}

void Welcome::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again whenever the screen is shown anew; the entrance belongs to the first
    // one only.
    if (entered_)
        return;
    entered_ = true;
    // Asked at the first showing, not at construction, so the answer is the one that holds when
    // the motion would start.
    const bool animated = !reducedMotion_();
    fadeIn(*row_, entrance, animated);
    // Without animation the columns go straight to their final place, the same one the animation
    // ends at.
    if (!animated) {
        setOffset(0);
        return;
    }
    auto* rising = new QVariantAnimation(this);
    rising->setDuration(static_cast<int>(entrance.count()));
    rising->setStartValue(rise);
    rising->setEndValue(0);
    // Fast at first and slower towards the end, without overshoot, so the offset stays between 8
    // and 0 and neither margin turns negative.
    rising->setEasingCurve(QEasingCurve::OutCubic);
    connect(rising, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setOffset(value.toInt()); });
    // The animation deletes itself when it ends; if the screen goes first, it is deleted as its
    // child.
    rising->start(QAbstractAnimation::DeleteWhenStopped);
}

void Welcome::setOffset(int offset) {
    offset_ = offset;
    // Top and bottom margin always add up to `rise`. With a rise of 8, offset 8 gives 8 and 0,
    // offset 3 gives 3 and 5, and offset 0 gives 0 and 8. `offset` must lie between 0 and `rise`.
    place_->setContentsMargins(0, offset, 0, rise - offset);
}

void Welcome::refreshButtons() {
    // Either condition closes all three ways in, so no document is opened in the middle of other
    // work.
    const bool closed = editor_.busy() || agents_.enabled();
    for (QPushButton* button : {open_, projects_, recovery_})
        button->setEnabled(!closed);
    // Visible and enabled are separate: while the model is busy, a waiting recovery is still shown
    // but greyed.
    recovery_->setVisible(editor_.interruptedProject().has_value());
}

void Welcome::refreshProgress() {
    // Both the busy and the stage signal lead here and everything is read again, so it doesn't
    // matter which arrives first.
    progress_->setVisible(editor_.busy());
    // The indicator is labelled with the stage, for the screen reader too.
    const QString stage = QString::fromStdString(editor_.stage());
    stage_->setText(stage);
    progress_->setAccessibleName(stage);
}

void Welcome::refreshNotice() {
    const std::optional<std::string>& notice = editor_.notice();
    notice_->setVisible(notice.has_value());
    // The text is emptied as well as hidden, so no old notice stays in the label.
    notice_->setText(notice ? QString::fromStdString(*notice) : QString());
}

} // namespace pelorin
