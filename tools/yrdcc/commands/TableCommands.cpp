// list, epsg and save-pcs: the driver's KVT lists, EPSG names and user projected systems.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <ogr_spatialref.h>

#include "driver/Ycc.h"
#include "driver/tables/EpsgTableNames.h"
#include "driver/tables/KVTTables.h"
#include "driver/tables/YCsvAccess.h"
#include "driver/sref/YSpatialReference.h"
#include "facade/CCCoordinateTransformation.h"
#include "facade/CCSpatialReference.h"
#include "facade/YRDccGlobal.h"
#include "runtime/YArray.h"
#include "tools/yrdcc/YExitCode.h"
#include "tools/yrdcc/commands/YArguments.h"
#include "tools/yrdcc/commands/YCommand.h"
#include "tools/yrdcc/commands/YDefinitionReader.h"
#include "tools/yrdcc/commands/YDriverSession.h"
#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YToolError.h"
#include "tools/yrdcc/commands/YUtf8.h"

namespace yrdcc {

namespace {

using CCPlugIns::Ycc;
namespace epsg = CCPlugIns::epsg;

// A parameter value that SavePCSRecord writes as absent.
constexpr double kAbsentParameter = -999999.0;
// Column of the unit type in unit_of_measure.csv records.
constexpr int kUnitTypeField = 2;
// RunSavePcs compares this text exactly with the unit type field of the --unit record, so a unit
// of any other type is refused even though its code exists.
constexpr const char kLinearUnitType[] = "length";
constexpr const char kCrsNameColumn[] = "COORD_REF_SYS_NAME";

// ---- list -----------------------------------------------------------------------------------

// Fails with the driver's report when a resource table it read could not be read whole: an
// answer from part of a table may be wrong.
void RequireWholeTables() {
    // Taking the report also removes it, which is why RunList and RunEpsg drop any older one
    // before they read. What is found here then belongs to the reads of the current command.
    const YString report = CCPlugIns::TakeTableReport();
    if (!report.IsEmpty())
        throw YToolError::Data(report.c_str());
}

// Gets two parallel arrays from the driver in which the index is the KVT code itself. The tables
// are checked before the first line is built, so a table that was cut short gives an error and no
// partial list.
int ListProjections() {
    YArray<YString> names;
    YArray<int> datums;
    Ycc::GetProjectionArray(&names, &datums);
    RequireWholeTables();
    YOutput out;
    // The loop is bounded by the names alone and reads datums at the same index, so it relies on
    // the driver filling both arrays to the same length.
    for (int code = 0; code < names.GetSize(); ++code)
        out.Append(std::to_string(code) + "\t" + YOutput::Field(names[code].c_str()) + "\t" +
                   std::to_string(datums[code]) + "\n");
    out.Flush();
    return kExitSuccess;
}

// Works like ListProjections with one array: the index is the datum code, and the check for whole
// tables comes before any output.
int ListDatums() {
    YArray<YString> names;
    Ycc::GetDatumArray(&names);
    RequireWholeTables();
    YOutput out;
    for (int code = 0; code < names.GetSize(); ++code) {
        const std::string name = names[code].c_str();
        // A code without a name still gets its line, with "(none)" in place of the name. Skipping
        // it would leave a reader of the list unable to tell an unnamed code from one past the
        // end.
        out.Append(std::to_string(code) + "\t" + (name.empty() ? "(none)" : YOutput::Field(name)) +
                   "\n");
    }
    out.Flush();
    return kExitSuccess;
}

const std::vector<YOptionSpec> kListOptions = {};

// Checks the word first, so a mistyped list name is a usage error whether or not the resource
// folder can be found. ListProjections and ListDatums rely on the resources having been required
// here.
int RunList(const std::vector<std::string>& words) {
    const YArguments args(words, kListOptions);
    args.RequirePositionals(1, 1, "yrdcc list projections|datums");
    const std::string what = args.Positionals()[0];
    if (what != "projections" && what != "datums")
        throw YToolError::Usage("'" + what + "' is not a list; give projections or datums");
    YDriverSession::RequireResources();
    // The result is dropped on purpose: a report left from an earlier read would otherwise make
    // RequireWholeTables fail for tables this command has not touched.
    CCPlugIns::TakeTableReport();
    return what == "projections" ? ListProjections() : ListDatums();
}

// ---- epsg -----------------------------------------------------------------------------------

int EpsgCode(const std::string& text) {
    // Turns the argument into a positive code, with or without the prefix: "EPSG:32633" and
    // "epsg:32633" both become 32633. The prefix is matched in all upper or all lower case, so
    // "Epsg:32633" keeps it and goes to the number check as it stands.
    std::string digits = text;
    // The length must be more than 5, so a bare "EPSG:" is not cut down to an empty text and the
    // number check gets what the user typed.
    if (digits.size() > 5 &&
        (digits.compare(0, 5, "EPSG:") == 0 || digits.compare(0, 5, "epsg:") == 0))
        digits = digits.substr(5);
    const int code = YNumbers::RequireInt(digits, "EPSG code", "give a number such as 32633");
    // Zero and negative numbers parse as integers and have to be refused here; "EPSG:-5" arrives
    // as -5.
    if (code <= 0)
        throw YToolError::Usage("EPSG code " + text + " is not positive");
    return code;
}

// What kind of system PROJ's database holds under an EPSG code, with its name ("WGS 84,
// geocentric"), or empty when PROJ does not know the code either.
std::string KindInProjDatabase(int code) {
    OGRSpatialReference reference;
    if (reference.importFromEPSG(code) != OGRERR_NONE) {
        // The failed import leaves an error with GDAL. It is taken away because an unknown code is
        // an ordinary answer here, and the caller writes its own message.
        YDriverSession::TakeGdalError();
        return std::string();
    }
    const char* kind = "a coordinate system";
    // The order of the tests matters. A compound system can also answer yes to the vertical,
    // geographic or projected test because of its parts, so it is asked about earlier, and the
    // three-axis geographic case must come before the plain one that would also match it.
    if (reference.IsGeocentric())
        kind = "geocentric";
    else if (reference.IsCompound())
        kind = "compound";
    else if (reference.IsVertical())
        kind = "vertical";
    else if (reference.IsGeographic() && reference.GetAxesCount() == 3)
        kind = "geographic 3D";
    else if (reference.IsGeographic())
        kind = "geographic";
    else if (reference.IsProjected())
        kind = "projected";
    const char* name = reference.GetName();
    return std::string(name != nullptr ? name : "unnamed") + ", " + kind;
}

const std::vector<YOptionSpec> kEpsgOptions = {};

// Looks the code up in the driver's tables and prints one line when it has a name. Without a name
// it separates three causes, in this order: a table that could not be read whole, a code PROJ
// knows but the tables do not hold, and a code unknown to both.
int RunEpsg(const std::vector<std::string>& words) {
    const YArguments args(words, kEpsgOptions);
    args.RequirePositionals(1, 1, "yrdcc epsg CODE");
    const int code = EpsgCode(args.Positionals()[0]);
    const std::string folder = YDriverSession::RequireResources();
    // Both the GDAL error and the table report are emptied before the lookup, so a message built
    // below quotes what this lookup caused.
    YDriverSession::TakeGdalError();
    CCPlugIns::TakeTableReport();
    const std::string name = Ycc::GetPcsEPSGString(code).c_str();
    if (name.empty()) {
        // A table that stops short of its end may hide the code.
        const std::string stopped = CCPlugIns::TakeTableReport().c_str();
        // This has to come before PROJ is asked: with a table cut short, saying that the code is
        // in neither file would be a claim the read does not support.
        if (!stopped.empty())
            throw YToolError::Data(
                "EPSG code " + std::to_string(code) +
                " is not in the part of the tables that could be read: " + stopped);
        const std::string known = KindInProjDatabase(code);
        if (!known.empty())
            throw YToolError::Data("EPSG:" + std::to_string(code) + " (" + known +
                                   ") is known to PROJ but is in neither pcs.csv nor gcs.csv of " +
                                   folder +
                                   ", which hold projected and two-dimensional geographic "
                                   "systems; 'yrdcc info EPSG:" +
                                   std::to_string(code) + "' shows PROJ's definition");
        throw YToolError::Data("EPSG code " + std::to_string(code) +
                               " is in neither pcs.csv nor gcs.csv of " + folder +
                               " and PROJ does not know it; check the code");
    }
    // The code counts as geographic when it has a geographic name and no record in pcs.csv, where
    // an index of 0 stands for not found. A code present in both tables is therefore shown as
    // projected.
    const bool geographic = !Ycc::GetDatumEPSGString(code).IsEmpty() &&
                            Ycc::GetIndexCSV(epsg::kPcsTable, "COORD_REF_SYS_CODE", code) == 0;
    // The two lookups that decide the kind read tables as well, so the report is checked once more
    // before the answer is printed.
    RequireWholeTables();
    std::printf("%d\t%s\t%s\n", code, YOutput::Field(name).c_str(),
                geographic ? "geographic" : "projected");
    return kExitSuccess;
}

// ---- save-pcs -------------------------------------------------------------------------------

const CCPlugIns::tabProjection* FindMethod(int code) {
    const CCPlugIns::tabProjection* table = Ycc::GetProjectionTable();
    // The search covers the first kProjectionMethodSearchRows rows of the driver's table.
    // MethodCodes uses the same bound, so the codes listed in the error are the ones this search
    // accepts; change both together.
    for (int i = 0; i < CCPlugIns::kvt::kProjectionMethodSearchRows; ++i)
        if (table[i].nMethodCode == code)
            return &table[i];
    // Null means that no searched row has the code; RunSavePcs turns it into a usage error before
    // the pointer is used.
    return nullptr;
}

// Builds the list for the error message, separated by blanks, with no blank before the first code.
std::string MethodCodes() {
    const CCPlugIns::tabProjection* table = Ycc::GetProjectionTable();
    std::string codes;
    for (int i = 0; i < CCPlugIns::kvt::kProjectionMethodSearchRows; ++i)
        codes += (i > 0 ? " " : "") + std::to_string(table[i].nMethodCode);
    return codes;
}

// Reads a mandatory option as an integer. It checks neither sign nor range: RunSavePcs looks each
// code up in a table afterwards, and a code that does not exist fails there with a message of its
// own.
int RequiredCode(const YArguments& args, const std::string& name, const std::string& what) {
    if (!args.Has(name))
        throw YToolError::Usage("missing --" + name + " (" + what +
                                "); see 'yrdcc save-pcs --help'");
    return YNumbers::RequireInt(args.Value(name), "--" + name, "give an EPSG code");
}

// The name goes into one field of a CSV line: nothing that would end the field or the line.
std::string CheckedName(const std::string& name) {
    // A name of blanks and tabs alone counts as empty, since it would leave a record nobody could
    // recognise by its name.
    if (name.empty() || name.find_first_not_of(" \t") == std::string::npos)
        throw YToolError::Usage("the name is empty");
    // The name is passed through YOutput::Field in the message because it may hold the very line
    // end or control character that is being refused.
    if (name.find_first_of(",\"\r\n") != std::string::npos || YUtf8::HasControl(name))
        throw YToolError::Usage("the name '" + YOutput::Field(name) +
                                "' holds a comma, a quote or a line end (or another control "
                                "character), which the projected system table cannot store");
    return name;
}

// --params P1,P2,...: values in the order of the method's parameters; an empty field is absent.
void ReadParameters(const YArguments& args, const CCPlugIns::tabProjection& method,
                    double (&values)[CCPlugIns::tabProjection::kMaxParams]) {
    // Every slot is set to absent first, so the parameters that a short --params list does not
    // reach, or all of them without the option, have a defined value.
    for (double& v : values)
        v = kAbsentParameter;
    if (!args.Has("params"))
        return;
    // Walks the text from comma to comma, counting empty fields too, so a gap keeps its position:
    // "0,15,,500000" sets slots 0, 1 and 3 and leaves slot 2 absent.
    const std::string text = args.Value("params");
    std::size_t start = 0;
    int index = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // For the last field comma is npos, and npos minus start is still at least the length that
        // remains, so substr stops at the end of the text.
        const std::string field = text.substr(start, comma - start);
        // The test comes before the store, so index stays below the method's count. It also counts
        // a trailing empty field: for a method with five parameters, five values followed by a
        // comma make six fields and are refused.
        if (index >= method.nParamCount)
            throw YToolError::Usage("method " + std::to_string(method.nMethodCode) + " (" +
                                    method.szName + ") takes " +
                                    std::to_string(method.nParamCount) +
                                    " parameters; --params "
                                    "gives more");
        if (!field.empty())
            values[index] = YNumbers::RequireDouble(field, "parameter " + std::to_string(index + 1),
                                                    "give decimal numbers separated by commas");
        ++index;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

// A transformation the driver builds between two facade spatial references, held for a check.
class CheckedTransformation : public CC::YCoordinateTransformation {
public:
    // Puts the driver's handle where the base class keeps its own, so the inherited Transform
    // works on a transformation that was created outside the facade. RequireTransformation passes
    // in handles that are not null.
    explicit CheckedTransformation(OGRCoordinateTransformation* handle) {
        m_hDriverObject = handle;
    }
};

std::string ParametersHint() {
    return "check --params, in the method's order (see 'yrdcc save-pcs --help')";
}

// Builds the transformation for one direction or throws with PROJ's reason; the result is not
// null. RequireUsable calls it once for each direction.
std::unique_ptr<CheckedTransformation> RequireTransformation(const CC::YSpatialReference& from,
                                                             const CC::YSpatialReference& to) {
    // Clears older GDAL errors, so that the reason quoted below comes from this creation.
    YDriverSession::TakeGdalError();
    OGRCoordinateTransformation* handle = YDriverSession::RequireDriver().eYRDccCreateCoordTrans(
        from.GetDriverObject(), to.GetDriverObject());
    if (handle == nullptr) {
        const std::string reason = YDriverSession::TakeGdalError();
        throw YToolError::Data("PROJ cannot use the system" +
                               (reason.empty() ? std::string() : " (" + reason + ")") +
                               ", so it is not saved; " + ParametersHint());
    }
    return std::make_unique<CheckedTransformation>(handle);
}

// Where the projection is centred, as a point to test it at: its longitude and latitude of
// origin or centre, 0 where it has none.
void TestPoint(const OGRSpatialReference& projected, double& longitude, double& latitude) {
    // Each parameter is looked for by name before it is read, so one the projection lacks leaves
    // the 0 in place. A system with central meridian 15 and latitude of origin 0 gives the point
    // 15 0. If several of the names are present, the later one in the list wins.
    longitude = 0.0;
    latitude = 0.0;
    for (const char* name :
         {SRS_PP_CENTRAL_MERIDIAN, SRS_PP_LONGITUDE_OF_CENTER, SRS_PP_LONGITUDE_OF_ORIGIN})
        if (projected.FindProjParm(name) >= 0)
            longitude = projected.GetNormProjParm(name);
    for (const char* name : {SRS_PP_LATITUDE_OF_ORIGIN, SRS_PP_LATITUDE_OF_CENTER})
        if (projected.FindProjParm(name) >= 0)
            latitude = projected.GetNormProjParm(name);
}

// The record as the tables will give it back (absent values read as 0) must be a system PROJ
// can use: one point is transformed from its geographic system to it and back. A record that
// fails (a transverse Mercator with scale factor 0, say) would fail every transformation later.
void RequireUsable(int unit, int geogcs, const CCPlugIns::tabProjection& method,
                   const double (&p)[CCPlugIns::tabProjection::kMaxParams]) {
    // RequireUsable checks this copy with zeros for absent values, while SavePCSRecord later gets
    // the original array and can still tell absent from 0.
    double v[CCPlugIns::tabProjection::kMaxParams];
    for (int i = 0; i < CCPlugIns::tabProjection::kMaxParams; ++i)
        v[i] = p[i] == kAbsentParameter ? 0.0 : p[i];
    CC::YSpatialReference projected, geographic;
    YDriverSession::TakeGdalError();
    // A result other than 0 is a failure. The geographic system is imported second and is skipped
    // when the projected one has already failed, so the error taken below belongs to the first
    // import that went wrong.
    if (projected.importFromKVT(0, unit, geogcs, method.nMethodCode, v[0], v[1], v[2], v[3], v[4],
                                v[5], v[6]) != 0 ||
        geographic.importFromEPSG(geogcs) != 0) {
        const std::string reason = YDriverSession::TakeGdalError();
        throw YToolError::Data("the driver cannot build the system" +
                               (reason.empty() ? std::string() : " (" + reason + ")") +
                               ", so it is not saved; " + ParametersHint());
    }
    double longitude = 0.0, latitude = 0.0;
    TestPoint(YDefinitionReader::DriverObject(projected), longitude, latitude);
    // The point goes in as longitude, latitude and is overwritten in place, so the originals are
    // kept for the comparison at the end.
    double x = longitude, y = latitude;
    // A count above 0 is not enough: a projection can report success and still give an infinite or
    // undefined coordinate, which isfinite catches.
    const bool forward = RequireTransformation(geographic, projected)->Transform(1, &x, &y) > 0 &&
                         std::isfinite(x) && std::isfinite(y);
    double backX = x, backY = y;
    // The way back is not even built when the way forward failed. In that case back is false and
    // the error below reports the forward failure.
    const bool back =
        forward && RequireTransformation(projected, geographic)->Transform(1, &backX, &backY) > 0;
    // A millionth of a degree is about 0.1 m on the ground, wide enough for rounding in the two
    // transformations and far too narrow for a wrong parameter to slip through as noise.
    constexpr double kToleranceDegrees = 1e-6;
    // The comparisons are written as "not less than" so that a NaN fails them: any comparison with
    // NaN is false, and the negation makes it an error.
    if (!back || !(std::fabs(backX - longitude) < kToleranceDegrees) ||
        !(std::fabs(backY - latitude) < kToleranceDegrees)) {
        const std::string reason = YDriverSession::TakeGdalError();
        throw YToolError::Data("PROJ cannot transform the point " + YNumbers::Shortest(longitude) +
                               " " + YNumbers::Shortest(latitude) + " to the system and back" +
                               (reason.empty() ? std::string() : " (" + reason + ")") +
                               ", so it is not saved; " + ParametersHint());
    }
}

// Other records of pcs.csv with the name, as EPSG:CODE texts.
std::vector<std::string> CodesNamed(const std::string& name) {
    // Reads two columns of the same table and pairs them by row, stopping at the shorter one. The
    // names must match exactly, including case.
    YArray<YString> codes, names;
    Ycc::GetColomnCSV(epsg::kPcsTable, epsg::kCrsCodeColumn, codes);
    Ycc::GetColomnCSV(epsg::kPcsTable, kCrsNameColumn, names);
    std::vector<std::string> found;
    for (int i = 0; i < names.GetSize() && i < codes.GetSize(); ++i)
        if (name == names[i].c_str())
            found.push_back(std::string("EPSG:") + codes[i].c_str());
    return found;
}

// The number after each name says how many values the option takes. The first three are mandatory,
// which RequiredCode enforces; params may be left out.
const std::vector<YOptionSpec> kSavePcsOptions = {
    {"unit", 1}, {"geogcs", 1}, {"method", 1}, {"params", 1}};

// Checks everything before it writes: the name, the three codes against the tables, the parameters
// against the method, and then the built system by a transformation there and back. SavePCSRecord
// comes after all of these, so a refused record leaves pcs.csv as it was.
int RunSavePcs(const std::vector<std::string>& words) {
    const YArguments args(words, kSavePcsOptions);
    args.RequirePositionals(1, 1,
                            "yrdcc save-pcs NAME --unit N --geogcs N --method N "
                            "[--params P1,...]");
    const std::string name = CheckedName(args.Positionals()[0]);
    const int unit = RequiredCode(args, "unit", "the EPSG linear unit code, 9001 for metres");
    const int geogcs = RequiredCode(args, "geogcs", "the EPSG geographic system, 4326 for WGS 84");
    const int methodCode = RequiredCode(args, "method", "the EPSG projection method code");
    const std::string folder = YDriverSession::RequireResources();

    const CCPlugIns::tabProjection* method = FindMethod(methodCode);
    if (method == nullptr)
        throw YToolError::Usage("method " + std::to_string(methodCode) +
                                " is not a projection method the driver stores; give one of " +
                                MethodCodes());
    YArray<YString> unitRecord;
    Ycc::GetRecordCSV(epsg::kUnitTable, "UOM_CODE", std::to_string(unit).c_str(), unitRecord);
    // The size test covers both a unit without a record and a row too short to have a type, and it
    // must stand first because the field is read in the second half of the condition.
    if (unitRecord.GetSize() <= kUnitTypeField || !(unitRecord[kUnitTypeField] == kLinearUnitType))
        throw YToolError::Usage("--unit " + std::to_string(unit) +
                                " is not a linear unit of unit_of_measure.csv (9001 is the metre)");
    if (Ycc::GetDatumEPSGString(geogcs).IsEmpty())
        throw YToolError::Usage("--geogcs " + std::to_string(geogcs) +
                                " is not a geographic system of gcs.csv; check it with "
                                "'yrdcc epsg " +
                                std::to_string(geogcs) + "'");
    double p[CCPlugIns::tabProjection::kMaxParams];
    ReadParameters(args, *method, p);
    RequireUsable(unit, geogcs, *method, p);
    // The names are collected before the save; afterwards the new record would be found as its own
    // namesake and every save would warn.
    const std::vector<std::string> namesakes = CodesNamed(name);

    // Clears errors left by the checks above, so that a reason quoted after a failed save is about
    // the save.
    YDriverSession::TakeGdalError();
    const int code = Ycc::SavePCSRecord(YString(name.c_str()), unit, geogcs, methodCode, p[0], p[1],
                                        p[2], p[3], p[4], p[5], p[6]);
    // A code of 0 means that nothing was saved. When GDAL holds no error text, the message falls
    // back to naming the file that could not be appended to.
    if (code == 0) {
        // The driver says why: a lock held too long, a row that stops the table, a full disk.
        const std::string reason = YDriverSession::TakeGdalError();
        throw YToolError::Data("the system was not saved: " +
                               (reason.empty() ? "cannot append to " + folder +
                                                     "/pcs.csv; check that the file is writable"
                                               : reason));
    }
    // The new code stands alone on standard output, so a script can read it directly; the warning
    // goes to standard error and does not change the exit status.
    std::printf("%d\n", code);
    if (!namesakes.empty()) {
        std::string list;
        for (const std::string& other : namesakes)
            list += (list.empty() ? "" : ", ") + other;
        // Standard output may be buffered while standard error is not. Without the flush the
        // warning could appear ahead of the code it belongs to.
        std::fflush(stdout);
        std::fprintf(stderr,
                     "yrdcc save-pcs: warning: '%s' is also the name of %s; tell them apart by "
                     "their codes\n",
                     YOutput::Field(name).c_str(), YOutput::Field(list).c_str());
    }
    return kExitSuccess;
}

}  // namespace

// The code ranges in this help are plain text, whereas the list functions print as many codes as
// the driver returns. If the driver's arrays change in size, the text has to be changed by hand.
const YCommand kListCommand = {
    "list", "list the KVT projection or datum codes",
    "usage: yrdcc list projections\n"
    "       yrdcc list datums\n"
    "\n"
    "Lists the maker's KVT codes with the names the EPSG tables give them, one per line and\n"
    "tab-separated:\n"
    "  projections      CODE NAME DATUM for the projection codes 0 to 415 (DATUM is the KVT\n"
    "                   datum code the system uses; \"unsupported\" codes have no system)\n"
    "  datums           CODE NAME for the datum codes 0 to 127 (\"(none)\" where a code has\n"
    "                   no EPSG system)\n"
    "\n"
    "example: yrdcc list datums\n",
    RunList, &kListOptions};

const YCommand kEpsgCommand = {
    "epsg", "the name of an EPSG coordinate system in the tables",
    "usage: yrdcc epsg CODE\n"
    "\n"
    "Looks CODE (or EPSG:CODE) up in the resource folder's projected and geographic system\n"
    "tables and writes CODE NAME KIND, tab-separated, KIND being projected or geographic. A\n"
    "code the tables do not hold but PROJ knows (a geocentric, 3D or vertical system) is\n"
    "named in the error.\n"
    "\n"
    "example: yrdcc epsg 32633\n",
    RunEpsg, &kEpsgOptions};

// The example passes five values, which ReadParameters puts into slots 0 to 4 in the order typed;
// slots 5 and 6 stay absent. Options are described here and declared in kSavePcsOptions, so a new
// one needs both.
const YCommand kSavePcsCommand = {
    "save-pcs", "add a user projected system to the EPSG tables",
    "usage: yrdcc save-pcs NAME --unit N --geogcs N --method N [--params P1,P2,...]\n"
    "\n"
    "Appends a projected coordinate system to the resource folder's pcs.csv and writes the\n"
    "code it was given (60000 upwards). It can then be used as EPSG:CODE. The system is built\n"
    "first, as the tables will give it back, and a point at its origin is transformed to it\n"
    "and back: a system PROJ cannot use is not saved. A name that pcs.csv already holds is\n"
    "saved with a warning. A table that does not parse to its end (a quote that no later\n"
    "line closes) is not appended to; the error names the row to mend.\n"
    "\n"
    "  NAME             the system's name (no commas, quotes or line ends)\n"
    "  --unit N         its EPSG linear unit code (9001 metre)\n"
    "  --geogcs N       its EPSG geographic system (4326 WGS 84)\n"
    "  --method N       its EPSG projection method, one the driver stores (9807 transverse\n"
    "                   Mercator, 9801 and 9802 Lambert conformal conic, ...)\n"
    "  --params P,...   the method's parameters in its order, angles in decimal degrees; an\n"
    "                   empty or missing value is stored as absent\n"
    "\n"
    "example: yrdcc save-pcs \"My TM\" --unit 9001 --geogcs 4326 --method 9807 "
    "--params 0,15,0.9996,500000,0\n",
    RunSavePcs, &kSavePcsOptions};

}  // namespace yrdcc
