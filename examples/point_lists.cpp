// The 2D point lists: an open polyline through a sine wave, a closed star
// outline and a filled hexagon with a colour at each corner, blended across.
#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

constexpr int WavePoints = 41;
constexpr int StarPoints = 10;
constexpr int HexagonPoints = 6;

Point2 wave[WavePoints];
Point2 star[StarPoints];
Point2 hexagon[HexagonPoints];
const Color3 hexagonColours[HexagonPoints] = {
    {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1},
};

// The lists are made once; the scene only draws them.
void makeLists() {
    const float pi = 3.14159265f;
    for (int i = 0; i < WavePoints; ++i) {
        const float x = -300 + 15.0f * i;
        wave[i] = Point2{x, -150 + 60 * floatSin(x / 50)};
    }
    for (int i = 0; i < StarPoints; ++i) {
        const float radius = (i % 2 == 0) ? 110.0f : 45.0f;
        const float angle = pi / 2 + i * pi / 5;
        star[i] = Point2{-170 + radius * floatCos(angle), 100 + radius * floatSin(angle)};
    }
    for (int i = 0; i < HexagonPoints; ++i) {
        const float angle = i * pi / 3;
        hexagon[i] = Point2{170 + 100 * floatCos(angle), 100 + 100 * floatSin(angle)};
    }
}

void drawPointLists() {
    drawPolyline2D(wave, WavePoints, makeColor3(0.6f, 0.1f, 0.6f));
    // A closed outline may be any shape; a fill must be convex.
    drawClosedPolyline2D(star, StarPoints, makeColor3(0.8f, 0.4f, 0.0f));
    fillPolygon2D(hexagon, hexagonColours, HexagonPoints);
}

}  // namespace

int main(int argc, char** argv) {
    makeLists();
    return startViewer(argc, argv, drawPointLists);
}
