/*
 * Offers the guided first document as a column with a title, a lead, the numbered steps and two
 * buttons. The steps' text comes from `FirstRunWalkthrough`, and each step becomes one rich text
 * label that rebuilds itself when the palette or font changes. Whether the walkthrough can start
 * is decided in `available`, which both the start button's state and the click itself consult.
 * Starting closes the sheet first and then calls the model, so nothing of the sheet is used after
 * the close callback.
 */
#include "Pelorin/ui/panels/WalkthroughIntro.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "core/guidance/FirstRunWalkthrough.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin {

namespace {

// One step as one element for assistive technology: its number and title, and below it the
// explanation in a smaller, secondary style. The colour comes from the palette, again whenever
// the appearance changes.
class StepLabel final : public QLabel {
public:
    // The parameters are empty once moved from, so everything below reads the members.
    StepLabel(QString title, QString detail, QWidget* parent)
        : QLabel(parent), title_(std::move(title)), detail_(std::move(detail)) {
        setTextFormat(Qt::RichText);
        setWordWrap(true);
        // Name and description are given as plain text, so assistive technology gets the words
        // without the markup and can tell title from explanation.
        setAccessibleName(title_);
        setAccessibleDescription(detail_);
        render();
    }

protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        // The colour and the size are written into the HTML as fixed values, so Qt can't update
        // them by itself; the text has to be built again.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
            render();
    }

private:
    void render() {
        const QColor secondary = palette().color(QPalette::PlaceholderText);
        const qreal size = TextStyle::caption(font()).pointSizeF();
        // The four-argument `arg` fills all places in one pass, so a "%2" inside a title stays as
        // it is. Escaping keeps characters such as "<" in the steps' text from being read as
        // markup.
        setText(QStringLiteral("<div style=\"font-weight:600\">%1</div>"
                               "<div style=\"color:%2; font-size:%3pt\">%4</div>")
                    .arg(title_.toHtmlEscaped(), secondary.name(), QString::number(size),
                         detail_.toHtmlEscaped()));
    }

    QString title_;
    QString detail_;
};

} // namespace

WalkthroughIntro::WalkthroughIntro(DocumentModel& editor, std::function<void()> close,
                                   QWidget* parent)
    : QWidget(parent), editor_(editor), close_(std::move(close)) {
    setObjectName(QStringLiteral("walkthrough.intro"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(this);
    // The column keeps its width of 560 and is centred when the sheet is wider. Margins of 24 on
    // both sides leave 512 for the text.
    column->setFixedWidth(width);
    outer->addWidget(column, 0, Qt::AlignHCenter | Qt::AlignTop);

    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(14);
    auto* title = new HeadingLabel(tr("Try a guided first document"), column);
    title->setObjectName(QStringLiteral("walkthrough.intro.title"));
    title->setFont(TextStyle::headline(TextStyle::title3(font())));
    stack->addWidget(title);
    auto* lead = new QLabel(tr("Five short steps with a made-up PDF, using the real tools. You can "
                               "skip now and find this again under Help."),
                            column);
    lead->setWordWrap(true);
    lead->setFont(TextStyle::callout(font()));
    TextStyle::secondary(*lead);
    stack->addWidget(lead);
    // Both helpers create their widget under this sheet; adding it to the layout moves it under
    // `column`. `buttonRow` must come before `refresh`, which uses `start_`.
    stack->addWidget(stepList());
    stack->addWidget(buttonRow());

    connect(&editor_, &DocumentModel::busyChanged, this, &WalkthroughIntro::refresh);
    connect(&editor_, &DocumentModel::agentControlEnabledChanged, this, &WalkthroughIntro::refresh);
    // The signals report only later changes, so the state at opening is read here.
    refresh();
}

// Static, so a caller can ask before it builds a sheet.
bool WalkthroughIntro::available(const DocumentModel& editor) {
    return !editor.busy() && !editor.agentControlEnabled();
}

QWidget* WalkthroughIntro::stepList() {
    auto* list = new QWidget(this);
    list->setObjectName(QStringLiteral("walkthrough.steps"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    const auto& steps = FirstRunWalkthrough::steps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The index counts from 0 and the shown number from 1: the step at index 0 reads "1. " and
        // then its title.
        const QString title =
            QString::number(i + 1) + QStringLiteral(". ") + QString::fromStdString(steps[i].title);
        rows->addWidget(new StepLabel(title, QString::fromStdString(steps[i].detail), list));
    }
    return list;
}

QWidget* WalkthroughIntro::buttonRow() {
    auto* row = new QWidget(this);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    skip_ = new QPushButton(tr("Skip"), row);
    skip_->setObjectName(QStringLiteral("walkthrough.skip"));
    // In a dialog, a focused button with autoDefault on would take Enter. With it off, Enter stays
    // with the default button and Escape is the key for Skip.
    skip_->setAutoDefault(false);
    skip_->setShortcut(QKeySequence(Qt::Key_Escape));
    start_ = new QPushButton(tr("Open the sample"), row);
    start_->setObjectName(QStringLiteral("walkthrough.start"));
    start_->setDefault(true);
    AccentStyle::apply(*start_);
    buttons->addWidget(skip_);
    buttons->addWidget(start_);
    connect(skip_, &QPushButton::clicked, this, [this] { close_(); });
    connect(start_, &QPushButton::clicked, this, &WalkthroughIntro::start);
    return row;
}

void WalkthroughIntro::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A disabled button can't be used from the keyboard, so while the model is busy or an agent is
    // in control the focus is left where Qt puts it.
    if (start_->isEnabled())
        start_->setFocus(Qt::OtherFocusReason);
}

void WalkthroughIntro::refresh() {
    // Only the start button follows the model; Skip stays usable, so the sheet can be left at any
    // time.
    start_->setEnabled(available(editor_));
}

void WalkthroughIntro::start() {
    // Asks the model itself instead of relying on the button's last drawn state.
    if (!available(editor_))
        return;
    // Closing deletes this sheet later; the model outlives it.
    DocumentModel& editor = editor_;
    // The order matters: the sheet is told to close before the walkthrough begins to change the
    // model. From here on only the local reference is used, no member.
    close_();
    editor.startWalkthrough();
}

} // namespace pelorin
