// The stand-in's own contract: the GL state it models, the errors a test
// queues, and the protocol breaks it reports.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/standin.h"

using namespace quorvane;

namespace {

std::vector<std::string> violations;
void collect(const char* what) { violations.push_back(what); }

class StandIn : public ::testing::Test {
protected:
    void SetUp() override {
        resetStandIn();
        violations.clear();
        onGlViolation(collect);
    }
    static GLint integer(GLenum name) {
        // -1 is no matrix mode and no stack depth, so a query that wrote nothing would fail the
        // comparison.
        GLint value = -1;
        glGetIntegerv(name, &value);
        return value;
    }
};

TEST_F(StandIn, MatrixStacksAreCountedPerMode) {
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    glPushMatrix();
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_PROJECTION);
    // A stack starts with one matrix, so the two pushes before the mode change make 3 and the
    // single projection push makes 2.
    EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 3);
    EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), 2);
    // Both pops act on the projection stack, the current mode: 2 goes to 1, and the second is
    // reported and leaves 1.
    glPopMatrix();
    glPopMatrix();  // below the bottom
    EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), 1);
    EXPECT_EQ(violations, (std::vector<std::string>{"glPopMatrix at the bottom of the stack"}));
    // Queries are not recorded; state calls are.
    EXPECT_EQ(callNames(), (std::vector<std::string>{"glPushMatrix", "glPushMatrix", "glMatrixMode", "glPushMatrix",
                                                     "glPopMatrix", "glPopMatrix"}));
}

TEST_F(StandIn, CapabilitiesFollowEnableAndDisable) {
    EXPECT_TRUE(glIsEnabled(GL_DITHER));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    glEnable(GL_LIGHTING);
    // Enabling twice still takes a single glDisable to undo: a capability is a flag, not a count.
    glEnable(GL_LIGHTING);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    glDisable(GL_LIGHTING);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(violations.empty());
}

TEST_F(StandIn, GetErrorAnswersQueuedErrorsInOrder) {
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    queueGlError(GL_STACK_OVERFLOW);
    queueGlError(GL_INVALID_ENUM);
    EXPECT_EQ(glGetError(), GLenum(GL_STACK_OVERFLOW));
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(StandIn, BrokenPrimitiveProtocolIsReported) {
    glVertex3f(0, 0, 0);
    glEnd();
    glBegin(GL_LINES);
    // The nested glBegin leaves one primitive open, not two: the last glEnd closes it and adds no
    // report.
    glBegin(GL_LINES);
    glTranslatef(1, 0, 0);
    gluLookAt(0, 0, 1, 0, 0, 0, 0, 1, 0);
    glEnd();
    EXPECT_EQ(violations, (std::vector<std::string>{"glVertex3f outside a primitive", "glEnd without glBegin",
                                                    "glBegin inside a primitive", "glTranslatef inside a primitive",
                                                    "gluLookAt inside a primitive"}));
}

TEST_F(StandIn, ModesCountAlwaysAndKeepWhatTheyOwn) {
    const auto draw = [] {
        glColor3f(1, 0, 0);
        glBegin(GL_POINTS);
        glVertex3f(1, 2, 3);
        glEnd();
        glClear(GL_COLOR_BUFFER_BIT);
    };
    resetStandIn(GlMode::Count);
    onGlViolation(collect);
    draw();
    EXPECT_TRUE(glCalls.empty());
    EXPECT_EQ(glTrace.hash, CallTrace{}.hash);
    const GlCounts c = glCounts;
    EXPECT_EQ((std::vector<std::uint64_t>{c.begins, c.ends, c.vertices, c.colors, c.normals, c.others}),
              (std::vector<std::uint64_t>{1, 1, 1, 1, 0, 1}));

    resetStandIn(GlMode::Trace);
    onGlViolation(collect);
    draw();
    // glClear has no step here: the equality below shows that the clear left no mark on the hash.
    CallTrace expected;
    expected.color(1, 0, 0);
    expected.begin(GL_POINTS);
    expected.vertex(1, 2, 3);
    expected.end();
    EXPECT_EQ(glTrace.hash, expected.hash);
    EXPECT_TRUE(glCalls.empty());

    startCallLog();
    draw();
    const auto first = stopCallLog();
    startCallLog();
    draw();
    glVertex3f(0, 0, 0);  // outside a primitive: reported, and recorded all the same
    const auto second = stopCallLog();
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(describeDifference(first, first), "");
    // The first five calls agree, so the sixth shows as a difference in length.
    EXPECT_EQ(describeDifference(first, second), "5 calls vs 6");
    EXPECT_EQ(violations, (std::vector<std::string>{"glVertex3f outside a primitive"}));
}

}  // namespace
