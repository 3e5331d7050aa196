#include "tools/yrdcc/commands/YDefinitionReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include <ogr_spatialref.h>

#include "driver/tables/KVTTables.h"
#include "driver/sref/YSpatialReference.h"
#include "facade/CCSpatialReference.h"
#include "tools/yrdcc/commands/YDriverSession.h"
#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YToolError.h"
#include "tools/yrdcc/commands/YUtf8.h"

namespace yrdcc {

namespace {

constexpr const char kForms[] =
    "give EPSG:n, AUTHORITY:CODE (ESRI:102100, IGNF:LAMB93, OGC:CRS84), an OGC URN or URL "
    "(urn:ogc:def:crs:EPSG::32633), WKT, PROJJSON, PROJ.4 (+proj=...), ESRI WKT (esri:...), "
    "kvt:PROJECTION,DATUM,ZONE,HEMISPHERE,UNIT, or a file holding one";

constexpr std::size_t kQuoteLength = 40;
constexpr int kOldKvtFields = 5;

// Keywords that open a WKT definition (WKT 1 and WKT 2).
constexpr const char* kWktKeywords[] = {"PROJCS",   "GEOGCS",        "GEOCCS",       "LOCAL_CS",
                                        "COMPD_CS", "VERT_CS",       "PROJCRS",      "GEOGCRS",
                                        "GEODCRS",  "COMPOUNDCRS",   "VERTCRS",      "ENGCRS",
                                        "BOUNDCRS", "GEOGRAPHICCRS", "PROJECTEDCRS", "GEODETICCRS"};

std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t n = std::char_traits<char>::length(prefix);
    if (text.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool IsWkt(const std::string& text) {
    const std::size_t open = text.find_first_of("[(");
    if (open == std::string::npos)
        return false;
    std::string keyword = Trim(text.substr(0, open));
    std::transform(keyword.begin(), keyword.end(), keyword.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return std::find_if(std::begin(kWktKeywords), std::end(kWktKeywords),
                        [&](const char* k) { return keyword == k; }) != std::end(kWktKeywords);
}

// ESRI's WKT names its datums "D_...".
bool IsEsriWkt(const std::string& text) {
    return text.find("DATUM[\"D_") != std::string::npos ||
           text.find("DATUM[\"d_") != std::string::npos;
}

bool IsProj4(const std::string& text) {
    return text[0] == '+' || text.find("+proj=") != std::string::npos;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The file's text with its lines joined by blanks (ESRI's importer reads one line).
std::string ReadDefinitionFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        throw YToolError::Usage("cannot read the definition file " + path +
                                "; check that it exists and is readable");
    std::string text;
    char block[4096];
    std::size_t n = 0;
    while ((n = std::fread(block, 1, sizeof(block), file)) > 0) {
        text.append(block, n);
        if (static_cast<long>(text.size()) > YDefinitionReader::kMaxFileBytes) {
            std::fclose(file);
            throw YToolError::Usage("the file " + path +
                                    " is too large to hold one definition (over 1 MiB)");
        }
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        throw YToolError::Usage("cannot read the definition file " + path);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    return Trim(text);
}

std::string Because(const std::string& gdalMessage) {
    return gdalMessage.empty() ? std::string() : " (" + gdalMessage + ")";
}

void ImportEpsg(CC::YSpatialReference& reference, const std::string& text) {
    const std::string digits = Trim(text.substr(5));
    const auto code = YNumbers::ParseInt(digits);
    if (!code || *code <= 0)
        throw YToolError::Usage("'" + text + "' has no EPSG code; write it like EPSG:4326");
    if (reference.importFromEPSG(*code) != 0)
        throw YToolError::Data("EPSG:" + std::to_string(*code) +
                               " is not a coordinate system that the EPSG tables or PROJ "
                               "know" +
                               Because(YDriverSession::TakeGdalError()) +
                               "; check the code with 'yrdcc epsg " + std::to_string(*code) + "'");
}

bool IsUtmZone(const CC::YSpatialReference& reference, int zone, int hemisphere) {
    int north = 0;
    return reference.IsProjected() != 0 && reference.GetUTMZone(&north) == zone &&
           (north != 0) == (hemisphere != 0);
}

void ImportOldKvt(CC::YSpatialReference& reference, const std::string& text) {
    const std::string body = text.substr(4);
    std::vector<int> codes;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = body.find(',', start);
        const std::string field = Trim(body.substr(start, comma - start));
        const auto value = YNumbers::ParseInt(field);
        if (!value)
            throw YToolError::Usage("'" + text + "' holds '" + field +
                                    "', not a whole number; write it like kvt:1,118,33,1,9001 "
                                    "(projection, datum, zone, hemisphere, unit)");
        codes.push_back(*value);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (static_cast<int>(codes.size()) != kOldKvtFields)
        throw YToolError::Usage("'" + text +
                                "' needs five codes: "
                                "kvt:PROJECTION,DATUM,ZONE,HEMISPHERE,UNIT");
    if (reference.importFromOldKVT(codes[0], codes[1], codes[2], codes[3], codes[4]) != 0)
        throw YToolError::Data("'" + text + "' names no coordinate system (projection " +
                               std::to_string(codes[0]) + ", datum " + std::to_string(codes[1]) +
                               ")" + Because(YDriverSession::TakeGdalError()) +
                               "; see 'yrdcc list projections' and 'yrdcc list datums'");
    // The driver builds a UTM system without asking whether its zone could be set, and a zone
    // out of range leaves the geographic system alone: no UTM system at all.
    if (codes[0] == CCPlugIns::kvt::kProjUTM && !IsUtmZone(reference, codes[2], codes[3]))
        throw YToolError::Data("'" + text + "' names UTM zone " + std::to_string(codes[2]) +
                               ", which the driver could not set; give a zone from 1 to 60");
}

void ImportText(CC::YSpatialReference& reference, const std::string& text, bool esri,
                const std::string& shown) {
    int code = 0;
    const char* form = "WKT";
    const char* hint = "check its keywords and brackets";
    if (esri) {
        form = "ESRI WKT";
        code = reference.importFromESRI(YString(text.c_str()));
    } else if (IsProj4(text)) {
        form = "PROJ.4 text";
        hint = "check its +proj= and other parameters";
        code = reference.importFromProj4(text.c_str());
    } else {
        code = reference.importFromWkt(YString(text.c_str()));
    }
    if (code != 0)
        throw YToolError::Data("the " + std::string(form) + " " + shown + " could not be read" +
                               Because(YDriverSession::TakeGdalError()) + "; " + hint);
}

// AUTHORITY:CODE as PROJ's database names systems: ESRI:102100, IGNF:LAMB93, OGC:CRS84.
bool IsAuthorityCode(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == 0 || colon == std::string::npos || colon + 1 == text.size() ||
        !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    const auto isNameChar = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
    const auto isCodeChar = [&](unsigned char c) { return isNameChar(c) || c == '.' || c == '-'; };
    return std::all_of(text.begin(), text.begin() + static_cast<long>(colon), isNameChar) &&
           std::all_of(text.begin() + static_cast<long>(colon) + 1, text.end(), isCodeChar);
}

// The forms only GDAL's user-input reader takes: PROJJSON, OGC URNs and URLs, AUTHORITY:CODE.
bool IsGdalForm(const std::string& text) {
    return text[0] == '{' || StartsWithNoCase(text, "urn:") || StartsWithNoCase(text, "http://") ||
           StartsWithNoCase(text, "https://") || StartsWithNoCase(text, "www.opengis.net/") ||
           IsAuthorityCode(text);
}

// GDAL's reader of every definition form, through the driver, which lets it reach files and
// the network only as --allow-files and --allow-network say (the tool reads a file it is given
// itself). The driver's type follows, as after the driver's own imports: georeferenced once the
// definition holds a system.
int SetFromUserInput(CC::YSpatialReference& reference, const std::string& text) {
    const int code = reference.SetFromUserInput(text.c_str());
    if (code == 0)
        reference.SetCoordType(reference.GetRoot() != nullptr
                                   ? CCPlugIns::YSpatialReference::kCoordTypeGeoreferenced
                                   : CCPlugIns::YSpatialReference::kCoordTypeUnknown);
    return code;
}

// PROJ's database writes its authorities in capitals; GDAL finds them only so.
std::string WithCapitalAuthority(std::string text) {
    const std::size_t colon = text.find(':');
    std::transform(text.begin(), text.begin() + static_cast<long>(colon), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

void ImportGdalForm(CC::YSpatialReference& reference, const std::string& text,
                    const std::string& shown) {
    if (SetFromUserInput(reference, text) == 0)
        return;
    const std::string reason = YDriverSession::TakeGdalError();
    const bool wantsNetwork = reason.find("ALLOW_NETWORK_ACCESS") != std::string::npos;
    throw YToolError::Data("the definition " + shown + " could not be read" + Because(reason) +
                           (wantsNetwork ? "; yrdcc fetches nothing from the network unless "
                                           "--allow-network is given: save the definition to "
                                           "a file and give the file"
                                         : "; " + std::string(kForms)));
}

void Import(CC::YSpatialReference& reference, const std::string& given, const std::string& file);

void ImportFile(CC::YSpatialReference& reference, const std::string& path) {
    Import(reference, ReadDefinitionFile(path), path);
}

// `file` names the file the text came from, empty for text from the command line.
void Import(CC::YSpatialReference& reference, const std::string& given, const std::string& file) {
    const std::string text = Trim(given);
    const std::string shown = YDefinitionReader::Quote(text);
    if (text.empty())
        throw YToolError::Usage(
            (file.empty() ? "the definition is empty; " : "the file " + file + " is empty; ") +
            std::string(kForms));
    if (StartsWithNoCase(text, "EPSG:"))
        return ImportEpsg(reference, text);
    if (StartsWithNoCase(text, "kvt:"))
        return ImportOldKvt(reference, text);
    if (StartsWithNoCase(text, "esri:") && !IsAuthorityCode(text))
        return ImportText(reference, Trim(text.substr(5)), true, shown);
    if (IsWkt(text))
        return ImportText(reference, text, IsEsriWkt(text), shown);
    if (IsProj4(text))
        return ImportText(reference, text, false, shown);
    if (file.empty()) {
        const std::string path = text[0] == '@' ? text.substr(1) : text;
        if (IsRegularFile(path))
            return ImportFile(reference, path);
        if (text[0] == '@')
            throw YToolError::Usage("the definition file " + path + " does not exist");
    }
    const bool textual = text.find('\0') == std::string::npos;
    if (textual && IsAuthorityCode(text))
        return ImportGdalForm(reference, WithCapitalAuthority(text), shown);
    if (textual && IsGdalForm(text))
        return ImportGdalForm(reference, text, shown);
    // Other names GDAL knows (WGS84, NAD27, ...); anything else is no definition.
    if (textual && SetFromUserInput(reference, text) == 0)
        return;
    YDriverSession::TakeGdalError();
    if (!file.empty())
        throw YToolError::Usage("the file " + file + " holds no definition (it starts " + shown +
                                "); " + std::string(kForms));
    throw YToolError::Usage(shown + " is not a definition; " + std::string(kForms));
}

}  // namespace

std::unique_ptr<CC::YSpatialReference> YDefinitionReader::Read(const std::string& text) {
    YDriverSession::RequireResources();
    auto reference = std::make_unique<CC::YSpatialReference>();
    if (reference->GetDriverObject() == nullptr)
        throw YToolError::Installation(
            "the driver made no spatial reference; rebuild the "
            "tree (scripts/build.sh)");
    YDriverSession::TakeGdalError();
    Import(*reference, text, std::string());
    return reference;
}

std::unique_ptr<CC::YSpatialReference> YDefinitionReader::ReadGeoreferenced(
    const std::string& text) {
    std::unique_ptr<CC::YSpatialReference> reference = Read(text);
    if (reference->GetRoot() == nullptr)
        throw YToolError::Data("the definition " + Quote(text) +
                               " is empty (not georeferenced), so there is nothing to "
                               "convert with it");
    return reference;
}

std::unique_ptr<CC::YSpatialReference> YDefinitionReader::ReadHorizontal(const std::string& text) {
    std::unique_ptr<CC::YSpatialReference> reference = ReadGeoreferenced(text);
    // GDAL transforms to a vertical system alone without complaint and hands the horizontal
    // coordinates back in another order: no answer to print.
    const OGRSpatialReference& gdal = DriverObject(*reference);
    if (gdal.IsVertical() && !gdal.IsCompound() && !gdal.IsGeographic() && !gdal.IsProjected() &&
        !gdal.IsGeocentric())
        throw YToolError::Data("the definition " + Quote(text) +
                               " is a vertical system (heights only), so it has no horizontal "
                               "coordinates to convert; give a horizontal or compound system");
    return reference;
}

CCPlugIns::YSpatialReference& YDefinitionReader::DriverObject(CC::YSpatialReference& reference) {
    // A driver spatial reference handle is the address of a CCPlugIns::YSpatialReference,
    // whose first base is its GDAL part.
    return *static_cast<CCPlugIns::YSpatialReference*>(reference.GetDriverObject());
}

std::string YDefinitionReader::Quote(const std::string& text) {
    const std::string shown =
        text.size() > kQuoteLength ? text.substr(0, kQuoteLength) + "..." : text;
    return "'" + YUtf8::Printable(shown) + "'";
}

}  // namespace yrdcc
