#include "Pelorin/ui/tools/DocumentTools.h"

#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/pickers/SegmentedAccessible.h"
#include "Pelorin/ui/widgets/sheets/FittedSheet.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin {

namespace {

using ToolsTab = DocumentToolsModel::Tab;

constexpr int toolsMargin = 24;

struct ToolsTabEntry {
    ToolsTab tab;
    const char* title;
    ToolsPane* (*make)(const ToolsPaneContext&);
};

// In picker order.
constexpr std::array<ToolsTabEntry, DocumentTools::tabCount> toolsTabs{{
    {ToolsTab::text, "Text & OCR", makeToolsTextPane},
    {ToolsTab::forms, "Forms", makeToolsFormsPane},
    {ToolsTab::links, "Links", makeToolsLinksPane},
    {ToolsTab::navigation, "Navigation", makeToolsNavigationPane},
    {ToolsTab::contrast, "Contrast", makeToolsContrastPane},
    {ToolsTab::standard, "Standard", makeToolsStandardPane},
}};

QSize nestedSize(ToolsNestedSheet sheet) {
    switch (sheet) {
    case ToolsNestedSheet::colors:
        return {1000, 650};
    case ToolsNestedSheet::recognisedText:
        return {1000, 720};
    case ToolsNestedSheet::formBuilder:
        break;
    }
    return {900, 680};
}

} // namespace

DocumentTools::DocumentTools(std::unique_ptr<ToolsHost> host, DocumentToolsSheets sheets,
                             Announcer& announcer, std::function<void()> close, QWidget* parent)
    : QWidget(parent), host_(std::move(host)), model_(std::make_unique<DocumentToolsModel>(*host_)),
      sheets_(std::move(sheets)), close_(std::move(close)) {
    setObjectName(QStringLiteral("tools"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new SheetHeader(
        tr("Document tools"), tr("Focused tools for the open PDF."),
        QStringLiteral("preferences-system"), [this] { finish(); }, this);
    column->addWidget(header_);
    column->addWidget(makePicker());
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    column->addWidget(divider);

    const ToolsPaneContext context{*model_, [this] { refresh(); },
                                   [this](ToolsNestedSheet sheet) { present(sheet); },
                                   [this] { close_(); },
                                   [&announcer](const std::string& message) {
                                       announcer.announce(QString::fromStdString(message));
                                   }};
    // Only the shown tab is visible, so the column measures that tab alone: a stack would take
    // the tallest tab's height for its wrapped texts and spread a short tab's rows over it.
    auto* holder = new QWidget;
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(toolsMargin, toolsMargin, toolsMargin, toolsMargin);
    for (std::size_t index = 0; index < toolsTabs.size(); ++index) {
        panes_[index] = toolsTabs[index].make(context);
        panes_[index]->setVisible(false);
        holderColumn->addWidget(panes_[index]);
    }
    holderColumn->addStretch(1);
    scroll_ = new QScrollArea(this);
    holdsControls(*scroll_);
    scroll_->setObjectName(QStringLiteral("tools.content"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(holder);
    column->addWidget(scroll_, 1);
    column->addStretch(0);
    column->addWidget(makeBusyRow());

    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("tools.notice"));
    notice_->setWordWrap(true);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    notice_->setContentsMargins(toolsMargin, 0, toolsMargin, 16);
    TextStyle::secondaryCaption(*notice_);
    column->addWidget(notice_);

    model_->appear();
    host_->watch(*this, [this] {
        model_->hostChanged();
        refresh();
    });
    refresh();
}

DocumentTools::~DocumentTools() {
    // The panes read the model until they go: they go first.
    delete scroll_;
}

QWidget* DocumentTools::makePicker() {
    auto* holder = new QWidget(this);
    holder->setAccessibleName(tr("Tool"));
    readAsSegmentedPicker(*holder);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(toolsMargin, 0, toolsMargin, 18);
    row->setSpacing(0);
    auto* label = new QLabel(tr("Tool"), holder);
    label->setContentsMargins(0, 0, 12, 0);
    row->addWidget(label);
    tabs_ = new QButtonGroup(holder);
    tabs_->setExclusive(true);
    for (const ToolsTabEntry& entry : toolsTabs) {
        auto* segment = new QToolButton(holder);
        segment->setObjectName(QStringLiteral("tools.tab.") + QString::fromUtf8(entry.title));
        // A button reads "&" as the mark of its access key; the title shows it as written.
        segment->setText(tr(entry.title).replace(QLatin1Char('&'), QStringLiteral("&&")));
        segment->setAccessibleName(tr("Tool: %1").arg(tr(entry.title)));
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::StrongFocus);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        AccentStyle::apply(*segment);
        tabs_->addButton(segment, static_cast<int>(entry.tab));
        row->addWidget(segment);
    }
    // Toggled, not clicked: assistive technology toggles a segment without clicking it.
    connect(tabs_, &QButtonGroup::idToggled, this, [this](int tab, bool checked) {
        if (!checked || model_->tab() == static_cast<ToolsTab>(tab))
            return;
        model_->setTab(static_cast<ToolsTab>(tab));
        refresh();
    });
    return holder;
}

QWidget* DocumentTools::makeBusyRow() {
    busyRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(busyRow_);
    row->setContentsMargins(toolsMargin, 0, toolsMargin, 12);
    row->setSpacing(10);
    auto* progress = new QProgressBar(busyRow_);
    progress->setRange(0, 0);
    progress->setMaximumWidth(80);
    progress->setAccessibleName(tr("Working"));
    row->addWidget(progress);
    stage_ = new QLabel(busyRow_);
    stage_->setObjectName(QStringLiteral("tools.stage"));
    stage_->setTextFormat(Qt::PlainText);
    stage_->setFont(TextStyle::caption(stage_->font()));
    row->addWidget(stage_, 1);
    auto* cancel = new QPushButton(tr("Cancel"), busyRow_);
    cancel->setObjectName(QStringLiteral("tools.cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { host_->cancel(); });
    row->addWidget(cancel);
    return busyRow_;
}

QAbstractButton* DocumentTools::tabButton(ToolsTab tab) const {
    return tabs_->button(static_cast<int>(tab));
}

ToolsPane* DocumentTools::pane(ToolsTab tab) const {
    for (std::size_t index = 0; index < toolsTabs.size(); ++index)
        if (toolsTabs[index].tab == tab)
            return panes_[index];
    return nullptr;
}

QDialog* DocumentTools::presented(ToolsNestedSheet sheet) const {
    const auto found = open_.find(sheet);
    return found == open_.end() ? nullptr : found->second.data();
}

void DocumentTools::refresh() {
    const ToolsTab tab = model_->tab();
    tabButton(tab)->setChecked(true);
    scroll_->setVisible(host_->project().has_value());
    for (ToolsPane* each : panes_)
        each->setVisible(each == pane(tab));
    for (ToolsPane* each : panes_)
        each->refresh();
    busyRow_->setVisible(host_->busy());
    stage_->setText(QString::fromStdString(host_->stage()));
    const std::optional<std::string> notice = host_->notice();
    notice_->setVisible(notice.has_value());
    notice_->setText(notice ? QString::fromStdString(*notice) : QString());
}

QDialog* DocumentTools::nestedDialog(ToolsNestedSheet sheet) {
    if (sheet == ToolsNestedSheet::formBuilder)
        return sheets_.formBuilder ? sheets_.formBuilder(*this) : nullptr;
    const DocumentToolsSheets::Build& build =
        sheet == ToolsNestedSheet::recognisedText ? sheets_.recognisedText : sheets_.colors;
    if (!build)
        return nullptr;
    auto* dialog = new QDialog(window());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QWidget* content = build([dialog] { dialog->reject(); });
    dialog->setWindowTitle(content->windowTitle());
    new FittedSheet(*dialog, content, nestedSize(sheet));
    dialog->open();
    return dialog;
}

void DocumentTools::present(ToolsNestedSheet sheet) {
    if (presented(sheet))
        return;
    QDialog* dialog = nestedDialog(sheet);
    if (dialog == nullptr)
        return;
    open_[sheet] = dialog;
    connect(dialog, &QDialog::finished, this, [this] { refresh(); });
}

void DocumentTools::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        finish();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DocumentTools::finish() {
    model_->done();
    close_();
}

} // namespace pelorin
