/*
 * Turns bad arguments of the two text calls into reports that name the values received and suggest
 * where to look. The check functions choose the case, and the report helpers add the heading,
 * advice and section before passing it to reportMistake. Nothing is corrected or returned here, so
 * the callers still deal with a null text themselves. A null text is tested first, and then the
 * numbers are not looked at.
 */
#include "draw/text_checks.h"

#if QUORVANE_CHECKS

#include <cmath>
#include <cstdio>
#include <string>

namespace quorvane::detail {

namespace {

constexpr const char* Section = "a-null-text-or-a-nan-text-position";

// As printf's %g shows it: nan, inf, -inf, 1.5.
std::string number(double value) {
    char text[32];
    // %g gives six significant digits, so even -3.40282e+38 takes 12 of the 32 characters.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void reportNullText(const std::string& what) {
    reportMistake("a null text", what,
                  "Pass a string, as in drawText(x, y, 20, \"Score\"), or the c_str() of a std::string; a text "
                  "that is not ready yet is better left undrawn by your scene.",
                  Section);
}

void reportNonFinite(const std::string& what) {
    reportMistake("a NaN or infinite text position or height", what,
                  "Look where the number is computed for a division by zero, the square root of a negative "
                  "number or a variable never set.",
                  Section);
}

}  // namespace

void checkDrawText(const CheckedOperation& operation, float x, float y, float height, const char* text) {
    if (text == nullptr) {
        reportNullText("drawText was given a null text pointer, so nothing was drawn");
        return;
    }
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(height)) return;
    reportNonFinite("drawText was given a NaN or infinite position or height, so its text is drawn wrongly or not "
                    "at all: at (" + number(x) + ", " + number(y) + "), height " + number(height));
    // The scope arrives const, yet this flag is written through it.
    operation.nonFiniteReported = true;
}

void checkTextWidth(float height, const char* text) {
    if (text == nullptr) {
        reportNullText("textWidth was given a null text pointer, so it returned 0");
    } else if (!std::isfinite(height)) {
        reportNonFinite("textWidth was given the NaN or infinite height " + number(height) +
                        ", so the width it returned is not a finite number either");
    }
}

}  // namespace quorvane::detail

#endif
