#include "Pelorin/ui/drafting/ImageReviewWorkspace.h"

#include "Pelorin/ui/drafting/ImageCrop.h"
#include "Pelorin/ui/drafting/ImageCrops.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/GrowingTextField.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/pickers/SegmentedAccessible.h"
#include "Pelorin/ui/widgets/rows/LazyRows.h"
#include "Pelorin/ui/widgets/sheets/FittedSheet.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "Pelorin/ui/widgets/sheets/SheetWindowGuard.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace pelorin {

namespace {

using ReviewTab = ImageReviewController::Tab;

const QSize reviewWantedSize(800, 680);

QString reviewText(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* reviewLabel(const QString& text, QFont (*font)(QFont), QWidget* parent) {
    QLabel* label = wrappingLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font(label->font()));
    return label;
}

QLabel* reviewSecondary(const QString& text, QFont (*font)(QFont), QWidget* parent) {
    QLabel* label = reviewLabel(text, font, parent);
    TextStyle::secondary(*label);
    return label;
}

QFont reviewMedium(QFont base) {
    QFont font = TextStyle::callout(std::move(base));
    font.setWeight(QFont::Medium);
    return font;
}

// A symbol and a text in one colour of the appearance (success or warning), as one row.
QWidget* reviewNotice(const QString& name, QStyle::StandardPixmap fallback, BrandColor colour,
                      const QString& text, QFont (*font)(QFont), QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new SymbolLabel(symbol(name, fallback, colour), 14, row), 0, Qt::AlignTop);
    QLabel* label = reviewLabel(text, font, row);
    label->setObjectName(QStringLiteral("imageReview.notice"));
    QPalette tinted = label->palette();
    tinted.setColor(QPalette::WindowText, colour.in(Brand::isDark(parent->palette())));
    label->setPalette(tinted);
    layout->addWidget(label, 1);
    return row;
}

QPushButton* reviewButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The identifier of a row's region or Formula element, which tells the rows apart.
const std::string& rowKey(const std::variant<ImageRegion, StructureItem>& item) {
    return std::visit([](const auto& value) -> const std::string& { return value.id; }, item);
}

// Shows or hides `widget` only when that changes it: each change lays its row out again.
void showIf(QWidget& widget, bool shown) {
    if (!widget.testAttribute(Qt::WA_WState_ExplicitShowHide) || widget.isHidden() == shown)
        widget.setVisible(shown);
}

QGroupBox* reviewGroup(QWidget* parent, QVBoxLayout*& column) {
    auto* group = new QGroupBox(parent);
    column = new QVBoxLayout(group);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(8);
    return group;
}

} // namespace

ImageReviewWorkspace::ImageReviewWorkspace(SharedBytes data, std::vector<StructureItem> plan,
                                           ElementLabel label, EditingAllowed canEdit,
                                           std::function<void()> openOCR, Accept accept,
                                           CurrentPlan currentPlan, ImageReviewServices services,
                                           QWidget* parent)
    : QDialog(parent), controller_(std::move(data), std::move(plan), std::move(label),
                                   std::move(canEdit), std::move(accept), services),
      openOCR_(std::move(openOCR)), currentPlan_(std::move(currentPlan)),
      crops_(new ImageCrops(controller_.data(), this)) {
    setObjectName(QStringLiteral("sheet.imageReview"));
    setWindowTitle(tr("Images, text and formulas"));
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    auto* header = new SheetHeader(
        tr("Images, text and formulas"), tr("On-device drafts. A reviewer accepts each one."),
        QStringLiteral("image-x-generic"), [this] { requestClose(); }, content);
    done_ = header->done();
    column->addWidget(header);
    column->addWidget(buildPicker());

    message_ = reviewLabel(QString(), &TextStyle::callout, content);
    message_->setObjectName(QStringLiteral("imageReview.message"));
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    announcer_ = std::make_unique<AccessibleAnnouncer>(*message_);
    tintDanger(*message_, palette());
    message_->hide();
    column->addWidget(message_);
    column->addWidget(buildProgress());

    auto* scroll = new QScrollArea(content);
    scroll_ = scroll;
    holdsControls(*scroll);
    scroll->setObjectName(QStringLiteral("imageReview.content"));
    scroll->setAccessibleName(tr("Review"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget;
    tabLayout_ = new QVBoxLayout(holder);
    tabLayout_->setContentsMargins(0, 0, 8, 0);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);

    column->addWidget(reviewSecondary(tr("Descriptions you accept go into this workspace's plan. "
                                         "Save the draft there, then validate."),
                                      &TextStyle::caption, content));

    guard_ = new SheetWindowGuard(*this, [this] { requestClose(); });
    connect(&controller_, &ImageReviewController::changed, this, [this] {
        refreshState();
        drawTab();
    });
    new FittedSheet(*this, content, reviewWantedSize);
    refresh();
}

ImageReviewWorkspace::~ImageReviewWorkspace() {
    controller_.close();
}

QWidget* ImageReviewWorkspace::buildPicker() {
    auto* picker = new QWidget(this);
    picker->setObjectName(QStringLiteral("imageReview.tabs"));
    picker->setAccessibleName(tr("Review"));
    readAsSegmentedPicker(*picker);
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    const std::pair<const char*, ReviewTab> choices[] = {{"Images", ReviewTab::images},
                                                         {"Text in images", ReviewTab::text},
                                                         {"Formulas", ReviewTab::formulas}};
    int index = 0;
    for (const auto& [title, tab] : choices) {
        auto* choice =
            reviewButton(tr(title), QStringLiteral("imageReview.tab.%1").arg(index++), picker);
        choice->setCheckable(true);
        AccentStyle::apply(*choice);
        // Each segment is a stop of its own for Tab; the controller's tab decides which is on.
        connect(choice, &QPushButton::clicked, this,
                [this, value = tab] { controller_.setTab(value); });
        segments->addWidget(choice);
        segments_.emplace_back(choice, tab);
    }
    segments->addStretch(1);
    return picker;
}

QWidget* ImageReviewWorkspace::buildProgress() {
    progressRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(progressRow_);
    row->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(progressRow_);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(60);
    spinner->setAccessibleName(tr("Working"));
    row->addWidget(spinner, 0, Qt::AlignVCenter);
    progress_ = new QLabel(progressRow_);
    progress_->setObjectName(QStringLiteral("imageReview.progress"));
    progress_->setFont(TextStyle::caption(progress_->font()));
    row->addWidget(progress_, 1, Qt::AlignVCenter);
    cancel_ = reviewButton(tr("Cancel"), QStringLiteral("imageReview.cancel"), progressRow_);
    connect(cancel_, &QPushButton::clicked, this, [this] { controller_.stop(); });
    row->addWidget(cancel_);
    progressRow_->hide();
    return progressRow_;
}

QPushButton* ImageReviewWorkspace::tabButton(ReviewTab tab) const {
    for (const auto& [choice, value] : segments_)
        if (value == tab)
            return choice;
    return nullptr;
}

void ImageReviewWorkspace::later(std::function<void()> action) {
    // An action may redraw the tab, which deletes the control that started it: it runs once that
    // control's signal has been handled, and not at all once the sheet has gone.
    QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
}

void ImageReviewWorkspace::refresh() {
    if (currentPlan_) {
        // setPlan redraws through the controller's change signal.
        controller_.setPlan(currentPlan_());
        return;
    }
    refreshState();
    drawTab();
}

void ImageReviewWorkspace::refreshState() {
    for (const auto& [choice, value] : segments_)
        choice->setChecked(value == controller_.tab());
    const std::optional<std::string>& message = controller_.message();
    const QString text = reviewText(message.value_or(std::string()));
    if (message && text != message_->text())
        announcer_->announce(text);
    message_->setText(text);
    message_->setVisible(message.has_value());
    progressRow_->setVisible(controller_.running());
    progress_->setText(reviewText(controller_.progress()));
}

void ImageReviewWorkspace::drawTab() {
    if (!tab_ || drawnTab_ != controller_.tab())
        buildTab();
    for (const std::function<void()>& update : topStates_)
        update();
    syncRows(rowItems());
}

void ImageReviewWorkspace::buildTab() {
    // Another tab is drawn from scratch: the focus is on its segment, never in the old tab.
    rows_.clear();
    items_.clear();
    topStates_.clear();
    delete tab_;
    drawnTab_ = controller_.tab();
    tab_ = new QWidget(tabLayout_->parentWidget());
    tab_->setObjectName(QStringLiteral("imageReview.tab"));
    auto* column = new QVBoxLayout(tab_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    switch (*drawnTab_) {
    case ReviewTab::images:
        buildImagesTop(*column);
        break;
    case ReviewTab::text:
        buildTextTop(*column);
        break;
    case ReviewTab::formulas:
        buildFormulasTop(*column);
        break;
    }
    // Only the rows near the view are built: a tab of hundreds of images lays out a few rows.
    rowsColumn_ = new LazyRows(
        *scroll_,
        [this](std::size_t index) {
            const RowItem& item = items_.at(index);
            Row row = buildRow(item);
            row.update(item);
            QWidget* widget = row.widget;
            rows_.insert_or_assign(rowKey(item), std::move(row));
            return widget;
        },
        [this](const std::string& key) { rows_.erase(key); }, tab_);
    rowsColumn_->setSpacing(12);
    column->addWidget(rowsColumn_);
    column->addStretch(1);
    tabLayout_->addWidget(tab_);
}

std::vector<ImageReviewWorkspace::RowItem> ImageReviewWorkspace::rowItems() const {
    std::vector<RowItem> items;
    switch (controller_.tab()) {
    case ReviewTab::images:
        if (const auto& regions = controller_.regions())
            items.assign(regions->regions.begin(), regions->regions.end());
        break;
    case ReviewTab::text:
        for (ImageRegion& region : controller_.textImages())
            items.emplace_back(std::move(region));
        break;
    case ReviewTab::formulas:
        for (StructureItem& item : controller_.formulas())
            items.emplace_back(std::move(item));
        break;
    }
    return items;
}

void ImageReviewWorkspace::drawRow(const std::string& id) {
    for (const std::function<void()>& update : topStates_)
        update();
    const auto row = rows_.find(id);
    if (row == rows_.end())
        return;
    const auto item = std::ranges::find(items_, id, &rowKey);
    if (item != items_.end())
        row->second.update(*item);
}

void ImageReviewWorkspace::syncRows(std::vector<RowItem> items) {
    std::vector<std::string> keys;
    keys.reserve(items.size());
    for (const RowItem& item : items) {
        keys.push_back(rowKey(item));
        if (const auto row = rows_.find(keys.back()); row != rows_.end())
            row->second.update(item);
    }
    // The rows of items that are no longer there go (their drafts stay in the controller); the
    // rows that come near the view are built from the new items.
    items_ = std::move(items);
    rowsColumn_->setKeys(std::move(keys));
}

ImageReviewWorkspace::Row ImageReviewWorkspace::buildRow(const RowItem& item) {
    if (const auto* formula = std::get_if<StructureItem>(&item))
        return formulaRow(*formula);
    const auto& region = std::get<ImageRegion>(item);
    return controller_.tab() == ReviewTab::text ? textRow(region) : imageRow(region);
}

namespace {

// A description field shows the controller's text; typing keeps the two equal, so a difference
// is a text the review put there (a spoken draft, recognised text written as a description).
// It is shown with the cursor after it; an equal text leaves field and cursor as they are.
void showReviewText(GrowingTextField& field, const std::string& text) {
    const QString wanted = reviewText(text);
    if (field.toPlainText() == wanted)
        return;
    const QSignalBlocker quiet(field);
    field.setPlainText(wanted);
    field.moveCursor(QTextCursor::End);
}

// A notice whose text changes: its row and its label.
std::pair<QWidget*, QLabel*> changingNotice(const QString& name, QStyle::StandardPixmap fallback,
                                            BrandColor colour, QFont (*font)(QFont),
                                            QWidget* parent) {
    QWidget* row = reviewNotice(name, fallback, colour, QString(), font, parent);
    return {row, row->findChild<QLabel*>(QStringLiteral("imageReview.notice"))};
}

} // namespace

void ImageReviewWorkspace::buildImagesTop(QVBoxLayout& column) {
    auto [usable, usableText] =
        changingNotice(QStringLiteral("security-high"), QStyle::SP_DialogApplyButton,
                       Brand::success, &TextStyle::callout, tab_);
    auto [unusable, unusableText] =
        changingNotice(QStringLiteral("dialog-warning"), QStyle::SP_MessageBoxWarning,
                       Brand::warning, &TextStyle::callout, tab_);
    column.addWidget(usable);
    column.addWidget(unusable);
    auto* header = new QWidget(tab_);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* count = new QLabel(header);
    count->setObjectName(QStringLiteral("imageReview.images.count"));
    count->setFont(reviewMedium(count->font()));
    headerRow->addWidget(count, 0, Qt::AlignVCenter);
    headerRow->addStretch(1);
    auto* draft = reviewButton(QString(), QStringLiteral("imageReview.images.draft"), header);
    connect(draft, &QPushButton::clicked, this,
            [this] { later([this] { controller_.runDrafts(); }); });
    headerRow->addWidget(draft);
    column.addWidget(header);
    QLabel* none = reviewSecondary(tr("No image placements were found. Vector drawings need a "
                                      "description written by hand."),
                                   &TextStyle::callout, tab_);
    column.addWidget(none);
    topStates_.push_back([this, usable = usable, usableText = usableText, unusable = unusable,
                          unusableText = unusableText, count, draft, none] {
        const std::optional<std::string> notice = controller_.modelNotice();
        const bool fine = controller_.modelUsable();
        usableText->setText(reviewText(notice.value_or(std::string())));
        unusableText->setText(usableText->text());
        showIf(*usable, notice && fine);
        showIf(*unusable, notice && !fine);
        count->setText(reviewText(controller_.imagesHeader()));
        draft->setText(reviewText(controller_.draftButton()));
        draft->setEnabled(controller_.canRun());
        showIf(*none, controller_.showsNoImages());
    });
}

ImageReviewWorkspace::Row ImageReviewWorkspace::imageRow(const ImageRegion& region) {
    QVBoxLayout* column = nullptr;
    QGroupBox* group = reviewGroup(rowsColumn_, column);
    const QString name = QStringLiteral("imageReview.image.") + reviewText(region.id);
    group->setObjectName(name);
    // The crop is made once per row and stays while the row does.
    column->addWidget(new ImageCrop(*crops_, region, group));

    auto* titleRow = new QHBoxLayout;
    const QString page = QString::number(region.page);
    auto* pageLabel = new QLabel(tr("Page ") + page, group);
    pageLabel->setFont(reviewMedium(pageLabel->font()));
    titleRow->addWidget(pageLabel, 0, Qt::AlignVCenter);
    auto* role = new QLabel(group);
    TextStyle::secondaryCaption(*role);
    titleRow->addWidget(role, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    QWidget* badge = reviewNotice(QStringLiteral("emblem-ok"), QStyle::SP_DialogApplyButton,
                                  Brand::success, tr("Accepted"), &TextStyle::caption, group);
    titleRow->addWidget(badge, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    QLabel* current = reviewLabel(QString(), &TextStyle::caption, group);
    current->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(current);
    QLabel* nearby = reviewSecondary(QString(), &TextStyle::caption, group);
    column->addWidget(nearby);
    auto [note, noteText] =
        changingNotice(QStringLiteral("dialog-warning"), QStyle::SP_MessageBoxWarning,
                       Brand::warning, &TextStyle::caption, group);
    column->addWidget(note);

    auto* field = new GrowingTextField(6, group);
    field->setMinimumLines(2);
    field->setObjectName(name + QStringLiteral(".description"));
    field->setPlaceholderText(tr("Description"));
    field->setAccessibleName(tr("Description for the image on page ") + page);
    column->addWidget(field);

    auto* actions = new QHBoxLayout;
    // An empty hint still takes the room that keeps the button at the trailing edge.
    QLabel* hint = reviewSecondary(QString(), &TextStyle::caption, group);
    actions->addWidget(hint, 1);
    auto* accept = reviewButton(tr("Accept description"), name + QStringLiteral(".accept"), group);
    actions->addWidget(accept);
    column->addLayout(actions);

    connect(field, &QPlainTextEdit::textChanged, this, [this, field, id = region.id] {
        const QSignalBlocker quiet(controller_);
        controller_.setDraft(id, field->toPlainText().toStdString());
        // Badge, draft note and button follow the text as it is typed.
        drawRow(id);
    });
    connect(accept, &QPushButton::clicked, this, [this, id = region.id] {
        later([this, id] {
            if (const auto& regions = controller_.regions())
                for (const ImageRegion& shown : regions->regions)
                    if (shown.id == id) {
                        controller_.acceptImage(shown);
                        break;
                    }
            refresh();
        });
    });
    auto update = [this, role, badge, current, nearby, note = note, noteText = noteText, field,
                   hint, accept](const RowItem& item) {
        const auto& shown = std::get<ImageRegion>(item);
        role->setText(reviewText(controller_.roleText(shown)));
        const std::optional<StructureItem> element = controller_.element(shown);
        const bool described = element && element->alt && !element->alt->empty();
        current->setText(described ? tr("Current description: ") + reviewText(*element->alt)
                                   : QString());
        showIf(*current, described);
        nearby->setText(tr("Nearby text: ") + reviewText(shown.nearbyText));
        showIf(*nearby, !shown.nearbyText.empty());
        showReviewText(*field, controller_.draft(shown.id));
        showIf(*badge, controller_.isAccepted(shown.id, controller_.draft(shown.id)));
        const std::optional<std::string> draftNote = controller_.draftNote(shown);
        noteText->setText(reviewText(draftNote.value_or(std::string())));
        showIf(*note, draftNote.has_value());
        hint->setText(reviewText(controller_.imageHint(shown).value_or(std::string())));
        accept->setEnabled(controller_.canAccept(shown));
    };
    return {group, update};
}

void ImageReviewWorkspace::buildTextTop(QVBoxLayout& column) {
    column.addWidget(reviewSecondary(
        tr("Find images that contain text. Readers cannot reach that text unless it is "
           "recognized with OCR or written in a description. Contrast of text inside images is "
           "not measured here, so review it by eye."),
        &TextStyle::callout, tab_));
    auto* header = new QWidget(tab_);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* count = new QLabel(header);
    count->setObjectName(QStringLiteral("imageReview.text.count"));
    count->setFont(reviewMedium(count->font()));
    headerRow->addWidget(count, 0, Qt::AlignVCenter);
    headerRow->addStretch(1);
    auto* scan =
        reviewButton(tr("Check images for text"), QStringLiteral("imageReview.text.scan"), header);
    connect(scan, &QPushButton::clicked, this,
            [this] { later([this] { controller_.runTextScan(); }); });
    headerRow->addWidget(scan);
    column.addWidget(header);
    topStates_.push_back([this, count, scan] {
        count->setText(reviewText(controller_.textHeader()));
        scan->setEnabled(controller_.canRun());
    });
}

ImageReviewWorkspace::Row ImageReviewWorkspace::textRow(const ImageRegion& region) {
    QVBoxLayout* column = nullptr;
    QGroupBox* group = reviewGroup(rowsColumn_, column);
    const QString name = QStringLiteral("imageReview.text.") + reviewText(region.id);
    group->setObjectName(name);
    auto* page = new QLabel(tr("Page ") + QString::number(region.page), group);
    page->setFont(reviewMedium(page->font()));
    column->addWidget(page);
    QLabel* recognized = reviewLabel(QString(), &TextStyle::callout, group);
    recognized->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(recognized);
    column->addWidget(reviewSecondary(tr("Recognized by Tesseract and not checked."),
                                      &TextStyle::caption, group));
    auto* actions = new QHBoxLayout;
    auto* ocr = reviewButton(tr("Use OCR tools…"), name + QStringLiteral(".ocr"), group);
    connect(ocr, &QPushButton::clicked, this, [this] {
        later([this] {
            controller_.close();
            std::function<void()> openOCR = openOCR_;
            done(QDialog::Rejected);
            if (openOCR)
                openOCR();
        });
    });
    actions->addWidget(ocr);
    auto* write = reviewButton(tr("Write as description"), name + QStringLiteral(".write"), group);
    connect(write, &QPushButton::clicked, this,
            [this, region] { later([this, region] { controller_.writeAsDescription(region); }); });
    actions->addWidget(write);
    QLabel* untagged = reviewSecondary(tr("Tag this image first to add a description."),
                                       &TextStyle::caption, group);
    actions->addWidget(untagged, 1);
    column->addLayout(actions);
    auto update = [this, recognized, write, untagged](const RowItem& item) {
        const auto& shown = std::get<ImageRegion>(item);
        recognized->setText(reviewText(controller_.recognizedText(shown.id)));
        const bool tagged = controller_.element(shown).has_value();
        write->setEnabled(tagged);
        // An empty line keeps the buttons at the leading edge.
        untagged->setText(tagged ? QString() : tr("Tag this image first to add a description."));
    };
    return {group, update};
}

void ImageReviewWorkspace::buildFormulasTop(QVBoxLayout& column) {
    column.addWidget(reviewSecondary(
        tr("Each Formula tag needs a description a person has confirmed. The spoken draft reads "
           "symbols in order and does not understand the mathematics. Replacement text is not "
           "written."),
        &TextStyle::callout, tab_));
    QLabel* none =
        reviewSecondary(tr("This plan has no Formula elements."), &TextStyle::callout, tab_);
    column.addWidget(none);
    topStates_.push_back([this, none] { showIf(*none, controller_.formulas().empty()); });
}

ImageReviewWorkspace::Row ImageReviewWorkspace::formulaRow(const StructureItem& item) {
    QVBoxLayout* column = nullptr;
    QGroupBox* group = reviewGroup(rowsColumn_, column);
    const QString name = QStringLiteral("imageReview.formula.") + reviewText(item.id);
    group->setObjectName(name);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(reviewSecondary(tr("Extracted formula"), &TextStyle::caption, group));
    titleRow->addStretch(1);
    QWidget* badge = reviewNotice(QStringLiteral("emblem-ok"), QStyle::SP_DialogApplyButton,
                                  Brand::success, tr("Confirmed"), &TextStyle::caption, group);
    titleRow->addWidget(badge);
    column->addLayout(titleRow);

    QLabel* sourceLabel = reviewLabel(
        QString(), [](QFont) { return QFontDatabase::systemFont(QFontDatabase::FixedFont); },
        group);
    sourceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(sourceLabel);
    QLabel* current = reviewLabel(QString(), &TextStyle::caption, group);
    current->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(current);
    auto [unmapped, unmappedText] =
        changingNotice(QStringLiteral("dialog-warning"), QStyle::SP_MessageBoxWarning,
                       Brand::warning, &TextStyle::caption, group);
    column->addWidget(unmapped);
    QWidget* draftNote =
        reviewNotice(QStringLiteral("dialog-warning"), QStyle::SP_MessageBoxWarning, Brand::warning,
                     tr("Draft, not reviewed."), &TextStyle::caption, group);
    column->addWidget(draftNote);

    auto* field = new GrowingTextField(5, group);
    field->setMinimumLines(2);
    field->setObjectName(name + QStringLiteral(".description"));
    field->setPlaceholderText(tr("Description"));
    field->setAccessibleName(tr("Formula description"));
    column->addWidget(field);

    auto* actions = new QHBoxLayout;
    auto* speak = reviewButton(tr("Draft spoken form"), name + QStringLiteral(".speak"), group);
    actions->addWidget(speak);
    actions->addStretch(1);
    auto* confirm =
        reviewButton(tr("Confirm description"), name + QStringLiteral(".confirm"), group);
    actions->addWidget(confirm);
    column->addLayout(actions);

    // The buttons act on the element as the plan holds it when they are pressed.
    const auto inPlan = [this](const std::string& id) -> std::optional<StructureItem> {
        for (const StructureItem& formula : controller_.formulas())
            if (formula.id == id)
                return formula;
        return std::nullopt;
    };
    connect(speak, &QPushButton::clicked, this, [this, inPlan, id = item.id] {
        later([this, inPlan, id] {
            if (const auto formula = inPlan(id))
                controller_.draftFormula(*formula);
        });
    });
    connect(confirm, &QPushButton::clicked, this, [this, inPlan, id = item.id] {
        later([this, inPlan, id] {
            if (const auto formula = inPlan(id))
                controller_.confirmFormula(*formula);
            refresh();
        });
    });
    connect(field, &QPlainTextEdit::textChanged, this, [this, field, id = item.id] {
        const QSignalBlocker quiet(controller_);
        controller_.setFormulaDraft(id, field->toPlainText().toStdString());
        drawRow(id);
    });
    auto update = [this, badge, sourceLabel, current, unmapped = unmapped,
                   unmappedText = unmappedText, draftNote, field, speak,
                   confirm](const RowItem& row) {
        const auto& shown = std::get<StructureItem>(row);
        const std::string source = controller_.formulaSource(shown);
        sourceLabel->setText(
            source.empty() ? tr("No text could be extracted. Write the description from the page.")
                           : reviewText(source));
        speak->setEnabled(!source.empty());
        const bool described = shown.alt && !shown.alt->empty();
        current->setText(described ? tr("Current description: ") + reviewText(*shown.alt)
                                   : QString());
        showIf(*current, described);
        QStringList symbols;
        for (const std::string& character : controller_.formulaUnmapped(shown.id))
            symbols << reviewText(character);
        unmappedText->setText(tr("Symbols left as printed: ") + symbols.join(' '));
        showIf(*unmapped, !symbols.isEmpty());
        showReviewText(*field, controller_.formulaDraft(shown.id));
        showIf(*badge, controller_.isAccepted(shown.id, controller_.formulaDraft(shown.id)));
        showIf(*draftNote, controller_.hasFormulaDraft(shown.id));
        confirm->setEnabled(controller_.canConfirmFormula(shown));
    };
    return {group, update};
}

void ImageReviewWorkspace::requestClose() {
    const std::optional<std::string> question = controller_.closeQuestion();
    if (!question) {
        done(QDialog::Rejected);
        return;
    }
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("imageReview.closeQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setWindowModality(Qt::WindowModal);
    box->setText(reviewText(*question));
    box->setInformativeText(tr("Only descriptions you accept are kept."));
    QPushButton* discard = box->addButton(tr("Discard them"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("imageReview.discard"));
    QPushButton* keep = box->addButton(tr("Keep reviewing"), QMessageBox::RejectRole);
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    connect(discard, &QPushButton::clicked, this,
            [this] { later([this] { done(QDialog::Rejected); }); });
    box->open();
}

void ImageReviewWorkspace::done(int result) {
    // Leaving the screen, for whatever reason, stops the current run.
    controller_.close();
    guard_->leave();
    QDialog::done(result);
}

void ImageReviewWorkspace::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    guard_->watch();
    if (!opened_) {
        opened_ = true;
        controller_.open();
    }
}

} // namespace pelorin
