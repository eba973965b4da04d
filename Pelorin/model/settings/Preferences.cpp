#include "Pelorin/model/settings/Preferences.h"

namespace pelorin {

void Preferences::setValue(const QString& key, const QVariant& value) {
    if (backend_.value(key) == value)
        return;
    backend_.setValue(key, value);
    emit changed(key);
}

void Preferences::remove(const QString& key) {
    if (!backend_.value(key))
        return;
    backend_.remove(key);
    emit changed(key);
}

} // namespace pelorin
