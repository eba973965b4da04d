#include "Pelorin/ui/panels/CanvasBar.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvasState.h"
#include "Pelorin/ui/widgets/pickers/SegmentedAccessible.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

namespace pelorin {

namespace {

constexpr int originalVersion = 0;
constexpr int checkedVersion = 1;

QToolButton* borderless(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    // A ring that shows focus in every appearance.
    AccentStyle::apply(*button);
    return button;
}

// The PDF view picker asks for its own width, or for what the titles of its segments need in the
// font they are drawn in where that is more; it gives way to those titles only.
class Picker final : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override {
        return {std::max(CanvasBar::pickerWidth, minimumSizeHint().width()),
                QWidget::sizeHint().height()};
    }
};

QFrame* verticalDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    line->setFixedHeight(16);
    return line;
}

} // namespace

CanvasBar::CanvasBar(DocumentModel& editor, PDFCanvasState& canvas, QWidget* parent)
    : QWidget(parent), editor_(editor), canvas_(canvas) {
    setObjectName(QStringLiteral("canvas.bar"));
    setAccessibleName(tr("Canvas bar"));
    setFixedHeight(height);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(14);
    row->addWidget(makePicker());
    row->addWidget(makeReadingOrder());
    row->addSpacing(8);
    row->addStretch(1);
    row->addWidget(makePages());
    row->addWidget(verticalDivider(this));
    row->addWidget(makeZoom());

    connect(&editor_, &DocumentModel::projectChanged, this, &CanvasBar::refreshVersion);
    connect(&editor_, &DocumentModel::showCandidateChanged, this, &CanvasBar::refreshVersion);
    connect(&editor_, &DocumentModel::showReadingOrderChanged, this, [this] {
        const QSignalBlocker quiet(readingOrder_);
        readingOrder_->setChecked(editor_.showReadingOrder());
    });
    connect(&canvas_, &PDFCanvasState::currentPageChanged, this, &CanvasBar::refreshPages);
    connect(&canvas_, &PDFCanvasState::pageCountChanged, this, &CanvasBar::refreshPages);
    connect(&canvas_, &PDFCanvasState::zoomPercentChanged, this, &CanvasBar::refreshZoom);
    refreshVersion();
    refreshPages();
    refreshZoom();
}

QWidget* CanvasBar::makePicker() {
    picker_ = new Picker(this);
    picker_->setObjectName(QStringLiteral("document.version"));
    picker_->setAccessibleName(tr("PDF view"));
    readAsSegmentedPicker(*picker_);
    auto* segments = new QHBoxLayout(picker_);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    versions_ = new QButtonGroup(picker_);
    versions_->setExclusive(true);
    const std::pair<int, QString> choices[] = {{originalVersion, tr("Original")},
                                               {checkedVersion, tr("Checked output")}};
    for (const auto& [version, title] : choices) {
        auto* segment = new QToolButton(picker_);
        segment->setText(title);
        segment->setCheckable(true);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The chosen segment carries the control accent while the choice is open.
        AccentStyle::apply(*segment);
        versions_->addButton(segment, version);
        segments->addWidget(segment);
    }
    connect(versions_, &QButtonGroup::idClicked, this,
            [this](int version) { editor_.setShowCandidate(version == checkedVersion); });
    // Its own width where the row has room, down to what its titles need where it has not: the
    // segments' layout says so as they are drawn, in the font and style they have then.
    picker_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return picker_;
}

QToolButton* CanvasBar::makeReadingOrder() {
    readingOrder_ = borderless(this);
    readingOrder_->setObjectName(QStringLiteral("document.readingOrder"));
    readingOrder_->setText(tr("Reading order"));
    readingOrder_->setIcon(
        symbol(QStringLiteral("format-list-ordered"), QStyle::SP_FileDialogListView));
    readingOrder_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    readingOrder_->setCheckable(true);
    readingOrder_->setChecked(editor_.showReadingOrder());
    const QString keys =
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O).toString(QKeySequence::NativeText);
    readingOrder_->setToolTip(tr("Number every tag on the page (%1). Click anything tagged on the "
                                 "page to open it. Ctrl-drag to select text.")
                                  .arg(keys));
    connect(readingOrder_, &QToolButton::toggled, &editor_, &DocumentModel::setShowReadingOrder);
    return readingOrder_;
}

QToolButton* CanvasBar::pageButton(const char* identifier, const QString& label, const QIcon& icon,
                                   void (CanvasView::*go)()) {
    QToolButton* button = borderless(this);
    button->setObjectName(QString::fromLatin1(identifier));
    button->setIcon(icon);
    button->setText(label);
    button->setToolTip(label);
    button->setAccessibleName(label);
    connect(button, &QToolButton::clicked, this,
            [this, go] { command([go](CanvasView& view) { (view.*go)(); }); });
    return button;
}

QWidget* CanvasBar::makePages() {
    auto* pages = new QWidget(this);
    auto* row = new QHBoxLayout(pages);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    previous_ = pageButton("document.previousPage", tr("Previous page"),
                           symbol(QStringLiteral("go-previous"), QStyle::SP_ArrowLeft),
                           &CanvasView::goToPreviousPage);
    page_ = new QLabel(pages);
    TextStyle::secondaryCaption(*page_);
    page_->setObjectName(QStringLiteral("document.page"));
    next_ = pageButton("document.nextPage", tr("Next page"),
                       symbol(QStringLiteral("go-next"), QStyle::SP_ArrowRight),
                       &CanvasView::goToNextPage);
    row->addWidget(previous_);
    row->addWidget(page_);
    row->addWidget(next_);
    return pages;
}

QToolButton* CanvasBar::makeZoom() {
    zoom_ = borderless(this);
    zoom_->setObjectName(QStringLiteral("document.zoom"));
    zoom_->setFont(TextStyle::caption(zoom_->font()));
    zoom_->setMinimumWidth(37);
    zoom_->setToolTip(tr("Page zoom"));
    zoom_->setAccessibleName(tr("Page zoom"));
    zoom_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(zoom_);
    const std::pair<QString, std::function<void(CanvasView&)>> entries[] = {
        {tr("Fit page"), [](CanvasView& view) { view.setAutoScales(true); }},
        {tr("Actual size"),
         [](CanvasView& view) {
             view.setAutoScales(false);
             view.setScaleFactor(1.0);
         }},
        {QString(), {}},
        {tr("Zoom in"),
         [](CanvasView& view) {
             view.setAutoScales(false);
             view.zoomIn();
         }},
        {tr("Zoom out"),
         [](CanvasView& view) {
             view.setAutoScales(false);
             view.zoomOut();
         }},
    };
    for (const auto& [title, act] : entries) {
        if (!act) {
            menu->addSeparator();
            continue;
        }
        menu->addAction(title, this, [this, act = act] { command(act); });
    }
    zoom_->setMenu(menu);
    return zoom_;
}

void CanvasBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit();
}

void CanvasBar::fit() {
    readingOrder_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (layout()->minimumSize().width() > width())
        readingOrder_->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void CanvasBar::command(const std::function<void(CanvasView&)>& act) const {
    if (CanvasView* view = canvas_.view())
        act(*view);
}

void CanvasBar::refreshVersion() {
    // The reading order is the open project's tag tree: nothing to number before it exists.
    readingOrder_->setEnabled(editor_.project().has_value());
    const bool checked = editor_.project() && editor_.project()->candidate;
    versions_->button(editor_.showCandidate() ? checkedVersion : originalVersion)->setChecked(true);
    picker_->setEnabled(checked);
    picker_->setToolTip(checked ? tr("Switch between your original and the checked PDF.")
                                : tr("Validate to create a checked PDF to view."));
}

void CanvasBar::refreshPages() {
    const int page = canvas_.currentPage();
    const int count = canvas_.pageCount();
    previous_->setEnabled(page >= 2);
    next_->setEnabled(page < count);
    page_->setText(tr("%1 of %2").arg(page).arg(std::max(count, 1)));
    page_->setAccessibleName(tr("Page %1 of %2").arg(page).arg(count));
    fit();
}

void CanvasBar::refreshZoom() {
    const int percent = canvas_.zoomPercent();
    zoom_->setText(tr("%1%").arg(percent));
    zoom_->setAccessibleDescription(tr("%1 percent").arg(percent));
    fit();
}

} // namespace pelorin
