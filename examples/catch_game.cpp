// Catch the apples: apples fall one at a time; catch each in the basket, moved
// with the held left and right arrow keys, or pick it out of the air with a
// click of the mouse. Every apple caught or picked scores a point, every one
// that reaches the ground is a miss. Everything moves at a speed in world
// units per second, times frameSeconds(), so the game runs at the same pace
// at any frame rate. The mouse is the game's: the camera does not orbit, but
// the wheel comes nearer and the window may be resized, and the pointer is
// still found in the game's plane. The score is in the window's corners.
#include <cmath>
#include <cstdio>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

constexpr float BasketSpeed = 300;  // units per second while an arrow is held
constexpr float AppleSpeed = 200;   // units per second, falling
constexpr float BasketY = -190, BasketHalfWidth = 50, BasketHeight = 30;
constexpr float AppleRadius = 16;
constexpr float StartY = 230, GroundY = -235;
constexpr float Wall = 290;  // the basket stays between -Wall and Wall

// The game is played in the plane z = 0.
const Point3 Origin = makePoint3(0, 0, 0);
const Vector4 Facing = makeVector4(0, 0, 1);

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

// A click within the apple picks it: the pointer is where its ray meets the
// game's plane, in world units, whatever the camera and the window's size.
bool clickedApple() {
    Point3 at;
    if (!wasMouseClicked(MouseLeft) || !mouseOnPlane(Origin, Facing, &at)) return false;
    const float dx = at.x - appleX, dy = at.y - appleY;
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

    // Over the game, in pixels: a small cross at the pointer, the score in the
    // top left corner and the misses in the top right, however large the window.
    beginOverlay();
    const Point2 mouse = mousePosition();
    setColor(0.2f, 0.2f, 0.2f);
    drawLine2D(mouse.x - 8, mouse.y, mouse.x + 8, mouse.y);
    drawLine2D(mouse.x, mouse.y - 8, mouse.x, mouse.y + 8);

    const float right = static_cast<float>(windowWidth() / 2) - 12, left = 12 - static_cast<float>(windowWidth() / 2);
    const float top = static_cast<float>(windowHeight() / 2);
    char text[32];
    std::snprintf(text, sizeof text, "Score %d", score);
    setColor(0.1f, 0.3f, 0.6f);
    drawText(left, top - 36, 24, text);
    std::snprintf(text, sizeof text, "Missed %d", misses);
    setColor(0.5f, 0.5f, 0.55f);
    drawText(right - textWidth(16, text), top - 30, 16, text);  // lined up on the right
    endOverlay();
}

}  // namespace

int main(int argc, char** argv) {
    ViewerOptions options;
    options.title = "Catch the apples";
    options.background = {0.85f, 0.93f, 1.0f};
    options.axes = false;
    options.orbit = false;  // the mouse is the game's
    return startViewer(argc, argv, drawGame, options);
}
