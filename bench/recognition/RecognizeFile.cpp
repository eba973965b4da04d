// bench_recognition FILE.pdf TEXT.txt LAYER.pdf: recognises FILE.pdf as the application does
// (pages with text keep it, the others are read with Tesseract), writes the text of every page to
// TEXT.txt, each followed by a line feed, and the invisible text layer that a searchable copy
// gets from those lines, all taken as reviewed, to LAYER.pdf.
#include "core/base/LocalError.h"
#include "core/bridge/CancellationFlag.h"
#include "core/pdf/OCRLayer.h"
#include "core/recognition/LocalTextRecognition.h"

#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: bench_recognition FILE.pdf TEXT.txt LAYER.pdf\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const pelorin::Bytes pdf((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    try {
        pelorin::CancellationFlag cancellation;
        auto transcript = pelorin::LocalTextRecognition::recognize(pdf, false, cancellation, {});
        std::ofstream text(argv[2], std::ios::binary);
        for (auto& page : transcript.pages) {
            text << page.text << '\n';
            if (page.lines) {
                for (auto& line : *page.lines) {
                    line.reviewed = true;
                }
            }
        }
        const auto layer = pelorin::OCRLayer::make(pdf, transcript);
        std::ofstream(argv[3], std::ios::binary)
            .write(reinterpret_cast<const char*>(layer.data()),
                   static_cast<std::streamsize>(layer.size()));
    } catch (const pelorin::LocalError& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
