#include "Pelorin/ui/drafting/ImageReviewWorkspace.h"

#include "Pelorin/ui/drafting/ImageCrop.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/FittedSheet.h"
#include "Pelorin/ui/widgets/GrowingTextField.h"
#include "Pelorin/ui/widgets/SheetHeader.h"
#include "Pelorin/ui/widgets/SheetWindowGuard.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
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
#include <QVBoxLayout>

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
      executor_(services.executor) {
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

void ImageReviewWorkspace::typed() {
    for (const std::function<void()>& update : rowStates_)
        update();
}

void ImageReviewWorkspace::drawTab() {
    // The control that had the focus is found again by its name in the new drawing.
    QWidget* focused = focusWidget();
    const QString focusName =
        tab_ && focused && tab_->isAncestorOf(focused) ? focused->objectName() : QString();
    rowStates_.clear();
    delete tab_;
    tab_ = new QWidget(tabLayout_->parentWidget());
    tab_->setObjectName(QStringLiteral("imageReview.tab"));
    auto* column = new QVBoxLayout(tab_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    switch (controller_.tab()) {
    case ReviewTab::images:
        drawImages(*column);
        break;
    case ReviewTab::text:
        drawText(*column);
        break;
    case ReviewTab::formulas:
        drawFormulas(*column);
        break;
    }
    column->addStretch(1);
    tabLayout_->addWidget(tab_);
    if (!focusName.isEmpty())
        if (auto* again = tab_->findChild<QWidget*>(focusName))
            again->setFocus();
}

void ImageReviewWorkspace::drawImages(QVBoxLayout& column) {
    if (const std::optional<std::string> notice = controller_.modelNotice()) {
        if (controller_.modelUsable())
            column.addWidget(reviewNotice(QStringLiteral("security-high"),
                                          QStyle::SP_DialogApplyButton, Brand::success,
                                          reviewText(*notice), &TextStyle::callout, tab_));
        else
            column.addWidget(reviewNotice(QStringLiteral("dialog-warning"),
                                          QStyle::SP_MessageBoxWarning, Brand::warning,
                                          reviewText(*notice), &TextStyle::callout, tab_));
    }
    auto* header = new QWidget(tab_);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* count = new QLabel(reviewText(controller_.imagesHeader()), header);
    count->setObjectName(QStringLiteral("imageReview.images.count"));
    count->setFont(reviewMedium(count->font()));
    headerRow->addWidget(count, 0, Qt::AlignVCenter);
    headerRow->addStretch(1);
    auto* draft = reviewButton(reviewText(controller_.draftButton()),
                               QStringLiteral("imageReview.images.draft"), header);
    draft->setEnabled(controller_.canRun());
    connect(draft, &QPushButton::clicked, this,
            [this] { later([this] { controller_.runDrafts(); }); });
    headerRow->addWidget(draft);
    column.addWidget(header);
    if (controller_.showsNoImages())
        column.addWidget(reviewSecondary(tr("No image placements were found. Vector drawings "
                                            "need a description written by hand."),
                                         &TextStyle::callout, tab_));
    if (const auto& regions = controller_.regions())
        for (const ImageRegion& region : regions->regions)
            column.addWidget(imageRow(region));
}

QWidget* ImageReviewWorkspace::imageRow(const ImageRegion& region) {
    QVBoxLayout* column = nullptr;
    QGroupBox* group = reviewGroup(tab_, column);
    const QString name = QStringLiteral("imageReview.image.") + reviewText(region.id);
    group->setObjectName(name);
    column->addWidget(new ImageCrop(controller_.data(), region, executor_, group));

    auto* titleRow = new QHBoxLayout;
    const QString page = QString::number(region.page);
    auto* pageLabel = new QLabel(tr("Page ") + page, group);
    pageLabel->setFont(reviewMedium(pageLabel->font()));
    titleRow->addWidget(pageLabel, 0, Qt::AlignVCenter);
    auto* role = new QLabel(reviewText(controller_.roleText(region)), group);
    TextStyle::secondaryCaption(*role);
    titleRow->addWidget(role, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    QWidget* badge = reviewNotice(QStringLiteral("emblem-ok"), QStyle::SP_DialogApplyButton,
                                  Brand::success, tr("Accepted"), &TextStyle::caption, group);
    titleRow->addWidget(badge, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    const std::optional<StructureItem> element = controller_.element(region);
    if (element && element->alt && !element->alt->empty()) {
        QLabel* current = reviewLabel(tr("Current description: ") + reviewText(*element->alt),
                                      &TextStyle::caption, group);
        current->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(current);
    }
    if (!region.nearbyText.empty())
        column->addWidget(reviewSecondary(tr("Nearby text: ") + reviewText(region.nearbyText),
                                          &TextStyle::caption, group));
    auto* noteHolder = new QWidget(group);
    auto* noteLayout = new QVBoxLayout(noteHolder);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(noteHolder);

    auto* field = new GrowingTextField(6, group);
    field->setMinimumLines(2);
    field->setObjectName(name + QStringLiteral(".description"));
    field->setPlaceholderText(tr("Description"));
    field->setAccessibleName(tr("Description for the image on page ") + page);
    field->setPlainText(reviewText(controller_.draft(region.id)));
    column->addWidget(field);

    auto* actions = new QHBoxLayout;
    if (const std::optional<std::string> hint = controller_.imageHint(region))
        actions->addWidget(reviewSecondary(reviewText(*hint), &TextStyle::caption, group), 1);
    else
        actions->addStretch(1);
    auto* accept = reviewButton(tr("Accept description"), name + QStringLiteral(".accept"), group);
    actions->addWidget(accept);
    column->addLayout(actions);

    // Badge, draft note and button follow the text as it is typed, without a redraw.
    auto update = [this, region, badge, noteHolder, noteLayout, accept] {
        badge->setVisible(controller_.isAccepted(region.id, controller_.draft(region.id)));
        accept->setEnabled(controller_.canAccept(region));
        for (QWidget* old :
             noteHolder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            delete old;
        const std::optional<std::string> note = controller_.draftNote(region);
        if (note)
            noteLayout->addWidget(reviewNotice(QStringLiteral("dialog-warning"),
                                               QStyle::SP_MessageBoxWarning, Brand::warning,
                                               reviewText(*note), &TextStyle::caption, noteHolder));
        noteHolder->setVisible(note.has_value());
    };
    update();
    rowStates_.push_back(update);
    connect(field, &QPlainTextEdit::textChanged, this, [this, field, id = region.id] {
        const QSignalBlocker quiet(controller_);
        controller_.setDraft(id, field->toPlainText().toStdString());
        typed();
    });
    connect(accept, &QPushButton::clicked, this, [this, region] {
        later([this, region] {
            controller_.acceptImage(region);
            refresh();
        });
    });
    return group;
}

void ImageReviewWorkspace::drawText(QVBoxLayout& column) {
    column.addWidget(reviewSecondary(
        tr("Find images that contain text. Readers cannot reach that text unless it is "
           "recognized with OCR or written in a description. Contrast of text inside images is "
           "not measured here, so review it by eye."),
        &TextStyle::callout, tab_));
    auto* header = new QWidget(tab_);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* count = new QLabel(reviewText(controller_.textHeader()), header);
    count->setObjectName(QStringLiteral("imageReview.text.count"));
    count->setFont(reviewMedium(count->font()));
    headerRow->addWidget(count, 0, Qt::AlignVCenter);
    headerRow->addStretch(1);
    auto* scan =
        reviewButton(tr("Check images for text"), QStringLiteral("imageReview.text.scan"), header);
    scan->setEnabled(controller_.canRun());
    connect(scan, &QPushButton::clicked, this,
            [this] { later([this] { controller_.runTextScan(); }); });
    headerRow->addWidget(scan);
    column.addWidget(header);
    for (const ImageRegion& region : controller_.textImages())
        column.addWidget(textRow(region));
}

QWidget* ImageReviewWorkspace::textRow(const ImageRegion& region) {
    QVBoxLayout* column = nullptr;
    QGroupBox* group = reviewGroup(tab_, column);
    const QString name = QStringLiteral("imageReview.text.") + reviewText(region.id);
    group->setObjectName(name);
    auto* page = new QLabel(tr("Page ") + QString::number(region.page), group);
    page->setFont(reviewMedium(page->font()));
    column->addWidget(page);
    QLabel* recognized =
        reviewLabel(reviewText(controller_.recognizedText(region.id)), &TextStyle::callout, group);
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
    const bool tagged = controller_.element(region).has_value();
    write->setEnabled(tagged);
    connect(write, &QPushButton::clicked, this,
            [this, region] { later([this, region] { controller_.writeAsDescription(region); }); });
    actions->addWidget(write);
    if (!tagged)
        actions->addWidget(reviewSecondary(tr("Tag this image first to add a description."),
                                           &TextStyle::caption, group),
                           1);
    else
        actions->addStretch(1);
    column->addLayout(actions);
    return group;
}

void ImageReviewWorkspace::drawFormulas(QVBoxLayout& column) {
    column.addWidget(reviewSecondary(
        tr("Each Formula tag needs a description a person has confirmed. The spoken draft reads "
           "symbols in order and does not understand the mathematics. Replacement text is not "
           "written."),
        &TextStyle::callout, tab_));
    const std::vector<StructureItem> formulas = controller_.formulas();
    if (formulas.empty())
        column.addWidget(
            reviewSecondary(tr("This plan has no Formula elements."), &TextStyle::callout, tab_));
    for (const StructureItem& item : formulas)
        column.addWidget(formulaRow(item));
}

QWidget* ImageReviewWorkspace::formulaRow(const StructureItem& item) {
    QVBoxLayout* column = nullptr;
    QGroupBox* group = reviewGroup(tab_, column);
    const QString name = QStringLiteral("imageReview.formula.") + reviewText(item.id);
    group->setObjectName(name);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(reviewSecondary(tr("Extracted formula"), &TextStyle::caption, group));
    titleRow->addStretch(1);
    QWidget* badge = reviewNotice(QStringLiteral("emblem-ok"), QStyle::SP_DialogApplyButton,
                                  Brand::success, tr("Confirmed"), &TextStyle::caption, group);
    titleRow->addWidget(badge);
    column->addLayout(titleRow);

    const std::string source = controller_.formulaSource(item);
    QLabel* sourceLabel = reviewLabel(
        source.empty() ? tr("No text could be extracted. Write the description from the page.")
                       : reviewText(source),
        [](QFont) { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }, group);
    sourceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(sourceLabel);
    if (item.alt && !item.alt->empty()) {
        QLabel* current = reviewLabel(tr("Current description: ") + reviewText(*item.alt),
                                      &TextStyle::caption, group);
        current->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(current);
    }
    const std::vector<std::string> unmapped = controller_.formulaUnmapped(item.id);
    if (!unmapped.empty()) {
        QStringList symbols;
        for (const std::string& character : unmapped)
            symbols << reviewText(character);
        column->addWidget(reviewNotice(
            QStringLiteral("dialog-warning"), QStyle::SP_MessageBoxWarning, Brand::warning,
            tr("Symbols left as printed: ") + symbols.join(' '), &TextStyle::caption, group));
    }
    QWidget* draftNote =
        reviewNotice(QStringLiteral("dialog-warning"), QStyle::SP_MessageBoxWarning, Brand::warning,
                     tr("Draft, not reviewed."), &TextStyle::caption, group);
    column->addWidget(draftNote);

    auto* field = new GrowingTextField(5, group);
    field->setMinimumLines(2);
    field->setObjectName(name + QStringLiteral(".description"));
    field->setPlaceholderText(tr("Description"));
    field->setAccessibleName(tr("Formula description"));
    field->setPlainText(reviewText(controller_.formulaDraft(item.id)));
    column->addWidget(field);

    auto* actions = new QHBoxLayout;
    auto* speak = reviewButton(tr("Draft spoken form"), name + QStringLiteral(".speak"), group);
    speak->setEnabled(!source.empty());
    connect(speak, &QPushButton::clicked, this,
            [this, item] { later([this, item] { controller_.draftFormula(item); }); });
    actions->addWidget(speak);
    actions->addStretch(1);
    auto* confirm =
        reviewButton(tr("Confirm description"), name + QStringLiteral(".confirm"), group);
    connect(confirm, &QPushButton::clicked, this, [this, item] {
        later([this, item] {
            controller_.confirmFormula(item);
            refresh();
        });
    });
    actions->addWidget(confirm);
    column->addLayout(actions);

    auto update = [this, item, badge, draftNote, confirm] {
        badge->setVisible(controller_.isAccepted(item.id, controller_.formulaDraft(item.id)));
        draftNote->setVisible(controller_.hasFormulaDraft(item.id));
        confirm->setEnabled(controller_.canConfirmFormula(item));
    };
    update();
    rowStates_.push_back(update);
    connect(field, &QPlainTextEdit::textChanged, this, [this, field, id = item.id] {
        const QSignalBlocker quiet(controller_);
        controller_.setFormulaDraft(id, field->toPlainText().toStdString());
        typed();
    });
    return group;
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
