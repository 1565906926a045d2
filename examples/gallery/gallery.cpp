// The toolkit gallery: draws pages of toolkit calls off-screen in Mesa (no
// window, no GLUT) and writes each page as a PNG, together with a README.md
// that lists, for every page, the exact calls each cell makes.
//
// Usage: gallery OUTPUT_FOLDER
#include <GL/osmesa.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <quorvane/draw/draw.h>

#include "shell/png_file.h"

using namespace quorvane;

namespace {

// The viewer's 4:3 aspect at three quarters of its size.
constexpr int PageWidth = 480;
// Three quarters of PageWidth. Other places count on the size as it stands: renderPage writes 4 /
// 3 into its frustum, showNamedColours starts from -240 and 180, and IndexHeader tells the reader
// 480 × 360.
constexpr int PageHeight = 360;

// The cells use these names directly, so they show up in the captions of the README, where
// IndexHeader lists them for the reader. Renaming one means changing that list too.
const Color3 black = makeColor3(0, 0, 0);
const Color3 grey = makeColor3(0.55f, 0.55f, 0.6f);
const Color3 red = makeColor3(0.85f, 0.15f, 0.15f);
const Color3 orange = makeColor3(0.95f, 0.55f, 0.1f);
const Color3 yellow = makeColor3(0.95f, 0.85f, 0.1f);
const Color3 green = makeColor3(0.15f, 0.6f, 0.25f);
const Color3 blue = makeColor3(0.15f, 0.3f, 0.85f);
const Color3 purple = makeColor3(0.55f, 0.25f, 0.7f);
const Color3 gold = makeColor3(0.9f, 0.7f, 0.2f);
const Color3 teal = makeColor3(0.2f, 0.65f, 0.7f);

// Entry i colours corner i. showTriangleCorners passes the same list with a count of 3, so yellow
// is left out there.
const Color3 cornerColours[4] = {red, green, blue, yellow};
// Holds one colour for each corner of hexagon and hexagon3. The cells pass it with a count of 6,
// so the three lists must keep the same length.
const Color3 rainbow[6] = {red, orange, yellow, green, blue, purple};

// zigzag3 repeats these points at z = 0 so the Point2 and Point3 calls can be compared. The cells
// pass the length as a plain 5 and IndexHeader spells out the coordinates, so a change here has to
// be made in those places as well.
const Point2 zigzag[5] = {{-45, -40}, {-22, 45}, {0, -20}, {22, 45}, {45, -40}};
// Counter-clockwise from the right, on a circle of radius 48 rounded to whole units: 48 cos 60° =
// 24 and 48 sin 60° = 41.6, taken as 42.
const Point2 hexagon[6] = {{48, 0}, {24, 42}, {-24, 42}, {-48, 0}, {-24, -42}, {24, -42}};
const Point3 zigzag3[5] = {{-45, -40, 0}, {-22, 45, 0}, {0, -20, 0}, {22, 45, 0}, {45, -40, 0}};
const Point3 hexagon3[6] = {{48, 0, 0}, {24, 42, 0}, {-24, 42, 0}, {-48, 0, 0}, {-24, -42, 0}, {24, -42, 0}};
// A clockwise triangle, given as it is: no corner ordering applied.
const Point3 clockwise3[3] = {{-45, -40, 0}, {0, 50, 0}, {45, -40, 0}};
// A convex arrow pointing along +X from the origin.
const Point3 arrow[5] = {{0, -12, 0}, {35, -12, 0}, {55, 0, 0}, {35, 12, 0}, {0, 12, 0}};

// Characters 32 to 126, in three lines.
const char* const printableAscii =
    " !\"#$%&'()*+,-./0123456789:;<=>?\n"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_\n"
    "`abcdefghijklmnopqrstuvwxyz{|}~";

// A quarter of a turn in radians, pi / 2. IndexHeader quotes this value and the next.
const float quarterTurn = 1.5707964f;
// pi / 6, or 30 degrees: the twelve dots of a showRepeated cell go once around, the last at 330
// degrees, one step short of the first.
const float twelfthTurn = 0.5235988f;

// Fills the rectangle's corner list with a colour per corner: red marks the
// first corner, then green, blue, yellow.
void showRectangleCorners(float x1, float y1, float x2, float y2) {
    Point3 corners[4];
    makeRectangleCorners(x1, y1, x2, y2, corners);
    // The colour list goes before the count in this form of fillPolygon. The corners are passed in
    // the order makeRectangleCorners wrote them, which is what the colours are there to show.
    fillPolygon(corners, cornerColours, 4);
}

// The same for a triangle's corners: red, green, blue.
void showTriangleCorners(float x1, float y1, float x2, float y2, float x3, float y3) {
    Point3 corners[3];
    makeTriangleCorners(x1, y1, x2, y2, x3, y3, corners);
    fillPolygon(corners, cornerColours, 3);
}

// The count points of the ellipse joined in grey, each drawn as a black dot,
// point 0 in red.
void showEllipsePoints(float x1, float y1, float x2, float y2, int count) {
    // Room for EllipseSegments points, so count must not be greater than that; the ellipses page
    // asks for 12.
    Point3 points[EllipseSegments];
    makeEllipsePoints(x1, y1, x2, y2, points, count);
    setColor(grey);
    drawClosedPolyline(points, count);
    // Runs backwards so that point 0 is drawn last: with no depth test, its red dot then lies over
    // its neighbours when count is large enough for the dots to touch.
    for (int i = count - 1; i >= 0; --i) {
        setColor(i == 0 ? red : black);
        drawPoint(points[i].x, points[i].y, points[i].z);
    }
}

// The arrow outlined in grey where it starts, filled in orange where m takes
// it (each corner through transform on the CPU), and the origin as a black dot.
void showTransformed(Matrix4 m) {
    Point3 moved[5];
    for (int i = 0; i < 5; ++i) {
        // x, y and z are used as they come out, with no division by w. That suits the matrices the
        // cells pass: rotations, scalings, translations and their products. For example,
        // translationMatrix(-40, -40, 0) takes the arrow's tip from (55, 0) to (15, -40).
        const Vector4 v = transform(m, makeVector4(arrow[i].x, arrow[i].y, arrow[i].z));
        moved[i] = makePoint3(v.x, v.y, v.z);
    }
    // The order decides what stays visible. The orange fill covers the grey outline where they
    // overlap, and the origin dot comes last because it sits on the arrow's back edge, which runs
    // from (0, -12) to (0, 12).
    setColor(grey);
    drawClosedPolyline(arrow, 5);
    fillPolygon(moved, 5, orange);
    setColor(black);
    drawPoint(0, 0, 0);
}

// count dots: start, then each one the step matrix applied to the one before;
// the first in red.
void showRepeated(Matrix4 step, Point3 start, int count) {
    Vector4 v = makeVector4(start.x, start.y, start.z);
    // Each dot is drawn before the step is applied, so the red one is start itself. With the step
    // that also scales by 0.9, a start 55 units out gives dots at 55, 49.5, 44.55 and so on, and
    // the 24th is about 4.9 from the centre.
    for (int i = 0; i < count; ++i) {
        setColor(i == 0 ? red : blue);
        drawPoint(v.x, v.y, v.z);
        v = transform(step, v);
    }
}

// The text in black over its box in grey: from the baseline at y to the
// capital height, from x to x + textWidth.
void showTextBox(float x, float y, float height, const char* text) {
    // The box goes first so the letters lie over it. Its bottom edge is the baseline, so tails
    // such as that of the g in "Height 36" hang below it. That cell's box runs from y = -18 to 18,
    // centred in the cell.
    drawRectangle(x, y, x + textWidth(height, text), y + height, grey);
    setColor(black);
    drawText(x, y, height, text);
}

// Lighting for the mesh pages: one white light shining from the upper left in
// front, and the current colour as the material, so setColor still picks the
// colour and the normals decide the shade.
void lightFromUpperLeft() {
    // The last entry, 0, makes this a direction and not a place. It points toward the light, the
    // opposite of the (1, -1, -1) that sunlight passes for the way the light travels.
    const GLfloat direction[4] = {-1, 1, 1, 0};
    // OpenGL turns the direction by the modelview matrix current at this call, so the light must
    // be set before a cell rotates its shape. Set afterwards, it would turn along with the shape.
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glEnable(GL_LIGHT0);
    // In OpenGL's default setting this makes the current colour the ambient and diffuse material
    // of both sides. Without it setColor would not change the look of a lit mesh. This and the
    // other enables last until renderPage restores the state after the cell.
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
}

// The meshes of the mesh pages, built once into static records (large:
// never on the stack).
const FlatMesh* cube() {
    // Being static, the mesh outlives the call, so the pointer returned stays good for the whole
    // run. A polygonCount of 0 marks a mesh that has not been built yet.
    static FlatMesh mesh;
    if (mesh.polygonCount == 0) buildBox(&mesh, 200, 200, 200);
    return &mesh;
}

const SmoothMesh* sphere() {
    static SmoothMesh mesh;
    // 16 around and 12 from pole to pole: 11 rings of 16 vertices plus the two poles make 178
    // vertices, and 16 × 12 makes 192 faces. The note of the faceted page quotes both numbers, so
    // they change with these arguments.
    if (mesh.polygonCount == 0) buildSphere(&mesh, 150, 16, 12);
    return &mesh;
}

// The three builders' shapes in both forms, for the builders' page.
template <class Mesh, class Build>
const Mesh* built(Mesh& mesh, Build build) {
    // The mesh belongs to the caller and its address is handed back, so it must be a static there,
    // as in the six functions below; a plain local would be gone by the time it is drawn. The
    // parameter type of each caller's lambda, FlatMesh* or SmoothMesh*, picks the form of the
    // builder.
    if (mesh.polygonCount == 0) build(&mesh);
    return &mesh;
}
const FlatMesh* flatBox() {
    static FlatMesh mesh;
    // Sized to fit a cell of 160 × 180 after the turn of showLit: a box of side 90 is then about
    // 125 wide and 135 high.
    return built(mesh, [](FlatMesh* m) { buildBox(m, 90, 90, 90); });
}
const SmoothMesh* smoothBox() {
    static SmoothMesh mesh;
    return built(mesh, [](SmoothMesh* m) { buildBox(m, 90, 90, 90); });
}
const FlatMesh* flatSphere() {
    static FlatMesh mesh;
    // A radius of 65 gives a picture 130 across. The arguments must match those of smoothSphere,
    // since the page sets the two forms one above the other, and IndexHeader describes them with
    // one call.
    return built(mesh, [](FlatMesh* m) { buildSphere(m, 65, 20, 14); });
}
const SmoothMesh* smoothSphere() {
    static SmoothMesh mesh;
    return built(mesh, [](SmoothMesh* m) { buildSphere(m, 65, 20, 14); });
}
const FlatMesh* flatCylinder() {
    static FlatMesh mesh;
    // The last argument asks for the caps. Without them the turn of showLit, which brings the top
    // into view, would look into an open tube.
    return built(mesh, [](FlatMesh* m) { buildCylinder(m, 50, 110, 20, true); });
}
const SmoothMesh* smoothCylinder() {
    static SmoothMesh mesh;
    return built(mesh, [](SmoothMesh* m) { buildCylinder(m, 50, 110, 20, true); });
}

// Lit, culled and turned so three sides of each shape face the eye.
void showLit(Color3 color) {
    // Comes before the rotations, while the matrix holds only the move to the cell. A move does
    // not affect a direction, so the light stays at the upper left however the shape is turned.
    lightFromUpperLeft();
    // The page has no depth buffer, so far faces drawn late would cover near ones. For a convex
    // shape, dropping the faces turned away from the eye is enough to get the picture right.
    glEnable(GL_CULL_FACE);
    setColor(color);
    // The call made last acts first on the vertices: the shape turns by -35 degrees about Y, which
    // brings its right side into view beside the front, and then tips by 25 about X, which shows
    // the top. renderPage pops the matrix after the cell, so nothing is undone here.
    glRotatef(25, 1, 0, 0);
    glRotatef(-35, 0, 1, 0);
}

// ---- the pages of the one-call shapes, transforms, lights, colours and points

// Turned so three sides of a shape face the eye: 25 degrees about X, then -35 about Y.
void turned() {
    // The same order as the glRotatef calls of showLit, so the shape turns about Y first and is
    // then tipped about X. The calls take radians, hence the conversion.
    rotateX(radians(25));
    rotateY(radians(-35));
}

// One white light from the upper left in front, as lightFromUpperLeft, through the toolkit.
void sunlight() { setDirectionalLight(0, makeVector4(1, -1, -1), colors::White); }

// The arrow where it starts, outlined in grey, and the origin as a black dot:
// drawn with the matrix as the cell found it.
void showStart() {
    // A cell calls this while the matrix is still as it found it, or has been put back; otherwise
    // the grey outline would move with the orange arrow and there would be nothing to compare. It
    // leaves black current, which does not matter to fillArrow, as that passes its own colour.
    setColor(grey);
    drawClosedPolyline(arrow, 5);
    setColor(black);
    drawPoint(0, 0, 0);
}

// The arrow filled in orange where the current matrix puts it.
void fillArrow() { fillPolygon(arrow, 5, orange); }

// A shear along X: x moves by 0.8 y.
const Matrix4 shear = {{{1, 0.8f, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// Every named colour in the order palette.h lists them: a swatch and its name,
// four columns of fifteen.
struct NamedColour {
    // Printed beside the swatch, so it must be spelled as the constant is in colors::.
    const char* name;
    Color3 colour;
};
// There are 59 entries, so the last of the four columns has 14 and one more colour fits. A 61st
// would start a fifth column at x = 240, just off the page.
const NamedColour namedColours[] = {
    {"Black", colors::Black}, {"Silver", colors::Silver}, {"Gray", colors::Gray}, {"White", colors::White},
    {"Maroon", colors::Maroon}, {"Red", colors::Red}, {"Purple", colors::Purple}, {"Fuchsia", colors::Fuchsia},
    {"Green", colors::Green}, {"Lime", colors::Lime}, {"Olive", colors::Olive}, {"Yellow", colors::Yellow},
    {"Navy", colors::Navy}, {"Blue", colors::Blue}, {"Teal", colors::Teal}, {"Aqua", colors::Aqua},
    {"Grey", colors::Grey}, {"Cyan", colors::Cyan}, {"Magenta", colors::Magenta},
    {"Orange", colors::Orange}, {"Tomato", colors::Tomato}, {"Coral", colors::Coral}, {"Salmon", colors::Salmon},
    {"Crimson", colors::Crimson}, {"DarkRed", colors::DarkRed}, {"Pink", colors::Pink}, {"HotPink", colors::HotPink},
    {"Brown", colors::Brown}, {"Chocolate", colors::Chocolate}, {"Sienna", colors::Sienna}, {"Tan", colors::Tan},
    {"Gold", colors::Gold}, {"Khaki", colors::Khaki}, {"Beige", colors::Beige}, {"Wheat", colors::Wheat},
    {"Ivory", colors::Ivory}, {"DarkGreen", colors::DarkGreen}, {"ForestGreen", colors::ForestGreen},
    {"LimeGreen", colors::LimeGreen}, {"Turquoise", colors::Turquoise}, {"SkyBlue", colors::SkyBlue},
    {"DeepSkyBlue", colors::DeepSkyBlue}, {"DodgerBlue", colors::DodgerBlue},
    {"LightBlue", colors::LightBlue}, {"CornflowerBlue", colors::CornflowerBlue}, {"SteelBlue", colors::SteelBlue},
    {"RoyalBlue", colors::RoyalBlue}, {"DarkBlue", colors::DarkBlue}, {"Violet", colors::Violet},
    {"Orchid", colors::Orchid}, {"Plum", colors::Plum}, {"Indigo", colors::Indigo}, {"Lavender", colors::Lavender},
    {"LightGray", colors::LightGray}, {"LightGrey", colors::LightGrey}, {"DarkGray", colors::DarkGray},
    {"DarkGrey", colors::DarkGrey}, {"SlateGray", colors::SlateGray}, {"SlateGrey", colors::SlateGrey},
};

// Column c, row r: a cell 120 wide and 24 high from the page's top-left
// corner, its swatch 18 square at the left, the name after it.
void showNamedColours() {
    // Letters are drawn as lines, and the width of 2 that renderPage sets would clog them at a
    // height of 8. The attributes pushed around the cell bring the old width back.
    glLineWidth(1);  // the names are small
    int i = 0;
    for (const NamedColour& named : namedColours) {
        // i / 15 is the column and i % 15 the row, both whole-number divisions. Cyan, at index 17,
        // is in column 1, row 2, so its cell starts at (-120, 132) and its swatch runs from (-116,
        // 129) to (-98, 111). This works only on a page of a single cell, whose origin is the
        // middle of the page.
        const float x = -240.0f + 120.0f * static_cast<float>(i / 15), y = 180.0f - 24.0f * static_cast<float>(i % 15);
        fillRectangle(x + 4, y - 3, x + 22, y - 21, named.colour);
        // Drawn after the fill so that pale swatches such as White and Ivory keep a visible edge.
        // It also leaves black current for the name: drawText takes no colour, so without this
        // line the names would not be black.
        drawRectangle(x + 4, y - 3, x + 22, y - 21, black);
        drawText(x + 27, y - 16, 8, named.name);
        ++i;
    }
}

// 60 points on a spiral, made once.
const Point3* spiral() {
    static Point3 points[60];
    for (int i = 0; i < 60; ++i) {
        // Point i lies i units from the centre and 0.35 radians further round than the one before.
        // The last, i = 59, has gone round about 3.3 times and still fits in the cell, which
        // reaches 80 units to each side.
        const float turn = 0.35f * static_cast<float>(i), reach = static_cast<float>(i);
        points[i] = makePoint3(reach * floatCos(turn), reach * floatSin(turn), 0);
    }
    // The cell that draws these passes the length itself, as 60, so it must be kept equal to the
    // size of the array.
    return points;
}

// 300 points spread evenly over a disc of radius 60 (drawn from the square
// around it, those outside skipped), each coloured by its height from gold
// at the bottom to crimson at the top; made once, after seedRandom(5).
struct Cloud {
    // The two lists go together: colours[i] belongs to points[i], and drawPoints gets both with
    // one count.
    Point3 points[300];
    Color3 colours[300];
};
const Cloud& cloud() {
    static Cloud made;
    static bool done = false;
    // The cell calls cloud() twice, once for each list. The flag makes the second call return the
    // same record without seeding or drawing numbers again.
    if (done) return made;
    // A fixed seed gives the same cloud in each run. It also restarts the sequence that the other
    // random cells draw from, which is why each of them seeds for itself.
    seedRandom(5);
    // i moves on only when a point is kept, so the loop ends with exactly 300. The disc fills pi /
    // 4 of the square, so this takes about 382 tries on average.
    for (int i = 0; i < 300;) {
        const float x = randomFloat(-60, 60);
        const float y = randomFloat(-60, 60);
        // 3600 is 60 squared, which saves a square root. (30, 40) gives 2500 and is kept; (50, 40)
        // gives 4100 and is skipped, as is a point exactly on the rim.
        if (x * x + y * y >= 3600) continue;
        made.points[i] = makePoint3(x, y, 0);
        // Maps the height to the mix from 0 to 1: y = -60 would give 0, all gold, y = 0 gives 0.5
        // and y = 30 gives 0.75. Points inside the disc cannot leave that range.
        made.colours[i] = mixColors(colors::Gold, colors::Crimson, (y + 60) / 120);
        ++i;
    }
    done = true;
    return made;
}

// 600 throws of a die after seedRandom(3): a bar for each face, 1 to 6 from
// the left, a unit high for each throw; the dashed line is at the 100 each
// face should get.
void showDice() {
    seedRandom(3);
    // Seven counters so that a face is its own index; counts[0] stays 0 and is not drawn.
    int counts[7] = {};
    for (int i = 0; i < 600; ++i) ++counts[randomInt(1, 6)];
    for (int face = 1; face <= 6; ++face) {
        // Bars are 18 wide with gaps of 4: face 1 covers -64 to -46 and face 6 covers 46 to 64, so
        // the row is centred in the cell.
        const float x = -64.0f + 22.0f * static_cast<float>(face - 1);
        // A count of 100 ends at y = 40, the height of the dashed line below. A count of 150 would
        // reach the top edge of the cell, at y = 90.
        fillRectangle(x, -60, x + 18, -60 + static_cast<float>(counts[face]), colors::SteelBlue);
    }
    // Dashes 4 long, 8 apart. The last starts at 62 and ends at 66, so the line sticks out 2 units
    // past the bars on both sides. It is drawn after them so that it shows across the taller ones.
    for (float x = -66; x < 66; x += 8) drawLine2D(x, 40, x + 4, 40, black);
}

// Eleven bands from a (left) to b (right): mixColors(a, b, t) for t = 0, 0.1 ... 1.
void showMix(Color3 a, Color3 b) {
    for (int i = 0; i <= 10; ++i) {
        // Eleven bands of 12 units cover -66 to 66, with the even mix, i = 5, in the middle from
        // -6 to 6.
        const float x = -66.0f + 12.0f * static_cast<float>(i);
        // The cast makes the division a fractional one; dividing two ints would give 0 for every
        // band but the last.
        fillRectangle(x, 40, x + 12, -40, mixColors(a, b, static_cast<float>(i) / 10));
    }
}

// One picture of a page together with its caption. CELL makes both from the same piece of code,
// and its argument list is open-ended because that code has commas of its own.
struct Cell {
    const char* calls;
    // A plain function pointer, so the lambda that CELL makes can capture nothing. A cell may use
    // only constants, functions and variables of its own.
    void (*draw)();
};

// A cell whose caption is its own code, so the index cannot drift from the picture.
#define CELL(...) \
    Cell { #__VA_ARGS__, [] { __VA_ARGS__; } }

// Flat: orthographic, one world unit per pixel, the page split into a grid of
// cells, each drawn about its own centre. Camera: the viewer's camera before
// any drag (40 degree perspective, eye 700 units out on +Z), one cell.
enum class View { Flat, Camera };

// One PNG and its section of the README. renderPage fills the grid row by row from the top left,
// so cells should hold at most columns × rows entries; a further one would be placed below the
// page.
struct Page {
    // Serves twice: added to the output folder to write the picture, and as it stands for the link
    // in the README.
    const char* file;
    const char* title;
    // Goes into the README unchanged, so Markdown characters in it take effect there.
    const char* note;
    View view;
    // Both are divisors in renderPage and must be at least 1. The camera pages give 1 and 1 and
    // have one cell, since each cell there is drawn in the middle of the page.
    int columns, rows;
    std::vector<Cell> cells;
};

// Only describes the pages: the drawing code sits inside the cells and runs when renderPage calls
// it, with the context current. The order here is the order of drawing and of the README's
// sections.
std::vector<Page> pages() {
    return {
        {"colour-and-order.png", "Colours stay current; order decides what covers what",
         "Top: the same two fills in both orders; with no depth test the later one covers the earlier. "
         "Bottom: the outline calls take no colour and draw in the colour the call before left current.",
         View::Flat, 2, 2,
         {
             CELL(fillRectangle(-70, 50, 30, -40, red); fillEllipse(-20, 20, 80, -70, blue)),
             CELL(fillEllipse(-20, 20, 80, -70, blue); fillRectangle(-70, 50, 30, -40, red)),
             CELL(drawLine2D(-80, -60, 80, -60, green); drawRectangle(-60, 50, 60, -30)),
             CELL(fillEllipse(-100, 40, -20, -40, purple); drawTriangle(0, -50, 90, -50, 45, 50)),
         }},
        {"points-and-lines.png", "Points and line segments",
         "Points and segments in the current colour or in a colour given to the call.", View::Flat, 3, 2,
         {
             CELL(setColor(red); drawPoint(-40, 50, 0); drawPoint(0, 0, 0); drawPoint(40, -50, 0)),
             CELL(setColor(blue); drawLine(-50, -60, 0, 50, 60, 0)),
             CELL(setColor(blue); drawLine(makePoint3(-50, 60, 0), makePoint3(50, -60, 0))),
             CELL(setColor(green); drawLine2D(0, -60, 0, 60)),
             CELL(setColor(green); drawLine2D(Point2{-50, -50}, Point2{50, 50})),
             CELL(drawLine2D(-50, 0, 50, 0, purple)),
         }},
        {"polylines-and-polygons.png", "Polylines and filled polygons over point lists",
         "Top: lists of Point2 with a colour given. Middle: the same operations in the current colour, "
         "open and closed. Bottom: the Point3 forms. Right column: a colour per vertex, blended across the polygon.",
         View::Flat, 4, 3,
         {
             CELL(drawPolyline2D(zigzag, 5, red)),
             CELL(drawClosedPolyline2D(zigzag, 5, red)),
             CELL(fillPolygon2D(hexagon, 6, red)),
             CELL(fillPolygon2D(hexagon, rainbow, 6)),
             CELL(setColor(blue); drawPolyline2D(zigzag, 5)),
             CELL(setColor(blue); drawClosedPolyline2D(zigzag, 5)),
             CELL(setColor(blue); drawPolyline2D(hexagon, 6)),
             CELL(setColor(blue); drawClosedPolyline2D(hexagon, 6)),
             CELL(setColor(green); drawPolyline(zigzag3, 5)),
             CELL(setColor(green); drawClosedPolyline(zigzag3, 5)),
             CELL(fillPolygon(hexagon3, 6, green)),
             CELL(fillPolygon(hexagon3, rainbow, 6)),
         }},
        {"rectangles.png", "Rectangles in the four corner orders",
         "Columns: the first corner is the top-left, bottom-left, top-right, bottom-right one. "
         "Outlines and fills do not depend on the order. The corner list does: the third row colours corners 0 to 3 "
         "red, green, blue, yellow. The bottom-right start runs clockwise, so back-face culling removes its fill.",
         View::Flat, 4, 4,
         {
             CELL(drawRectangle(-45, 30, 45, -30, blue)),
             CELL(drawRectangle(-45, -30, 45, 30, blue)),
             CELL(drawRectangle(45, 30, -45, -30, blue)),
             CELL(drawRectangle(45, -30, -45, 30, blue)),
             CELL(fillRectangle(-45, 30, 45, -30, blue)),
             CELL(fillRectangle(-45, -30, 45, 30, blue)),
             CELL(fillRectangle(45, 30, -45, -30, blue)),
             CELL(fillRectangle(45, -30, -45, 30, blue)),
             CELL(showRectangleCorners(-45, 30, 45, -30)),
             CELL(showRectangleCorners(-45, -30, 45, 30)),
             CELL(showRectangleCorners(45, 30, -45, -30)),
             CELL(showRectangleCorners(45, -30, -45, 30)),
             CELL(glEnable(GL_CULL_FACE); fillRectangle(-45, 30, 45, -30, blue)),
             CELL(glEnable(GL_CULL_FACE); fillRectangle(-45, -30, 45, 30, blue)),
             CELL(glEnable(GL_CULL_FACE); fillRectangle(45, 30, -45, -30, blue)),
             CELL(glEnable(GL_CULL_FACE); fillRectangle(45, -30, -45, 30, blue)),
         }},
        {"triangles.png", "Triangles in both windings",
         "The same triangle given counter-clockwise and clockwise. The toolkit puts the corners in "
         "counter-clockwise order, so both come out alike and both survive back-face culling; the same clockwise "
         "corners passed straight to fillPolygon are culled.",
         View::Flat, 4, 2,
         {
             CELL(drawTriangle(-45, -40, 45, -40, 0, 50, blue)),
             CELL(drawTriangle(-45, -40, 0, 50, 45, -40, blue)),
             CELL(fillTriangle(-45, -40, 45, -40, 0, 50, blue)),
             CELL(fillTriangle(-45, -40, 0, 50, 45, -40, blue)),
             CELL(showTriangleCorners(-45, -40, 45, -40, 0, 50)),
             CELL(showTriangleCorners(-45, -40, 0, 50, 45, -40)),
             CELL(glEnable(GL_CULL_FACE); fillTriangle(-45, -40, 0, 50, 45, -40, blue)),
             CELL(glEnable(GL_CULL_FACE); fillPolygon(clockwise3, 3, blue)),
         }},
        {"ellipses.png", "Ellipses of several boxes",
         "Each ellipse is given by two opposite corners of its bounding box, in either order. "
         "A box of zero width gives a vertical segment. Last: the points makeEllipsePoints writes, "
         "counter-clockwise from point 0 (red) at angle 0.",
         View::Flat, 3, 2,
         {
             CELL(setColor(blue); drawEllipse(-60, 60, 60, -60)),
             CELL(drawEllipse(-70, 35, 70, -35, blue)),
             CELL(fillEllipse(-35, 70, 35, -70, orange)),
             CELL(fillEllipse(70, -35, -70, 35, orange)),
             CELL(drawEllipse(0, 60, 0, -60, blue)),
             CELL(showEllipsePoints(-70, 50, 70, -50, 12)),
         }},
        {"matrices.png", "Points transformed on the CPU",
         "The arrow's corners go through transform with each matrix and are then drawn. "
         "multiply(a, b) performs b first: rotating then moving differs from moving then rotating. "
         "Bottom right: one matrix applied again and again to a point.",
         View::Flat, 4, 2,
         {
             CELL(showTransformed(identityMatrix())),
             CELL(showTransformed(rotationZ(quarterTurn))),
             CELL(showTransformed(scalingMatrix(0.6f, 3, 1))),
             CELL(showTransformed(translationMatrix(-40, -40, 0))),
             CELL(showTransformed(multiply(translationMatrix(-40, -40, 0), rotationZ(quarterTurn)))),
             CELL(showTransformed(multiply(rotationZ(quarterTurn), translationMatrix(-40, -40, 0)))),
             CELL(showRepeated(rotationZ(twelfthTurn), makePoint3(50, 0, 0), 12)),
             CELL(showRepeated(multiply(rotationZ(twelfthTurn), scalingMatrix(0.9f, 0.9f, 1)), makePoint3(55, 0, 0),
                               24)),
         }},
        {"text.png", "Text in the stroke font",
         "drawText draws each stroke of the Hershey Roman simplex font as a polyline in the current colour, with "
         "height the height of a capital letter and (x, y) the start of the baseline. The grey box is the capital "
         "height by textWidth. Then every printable ASCII character; newlines and tabs (a tab moves on to the next "
         "multiple of four spaces); and what the font lacks: one box per UTF-8 character or control character.",
         View::Flat, 1, 5,
         {
             CELL(setColor(blue); drawText(-200, -15, 36, "Score: 1234")),
             CELL(showTextBox(-200, -18, 36, "Height 36")),
             CELL(setColor(purple); drawText(-205, 16, 14, printableAscii)),
             CELL(setColor(green); drawText(-200, 18, 14, "Ada\t1234\nBo\t42\nEve\t7")),
             CELL(setColor(red); drawText(-200, -10, 24, "caf\xc3\xa9 \xe2\x82\xac \x01 one box each")),
         }},
        {"solids.png", "Shapes in one call",
         "fillCube, drawCube, fillSphere and fillCylinder, each placed and sized by its parameters. Top: unlit, each "
         "a flat silhouette in its colour. Bottom: lit by one directional light from the upper left; the fills draw "
         "only the faces toward the eye, so they come out right with no depth buffer, and drawCube's edges are lit by "
         "the normals across them.",
         View::Flat, 4, 2,
         {
             CELL(turned(); fillCube(makePoint3(0, 0, 0), 70, colors::Gold)),
             CELL(turned(); drawCube(makePoint3(0, 0, 0), 70, colors::Navy)),
             CELL(fillSphere(makePoint3(0, 0, 0), 45, colors::Teal)),
             CELL(turned(); fillCylinder(makePoint3(0, -40, 0), 35, 80, colors::Tomato)),
             CELL(sunlight(); turned(); fillCube(makePoint3(0, 0, 0), 70, colors::Gold); lightsOff()),
             CELL(sunlight(); turned(); drawCube(makePoint3(0, 0, 0), 70, colors::Gold); lightsOff()),
             CELL(sunlight(); fillSphere(makePoint3(0, 0, 0), 45, colors::Teal); lightsOff()),
             CELL(sunlight(); turned(); fillCylinder(makePoint3(0, -40, 0), 35, 80, colors::Tomato); lightsOff()),
         }},
        {"transforms.png", "Transforms on the current matrix",
         "The arrow outlined in grey is filled in orange after each call, by OpenGL's matrix: the same arrow as on "
         "the matrices page, moved the same way. The calls act on what is drawn after them as if the last came "
         "first: translate then rotateZ turns the arrow, then moves it. pushTransform and popTransform keep each "
         "turn of the star from adding to the next.",
         View::Flat, 4, 2,
         {
             CELL(showStart(); translate(-40, -30, 0); fillArrow()),
             CELL(showStart(); rotateZ(radians(90)); fillArrow()),
             CELL(showStart(); scale(0.6f, 3, 1); fillArrow()),
             CELL(showStart(); scale(0.5f); fillArrow()),
             CELL(showStart(); translate(-40, -40, 0); rotateZ(radians(90)); fillArrow()),
             CELL(showStart(); rotateZ(radians(90)); translate(-40, -40, 0); fillArrow()),
             CELL(for (int k = 0; k < 6; ++k) {
                 // Without this pair each turn would add to the ones before: at k = 2 the arrow
                 // would stand at 0 + 60 + 120 = 180 degrees and not at 120.
                 pushTransform();
                 rotateZ(radians(60.0f * static_cast<float>(k)));
                 fillArrow();
                 // After the last pop the matrix is as the cell found it, so showStart can come
                 // after the loop and still draw its outline unturned. There it lies over the
                 // orange arrows and stays visible.
                 popTransform();
             } showStart()),
             CELL(showStart(); multiplyMatrix(shear); fillArrow()),
         }},
        {"lights.png", "Point and directional lights",
         "White spheres under the light calls. Top: a directional light from the upper left; one from the right in "
         "orange; a point light close in front at the upper left, brightest where it is nearest. Bottom: a red light "
         "from the left and a blue one from the right, adding up; two shapes under one light; after lightsOff the "
         "sphere is flat in its colour again.",
         View::Flat, 3, 2,
         {
             CELL(sunlight(); fillSphere(makePoint3(0, 0, 0), 55, colors::White); lightsOff()),
             CELL(setDirectionalLight(0, makeVector4(-1, 0, 0), colors::Orange);
                  fillSphere(makePoint3(0, 0, 0), 55, colors::White); lightsOff()),
             CELL(setLight(0, makePoint3(-40, 40, 70), colors::White); fillSphere(makePoint3(0, 0, 0), 55, colors::White);
                  lightsOff()),
             CELL(setDirectionalLight(0, makeVector4(1, 0, 0), colors::Red);
                  setDirectionalLight(1, makeVector4(-1, 0, 0), colors::Blue);
                  fillSphere(makePoint3(0, 0, 0), 55, colors::White); lightsOff()),
             CELL(sunlight(); fillSphere(makePoint3(-38, 0, 0), 30, colors::Tomato); translate(38, 0, 0); turned();
                  fillCube(makePoint3(0, 0, 0), 40, colors::SkyBlue); lightsOff()),
             CELL(sunlight(); lightsOff(); fillSphere(makePoint3(0, 0, 0), 55, colors::Teal)),
         }},
        {"named-colours.png", "Named colours",
         "Every colour of colors::, in the order the header lists them: the 16 basic colours of CSS, the other "
         "names of three of them, then reds, oranges, browns and yellows, greens and blues, purples and greys.",
         View::Flat, 1, 1,
         {
             CELL(showNamedColours()),
         }},
        {"points-and-random.png", "Many points, random numbers and mixed colours",
         "Top: drawPoints of a spiral in the current colour; of a disc of random points, each with its own colour "
         "mixed from gold to crimson by its height; 200 points of randomFloat after seedRandom(1), each number drawn "
         "into a variable first. Bottom: 600 throws of randomInt(1, 6), the dashed line at 100 a face; mixColors from "
         "red to blue and from gold to teal in steps of 0.1.",
         View::Flat, 3, 2,
         {
             CELL(setColor(colors::Purple); drawPoints(spiral(), nullptr, 60)),
             CELL(drawPoints(cloud().points, cloud().colours, 300)),
             CELL(seedRandom(1); for (int i = 0; i < 200; ++i) {
                 // A variable for each number fixes which is drawn first; as two arguments of one
                 // call they could be drawn in either order, and the picture could change with the
                 // compiler. No colour is set in this cell, so the points take the black that
                 // renderPage sets.
                 const float x = randomFloat(-60, 60);
                 const float y = randomFloat(-60, 60);
                 drawPoint(x, y, 0);
             }),
             CELL(showDice()),
             CELL(showMix(colors::Red, colors::Blue)),
             CELL(showMix(colors::Gold, colors::Teal)),
         }},
        {"cube-flat.png", "A flat-shaded cube",
         "A FlatMesh of 8 vertices and 6 faces, lit: each face takes one shade from its face normal.",
         View::Camera, 1, 1,
         {
             CELL(lightFromUpperLeft(); glEnable(GL_CULL_FACE); setColor(gold); glRotatef(30, 1, 0, 0);
                  glRotatef(-40, 0, 1, 0); drawFlatMesh(cube())),
         }},
        {"mesh-builders.png", "The mesh builders, flat and smooth",
         "buildBox, buildSphere and buildCylinder (with caps), lit. Top: the FlatMesh form drawn with drawFlatMesh, "
         "one shade per face. Bottom: the SmoothMesh form drawn with drawSmoothMeshShaded: the sphere and the "
         "cylinder's side shade smoothly, while the box and the cylinder's rims keep their sharp edges.",
         View::Flat, 3, 2,
         {
             CELL(showLit(gold); drawFlatMesh(flatBox())),
             CELL(showLit(teal); drawFlatMesh(flatSphere())),
             CELL(showLit(orange); drawFlatMesh(flatCylinder())),
             CELL(showLit(gold); drawSmoothMeshShaded(smoothBox())),
             CELL(showLit(teal); drawSmoothMeshShaded(smoothSphere())),
             CELL(showLit(orange); drawSmoothMeshShaded(smoothCylinder())),
         }},
        {"sphere-faceted.png", "A sphere mesh, faceted",
         "A SmoothMesh of 178 vertices and 192 faces drawn with its face normals, lit.", View::Camera, 1, 1,
         {
             CELL(lightFromUpperLeft(); glEnable(GL_CULL_FACE); setColor(teal); glRotatef(20, 1, 0, 0);
                  drawSmoothMeshFaceted(sphere())),
         }},
        {"sphere-shaded.png", "A sphere mesh, smooth-shaded",
         "The same mesh drawn with its vertex normals, lit: the shade is blended across each face.", View::Camera, 1,
         1,
         {
             CELL(lightFromUpperLeft(); glEnable(GL_CULL_FACE); setColor(teal); glRotatef(20, 1, 0, 0);
                  drawSmoothMeshShaded(sphere())),
         }},
        {"sphere-unlit.png", "A sphere mesh without lighting",
         "The same call with lighting left off, as the viewer leaves it: the normals change nothing.", View::Camera,
         1, 1,
         {
             CELL(glEnable(GL_CULL_FACE); setColor(teal); glRotatef(20, 1, 0, 0); drawSmoothMeshShaded(sphere())),
         }},
    };
}

// Faint lines between the cells of a flat page.
void drawCellBorders(const Page& page) {
    // The sizes are halved as floats because the page's origin is its middle: x runs from -240 to
    // 240 and y from -180 to 180.
    const float w = PageWidth / 2.0f, h = PageHeight / 2.0f;
    setColor(0.78f, 0.78f, 0.88f);
    // Starts at 1 so that only inner borders are drawn: four columns give lines at -120, 0 and
    // 120, and a page with a single cell gets none.
    for (int c = 1; c < page.columns; ++c) {
        const float x = -w + c * (2 * w / page.columns);
        drawLine2D(x, -h, x, h);
    }
    for (int r = 1; r < page.rows; ++r) {
        // Rows count down from the top, as renderPage places them: three rows give lines at 60 and
        // -60.
        const float y = h - r * (2 * h / page.rows);
        drawLine2D(-w, y, w, y);
    }
}

// One context and one buffer serve all the pages in turn, so whatever the page before left in the
// viewport, the matrices or the picture is set again here. The result stays in the buffer until
// the next page, so savePage must come before that.
void renderPage(const Page& page) {
    glViewport(0, 0, PageWidth, PageHeight);
    glClearColor(0.9f, 0.9f, 1.0f, 0.0f);  // the viewer's background
    // Colour alone is cleared, as the context was made without a depth buffer.
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    // glOrtho and glFrustum multiply the current matrix, so without this the projections would
    // pile up from page to page.
    glLoadIdentity();
    if (page.view == View::Flat) {
        // 480 × 360 units on as many pixels, so one unit is one pixel. The depth of 1000 either
        // way leaves ample room for the turned solids around z = 0.
        glOrtho(-PageWidth / 2.0, PageWidth / 2.0, -PageHeight / 2.0, PageHeight / 2.0, -1000, 1000);
    } else {
        // What gluPerspective(40, 4/3, 100, 1300) loads.
        const double top = 100 * 0.36397023426620234;  // tan(20 degrees)
        // The near plane is about 36.4 units high and 48.5 wide on each side of the axis. At the
        // 700 units where the meshes stand, about 255 units up and down are in view. The depth
        // range reaches 600 units to either side of that distance.
        glFrustum(-top * 4 / 3, top * 4 / 3, -top, top, 100, 1300);
    }
    // The cells and the push and pop around them are meant for the modelview matrix, so it must be
    // the current one from here on.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_NORMALIZE);  // as the viewer does
    // Drawn while the origin is still the middle of the page, and before the cells, so a shape
    // that reaches a border covers it.
    if (page.view == View::Flat) drawCellBorders(page);

    // Wider than the viewer's one-pixel lines, so they show in a small picture.
    glLineWidth(2);
    glPointSize(7);
    // The cast keeps the fraction for a number of columns that does not divide the width.
    const float cellWidth = static_cast<float>(PageWidth) / page.columns;
    const float cellHeight = static_cast<float>(PageHeight) / page.rows;
    for (std::size_t i = 0; i < page.cells.size(); ++i) {
        glPushAttrib(GL_ALL_ATTRIB_BITS);  // each cell starts from the same state
        // The attribute stack does not hold the matrices, so the cell's translations and turns
        // need a push of their own.
        glPushMatrix();
        if (page.view == View::Flat) {
            // For example, cell 5 of a page with 4 columns and 2 rows is in column 1, row 1, and
            // its centre is at -240 + 1.5 × 120 = -60 and 180 - 1.5 × 180 = -90. Row 0 is at the
            // top, hence the minus sign for y.
            const int column = static_cast<int>(i) % page.columns, row = static_cast<int>(i) / page.columns;
            glTranslatef(-PageWidth / 2.0f + (column + 0.5f) * cellWidth, PageHeight / 2.0f - (row + 0.5f) * cellHeight,
                         0);
        } else {
            glTranslatef(0, 0, -700);  // the viewer's view before any drag
        }
        // Cells that set no colour of their own draw in this one, whatever the cell before used.
        setColor(black);
        page.cells[i].draw();
        // Pops the stack of the current matrix mode, so a cell must leave the modelview matrix
        // current and match each push of its own with a pop.
        glPopMatrix();
        glPopAttrib();
    }
    // Waits until the page is completely drawn; savePage reads it next.
    glFinish();
}

// Saves whatever the current context holds, so it belongs directly after renderPage. The result is
// false when the PNG could not be written, and main reports it.
bool savePage(const std::string& path) {
    // Three bytes a pixel, 518,400 in all. topDown takes its size from bottomUp, which is declared
    // first and so already has it.
    std::vector<unsigned char> bottomUp(PageWidth * PageHeight * 3), topDown(bottomUp.size());
    // By default OpenGL pads each row it returns to a multiple of 4 bytes. The 1440 bytes of a row
    // here need no padding, but at another width, say 481, the padded rows would run past the end
    // of the vector and shift against the stride.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, PageWidth, PageHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t stride = PageWidth * 3;
    // OpenGL returns the bottom row first and a PNG starts with the top one, so the rows are
    // copied in reverse: row 0 comes from row 359, at byte 516,960.
    for (int y = 0; y < PageHeight; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((PageHeight - 1 - y) * stride), stride,
                    topDown.begin() + static_cast<std::ptrdiff_t>(y * stride));
    }
    return detail::writePng(path, PageWidth, PageHeight, topDown.data());
}

// The captions come from the code itself, but this text does not: the page size, the constants,
// the mesh sizes and what each helper does are repeated here by hand and must follow any change
// above. It is a raw string, so line breaks and backquotes stand as typed, and a closing bracket
// followed directly by a double quote would end it.
const char* IndexHeader = R"(# Toolkit gallery

Every page here is drawn by `examples/gallery` into an off-screen Mesa
context and written by it; this file is written with them. Rebuild them with
`build/examples/gallery/gallery docs/gallery`. The test `gallery_pixels`
checks a few pixels of every page.

Pages are 480 × 360 on the viewer's background. On the flat pages one world
unit is one pixel and each cell is moved to its place with `glTranslatef`, so
the calls below are in cell coordinates: origin at the cell's centre, +Y up.
The mesh pages use the viewer's camera before any drag. Every cell starts with
black current. Lines are drawn 2 pixels wide and points 7 (`glLineWidth`,
`glPointSize`) so they show at this size; the viewer draws both 1 pixel wide.

Names in the calls: colours `red`, `orange`, `yellow`, `green`, `blue`,
`purple`, `grey`, `black`, `gold`, `teal`; `cornerColours` = red, green,
blue, yellow; `rainbow` = red, orange, yellow, green, blue, purple;
`zigzag` and `zigzag3` five points (−45, −40), (−22, 45), (0, −20), (22, 45),
(45, −40) as `Point2` and `Point3`; `hexagon` and `hexagon3` six corners
(48, 0), (24, 42), (−24, 42), (−48, 0), (−24, −42), (24, −42);
`clockwise3` the corners (−45, −40), (0, 50), (45, −40) in that order;
`quarterTurn` = 1.5707964, `twelfthTurn` = 0.5235988 (radians);
`printableAscii` the characters 32 to 126 in three lines, from the space,
`@` and the backquote.
Helpers: `showRectangleCorners` and `showTriangleCorners` fill the corner
list from `makeRectangleCorners` / `makeTriangleCorners` with
`fillPolygon(corners, cornerColours, n)`, so red marks corner 0;
`showEllipsePoints` draws the points of `makeEllipsePoints` as dots (point 0
red) joined in grey; `showTransformed(m)` outlines the arrow (0, −12),
(35, −12), (55, 0), (35, 12), (0, 12) in grey, then fills it in orange after
`transform(m, …)` of each corner; `showRepeated(m, p, n)` draws n dots, p and
then `m` applied to the dot before; `showTextBox(x, y, h, text)` outlines
(x, y) to (x + `textWidth(h, text)`, y + h) in grey, then draws the text there
in black; `lightFromUpperLeft` enables `GL_LIGHTING`,
`GL_LIGHT0` shining from (−1, 1, 1) and `GL_COLOR_MATERIAL`; `cube()` is the
`FlatMesh` of `buildBox(&mesh, 200, 200, 200)` and `sphere()` the `SmoothMesh`
of `buildSphere(&mesh, 150, 16, 12)`. On the builders' page, `flatBox()` and
`smoothBox()` are `buildBox(&mesh, 90, 90, 90)` into a `FlatMesh` and a
`SmoothMesh`, `flatSphere()` and `smoothSphere()` `buildSphere(&mesh, 65, 20,
14)`, `flatCylinder()` and `smoothCylinder()` `buildCylinder(&mesh, 50, 110,
20, true)`; `showLit(colour)` calls `lightFromUpperLeft()`, enables
`GL_CULL_FACE`, sets the colour and turns the cell by `glRotatef(25, 1, 0, 0)`
then `glRotatef(-35, 0, 1, 0)`.
On the pages of the one-call shapes, transforms, lights and colours:
`turned()` calls `rotateX(radians(25))` then `rotateY(radians(-35))`, the same
turn through the toolkit; `sunlight()` is `setDirectionalLight(0,
makeVector4(1, -1, -1), colors::White)`, the same light as
`lightFromUpperLeft`; `showStart()` outlines the arrow in grey where it
starts and the origin as a black dot, and `fillArrow()` fills the arrow in
orange with the current matrix; `shear` is the identity with `m[0][1]` = 0.8
(x moves by 0.8 y); `showNamedColours()` draws a swatch and the name (at
height 8) of every colour of `colors::`, in the order of `draw/palette.h`,
in four columns of fifteen; `spiral()` is 60 points (i cos 0.35i, i sin
0.35i); `cloud()` is 300 points drawn with `randomFloat(-60, 60)` after
`seedRandom(5)`, those outside the disc of radius 60 skipped, each coloured
`mixColors(colors::Gold, colors::Crimson, (y + 60) / 120)`; `showDice()`
counts 600 throws of `randomInt(1, 6)` after `seedRandom(3)` and fills a bar
a unit high for each throw, the dashed line at 100; `showMix(a, b)` fills
eleven bands `mixColors(a, b, t)` for t = 0, 0.1 … 1.
)";

bool writeIndex(const std::string& path, const std::vector<Page>& all) {
    // Replaces an index already there. If the file cannot be opened, the stream is marked as
    // failed, the writes below do nothing, and the function returns false.
    std::ofstream out(path);
    out << IndexHeader;
    for (const Page& page : all) {
        // The link is the bare file name, so the README has to stay in the same folder as the
        // pictures.
        out << "\n## " << page.title << "\n\n![" << page.title << "](" << page.file << ")\n\n" << page.note << "\n\n";
        // Matches the order in which renderPage places the cells; with one cell there is no order
        // to explain.
        if (page.cells.size() > 1) out << "Cells, left to right and top to bottom:\n\n";
        // The caption is the text as written in the cell: macro names such as GL_CULL_FACE are not
        // replaced by their values, escapes such as \n are shown as typed, and code spread over
        // several lines comes out on one.
        for (const Cell& cell : page.cells) out << "- `" << cell.calls << "`\n";
    }
    // Closing writes out what is still buffered, so a disk that fills up at the end is noticed by
    // the test below. Left to the destructor, such a failure would be lost.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    // Wrong use ends with 2, a failure with 1 and success with 0, so a calling script can tell
    // them apart.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];

    // RGBA with no depth buffer, like the viewer's window.
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 0, 0, 0, nullptr);
    // Four bytes a pixel, 691,200 in all. Mesa draws straight into this memory, so the vector must
    // not be resized or destroyed while the context is current.
    std::vector<unsigned char> buffer(PageWidth * PageHeight * 4);
    // The test for a null context comes first, so OSMesaMakeCurrent is called only with a real
    // one. No OpenGL call may be made before this has succeeded.
    if (!context || !OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, PageWidth, PageHeight)) {
        std::fprintf(stderr, "gallery: cannot create an off-screen Mesa context\n");
        return 1;
    }

    int status = 0;
    // The same list draws the pictures and writes the index, so the README's sections match the
    // pages.
    const std::vector<Page> all = pages();
    for (const Page& page : all) {
        renderPage(page);
        const std::string path = folder + "/" + page.file;
        if (!savePage(path)) {
            std::fprintf(stderr, "gallery: cannot write %s\n", path.c_str());
            // Remembers the failure and goes on, so one page that cannot be written does not stop
            // the others or the index. The program still ends with 1.
            status = 1;
        }
    }
    if (!writeIndex(folder + "/README.md", all)) {
        std::fprintf(stderr, "gallery: cannot write %s/README.md\n", folder.c_str());
        status = 1;
    }
    // Takes the context off the buffer before it is destroyed, while the vector still exists.
    OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    OSMesaDestroyContext(context);
    return status;
}
