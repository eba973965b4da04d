/*
 * Shows a document's fonts in three panes, with a font list, a scrolling column of details and a
 * code table, and a page canvas, or an empty state when there is nothing to list. Controls write
 * to the draft and the widgets are filled from it again. refresh() works from the top: it picks
 * the page, matches the list to the draft, calls showFont() when another font is selected and ends
 * in refreshDetails(). Smaller changes go straight to refreshDetails(). Where filling a widget
 * would look like an edit, its signals are blocked.
 */
#include "Pelorin/ui/tools/SemanticFontsMode.h"

#include "Pelorin/model/tools/SemanticDraft.h"
#include "Pelorin/ui/tools/UnicodeCodeDelegate.h"
#include "Pelorin/ui/tools/UnicodeCodeTable.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/EmptyStateView.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/canvas/CanvasContent.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"
#include "Pelorin/ui/widgets/rows/CaptionedRowDelegate.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"
#include "core/model/PDFInspection.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace pelorin {

namespace {

// These are indexes into pages_ and follow the order of the addWidget() calls in the constructor:
// the empty state first, the splitter second. Changing that order means changing these too.
constexpr int fontsEmptyPage = 0;
constexpr int fontsListPage = 1;
// The widths of the code table's first two columns, and where the titles above them start.
constexpr int codeColumnWidth = 72;
constexpr int originalColumnWidth = 84;
constexpr int codeTitleIndent = 4;

QString fontsText(const std::string& text) {
    return QString::fromStdString(text);
}

// A wrapping caption or callout in the secondary colour.
QLabel* fontsNote(const QString& text, bool callout, QWidget* parent) {
    QLabel* label = wrappingLabel(text, parent);
    label->setFont(callout ? TextStyle::callout(label->font()) : TextStyle::caption(label->font()));
    TextStyle::secondary(*label);
    return label;
}

// A caption with a symbol before it, in a row of its own; `text` is where its words go.
QWidget* fontSymbolRow(const QString& symbolName, std::optional<BrandColor> tint, QLabel*& text,
                       QWidget* parent) {
    // `text` is an out parameter: the caller's pointer is set during the call, so the label can be
    // used only after it returns. The layout makes `row` the label's parent, and the label goes
    // with it.
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(
        new SymbolLabel(symbol(symbolName, QStyle::SP_MessageBoxWarning, tint), 14, row), 0,
        Qt::AlignTop);
    text = wrappingLabel(QString(), row);
    text->setFont(TextStyle::caption(text->font()));
    line->addWidget(text, 1);
    return row;
}

} // namespace

// Only builds the widgets. The fonts, the texts that depend on them and the choice of page come
// with refresh(), which is not called here. The draft is held by reference and has to outlive this
// widget.
SemanticFontsMode::SemanticFontsMode(SemanticDraft& draft, PDFCanvasState& canvas, QWidget* parent)
    : QWidget(parent), draft_(draft) {
    setObjectName(QStringLiteral("semantics.fonts"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(fontsNote(
        tr("Review the characters a reader receives when copying or speaking text. A mapping "
           "changes text meaning; the drawn glyph and its font remain intact."),
        true, this));

    pages_ = new QStackedWidget(this);
    empty_ = new EmptyStateView(QStringLiteral("text-x-generic"), QString(), QString(), pages_);
    pages_->addWidget(empty_);
    auto* split = new QSplitter(Qt::Horizontal, pages_);
    split->setChildrenCollapsible(false);
    list_ = new QListWidget(split);
    list_->setObjectName(QStringLiteral("semantics.fonts.list"));
    list_->setAccessibleName(tr("Fonts"));
    list_->setMinimumWidth(190);
    list_->setMaximumWidth(260);
    CaptionedRowDelegate::install(*list_, {.vertical = 4, .side = 8, .captionLines = 1});
    // Rows stand in the order of rowIds_, so the row number is the index of the font's id; -1
    // means no current row and is ignored. The draft has to take the selection before refresh(),
    // which reads it back from there.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && static_cast<std::size_t>(row) < rowIds_.size()) {
            draft_.setSelected(rowIds_[static_cast<std::size_t>(row)]);
            refresh();
        }
    });
    split->addWidget(list_);
    split->addWidget(makeDetails());
    canvas_ = new PDFCanvas(canvas, split);
    canvas_->setObjectName(QStringLiteral("semantics.fonts.page"));
    canvas_->setAccessibleName(tr("Original page for font comparison"));
    canvas_->setMinimumWidth(280);
    split->addWidget(canvas_);
    // The indexes count the splitter's widgets: 0 is the list, 1 the details, 2 the canvas. Spare
    // width goes to the last two, while the list stays within its 190 to 260.
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 1);
    split->setSizes({210, 340, 340});
    pages_->addWidget(split);
    column->addWidget(pages_, 1);
}

// Called once, from the constructor. It creates every widget of the details column together with
// the table's model, and the caller puts the returned scroll area into the splitter.
QScrollArea* SemanticFontsMode::makeDetails() {
    // The column scrolls as a whole when the window is too low for it; otherwise the code table
    // takes the height that is left.
    details_ = new QScrollArea(this);
    holdsControls(*details_);
    details_->setObjectName(QStringLiteral("semantics.fonts.details"));
    details_->setWidgetResizable(true);
    details_->setFrameShape(QFrame::NoFrame);
    details_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* pane = new QWidget(details_);
    auto* stack = new QVBoxLayout(pane);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(12);

    name_ = wrappingLabel(QString(), pane);
    name_->setFont(TextStyle::headline(name_->font()));
    name_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    stack->addWidget(name_);
    pagesLine_ = fontsNote(QString(), false, pane);
    stack->addWidget(pagesLine_);

    embed_ = new QCheckBox(tr("Embed a matching font (Liberation, same widths)"), pane);
    embed_->setObjectName(QStringLiteral("font.embed"));
    // toggled is also emitted when code changes the box, so refreshDetails() blocks it while
    // showing the draft's value. The font is looked up at the time of the click, since one
    // checkbox serves whichever font is selected.
    connect(embed_, &QCheckBox::toggled, this, [this](bool on) {
        if (const PDFFont* font = draft_.font())
            draft_.setEmbedded(font->id, on);
    });
    stack->addWidget(embed_);
    embedNote_ = fontsNote(tr("PDF/UA needs every font embedded. The substitute has the same glyph "
                              "widths, so text stays in place; letter shapes change slightly. "
                              "Compare the pages after validating."),
                           false, pane);
    stack->addWidget(embedNote_);
    embedWarningRow_ =
        fontSymbolRow(QStringLiteral("dialog-warning"), Brand::warning, embedWarning_, pane);
    embedWarning_->setObjectName(QStringLiteral("font.embed.warning"));
    stack->addWidget(embedWarningRow_);
    reason_ = fontsNote(QString(), true, pane);
    stack->addWidget(reason_);

    recoveryRow_ = new QWidget(pane);
    auto* recoveryLine = new QHBoxLayout(recoveryRow_);
    recoveryLine->setContentsMargins(0, 0, 0, 0);
    recoveryLine->addWidget(
        fontSymbolRow(QStringLiteral("edit-find"), std::nullopt, recovered_, recoveryRow_), 1);
    review_ = new QPushButton(tr("Review recovered mappings"), recoveryRow_);
    review_->setObjectName(QStringLiteral("font.recovery.review"));
    review_->setAutoDefault(false);
    // The draft changes without the table taking part, so the model is told to refresh its texts.
    // Calling refresh() would not do that, as it reloads the model only when another font is
    // selected. refreshDetails() then brings the reset button into line.
    connect(review_, &QPushButton::clicked, this, [this] {
        draft_.reviewRecoveredMappings();
        codes_->refreshTexts();
        refreshDetails();
    });
    recoveryLine->addWidget(review_);
    stack->addWidget(recoveryRow_);
    recoveryNote_ = fontsNote(tr("Candidates come from the font's encoding or embedded character "
                                 "map. Compare them with the page before saving; ambiguous glyphs "
                                 "stay unresolved."),
                              false, pane);
    stack->addWidget(recoveryNote_);
    recoveryReason_ = fontsNote(QString(), false, pane);
    stack->addWidget(recoveryReason_);

    search_ = new QLineEdit(pane);
    search_->setObjectName(QStringLiteral("font.search"));
    search_->setPlaceholderText(tr("Find character or hexadecimal code"));
    search_->setAccessibleName(tr("Find character or code"));
    search_->setClearButtonEnabled(true);
    // The search text lives in the draft, and refreshDetails() writes it back to the field from
    // there. It is stored before the model reloads. codes_ is created further down, which is fine
    // because nothing sets this field's text before then.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        draft_.setSearch(text.toStdString());
        codes_->reload();
    });
    stack->addWidget(search_);

    // The column titles stand above the table as plain captions, aligned with its columns.
    auto* titles = new QHBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(0);
    // A width of 0 leaves the title at its natural size, as the last table column stretches. With
    // no spacing between titles, the third one starts at 72 + 84 = 156, where the third column
    // starts, and its words at 160 after the indent of 4.
    const std::pair<QString, int> columns[] = {{tr("Code"), codeColumnWidth},
                                               {tr("Original"), originalColumnWidth},
                                               {tr("Reviewed Unicode"), 0}};
    for (const auto& [title, width] : columns) {
        auto* label = new QLabel(title, pane);
        TextStyle::secondaryCaption(*label);
        label->setIndent(codeTitleIndent);
        if (width > 0)
            label->setFixedWidth(width);
        titles->addWidget(label);
    }
    titles->addStretch(1);
    stack->addLayout(titles);

    // The callback lets the model bring the rest of the column up to date, the reset button for
    // one, without knowing this widget. setModel() takes no ownership, so the model gets this
    // widget as its parent.
    codes_ = new UnicodeCodeTable(
        draft_, [this] { refreshDetails(); }, this);
    table_ = new QTableView(pane);
    table_->setObjectName(QStringLiteral("font.codes"));
    table_->setAccessibleName(tr("Character codes"));
    table_->setModel(codes_);
    // A view does not own its delegate either; the table as parent sees to its deletion.
    table_->setItemDelegate(new UnicodeCodeDelegate(table_));
    table_->setFrameShape(QFrame::NoFrame);
    table_->setShowGrid(false);
    // Tab leaves the table; arrows move between its cells and typing edits a reviewed text.
    table_->setTabKeyNavigation(false);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    // The headers are hidden but still rule the sizes: row heights come from the default section
    // size that showFont() sets, column widths from the calls below.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Widths can be set only once the table has columns, so this has to stay after setModel().
    table_->setColumnWidth(UnicodeCodeTable::code, codeColumnWidth);
    table_->setColumnWidth(UnicodeCodeTable::original, originalColumnWidth);
    table_->setMinimumHeight(120);
    stack->addWidget(table_, 1);

    reset_ = new QPushButton(tr("Reset this font's draft"), pane);
    reset_->setObjectName(QStringLiteral("font.reset"));
    reset_->setAutoDefault(false);
    // Needs the same steps as reviewing recovered mappings: first the draft, then the table's
    // texts, then the other details, where the button turns itself off if no draft is left for the
    // font.
    connect(reset_, &QPushButton::clicked, this, [this] {
        draft_.resetFont();
        codes_->refreshTexts();
        refreshDetails();
    });
    stack->addWidget(reset_, 0, Qt::AlignLeft);
    stack->addWidget(fontsNote(tr("Enter the exact character or sequence shown on the page, "
                                  "including ligatures and symbols. Map every unknown used code, "
                                  "then validate and check extraction."),
                               false, pane));
    // QScrollArea wants the widget's layout in place before setWidget(), and owns the pane from
    // here on.
    details_->setWidget(pane);
    // Room for the embedding choice on one line, and never less than 310.
    details_->setMinimumWidth(std::max(310, embed_->sizeHint().width() + 2 * 14 +
                                                details_->verticalScrollBar()->sizeHint().width()));
    return details_;
}

bool SemanticFontsMode::showsFonts() const {
    return pages_->currentIndex() == fontsListPage;
}

void SemanticFontsMode::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The warning's colour follows the appearance.
    if (event->type() == QEvent::PaletteChange && details_)
        refreshDetails();
}

void SemanticFontsMode::refresh() {
    switch (draft_.fontsView()) {
    case SemanticDraft::FontsView::unavailable:
        pages_->setCurrentIndex(fontsEmptyPage);
        empty_->setTexts(tr("Font inspection unavailable"),
                         fontsText(draft_.fontReason().value_or(std::string())));
        return;
    case SemanticDraft::FontsView::none:
        pages_->setCurrentIndex(fontsEmptyPage);
        empty_->setTexts(tr("No text fonts found"),
                         tr("For a scan, start with Document tools → Text & OCR."));
        return;
    case SemanticDraft::FontsView::fonts:
        break;
    }
    pages_->setCurrentIndex(fontsListPage);
    const std::vector<PDFFont>& fonts = draft_.fonts();
    {
        // Setting the current row emits currentRowChanged, whose handler would select in the draft
        // and start another refresh() inside this one.
        const QSignalBlocker quiet(list_);
        std::vector<std::string> ids;
        for (const PDFFont& font : fonts)
            ids.push_back(font.id);
        // The rows are made again only when the ids or their order differ. Otherwise the items
        // stay and only the current row is set. rowIds_ must change together with the items,
        // because the row handler uses it as its index.
        if (ids != rowIds_) {
            rowIds_ = ids;
            list_->clear();
            for (const PDFFont& font : fonts) {
                auto* item = new QListWidgetItem(list_);
                CaptionedRowDelegate::setTexts(*item, fontsText(SemanticDraft::fontTitle(font)),
                                               fontsText(SemanticDraft::fontSummary(font)));
            }
        }
        // The position of the selected id is its row: with rowIds_ F1, F2, F3 and F2 selected, it
        // is 1. An id that is not in the list gives -1, which leaves no row current.
        const auto selected =
            std::find(rowIds_.begin(), rowIds_.end(), draft_.selected().value_or(std::string()));
        list_->setCurrentRow(
            selected == rowIds_.end() ? -1 : static_cast<int>(selected - rowIds_.begin()));
    }
    const PDFFont* font = draft_.font();
    details_->setVisible(font != nullptr);
    canvas_->setVisible(font != nullptr);
    const std::optional<std::string> shown =
        font ? std::optional<std::string>(font->id) : std::nullopt;
    // Resetting the table and the canvas is kept for a real change of font. Going from no font to
    // one, or back, counts as a change too, since an empty optional differs from any id.
    if (shown != shownFont_) {
        shownFont_ = shown;
        showFont();
    }
    refreshDetails();
}

void SemanticFontsMode::showFont() {
    // Comes before the check for a font, so that the model also follows the draft when nothing is
    // selected any more.
    codes_->reload();
    const PDFFont* font = draft_.font();
    if (!font)
        return;
    // All rows share one height, so it is asked for once per font, depending on whether the font
    // has any recovered mappings.
    const bool sources = font->recovery && !font->recovery->empty();
    table_->verticalHeader()->setDefaultSectionSize(
        UnicodeCodeDelegate::rowHeight(table_->font(), sources));
    // Relies on the draft having a project with an inspection whenever it has a selected font.
    const std::optional<LocalProject>& project = draft_.project();
    CanvasContent content;
    content.data = project->original;
    content.identity = project->inspection->sha256;
    content.projectId = project->id;
    // The first listed page is shown: pages 3 and 7 give 3. A font without pages leaves the
    // content's own default.
    if (!font->pages.empty())
        content.page = font->pages.front();
    content.selectionId = font->id;
    canvas_->setContent(content);
}

// Fills everything in the column except the table, whose model the callers refresh themselves.
// Texts are set on hidden rows as well, so visibility and text need no fixed order. Without a font
// nothing is touched; refresh() hides the column then.
void SemanticFontsMode::refreshDetails() {
    const PDFFont* font = draft_.font();
    if (!font)
        return;
    name_->setText(fontsText(font->name));
    pagesLine_->setText(fontsText(SemanticDraft::fontPages(*font)));

    // A missing value counts as not embeddable. An embedded font shows neither the choice nor the
    // warning; one not embedded shows the checkbox and its note if embeddable is true, and the
    // warning row if it is false or missing.
    const bool embeddable = font->embeddable.value_or(false);
    embed_->setVisible(!font->embedded && embeddable);
    embedNote_->setVisible(!font->embedded && embeddable);
    {
        // Going from a font with the box checked to one without would emit toggled(false), and the
        // handler would write that to the newly selected font as if the person had chosen it.
        const QSignalBlocker quiet(embed_);
        embed_->setChecked(draft_.embed().contains(font->id));
    }
    embed_->setEnabled(draft_.canEdit());
    embedWarningRow_->setVisible(!font->embedded && !embeddable);
    embedWarning_->setText(fontsText(SemanticDraft::embedWarning(*font)));
    // Only the text colour is replaced, in a copy of the label's palette. It depends on whether
    // this widget's palette is dark, which is why changeEvent() comes back here.
    QPalette warning = embedWarning_->palette();
    warning.setColor(QPalette::WindowText, Brand::warning.in(Brand::isDark(palette())));
    embedWarning_->setPalette(warning);

    reason_->setVisible(!font->editable);
    reason_->setText(fontsText(font->reason));
    const bool recovery = font->recovery && !font->recovery->empty();
    recoveryRow_->setVisible(recovery);
    recoveryNote_->setVisible(recovery);
    recovered_->setText(fontsText(SemanticDraft::recoveredLabel(*font)));
    review_->setEnabled(font->editable);
    // Independent of the recovery row: a font can show recovered mappings and a reason at once.
    const bool reasonGiven = font->recoveryReason && !font->recoveryReason->empty();
    recoveryReason_->setVisible(reasonGiven);
    recoveryReason_->setText(fontsText(font->recoveryReason.value_or(std::string())));

    const QString search = fontsText(draft_.search());
    // While the person types, field and draft already agree, and setting the text again would move
    // the cursor to the end. When they differ, the signal is blocked so that filling the field
    // does not reload the table.
    if (search_->text() != search) {
        const QSignalBlocker quiet(search_);
        search_->setText(search);
    }
    reset_->setEnabled(draft_.hasDraft(font->id));
}

} // namespace pelorin
