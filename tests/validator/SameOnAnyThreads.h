#pragma once

#include "validator/Flavour.h"
#include "validator/ReportWriter.h"
#include "validator/Validator.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <filesystem>

namespace pelorin::validator {

// The report on the file with its pages read by one thread. A file of several pages is checked
// again with 2 and 8 threads reading them, and those reports must be the same bytes; a single
// page is read by the calling thread whatever the number.
inline ValidationReport validatedOnAnyThreads(const std::filesystem::path& path,
                                              const Flavour& flavour) {
    ValidationReport report = Validator::validateFile(path.string(), flavour, 1);
    std::size_t pages = 0;
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processFile(path.c_str());
        pages = document.getAllPages().size();
    } catch (const std::exception&) {
        pages = 0;
    }
    if (pages > 1) {
        const std::string alone = ReportWriter::write(report);
        for (int workers : {2, 8}) {
            EXPECT_EQ(ReportWriter::write(Validator::validateFile(path.string(), flavour, workers)),
                      alone)
                << path << " with " << workers << " threads";
        }
    }
    return report;
}

} // namespace pelorin::validator
