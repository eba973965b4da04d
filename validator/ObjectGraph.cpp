/*
 * Walks the object graph of a PDF depth first from the trailer and sorts what it meets into the
 * lists of an ObjectGraph. Walker::visit drives the recursion: arrays go to noteColourSpace,
 * dictionaries and streams to classify, and then their children are visited. The key under which a
 * value was reached travels with it, because some kinds of object are recognised by that key. The
 * visit count and the set of seen objects are shared by the whole walk, so a Walker serves one
 * walk.
 */
#include "validator/ObjectGraph.h"

#include "validator/PdfObjects.h"

#include <set>
#include <string_view>

namespace pelorin::validator {

namespace {

// The keys whose string values are text meant for people to read.
constexpr std::string_view readableKeys =
    "|/Title|/Author|/Subject|/Keywords|/Creator|/Producer|/Lang|/Contents|/T|/TU|/TM|/E|/Alt|"
    "/ActualText|/Desc|/UF|/CA|/RC|/AC|/Name|";

bool isReadableKey(const std::string& key) {
    // The bars make this a whole-key match: "/T" is found as "|/T|", while "/Tit" is not found
    // although "/Title" begins with it.
    return readableKeys.find("|" + key + "|") != std::string_view::npos;
}

class Walker {
public:
    explicit Walker(ObjectGraph& graph) : graph_(graph) {}

    void visit(QPDFObjectHandle object, const std::string& key, int depth) {
        // Depth 100 is still visited and 101 is not, which bounds the recursion. This test comes
        // before the insertion below, so an object refused here is not marked as seen and a
        // shorter path can still reach it.
        if (depth > ObjectGraph::maximumDepth || visits_ >= ObjectGraph::maximumVisits) {
            return;
        }
        // Marking an object before its children are visited ends cycles, such as a /Parent that
        // leads back up. Direct objects have no number of their own and are not tracked.
        if (object.isIndirect() && !seen_.insert(object.getObjGen()).second) {
            return;
        }
        ++visits_;
        if (object.isArray()) {
            noteColourSpace(object);
            for (QPDFObjectHandle& item : object.getArrayAsVector()) {
                // /Next may hold an array of actions, so its items keep the key that classify
                // tests; items of other arrays get an empty key.
                visit(item, key == "/Next" ? key : std::string(), depth + 1);
            }
            return;
        }
        // The stream handle stays in object, so the lists and contexts refer to the stream and not
        // to its dictionary.
        QPDFObjectHandle dictionary = object.isStream() ? object.getDict() : object;
        if (!dictionary.isDictionary()) {
            return;
        }
        classify(object, dictionary, key);
        for (auto& [childKey, child] : dictionary.getDictAsMap()) {
            // A signature's Contents holds the signature bytes, not text.
            if (child.isString() && isReadableKey(childKey) &&
                !(childKey == "/Contents" && PdfObjects::has(dictionary, "/ByteRange"))) {
                graph_.readableTexts.push_back({child, context(object, "CosTextString")});
            }
            if (key == "/AA") {
                // The keys inside /AA name trigger events, so each value is passed on as if it
                // stood under /A.
                visit(child, "/A", depth + 1);
            } else {
                visit(child, childKey, depth + 1);
            }
        }
    }

private:
    // [/ICCBased stream] (an ICC-based colour space and its profile), [/DeviceN names ...] and
    // [/Separation name alternate tint].
    void noteColourSpace(QPDFObjectHandle array) {
        std::optional<std::string> family =
            array.getArrayNItems() >= 2 ? PdfObjects::name(array.getArrayItem(0)) : std::nullopt;
        if (family == "ICCBased" && array.getArrayItem(1).isStream()) {
            QPDFObjectHandle profile = array.getArrayItem(1);
            graph_.iccProfiles.push_back({profile, context(profile, "ICCInputProfile")});
        } else if (family == "DeviceN" && array.getArrayItem(1).isArray()) {
            graph_.deviceNSpaces.push_back({array, context(array, "PDDeviceN")});
        } else if (family == "Separation" && array.getArrayNItems() >= 4) {
            graph_.separationSpaces.push_back({array, context(array, "PDSeparation")});
        }
    }

    // The tests are independent: a metadata stream enters both streams and metadataStreams.
    void classify(QPDFObjectHandle object, QPDFObjectHandle dictionary, const std::string& key) {
        if (key == "/A" || key == "/OpenAction" || key == "/Next") {
            if (PdfObjects::has(dictionary, "/S")) {
                graph_.actions.push_back({object, context(object, "PDAction")});
            }
        }
        if (PdfObjects::has(dictionary, "/EF")) {
            graph_.embeddedFileSpecifications.push_back(
                {object, context(object, "CosFileSpecification")});
        }
        if (object.isStream()) {
            graph_.streams.push_back({object, context(object, "CosStream")});
            if (PdfObjects::nameAt(dictionary, "/Type") == "Metadata") {
                graph_.metadataStreams.push_back({object, context(object, "XMPPackage")});
            }
        }
        if (QPDFObjectHandle files = PdfObjects::get(dictionary, "/AF"); files.isArray()) {
            for (QPDFObjectHandle& file : files.getArrayAsVector()) {
                graph_.associatedFiles.push_back(file);
            }
        }
        if (PdfObjects::nameAt(dictionary, "/S") == "MCD") {
            graph_.mediaClips.push_back({object, context(object, "PDMediaClip")});
        }
        if (key == "/ExtGState") {
            // The keys here are resource names, so the states are recorded from their parent.
            for (auto& [name, state] : dictionary.getDictAsMap()) {
                if (state.isDictionary()) {
                    graph_.extGStates.push_back({state, context(state, "PDExtGState")});
                }
            }
        }
        if (QPDFObjectHandle group = PdfObjects::get(dictionary, "/Group"); group.isDictionary()) {
            graph_.groups.push_back({group, context(group, "PDGroup")});
        }
        if (object.isStream() && PdfObjects::nameAt(dictionary, "/Subtype") == "Form" &&
            PdfObjects::has(dictionary, "/Ref")) {
            graph_.referenceXObjects.push_back({object, context(object, "PDFormXObject")});
        }
    }

    static std::string context(QPDFObjectHandle object, std::string_view type) {
        return "root/document[0]/object" + PdfObjects::label(object, type);
    }

    ObjectGraph& graph_;
    std::set<QPDFObjGen> seen_;
    std::size_t visits_ = 0;
};

} // namespace

ObjectGraph ObjectGraph::walk(QPDF& document) {
    ObjectGraph graph;
    // The empty key keeps the trailer out of the cases chosen by key.
    Walker(graph).visit(document.getTrailer(), std::string(), 0);
    return graph;
}

} // namespace pelorin::validator
