#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace eng::ui {

namespace {

// A line's width guessed from its words' widths and the space's is off by
// rounding, kerning and overhanging ink at each join; within this many pixels
// per join (plus the space's half width) of the box the line is measured whole.
constexpr int kJoinSlackPixels = 2;
// Whole-line measures per line at most: only words of no width could make more.
constexpr int kExactMeasuresPerLine = 8;
// Longer words are measured by the cutting search, which stops at the box's
// edge, rather than whole.
constexpr std::size_t kWholeWordBytes = 64;

// Where the UTF-8 character starting at i ends (a stray byte counts as one).
std::size_t nextChar(std::string_view s, std::size_t i, std::size_t end) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
    return std::min(end, i + n);
}

class Layout {
public:
    Layout(const TextMeasure& measure, std::vector<TextLine>& out, const TextLayoutLimits& limits)
        : measure_(measure), out_(out), limits_(limits) {}

    bool full() const { return limits_.maxLines > 0 && static_cast<int>(out_.size()) >= limits_.maxLines; }

    void unwrapped(std::string_view p) {
        if (limits_.maxLineWidth > 0 && p.size() > kWholeWordBytes) {
            int w = 0;
            const std::size_t e = fitPrefix(p, 0, p.size(), limits_.maxLineWidth, w);
            push(p.substr(0, e), w);
        } else {
            push(p, measure(p));
        }
    }

    void wrapped(std::string_view p, int maxWidth) {
        if (spaceWidth_ < 0) spaceWidth_ = measure(" ");
        const int slackPerJoin = kJoinSlackPixels + spaceWidth_ / 2;
        std::size_t lineBegin = 0, lineEnd = 0;
        bool lineEmpty = true, any = false;
        int lineWidth = 0, joins = 0, exactLeft = kExactMeasuresPerLine;  // joins: since lineWidth was measured
        auto startLine = [&](std::size_t b, std::size_t e, int w) {
            lineBegin = b;
            lineEnd = e;
            lineEmpty = b == e;
            lineWidth = w;
            joins = 0;
            exactLeft = kExactMeasuresPerLine;
        };
        auto flush = [&] {
            std::string_view line = p.substr(lineBegin, lineEnd - lineBegin);
            push(line, joins == 0 ? lineWidth : measure(line));
            any = true;
            startLine(0, 0, 0);
        };
        std::size_t i = 0;
        while (i < p.size() && !full()) {
            const std::size_t space = p.find(' ', i);
            const std::size_t we = space == std::string_view::npos ? p.size() : space;
            const std::size_t next = space == std::string_view::npos ? p.size() : space + 1;
            const std::string_view word = p.substr(i, we - i);
            // A long word is measured only as far as the box: past it, it is cut anyway.
            int wordWidth = 0;
            std::size_t firstCut = we;
            if (word.size() > kWholeWordBytes) firstCut = fitPrefix(p, i, we, maxWidth, wordWidth);
            else if (!word.empty()) wordWidth = measure(word);
            const bool alone = firstCut == we && wordWidth <= maxWidth;  // fits a line of its own

            bool fits;
            if (lineEmpty) {
                fits = word.empty() || alone;
                if (fits && !word.empty()) startLine(i, we, wordWidth);
            } else if (!alone && !word.empty()) {
                fits = false;
            } else {
                const int guess = lineWidth + spaceWidth_ + wordWidth;
                const int slack = slackPerJoin * (joins + 1);
                int width = guess;
                bool exact = false;
                if (guess + slack <= maxWidth) {
                    fits = true;
                } else if (guess - slack > maxWidth) {
                    fits = false;
                } else if (exactLeft > 0) {
                    --exactLeft;
                    width = measure(p.substr(lineBegin, we - lineBegin));
                    exact = true;
                    fits = width <= maxWidth;
                } else {
                    fits = guess <= maxWidth;
                }
                if (fits) {
                    lineEnd = we;
                    lineWidth = width;
                    joins = exact ? 0 : joins + 1;
                }
            }
            if (!fits) {
                if (!lineEmpty) flush();
                if (full()) break;
                if (alone || word.empty()) {
                    startLine(i, we, wordWidth);
                } else {
                    // Too wide on its own: whole pieces at the box's width, the rest starts the line.
                    std::size_t from = i, cut = firstCut;
                    int w = wordWidth;
                    if (word.size() <= kWholeWordBytes) cut = fitPrefix(p, from, we, maxWidth, w);
                    while (cut < we) {
                        push(p.substr(from, cut - from), w);
                        any = true;
                        if (full()) return;
                        from = cut;
                        cut = fitPrefix(p, from, we, maxWidth, w);
                    }
                    startLine(from, we, w);
                }
            }
            i = next;
        }
        if (full()) return;
        if (!lineEmpty || !any) {
            std::string_view line = p.substr(lineBegin, lineEnd - lineBegin);
            push(line, lineEmpty ? 0 : (joins == 0 ? lineWidth : measure(line)));
        }
    }

private:
    int measure(std::string_view s) const { return s.empty() ? 0 : measure_(s); }
    void push(std::string_view s, int w) { out_.push_back({s, w}); }

    // The end of the longest piece of p from `from` (ending on a character
    // boundary, at most `end`, at least one character) no wider than limit;
    // width gets the piece's width. Pieces of 1, 2, 4, ... characters until one
    // is too wide, then halving between the last two: a few measures of pieces
    // no longer than about twice the answer.
    std::size_t fitPrefix(std::string_view p, std::size_t from, std::size_t end, int limit, int& width) {
        ends_.clear();  // ends_[k]: the end of the piece of k + 1 characters
        auto have = [&](std::size_t k) {
            while (ends_.size() < k) {
                const std::size_t at = ends_.empty() ? from : ends_.back();
                if (at >= end) return false;
                ends_.push_back(nextChar(p, at, end));
            }
            return true;
        };
        std::size_t good = 0, bad = 0;  // counts of characters: fits / too wide
        int goodWidth = 0, badWidth = 0;
        for (std::size_t k = 1;; k *= 2) {
            const bool all = !have(k);
            const std::size_t n = std::min(k, ends_.size());
            const int w = measure(p.substr(from, ends_[n - 1] - from));
            if (w > limit) {
                bad = n;
                badWidth = w;
                break;
            }
            good = n;
            goodWidth = w;
            if (all || ends_[n - 1] >= end) {
                width = w;
                return end;
            }
        }
        while (bad - good > 1) {
            const std::size_t mid = good + (bad - good) / 2;
            const int w = measure(p.substr(from, ends_[mid - 1] - from));
            if (w <= limit) {
                good = mid;
                goodWidth = w;
            } else {
                bad = mid;
                badWidth = w;
            }
        }
        if (good == 0) {  // not even one character fits: it goes alone
            width = badWidth;
            return ends_[0];
        }
        width = goodWidth;
        return ends_[good - 1];
    }

    const TextMeasure& measure_;
    std::vector<TextLine>& out_;
    TextLayoutLimits limits_;
    int spaceWidth_ = -1;
    std::vector<std::size_t> ends_;
};

}  // namespace

void layoutText(std::string_view text, int wrapWidth, const TextMeasure& measure, std::vector<TextLine>& out,
                const TextLayoutLimits& limits) {
    out.clear();
    Layout layout(measure, out, limits);
    std::size_t start = 0;
    while (start <= text.size() && !layout.full()) {
        const std::size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (wrapWidth <= 0) layout.unwrapped(para);
        else layout.wrapped(para, wrapWidth);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

std::string clipForDisplay(std::string_view text, std::size_t maxChars) {
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
    std::size_t i = 0, chars = 0, keep = 0;                        // keep: the end of the first maxChars - 1 characters
    while (i < text.size() && chars < maxChars) {
        if (chars + 1 == maxChars) keep = i;
        i = nextChar(text, i, text.size());
        ++chars;
    }
    if (i >= text.size()) return std::string(text);
    // The ellipsis takes the place of the last character kept.
    std::string out(text.substr(0, keep));
    if (maxChars > 0) out += kEllipsis;
    return out;
}

}  // namespace eng::ui
