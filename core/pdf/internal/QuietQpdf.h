#pragma once

#include <qpdf/QPDF.hh>

namespace pelorin::QuietQpdf {

// Makes `qpdf` keep its warnings and messages to itself: nothing reaches standard output or
// standard error. Call before it reads anything.
void silence(QPDF& qpdf);

} // namespace pelorin::QuietQpdf
