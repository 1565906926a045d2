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
// The 4 / 3 in renderPage's frustum and the 480 × 360 in IndexHeader are written by hand and must
// follow a change here. The cells' coordinates count on the size too: 4 columns by 4 rows leave
// each cell 120 by 90 units.
constexpr int PageHeight = 360;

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

const Color3 cornerColours[4] = {red, green, blue, yellow};
const Color3 rainbow[6] = {red, orange, yellow, green, blue, purple};

const Point2 zigzag[5] = {{-45, -40}, {-22, 45}, {0, -20}, {22, 45}, {45, -40}};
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

// Radians: pi / 2 and pi / 6. Twelve steps of twelfthTurn add up to 2 pi, so 12 dots close the
// ring without the first being drawn twice.
const float quarterTurn = 1.5707964f;
const float twelfthTurn = 0.5235988f;

// Fills the rectangle's corner list with a colour per corner: red marks the
// first corner, then green, blue, yellow.
void showRectangleCorners(float x1, float y1, float x2, float y2) {
    Point3 corners[4];
    // With (45, -30) first and (-45, 30) opposite, the list is (45, -30), (-45, -30), (-45, 30),
    // (45, 30): red bottom right, green bottom left, blue top left, yellow top right, which runs
    // clockwise.
    makeRectangleCorners(x1, y1, x2, y2, corners);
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
    Point3 points[EllipseSegments];
    makeEllipsePoints(x1, y1, x2, y2, points, count);
    setColor(grey);
    drawClosedPolyline(points, count);
    // Counts down so that point 0 is drawn last: with no depth test, its red dot stays on top if a
    // neighbour overlaps it.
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
        const Vector4 v = transform(m, makeVector4(arrow[i].x, arrow[i].y, arrow[i].z));
        moved[i] = makePoint3(v.x, v.y, v.z);
    }
    setColor(grey);
    drawClosedPolyline(arrow, 5);
    fillPolygon(moved, 5, orange);
    // The dot comes last because the arrow's left edge runs through the origin, and a fill drawn
    // later would cover half of it where the matrix leaves the arrow in place.
    setColor(black);
    drawPoint(0, 0, 0);
}

// count dots: start, then each one the step matrix applied to the one before;
// the first in red.
void showRepeated(Matrix4 step, Point3 start, int count) {
    // Each step starts from the previous result, so the matrices compound: with a twelfth turn and
    // a scale of 0.9 from x = 55, dot 12 (counted from 0) is back at angle 0 but at 55 * 0.9^12,
    // about 15.5, which makes a spiral.
    Vector4 v = makeVector4(start.x, start.y, start.z);
    for (int i = 0; i < count; ++i) {
        setColor(i == 0 ? red : blue);
        drawPoint(v.x, v.y, v.z);
        v = transform(step, v);
    }
}

// The text in black over its box in grey: from the baseline at y to the
// capital height, from x to x + textWidth.
void showTextBox(float x, float y, float height, const char* text) {
    drawRectangle(x, y, x + textWidth(height, text), y + height, grey);
    setColor(black);
    drawText(x, y, height, text);
}

// Lighting for the mesh pages: one white light shining from the upper left in
// front, and the current colour as the material, so setColor still picks the
// colour and the normals decide the shade.
void lightFromUpperLeft() {
    // The last component 0 makes this a direction and not a place. OpenGL passes it through the
    // modelview matrix current at this call, so call this before a cell's glRotatef; after it, the
    // light would turn with the shape.
    const GLfloat direction[4] = {-1, 1, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glEnable(GL_LIGHT0);
    // glColorMaterial keeps its default here, so the current colour stands in for the ambient and
    // diffuse material. Without this line lit shapes would take the default grey material whatever
    // setColor was given.
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
}

// The meshes of the mesh pages, built once into static records (large:
// never on the stack).
const FlatMesh* cube() {
    // Static storage starts zeroed, so polygonCount == 0 means not built yet; a failed build also
    // leaves 0 and would be tried again at the next call.
    static FlatMesh mesh;
    if (mesh.polygonCount == 0) buildBox(&mesh, 200, 200, 200);
    return &mesh;
}

const SmoothMesh* sphere() {
    static SmoothMesh mesh;
    // 16 * (12 - 1) + 2 = 178 vertices and 16 * 12 = 192 faces, the figures the faceted page's
    // note quotes, so change them together.
    if (mesh.polygonCount == 0) buildSphere(&mesh, 150, 16, 12);
    return &mesh;
}

// The three builders' shapes in both forms, for the builders' page.
template <class Mesh, class Build>
const Mesh* built(Mesh& mesh, Build build) {
    // Returns the address of the caller's record, so pass one that outlives the call; the
    // accessors below each hold their own static one.
    if (mesh.polygonCount == 0) build(&mesh);
    return &mesh;
}
const FlatMesh* flatBox() {
    static FlatMesh mesh;
    // The builders' page has cells of 160 by 180 units. Half this box's diagonal is 45 * sqrt(3),
    // about 78, so it stays inside the 80 to each side however it is turned.
    return built(mesh, [](FlatMesh* m) { buildBox(m, 90, 90, 90); });
}
const SmoothMesh* smoothBox() {
    static SmoothMesh mesh;
    return built(mesh, [](SmoothMesh* m) { buildBox(m, 90, 90, 90); });
}
const FlatMesh* flatSphere() {
    static FlatMesh mesh;
    return built(mesh, [](FlatMesh* m) { buildSphere(m, 65, 20, 14); });
}
const SmoothMesh* smoothSphere() {
    static SmoothMesh mesh;
    return built(mesh, [](SmoothMesh* m) { buildSphere(m, 65, 20, 14); });
}
const FlatMesh* flatCylinder() {
    static FlatMesh mesh;
    // 20 side quadrilaterals and 2 * 20 cap triangles make 60 polygons. This form has 42 vertices;
    // smoothCylinder has 82, since each rim is stored once for the side and once for its cap.
    return built(mesh, [](FlatMesh* m) { buildCylinder(m, 50, 110, 20, true); });
}
const SmoothMesh* smoothCylinder() {
    static SmoothMesh mesh;
    return built(mesh, [](SmoothMesh* m) { buildCylinder(m, 50, 110, 20, true); });
}

// Lit, culled and turned so three sides of each shape face the eye.
void showLit(Color3 color) {
    lightFromUpperLeft();
    // Does the work of a depth test: the faces turned away are dropped, and on a convex shape the
    // remaining ones do not overlap on screen, so their order stops mattering. A shape that is not
    // convex would need more than this.
    glEnable(GL_CULL_FACE);
    setColor(color);
    // OpenGL applies the later rotation to the vertices first: the shape turns -35 degrees about
    // Y, which brings +X round towards the eye beside +Z, then tips 25 degrees about X, which
    // shows its top.
    glRotatef(25, 1, 0, 0);
    glRotatef(-35, 0, 1, 0);
}

// The # operator in CELL makes the caption from the macro's arguments: a line break between tokens
// becomes one space, and escapes inside a string literal stay as typed, so a \t reads as \t in the
// README.
struct Cell {
    const char* calls;
    // A plain function pointer, so the lambda in CELL must capture nothing; what a cell uses has
    // to be a literal or live at namespace scope.
    void (*draw)();
};

// A cell whose caption is its own code, so the index cannot drift from the picture.
#define CELL(...) \
    Cell { #__VA_ARGS__, [] { __VA_ARGS__; } }

// Flat: orthographic, one world unit per pixel, the page split into a grid of
// cells, each drawn about its own centre. Camera: the viewer's camera before
// any drag (40 degree perspective, eye 700 units out on +Z), one cell.
enum class View { Flat, Camera };

struct Page {
    const char* file;
    const char* title;
    const char* note;
    View view;
    // columns * rows must cover the cells of a flat page: places are worked out from the index, so
    // a cell too many would be drawn below the bottom edge. On a camera page a second cell would
    // land on the first.
    int columns, rows;
    std::vector<Cell> cells;
};

// Building the list draws nothing: the lambdas run later, in renderPage, which is also when the
// meshes get built. Cells go left to right and row by row, and several notes speak of them by
// position, so moving a cell can make its note untrue.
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
    const float w = PageWidth / 2.0f, h = PageHeight / 2.0f;
    setColor(0.78f, 0.78f, 0.88f);
    for (int c = 1; c < page.columns; ++c) {
        // The range leaves out the page's edges: for 4 columns x is -240 + c * 120, giving -120, 0
        // and 120, and a single column gives no line.
        const float x = -w + c * (2 * w / page.columns);
        drawLine2D(x, -h, x, h);
    }
    for (int r = 1; r < page.rows; ++r) {
        const float y = h - r * (2 * h / page.rows);
        drawLine2D(-w, y, w, y);
    }
}

void renderPage(const Page& page) {
    glViewport(0, 0, PageWidth, PageHeight);
    glClearColor(0.9f, 0.9f, 1.0f, 0.0f);  // the viewer's background
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (page.view == View::Flat) {
        // One unit per pixel with the origin in the middle: x from -240 to 240, y from -180 to
        // 180. The depth range of 1000 either way keeps the turned meshes, centred on z = 0, from
        // being clipped.
        glOrtho(-PageWidth / 2.0, PageWidth / 2.0, -PageHeight / 2.0, PageHeight / 2.0, -1000, 1000);
    } else {
        // What gluPerspective(40, 4/3, 100, 1300) loads.
        const double top = 100 * 0.36397023426620234;  // tan(20 degrees)
        // top is the half height at the near plane, 100 units away, about 36.4. At the 700 units
        // where the shapes stand this grows to 254.8, so the sphere of radius 150 fits.
        glFrustum(-top * 4 / 3, top * 4 / 3, -top, top, 100, 1300);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_NORMALIZE);  // as the viewer does
    // Comes before the cells because it needs the page's own origin, and so that their drawing
    // covers the lines where they meet.
    if (page.view == View::Flat) drawCellBorders(page);

    // Wider than the viewer's one-pixel lines, so they show in a small picture.
    glLineWidth(2);
    glPointSize(7);
    const float cellWidth = static_cast<float>(PageWidth) / page.columns;
    const float cellHeight = static_cast<float>(PageHeight) / page.rows;
    for (std::size_t i = 0; i < page.cells.size(); ++i) {
        // glPushAttrib leaves the matrices out, hence the separate glPushMatrix. Without the pair,
        // culling, lighting or a turn from one cell would carry over into the next.
        glPushAttrib(GL_ALL_ATTRIB_BITS);  // each cell starts from the same state
        glPushMatrix();
        if (page.view == View::Flat) {
            const int column = static_cast<int>(i) % page.columns, row = static_cast<int>(i) / page.columns;
            // Moves the origin to the cell's centre; rows count down from the top. Cell 5 of a 4
            // by 3 page is column 1, row 1: x = -240 + 1.5 * 120 = -60 and y = 180 - 1.5 * 120 =
            // 0.
            glTranslatef(-PageWidth / 2.0f + (column + 0.5f) * cellWidth, PageHeight / 2.0f - (row + 0.5f) * cellHeight,
                         0);
        } else {
            glTranslatef(0, 0, -700);  // the viewer's view before any drag
        }
        // Drawing calls that take no colour use the current one, which on a flat page would
        // otherwise be the borders' pale blue-grey.
        setColor(black);
        page.cells[i].draw();
        glPopMatrix();
        glPopAttrib();
    }
    glFinish();
}

// Saves what the current context holds, so call it after renderPage and before the next page is
// drawn. Returns what writePng reports; main turns false into a message and exit status 1.
bool savePage(const std::string& path) {
    std::vector<unsigned char> bottomUp(PageWidth * PageHeight * 3), topDown(bottomUp.size());
    // Packs the rows without padding, which the stride below relies on. The default alignment of 4
    // would agree at 480 * 3 = 1440 bytes, but would pad the 1443 bytes of a 481 pixel row to
    // 1444.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, PageWidth, PageHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t stride = PageWidth * 3;
    // glReadPixels gives the bottom row first, so the rows are reversed: row 0 of topDown comes
    // from row 359, at byte 359 * 1440 = 516960.
    for (int y = 0; y < PageHeight; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((PageHeight - 1 - y) * stride), stride,
                    topDown.begin() + static_cast<std::ptrdiff_t>(y * stride));
    }
    return detail::writePng(path, PageWidth, PageHeight, topDown.data());
}

// The raw string goes into the README as typed and ends at the first closing bracket followed by a
// double quote, so the text cannot hold that pair. Unlike the captions it is not tied to the code:
// colours, point lists, mesh sizes and helper descriptions must be updated here by hand.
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
)";

bool writeIndex(const std::string& path, const std::vector<Page>& all) {
    // Replaces an existing file. If it cannot be opened, the stream is in a failed state, the
    // writes below do nothing and the function returns false.
    std::ofstream out(path);
    out << IndexHeader;
    for (const Page& page : all) {
        out << "\n## " << page.title << "\n\n![" << page.title << "](" << page.file << ")\n\n" << page.note << "\n\n";
        if (page.cells.size() > 1) out << "Cells, left to right and top to bottom:\n\n";
        // The backquotes make the caption a code span, so a cell's code must not hold a backquote
        // itself; the one among the printable characters stays hidden behind the name
        // printableAscii.
        for (const Cell& cell : page.cells) out << "- `" << cell.calls << "`\n";
    }
    // Closing flushes the buffer, so a write that fails at the last moment, for example on a full
    // disk, still shows in the state returned below.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

// Returns 2 for wrong usage, 1 if the context, a page or the index failed, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];

    // RGBA with no depth buffer, like the viewer's window.
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 0, 0, 0, nullptr);
    // Mesa draws straight into this memory, 4 bytes a pixel, 480 * 360 * 4 = 691200 bytes, and
    // does not take ownership, so the vector must stay alive and unresized while the context is
    // current.
    std::vector<unsigned char> buffer(PageWidth * PageHeight * 4);
    if (!context || !OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, PageWidth, PageHeight)) {
        std::fprintf(stderr, "gallery: cannot create an off-screen Mesa context\n");
        return 1;
    }

    // A page that cannot be written does not end the run: the rest are still drawn, the index is
    // still written, and the status keeps the 1.
    int status = 0;
    const std::vector<Page> all = pages();
    for (const Page& page : all) {
        renderPage(page);
        const std::string path = folder + "/" + page.file;
        if (!savePage(path)) {
            std::fprintf(stderr, "gallery: cannot write %s\n", path.c_str());
            status = 1;
        }
    }
    if (!writeIndex(folder + "/README.md", all)) {
        std::fprintf(stderr, "gallery: cannot write %s/README.md\n", folder.c_str());
        status = 1;
    }
    // Detaches the buffer before the context goes and before the vector frees it at the return.
    OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    OSMesaDestroyContext(context);
    return status;
}
