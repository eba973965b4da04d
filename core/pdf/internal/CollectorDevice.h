#pragma once

#include "core/pdf/ContentCollector.h"
#include "core/pdf/internal/ContentRecorder.h"
#include "core/pdf/internal/PageStreams.h"

#include <OutputDev.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <vector>

namespace pelorin {

// Poppler output device that records a page in one pass and paints nothing. It follows the
// markers of the page's marked streams to know the operator behind each callback, and keeps
// its own marked-content stack, colour-setting state and form nesting. The group of a soft mask
// (ISO 32000-1, 11.6.5.2) only shapes what other content paints: it is interpreted with its
// streams readied, so that its forms count against the page's budget, but nothing it draws is
// recorded, and a form in it that cannot be readied leaves nothing without operator ids.
class CollectorDevice : public OutputDev {
public:
    CollectorDevice(PageContent& content, const ContentLimits& limits, PageStreams& streams,
                    const std::string& markerPrefix);

    // For Gfx's abort check: true once the page has used up its operator budget.
    static bool budgetSpent(void* device);

    bool upsideDown() override { return false; }
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return false; }
    bool needNonText() override { return true; }
    bool useTilingPatternFill() override { return true; }
    bool useShadedFills(int) override { return true; }

    void startPage(int pageNumber, GfxState* state, XRef* xref) override;
    void saveState(GfxState* state) override;
    void restoreState(GfxState* state) override;
    void updateFillColor(GfxState* state) override;
    void updateStrokeColor(GfxState* state) override;

    void markPoint(const char* name) override;
    void markPoint(const char* name, Dict* properties) override;
    void beginForm(Ref id) override;
    void endForm(Ref id) override;
    void beginTransparencyGroup(GfxState* state, const double* bbox,
                                GfxColorSpace* blendingColorSpace, bool isolated, bool knockout,
                                bool forSoftMask) override;
    void endTransparencyGroup(GfxState* state) override;

    void beginStringOp(GfxState* state) override;
    void beginString(GfxState* state, const GooString* s) override;
    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX,
                  double originY, CharCode code, int codeBytes, const Unicode* unicode,
                  int unicodeLength) override;

    void stroke(GfxState* state) override;
    void fill(GfxState* state) override;
    void eoFill(GfxState* state) override;
    bool tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* catalog, GfxTilingPattern* pattern,
                           const double* matrix, int x0, int y0, int x1, int y1, double xStep,
                           double yStep) override;
    bool functionShadedFill(GfxState* state, GfxFunctionShading* shading) override;
    bool axialShadedFill(GfxState* state, GfxAxialShading* shading, double tMin,
                         double tMax) override;
    bool radialShadedFill(GfxState* state, GfxRadialShading* shading, double sMin,
                          double sMax) override;
    bool gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading* shading) override;
    bool patchMeshShadedFill(GfxState* state, GfxPatchMeshShading* shading) override;

    void drawImageMask(GfxState* state, Object* ref, Stream* stream, int width, int height,
                       bool invert, bool interpolate, bool inlineImage) override;
    void drawImage(GfxState* state, Object* ref, Stream* stream, int width, int height,
                   GfxImageColorMap* colorMap, bool interpolate, const int* maskColors,
                   bool inlineImage) override;

private:
    // What the device restores when a form XObject ends.
    struct Frame {
        const TrackedOperator* op;
        OperatorContext context;
        std::size_t slot;
        std::size_t markedDepth;
        std::size_t markedOverflow;
    };
    struct Setters {
        int fill = -1;
        int stroke = -1;
    };

    bool parseMarker(const char* name, std::size_t& slot, std::size_t& entry) const;
    void enterOperator(const MarkedStream& stream, std::size_t slot, std::size_t entry);
    void prepareDrawn(const TrackedOperator& op, std::size_t slot);
    void enterUnindexed(OperatorRef stream);
    bool follows(std::initializer_list<OperatorKind> kinds) const;
    bool following(OperatorKind kind) const;
    void pushMarked();
    void popMarked();
    void colorUpdated(GfxState* state, bool stroke);
    void paintArea(GfxState* state, bool shading);
    void spend(std::size_t operators, std::size_t formDraws);
    OperatorContext context() const;
    CharCode shownCode(CharCode decoded, int codeBytes);

    PageContent& content_;
    const ContentLimits& limits_;
    PageStreams& streams_;
    std::string markerPrefix_;
    ContentRecorder recorder_;
    // The string the text operator shows and how far its glyphs have read it: Poppler hands a
    // composite font's glyphs over with their CIDs, the codes are the string's bytes.
    std::string shown_;
    std::size_t shownAt_ = 0;

    const TrackedOperator* op_ = nullptr; // the followed operator being executed, if known
    OperatorContext context_;             // its context, without the parts kept below
    std::size_t slot_ = 0;                // stream slot of `op_`
    std::vector<Frame> frames_;
    std::vector<bool> groups_; // open transparency groups, innermost last: true for a soft mask
    std::size_t masks_ = 0;    // open soft-mask groups, whose content paints nothing on the page
    std::vector<int> marked_;  // open marked-content entries, innermost last
    std::size_t markedOverflow_ = 0; // open sequences beyond the depth limit
    Setters setters_;
    std::vector<Setters> savedSetters_;
    int pendingSetting_ = -1; // the colour setting of the current operator, until applied
    std::size_t operatorsSpent_ = 0;
    std::size_t formDraws_ = 0;
    bool budgetSpent_ = false;
    std::unordered_set<int> unindexed_;
};

} // namespace pelorin
