/*
 * Renders numbers through custom layouts such as "#,##0.00;(0);zero". CustomNumber cuts the layout
 * at its semicolons and chooses a section by whether the value is positive, negative or zero.
 * ParseSection turns that section into tokens and counts, and RenderSection scales and rounds its
 * own copy of the number, then walks the tokens to build the text. A Number is a digit string plus
 * a scale, the count of digits before the decimal point: "125" with scale 1 is 1.25, and no digits
 * at all means zero.
 */
#include <algorithm>
#include <vector>

#include "engine/base/FormatInternal.h"

namespace Engine::FormatInternal {
namespace {

// Custom number formats: 0 # . , % ; with quoted and escaped literals.

std::vector<std::string_view> SplitSections(std::string_view layout) {
    // The pieces are views into layout, so the caller's text must outlive them.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        char ch = layout[i];
        if (quote) {
            if (ch == quote) quote = 0;
        } else if (ch == '\\') {
            // Steps over the escaped character, so "\;" does not end a section. Inside quotes a
            // backslash is plain text and only the same quote character closes them.
            ++i;
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
        } else if (ch == ';') {
            out.push_back(layout.substr(start, i - start));
            start = i + 1;
        }
    }
    // Runs even for an empty layout, so there is at least one section and sections[0] can be read
    // without a check.
    out.push_back(layout.substr(start));
    return out;
}

struct Token {
    enum Type { Digit, Point, Literal, Percent } type;
    char placeholder = 0;  // '0' or '#'
    bool integerPart = true;
    std::string text;
};

struct Section {
    std::vector<Token> tokens;
    int intPlaceholders = 0;
    // The least number of integer digits to print; shorter numbers are padded with zeros on the
    // left.
    int minInt = 0;
    // Decimals kept even when they are zero, while maxDec is where the value is rounded. "0.0#"
    // gives 1 and 2.
    int minDec = 0;
    int maxDec = 0;
    bool group = false;
    int scaleBy1000 = 0;
    int percents = 0;
};

Section ParseSection(std::string_view s) {
    Section sec;
    bool afterPoint = false;
    int firstZero = -1;            // index among integer placeholders
    std::vector<int> commaBefore;  // integer placeholders seen when each integer-part comma came
    for (std::size_t i = 0; i < s.size(); ++i) {
        char ch = s[i];
        switch (ch) {
            case '0':
            case '#': {
                Token t{Token::Digit, ch, !afterPoint, {}};
                if (!afterPoint) {
                    // Every place from the first '0' rightwards is mandatory, even a later '#':
                    // "#0#0" has firstZero 1 of 4 places, so minInt becomes 3.
                    if (ch == '0' && firstZero < 0) firstZero = sec.intPlaceholders;
                    ++sec.intPlaceholders;
                } else {
                    ++sec.maxDec;
                    if (ch == '0') sec.minDec = sec.maxDec;
                }
                sec.tokens.push_back(t);
                break;
            }
            case '.':
                if (!afterPoint) {
                    afterPoint = true;
                    sec.tokens.push_back({Token::Point, 0, false, {}});
                }
                break;
            case ',':
                // The meaning of a comma depends on whether more placeholders follow, so only its
                // position is kept here and judged after the loop.
                if (!afterPoint) commaBefore.push_back(sec.intPlaceholders);
                break;
            case '%':
                ++sec.percents;
                sec.tokens.push_back({Token::Percent, 0, !afterPoint, "%"});
                break;
            case '\\':
                if (i + 1 < s.size()) sec.tokens.push_back({Token::Literal, 0, !afterPoint, std::string(1, s[++i])});
                break;
            case '\'':
            case '"': {
                std::size_t end = s.find(ch, i + 1);
                // An unclosed quote takes the rest of the section as literal text.
                if (end == std::string_view::npos) end = s.size();
                sec.tokens.push_back({Token::Literal, 0, !afterPoint, std::string(s.substr(i + 1, end - i - 1))});
                i = end;
                break;
            }
            default: sec.tokens.push_back({Token::Literal, 0, !afterPoint, std::string(1, ch)});
        }
    }
    // A comma between integer placeholders groups; commas right after the last one scale by 1000 each.
    for (int at : commaBefore) {
        // "#,##0" has a comma at 1 of 4 places, so it groups. "0,," has two commas at 1 of 1, so
        // it divides by 1000 twice. A comma before the first placeholder has no effect.
        if (at > 0 && at < sec.intPlaceholders) sec.group = true;
        else if (at == sec.intPlaceholders && at > 0) ++sec.scaleBy1000;
    }
    sec.minInt = firstZero < 0 ? 0 : sec.intPlaceholders - firstZero;
    return sec;
}

std::string RenderSection(const Section& sec, Number n, bool withSign, const Culture& c) {
    // Percent and thousands scaling only move the decimal point: 0.256 under "0%" goes from scale
    // 0 to 2 and rounds to "26%". It has to come before rounding, which counts decimals of the
    // scaled value.
    if (!n.digits.empty()) n.scale += 2 * sec.percents - 3 * sec.scaleBy1000;
    RoundNumber(n, n.scale + sec.maxDec);
    // Integer digits, padded to the minimum.
    std::string intDigits;
    if (n.scale > 0) {
        intDigits = n.digits.substr(0, std::min<std::size_t>(n.digits.size(), static_cast<std::size_t>(n.scale)));
        // Fills in zeros when the digits stop before the decimal point: "12" with scale 4 becomes
        // "1200".
        intDigits.append(static_cast<std::size_t>(n.scale) - intDigits.size(), '0');
    }
    if (static_cast<int>(intDigits.size()) < sec.minInt)
        intDigits.insert(0, static_cast<std::size_t>(sec.minInt) - intDigits.size(), '0');
    // Trailing zeros are then dropped down to minDec, so 1.5 under "0.0#" keeps "5" and not "50".
    std::string frac = FractionPart(n, sec.maxDec);
    while (static_cast<int>(frac.size()) > sec.minDec && frac.back() == '0') frac.pop_back();

    const int len = static_cast<int>(intDigits.size());
    auto emitDigit = [&](std::string& out, int posFromRight) {
        out += intDigits[static_cast<std::size_t>(len - 1 - posFromRight)];
        // The separator follows a digit that has a whole number of groups to its right. In 1234567
        // these are positions 6 and 3, giving "1,234,567".
        if (sec.group && c.groupSize > 0 && posFromRight > 0 && posFromRight % c.groupSize == 0)
            out += c.groupSeparator;
    };

    std::string out;
    int placeholder = 0;  // integer placeholders passed
    int fracIndex = 0;
    bool extrasDone = false;
    auto emitExtras = [&] {
        // Digits beyond the placeholders go where the first one stands.
        if (extrasDone) return;
        extrasDone = true;
        // 1234 under "0-0" writes "12" here, then the placeholders add "3" and "4" around the
        // literal, giving "123-4".
        for (int r = len - 1; r >= sec.intPlaceholders; --r) emitDigit(out, r);
    };
    for (const Token& t : sec.tokens) {
        switch (t.type) {
            case Token::Digit:
                if (t.integerPart) {
                    emitExtras();
                    int r = sec.intPlaceholders - 1 - placeholder;
                    // A place the number does not reach prints nothing, but the literals around it
                    // still appear.
                    if (r < len) emitDigit(out, r);
                    ++placeholder;
                } else {
                    if (fracIndex < static_cast<int>(frac.size())) out += frac[static_cast<std::size_t>(fracIndex)];
                    ++fracIndex;
                }
                break;
            case Token::Point:
                // Needed for a layout with no integer placeholder: 12.3 under ".00" still prints
                // its "12" before the point.
                emitExtras();
                if (!frac.empty()) out += c.decimalSeparator;
                break;
            case Token::Percent:
            case Token::Literal: out += t.text; break;
        }
    }
    // The sign goes in front of the whole text, literals included, so -5 under "$0" gives "-$5". A
    // section that yields no digits gets no sign.
    if (withSign && n.negative && (!intDigits.empty() || !frac.empty())) out.insert(0, c.negativeSign);
    return out;
}

}  // namespace

std::string CustomNumber(const NumericArg& a, std::string_view layout, const Culture& c) {
    if (a.special) return SpecialText(a.value, c);
    auto sections = SplitSections(layout);
    Number n = ToNumber(a, TypeDigits(a));
    bool negative = n.negative;
    bool zero = n.digits.empty();
    std::size_t which = 0;
    if (zero && sections.size() >= 3) which = 2;
    else if (negative && sections.size() >= 2) which = 1;
    std::string_view chosen = sections[which];
    // An empty negative or zero section stands for the first one.
    bool explicitNegative = which == 1 && !chosen.empty();
    if (chosen.empty()) chosen = sections[0];
    Section sec = ParseSection(chosen);
    Number rounded = n;
    // A trial run of the scaling and rounding in RenderSection; the two must stay alike. It finds
    // nonzero values that round away: 0.001 under "0.00;(0.00);zero" has no digits left and prints
    // "zero".
    if (!rounded.digits.empty()) rounded.scale += 2 * sec.percents - 3 * sec.scaleBy1000;
    RoundNumber(rounded, rounded.scale + sec.maxDec);
    if (!zero && rounded.digits.empty() && sections.size() >= 3 && !sections[2].empty()) {
        return RenderSection(ParseSection(sections[2]), Number{}, false, c);
    }
    if (explicitNegative) {
        // RenderSection gets the unrounded number, since it scales and rounds by itself. The sign
        // is cleared because the section's own text, such as "(0)", shows it.
        n.negative = false;
        return RenderSection(sec, n, false, c);
    }
    return RenderSection(sec, n, true, c);
}

}  // namespace Engine::FormatInternal
