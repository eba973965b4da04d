#include "Pelorin/ui/shell/commands/HelpAlert.h"

#include "Pelorin/ui/shell/commands/CommandState.h"

#include <QMessageBox>
#include <QStringList>

namespace pelorin {

QString HelpAlert::message() {
    return QStringLiteral("Working locally with Pelorin");
}

QString HelpAlert::informativeText() {
    const QString undoRepair = CommandState::of(CommandItem::undoRepair, CommandSnapshot{})
                                   .shortcuts.value(0)
                                   .toString(QKeySequence::NativeText);
    const QString undoText = QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText);
    return QStringList{
        QStringLiteral(
            "Structure workspace authors supported content, including repeated nested objects and "
            "standard links or fields. Split existing text runs, select page regions, assign roles "
            "and arrange tables, lists or sections. The table grid merges cells, splits eligible "
            "draft merges and associates scoped headers. Continued tables require reader testing; "
            "Poppler can expose duplicate text across pages."),
        QString::fromUtf8(
            "Fonts & tag roles repairs supported Unicode mappings and custom roles, with "
            "reviewable "
            "recovery from supported font encodings and embedded character maps. Document tools "
            "\u2192 Forms builds text fields, checkboxes, dropdowns, choice lists and radio "
            "groups, "
            "repairs supported radio option names, and explicitly repairs saved button states. "
            "Contrast edits supported gray/RGB/CMYK drawing colors and suggests a color against "
            "your chosen background. CMYK previews are approximate. Unsupported cases are "
            "explained before writing."),
        QStringLiteral(
            "Text & OCR supports quarter-turn rotated scans and retains native text pages in mixed "
            "documents. Review every positioned line, create a searchable copy, then tag text and "
            "meaningful graphics. The local review assistant provides document-rule priorities on "
            "every supported computer and bounded, cancellable heading suggestions from the "
            "on-device language model when a local model server runs. Suggestions never approve "
            "accessibility."),
        QStringLiteral(
            "Repair and validate checks a separate output. Compare checked output shows source and "
            "output pages together with rendered differences. Complete applicable accessibility "
            "and reader checks on those exact bytes, then export the PDF and report. A machine "
            "pass or matching render never establishes full conformance."),
        QStringLiteral("Projects, checkpoints, encrypted backups and batch checks stay local. "
                       "Originals are preserved. Undo repair: %1. Text fields retain standard %2 "
                       "editing.")
            .arg(undoRepair, undoText),
    }
        .join(QStringLiteral("\n\n"));
}

QMessageBox* HelpAlert::open(QWidget& parent) {
    auto* box = new QMessageBox(&parent);
    box->setObjectName(QStringLiteral("help.alert"));
    box->setWindowTitle(QStringLiteral("Pelorin Help"));
    box->setText(message());
    box->setInformativeText(informativeText());
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

} // namespace pelorin
