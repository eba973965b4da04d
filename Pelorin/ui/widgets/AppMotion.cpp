#include "Pelorin/ui/widgets/AppMotion.h"

#include <QApplication>

namespace pelorin {

bool applicationMotionReduced() {
    return !QApplication::isEffectEnabled(Qt::UI_General);
}

} // namespace pelorin
