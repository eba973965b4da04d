#include "engine/repair/DocumentEdits.h"

#include "engine/inspect/ObjectValues.h"
#include "engine/inspect/PageNumbers.h"
#include "engine/repair/XmpEditor.h"

#include <qpdf/QPDF.hh>

namespace pelorin::engine {

namespace {

QPDFObjectHandle infoOf(QPDF& document) {
    auto trailer = document.getTrailer();
    auto info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
        info = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    return info;
}

QPDFObjectHandle dictionaryIn(QPDFObjectHandle holder, const std::string& key) {
    auto dictionary = holder.getKey(key);
    if (!dictionary.isDictionary()) {
        dictionary = QPDFObjectHandle::newDictionary();
        holder.replaceKey(key, dictionary);
    }
    return dictionary;
}

void displayTitle(QPDF& document) {
    dictionaryIn(document.getRoot(), "/ViewerPreferences")
        .replaceKey("/DisplayDocTitle", QPDFObjectHandle::newBool(true));
}

void setTitle(QPDF& document, const std::string& title) {
    infoOf(document).replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title));
    displayTitle(document);
}

void editMetadata(QPDF& document, const PDFEdits& edits) {
    if (!edits.title && !edits.pdfuaPart) {
        return;
    }
    auto root = document.getRoot();
    auto stream = root.getKey("/Metadata");
    const auto packet = stream.isStream()
                            ? ObjectValues::streamData(stream, XmpEditor::maximumPacketBytes)
                            : std::nullopt;
    XmpEditor editor(packet.value_or(std::string()));
    if (edits.title) {
        editor.setTitle(*edits.title);
    } else if (!editor.hasTitle()) {
        if (auto title = ObjectValues::text(document.getTrailer().getKey("/Info").getKey("/Title"));
            !title.empty()) {
            editor.setTitle(title);
        }
    }
    // PDF/UA asks viewers to show the title; a document declared conforming that has one says so.
    if (edits.pdfuaPart && editor.hasTitle()) {
        displayTitle(document);
    }
    if (edits.pdfuaPart) {
        editor.setPdfuaPart(*edits.pdfuaPart);
    }
    auto written = QPDFObjectHandle::newStream(&document, editor.text());
    auto dictionary = written.getDict();
    dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
    dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
    root.replaceKey("/Metadata", written);
}

} // namespace

void DocumentEdits::apply(QPDF& document, const PageNumbers& pages, const PDFEdits& edits) {
    auto root = document.getRoot();
    if (edits.title) {
        setTitle(document, *edits.title);
    }
    if (edits.language) {
        root.replaceKey("/Lang", QPDFObjectHandle::newUnicodeString(*edits.language));
    }
    editMetadata(document, edits);
    if (edits.structureTabOrder.value_or(false)) {
        for (auto page : pages.pages()) {
            page.replaceKey("/Tabs", QPDFObjectHandle::newName("/S"));
        }
    }
    if (root.getKey("/StructTreeRoot").isDictionary()) {
        dictionaryIn(root, "/MarkInfo").replaceKey("/Marked", QPDFObjectHandle::newBool(true));
    }
}

} // namespace pelorin::engine
