#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace pelorin {

// Where a destination inside a document leads, read as PDF 2.0 readers follow it.
struct DestinationTarget {
    // The explicit destination it names, named destinations resolved: an array whose first
    // element is the page (or, written as PDF 2.0 allows, a structure element) to show; null when
    // it names none that this document holds.
    QPDFObjectHandle destination = QPDFObjectHandle::newNull();
    // The structure element of its structure destination (ISO 32000-2, 12.3.2.3); null when it
    // has none.
    QPDFObjectHandle element = QPDFObjectHandle::newNull();
    // Whether it leads somewhere in this document at all: a go-to action always does, a
    // destination when it names an explicit destination of at least one element.
    bool inDocument = false;

    // A destination inside the document that is a structure destination, as PDF/UA-2 asks of
    // every such destination (ISO 14289-2, 8.8). (qpdf's handles have no const queries.)
    bool structure() { return !element.isNull(); }
};

// The one reading of a document's destinations that both the bookmarks check and the validator
// use, so that they judge a destination alike:
// - a destination (the /Dest of an outline item or link annotation, or a catalog /OpenAction
//   written as one) is a name looked up in the catalog's /Dests, a string looked up in the
//   /Names /Dests tree (a dictionary found there stands for its /D), or an explicit array; it is
//   a structure destination when that array starts with a structure element;
// - a go-to action leads to its /SD where it has one, in place of its /D (ISO 32000-2, Table
//   202): it is a structure destination only when its /SD is an array that starts with a
//   structure element; a name, a string, an empty array or an array that starts with a page is
//   not, and a /D that starts with a structure element does not stand in for a missing /SD.
// A structure element is an indirect dictionary of /Type /StructElem, or without /Type with the
// /S and /P that every structure element has. Reading never throws: what cannot be read leads
// nowhere.
class DocumentDestinations {
public:
    explicit DocumentDestinations(QPDF& document);

    // Of an outline item or a link annotation: its /Dest, else the go-to action of its /A.
    DestinationTarget ofItem(QPDFObjectHandle item);
    // Of a destination value.
    DestinationTarget ofDestination(QPDFObjectHandle destination);
    // Of an action: its destination and structure destination when it is a go-to action; leads
    // nowhere in this document otherwise.
    DestinationTarget ofAction(QPDFObjectHandle action);

    static bool isStructureElement(QPDFObjectHandle object);

private:
    QPDFObjectHandle resolved(QPDFObjectHandle destination);

    QPDF& document_;
    QPDFObjectHandle catalog_;
};

} // namespace pelorin
