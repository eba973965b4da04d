#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <map>

class QPDF;

// The links between a new tag tree and what it tags: kids that name marked content or an
// annotation, and the /ParentTree that leads from the content back to its tags.
namespace pelorin::engine::StructureLinks {

// A marked-content reference (/Type /MCR) to `mcid` on `page`, in the form XObject `stream`
// when that is not null.
QPDFObjectHandle markReference(QPDFObjectHandle page, std::int64_t mcid, QPDFObjectHandle stream);

// An object reference (/Type /OBJR) to `annotation` on `page` (no /Pg when `page` is null).
QPDFObjectHandle objectReference(QPDFObjectHandle annotation, QPDFObjectHandle page);

// Writes `entries` (each key's element, or its array of elements by MCID) as the tree root's
// /ParentTree with /ParentTreeNextKey `nextKey`, makes `root` the catalog's /StructTreeRoot and
// declares the document /MarkInfo /Marked true.
void finish(QPDF& document, QPDFObjectHandle root, const std::map<int, QPDFObjectHandle>& entries,
            int nextKey);

} // namespace pelorin::engine::StructureLinks
