#include "tools/yrdcc/commands/YDefinitionReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include <ogr_spatialref.h>

#include "driver/catalogue/YCSFileManager.h"
#include "driver/catalogue/YCoordFile.h"
#include "driver/tables/KVTTables.h"
#include "driver/sref/YSpatialReference.h"
#include "facade/CCSpatialReference.h"
#include "tools/yrdcc/commands/YCatalogueTree.h"
#include "tools/yrdcc/commands/YDriverSession.h"
#include "tools/yrdcc/commands/YProjDatabase.h"
#include "tools/yrdcc/commands/YSuggestion.h"
#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YToolError.h"
#include "tools/yrdcc/commands/YUtf8.h"

namespace yrdcc {

namespace {

constexpr const char kForms[] =
    "give EPSG:n, AUTHORITY:CODE (ESRI:102100, IGNF:LAMB93, OGC:CRS84), an OGC URN or URL "
    "(urn:ogc:def:crs:EPSG::32633), WKT, PROJJSON, PROJ.4 (+proj=...), ESRI WKT (esri:...), "
    "kvt:PROJECTION,DATUM,ZONE,HEMISPHERE,UNIT, catalogue:PATH, a system's name, or a file "
    "holding one";

constexpr const char kCataloguePrefix[] = "catalogue:";
// Systems a name's message lists when it names several.
constexpr std::size_t kListedMatches = 10;

// Counted in bytes, not characters.
constexpr std::size_t kQuoteLength = 40;
constexpr int kOldKvtFields = 5;

// Keywords that open a WKT definition (WKT 1 and WKT 2).
constexpr const char* kWktKeywords[] = {"PROJCS",   "GEOGCS",        "GEOCCS",       "LOCAL_CS",
                                        "COMPD_CS", "VERT_CS",       "PROJCRS",      "GEOGCRS",
                                        "GEODCRS",  "COMPOUNDCRS",   "VERTCRS",      "ENGCRS",
                                        "BOUNDCRS", "GEOGRAPHICCRS", "PROJECTEDCRS", "GEODETICCRS"};

// Strips blanks, tabs and line ends from both ends only. Text made of nothing else gives an empty
// string, and then the second search is never reached.
std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Text shorter than the prefix never matches. The casts matter because toupper is undefined for
// negative char values, which bytes above 127 can be.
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

// Judges by the word before the first bracket alone: "projcs [..." gives PROJCS and matches, while
// a name like "map(1).prj" gives MAP and does not. What follows the bracket is left for the
// importer to judge.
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

// Reads text[0], so it relies on Import having turned away empty text. A "+proj=" further along
// counts as well, for strings that open with something else.
bool IsProj4(const std::string& text) {
    return text[0] == '+' || text.find("+proj=") != std::string::npos;
}

// stat follows symbolic links, so a link to a regular file counts too. A folder, a device or a
// missing path gives false.
bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The file's text with its lines joined by blanks (ESRI's importer reads one line).
std::string ReadDefinitionFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        throw YToolError::Data("cannot read the definition file " + path +
                               "; check that it exists and is readable");
    std::string text;
    char block[4096];
    std::size_t n = 0;
    while ((n = std::fread(block, 1, sizeof(block), file)) > 0) {
        text.append(block, n);
        if (static_cast<long>(text.size()) > YDefinitionReader::kMaxFileBytes) {
            std::fclose(file);
            throw YToolError::Data("the file " + path +
                                   " is too large to hold one definition (over 1 MiB)");
        }
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        throw YToolError::Data("cannot read the definition file " + path);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    return Trim(text);
}

// Wraps the reason so that it fits into the middle of a sentence, and adds nothing at all when
// GDAL gave none.
std::string Because(const std::string& gdalMessage) {
    return gdalMessage.empty() ? std::string() : " (" + gdalMessage + ")";
}

int SetFromUserInput(CC::YSpatialReference& reference, const std::string& text);

// EPSG:HORIZONTAL+VERTICAL: the compound system of the two, as GDAL and PROJ build it.
void ImportCompoundEpsg(CC::YSpatialReference& reference, const std::string& text) {
    const std::string body = Trim(text.substr(5));
    const std::size_t plus = body.find('+');
    const auto horizontal = YNumbers::ParseInt(Trim(body.substr(0, plus)));
    const auto vertical = YNumbers::ParseInt(Trim(body.substr(plus + 1)));
    if (!horizontal || !vertical || *horizontal <= 0 || *vertical <= 0)
        throw YToolError::Data("'" + text +
                               "' has no EPSG codes; write a compound system like "
                               "EPSG:4326+5773 (horizontal + vertical)");
    const std::string canonical =
        "EPSG:" + std::to_string(*horizontal) + "+" + std::to_string(*vertical);
    if (SetFromUserInput(reference, canonical) != 0 ||
        !YDefinitionReader::DriverObject(reference).IsCompound())
        throw YToolError::Data(canonical + " is not a compound system that PROJ can build" +
                               Because(YDriverSession::TakeGdalError()) +
                               "; give a horizontal system's code, '+', and a vertical "
                               "system's code, like EPSG:4326+5773");
}

void ImportEpsg(CC::YSpatialReference& reference, const std::string& text) {
    if (text.find('+') != std::string::npos)
        return ImportCompoundEpsg(reference, text);
    const std::string digits = Trim(text.substr(5));
    const auto code = YNumbers::ParseInt(digits);
    if (!code || *code <= 0)
        throw YToolError::Data("'" + text + "' has no EPSG code; write it like EPSG:4326");
    if (reference.importFromEPSG(*code) != 0)
        throw YToolError::Data("EPSG:" + std::to_string(*code) +
                               " is not a coordinate system that the EPSG tables or PROJ "
                               "know" +
                               Because(YDriverSession::TakeGdalError()) +
                               "; check the code with 'yrdcc epsg " + std::to_string(*code) + "'");
}

// The hemispheres are compared as truth values, so any nonzero hemisphere code stands for north
// and 0 for south.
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
            throw YToolError::Data("'" + text + "' holds '" + field +
                                   "', not a whole number; write it like kvt:1,118,33,1,9001 "
                                   "(projection, datum, zone, hemisphere, unit)");
        codes.push_back(*value);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (static_cast<int>(codes.size()) != kOldKvtFields)
        throw YToolError::Data("'" + text +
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

// The esri flag is tested first and overrides the PROJ.4 test, so text behind an "esri:" prefix
// goes to the ESRI importer whatever it looks like. The shown text serves only the message.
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
    // Splits at the first colon and allows no other one, so "urn:ogc:def:crs:EPSG::32633" is no
    // match: its part after "urn:" holds colons. Slashes, backslashes and brackets fail too, which
    // keeps out URLs, most paths and WKT behind "esri:".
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
    // Looks only at how the text begins. Text that begins well but is malformed is still claimed
    // here, and GDAL's reader then reports what is wrong with it.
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
    // The text must hold a colon, since npos would give an invalid range; the caller has checked
    // it with IsAuthorityCode. Only the authority changes: "ignf:Lamb93" becomes "IGNF:Lamb93".
    const std::size_t colon = text.find(':');
    std::transform(text.begin(), text.begin() + static_cast<long>(colon), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// For AUTHORITY:CODE with an authority PROJ's database does not hold, the authority meant.
std::string AuthorityHint(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || !IsAuthorityCode(text))
        return std::string();
    const std::string authority = text.substr(0, colon);
    const std::vector<std::string> known = YProjDatabase().Authorities();
    if (std::find(known.begin(), known.end(), authority) != known.end())
        return std::string();
    const std::string meant = YSuggestion::Closest(authority, known);
    return meant.empty() ? std::string() : "did you mean " + meant + text.substr(colon) + "? ";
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
                                         : "; " + AuthorityHint(text) + std::string(kForms)));
}

// `source` says where the text came from ("the file F"), empty for text from the command line.
void Import(CC::YSpatialReference& reference, const std::string& given, const std::string& source);

void ImportFile(CC::YSpatialReference& reference, const std::string& path) {
    Import(reference, ReadDefinitionFile(path), "the file " + path);
}

// catalogue:PATH: the system an entry of the user's catalogue holds.
void ImportCatalogueEntry(CC::YSpatialReference& reference, const std::string& text) {
    const std::string path = text.substr(std::char_traits<char>::length(kCataloguePrefix));
    CCPlugIns::YCSFileManager manager;
    std::string definition;
    try {
        catalogue::Load(manager);
        CCPlugIns::YCoordNode& node = catalogue::Resolve(manager, path);
        if (node.IsFolder())
            throw YToolError::Data("'" + path + "' is a folder of the catalogue, not an entry; " +
                                   catalogue::kShowHint);
        const auto& entry = static_cast<const CCPlugIns::YCoordFile&>(node);
        definition = entry.m_nCode == CCPlugIns::YCoordFile::kCodeOwnDefinition
                         ? std::string(entry.m_Definition.c_str())
                         : "EPSG:" + std::to_string(entry.m_nCode);
    } catch (const YToolError& error) {
        if (error.ExitCode() == kExitInstallation)
            throw;
        throw YToolError::Data(error.what());
    }
    if (Trim(definition).empty())
        throw YToolError::Data("the catalogue entry " + path + " holds no definition");
    if (StartsWithNoCase(Trim(definition), kCataloguePrefix))
        throw YToolError::Data("the catalogue entry " + path +
                               " names another entry instead of holding a definition");
    Import(reference, definition, "the catalogue entry " + path);
}

std::string Listed(const std::vector<YCrsRecord>& matches) {
    std::string list;
    for (std::size_t i = 0; i < matches.size() && i < kListedMatches; ++i)
        list += (i > 0 ? ", " : "") + matches[i].Id() + " (" + matches[i].name + ")";
    if (matches.size() > kListedMatches)
        list += ", ...";
    return list;
}

// Of several systems of one name, the one meant: the only one that is not deprecated, or, of
// a geographic system with its three-dimensional and geocentric forms, the two-dimensional
// one (as PROJ reads such a name). Null when the name leaves the choice open.
const YCrsRecord* OneMeant(const std::vector<YCrsRecord>& matches) {
    std::vector<const YCrsRecord*> current;
    for (const YCrsRecord& record : matches)
        if (!record.deprecated)
            current.push_back(&record);
    if (current.size() == 1)
        return current.front();
    const YCrsRecord* geographic = nullptr;
    for (const YCrsRecord* record : current) {
        if (record->type == "geographic 2D") {
            if (geographic != nullptr)
                return nullptr;
            geographic = record;
        } else if (record->type != "geographic 3D" && record->type != "geocentric") {
            return nullptr;
        }
    }
    return geographic;
}

// A system's name as PROJ's database knows it: the system of that name, or else the only
// system whose name holds it. False when no system has such a name; an error listing them
// when several have.
bool ImportName(CC::YSpatialReference& reference, const std::string& text,
                const std::string& shown) {
    const YProjDatabase database;
    for (const bool partial : {false, true}) {
        const std::vector<YCrsRecord> matches =
            database.FindByName(text, partial, partial ? kListedMatches + 1 : 0);
        if (matches.empty())
            continue;
        // Beyond the limit there are more matches than those at hand: no choice among them.
        const YCrsRecord* meant = matches.size() == 1               ? &matches.front()
                                  : matches.size() > kListedMatches ? nullptr
                                                                    : OneMeant(matches);
        if (meant == nullptr)
            throw YToolError::Data(shown + " names " +
                                   (matches.size() > kListedMatches
                                        ? "more than " + std::to_string(kListedMatches)
                                        : std::to_string(matches.size())) +
                                   " systems: " + Listed(matches) +
                                   "; give the code of the one meant, or its whole name");
        Import(reference, meant->Id(), std::string());
        return true;
    }
    return false;
}

// For a bare number, the EPSG code it probably is.
std::string BareCodeHint(const std::string& text) {
    const auto code = YNumbers::ParseInt(text);
    if (!code || *code <= 0)
        return std::string();
    const std::string name = YProjDatabase().NameOf("EPSG", std::to_string(*code));
    return name.empty() ? std::string()
                        : "did you mean EPSG:" + std::to_string(*code) + " (" + name + ")? ";
}

void Import(CC::YSpatialReference& reference, const std::string& given, const std::string& source) {
    const std::string text = Trim(given);
    const std::string shown = YDefinitionReader::Quote(text);
    if (text.empty())
        throw YToolError::Data(
            (source.empty() ? "the definition is empty; " : source + " is empty; ") +
            std::string(kForms));
    if (StartsWithNoCase(text, "EPSG:"))
        return ImportEpsg(reference, text);
    if (StartsWithNoCase(text, kCataloguePrefix))
        return ImportCatalogueEntry(reference, text);
    if (StartsWithNoCase(text, "kvt:"))
        return ImportOldKvt(reference, text);
    if (StartsWithNoCase(text, "esri:") && !IsAuthorityCode(text))
        return ImportText(reference, Trim(text.substr(5)), true, shown);
    if (IsWkt(text))
        return ImportText(reference, text, IsEsriWkt(text), shown);
    if (IsProj4(text))
        return ImportText(reference, text, false, shown);
    if (source.empty()) {
        const std::string path = text[0] == '@' ? text.substr(1) : text;
        if (IsRegularFile(path))
            return ImportFile(reference, path);
        if (text[0] == '@')
            throw YToolError::Data("the definition file " + path + " does not exist");
    }
    const bool textual = text.find('\0') == std::string::npos;
    if (textual && IsAuthorityCode(text))
        return ImportGdalForm(reference, WithCapitalAuthority(text), shown);
    if (textual && IsGdalForm(text))
        return ImportGdalForm(reference, text, shown);
    // Other names GDAL knows (WGS84, NAD27, ...), then the names of PROJ's database; anything
    // else is no definition.
    if (textual && SetFromUserInput(reference, text) == 0)
        return;
    YDriverSession::TakeGdalError();
    if (textual && source.empty() && ImportName(reference, text, shown))
        return;
    if (!source.empty())
        throw YToolError::Data(source + " holds no definition (it starts " + shown + "); " +
                               std::string(kForms));
    throw YToolError::Data(shown + " is not a definition; " + BareCodeHint(text) +
                           std::string(kForms));
}

}  // namespace

std::unique_ptr<CC::YSpatialReference> YDefinitionReader::Read(const std::string& text) {
    // Throws when the driver or a required table is missing, so it comes before anything that
    // needs them.
    YDriverSession::RequireResources();
    auto reference = std::make_unique<CC::YSpatialReference>();
    // DriverObject dereferences this pointer without a check, so objects returned from here must
    // have one.
    if (reference->GetDriverObject() == nullptr)
        throw YToolError::Installation(
            "the driver made no spatial reference; rebuild the "
            "tree (scripts/build.sh)");
    // Drops any message left on this thread, so that a failing import cannot quote an older
    // reason.
    YDriverSession::TakeGdalError();
    Import(*reference, text, std::string());
    return reference;
}

std::unique_ptr<CC::YSpatialReference> YDefinitionReader::ReadGeoreferenced(
    const std::string& text) {
    std::unique_ptr<CC::YSpatialReference> reference = Read(text);
    // An import can report success and still leave no root node. Read lets such a reference
    // through.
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
    // GDAL's IsVertical is also true for a compound system with a height part, such as UTM plus
    // heights. The other tests let that one pass, so only heights alone are refused.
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

// Text of 40 bytes stays whole; 41 bytes become the first 40 and "...". The cut can split a
// multi-byte character, so Printable may be given an incomplete sequence.
std::string YDefinitionReader::Quote(const std::string& text) {
    const std::string shown =
        text.size() > kQuoteLength ? text.substr(0, kQuoteLength) + "..." : text;
    return "'" + YUtf8::Printable(shown) + "'";
}

}  // namespace yrdcc
