#include "Pelorin/ui/shell/OpenRequests.h"

namespace pelorin {

OpenRequests& OpenRequests::shared() {
    static OpenRequests requests;
    return requests;
}

void OpenRequests::setUrl(std::optional<QUrl> value) {
    url_ = std::move(value);
    emit urlChanged();
}

void OpenRequests::subscribe(QObject* context, Receiver receiver) {
    receiver(url_);
    connect(this, &OpenRequests::urlChanged, context,
            [this, receiver = std::move(receiver)] { receiver(url_); });
}

} // namespace pelorin
