#include "Pelorin/ui/structure/StructureDraftPreview.h"

#include "Pelorin/model/structure/StructureWorkspaceModel.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "core/structure/StructureRow.h"

#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace pelorin {

namespace {

// Space above each entry but the first.
constexpr int entryGap = 6;

QString previewText(const std::string& value) {
    return QString::fromStdString(value);
}

QTextCharFormat previewFormat(const QFont& font, const QColor& colour) {
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(colour);
    return format;
}

} // namespace

StructureDraftPreview::StructureDraftPreview(StructureWorkspaceModel& workspace, QWidget* parent)
    : QTextBrowser(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("structure.preview"));
    setAccessibleName(tr("Draft reading preview"));
    setFrameShape(QFrame::NoFrame);
    setOpenLinks(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab moves on to the next control rather than through the text.
    setTabChangesFocus(true);
    connect(&workspace_, &StructureWorkspaceModel::planChanged, this,
            &StructureDraftPreview::planChanged);
}

void StructureDraftPreview::showEvent(QShowEvent* event) {
    QTextBrowser::showEvent(event);
    if (stale_)
        rewrite();
}

void StructureDraftPreview::changeEvent(QEvent* event) {
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        stale_ = true;
    if (stale_ && isVisible())
        rewrite();
}

void StructureDraftPreview::planChanged() {
    stale_ = true;
    if (isVisible())
        rewrite();
}

void StructureDraftPreview::rewrite() {
    stale_ = false;
    clear();
    const std::optional<StructureText>& text = workspace_.structureText();
    if (!text)
        return;
    const bool dark = Brand::isDark(palette());
    const QTextCharFormat roleFormat =
        previewFormat(TextStyle::caption(font()), palette().color(QPalette::PlaceholderText));
    const QTextCharFormat headingFormat =
        previewFormat(TextStyle::headline(font()), palette().color(QPalette::Text));
    const QTextCharFormat bodyFormat = previewFormat(font(), palette().color(QPalette::Text));
    const QTextCharFormat missingFormat =
        previewFormat(TextStyle::callout(font()), Brand::warning.in(dark));

    QTextCursor cursor(document());
    bool first = true;
    const auto line = [&](int indent, const QString& words, const QTextCharFormat& format,
                          int above = 0) {
        QTextBlockFormat block;
        block.setLeftMargin(indent);
        block.setTopMargin(above);
        if (first) {
            cursor.setBlockFormat(block);
            first = false;
        } else {
            cursor.insertBlock(block);
        }
        cursor.insertText(words, format);
    };
    for (const StructureText::PreviewRow& row : text->preview()) {
        const int indent =
            static_cast<int>(std::clamp<std::int64_t>(row.depth, 0, deepestLevel)) * indentPerLevel;
        line(indent, previewText(StructureRow::name(row.role)), roleFormat, entryGap);
        switch (row.kind) {
        case StructureText::PreviewRow::Kind::text:
            line(indent, previewText(row.text),
                 row.role.starts_with('H') ? headingFormat : bodyFormat);
            break;
        case StructureText::PreviewRow::Kind::group:
            break;
        case StructureText::PreviewRow::Kind::missing:
            line(indent,
                 row.role == "Figure" || row.role == "Formula" ? tr("No description yet")
                                                               : tr("No text on the page"),
                 missingFormat);
            break;
        }
    }
    moveCursor(QTextCursor::Start);
}

} // namespace pelorin
