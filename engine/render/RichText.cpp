/*
 * Splits tagged text into plain text and spans of one look. The parser copies characters one by
 * one and keeps a stack of colours and a bold depth; at each known tag it ends the running span
 * and starts one with the new look.
 */
#include "engine/render/RichText.h"

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

bool ParseHexColor(std::string_view s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
        return false;
    }
    // Alpha starts at 1 and is overwritten only by the nine-character form: "#FF8000" gives 1, 128
    // / 255 and 0 with alpha 1.
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t k = 0; k < (s.size() - 1) / 2; ++k) {
        const int hi = HexDigit(s[1 + k * 2]), lo = HexDigit(s[2 + k * 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

bool ParseRichSpans(std::string_view text, std::string& plain, std::vector<RichSpan>& spans) {
    plain.clear();
    spans.clear();
    std::vector<Color> colors;
    int boldDepth = 0;
    bool anyTag = false;
    RichSpan look;
    // Ends the running span at the current end of the plain text. Empty stretches are dropped and
    // a stretch that looks like the last span extends it, so "a<b></b>c" yields one span.
    auto close = [&] {
        look.end = plain.size();
        if (look.end > look.begin) {
            if (!spans.empty() && spans.back().SameLook(look)) {
                spans.back().end = look.end;
            } else {
                spans.push_back(look);
            }
        }
        look.begin = plain.size();
        look.hasColor = !colors.empty();
        look.color = colors.empty() ? Color::White() : colors.back();
        look.bold = boldDepth > 0;
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const std::size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, end - i - 1);
                Color col;
                bool known = true;
                if (tag.starts_with("color=") && ParseHexColor(tag.substr(6), col)) {
                    close();
                    colors.push_back(col);
                } else if (tag == "/color") {
                    close();
                    if (!colors.empty()) {
                        colors.pop_back();
                    }
                } else if (tag == "b") {
                    close();
                    ++boldDepth;
                } else if (tag == "/b") {
                    close();
                    boldDepth = boldDepth > 0 ? boldDepth - 1 : 0;
                } else {
                    // Only the "<" is then copied and scanning goes on right after it, so "<<b>"
                    // still finds the tag.
                    known = false;
                }
                if (known) {
                    anyTag = true;
                    close();  // the new look starts here
                    i = end + 1;
                    continue;
                }
            }
        }
        plain.push_back(text[i]);
        ++i;
    }
    close();
    if (!anyTag) {
        plain.assign(text);
        spans.assign(1, RichSpan{0, plain.size()});
        return false;
    }
    // Text made of tags alone still gets one empty span, so callers can index the first one.
    if (spans.empty()) {
        spans.push_back(RichSpan{0, 0});
    }
    return true;
}

}  // namespace engine
