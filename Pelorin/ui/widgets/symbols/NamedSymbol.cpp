#include "Pelorin/ui/widgets/symbols/NamedSymbol.h"

#include "Pelorin/ui/widgets/symbols/Symbol.h"

#include <array>

namespace pelorin {
namespace {

struct Entry {
    std::string_view name;
    const char* icon;
    QStyle::StandardPixmap fallback;
};

constexpr std::array<Entry, 22> entries = {{
    {"doc.text", "text-x-generic", QStyle::SP_FileIcon},
    {"photo", "image-x-generic", QStyle::SP_FileIcon},
    {"tablecells", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
    {"link", "insert-link", QStyle::SP_FileLinkIcon},
    {"rectangle.and.pencil.and.ellipsis", "insert-text", QStyle::SP_FileDialogContentsView},
    {"list.bullet", "format-list-unordered", QStyle::SP_FileDialogListView},
    {"textformat.size", "format-text-heading", QStyle::SP_FileIcon},
    {"text.alignleft", "format-justify-left", QStyle::SP_FileIcon},
    {"pencil", "document-edit", QStyle::SP_FileDialogContentsView},
    {"magnifyingglass", "edit-find", QStyle::SP_FileDialogContentsView},
    {"xmark.circle.fill", "edit-clear", QStyle::SP_LineEditClearButton},
    {"list.bullet.rectangle", "view-list-details", QStyle::SP_FileDialogListView},
    {"doc.text.magnifyingglass", "document-preview", QStyle::SP_FileDialogInfoView},
    {"checkmark.shield.fill", "security-high", QStyle::SP_VistaShield},
    {"exclamationmark.shield", "security-low", QStyle::SP_MessageBoxWarning},
    {"checkmark.circle", "emblem-ok", QStyle::SP_DialogApplyButton},
    {"exclamationmark.circle", "dialog-warning", QStyle::SP_MessageBoxWarning},
    {"minus.circle", "list-remove", QStyle::SP_DialogNoButton},
    {"person.crop.circle.badge.questionmark", "dialog-question", QStyle::SP_MessageBoxQuestion},
    {"exclamationmark.triangle", "dialog-warning", QStyle::SP_MessageBoxWarning},
    {"circle.dotted", "document-open-recent", QStyle::SP_FileIcon},
    {"lock.doc", "document-encrypted", QStyle::SP_FileIcon},
}};

} // namespace

QIcon namedSymbol(std::string_view name, std::optional<BrandColor> tint) {
    for (const Entry& entry : entries)
        if (entry.name == name)
            return symbol(QString::fromLatin1(entry.icon), entry.fallback, tint);
    return symbol(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                  QStyle::SP_FileIcon, tint);
}

} // namespace pelorin
