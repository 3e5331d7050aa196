// info: what the driver says about a definition.

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "driver/sref/YSpatialReference.h"
#include "facade/CCSpatialReference.h"
#include "tools/yrdcc/YExitCode.h"
#include "tools/yrdcc/commands/YArguments.h"
#include "tools/yrdcc/commands/YCommand.h"
#include "tools/yrdcc/commands/YDefinitionReader.h"
#include "tools/yrdcc/commands/YJsonWriter.h"
#include "tools/yrdcc/commands/YNumbers.h"

namespace yrdcc {

namespace {

constexpr int kKvtParameters = 7;

struct ProjectedKvt {
    int geographic = 0, ellipsoid = 0, unit = 0, method = 0;
    std::array<double, kKvtParameters> parameters{};
};

struct GeographicKvt {
    int geographic = 0, ellipsoid = 0, angularUnit = 0;
};

// Everything info reports, gathered once.
struct SystemInfo {
    std::string definition;
    std::string projection, datum, unit;
    int unitCode = -1;
    int coordType = 0;
    std::optional<int> referenceCode;
    std::optional<ProjectedKvt> projectedKvt;
    std::optional<GeographicKvt> geographicKvt;
    int oldProjection = -1;
    int oldDatum = 0;
    std::string wkt, proj4;
};

const char* CoordTypeMeaning(int type) {
    switch (type) {
    case CCPlugIns::YSpatialReference::kCoordTypeNotSet: return "not set";
    case CCPlugIns::YSpatialReference::kCoordTypeNotGeoreferenced: return "not georeferenced";
    case CCPlugIns::YSpatialReference::kCoordTypeUnknown: return "unknown (empty definition)";
    case CCPlugIns::YSpatialReference::kCoordTypeGeoreferenced: return "georeferenced";
    default: return "unexpected";
    }
}

SystemInfo Gather(const std::string& definition) {
    std::unique_ptr<CC::YSpatialReference> reference = YDefinitionReader::Read(definition);
    SystemInfo info;
    info.definition = definition;
    info.projection = reference->GetProjectionName().c_str();
    info.datum = reference->GetDatumName().c_str();
    info.unit = reference->GetUnitName().c_str();
    info.unitCode = reference->GetUnitCode();
    info.coordType = reference->GetCoordType();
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
    reference->exportToPrettyWkt(text, 0);
    info.wkt = text.c_str();
    YString proj4;
    reference->exportToProj4(proj4);
    info.proj4 = proj4.c_str();
    return info;
}

std::string OrNone(const std::string& text) { return text.empty() ? "(none)" : text; }

std::string ParameterList(const ProjectedKvt& kvt) {
    std::string out;
    for (double p : kvt.parameters) {
        if (!out.empty())
            out += ' ';
        out += YNumbers::Shortest(p);
    }
    return out;
}

void PrintText(const SystemInfo& info) {
    std::printf("Definition:        %s\n", info.definition.c_str());
    std::printf("Projection:        %s\n", OrNone(info.projection).c_str());
    std::printf("Datum:             %s\n", OrNone(info.datum).c_str());
    std::printf("Unit:              %s (code %d)\n", OrNone(info.unit).c_str(), info.unitCode);
    std::printf("Coordinate type:   %d (%s)\n", info.coordType, CoordTypeMeaning(info.coordType));
    if (info.referenceCode)
        std::printf("Reference system:  %d\n", *info.referenceCode);
    else
        std::printf("Reference system:  (none)\n");
    if (info.projectedKvt) {
        const ProjectedKvt& k = *info.projectedKvt;
        std::printf("KVT projected:     geographic %d, ellipsoid %d, unit %d, method %d, "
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
    std::printf("Old KVT codes:     projection %d, datum %d\n", info.oldProjection,
                info.oldDatum);
    std::printf("\nWKT:\n%s\n\nPROJ.4:\n%s\n", OrNone(info.wkt).c_str(),
                OrNone(info.proj4).c_str());
}

void StringOrNull(YJsonWriter& json, const char* key, const std::string& value) {
    json.Key(key);
    if (value.empty())
        json.Null();
    else
        json.String(value);
}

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

int RunInfo(const std::vector<std::string>& words) {
    const YArguments args(words, {{"json", 0}});
    args.RequirePositionals(1, 1, "yrdcc info [--json] DEFINITION");
    const SystemInfo info = Gather(args.Positionals()[0]);
    if (args.Has("json"))
        PrintJson(info);
    else
        PrintText(info);
    return kExitSuccess;
}

}  // namespace

const YCommand kInfoCommand = {
    "info", "describe a coordinate system",
    "usage: yrdcc info [--json] DEFINITION\n"
    "\n"
    "Describes a coordinate system: its projection, datum and unit names with the unit's\n"
    "code, the coordinate type, the reference-system code, the KVT code sets (projected and\n"
    "geographic), the old KVT projection and datum codes, pretty WKT and PROJ.4.\n"
    "\n"
    "DEFINITION is one of\n"
    "  EPSG:n                                 an EPSG code\n"
    "  kvt:PROJECTION,DATUM,ZONE,HEMISPHERE,UNIT  the old KVT codes (hemisphere 1 north)\n"
    "  +proj=...                              PROJ.4 text (quote it)\n"
    "  PROJCS[...] or GEOGCS[...]             WKT; ESRI WKT is recognised by its D_ datum\n"
    "                                         names, or forced with esri:\n"
    "  FILE or @FILE                          a file holding one of these\n"
    "\n"
    "  --json           write everything as one JSON object (absent values are null)\n"
    "\n"
    "example: yrdcc info EPSG:32633\n",
    RunInfo};

}  // namespace yrdcc
