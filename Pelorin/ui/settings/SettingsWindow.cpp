#include "Pelorin/ui/settings/SettingsWindow.h"

#include "Pelorin/model/drafting/LanguageModelEndpoint.h"
#include "Pelorin/model/drafting/LocalServerLanguageModel.h"
#include "Pelorin/model/settings/Preferences.h"
#include "Pelorin/ui/settings/Appearance.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/pickers/SegmentedAccessible.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "core/checks/PlainLanguage.h"

#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace pelorin {

namespace {

const QString plainLanguageKey = QString::fromUtf8(
    PlainLanguage::settingKey.data(), static_cast<qsizetype>(PlainLanguage::settingKey.size()));

struct AppearanceOption {
    const char* text;
    const char* stored;
};

constexpr std::array<AppearanceOption, 3> appearanceOptions{
    {{"Automatic", "system"}, {"Light", "light"}, {"Dark", "dark"}}};

// A section of a form: a titled group holding its rows, with an optional footer.
QGroupBox* section(const QString& header, QWidget* parent) {
    auto* group = new QGroupBox(header, parent);
    new QVBoxLayout(group);
    return group;
}

QLabel* note(const QString& text, QWidget* parent, bool secondary = true) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (secondary) {
        QFont caption = label->font();
        caption.setPointSizeF(caption.pointSizeF() * 0.85);
        label->setFont(caption);
        label->setForegroundRole(QPalette::PlaceholderText);
    }
    return label;
}

QWidget* form(std::initializer_list<QWidget*> sections) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (QWidget* part : sections) {
        part->setParent(page);
        layout->addWidget(part);
    }
    layout->addStretch(1);
    return page;
}

// The window as assistive technology meets it: a dialog, named by its title. Qt reads a window
// made of a plain widget as a filler with no role of its own.
QAccessibleInterface* settingsFactory(const QString&, QObject* object) {
    if (auto* window = qobject_cast<SettingsWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Dialog);
    return nullptr;
}

} // namespace

SettingsWindow::SettingsWindow(Preferences& preferences, QWidget* parent)
    : QWidget(parent), preferences_(preferences) {
    static const bool readAsDialog = [] {
        QAccessible::installFactory(settingsFactory);
        return true;
    }();
    (void)readAsDialog;
    setObjectName(QStringLiteral("settings"));
    setWindowTitle(tr("Settings"));
    setFixedSize(fixedSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(appearanceTab(),
                 symbol(QStringLiteral("preferences-desktop-theme"), QStyle::SP_DesktopIcon),
                 tr("Appearance"));
    tabs->addTab(adviceTab(),
                 symbol(QStringLiteral("dialog-information"), QStyle::SP_MessageBoxInformation),
                 tr("Advice"));
    tabs->addTab(privacyTab(), symbol(QStringLiteral("security-high"), QStyle::SP_VistaShield),
                 tr("Privacy"));
    layout->addWidget(tabs);

    // Escape and the desktop's Close keys close the window, as they close a dialog.
    QList<QKeySequence> closing = QKeySequence::keyBindings(QKeySequence::Close);
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)})
        if (!closing.contains(keys))
            closing.append(keys);
    for (const QKeySequence& keys : closing)
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);

    connect(&preferences_, &Preferences::changed, this, &SettingsWindow::refresh);
    refresh();
}

QWidget* SettingsWindow::appearanceTab() {
    auto* look = section(tr("Appearance"), nullptr);
    auto* picker = new QWidget(look);
    picker->setObjectName(QStringLiteral("appearance.mode"));
    picker->setAccessibleName(tr("Appearance"));
    readAsSegmentedPicker(*picker);
    auto* row = new QHBoxLayout(picker);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    appearance_ = new QButtonGroup(this);
    for (const AppearanceOption& option : appearanceOptions) {
        auto* button = new QPushButton(tr(option.text), picker);
        button->setCheckable(true);
        button->setProperty("stored", QString::fromLatin1(option.stored));
        // The chosen segment carries the tint of prominent controls.
        AccentStyle::apply(*button);
        appearance_->addButton(button);
        row->addWidget(button);
    }
    connect(appearance_, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
        preferences_.setValue(Appearance::appearanceKey, button->property("stored"));
    });
    look->layout()->addWidget(picker);
    look->layout()->addWidget(note(
        tr("Automatic follows your computer's appearance. The PDF's own colours are preserved."),
        look));

    auto* motion = section(tr("Motion"), nullptr);
    reduceAnimations_ = toggle(tr("Reduce animations"), "appearance.reduce-motion",
                               Appearance::reduceAnimationsKey);
    reduceAnimations_->setParent(motion);
    motion->layout()->addWidget(reduceAnimations_);
    motion->layout()->addWidget(
        note(tr("Use immediate transitions. Your desktop's reduced-animation setting is always "
                "respected."),
             motion));
    return form({look, motion});
}

QWidget* SettingsWindow::modelSection() {
    auto* model = section(tr("Local language model"), nullptr);
    auto* rows = static_cast<QVBoxLayout*>(model->layout());
    rows->addWidget(
        note(tr("Role suggestions and description drafts come from a model server you run on this "
                "computer (llama.cpp, Ollama, LocalAI or vLLM). Only addresses on this computer "
                "are contacted."),
             model));
    server_ = field(tr("Model server address"), "model.server",
                    QString::fromLatin1(LocalServerLanguageModel::defaultURL), model);
    connect(server_, &QLineEdit::editingFinished, this, &SettingsWindow::keepServer);
    serverRefusal_ = note(QString(), model, false);
    serverRefusal_->setObjectName(QStringLiteral("model.server.refusal"));
    serverRefusal_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tintDanger(*serverRefusal_, palette());
    serverRefusal_->hide();
    rows->addWidget(serverRefusal_);
    modelName_ =
        field(tr("Model name"), "model.name", tr("The first model the server lists"), model);
    connect(modelName_, &QLineEdit::editingFinished, this, &SettingsWindow::keepModelName);
    return model;
}

QLineEdit* SettingsWindow::field(const QString& name, const char* identifier,
                                 const QString& placeholder, QWidget* parent) {
    auto* label = new QLabel(name, parent);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(identifier));
    edit->setPlaceholderText(placeholder);
    edit->setAccessibleName(name);
    label->setBuddy(edit);
    parent->layout()->addWidget(label);
    parent->layout()->addWidget(edit);
    return edit;
}

void SettingsWindow::keepServer() {
    const QString typed = server_->text().trimmed();
    if (const auto refusal = LanguageModelEndpoint::refusal(typed)) {
        serverRefusal_->setText(tr(refusal->c_str()));
        serverRefusal_->show();
        server_->setAccessibleDescription(serverRefusal_->text());
        return;
    }
    serverRefusal_->hide();
    server_->setAccessibleDescription(QString());
    const QString key = QString::fromLatin1(LocalServerLanguageModel::urlKey);
    if (typed.isEmpty())
        preferences_.remove(key);
    else if (preferences_.value(key) != QVariant(typed))
        preferences_.setValue(key, typed);
}

void SettingsWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The refusal keeps the danger colour of the appearance now shown.
    if (event->type() == QEvent::PaletteChange && serverRefusal_)
        tintDanger(*serverRefusal_, palette());
}

void SettingsWindow::keepModelName() {
    const QString typed = modelName_->text().trimmed();
    const QString key = QString::fromLatin1(LocalServerLanguageModel::nameKey);
    if (typed.isEmpty())
        preferences_.remove(key);
    else if (preferences_.value(key) != QVariant(typed))
        preferences_.setValue(key, typed);
}

QWidget* SettingsWindow::adviceTab() {
    auto* advisory = section(tr("Advisory checks"), nullptr);
    plainLanguage_ =
        toggle(tr("Show plain-language hints"), "advice.plain-language", plainLanguageKey);
    plainLanguage_->setParent(advisory);
    advisory->layout()->addWidget(plainLanguage_);
    advisory->layout()->addWidget(
        note(QString::fromUtf8(PlainLanguage::settingCopy.data(),
                               static_cast<qsizetype>(PlainLanguage::settingCopy.size())),
             advisory));
    return form({advisory, modelSection()});
}

QWidget* SettingsWindow::privacyTab() {
    auto* local = section(tr("Local document work"), nullptr);
    local->layout()->addWidget(
        note(tr("PDFs, edits and reports are processed on this computer."), local, false));
    local->layout()->addWidget(note(tr("Projects are encrypted with a key in your keyring. "
                                       "Exported files use the protection of the folder you "
                                       "choose."),
                                    local, false));
    auto* recovery = section(tr("Recovery"), nullptr);
    recovery->layout()->addWidget(
        note(tr("Back up your computer and your keyring to recover encrypted projects."), recovery,
             false));
    auto* sharing = section(tr("Agent content sharing"), nullptr);
    sharing->layout()->addWidget(
        note(tr("Optional sharing sends requested document content to your MCP client. That "
                "client may send it to its model provider. Review the choice in Agent controls "
                "before enabling it."),
             sharing, false));
    return form({local, recovery, sharing});
}

QCheckBox* SettingsWindow::toggle(const QString& text, const char* identifier, const QString& key) {
    auto* box = new QCheckBox(text);
    box->setObjectName(QString::fromLatin1(identifier));
    connect(box, &QCheckBox::toggled, this,
            [this, key](bool on) { preferences_.setValue(key, on); });
    return box;
}

void SettingsWindow::refresh() {
    const QString stored = preferences_.value(QString::fromLatin1(Appearance::appearanceKey))
                               .value_or(QStringLiteral("system"))
                               .toString();
    // A value none of the options stores selects none of them.
    appearance_->setExclusive(false);
    for (QAbstractButton* button : appearance_->buttons())
        button->setChecked(button->property("stored").toString() == stored);
    appearance_->setExclusive(true);
    const auto on = [this](const QString& key) {
        return preferences_.value(key).value_or(false).toBool();
    };
    reduceAnimations_->setChecked(on(QString::fromLatin1(Appearance::reduceAnimationsKey)));
    plainLanguage_->setChecked(on(plainLanguageKey));
    // A field being typed in keeps what the person types.
    const auto show = [this](QLineEdit& edit, const char* key) {
        const QString kept =
            preferences_.value(QString::fromLatin1(key)).value_or(QString()).toString();
        if (!edit.hasFocus() && edit.text() != kept)
            edit.setText(kept);
    };
    show(*server_, LocalServerLanguageModel::urlKey);
    show(*modelName_, LocalServerLanguageModel::nameKey);
}

} // namespace pelorin
