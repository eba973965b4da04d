// pdf-engine: reads one JSON request on standard input in its job folder and writes one reply
// envelope on standard output. It exits 0 whenever it has written an envelope.

#include "core/base/LateRelease.h"
#include "core/base/ProcessHeap.h"
#include "core/xml/XmlMessages.h"
#include "engine/EngineOperations.h"
#include "engine/EngineProtocol.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

int main() {
    pelorin::ProcessHeap::reuseLargeBlocks();
    // The engine ends once its reply is written: a reply's large trees are left to the exit.
    pelorin::LateRelease::keepUntilExit();
    std::setlocale(LC_ALL, "C");
    std::ios::sync_with_stdio(false);
    pelorin::XmlMessages::route("pdf-engine");

    // One byte beyond the limit is read, so that a request too large is answered as such.
    constexpr std::size_t readLimit = pelorin::engine::maximumRequestBytes + 1;
    std::string request;
    request.reserve(4096);
    char buffer[65536];
    std::size_t got = 0;
    while (request.size() < readLimit &&
           (got = std::fread(buffer, 1, std::min(sizeof buffer, readLimit - request.size()),
                             stdin)) > 0) {
        request.append(buffer, got);
    }

    std::error_code error;
    const auto folder = std::filesystem::current_path(error);
    const auto reply =
        pelorin::engine::answerPieces(request, pelorin::engine::operations(), folder);
    bool written = true;
    for (const auto& piece : reply) {
        written = written && std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
    }
    written = written && std::fflush(stdout) == 0;
    return written ? 0 : 1;
}
