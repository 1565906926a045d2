// Catch the apples: apples fall one at a time; catch each in the basket, moved
// with the held left and right arrow keys, or pick it out of the air with a
// click of the mouse. Every apple caught or picked scores a point, every one
// that reaches the ground is a miss. Everything moves at a speed in world
// units per second, times frameSeconds(), so the game runs at the same pace
// at any frame rate. The mouse is the game's: the camera does not orbit.
#include <cmath>
#include <cstdio>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

constexpr int WindowHeight = 480;
// The camera looks at the z = 0 plane from 700 units away with a 40 degree
// view, so the window's height shows 2 * 700 * tan(20 degrees), about 510
// units, and a pixel of mousePosition() is this many world units.
const float UnitsPerPixel = static_cast<float>(2 * 700 * std::tan(20 * 3.14159265358979 / 180) / WindowHeight);

constexpr float BasketSpeed = 300;  // units per second while an arrow is held
constexpr float AppleSpeed = 200;   // units per second, falling
constexpr float BasketY = -190, BasketHalfWidth = 50, BasketHeight = 30;
constexpr float AppleRadius = 16;
constexpr float StartY = 230, GroundY = -235;
constexpr float Wall = 290;  // the basket stays between -Wall and Wall

// Where the apples fall, in turn: the same every game, so a game can be
// replayed (and tested) exactly.
const float dropXs[] = {-150, 130, -40, 220, -230, 60, 0, -110};
constexpr int Drops = sizeof dropXs / sizeof dropXs[0];

float basketX = 0;
float appleX = dropXs[0], appleY = StartY;
int nextDrop = 1;
int score = 0, misses = 0;

void dropNextApple() {
    appleX = dropXs[nextDrop];
    appleY = StartY;
    nextDrop = (nextDrop + 1) % Drops;
}

void moveBasket(float seconds) {
    if (isKeyDown(KeyLeft)) basketX -= BasketSpeed * seconds;
    if (isKeyDown(KeyRight)) basketX += BasketSpeed * seconds;
    if (basketX < -Wall + BasketHalfWidth) basketX = -Wall + BasketHalfWidth;
    if (basketX > Wall - BasketHalfWidth) basketX = Wall - BasketHalfWidth;
}

// A click within the apple picks it. The pointer is in pixels from the
// window's centre; the apple is in world units.
bool clickedApple() {
    if (!wasMouseButtonPressed(MouseLeft)) return false;
    const Point2 mouse = mousePosition();
    const float dx = mouse.x * UnitsPerPixel - appleX, dy = mouse.y * UnitsPerPixel - appleY;
    return dx * dx + dy * dy <= AppleRadius * AppleRadius;
}

void play() {
    const float seconds = static_cast<float>(frameSeconds());
    moveBasket(seconds);
    appleY -= AppleSpeed * seconds;

    const bool inBasket = appleY - AppleRadius <= BasketY + BasketHeight && appleY >= BasketY &&
                          std::fabs(appleX - basketX) <= BasketHalfWidth;
    if (inBasket || clickedApple()) {
        ++score;
        dropNextApple();
    } else if (appleY + AppleRadius < GroundY) {
        ++misses;
        dropNextApple();
    }
}

void drawGame() {
    play();

    fillRectangle(-Wall, GroundY, Wall, -255, makeColor3(0.35f, 0.6f, 0.25f));  // the grass
    fillRectangle(basketX - BasketHalfWidth, BasketY + BasketHeight, basketX + BasketHalfWidth, BasketY,
                  makeColor3(0.6f, 0.4f, 0.2f));
    fillEllipse(appleX - AppleRadius, appleY + AppleRadius, appleX + AppleRadius, appleY - AppleRadius,
                makeColor3(0.85f, 0.1f, 0.1f));
    drawLine2D(appleX, appleY + AppleRadius, appleX + 4, appleY + AppleRadius + 8,
               makeColor3(0.3f, 0.2f, 0.1f));  // its stalk

    // A small cross where the pointer is, in world units.
    const Point2 mouse = mousePosition();
    const float mx = mouse.x * UnitsPerPixel, my = mouse.y * UnitsPerPixel;
    setColor(0.2f, 0.2f, 0.2f);
    drawLine2D(mx - 8, my, mx + 8, my);
    drawLine2D(mx, my - 8, mx, my + 8);

    char text[32];
    std::snprintf(text, sizeof text, "Score %d", score);
    setColor(0.1f, 0.3f, 0.6f);
    drawText(-290, 215, 24, text);
    std::snprintf(text, sizeof text, "Missed %d", misses);
    setColor(0.5f, 0.5f, 0.55f);
    drawText(290 - textWidth(16, text), 220, 16, text);  // lined up on the right
}

}  // namespace

int main(int argc, char** argv) {
    ViewerOptions options;
    options.title = "Catch the apples";
    options.height = WindowHeight;
    options.background = {0.85f, 0.93f, 1.0f};
    options.axes = false;
    options.orbit = false;  // the mouse is the game's
    return startViewer(argc, argv, drawGame, options);
}
