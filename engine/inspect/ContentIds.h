#pragma once

#include "core/pdf/PageContent.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

// The ids the inspection gives to page content, so that a later repair of the same bytes finds
// the same operators again. Operators are numbered as in PageContent.h: by their index in qpdf's
// tokenization of their content stream (the page's content, its /Contents array joined, or a form
// XObject's stream).
//
//   op      = obj "." gen ":" index        an operator of a stream, e.g. "12.0:57"
//   place   = op | op "/" op               an operator of the page's own content, or the Do there
//                                          that drew the (outermost) form XObject followed by the
//                                          operator inside the form, e.g. "12.0:40/31.0:5"
//   span    = place | place ".." place     the first and last operator of a range, drawn in that
//                                          order; both in one stream: "12.0:57..63"
//   annot   = obj "." gen                  an annotation object; a direct annotation is named by
//                                          its page object and its index in /Annots: "12.0@3"
//
// Content items: "text " span (a block of text lines, from its first to its last text-showing
// operator), "run " span (a child of a text block: consecutive text-showing operators of one
// line and text object), "image " place (a Do of an image XObject, or the BI of an inline
// image), "drawing " span (a picture drawn with paths, from its first to its last painting
// operator), "path " span (a child of a drawing: paths painted one right after the other),
// "mark " place (a bullet drawn with one path: its painting operator), "link " annot and
// "form " annot (a link or widget annotation).
// Colour instructions: "color " op, the colour operator in its own stream, so that an operator
// of a form XObject drawn on several pages is one instruction with all of those pages.
// Graphics: "fill " place and "stroke " place (the painting operator), "widget " annot.
// Marks: "mc " op, the BDC that opened the marked-content sequence.
// Fonts: the font dictionary's "<obj> <gen>"; a direct font dictionary is named by the content
// stream that selected it and its resource name: "<obj> <gen> /F1".
//
// An id that would repeat (a form XObject drawn twice by one Do chain, a page listed twice) gets
// "#2", "#3", ... in the order the content is met (UniqueIds).
namespace pelorin::engine::ContentIds {

std::string op(const OperatorRef& ref);
std::string place(const OperatorRef& op, const OperatorRef& pageOperator);
// A range from (firstOp drawn by firstPage) to (lastOp drawn by lastPage).
std::string span(const OperatorRef& firstOp, const OperatorRef& firstPage,
                 const OperatorRef& lastOp, const OperatorRef& lastPage);
// An annotation, from its reference "<obj> <gen>" or "<obj> <gen>@<index>" (PageAnnotation).
std::string annotation(std::string_view ref);
// A font: its object ref ("<obj> <gen>"), or the stream and resource name of a direct font.
std::string font(const std::string& objectRef, const OperatorRef& selectedIn,
                 const std::string& resourceName);

// Hands out each id once: a repeated one gets "#2", "#3", ...
class UniqueIds {
public:
    std::string take(std::string id);

private:
    std::set<std::string> taken_;
};

} // namespace pelorin::engine::ContentIds
