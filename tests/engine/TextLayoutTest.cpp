// Breaking texts into lines: where the breaks fall, that the work grows with
// the text's length only, that huge texts give a bounded result, and the cap
// on what a text box shows.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <random>
#include <string>
#include <vector>

#include "engine/sdl/TextCache.h"
#include "engine/ui/TextLayout.h"

namespace {

using eng::ui::TextLine;

// Every character (code point) 10 pixels wide; counts the bytes it was given.
struct FixedWidth {
    // A running total over all calls of the function from fn(), so a test can compare the work
    // done with the length of the text.
    long long bytesMeasured = 0;
    int calls = 0;
    // The returned function holds a pointer to this object, so the FixedWidth must outlive it.
    eng::ui::TextMeasure fn() {
        return [this](std::string_view s) {
            bytesMeasured += static_cast<long long>(s.size());
            ++calls;
            int chars = 0;
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: the two
            // bytes C3 A9 make one character, 10 pixels wide.
            for (unsigned char c : s)
                if ((c & 0xC0) != 0x80) ++chars;
            return chars * 10;
        };
    }
};

// Lays the text out with the fixed-width measure and copies each line into its own string, so that
// a whole result can be compared with a list of literals.
std::vector<std::string> linesOf(std::string_view text, int width, const eng::ui::TextLayoutLimits& limits = {}) {
    FixedWidth m;
    std::vector<TextLine> out;
    eng::ui::layoutText(text, width, m.fn(), out, limits);
    std::vector<std::string> s;
    for (const TextLine& l : out) s.emplace_back(l.text);
    return s;
}

// One row of the table below. A width of 0 means no wrapping at all, not a box without room.
struct WrapCase {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
};

// Widths follow from 10 pixels a character. In "aaa bbb ccc dd" at 75, "aaa bbb" takes 70 and
// adding " ccc" would make 110, so the line ends there. In "xy abcdefgh i" at 50 the long word is
// cut after "abcde", and its rest "fgh" still takes " i", which fills the 50 exactly. At width 5
// no character fits, yet each line takes one, or the layout could not advance.
TEST(TextLayout, BreaksAtSpacesAndCutsWordsWiderThanTheBox) {
    const std::string nbsp = "\xC2\xA0";
    const std::vector<WrapCase> cases = {
        {"fits", "aaa bbb", 70, {"aaa bbb"}},
        {"greedy at spaces", "aaa bbb ccc dd", 75, {"aaa bbb", "ccc dd"}},
        {"unwrapped", "aaa bbb ccc", 0, {"aaa bbb ccc"}},
        {"line feeds, CR dropped", "ab\r\ncd\n\nef", 100, {"ab", "cd", "", "ef"}},
        {"long word cut at the box", "abcdefghij", 35, {"abc", "def", "ghi", "j"}},
        {"the cut word's rest starts a line", "xy abcdefgh i", 50, {"xy", "abcde", "fgh i"}},
        {"one character per line at least", "abc", 5, {"a", "b", "c"}},
        {"cut on character boundaries",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         25,
         {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
        {"double space kept inside a line", "a  b", 100, {"a  b"}},
        {"leading spaces dropped", "  ab", 100, {"ab"}},
        {"empty", "", 100, {""}},
        // A number and its unit stay together: the no-break space is not a break.
        {"no break at a no-break space", "Kurang 1.5" + nbsp + "rb lagi", 90, {"Kurang", "1.5" + nbsp + "rb", "lagi"}},
    };
    for (const WrapCase& c : cases) EXPECT_EQ(linesOf(c.text, c.width), c.lines) << c.name;
}

// The breaks of the plain greedy wrap that measures every candidate line
// whole (what the layout must agree with), for the comparison with a real font.
std::vector<std::string> referenceWrap(const std::string& para, int maxWidth, const eng::ui::TextMeasure& measure) {
    std::vector<std::string> out;
    std::string line;
    std::size_t i = 0;
    // Remembers whether a line was already put out, which decides at the end whether an empty last
    // line counts.
    bool any = false;
    // Length of a UTF-8 character from its first byte: 0xC3 >> 5 is 6, so two bytes. It must be
    // given a first byte, never a continuation byte.
    auto len = [](unsigned char c) { return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4; };
    while (i < para.size()) {
        // Splits at the plain space only, so a no-break space stays inside its word. Two spaces in
        // a row give an empty word between them.
        std::size_t j = para.find(' ', i);
        std::string word = para.substr(i, j == std::string::npos ? std::string::npos : j - i);
        i = j == std::string::npos ? para.size() : j + 1;
        // An empty word still adds its space: "a" becomes "a ", and the next word makes it "a  b",
        // which keeps a double space inside a line. While the line is empty, an empty word adds
        // nothing, so leading spaces vanish.
        std::string candidate = line.empty() ? word : line + " " + word;
        if (measure(candidate) <= maxWidth || (line.empty() && word.empty())) {
            line = candidate;
            continue;
        }
        if (!line.empty()) {
            out.push_back(line);
            any = true;
            line.clear();
        }
        // The word is wider than the box even on a line of its own. Each pass puts out the longest
        // prefix that fits and goes on with the rest.
        while (measure(word) > maxWidth && word.size() > 1) {
            std::size_t cut = 0, next = 0;
            while (next < word.size()) {
                std::size_t step = static_cast<std::size_t>(len(static_cast<unsigned char>(word[next])));
                // The test is skipped for the first character, so every cut takes at least one and
                // the loop around it ends.
                if (cut > 0 && measure(word.substr(0, next + step)) > maxWidth) break;
                next += step;
                cut = next;
            }
            // A single character of several bytes can be wider than the box and longer than one
            // byte. The cut then covers the whole word, which is left for the current line instead
            // of being cut for ever.
            if (cut == 0 || cut >= word.size()) break;
            out.push_back(word.substr(0, cut));
            any = true;
            word.erase(0, cut);
        }
        // The uncut word, or the rest of a cut one, opens the next line, and following words may
        // still join it.
        line = word;
    }
    // An empty paragraph must still give one empty line, but an empty rest after other lines gives
    // none.
    if (!line.empty() || !any) out.push_back(line);
    return out;
}

// With a real font the width of a string need not be the sum of its letters' widths, because pairs
// such as "VA" are kerned. A layout that adds up parts could therefore break elsewhere than one
// that measures whole lines.
TEST(TextLayout, AgreesWithMeasuringEveryLineWholeWithTheGameFont) {
    const std::string& path = eng::sdl::TextCache::fontPath(false);
    if (path.empty()) GTEST_SKIP() << "no DejaVu Sans font";
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
    // The fixed seed gives the same paragraphs on every run, so a failure can be repeated.
    std::mt19937 rng(11);
    const std::vector<std::string> words = {"Mantap",
                                            "jiwa,",
                                            "lagunya",
                                            "enak",
                                            "banget!",
                                            "Bang",
                                            "supir",
                                            "keren.",
                                            "Wkwkwk",
                                            "fly",
                                            "jj",
                                            "Tawaf",
                                            "VAVA",
                                            "1.5\xC2\xA0rb",
                                            "\xC3\xA9t\xC3\xA9",
                                            "ffi",
                                            "rt",
                                            "Ayo",
                                            "a",
                                            "mmmmmmmmmmmmmmmmmmmmmmmmmmm"};
    int compared = 0;
    for (int px : {11, 16, 23, 30, 41}) {
        TTF_Font* f = TTF_OpenFont(path.c_str(), px);
        ASSERT_NE(f, nullptr);
        // TTF_SizeUTF8 wants a string ending in a zero byte, which a string_view does not promise,
        // so the text is copied here first.
        std::string buf;
        eng::ui::TextMeasure measure = [&](std::string_view s) {
            if (s.empty()) return 0;
            buf.assign(s);
            int w = 0, h = 0;
            TTF_SizeUTF8(f, buf.c_str(), &w, &h);
            return w;
        };
        // Amounts carry a no-break space before their unit: the font draws it, as wide as a space.
        EXPECT_TRUE(TTF_GlyphIsProvided32(f, 0xA0));
        EXPECT_EQ(measure("1.5\xC2\xA0rb"), measure("1.5 rb"));
        for (int round = 0; round < 200; ++round) {
            std::string para;
            // 3 to 32 words, in boxes 40 to 539 pixels wide; about one gap in nine is a double
            // space.
            const int n = 3 + static_cast<int>(rng() % 30);
            for (int k = 0; k < n; ++k) {
                if (k) para += rng() % 9 == 0 ? "  " : " ";
                para += words[rng() % words.size()];
            }
            const int width = 40 + static_cast<int>(rng() % 500);
            std::vector<TextLine> out;
            eng::ui::layoutText(para, width, measure, out);
            std::vector<std::string> got;
            for (const TextLine& l : out) {
                got.emplace_back(l.text);
                EXPECT_EQ(l.width, measure(l.text)) << "the width of \"" << l.text << "\"";
            }
            EXPECT_EQ(got, referenceWrap(para, width, measure)) << "\"" << para << "\" at " << px << " px in " << width;
            ++compared;
        }
        TTF_CloseFont(f);
    }
    // 5 sizes of 200 rounds each, so the test cannot pass by comparing nothing.
    EXPECT_EQ(compared, 1000);
}

// The old wrap measured the rest of a long word again for every line: a
// 100,000-letter word cost billions of measured bytes. Now each byte is
// measured a few times.
TEST(TextLayout, MeasuresInProportionToTheTextsLength) {
    const std::size_t n = 100000;
    struct Case {
        const char* name;
        std::string text;
    };
    std::string words;
    while (words.size() < n) words += "lagunya enak bgt ";
    // The two extremes: a text without a single space, which must be cut on every line, and short
    // words that break at spaces.
    const std::vector<Case> cases = {{"one long word", std::string(n, 'm')}, {"words", words}};
    for (const Case& c : cases) {
        for (int width : {300, 2000}) {
            FixedWidth m;
            std::vector<TextLine> out;
            eng::ui::layoutText(c.text, width, m.fn(), out);
            // For the long word this allows 1.6 million bytes. Measuring the whole rest again for
            // each 30-letter line at width 300 would take about 167 million.
            EXPECT_LE(m.bytesMeasured, 16 * static_cast<long long>(c.text.size())) << c.name << " in " << width;
            std::size_t total = 0;
            for (const TextLine& l : out) {
                EXPECT_LE(l.width, width) << c.name;
                total += l.text.size();
            }
            // These texts have single spaces, so a break drops at most one byte. Adding one byte
            // for each line must therefore make up for all that is missing.
            EXPECT_GE(total + out.size(), c.text.size()) << c.name << ": nothing but spaces is left out";
        }
    }
}

TEST(TextLayout, LimitsBoundTheLinesOfAHugeText) {
    const std::string word(1 << 20, 'm');  // a stored 1 MB "comment"
    eng::ui::TextLayoutLimits limits;
    limits.maxLines = 50;
    limits.maxLineWidth = 500;
    FixedWidth m;
    std::vector<TextLine> out;
    eng::ui::layoutText(word, 300, m.fn(), out, limits);
    ASSERT_EQ(out.size(), 50u);
    for (const TextLine& l : out) EXPECT_EQ(l.text.size(), 30u);
    // The bound is 24,000 bytes for 1,500 shown letters, far below the 1,048,576 in the word, so
    // the layout has to stop at the last allowed line.
    EXPECT_LT(m.bytesMeasured, 50 * 30 * 16) << "only the shown lines are measured";

    // The same vector is passed again and must come back with one line, so the earlier 50 may not
    // remain in it. At 10 pixels a letter, the limit of 500 leaves 50 letters, and the rest is
    // dropped rather than wrapped.
    eng::ui::layoutText(word, 0, m.fn(), out, limits);  // unwrapped: cut at the widest line
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text.size(), 50u);
    EXPECT_EQ(out[0].width, 500);
}

TEST(TextLayout, AMegabyteWordRendersToABoundedTexture) {
    eng::sdl::TextCache cache(nullptr, false);
    if (!cache.fontsLoaded()) GTEST_SKIP() << "no DejaVu Sans font";
    const std::string word(1 << 20, 'm');
    eng::sdl::TextRequest r;
    // The request holds only a pointer to the text, so the string must still exist when get()
    // reads it.
    r.text = &word;
    r.pixelSize = 24;
    r.boxWidth = 360;
    r.boxHeight = 110;
    const eng::sdl::TextTexture* t = cache.get(r);
    ASSERT_NE(t, nullptr);
    EXPECT_LE(t->width, 360 + 4);
    // The limit is well above the box height of 110: the texture may be taller than its box, but
    // not grow with the text.
    EXPECT_LE(t->height, 4096 + 4);
}

// The maximum counts characters, not bytes, and the ellipsis is one of them: ten letters with a
// maximum of 5 give four letters and the ellipsis. A text of exactly the maximum stays whole, and
// a maximum of 0 gives nothing, not even the ellipsis.
TEST(TextLayout, ClipForDisplayCutsOnACharacterWithAnEllipsis) {
    const std::string e = "\xE2\x80\xA6";
    struct Case {
        std::string text;
        std::size_t max;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"short", 10, "short"},
        {"exactly5", 8, "exactly5"},
        {"abcdefghij", 5, "abcd" + e},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9" + e},       // two-byte letters kept whole
        {"ab\xF0\x9F\x98\x80\xF0\x9F\x98\x80z", 4, "ab\xF0\x9F\x98\x80" + e},  // and four-byte ones
        {"abc", 0, ""},
        {"", 3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::ui::clipForDisplay(c.text, c.max), c.shown) << c.text;
}

}  // namespace
