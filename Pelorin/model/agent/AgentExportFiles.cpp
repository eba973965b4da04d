#include "Pelorin/model/agent/AgentExportFiles.h"

#include "Pelorin/model/agent/AgentFolderFiles.h"
#include "core/agent/AgentFailure.h"
#include "core/base/Hashing.h"
#include "core/evidence/EvidenceHTML.h"
#include "core/evidence/ValidationEvidence.h"
#include "core/json/JsonText.h"

#include <exception>

namespace pelorin::AgentExportFiles {

namespace {

SharedBytes textBytes(const std::string& text) {
    const ByteView view = byteView(text);
    return SharedBytes(Bytes(view.begin(), view.end()));
}

} // namespace

std::vector<AgentExportFile> make(const std::string& base, const SharedBytes& output,
                                  const ValidationEvidence& evidence) {
    // The JSON first: when it cannot be written, no file is made at all.
    SharedBytes report = textBytes(json::encodeReport(evidence.forExport(std::nullopt)));
    return {{base + ".pdf", output},
            {base + ".html", textBytes(EvidenceHTML::render(evidence, std::nullopt))},
            {base + ".json", std::move(report)}};
}

std::vector<std::string> write(AgentFolderFiles& files, int folder,
                               const std::vector<AgentExportFile>& exported) {
    std::vector<std::string> written;
    try {
        for (const AgentExportFile& file : exported) {
            try {
                files.createNew(folder, file.name, file.bytes.view());
            } catch (const AgentFailure& failure) {
                // An incomplete file was made and is removed with the others; one that could
                // not be created is not this export's to remove.
                if (failure.code != "export_not_created")
                    written.push_back(file.name);
                throw;
            }
            written.push_back(file.name);
            const Bytes readBack = files.readBack(folder, file.name, file.bytes.view().size());
            if (sha256(readBack) != sha256(file.bytes.view()))
                throw AgentFailure("export_failed", "The exported bytes could not be verified.");
        }
    } catch (...) {
        for (const std::string& name : written) {
            try {
                files.remove(folder, name);
            } catch (const std::exception&) {
                // The export fails with its own failure; what could not be removed stays.
            }
        }
        throw;
    }
    return written;
}

} // namespace pelorin::AgentExportFiles
