#include "Pelorin/ui/shell/SheetPresenter.h"

#include "Pelorin/ui/widgets/sheets/FittedSheet.h"

#include <QDialog>
#include <QMetaMethod>
#include <QMetaProperty>

#include <algorithm>
#include <cstring>

namespace pelorin {

SheetPresenter::SheetPresenter(QWidget& anchor, std::vector<SheetEntry> entries, Build build,
                               QObject* parent)
    : QObject(parent), anchor_(anchor), entries_(std::move(entries)), afterClose_(entries_.size()),
      build_(std::move(build)) {
    const QMetaMethod react = metaObject()->method(metaObject()->indexOfSlot("present()"));
    for (const SheetEntry& entry : entries_) {
        const QMetaObject* meta = entry.owner->metaObject();
        const QMetaProperty property = meta->property(meta->indexOfProperty(entry.property));
        connect(entry.owner, property.notifySignal(), this, react);
    }
    present();
}

void SheetPresenter::setAfterClose(const char* identifier, std::function<void()> action) {
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        if (std::strcmp(entries_[index].identifier, identifier) == 0)
            afterClose_[index] = std::move(action);
    }
}

void SheetPresenter::present() {
    if (closing_)
        return;
    if (current_) {
        if (!entries_[currentIndex_].shown())
            current_->reject();
        return;
    }
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index].shown()) {
            open(index);
            return;
        }
    }
}

QSize SheetPresenter::naturalSize(QWidget& content) {
    content.ensurePolished();
    const QSize hint = content.sizeHint();
    const int height =
        content.hasHeightForWidth() ? content.heightForWidth(hint.width()) : hint.height();
    return {hint.width(), std::max(height, content.minimumSizeHint().height())};
}

void SheetPresenter::open(std::size_t index) {
    const SheetEntry& entry = entries_[index];
    auto* sheet = new QDialog(anchor_.window());
    sheet->setObjectName(QString::fromLatin1(entry.identifier));
    sheet->setWindowTitle(entry.title);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QWidget* content = build_(entry, [sheet] { sheet->reject(); });
    new FittedSheet(*sheet, content, entry.wanted ? *entry.wanted : naturalSize(*content));
    current_ = sheet;
    currentIndex_ = index;
    connect(sheet, &QDialog::finished, this, [this, index] { closed(index); });
    sheet->open();
}

void SheetPresenter::closed(std::size_t index) {
    // The next sheet waits until the closed one's flag and its follow-up action are done.
    current_ = nullptr;
    closing_ = true;
    entries_[index].reset();
    if (afterClose_[index])
        afterClose_[index]();
    closing_ = false;
    present();
}

} // namespace pelorin
