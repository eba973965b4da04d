#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace pelorin {

class Preferences;

// The Settings window: appearance, reduced animations, plain-language hints and the local language
// model's server and model, each written to the preferences at once (there is no Apply; a typed
// text when it is finished), and what stays on this computer.
class SettingsWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize fixedSize{560, 460};

    explicit SettingsWindow(Preferences& preferences, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* appearanceTab();
    QWidget* adviceTab();
    QWidget* privacyTab();
    QWidget* modelSection();
    QCheckBox* toggle(const QString& text, const char* identifier, const QString& key);
    QLineEdit* field(const QString& name, const char* identifier, const QString& placeholder,
                     QWidget* parent);
    // Keeps the typed server address, or refuses one that leads off this computer and says why.
    void keepServer();
    void keepModelName();
    void refresh();

    Preferences& preferences_;
    QButtonGroup* appearance_ = nullptr;
    QCheckBox* reduceAnimations_ = nullptr;
    QCheckBox* plainLanguage_ = nullptr;
    QLineEdit* server_ = nullptr;
    QLabel* serverRefusal_ = nullptr;
    QLineEdit* modelName_ = nullptr;
};

} // namespace pelorin
