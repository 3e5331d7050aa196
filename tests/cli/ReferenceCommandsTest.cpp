// info, epsg, list, pixel and warp on the built driver and its resource folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "CliTestSupport.h"

using namespace clitest;

namespace {

// The value after "Label:" in info's text output.
std::string Field(const std::string& out, const std::string& label) {
    // Takes the first line that begins with the label and a colon, so "Projection" does not match
    // a longer label. Blanks used for alignment are skipped. A label without a value gives an
    // empty string, and an absent label gives "(missing)", so a test can tell the two apart.
    for (const std::string& line : Lines(out))
        if (line.rfind(label + ":", 0) == 0) {
            const std::size_t value = line.find_first_not_of(' ', label.size() + 1);
            return value == std::string::npos ? "" : line.substr(value);
        }
    return "(missing)";
}

// UTM zone 33 written out, with the same meridian and scale, but a false easting of 600000 instead
// of 500000 and a false northing of -100 instead of 0. Going there from EPSG:32633 is therefore a
// pure shift.
const char kShiftedTm[] =
    "+proj=tmerc +lat_0=0 +lon_0=15 +k=0.9996 +x_0=600000 +y_0=-100 +datum=WGS84 +units=m";

}  // namespace

TEST(InfoCommand, DescribesEveryForm) {
    struct Case {
        std::string definition;
        std::string projection;
        std::string reference;
        std::string oldCodes;
    };
    // The same zone comes in several forms, and the old codes stay "projection 1, datum 118"
    // throughout them, while the projection's name and the reference code depend on what the form
    // carries. A leading '@' reads the definition from a file; the .prj path is given without it.
    const Case cases[] = {
        {"EPSG:32633", "WGS 84 / UTM zone 33N", "32633", "projection 1, datum 118"},
        {"epsg:4326", "Geographic Lat/Lon", "4326", "projection 0, datum 118"},
        // Without EPSG names the projection is GDAL's method.
        {"+proj=utm +zone=33 +datum=WGS84 +units=m +no_defs", "Transverse_Mercator", "(none)",
         "projection 1, datum 118"},
        {"kvt:1,118,33,1,9001", "Transverse_Mercator", "(none)", "projection 1, datum 118"},
        // A multi-line WKT file, and ESRI WKT recognised by its datum names.
        {"@" + DataFolder() + "laea_europe.wkt", "ETRS89-extended / LAEA Europe", "3035",
         "projection -1, datum 118"},
        {DataFolder() + "utm33_esri.prj", "WGS 84 / UTM zone 33N", "(none)",
         "projection 1, datum 118"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Yrdcc({"info", c.definition});
        ASSERT_EQ(r.status, 0) << c.definition << ": " << r.err;
        EXPECT_EQ(Field(r.out, "Projection"), c.projection) << c.definition;
        EXPECT_EQ(Field(r.out, "Reference system"), c.reference) << c.definition;
        EXPECT_EQ(Field(r.out, "Old KVT codes"), c.oldCodes) << c.definition;
        EXPECT_EQ(Field(r.out, "Coordinate type"), "3 (georeferenced)") << c.definition;
    }
}

TEST(InfoCommand, KvtCodeSetsAndExports) {
    const ToolResult r = Yrdcc({"info", "EPSG:32633"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Field(r.out, "Unit"), "metre (code 9001)");
    // The parameters are those of UTM zone 33: latitude of origin 0, central meridian 15, scale
    // 0.9996, false easting 500000 and false northing 0, with zeros filling the remaining places.
    EXPECT_EQ(Field(r.out, "KVT projected"),
              "geographic 4326, ellipsoid 7030, unit 9001, method 9807, parameters 0 15 0.9996 "
              "500000 0 0 0");
    EXPECT_EQ(Field(r.out, "KVT geographic"), "geographic 4326, ellipsoid 7030, angular unit 9122");
    // The line end before "WKT:" makes sure that the heading starts a line, and the one after it
    // that the WKT begins on the next.
    EXPECT_NE(r.out.find("\nWKT:\nPROJCS[\"WGS 84 / UTM zone 33N\",\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nPROJ.4:\n+proj=utm +zone=33 +datum=WGS84"), std::string::npos);
    // A geographic system has no projected code set.
    EXPECT_EQ(Field(Yrdcc({"info", "EPSG:4326"}).out, "KVT projected"), "(none)");
}

TEST(InfoCommand, JsonIsOneWellFormedObject) {
    const ToolResult r = Yrdcc({"info", "--json", "EPSG:32633"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The WKT member has line ends of its own, so a single output line shows that they were
    // escaped and not written as they are.
    ASSERT_EQ(Lines(r.out).size(), 1u);
    EXPECT_TRUE(IsWellFormedJson(r.out)) << r.out;
    // Looks for pieces of the object and not the whole, so new members can be added without
    // touching this test. A piece spanning two members does fix their order.
    for (const char* member :
         {"\"projection\":\"WGS 84 / UTM zone 33N\"", "\"unit\":{\"name\":\"metre\",\"code\":9001}",
          "\"coordinate_type\":{\"code\":3,", "\"reference_system_code\":32633",
          "\"method\":9807,\"parameters\":[0,15,0.9996,500000,0,0,0]",
          "\"old_kvt\":{\"projection\":1,\"datum\":118}",
          // WKT carries quotes and line ends, escaped.
          "\"wkt\":\"PROJCS[\\\"WGS 84 / UTM zone 33N\\\",\\n", "\"proj4\":\"+proj=utm +zone=33"})
        EXPECT_NE(r.out.find(member), std::string::npos) << member;
    const ToolResult geographic = Yrdcc({"info", "--json", "EPSG:4326"});
    EXPECT_TRUE(IsWellFormedJson(geographic.out));
    // A geographic system still has the member, with the value null, so a reader of the JSON need
    // not test for its presence.
    EXPECT_NE(geographic.out.find("\"kvt_projected\":null"), std::string::npos);
}

TEST(InfoCommand, DefinitionErrors) {
    struct Case {
        std::string definition;
        int status;
        std::string message;
    };
    // The definitions fail at different stages: not recognised as a form, a code that is no
    // number, a well-formed code that names nothing, WKT cut off in the middle, a projection PROJ
    // does not know, too few codes, and a file that is not there. All of them end in status 1,
    // because the arguments themselves are complete.
    const Case cases[] = {
        {"nonsense", 1, "'nonsense' is not a definition; give EPSG:n"},
        {"EPSG:abc", 1, "has no EPSG code"},
        {"EPSG:999999", 1, "EPSG:999999 is not a coordinate system"},
        {"PROJCS[\"x\",GEOGCS[", 1, "the WKT 'PROJCS[\"x\",GEOGCS[' could not be read"},
        {"+proj=nowhere", 1, "Unknown projection"},
        {"kvt:1,118", 1, "needs five codes"},
        {"kvt:9999,1,1,1,9001", 1, "names no coordinate system"},
        {"@/nonexistent/file.prj", 1, "does not exist"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Yrdcc({"info", c.definition});
        EXPECT_EQ(r.status, c.status) << c.definition << ": " << r.err;
        // Nothing may reach standard output, so a script that captures it does not take half a
        // description for a result.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    }
}

TEST(TableCommands, ListsAndEpsgNames) {
    const ToolResult projections = Yrdcc({"list", "projections"});
    ASSERT_EQ(projections.status, 0) << projections.err;
    const std::vector<std::string> rows = Lines(projections.out);
    // The row counts are pinned because the position of a row is its code in the rows checked: row
    // 118 of the datums begins with 118. That is the datum which info reports as "datum 118" for
    // WGS 84. A row dropped or inserted would shift the codes after it.
    ASSERT_EQ(rows.size(), 416u);
    EXPECT_EQ(rows[0], "0\tGeographic Lat/Lon\t118");
    EXPECT_EQ(rows[1], "1\tUTM\t118");
    const std::vector<std::string> datums = Lines(Yrdcc({"list", "datums"}).out);
    ASSERT_EQ(datums.size(), 128u);
    EXPECT_EQ(datums[118], "118\tWGS 84");
    EXPECT_EQ(datums[127], "127\t(none)");

    EXPECT_EQ(Yrdcc({"epsg", "32633"}).out, "32633\tWGS 84 / UTM zone 33N\tprojected\n");
    EXPECT_EQ(Yrdcc({"epsg", "EPSG:4326"}).out, "4326\tWGS 84\tgeographic\n");
    const ToolResult unknown = Yrdcc({"epsg", "999999"});
    // An unknown EPSG code is a failed lookup with status 1, while an unknown table name, as in
    // "list units" below, is a misuse of the command with status 2.
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("is in neither pcs.csv nor gcs.csv"), std::string::npos);
    EXPECT_EQ(Yrdcc({"list", "units"}).status, 2);
}

TEST(PixelCommand, ConvertsBetweenUnits) {
    struct Case {
        std::vector<std::string> args;
        double sizeX, sizeY, tolerance;
    };
    // The arguments are source, target, a location in the target system and a pixel size in the
    // source's units. One arc-second of the equator is 6378137 * pi / 648000 = 30.922 m, and
    // northwards 30.715 m because of the flattening. These are lengths on the ground: with the UTM
    // scale of 0.9996 the first would be 30.910, outside the tolerance.
    const Case cases[] = {
        // One arc-second on the equator, east-west and north-south.
        {{"EPSG:4326", "EPSG:32633", "500000", "0", "0.0002777777777777778",
          "0.0002777777777777778"},
         30.922,
         30.715,
         0.001},
        // --latlon: a geographic DST's location latitude first.
        {{"--latlon", "EPSG:32633", "EPSG:4326", "0", "15", "30.9221", "30.7151"},
         0.000277778,
         0.000277778,
         1e-9},
        {{"--latlon", "EPSG:4326", "EPSG:32633", "500000", "0", "0.0002777777777777778",
          "0.0002777777777777778"},
         30.922,
         30.715,
         0.001},
        {{"EPSG:32633", "EPSG:4326", "15", "0", "30.9221", "30.7151"},
         0.000277778,
         0.000277778,
         1e-9},
        {{"EPSG:32633", "+proj=utm +zone=33 +datum=WGS84 +units=ft", "500000", "0", "1", "2"},
         3.2808,
         6.5617,
         0.0001},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"pixel"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolResult r = Yrdcc(args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::istringstream values(r.out);
        double x = 0, y = 0;
        values >> x >> y;
        // The tolerance belongs to the case, because sizes in degrees are about a hundred thousand
        // times smaller than those in metres; 0.001 would accept even zero there.
        EXPECT_NEAR(x, c.sizeX, c.tolerance) << c.args[0] << " " << c.args[2] << ": " << r.out;
        EXPECT_NEAR(y, c.sizeY, c.tolerance) << c.args[0] << " " << c.args[2] << ": " << r.out;
    }
    // Latitude 95 lies beyond the pole, so the location has no counterpart in the source system,
    // and the command must say so instead of printing a size.
    const ToolResult outside = Yrdcc({"pixel", "EPSG:32633", "EPSG:4326", "15", "95", "1", "1"});
    EXPECT_EQ(outside.status, 1);
    EXPECT_NE(outside.err.find("no pixel size at X 15 Y 95"), std::string::npos) << outside.err;
}

// Order 2 stands for the affine fit, with terms in x, in y and a constant. Such a fit can
// reproduce a shift exactly, so whatever remains is rounding.
TEST(WarpCommand, AffineMapIsReproduced) {
    const ToolResult r = Yrdcc({"warp", "EPSG:32633", kShiftedTm, "400000", "4000000", "600000",
                                "5000000", "--order", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // x' = x + 100000, y' = y - 100: a shift, fitted without residual.
    const std::string x = Field(r.out, "Global x'");
    // Rounding may put the coefficient a hair below or above 1, so both beginnings are accepted.
    EXPECT_EQ(x.rfind("0.99999999999", 0) == 0 || x.rfind("1.00000000000", 0) == 0, true) << x;
    EXPECT_NE(x.find("+ 99999.9999999"), std::string::npos) << x;
    EXPECT_NE(Field(r.out, "Global y'").find("- 99.99999999"), std::string::npos);
    // The field reads "x A unit, y B unit". Split at blanks, the unit and its comma are one word,
    // so two words lie between the numbers.
    std::istringstream residuals(Field(r.out, "Residuals"));
    std::string label;
    // Started at 1 so that a missing line fails the limits below: Field() then returns
    // "(missing)", the stream ends after that word and both values keep their 1.
    double rmsX = 1, rmsY = 1;
    residuals >> label >> rmsX >> label >> label >> rmsY;
    EXPECT_LT(rmsX, 1e-6);
    EXPECT_LT(rmsY, 1e-6);
    EXPECT_EQ(Field(r.out, "Cells"), "(missing)");  // one cell: a global fit only
}

// The residuals "x A unit, y B unit" of a report line.
std::pair<double, double> ResidualsOf(const std::string& field) {
    // Reads the same layout as above. Both numbers stay at -1 when the field is "(missing)", a
    // value that a root mean square cannot have.
    std::istringstream in(field);
    std::string x, unit, y;
    double a = -1, b = -1;
    in >> x >> a >> unit >> y >> b;
    return {a, b};
}

TEST(WarpCommand, EachFitHasItsOwnResiduals) {
    const ToolResult r = Yrdcc({"warp", "EPSG:4326", "EPSG:32633", "12", "45", "18", "50",
                                "--order", "2", "--cells", "4,3"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Four cells along x and three along y make the 12 counted next. Looking for cell 4,3 and the
    // absence of 3,4 shows that x is named first; with equal numbers the two orders could not be
    // told apart.
    EXPECT_EQ(Field(r.out, "Cells"),
              "4 x 3 over 12 45 18 50, cell X,Y counted from 1,1 at the smallest x and y");
    // Cells are named X,Y as --cells NX,NY counts them.
    EXPECT_EQ(Count(r.out, "\nCell "), 12);
    EXPECT_NE(r.out.find("\nCell 4,3:"), std::string::npos);
    EXPECT_EQ(r.out.find("\nCell 3,4:"), std::string::npos);
    // An affine fit over 6 x 5 degrees misses by kilometres; its cells by much less.
    const auto global = ResidualsOf(Field(r.out, "Residuals"));
    const auto whole = ResidualsOf(Field(r.out, "With cells"));
    EXPECT_GT(global.first, 1000.0) << r.out;
    // A cell is 1.5 degrees wide instead of 6, and 1.67 high instead of 5. The error of an affine
    // fit grows roughly with the square of the extent, so a third is a generous limit.
    EXPECT_LT(whole.first, global.first / 3) << r.out;
    EXPECT_NE(Field(r.out, "Residuals").find(" m, y "), std::string::npos);
    // The same rectangle latitude first.
    const ToolResult latFirst = Yrdcc({"warp", "--latlon", "EPSG:4326", "EPSG:32633", "45", "12",
                                       "50", "18", "--order", "2", "--cells", "4,3"});
    // The whole report must be the same, so --latlon changes how the rectangle is read and not how
    // it is reported.
    EXPECT_EQ(latFirst.out, r.out);
}

TEST(WarpCommand, MeaninglessFitsWarn) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
        bool printed;  // the report is still written
    };
    // For the orthographic case the rectangle runs from longitude 80 to 100. That projection,
    // centred on 0, shows the hemisphere up to 90, so the samples beyond have no image while the
    // others can still be fitted.
    const Case cases[] = {
        // A whole-world affine fit to one UTM zone.
        {{"EPSG:4326", "EPSG:32633", "-180", "-80", "180", "80", "--order", "2"},
         "do not approximate the transformation",
         true},
        {{"EPSG:4326", "EPSG:32633", "-180", "-80", "180", "80", "--order", "2", "--cells", "2,2"},
         "4 of 4 cells miss their samples",
         true},
        // Samples beyond the projection's reach do not transform.
        {{"EPSG:4326", "+proj=ortho +lat_0=0 +lon_0=0 +datum=WGS84", "80", "-10", "100", "10",
          "--order", "2"},
         "samples of the rectangle did not transform",
         true},
        // A rectangle too small for order 5 at its distance from the origin: a singular fit
        // is refused, not printed with coefficients made of rounding noise.
        {{"EPSG:4326", "EPSG:32633", "15", "45", "15.000001", "45.000001", "--order", "5"},
         "do not determine polynomials of order 5 to working precision",
         false},
        // No transformation between the systems: no identity passed off as a fit.
        {{"GEOGCS[\"Mars\",DATUM[\"D_Mars\",SPHEROID[\"Mars\",3396190,0]],PRIMEM[\"Greenwich\",0],"
          "UNIT[\"Degree\",0.0174532925199433]]",
          "EPSG:32633", "14", "47", "16", "49", "--order", "2"},
         "there is no transformation between the two systems",
         false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"warp"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolResult r = Yrdcc(args);
        // Status 1 also where the report is printed: the numbers are there to look at, but a
        // script must not take them for a usable fit.
        EXPECT_EQ(r.status, 1) << c.message << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A report begins with "Order:", so this distinguishes a fit that was printed with a
        // warning from one that was refused.
        EXPECT_EQ(r.out.rfind("Order:", 0) == 0, c.printed) << r.out;
    }
}

// The numbers of the attributes x, y, x1, y1, x2, y2, width and height of each element.
struct Box {
    // For a line these are its two ends as written, so right may be smaller than x. Callers
    // therefore take the minimum and maximum of both.
    double x = 0, y = 0, right = 0, bottom = 0;
};

std::vector<Box> ElementsOf(const std::string& group) {
    std::vector<Box> boxes;
    // Goes from one '<' to the next and reads the tag up to its '>'. Tags other than rect, text
    // and line, closing ones among them, are passed over.
    for (std::size_t at = group.find('<'); at != std::string::npos; at = group.find('<', at + 1)) {
        const std::string tag = group.substr(at, group.find('>', at) - at);
        // The blank before the name and the quote after it keep "x" from matching "x1" or the end
        // of a longer name. The 3 added to the name's length skips the blank, the equals sign and
        // the quote, and atof stops at the closing quote.
        const auto attribute = [&](const std::string& name, double fallback) {
            const std::size_t p = tag.find(" " + name + "=\"");
            return p == std::string::npos ? fallback : std::atof(tag.c_str() + p + name.size() + 3);
        };
        // A text without width and height becomes a point, so what is checked for it is the place
        // where it is anchored and not how far its letters reach.
        if (tag.rfind("<rect", 0) == 0 || tag.rfind("<text", 0) == 0) {
            Box b;
            b.x = attribute("x", 0), b.y = attribute("y", 0);
            b.right = b.x + attribute("width", 0), b.bottom = b.y + attribute("height", 0);
            boxes.push_back(b);
        } else if (tag.rfind("<line", 0) == 0) {
            boxes.push_back(
                {attribute("x1", 0), attribute("y1", 0), attribute("x2", 0), attribute("y2", 0)});
        }
    }
    return boxes;
}

// Cuts from the group's opening tag to the next "</g>". A group nested inside would end the piece
// early. An unknown name gives an empty string, in which ElementsOf finds nothing.
std::string GroupOf(const std::string& svg, const std::string& name) {
    const std::size_t start = svg.find("<g class=\"" + name + "\"");
    if (start == std::string::npos)
        return "";
    return svg.substr(start, svg.find("</g>", start) - start);
}

TEST(WarpCommand, PictureHasLegendAxesAndCaptionInView) {
    ScratchFolder folder;
    const std::string svg = folder.Path() + "/fit.svg";
    const ToolResult r = Yrdcc({"warp", "EPSG:4326", "EPSG:32633", "12", "45", "18", "50",
                                "--order", "3", "--cells", "4,3", "--svg", svg});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string picture = ReadFile(svg);
    std::string root;
    ASSERT_TRUE(IsWellFormedXml(picture, root));
    EXPECT_EQ(root, "svg");
    double width = 0, height = 0;
    // The two zeros are part of the format, so a view that starts elsewhere yields fewer than two
    // numbers and fails. The checks below can then take 0 as the lower limit.
    ASSERT_EQ(std::sscanf(picture.c_str() + picture.find("viewBox=\""), "viewBox=\"0 0 %lf %lf",
                          &width, &height),
              2);
    EXPECT_EQ(Count(picture, "class=\"cell\""), 12);

    for (const char* name : {"caption", "axis", "legend", "cells"}) {
        const std::string group = GroupOf(picture, name);
        const std::vector<Box> boxes = ElementsOf(group);
        // Needed before the loop: a missing or empty group would otherwise pass, there being no
        // element to fall outside the view.
        ASSERT_FALSE(boxes.empty()) << name;
        for (const Box& b : boxes) {
            EXPECT_GE(std::min(b.x, b.right), 0) << name;
            EXPECT_GE(std::min(b.y, b.bottom), 0) << name;
            EXPECT_LE(std::max(b.x, b.right), width) << name;
            EXPECT_LE(std::max(b.y, b.bottom), height) << name;
        }
    }
    // The caption names the systems; the axes carry the rectangle's coordinates and their
    // names; the legend is a fixed scale in metres with its steps named.
    EXPECT_NE(GroupOf(picture, "caption").find("EPSG:4326 to EPSG:32633, order 3, 4 x 3 cells"),
              std::string::npos);
    // The labels are searched with the brackets of the surrounding tags, so "12" has to be a whole
    // text and cannot be found inside a longer number.
    const std::string axis = GroupOf(picture, "axis");
    for (const char* label :
         {">12<", ">18<", ">45<", ">50<", ">longitude (degrees)<", ">latitude (degrees)<"})
        EXPECT_NE(axis.find(label), std::string::npos) << label;
    const std::string legend = GroupOf(picture, "legend");
    for (const char* label :
         {">1 mm<", ">1 cm<", ">10 cm<", ">1 m<", ">10 m<", ">100 m<", ">1 km<", ">no fit<"})
        EXPECT_NE(legend.find(label), std::string::npos) << label;
    // Seven limits from 1 mm to 1 km divide the scale into eight steps, and "no fit" adds a ninth
    // colour.
    EXPECT_EQ(Count(legend, "<rect"), 9);

    // The scale is fixed: the same fit coloured the same whatever its neighbours.
    const ToolResult global = Yrdcc(
        {"warp", "EPSG:4326", "EPSG:32633", "14", "47", "16", "49", "--order", "4", "--svg", svg});
    ASSERT_EQ(global.status, 0);
    const std::string one = ReadFile(svg);
    EXPECT_EQ(Count(one, "class=\"cell\""), 1);
    EXPECT_NE(one.find("fill=\"#fee08b\" class=\"cell\""), std::string::npos)
        << "3.8 m lies in the step from 1 m to 10 m";
}

TEST(WarpCommand, PngIsTheRenderedPicture) {
    ScratchFolder folder;
    const std::string png = folder.Path() + "/fit.png";
    const ToolResult r = Yrdcc({"warp", "EPSG:4326", "EPSG:32633", "14", "47", "16", "49",
                                "--order", "4", "--cells", "2,2", "--png", png});
    // The PNG needs librsvg, which a build may lack. Just that message leads to a skip; another
    // failure still counts.
    if (r.status == 1 && r.err.find("built without librsvg") != std::string::npos)
        GTEST_SKIP() << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string image = ReadFile(png);
    // Width and height end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk type
    // and twice 4 for the sizes. The reads below rely on this check.
    ASSERT_GT(image.size(), 24u);
    EXPECT_EQ(image.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // PNG stores numbers with the highest byte first. The bytes are cast to unsigned char before
    // shifting, as a negative char would spread its sign over the higher bits.
    const auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(image[at]) << 24) |
               (static_cast<unsigned char>(image[at + 1]) << 16) |
               (static_cast<unsigned char>(image[at + 2]) << 8) |
               static_cast<unsigned char>(image[at + 3]);
    };
    EXPECT_EQ(be32(16), 820u);  // the picture's width
    EXPECT_GT(be32(20), 300u);
}

TEST(WarpCommand, ErrorsWriteNoFile) {
    ScratchFolder folder;
    const std::string svg = folder.Path() + "/fit.svg";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 2 is for options that are wrong or missing by themselves, status 1 for well-formed
    // input that leaves nothing to fit. In the third case both x values are 12, so the rectangle
    // has no width.
    const Case cases[] = {
        {{"EPSG:4326", "EPSG:32633", "12", "45", "18", "50", "--order", "6"}, 2, "not an order"},
        {{"EPSG:4326", "EPSG:32633", "12", "45", "18", "50"}, 2, "missing --order"},
        {{"EPSG:4326", "EPSG:32633", "12", "45", "12", "50", "--order", "2"}, 1, "no area"},
        {{"EPSG:4326", "EPSG:32633", "12", "45", "18", "50", "--order", "2", "--cells", "0,3"},
         2,
         "at least one cell"},
        {{"EPSG:4326", "EPSG:4326", "12", "45", "18", "50", "--order", "2"}, 1, "the same"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"warp"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Added to each case, so the missing file below is due to the error and not to a picture
        // that was not asked for.
        args.insert(args.end(), {"--svg", svg});
        const ToolResult r = Yrdcc(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(Exists(svg)) << c.message;
    }
    // The fit itself is sound here, but the folder for the picture does not exist. Standard output
    // must stay empty, so the failed write has to be known before the report goes out.
    const ToolResult unwritable =
        Yrdcc({"warp", "EPSG:4326", "EPSG:32633", "12", "45", "18", "50", "--order", "2", "--svg",
               folder.Path() + "/missing/fit.svg"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
    EXPECT_EQ(unwritable.out, "");
}
