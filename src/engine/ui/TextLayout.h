#pragma once
// Breaking a text into lines for drawing, and the cap on what a text box
// shows. The work grows in proportion to the text's length: every word is
// measured once, a whole line only near its end, and a word wider than the box
// is cut by a doubling-then-halving search over its first characters.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::ui {

// One line of laid-out text: a piece of the source text and its width.
struct TextLine {
    std::string_view text;
    int width = 0;  // pixels, as measured
};

struct TextLayoutLimits {
    int maxLines = 0;      // 0: no limit; lines after it are dropped
    int maxLineWidth = 0;  // 0: no limit; an unwrapped line is cut at a character to fit it
};

// The width in pixels of a piece of text as drawn.
using TextMeasure = std::function<int(std::string_view)>;

// Lines at every line feed (a carriage return before it is dropped); with
// wrapWidth > 0, also greedily at spaces so that every line fits wrapWidth, a
// word wider than wrapWidth broken between characters (each line keeps at least
// one character). The lines point into text.
void layoutText(std::string_view text, int wrapWidth, const TextMeasure& measure, std::vector<TextLine>& out,
                const TextLayoutLimits& limits = {});

// text cut to at most maxChars characters (code points), on a character
// boundary, with "…" in place of what is left out; unchanged when it is short enough.
std::string clipForDisplay(std::string_view text, std::size_t maxChars);

}  // namespace eng::ui
