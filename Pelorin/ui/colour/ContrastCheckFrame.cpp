/*
 * Provides the common layout of a contrast check: a row of controls and a notice above a stack
 * that shows a placeholder, a blank waiting page or the results. Check and cancel clicks go
 * straight to the workspace, while choosing a row is announced through rowSelected for the panel
 * to handle. The panel pushes state back through the show methods, and the frame decides nothing
 * about it. Updates from code are kept silent, so rowSelected stands for a person's choice.
 */
#include "Pelorin/ui/colour/ContrastCheckFrame.h"

#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/EmptyStateView.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <map>
#include <utility>

namespace pelorin {

namespace {

// Stack positions, in the order the constructor adds the pages; showContent and content()
// translate between them and PanelContent.
constexpr int placeholderPage = 0;
constexpr int waitingPage = 1;
constexpr int resultsPage = 2;

// Stores the row's id on the list item, so a selection is reported by id and not by a position
// that changes with the next report.
constexpr int rowIdRole = Qt::UserRole;

// Joins the two with a dot, so "a" and "list" become "a.list". This keeps the object names of two
// frames apart when their identifiers differ.
QString named(const char* identifier, const char* part) {
    return QString::fromLatin1(identifier) + QLatin1Char('.') + QLatin1String(part);
}

} // namespace

// Makes an empty wrapping label for the caller to fill. Its text can be selected with the mouse,
// so that it can be copied.
QLabel* detailLabel(QWidget* parent, bool secondary) {
    QLabel* label = wrappingLabel(QString(), parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (secondary)
        TextStyle::secondaryCaption(*label);
    else
        label->setFont(TextStyle::callout(label->font()));
    return label;
}

PageMarkers pageMarkers(const PageRects& rects) {
    PageMarkers markers;
    for (const auto& [page, boxes] : rects) {
        // Indexing creates the page's entry even when it has no boxes, so such a page ends up with
        // an empty list. The key is narrowed to the int that the markers use.
        std::vector<QRectF>& marked = markers[static_cast<int>(page)];
        for (const PageRectangle& box : boxes)
            marked.emplace_back(box.x, box.y, box.width, box.height);
    }
    return markers;
}

ContrastCheckFrame::ContrastCheckFrame(const char* identifier, Placeholder placeholder,
                                       ColorWorkspaceModel& workspace, PDFCanvasState& canvas,
                                       QWidget* parent)
    : QWidget(parent), canvasState_(canvas) {
    setObjectName(QString::fromLatin1(identifier));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    check_ = new QPushButton(this);
    check_->setObjectName(named(identifier, "check"));
    check_->setAutoDefault(false);
    // The handlers hold the workspace by reference, so it has to live as long as the buttons that
    // call it.
    connect(check_, &QPushButton::clicked, this, [&workspace] { workspace.check(); });
    controls->addWidget(check_);
    progress_ = new QProgressBar(this);
    // An empty range makes the bar show a busy animation, since it is never given an amount done.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedWidth(60);
    progress_->setAccessibleName(tr("Checking contrast"));
    controls->addWidget(progress_);
    cancel_ = new QPushButton(tr("Cancel check"), this);
    cancel_->setObjectName(named(identifier, "cancel"));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, [&workspace] { workspace.cancelCheck(); });
    controls->addWidget(cancel_);
    panelButton_ = new QPushButton(this);
    panelButton_->setObjectName(named(identifier, "add-all"));
    panelButton_->setAutoDefault(false);
    // The button starts hidden and without text or handler; a panel that wants it has to supply
    // these and show it.
    panelButton_->hide();
    controls->addWidget(panelButton_);
    controls->addStretch(1);
    count_ = new QLabel(this);
    count_->setObjectName(named(identifier, "count"));
    TextStyle::secondary(*count_);
    controls->addWidget(count_);
    column->addLayout(controls);

    notice_ = wrappingLabel(QString(), this);
    notice_->setObjectName(named(identifier, "notice"));
    notice_->setFont(TextStyle::callout(notice_->font()));
    notice_->hide();
    column->addWidget(notice_);

    content_ = new QStackedWidget(this);
    content_->addWidget(
        new EmptyStateView(placeholder.symbol, placeholder.title, placeholder.description, this));
    content_->addWidget(new QWidget(content_));
    content_->addWidget(makeResults());
    column->addWidget(content_, 1);
}

// Needs content_ as the parent and the object name as the prefix for its children, so the
// constructor calls it after setting both.
QWidget* ContrastCheckFrame::makeResults() {
    auto* split = new QSplitter(Qt::Horizontal, content_);
    split->setChildrenCollapsible(false);

    list_ = new QListWidget(split);
    list_->setObjectName(objectName() + QStringLiteral(".list"));
    list_->setAccessibleName(tr("Measured items"));
    list_->setMinimumWidth(300);
    list_->setIconSize(QSize(34, 34));
    list_->setTextElideMode(Qt::ElideRight);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The current item is null when the list empties or loses its selection; nothing is announced
    // then.
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            emit rowSelected(item->data(rowIdRole).toString().toStdString());
    });
    split->addWidget(list_);

    auto* scroll = new QScrollArea(split);
    holdsControls(*scroll);
    scroll->setObjectName(objectName() + QStringLiteral(".detail"));
    scroll->setMinimumWidth(260);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    detail_ = new QVBoxLayout(inner);
    detail_->setContentsMargins(16, 16, 16, 16);
    detail_->setSpacing(12);
    headline_ = detailLabel(inner, false);
    headline_->setFont(TextStyle::headline(headline_->font()));
    detail_->addWidget(headline_);
    scroll->setWidget(inner);
    split->addWidget(scroll);

    canvas_ = new PDFCanvas(canvasState_, split);
    canvas_->setObjectName(objectName() + QStringLiteral(".canvas"));
    canvas_->setAccessibleName(tr("Page"));
    canvas_->setMinimumWidth(290);
    split->addWidget(canvas_);
    split->setStretchFactor(2, 1);
    split->setSizes({340, 290, 400});
    return split;
}

// Prefers the candidate to the original when there is one. The identity joins the prefix and the
// revision, so "p" at revision 7 gives "p7" and the next revision gives a different one. Without a
// project it ends in 0 and the page has no data.
CanvasContent ContrastCheckFrame::measuredPage(const std::optional<LocalProject>& project,
                                               const std::string& prefix) {
    CanvasContent content;
    content.identity = prefix + std::to_string(project ? project->revision : 0);
    if (project) {
        content.data = project->candidate ? *project->candidate : project->original;
        content.projectId = project->id;
    }
    return content;
}

// Reads the state back from the stack itself, so there is no second copy to keep in step. An
// unexpected index counts as the placeholder.
PanelContent ContrastCheckFrame::content() const {
    switch (content_->currentIndex()) {
    case waitingPage:
        return PanelContent::waiting;
    case resultsPage:
        return PanelContent::results;
    default:
        return PanelContent::placeholder;
    }
}

// One flag drives both the busy bar and the cancel button, so the two appear and disappear
// together.
void ContrastCheckFrame::showControls(const CheckControls& controls) {
    check_->setText(QString::fromStdString(controls.checkTitle));
    check_->setEnabled(controls.checkEnabled);
    progress_->setVisible(controls.showsCancel);
    cancel_->setVisible(controls.showsCancel);
    count_->setText(QString::fromStdString(controls.draftCount));
}

void ContrastCheckFrame::showContent(PanelContent content) {
    switch (content) {
    case PanelContent::placeholder:
        content_->setCurrentIndex(placeholderPage);
        break;
    case PanelContent::waiting:
        content_->setCurrentIndex(waitingPage);
        break;
    case PanelContent::results:
        content_->setCurrentIndex(resultsPage);
        break;
    }
}

void ContrastCheckFrame::showRows(const std::vector<IssueRow>& rows,
                                  const std::function<QIcon(const IssueRow&)>& sample,
                                  const std::optional<std::string>& selected) {
    // Clearing the list and setting the current row would otherwise emit currentItemChanged and
    // report a choice nobody made.
    const QSignalBlocker quiet(list_);
    // Unchanged rows keep their items, and with them the scroll position. After a rebuild the list
    // has no current row, so the code at the end sets it again.
    if (rows != rows_) {
        rows_ = rows;
        list_->clear();
        // Rows of the same colours share one sample: a report of thousands of lines in a few
        // colours draws a few.
        std::map<std::pair<std::string, std::string>, QIcon> samples;
        for (const IssueRow& row : rows_) {
            const QString title = QString::fromStdString(row.title);
            const QString caption = QString::fromStdString(row.caption);
            // try_emplace reports whether the colour pair is new, and the sample is drawn only
            // then: 3000 rows in 4 pairs call it 4 times. The callback must therefore depend on
            // the two colours alone, or later rows would show the first row's picture.
            auto drawn = samples.try_emplace({row.foreground, row.background});
            if (drawn.second)
                drawn.first->second = sample(row);
            auto* item =
                new QListWidgetItem(drawn.first->second, title + QLatin1Char('\n') + caption);
            item->setData(rowIdRole, QString::fromStdString(row.id));
            // The visible text breaks between title and caption; the spoken one has a comma there,
            // so it reads as one phrase.
            item->setData(Qt::AccessibleTextRole, title + QStringLiteral(", ") + caption);
            item->setToolTip(title);
            list_->addItem(item);
        }
    }
    // The last row with the selected id, as before; none when no row has it. The selection is
    // left alone when it is already there, so a redraw sends no selection change.
    int current = -1;
    for (std::size_t index = 0; selected && index < rows_.size(); ++index)
        if (rows_[index].id == *selected)
            current = static_cast<int>(index);
    // The second test covers a row that is current but not selected, which the row number alone
    // would miss. A value of -1 clears the current row when the id is absent or matches nothing.
    if (list_->currentRow() != current || (current >= 0 && !list_->currentItem()->isSelected()))
        list_->setCurrentRow(current);
}

} // namespace pelorin
