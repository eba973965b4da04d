#include "Pelorin/ui/advisories/AdvisoryWorkspace.h"

#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/Divider.h"
#include "Pelorin/ui/widgets/LineLimitedLabel.h"
#include "Pelorin/ui/widgets/SheetHeader.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pelorin {

namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

QFont footnoteFont(const QFont& base) {
    QFont font = TextStyle::caption(base);
    font.setPointSizeF(font.pointSizeF() * 0.9);
    return font;
}

} // namespace

AdvisoryWorkspace::AdvisoryWorkspace(DocumentModel& editor, Announcer& announcer,
                                     std::function<void()> close, QWidget* parent)
    : QWidget(parent), model_(editor, close) {
    setObjectName(QStringLiteral("advisories"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(new SheetHeader(
        tr("Advisory checks"),
        tr("On-device prompts for a person. None of these records a review result."),
        QStringLiteral("dialog-information"), close, this));
    frame->addWidget(divider(this));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);
    frame->addLayout(column, 1);

    auto* pickerRow = new QWidget(this);
    pickerRow->setObjectName(QStringLiteral("advisories.check"));
    pickerRow->setAccessibleName(tr("Check"));
    auto* segments = new QHBoxLayout(pickerRow);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    for (const AdvisorySheetModel::Segment& segment : AdvisorySheetModel::segments) {
        auto* choice = new QPushButton(tr(segment.title), pickerRow);
        const std::string id(segment.id);
        choice->setObjectName(QStringLiteral("advisories.check.") + QString::fromStdString(id));
        choice->setCheckable(true);
        AccentStyle::apply(*choice);
        // Segments in one button group would be one stop for Tab; each is a stop of its own. The
        // model's check alone decides which one shows chosen, also after a click on it.
        connect(choice, &QPushButton::clicked, this, [this, id] {
            model_.setCheck(id);
            showCheck();
        });
        segments->addWidget(choice);
        segments_.push_back({choice, id});
    }
    segments->addStretch(1);
    column->addWidget(pickerRow);

    statusRow_ = new QWidget(this);
    auto* statusLayout = new QHBoxLayout(statusRow_);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->addWidget(new SymbolLabel(symbol(QStringLiteral("dialog-information"),
                                                   QStyle::SP_MessageBoxInformation, Brand::muted),
                                            16, statusRow_),
                            0, Qt::AlignTop);
    status_ = new QLabel(statusRow_);
    status_->setObjectName(QStringLiteral("advisories.status"));
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    status_->setFont(TextStyle::callout(status_->font()));
    statusLayout->addWidget(status_, 1);
    column->addWidget(statusRow_);

    error_ = new AnnouncingLabel(announcer, this);
    error_->setObjectName(QStringLiteral("advisories.error"));
    error_->setWordWrap(true);
    error_->setTextFormat(Qt::PlainText);
    error_->setFont(TextStyle::callout(error_->font()));
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tintDanger(*error_, palette());
    column->addWidget(error_);

    asideRow_ = new QWidget(this);
    auto* asideLayout = new QHBoxLayout(asideRow_);
    asideLayout->setContentsMargins(0, 0, 0, 0);
    aside_ = new QLabel(asideRow_);
    aside_->setObjectName(QStringLiteral("advisories.aside"));
    aside_->setWordWrap(true);
    TextStyle::secondaryCaption(*aside_);
    asideLayout->addWidget(aside_, 1);
    showAgain_ = new QPushButton(tr("Show them again"), asideRow_);
    showAgain_->setObjectName(QStringLiteral("advisories.show-again"));
    showAgain_->setFont(TextStyle::caption(showAgain_->font()));
    showAgain_->setAutoDefault(false);
    asideLayout->addWidget(showAgain_);
    connect(showAgain_, &QPushButton::clicked, this, [this] { model_.showThemAgain(); });
    column->addWidget(asideRow_);

    auto* scroll = new QScrollArea(this);
    holdsControls(*scroll);
    scroll->setObjectName(QStringLiteral("advisories.items"));
    scroll->setAccessibleName(tr("Items"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // At the sheet's smallest size at least one item stays in view.
    scroll->setMinimumHeight(220);
    auto* content = new QWidget;
    sectionLayout_ = new QVBoxLayout(content);
    sectionLayout_->setContentsMargins(0, 0, 8, 0);
    sectionLayout_->setSpacing(0);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    connect(&model_, &AdvisorySheetModel::changed, this, &AdvisoryWorkspace::refresh);
    refresh();
}

void AdvisoryWorkspace::later(std::function<void()> action) {
    // An action may close the sheet or redraw this section, which deletes the control that
    // started it: it runs once that control's signal has been handled, and not at all once the
    // sheet has gone.
    QMetaObject::invokeMethod(&model_, std::move(action), Qt::QueuedConnection);
}

void AdvisoryWorkspace::showCheck() {
    // A check that is none of the six leaves every segment unselected.
    for (const auto& [choice, id] : segments_)
        choice->setChecked(id == model_.check());
}

void AdvisoryWorkspace::refresh() {
    showCheck();
    const std::optional<std::string> status = model_.statusLine();
    statusRow_->setVisible(status.has_value());
    status_->setText(qText(status.value_or(std::string())));
    const std::optional<std::string>& message = model_.message();
    error_->setVisible(message.has_value());
    error_->setMessage(qText(message.value_or(std::string())));
    const std::optional<std::string> aside = model_.setAsideSummary();
    asideRow_->setVisible(aside.has_value());
    aside_->setText(qText(aside.value_or(std::string())));
    showAgain_->setEnabled(model_.canEdit());
    drawSection();
}

void AdvisoryWorkspace::drawSection() {
    // The control that had the focus is found again by its name in the new drawing; a typed
    // field is not drawn again but carried over, with its text, cursor and undo steps, so a
    // redraw while the person types (the project is published again every few seconds) never
    // replaces the field under the cursor.
    const QPointer<QWidget> focused = focusWidget();
    const QString focusName =
        section_ && focused && section_->isAncestorOf(focused) ? focused->objectName() : QString();
    carried_ = std::exchange(fields_, {});
    for (const auto& [passage, field] : carried_)
        field->setParent(this);
    if (section_)
        delete section_;
    section_ = new QWidget(sectionLayout_->parentWidget());
    section_->setObjectName(QStringLiteral("advisories.section"));
    auto* blocks = new QVBoxLayout(section_);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(12);
    int index = 0;
    for (const AdvisoryBlock& block : model_.section())
        blocks->addWidget(
            blockWidget(block, QStringLiteral("advisories.item.%1").arg(index++), section_));
    blocks->addStretch(1);
    sectionLayout_->addWidget(section_);
    // The fields of passages that are no longer shown go.
    for (const auto& [passage, field] : std::exchange(carried_, {}))
        delete field;
    if (!focusName.isEmpty()) {
        if (focused && section_->isAncestorOf(focused))
            focused->setFocus();
        else if (auto* again = section_->findChild<QWidget*>(focusName))
            again->setFocus();
        else
            for (const auto& [choice, id] : segments_)
                if (choice->isChecked())
                    choice->setFocus();
    }
}

QWidget* AdvisoryWorkspace::blockWidget(const AdvisoryBlock& block, const QString& name,
                                        QWidget* parent) {
    if (const auto* text = std::get_if<AdvisoryText>(&block))
        return textLabel(*text, parent);
    if (const auto* pressed = std::get_if<AdvisoryButton>(&block)) {
        auto* holder = new QWidget(parent);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(button(*pressed, name, holder));
        row->addStretch(1);
        return holder;
    }
    if (const auto* toggle = std::get_if<AdvisoryToggle>(&block)) {
        auto* box = new QCheckBox(qText(toggle->label), parent);
        box->setObjectName(name);
        box->setChecked(toggle->on);
        connect(box, &QCheckBox::toggled, this,
                [this, set = toggle->set](bool on) { later([set, on] { set(on); }); });
        return box;
    }
    return rowWidget(std::get<AdvisoryRow>(block), name, parent);
}

QWidget* AdvisoryWorkspace::rowWidget(const AdvisoryRow& row, const QString& name,
                                      QWidget* parent) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    auto* parts = new QVBoxLayout(box);
    parts->setContentsMargins(6, 6, 6, 6);
    parts->setSpacing(6);
    QString spoken;
    if (row.page) {
        auto* page = new QLabel(tr("Page %1").arg(*row.page), box);
        QFont font = TextStyle::caption(page->font());
        font.setWeight(QFont::Medium);
        page->setFont(font);
        parts->addWidget(page);
    }
    int index = 0;
    for (const auto& part : row.parts) {
        if (const auto* text = std::get_if<AdvisoryText>(&part)) {
            parts->addWidget(textLabel(*text, box));
            if (spoken.isEmpty())
                spoken = qText(text->text);
        } else {
            parts->addWidget(controlsWidget(std::get<AdvisoryControls>(part),
                                            name + QStringLiteral(".%1").arg(index), box));
        }
        ++index;
    }
    box->setAccessibleName(row.page ? tr("Page %1: %2").arg(*row.page).arg(spoken) : spoken);
    return box;
}

QWidget* AdvisoryWorkspace::controlsWidget(const AdvisoryControls& controls, const QString& name,
                                           QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    for (const AdvisoryControl& control : controls) {
        const QString controlName = name + QStringLiteral(".%1").arg(index++);
        if (const auto* text = std::get_if<AdvisoryText>(&control)) {
            row->addWidget(textLabel(*text, holder), 1);
        } else if (const auto* field = std::get_if<AdvisoryField>(&control)) {
            row->addWidget(fieldWidget(*field, controlName, holder));
        } else {
            row->addWidget(button(std::get<AdvisoryButton>(control), controlName, holder));
        }
    }
    row->addStretch(1);
    return holder;
}

QLineEdit* AdvisoryWorkspace::fieldWidget(const AdvisoryField& field, const QString& name,
                                          QWidget* parent) {
    QLineEdit* edit = nullptr;
    if (const auto found = carried_.find(field.passage); found != carried_.end()) {
        edit = found->second;
        carried_.erase(found);
        edit->setParent(parent);
        edit->disconnect(this);
        // Typing keeps the model's text equal to the field's; only another text is shown.
        if (edit->text() != qText(field.text))
            edit->setText(qText(field.text));
    } else {
        edit = new QLineEdit(qText(field.text), parent);
        edit->setPlaceholderText(tr("Language code"));
        edit->setAccessibleName(tr("Language code for this passage"));
        edit->setFixedWidth(90);
    }
    edit->setObjectName(name);
    connect(edit, &QLineEdit::textEdited, this,
            [typedCode = field.edit](const QString& typed) { typedCode(typed.toStdString()); });
    fields_[field.passage] = edit;
    edit->show();
    return edit;
}

QLabel* AdvisoryWorkspace::textLabel(const AdvisoryText& text, QWidget* parent) const {
    QLabel* label =
        text.maxLines > 0 ? new LineLimitedLabel(text.maxLines, parent) : new QLabel(parent);
    label->setText(qText(text.text));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (text.selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    using Look = AdvisoryText::Look;
    switch (text.look) {
    case Look::callout:
        label->setFont(TextStyle::callout(label->font()));
        break;
    case Look::calloutMedium: {
        QFont font = TextStyle::callout(label->font());
        font.setWeight(QFont::Medium);
        label->setFont(font);
        break;
    }
    case Look::caption:
        label->setFont(TextStyle::caption(label->font()));
        break;
    case Look::secondaryCaption:
        TextStyle::secondaryCaption(*label);
        break;
    case Look::footnote:
        label->setFont(footnoteFont(label->font()));
        TextStyle::secondary(*label);
        break;
    case Look::warning: {
        label->setFont(TextStyle::caption(label->font()));
        QPalette warning = label->palette();
        warning.setColor(QPalette::WindowText, Brand::warning.in(Brand::isDark(palette())));
        label->setPalette(warning);
        break;
    }
    }
    return label;
}

QPushButton* AdvisoryWorkspace::button(const AdvisoryButton& pressed, const QString& name,
                                       QWidget* parent) {
    auto* made = new QPushButton(qText(pressed.label), parent);
    made->setObjectName(name);
    made->setEnabled(pressed.enabled);
    made->setAutoDefault(false);
    connect(made, &QPushButton::clicked, this, [this, press = pressed.press] { later(press); });
    return made;
}

} // namespace pelorin
