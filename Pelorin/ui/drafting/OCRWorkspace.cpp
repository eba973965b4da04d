/*
 * Lays out the review of recognised text as a list of lines, the page with the selected line
 * outlined, and an editor for that line, over an OcrReviewModel that holds the state. Input goes
 * to the model, which answers with signals. `changed` redraws everything through refresh(), while
 * `draftEdited` redraws just the page and the editor, so typing does not go through the list. The
 * show methods write to widgets that report changes, and so block their signals or compare first.
 * The signals are connected before the model is started, and refresh() then draws the first state.
 */
#include "Pelorin/ui/drafting/OCRWorkspace.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/ui/drafting/OCRLineDelegate.h"
#include "Pelorin/ui/drafting/OCRPage.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/DisclosureGroup.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace pelorin {

namespace {

// Passes the length along, because a string_view need not end in a null character.
QString ocrText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* ocrCaption(const QString& text, QWidget* parent) {
    QLabel* label = wrappingLabel(text, parent);
    TextStyle::secondaryCaption(*label);
    return label;
}

double ocrCoordinate(const OCRLine& line, OcrReviewModel::Coordinate which) {
    using Coordinate = OcrReviewModel::Coordinate;
    switch (which) {
    case Coordinate::left:
        return line.x;
    case Coordinate::bottom:
        return line.y;
    case Coordinate::width:
        return line.width;
    case Coordinate::height:
        return line.height;
    }
    // Reached just for a value outside the enumeration; it gives the function a result on every
    // path.
    return line.x;
}

} // namespace

// The close callback goes to the model and is not kept here, so Done asks the model rather than
// closing the widget directly.
OCRWorkspace::OCRWorkspace(DocumentModel& editor, Announcer& announcer, std::function<void()> close,
                           QWidget* parent, CanvasOpener opener)
    : QWidget(parent), editor_(editor),
      model_(std::make_unique<OcrReviewModel>(editor, std::move(close))) {
    setObjectName(QStringLiteral("ocr"));
    // The title of the window that holds it, also when the document tools present it.
    setWindowTitle(tr("Review recognized text"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());

    error_ = new AnnouncingLabel(announcer, this);
    error_->setObjectName(QStringLiteral("ocr.error"));
    error_->setWordWrap(true);
    error_->setContentsMargins(12, 12, 12, 12);
    tintDanger(*error_, palette());
    column->addWidget(error_);
    pdfa_ = ocrCaption(QString(), this);
    pdfa_->setObjectName(QStringLiteral("ocr.pdfa"));
    pdfa_->setContentsMargins(20, 0, 20, 8);
    column->addWidget(pdfa_);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    list_ = new QListWidget(split);
    list_->setObjectName(QStringLiteral("ocr.lines"));
    list_->setAccessibleName(tr("Recognized lines"));
    list_->setMinimumWidth(210);
    list_->setMaximumWidth(280);
    list_->setWordWrap(true);
    list_->setUniformItemSizes(false);
    list_->setItemDelegate(new OCRLineDelegate(list_));
    list_->setFrameShape(QFrame::NoFrame);
    page_ = new OCRPage(split, std::move(opener));
    page_->setMinimumWidth(350);
    QWidget* lineEditor = makeEditor();
    lineEditor->setParent(split);
    lineEditor->setFixedWidth(280);
    // Adding them in this order fixes the panes from left to right, and the stretch factors and
    // sizes below refer to them as 0, 1 and 2. The page is the one that grows with the window.
    split->addWidget(list_);
    split->addWidget(page_);
    split->addWidget(lineEditor);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 0);
    split->setSizes({230, 540, 280});
    column->addWidget(split, 1);

    // Passes on the row the person picked, by the line id stored under Qt::UserRole. A null item,
    // as when there is no current row, is ignored and leaves the model's selection alone.
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        if (current)
            model_->select(Uuid::parse(current->data(Qt::UserRole).toString().toStdString()));
    });
    // The list puts its own selection in place after this signal; the line kept is shown again
    // once it has.
    connect(model_.get(), &OcrReviewModel::selectionRestored, this, &OCRWorkspace::showSelection,
            Qt::QueuedConnection);
    connect(model_.get(), &OcrReviewModel::changed, this, &OCRWorkspace::refresh);
    // The narrower redraw for edits to the draft: the outline follows a changed position and the
    // editor a changed text or number, while the list rows wait for `changed`.
    connect(model_.get(), &OcrReviewModel::draftEdited, this, [this] {
        showPage();
        showDraft();
    });
    // Comes after the connections, so signals sent while starting are received. The refresh() that
    // follows draws the state even if there were none.
    model_->start();
    refresh();
}

QLabel* OCRWorkspace::errorLine() const {
    return error_;
}

// The danger colour depends on the palette and is applied again when that changes. `error_` is
// still null if the event comes before the constructor has made it.
void OCRWorkspace::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && error_)
        tintDanger(*error_, palette());
}

QWidget* OCRWorkspace::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 20, 20, 20);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* title = new HeadingLabel(tr(OcrReviewModel::title), header);
    QFont heading = TextStyle::title3(title->font());
    heading.setWeight(QFont::DemiBold);
    title->setFont(heading);
    titles->addWidget(title);
    summary_ = ocrCaption(QString(), header);
    summary_->setObjectName(QStringLiteral("ocr.summary"));
    titles->addWidget(summary_);
    row->addLayout(titles, 1);
    done_ = new QPushButton(tr("Done"), header);
    done_->setObjectName(QStringLiteral("ocr.done"));
    // A plain QWidget does not close on Escape as a QDialog does, so the key is tied to the button
    // and takes the same way through the model.
    done_->setShortcut(QKeySequence(Qt::Key_Escape));
    row->addWidget(done_, 0, Qt::AlignTop);
    connect(done_, &QPushButton::clicked, this, [this] { model_->done(); });
    return header;
}

// Builds the pane in two parts: `draftControls_`, which showDraft() hides as a whole when no line
// is being edited, and below it the button for the searchable copy, which stays visible because it
// concerns the whole document.
QWidget* OCRWorkspace::makeEditor() {
    auto* pane = new QWidget(this);
    auto* stack = new QVBoxLayout(pane);
    stack->setContentsMargins(18, 18, 18, 18);
    stack->setSpacing(16);

    draftControls_ = new QWidget(pane);
    auto* draft = new QVBoxLayout(draftControls_);
    draft->setContentsMargins(0, 0, 0, 0);
    draft->setSpacing(16);
    auto* heading = new QLabel(tr("Correct this line"), draftControls_);
    heading->setFont(TextStyle::headline(heading->font()));
    draft->addWidget(heading);
    text_ = new QPlainTextEdit(draftControls_);
    text_->setObjectName(QStringLiteral("ocr.text"));
    text_->setAccessibleName(tr("Corrected recognized line"));
    // Tab moves on to the next control instead of inserting a tab character, so the keyboard can
    // leave the field.
    text_->setTabChangesFocus(true);
    text_->setFixedHeight(130);
    heading->setBuddy(text_);
    draft->addWidget(text_);
    // QPlainTextEdit sends textChanged for changes made by code as well as by typing, which is why
    // showDraft() blocks this field's signals before it writes to it.
    connect(text_, &QPlainTextEdit::textChanged, this,
            [this] { model_->setText(text_->toPlainText().toStdString()); });
    draft->addWidget(ocrCaption(tr("Check numbers, punctuation, accents and word order. The "
                                   "outline shows where the invisible text will be positioned."),
                                draftControls_));

    position_ = new DisclosureGroup(tr("Adjust position"), QString(), std::nullopt, draftControls_);
    position_->setObjectName(QStringLiteral("ocr.position"));
    // Each row enters its field in `fields_`. All four have to be made before the first
    // showDraft(), which goes through the whole array without looking for null.
    position_->content().addWidget(positionRow(tr("Left"), Coordinate::left, position_));
    position_->content().addWidget(positionRow(tr("Bottom"), Coordinate::bottom, position_));
    position_->content().addWidget(positionRow(tr("Width"), Coordinate::width, position_));
    position_->content().addWidget(positionRow(tr("Height"), Coordinate::height, position_));
    draft->addWidget(position_);

    confirm_ = new QPushButton(tr("Confirm corrected line"), draftControls_);
    confirm_->setObjectName(QStringLiteral("ocr.confirm"));
    AccentStyle::apply(*confirm_);
    draft->addWidget(confirm_, 0, Qt::AlignLeft);
    connect(confirm_, &QPushButton::clicked, this, [this] { model_->confirm(); });
    unreviewed_ = new QPushButton(tr("Save as unreviewed"), draftControls_);
    unreviewed_->setObjectName(QStringLiteral("ocr.unreviewed"));
    draft->addWidget(unreviewed_, 0, Qt::AlignLeft);
    connect(unreviewed_, &QPushButton::clicked, this, [this] { model_->saveUnreviewed(); });

    // The note for a confirmed line; showDraft() shows it while the draft is marked as reviewed.
    confirmed_ = new QWidget(draftControls_);
    confirmed_->setObjectName(QStringLiteral("ocr.confirmed"));
    auto* confirmedRow = new QHBoxLayout(confirmed_);
    confirmedRow->setContentsMargins(0, 0, 0, 0);
    auto* confirmedText = new QLabel(tr("Confirmed for text-layer creation"), confirmed_);
    confirmedText->setFont(TextStyle::caption(confirmedText->font()));
    // Sizes the symbol to the height of the text beside it, so both scale together with the font.
    const int side = QFontMetrics(confirmedText->font()).height();
    confirmedRow->addWidget(new SymbolLabel(
        symbol(QStringLiteral("emblem-ok"), QStyle::SP_DialogApplyButton, Brand::success), side,
        confirmed_));
    confirmedRow->addWidget(confirmedText, 1);
    draft->addWidget(confirmed_);
    stack->addWidget(draftControls_);

    stack->addStretch(1);
    create_ = new QPushButton(tr("Create searchable copy"), pane);
    create_->setObjectName(QStringLiteral("ocr.create"));
    stack->addWidget(create_, 0, Qt::AlignLeft);
    connect(create_, &QPushButton::clicked, this, [this] { model_->createSearchableCopy(); });
    stack->addWidget(ocrCaption(
        tr("Scanned pages, quarter-turn rotations and mixed text/scan documents are supported. "
           "Existing text pages are retained. The copy still needs tags and graphic review; the "
           "original stays in saved projects."),
        pane));
    return pane;
}

// Makes one labelled percentage field and ties it to a coordinate of the draft. Typing updates the
// model at once; leaving the field puts the stored value back in its usual form.
QWidget* OCRWorkspace::positionRow(const QString& label, Coordinate which, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(label, row);
    name->setFont(TextStyle::caption(name->font()));
    layout->addWidget(name);
    layout->addStretch(1);
    auto* field = new QLineEdit(row);
    field->setObjectName(QStringLiteral("ocr.position.%1").arg(static_cast<int>(which)));
    field->setAccessibleName(label + tr(" percentage"));
    field->setFixedWidth(65);
    field->setAlignment(Qt::AlignRight);
    name->setBuddy(field);
    layout->addWidget(field);
    auto* percent = new QLabel(QStringLiteral("%"), row);
    percent->setFont(TextStyle::caption(percent->font()));
    layout->addWidget(percent);
    // The enumeration's value is the index, and showDraft() casts the index back to a Coordinate.
    // The values must therefore run from 0 without gaps and stay within the array.
    fields_[static_cast<std::size_t>(which)] = field;
    // textEdited is sent for typing but not for setText(), so filling the field from the draft
    // does not come back as an edit. Text that gives no number, such as a half-typed entry, leaves
    // the stored coordinate as it was.
    connect(field, &QLineEdit::textEdited, this, [this, which](const QString& typed) {
        if (const std::optional<double> fraction =
                OcrReviewModel::percentFraction(typed, QLocale()))
            model_->setCoordinate(which, *fraction);
    });
    // Once the person leaves the field it shows the stored number again, in one decimal.
    connect(field, &QLineEdit::editingFinished, this, &OCRWorkspace::showDraft);
    return row;
}

// Redraws everything from the model. showLines() has to run before showSelection(), which looks
// for the selected id among the rows.
void OCRWorkspace::refresh() {
    summary_->setText(ocrText(model_->summary()));
    const std::optional<std::string>& error = model_->error();
    error_->setMessage(error ? ocrText(*error) : QString());
    error_->setVisible(error.has_value());
    const std::optional<std::string> pdfa = model_->pdfaLine();
    pdfa_->setText(pdfa ? ocrText(*pdfa) : QString());
    // The line is hidden when there is nothing to say, so it takes no room in the column.
    pdfa_->setVisible(pdfa.has_value());
    showLines();
    showSelection();
    showPage();
    showDraft();
    const bool canEdit = model_->canEdit();
    confirm_->setEnabled(canEdit);
    unreviewed_->setEnabled(canEdit);
    create_->setEnabled(model_->canCreate());
}

// The project's id with the prefix "ocr:" names the document to the canvas. Without a project the
// page gets no data and an empty identity.
void OCRWorkspace::showPage() {
    const std::optional<LocalProject>& project = editor_.project();
    page_->show(project ? std::optional<SharedBytes>(project->original) : std::nullopt,
                project ? "ocr:" + project->id.text() : std::string(), model_->selectedPage(),
                model_->draft());
}

// Brings the list up to date in two passes: the rows are remade if the ids or their order differ,
// and then the content of each row is written. Keeping rows whose ids still match preserves the
// current row and the scroll position when a text or a confirmation changes.
void OCRWorkspace::showLines() {
    const std::vector<OcrReviewModel::Entry> lines = model_->lines();
    // Clearing and filling the list changes its current item, which would otherwise select a line
    // in the model. The item model is a separate object whose signals are not blocked, so the view
    // still redraws.
    const QSignalBlocker quiet(list_);
    // The counts are compared first, so the loop below can use the row as an index into `lines`.
    // It stops at the first id that differs.
    bool same = list_->count() == static_cast<int>(lines.size());
    for (int row = 0; same && row < list_->count(); ++row)
        same = list_->item(row)->data(Qt::UserRole).toString().toStdString() ==
               lines[static_cast<std::size_t>(row)].line.id.text();
    if (!same) {
        list_->clear();
        for (const OcrReviewModel::Entry& entry : lines) {
            // Constructing the item with the list appends it and gives the list ownership.
            auto* item = new QListWidgetItem(list_);
            item->setData(Qt::UserRole, ocrText(entry.line.id.text()));
        }
    }
    // By now the list has as many rows as `lines`, in the same order, whether the rows were kept
    // or remade.
    for (int row = 0; row < list_->count(); ++row) {
        const OcrReviewModel::Entry& entry = lines[static_cast<std::size_t>(row)];
        QListWidgetItem* item = list_->item(row);
        const QString text = ocrText(entry.line.text);
        const QString caption = ocrText(OcrReviewModel::rowCaption(entry));
        item->setText(text);
        item->setData(OCRLineDelegate::captionRole, caption);
        item->setData(OCRLineDelegate::confirmedRole, entry.line.reviewed);
        // The confirmed state is painted as a circle with or without a check mark, which a screen
        // reader cannot read, so it is put into words after the text and the caption.
        item->setData(Qt::AccessibleTextRole,
                      text + QStringLiteral(", ") + caption + QStringLiteral(", ") +
                          (entry.line.reviewed ? tr("confirmed") : tr("not confirmed")));
    }
}

// Makes the list follow the model, never the other way: signals are blocked, so setting the
// current row does not call select() again. When nothing is selected, or the selected id has no
// row, the list ends up without a current item.
void OCRWorkspace::showSelection() {
    const QSignalBlocker quiet(list_);
    const std::optional<Uuid>& selected = model_->selected();
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        if (selected && item->data(Qt::UserRole).toString().toStdString() == selected->text()) {
            if (list_->currentItem() != item)
                list_->setCurrentItem(item);
            return;
        }
    }
    list_->setCurrentItem(nullptr);
}

// Copies the draft into the editor, touching a field just when it shows something else.
void OCRWorkspace::showDraft() {
    const std::optional<OCRLine>& draft = model_->draft();
    draftControls_->setVisible(draft.has_value());
    if (!draft)
        return;
    const QString text = ocrText(draft->text);
    // setPlainText() moves the cursor to the start and clears the undo history. While the person
    // types, the draft already matches the field, so this comparison leaves both intact.
    if (text_->toPlainText() != text) {
        const QSignalBlocker quiet(text_);
        text_->setPlainText(text);
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        QLineEdit* field = fields_[i];
        // The field being typed in keeps the person's text.
        if (field->hasFocus() && sender() != field)
            continue;
        const QString shown = OcrReviewModel::percentText(
            ocrCoordinate(*draft, static_cast<Coordinate>(i)), QLocale());
        if (field->text() != shown) {
            const QSignalBlocker quiet(field);
            field->setText(shown);
        }
    }
    confirmed_->setVisible(draft->reviewed);
}

} // namespace pelorin
