/* A GLUT program that logs every callback it gets, one line each with the
 * virtual time (glutGet(GLUT_ELAPSED_TIME)), for the tests of the off-screen
 * GLUT. It draws a grey level that changes each frame, on a timer of PERIOD ms.
 *   glut_probe PERIOD [MODE]
 * MODE: "plain" (default), "idle" (an idle callback posts redisplays and no
 * timer runs), "leave" (leaves the main loop at the fifth frame, freeglut's
 * way: the process ends), "single" (single-buffered), "static" (no timer:
 * frames come only from redisplays), "reshape" (glutReshapeWindow(320, 200)
 * at the third frame), "teapot" (glutSolidTeapot at the second frame: not
 * there off-screen), "windows" (a second window), "modifiers" (asks
 * glutGetModifiers in the timer, outside any input callback), "warp"
 * (glutWarpPointer(50, 60) at the second frame), "gradient" (a smooth-shaded
 * square over the grey, thousands of colours, its corners changing each
 * frame), "wheel" (a wheel callback too, so the wheel is no mouse button). */
#include <GL/freeglut.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int period = 20;
static const char* mode = "plain";
static int frames = 0;

static void say(const char* what) { printf("%d %s\n", glutGet(GLUT_ELAPSED_TIME), what); fflush(stdout); }

static void display(void) {
    char line[64];
    ++frames;
    glClearColor((float)(frames % 10) / 10.0f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (strcmp(mode, "gradient") == 0) {
        const float shift = (float)(frames % 8) / 8.0f;
        glBegin(GL_QUADS);
        glColor3f(1.0f, shift, 0.0f);
        glVertex2f(-0.8f, -0.8f);
        glColor3f(0.0f, 1.0f, shift);
        glVertex2f(0.8f, -0.8f);
        glColor3f(shift, 0.0f, 1.0f);
        glVertex2f(0.8f, 0.8f);
        glColor3f(1.0f, 1.0f, 1.0f - shift);
        glVertex2f(-0.8f, 0.8f);
        glEnd();
    }
    snprintf(line, sizeof line, "display %d", frames);
    say(line);
    if (strcmp(mode, "single") == 0) glFlush();
    else glutSwapBuffers();
    if (strcmp(mode, "leave") == 0 && frames == 5) glutLeaveMainLoop();
    if (strcmp(mode, "reshape") == 0 && frames == 3) glutReshapeWindow(320, 200);
    if (strcmp(mode, "teapot") == 0 && frames == 2) glutSolidTeapot(1.0);
    if (strcmp(mode, "warp") == 0 && frames == 2) glutWarpPointer(50, 60);
}

static void timer(int value) {
    char line[64];
    snprintf(line, sizeof line, "timer %d", value);
    say(line);
    if (strcmp(mode, "modifiers") == 0) {
        snprintf(line, sizeof line, "modifiers outside %d", glutGetModifiers());
        say(line);
    }
    glutPostRedisplay();
    glutTimerFunc((unsigned)period, timer, value + 1);
}

static void idle(void) { glutPostRedisplay(); }

static void reshape(int w, int h) {
    char line[64];
    snprintf(line, sizeof line, "reshape %d %d", w, h);
    say(line);
    glViewport(0, 0, w, h);
}

static void keyboard(unsigned char key, int x, int y) {
    char line[64];
    snprintf(line, sizeof line, "keyboard %d %d %d modifiers %d", key, x, y, glutGetModifiers());
    say(line);
}
static void keyboard_up(unsigned char key, int x, int y) {
    char line[64];
    snprintf(line, sizeof line, "keyboard-up %d %d %d", key, x, y);
    say(line);
}
static void special(int key, int x, int y) {
    char line[64];
    snprintf(line, sizeof line, "special %d %d %d", key, x, y);
    say(line);
}
static void special_up(int key, int x, int y) {
    char line[64];
    snprintf(line, sizeof line, "special-up %d %d %d", key, x, y);
    say(line);
}
static void mouse(int button, int state, int x, int y) {
    char line[64];
    snprintf(line, sizeof line, "mouse %d %d %d %d", button, state, x, y);
    say(line);
}
static void motion(int x, int y) {
    char line[64];
    snprintf(line, sizeof line, "motion %d %d", x, y);
    say(line);
}
static void passive(int x, int y) {
    char line[64];
    snprintf(line, sizeof line, "passive %d %d", x, y);
    say(line);
}
static void wheel(int number, int direction, int x, int y) {
    char line[64];
    snprintf(line, sizeof line, "wheel %d %d %d %d", number, direction, x, y);
    say(line);
}
static void entry(int state) {
    char line[64];
    snprintf(line, sizeof line, "entry %d", state);
    say(line);
}
static void visibility(int state) {
    char line[64];
    snprintf(line, sizeof line, "visibility %d", state);
    say(line);
}

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    if (argc > 1) period = atoi(argv[1]);
    if (argc > 2) mode = argv[2];
    glutInitDisplayMode((strcmp(mode, "single") == 0 ? GLUT_SINGLE : GLUT_DOUBLE) | GLUT_RGB);
    glutInitWindowSize(160, 120);
    glutCreateWindow("probe");
    if (strcmp(mode, "windows") == 0) glutCreateWindow("another");
    printf("window %d %d\n", glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    glutKeyboardUpFunc(keyboard_up);
    glutSpecialFunc(special);
    glutSpecialUpFunc(special_up);
    glutMouseFunc(mouse);
    glutMotionFunc(motion);
    glutPassiveMotionFunc(passive);
    glutEntryFunc(entry);
    glutVisibilityFunc(visibility);
    if (strcmp(mode, "wheel") == 0) glutMouseWheelFunc(wheel);
    if (strcmp(mode, "idle") == 0) glutIdleFunc(idle);
    else if (strcmp(mode, "static") != 0) glutTimerFunc(1, timer, 1);
    glutMainLoop();
    return 0;
}
