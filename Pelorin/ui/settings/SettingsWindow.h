#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;

namespace pelorin {

class Preferences;

// The Settings window: appearance, reduced animations and plain-language hints, each written to
// the preferences at once (there is no Apply), and what stays on this computer.
class SettingsWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize fixedSize{560, 460};

    explicit SettingsWindow(Preferences& preferences, QWidget* parent = nullptr);

private:
    QWidget* appearanceTab();
    QWidget* adviceTab();
    QWidget* privacyTab();
    QCheckBox* toggle(const QString& text, const char* identifier, const QString& key);
    void refresh();

    Preferences& preferences_;
    QButtonGroup* appearance_ = nullptr;
    QCheckBox* reduceAnimations_ = nullptr;
    QCheckBox* plainLanguage_ = nullptr;
};

} // namespace pelorin
