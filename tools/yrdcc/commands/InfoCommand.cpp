// info: what the driver says about a definition.

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <ogr_spatialref.h>

#include "driver/sref/YSpatialReference.h"
#include "driver/tables/YCsvAccess.h"
#include "facade/CCSpatialReference.h"
#include "tools/yrdcc/YExitCode.h"
#include "tools/yrdcc/commands/YArguments.h"
#include "tools/yrdcc/commands/YCommand.h"
#include "tools/yrdcc/commands/YDefinitionReader.h"
#include "tools/yrdcc/commands/YDriverSession.h"
#include "tools/yrdcc/commands/YJsonWriter.h"
#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

// exportToPcsKVT gets a bare pointer to the parameters and no length, so the array must have room
// for all the values it writes.
constexpr int kKvtParameters = 7;

// The projected code set as exportToPcsKVT fills it in; the members follow the order of its
// arguments.
struct ProjectedKvt {
    int geographic = 0, ellipsoid = 0, unit = 0, method = 0;
    std::array<double, kKvtParameters> parameters{};
};

struct GeographicKvt {
    int geographic = 0, ellipsoid = 0, angularUnit = 0;
};

// Everything info reports, gathered once.
struct SystemInfo {
    // The values are copies, so they outlive the driver object that Gather reads them from. An
    // empty string means that there is no value, and PrintText and PrintJson each show that in
    // their own way.
    std::string definition;
    std::string projection, datum, unit;
    int unitCode = -1;
    int coordType = 0;
    // The optionals are empty when the driver's call reported a failure, which keeps a missing
    // code apart from a code of 0.
    std::optional<int> referenceCode;
    std::optional<ProjectedKvt> projectedKvt;
    std::optional<GeographicKvt> geographicKvt;
    int oldProjection = -1;
    int oldDatum = 0;
    std::string wkt, proj4;
};

// Words for the driver's coordinate type, used by both the text and the JSON output. A value
// without a case of its own is shown as unexpected instead of failing.
const char* CoordTypeMeaning(int type) {
    switch (type) {
    case CCPlugIns::YSpatialReference::kCoordTypeNotSet:
        return "not set";
    case CCPlugIns::YSpatialReference::kCoordTypeNotGeoreferenced:
        return "not georeferenced";
    case CCPlugIns::YSpatialReference::kCoordTypeUnknown:
        return "unknown (empty definition)";
    case CCPlugIns::YSpatialReference::kCoordTypeGeoreferenced:
        return "georeferenced";
    default:
        return "unexpected";
    }
}

bool IsNoName(const std::string& name) {
    // EQUAL ignores case, so "Unknown" and "UNNAMED" count as no name too.
    return name.empty() || EQUAL(name.c_str(), "unknown") || EQUAL(name.c_str(), "unnamed");
}

// The driver's name, or where it has none (a definition without EPSG names: "unknown",
// "unnamed"), GDAL's name of the node, such as the projection method.
std::string NamedOr(const std::string& driverName, const OGRSpatialReference& gdal,
                    const char* node) {
    if (!IsNoName(driverName))
        return driverName;
    // GetAttrValue gives null when the definition has no such node, as with PROJECTION in a
    // geographic system. If GDAL has only a placeholder too, the driver's own answer is returned,
    // be it empty or "unknown".
    const char* gdalName = gdal.GetAttrValue(node);
    return gdalName != nullptr && !IsNoName(gdalName) ? gdalName : driverName;
}

// Fails with the driver's report when a resource table it read could not be read whole: an
// answer from part of a table may be wrong.
void RequireWholeTables() {
    const YString report = CCPlugIns::TakeTableReport();
    if (!report.IsEmpty())
        throw YToolError::Data(report.c_str());
}

// Reads the definition once and asks the driver for everything up front, so that RunInfo can check
// the resource tables before the first line is printed. singleLine affects only the WKT.
SystemInfo Gather(const std::string& definition, bool singleLine) {
    std::unique_ptr<CC::YSpatialReference> reference = YDefinitionReader::Read(definition);
    SystemInfo info;
    info.definition = definition;
    // This reference points into the object that reference owns and is valid only within this
    // function.
    const OGRSpatialReference& gdal = YDefinitionReader::DriverObject(*reference);
    info.projection = NamedOr(reference->GetProjectionName().c_str(), gdal, "PROJECTION");
    info.datum = NamedOr(reference->GetDatumName().c_str(), gdal, "DATUM");
    info.unit = reference->GetUnitName().c_str();
    info.unitCode = reference->GetUnitCode();
    info.coordType = reference->GetCoordType();
    // The calls with a code or KVT result return 0 on success. Their output variables are copied
    // into info only then, so values from a failed call are never shown.
    int code = 0;
    if (reference->GetRefSysCode(&code) == 0)
        info.referenceCode = code;
    ProjectedKvt pcs;
    if (reference->exportToPcsKVT(&pcs.geographic, &pcs.ellipsoid, &pcs.unit, &pcs.method,
                                  pcs.parameters.data()) == 0)
        info.projectedKvt = pcs;
    GeographicKvt gcs;
    if (reference->exportToGcsKVT(&gcs.geographic, &gcs.ellipsoid, &gcs.angularUnit) == 0)
        info.geographicKvt = gcs;
    CCPlugIns::YSpatialReference& driverObject = YDefinitionReader::DriverObject(*reference);
    info.oldProjection = driverObject.GetOldProjID();
    info.oldDatum = driverObject.GetOldDatumID();
    YString text;
    // Both exports are the driver's own WKT and differ only in layout; JSON output gets the same
    // text as the summary.
    if (singleLine)
        reference->exportToWkt(text);
    else
        reference->exportToPrettyWkt(text, 0);
    info.wkt = text.c_str();
    YString proj4;
    reference->exportToProj4(proj4);
    info.proj4 = proj4.c_str();
    return info;
}

// For the text output only; JSON writes null for an empty value.
std::string OrNone(const std::string& text) { return text.empty() ? "(none)" : text; }

std::string ParameterList(const ProjectedKvt& kvt) {
    std::string out;
    // The values are separated by single blanks, with none before the first, for which out is
    // still empty.
    for (double p : kvt.parameters) {
        if (!out.empty())
            out += ' ';
        out += YNumbers::Shortest(p);
    }
    return out;
}

// Writes the summary for people to read. Each line is printed whether or not there is a value,
// with (none) for a missing one, so the layout stays the same for every definition.
void PrintText(const SystemInfo& info) {
    std::printf("Definition:        %s\n", YOutput::Field(info.definition).c_str());
    std::printf("Projection:        %s\n", YOutput::Field(OrNone(info.projection)).c_str());
    std::printf("Datum:             %s\n", YOutput::Field(OrNone(info.datum)).c_str());
    std::printf("Unit:              %s (code %d)\n", YOutput::Field(OrNone(info.unit)).c_str(),
                info.unitCode);
    std::printf("Coordinate type:   %d (%s)\n", info.coordType, CoordTypeMeaning(info.coordType));
    if (info.referenceCode)
        std::printf("Reference system:  %d\n", *info.referenceCode);
    else
        std::printf("Reference system:  (none)\n");
    if (info.projectedKvt) {
        const ProjectedKvt& k = *info.projectedKvt;
        std::printf(
            "KVT projected:     geographic %d, ellipsoid %d, unit %d, method %d, "
            "parameters %s\n",
            k.geographic, k.ellipsoid, k.unit, k.method, ParameterList(k).c_str());
    } else {
        std::printf("KVT projected:     (none)\n");
    }
    if (info.geographicKvt) {
        const GeographicKvt& k = *info.geographicKvt;
        std::printf("KVT geographic:    geographic %d, ellipsoid %d, angular unit %d\n",
                    k.geographic, k.ellipsoid, k.angularUnit);
    } else {
        std::printf("KVT geographic:    (none)\n");
    }
    std::printf("Old KVT codes:     projection %d, datum %d\n", info.oldProjection, info.oldDatum);
    // WKT and PROJ.4 go through Shown and not Field like the values above, as pretty WKT spans
    // several lines.
    std::printf("\nWKT:\n%s\n\nPROJ.4:\n%s\n", YOutput::Shown(OrNone(info.wkt)).c_str(),
                YOutput::Shown(OrNone(info.proj4)).c_str());
}

// Writes the key in any case, with null for an empty value, so that a reader of the JSON can rely
// on the key being there.
void StringOrNull(YJsonWriter& json, const char* key, const std::string& value) {
    json.Key(key);
    if (value.empty())
        json.Null();
    else
        json.String(value);
}

// Builds the whole object in memory and prints it in one go. Each Key call must be followed by
// exactly one value, object or array; that is why every branch for a missing value writes Null.
// The set of top-level keys is therefore the same for every definition.
void PrintJson(const SystemInfo& info) {
    YJsonWriter json;
    json.BeginObject();
    json.Key("definition");
    json.String(info.definition);
    StringOrNull(json, "projection", info.projection);
    StringOrNull(json, "datum", info.datum);
    json.Key("unit");
    json.BeginObject();
    StringOrNull(json, "name", info.unit);
    json.Key("code");
    json.Integer(info.unitCode);
    json.EndObject();
    json.Key("coordinate_type");
    json.BeginObject();
    json.Key("code");
    json.Integer(info.coordType);
    json.Key("meaning");
    json.String(CoordTypeMeaning(info.coordType));
    json.EndObject();
    json.Key("reference_system_code");
    if (info.referenceCode)
        json.Integer(*info.referenceCode);
    else
        json.Null();
    json.Key("kvt_projected");
    // A missing code set is null as a whole, not an object with zeros that could be taken for real
    // codes.
    if (info.projectedKvt) {
        const ProjectedKvt& k = *info.projectedKvt;
        json.BeginObject();
        json.Key("geographic");
        json.Integer(k.geographic);
        json.Key("ellipsoid");
        json.Integer(k.ellipsoid);
        json.Key("unit");
        json.Integer(k.unit);
        json.Key("method");
        json.Integer(k.method);
        json.Key("parameters");
        json.BeginArray();
        for (double p : k.parameters)
            json.Number(p);
        json.EndArray();
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("kvt_geographic");
    if (info.geographicKvt) {
        const GeographicKvt& k = *info.geographicKvt;
        json.BeginObject();
        json.Key("geographic");
        json.Integer(k.geographic);
        json.Key("ellipsoid");
        json.Integer(k.ellipsoid);
        json.Key("angular_unit");
        json.Integer(k.angularUnit);
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("old_kvt");
    json.BeginObject();
    json.Key("projection");
    json.Integer(info.oldProjection);
    json.Key("datum");
    json.Integer(info.oldDatum);
    json.EndObject();
    StringOrNull(json, "wkt", info.wkt);
    StringOrNull(json, "proj4", info.proj4);
    json.EndObject();
    std::printf("%s\n", json.Text().c_str());
}

// ---- --format: the definition as other tools read it -----------------------------------------

// Takes GDAL's text, freeing it the way GDAL allocated it.
std::string TakeGdalText(char* text) {
    // The text is copied before it is freed. Null, which GDAL leaves when it wrote nothing,
    // becomes an empty string, and CPLFree accepts null.
    std::string out = text != nullptr ? text : "";
    CPLFree(text);
    return out;
}

// Asks GDAL for the WKT variant that format names, such as FORMAT=WKT2_2019. An empty result
// stands for failure, and PrintExport turns it into an error.
std::string GdalWkt(const OGRSpatialReference& gdal, const char* format, bool singleLine) {
    // GDAL takes its options as a list of KEY=VALUE strings that has to end with a null pointer.
    const char* const options[] = {format, singleLine ? "MULTILINE=NO" : "MULTILINE=YES", nullptr};
    char* text = nullptr;
    const OGRErr code = gdal.exportToWkt(&text, options);
    // The text is taken over, and so freed, before the code is looked at, because GDAL may have
    // allocated it even when the export failed.
    std::string out = TakeGdalText(text);
    return code == OGRERR_NONE ? out : std::string();
}

// The same for PROJJSON, which needs no FORMAT option; failure again gives an empty string.
std::string GdalProjJson(const OGRSpatialReference& gdal, bool singleLine) {
    const char* const options[] = {singleLine ? "MULTILINE=NO" : "MULTILINE=YES", nullptr};
    char* text = nullptr;
    const OGRErr code = gdal.exportToPROJJSON(&text, options);
    std::string out = TakeGdalText(text);
    return code == OGRERR_NONE ? out : std::string();
}

// One value of --format. what stays empty for summary and json, as these never reach the message
// that uses it.
struct OutputFormat {
    const char* name;
    const char* what;  // for the message when a definition has no such form
};

// The order here is the order in the error message. A new exchange format also needs a branch in
// Export, where a name without one ends up as PROJJSON.
constexpr OutputFormat kFormats[] = {
    {"summary", ""},      {"wkt1", "WKT 1"},        {"wkt2", "WKT 2 (2019)"},
    {"esri", "ESRI WKT"}, {"proj4", "PROJ.4 text"}, {"projjson", "PROJJSON"},
    {"json", ""},
};

// Joins the names for the message: summary|wkt1|wkt2|esri|proj4|projjson|json.
std::string FormatNames() {
    std::string names;
    for (const OutputFormat& format : kFormats)
        names += (names.empty() ? "" : "|") + std::string(format.name);
    return names;
}

// Finds the format by its exact name, case included. The reference leads into the constant table,
// so it stays valid for as long as the program runs.
const OutputFormat& RequireFormat(const std::string& name) {
    for (const OutputFormat& format : kFormats)
        if (name == format.name)
            return format;
    throw YToolError::Usage("--format " + name + " is not a format; give " + FormatNames());
}

// The definition in one of the exchange formats; wkt1 and proj4 are the driver's own exports,
// the others GDAL's.
std::string Export(CC::YSpatialReference& reference, const std::string& format, bool singleLine) {
    const OGRSpatialReference& gdal = YDefinitionReader::DriverObject(reference);
    // Drops an error that GDAL may have left while the definition was read, so that the reason
    // PrintExport takes afterwards belongs to this export.
    YDriverSession::TakeGdalError();
    YString text;
    if (format == "wkt1") {
        if (singleLine)
            reference.exportToWkt(text);
        else
            reference.exportToPrettyWkt(text, 0);
        return text.c_str();
    }
    if (format == "proj4") {
        reference.exportToProj4(text);
        return text.c_str();
    }
    if (format == "wkt2")
        return GdalWkt(gdal, "FORMAT=WKT2_2019", singleLine);
    if (format == "esri")
        return GdalWkt(gdal, "FORMAT=WKT1_ESRI", singleLine);
    // Only projjson is left here: RunInfo handles summary and json itself, and RequireFormat has
    // refused unknown names.
    return GdalProjJson(gdal, singleLine);
}

void PrintExport(const std::string& definition, const OutputFormat& format, bool singleLine) {
    std::unique_ptr<CC::YSpatialReference> reference =
        YDefinitionReader::ReadGeoreferenced(definition);
    const std::string text = Export(*reference, format.name, singleLine);
    // An empty text is the one sign of failure that all the exports share. GDAL's reason is added
    // in brackets when there is one.
    if (text.empty()) {
        const std::string reason = YDriverSession::TakeGdalError();
        throw YToolError::Data("the definition " + YDefinitionReader::Quote(definition) +
                               " has no " + format.what + " form" +
                               (reason.empty() ? std::string() : " (" + reason + ")") +
                               "; try another --format");
    }
    // Checked after the export, which may read tables itself, and before printing, so that
    // standard output gets either the complete answer or nothing.
    RequireWholeTables();
    std::printf("%s\n", YOutput::Shown(text).c_str());
}

// ---- --identify: the systems of PROJ's database the definition matches ---------------------

struct Match {
    // Both strings are copies, since the GDAL objects they come from are freed before the matches
    // are returned.
    std::string code;  // AUTHORITY:CODE
    std::string name;
    int confidence = 0;
};

// Lists the systems GDAL finds for the definition, in the order GDAL gives them. The array of
// systems and the array of confidences run in parallel: found[i] belongs to confidences[i].
std::vector<Match> FindMatches(const OGRSpatialReference& gdal) {
    int count = 0;
    int* confidences = nullptr;
    OGRSpatialReferenceH* found = gdal.FindMatches(nullptr, &count, &confidences);
    std::vector<Match> matches;
    for (int i = 0; i < count; ++i) {
        // FromHandle only converts the handle, so the object still belongs to the array and must
        // not be freed on its own.
        const OGRSpatialReference* match = OGRSpatialReference::FromHandle(found[i]);
        // Null asks for the authority of the system as a whole and not of a node within it. A
        // match without authority or code is skipped, as it could not be written as
        // AUTHORITY:CODE.
        const char* authority = match->GetAuthorityName(nullptr);
        const char* code = match->GetAuthorityCode(nullptr);
        if (authority == nullptr || code == nullptr)
            continue;
        const char* name = match->GetName();
        matches.push_back(
            {std::string(authority) + ":" + code, name != nullptr ? name : "", confidences[i]});
    }
    // GDAL hands both arrays to the caller. The first needs OSRFreeSRSArray, which releases the
    // systems along with the array; the second is plain memory for CPLFree.
    OSRFreeSRSArray(found);
    CPLFree(confidences);
    return matches;
}

void PrintMatches(const std::string& definition, bool json) {
    std::unique_ptr<CC::YSpatialReference> reference =
        YDefinitionReader::ReadGeoreferenced(definition);
    const std::vector<Match> matches = FindMatches(YDefinitionReader::DriverObject(*reference));
    // No match is an error in both output forms, so --json gives no empty array in this case.
    if (matches.empty())
        throw YToolError::Data("no system of PROJ's database matches " +
                               YDefinitionReader::Quote(definition));
    RequireWholeTables();
    // Plain output has one line per match, with code, confidence and name separated by tabs; JSON
    // output is an array with one object per match.
    if (!json) {
        YOutput out;
        for (const Match& m : matches)
            out.Append(YOutput::Field(m.code) + "\t" + std::to_string(m.confidence) + "\t" +
                       YOutput::Field(m.name) + "\n");
        out.Flush();
        return;
    }
    YJsonWriter writer;
    writer.BeginArray();
    for (const Match& m : matches) {
        writer.BeginObject();
        writer.Key("code");
        writer.String(m.code);
        writer.Key("name");
        writer.String(m.name);
        writer.Key("confidence");
        writer.Integer(m.confidence);
        writer.EndObject();
    }
    writer.EndArray();
    std::printf("%s\n", writer.Text().c_str());
}

const std::vector<YOptionSpec> kInfoOptions = {
    {"json", 0}, {"format", 1}, {"identify", 0}, {"single-line", 0}};

// Settles the options first, then takes one of three ways: the matches, the summary as text or
// JSON, or a single export. Each way checks the resource tables before it prints.
int RunInfo(const std::vector<std::string>& words) {
    const YArguments args(words, kInfoOptions);
    args.RequirePositionals(
        1, 1, "yrdcc info [--format FORMAT | --json] [--single-line] [--identify] DEFINITION");
    args.RequireNotBoth("json", "format");
    // --json is turned into the format name json, and without either option the format is summary,
    // so the code below looks only at the name.
    const OutputFormat& format =
        RequireFormat(args.Has("json") ? "json" : args.Value("format", "summary"));
    const std::string& definition = args.Positionals()[0];
    const std::string name = format.name;
    // The result is dropped on purpose: a report left from earlier reads would otherwise be blamed
    // on this definition.
    CCPlugIns::TakeTableReport();
    if (args.Has("identify")) {
        // The two names let through are the default and JSON; with any other format the matches
        // would have no form to be written in.
        if (name != "summary" && name != "json")
            throw YToolError::Usage("--identify writes lines or JSON; give --json or no --format");
        PrintMatches(definition, name == "json");
    } else if (name == "summary" || name == "json") {
        const SystemInfo info = Gather(definition, args.Has("single-line"));
        // Gather has read all it needs by now, so an incomplete table is reported before anything
        // is printed.
        RequireWholeTables();
        if (name == "json")
            PrintJson(info);
        else
            PrintText(info);
    } else {
        PrintExport(definition, format, args.Has("single-line"));
    }
    return kExitSuccess;
}

}  // namespace

// The format names and the default in this text are written by hand and have to be kept in step
// with kFormats and RunInfo.
const YCommand kInfoCommand = {
    "info", "describe a coordinate system",
    "usage: yrdcc info [--format FORMAT | --json] [--single-line] DEFINITION\n"
    "       yrdcc info --identify [--json] DEFINITION\n"
    "\n"
    "Describes a coordinate system: its projection, datum and unit names with the unit's\n"
    "code, the coordinate type, the reference-system code, the KVT code sets (projected and\n"
    "geographic), the old KVT projection and datum codes, pretty WKT and PROJ.4. Where the\n"
    "driver has no name for the projection or datum (\"unknown\"), GDAL's name is shown.\n"
    "\n"
    "DEFINITION is one of\n"
    "  EPSG:n                                 an EPSG code (the driver's tables, then PROJ)\n"
    "  AUTHORITY:CODE                         a system of PROJ's database: ESRI:102100,\n"
    "                                         IGNF:LAMB93, OGC:CRS84\n"
    "  urn:ogc:def:crs:EPSG::32633            an OGC URN, or an OGC CRS URL such as\n"
    "                                         http://www.opengis.net/def/crs/EPSG/0/4326\n"
    "                                         (read as it stands; nothing is fetched)\n"
    "  kvt:PROJECTION,DATUM,ZONE,HEMISPHERE,UNIT  the old KVT codes (hemisphere 1 north)\n"
    "  +proj=...                              PROJ.4 text (quote it)\n"
    "  PROJCS[...], GEOGCRS[...], ...         WKT 1 or 2; ESRI WKT is recognised by its D_\n"
    "                                         datum names, or forced with esri:\n"
    "  {\"type\": ...}                         PROJJSON\n"
    "  catalogue:PATH                         an entry of the user's catalogue\n"
    "                                         (catalogue:PCS:My UTM)\n"
    "  EPSG:H+V                               the compound system of a horizontal and a\n"
    "                                         vertical system (EPSG:4326+5773)\n"
    "  NAME                                   a system's name in PROJ's database (as\n"
    "                                         'yrdcc search' lists them): the system of\n"
    "                                         that name, or the only one whose name holds\n"
    "                                         it (\"British National Grid\")\n"
    "  FILE or @FILE                          a file holding one of these\n"
    "  WGS84, NAD27, ...                      the other names GDAL knows\n"
    "\n"
    "  --format FORMAT  summary (the default), wkt1, wkt2, esri, proj4, projjson: the\n"
    "                   definition alone, as other tools read it; json: the summary as one\n"
    "                   JSON object (absent values are null)\n"
    "  --json           the same as --format json\n"
    "  --single-line    WKT and PROJJSON on one line, as projinfo --single-line writes them\n"
    "  --identify       the systems of PROJ's database the definition matches, best first:\n"
    "                   AUTHORITY:CODE, GDAL's confidence (0 to 100) and the name,\n"
    "                   tab-separated (as gdalsrsinfo -e)\n"
    "\n"
    "example: yrdcc info EPSG:32633\n"
    "         yrdcc info --format wkt2 urn:ogc:def:crs:EPSG::32633\n"
    "         yrdcc info --identify \"+proj=utm +zone=33 +datum=WGS84\"\n",
    RunInfo, &kInfoOptions};

}  // namespace yrdcc
