#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <string>
#include <vector>

namespace pelorin::validator {

// An object found while walking the document and the report context that names it.
struct FoundObject {
    QPDFObjectHandle object;
    std::string context;
};

// The objects that several rules look for wherever they sit in the file, found by one walk
// from the trailer over every reachable object (each indirect object once, direct nesting
// capped), without decoding any stream.
struct ObjectGraph {
    static constexpr int maximumDepth = 100;
    static constexpr std::size_t maximumVisits = 5'000'000;

    std::vector<FoundObject> embeddedFileSpecifications; // file specifications with /EF
    std::vector<QPDFObjectHandle> associatedFiles;       // the items of every /AF array
    std::vector<FoundObject> mediaClips;                 // media clip data (/S /MCD)
    std::vector<FoundObject> referenceXObjects;          // form XObjects with /Ref
    std::vector<FoundObject> actions;                    // values of /A, /OpenAction, /Next, /AA
    std::vector<FoundObject> metadataStreams;            // streams of /Type /Metadata
    std::vector<FoundObject> streams;                    // every stream
    std::vector<FoundObject> iccProfiles;      // the profile streams of ICCBased colour spaces
    std::vector<FoundObject> deviceNSpaces;    // DeviceN colour space arrays
    std::vector<FoundObject> separationSpaces; // Separation colour space arrays
    std::vector<FoundObject> extGStates; // the graphics state parameter dictionaries of resources
    std::vector<FoundObject> groups;     // group attributes (/Group) of pages and form XObjects
    // Strings of the entries that hold human-readable text (ISO 32000-2, 7.9.2.2): titles,
    // descriptions, languages, alternate texts, field and element names; the context names the
    // dictionary that holds one.
    std::vector<FoundObject> readableTexts;

    static ObjectGraph walk(QPDF& document);
};

} // namespace pelorin::validator
