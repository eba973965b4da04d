#pragma once

#include "core/pdf/PageContent.h"
#include "core/pdf/internal/ContentTables.h"
#include "core/pdf/internal/PageGeometry.h"

#include <CharTypes.h>

#include <cstddef>
#include <cstdint>

class GfxState;
class Object;

namespace pelorin {

struct TrackedOperator;

// Where the interpreter is when it reports something: the operator, and the state that the
// collector follows itself.
struct OperatorContext {
    OperatorRef op;
    OperatorRef pageOperator;
    OperatorRef textObject;
    int markedContent = -1;
    int fillSetting = -1;
    int strokeSetting = -1;
    std::uint64_t execution = 0; // counts executions of followed operators
    bool indexed = false;        // `op` has an index
};

// Turns what the interpreter reports into the records of a PageContent, with boxes in the
// page's default user space. Each list holds at most `maxRecords` items; past that the content
// is marked truncated.
class ContentRecorder {
public:
    ContentRecorder(PageContent& content, std::size_t maxRecords)
        : content_(content), tables_(content, maxRecords), maxRecords_(maxRecords) {}

    // The page's base transformation (default user space to device space).
    void setBaseTransform(const double* ctm) { deviceToPage_ = Affine::of(ctm).inverted(); }

    // A text-showing operator begins: the next glyph opens a new run.
    void beginRun() { runOpen_ = false; }

    void glyph(GfxState* state, const OperatorContext& context, double x, double y, double dx,
               double dy, CharCode code, int codeBytes, const Unicode* unicode, int unicodeLength);

    struct Paint {
        bool fill = false;
        bool stroke = false;
        bool evenOdd = false;
    };
    void path(GfxState* state, const OperatorContext& context, Paint paint);

    // Paint from `sh` or from a pattern, which covers the current clipping area.
    void paintedArea(GfxState* state, const OperatorContext& context, bool shading, bool stroke);

    void image(GfxState* state, const OperatorContext& context, Object* ref, int width, int height,
               bool stencilMask, bool inlineImage);

    // Records one execution of a colour operator; its index, or -1 when the list is full.
    int colorSetting(const TrackedOperator& op, const OperatorContext& context);

    // The interpreter applied colour setting `index`: its colour is the state's current one.
    void resolveColorSetting(int index, GfxState* state);

private:
    bool hasRoom(std::size_t size);
    bool openRun(GfxState* state, const OperatorContext& context);
    Affine userToPage(GfxState* state) const;
    // The clipping path's bounding box in default user space.
    PageRect clipBox(GfxState* state) const;
    PathPainting* pathOfThisExecution(const OperatorContext& context);
    void paintColors(PathPainting& painting, GfxState* state, const OperatorContext& context,
                     bool pattern);

    PageContent& content_;
    ContentTables tables_;
    std::size_t maxRecords_;
    Affine deviceToPage_;
    bool runOpen_ = false;
    std::uint64_t lastPathExecution_ = 0;
};

} // namespace pelorin
