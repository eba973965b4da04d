#pragma once

#include "core/pdf/PDFError.h"

#include <exception>
#include <new>

namespace pelorin {

inline constexpr const char* unreadablePage = "A page of this PDF cannot be read.";

// Runs `work` over a page and returns its result. A failure of the libraries underneath (qpdf,
// Poppler) becomes a PDFError with `sentence`; a PDFError and running out of memory pass through.
template <typename Work> auto failingAs(const char* sentence, Work&& work) {
    try {
        return work();
    } catch (const PDFError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw PDFError(PDFError::Reason::damaged, sentence);
    }
}

} // namespace pelorin
