#pragma once

#include "Pelorin/model/settings/PreferencesBackend.h"

#include <QSettings>

namespace pelorin {

// The preferences file of the user, ~/.config/Pelorin/Pelorin.conf.
class SettingsBackend final : public PreferencesBackend {
public:
    SettingsBackend() : settings_(QStringLiteral("Pelorin"), QStringLiteral("Pelorin")) {}

    std::optional<QVariant> value(const QString& key) const override {
        if (!settings_.contains(key))
            return std::nullopt;
        return settings_.value(key);
    }
    void setValue(const QString& key, const QVariant& value) override {
        settings_.setValue(key, value);
    }
    void remove(const QString& key) override { settings_.remove(key); }

private:
    QSettings settings_;
};

} // namespace pelorin
