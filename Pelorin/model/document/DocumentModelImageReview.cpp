#include "Pelorin/model/document/DocumentModel.h"

#include "core/recognition/LocalImageAnalysis.h"

namespace pelorin {

ImageReviewServices DocumentModel::imageReview() const {
    const EngineService& engine = services_.engine;
    return ImageReviewServices{[&engine](ByteView pdf, CancellationFlag& cancellation) {
                                   return engine.reviewRegions(pdf, cancellation);
                               },
                               [](ByteView pdf, const std::vector<ImageRegion>& regions,
                                  bool classify, const std::function<void()>& check) {
                                   return LocalImageAnalysis::analyze(pdf, regions, classify, check,
                                                                      {});
                               },
                               languageModel, services_.executor};
}

} // namespace pelorin
