/*
 * Turns typed text into a tree of tokens from which subtraction, "*" and "/" have been rewritten
 * away; operands left side by side mean a product. The characters are checked first. Then a reader
 * takes one operand or operator at a time, folding signs into operands, recursing for arguments
 * and exponents, and starting a new reader for the contents of a group. A group is checked as it
 * closes and the outer list at the end, after which the levels are rewritten from the inside out.
 * Names are looked up in the shared registry during reading, so one use of a new name makes it
 * known to the rest of the text.
 */
#include "CalcToken.h"

#include "CalcError.h"
#include "CalcRegistry.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace jq {
namespace {

// Deeper token trees are refused: every later stage walks them recursively.
constexpr int kMaxNesting = 100;

constexpr std::string_view kTooDeep = "式の入れ子が深すぎます";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}
bool IsOneOf(char c, std::string_view set)
{
    // NUL is what Peek gives past the end, so it must not match a set.
    return c != '\0' && set.find(c) != std::string_view::npos;
}

// The view points at the caller's own char, which has to outlive it.
std::string_view CharText(const char& c)
{
    return std::string_view(&c, 1);
}

CalcToken Operator(char kind)
{
    return {kind, 1, 0.0, 0, {}};
}

// The operand is taken by value, so a caller can pass and overwrite the same token, as ReadPostfix
// does.
CalcToken Wrapper(int builtin, signed char sign, CalcToken inner)
{
    CalcToken wrapper{'F', sign, 0.0, builtin, {}};
    wrapper.sub.push_back(std::move(inner));
    return wrapper;
}

// Levels below the token: 0 for a plain number, 1 for 「x!」, 2 for 「x!!」.
int Height(const CalcToken& token)
{
    int height = 0;
    for (const CalcToken& t : token.sub)
        height = std::max(height, Height(t) + 1);
    return height;
}

// The reader's depth count covers its own recursion; this covers layers put on from outside, such
// as the postfix operators of 「x!!!」, which are added in a loop. Checking after each new layer
// also keeps the recursion of Height short.
void CheckNesting(const CalcToken& token)
{
    if (Height(token) > kMaxNesting)
        CalcError(kTooDeep);
}

// The decimal conversion does not follow the user's locale.
double ParseNumber(const std::string& text)
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    double value = strtod_l(text.c_str(), nullptr, c);
    // The conversion can raise flags such as inexact or underflow; cleared here, they do not
    // linger into later arithmetic.
    std::feclearexcept(FE_ALL_EXCEPT);
    // A literal beyond the largest double overflows as arithmetic does.
    if (std::isinf(value))
        CalcError("オーバーフローです");
    return value;
}

// Runs before any token is read, so text with a refused character registers no names. It also lets
// the reader take NUL as the end of the text and "_" as the one character left for its last
// branch.
void CheckCharacters(std::string_view text)
{
    for (char c : text) {
        if (IsDigit(c) || IsLetter(c) || c == '.' || c == '_' || IsOneOf(c, ",=+-*/^!%()| \t\n"))
            continue;
        // Where char is signed, byte 0x83 would otherwise be negative and print as ffffff83.
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F)
            CalcError("'%c'は使用不可能な文字です", {CharText(c)});
        char hex[8];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(byte));
        CalcError("アスキーコード0x%xは使用不可能な文字です", {hex});
    }
}

// The checks shared by the whole text and the contents of a group.
struct ListRules {
    std::string_view empty;
    char forbidden;
    std::string_view forbiddenMessage;
    std::string_view badFirst;
    std::string_view firstMessage;
    std::string_view badLast;
    std::string_view lastMessage;
    std::string_view repeated;  // may not follow one of repeated + "+-"
    std::string_view repeatedMessage;
};

constexpr ListRules kTopLevel = {"式がありません",
                                 ',',
                                 "括弧の外に,があります",
                                 "=*/^",
                                 "式の最初に%cがあります",
                                 "=+-*/^",
                                 "式の最後に%cがあります",
                                 "=*/^",
                                 "式の中で(=*/^)の内いずれかが連続しています"};

// Here "," may stand between operands and "=" is refused, the reverse of the top level.
constexpr ListRules kGroup = {"括弧の中の式がありません",
                              '=',
                              "式の中に=があります",
                              ",*/^",
                              "括弧の中の式の最初に%cがあります",
                              ",+-*/^",
                              "括弧の中の式の最後に%cがあります",
                              ",*/^",
                              "括弧の中の式の中で(,*/^)の内いずれかが連続しています"};

void CheckList(const CalcTokenList& list, const ListRules& rules)
{
    // Comes first because front() and back() below need an element.
    if (list.empty())
        CalcError(rules.empty);
    for (const CalcToken& t : list)
        if (t.kind == rules.forbidden)
            CalcError(rules.forbiddenMessage);
    if (IsOneOf(list.front().kind, rules.badFirst))
        CalcError(rules.firstMessage, {CharText(list.front().kind)});
    if (IsOneOf(list.back().kind, rules.badLast))
        CalcError(rules.lastMessage, {CharText(list.back().kind)});
    // "+" and "-" count only on the left: in 「2*-3」 the "-" is already the sign of 3, while 「2+*3」
    // still has "*" after "+" and is refused.
    std::string before = std::string(rules.repeated) + "+-";
    for (std::size_t i = 1; i < list.size(); ++i)
        if (IsOneOf(list[i].kind, rules.repeated) && IsOneOf(list[i - 1].kind, before))
            CalcError(rules.repeatedMessage);
}

// Reads one stretch of text from left to right. It only views the text, which must outlive the
// reader.
class TokenReader {
public:
    TokenReader(std::string_view text, int depth) : text_(text), depth_(depth)
    {
        if (depth_ > kMaxNesting)
            CalcError(kTooDeep);
    }

    // Leaves the list unchecked; both callers run CheckList on the result.
    void ReadAll(CalcTokenList& list)
    {
        while (Next(list)) {
        }
    }

    // Reads one token (with what belongs to it) onto the list; false at the end.
    bool Next(CalcTokenList& list);

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek(std::size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
    void SkipSpaces()
    {
        while (IsSpace(Peek()))
            ++pos_;
    }
    bool StartsExponent(std::size_t at) const;
    CalcToken ReadNumber(signed char sign);
    CalcToken ReadName(signed char sign, CalcTokenList& behind);
    CalcToken ReadCall(CalcToken call, CalcTokenList& behind);
    CalcToken ReadGroup(signed char sign);
    CalcTokenList ReadOne(std::string_view endMessage, std::string_view misplacedMessage);
    void ReadPostfix(CalcToken& operand);

    std::string_view text_;
    std::size_t pos_ = 0;
    // The groups around this text plus the arguments and exponents being read; ReadOne raises it
    // for the length of its read.
    int depth_;
};

bool TokenReader::Next(CalcTokenList& list)
{
    // Declared outside the loop so that a sign survives a skipped "_": 「-_x」 is still -x.
    signed char sign = 1;
    for (;;) {
        SkipSpaces();
        if (AtEnd())
            return false;
        char c = Peek();
        // At the start or after an operator this is a sign, after an operand a binary operator.
        // 「2--3」 gives 2, "-" and -3.
        if ((c == '+' || c == '-') && (list.empty() || IsOneOf(list.back().kind, ",=+-*/^"))) {
            while (c == '+' || c == '-') {
                if (c == '-')
                    sign = static_cast<signed char>(-sign);
                ++pos_;
                SkipSpaces();
                if (AtEnd())
                    CalcError("単項演算子(+,-)の後に何もありません");
                c = Peek();
                if (IsOneOf(c, ",=*/^!%"))
                    CalcError("単項演算子(+,-)の後に%cがあります", {CharText(c)});
            }
        }
        CalcToken token;
        // Tokens that must follow this one in the list, such as the "^ 2" of 「sin^2 x」.
        CalcTokenList behind;
        if (IsDigit(c) || c == '.') {
            token = ReadNumber(sign);
        } else if (IsLetter(c)) {
            token = ReadName(sign, behind);
        } else if (c == '(' || c == '|') {
            token = ReadGroup(sign);
        } else if (IsOneOf(c, "+-*/^,=")) {
            ++pos_;
            list.push_back(Operator(c));
            return true;
        } else if (c == ')') {
            CalcError("'%c'が対応していません", {CharText(c)});
        } else if (c == '!' || c == '%') {
            CalcError("'%c'の位置が正しくありません", {CharText(c)});
        } else {
            ++pos_;  // "_": joins nothing, so 「my_x」 is my times x
            continue;
        }
        ReadPostfix(token);
        list.push_back(std::move(token));
        for (CalcToken& t : behind)
            list.push_back(std::move(t));
        return true;
    }
}

// 「2e3」 is 2000, but in 「2e」 or 「2e+x」 no digit follows, so the number ends at 2 and the e starts
// a name.
bool TokenReader::StartsExponent(std::size_t at) const
{
    char next = Peek(at);
    if (IsDigit(next) || next == '.')
        return true;
    if (next != '+' && next != '-')
        return false;
    char after = Peek(at + 1);
    return IsDigit(after) || after == '.';
}

CalcToken TokenReader::ReadNumber(signed char sign)
{
    std::size_t start = pos_;
    bool dot = false;
    bool exponent = false;
    for (;;) {
        char c = Peek();
        if (IsDigit(c)) {
            ++pos_;
        } else if (c == '.') {
            if (exponent)
                CalcError("指数部に小数点があります");
            if (dot)
                CalcError("実数部に小数点が２つ以上あります");
            dot = true;
            ++pos_;
        } else if ((c == 'e' || c == 'E') && !exponent && StartsExponent(1)) {
            exponent = true;
            ++pos_;
            if (Peek() == '+' || Peek() == '-')
                ++pos_;
        } else {
            break;
        }
    }
    return {'n', sign, ParseNumber(std::string(text_.substr(start, pos_ - start))), 0, {}};
}

// The tables are asked in a fixed order, so an earlier one hides a later one. A known variable
// before "(" is therefore a factor, as in 「x(3)」, while an unknown name before "(" becomes a
// function.
CalcToken TokenReader::ReadName(signed char sign, CalcTokenList& behind)
{
    std::size_t start = pos_;
    while (IsLetter(Peek()) || IsDigit(Peek()) || Peek() == '.')
        ++pos_;
    std::string_view name = text_.substr(start, pos_ - start);
    CalcToken token{'v', sign, 0.0, 0, {}};
    if ((token.index = CalcFindConstant(name)) >= 0) {
        token.kind = 'V';
        return token;
    }
    if ((token.index = CalcFindBuiltin(name)) >= 0) {
        token.kind = 'F';
        return ReadCall(std::move(token), behind);
    }
    if ((token.index = CalcFindVariable(name)) >= 0)
        return token;
    if ((token.index = CalcFindUserFunction(name)) >= 0) {
        token.kind = 'f';
        return ReadCall(std::move(token), behind);
    }
    SkipSpaces();
    if (Peek() != '(') {
        token.index = CalcSetVariable(name);
        return token;
    }
    token.kind = 'f';
    // Registered before the argument is read, so the inner f of 「f(f(x))」 finds the same entry.
    token.index = CalcDefineFunction(name);
    return ReadCall(std::move(token), behind);
}

// Takes one operand with its sign and postfix operators: 「sin 2x」 is sin(2) times x. The fresh
// list makes the "-" of 「sin -x」 a sign. More than one token comes back when the operand is itself
// a call with a leading power, as in 「sin cos^2 x」.
CalcTokenList TokenReader::ReadOne(std::string_view endMessage, std::string_view misplacedMessage)
{
    CalcTokenList one;
    // Calls such as 「sin sin sin x」 nest without any group, so they are counted here.
    ++depth_;
    if (depth_ > kMaxNesting)
        CalcError(kTooDeep);
    if (!Next(one))
        CalcError(endMessage);
    --depth_;
    if (IsOneOf(one.front().kind, ",=*/^"))
        CalcError(misplacedMessage, {CharText(one.front().kind)});
    return one;
}

// 「sin^2 x」 comes back as the group (sin x), with "^ 2" handed over in behind for the caller to
// append. 「sin(x)^2」 instead keeps "^ 2" in the argument list, giving sin((x)^2).
CalcToken TokenReader::ReadCall(CalcToken call, CalcTokenList& behind)
{
    SkipSpaces();
    std::vector<CalcTokenList> leading;  // 「sin^2 x」: the power applies to the call
    while (Peek() == '^') {
        ++pos_;
        leading.push_back(ReadOne("^の次に何もありません", "^の次に%cがあります"));
        SkipSpaces();
    }
    call.sub = ReadOne("関数の引数がありません", "関数の引数の位置に%cがあります");
    SkipSpaces();
    while (Peek() == '^') {  // 「sin(x)^2」: the power applies to the argument
        ++pos_;
        call.sub.push_back(Operator('^'));
        for (CalcToken& t : ReadOne("^の次に何もありません", "^の次に%cがあります"))
            call.sub.push_back(std::move(t));
        SkipSpaces();
    }
    CheckNesting(call);
    if (leading.empty())
        return call;
    signed char sign = call.sign;
    // The sign moves to the group; left on both, it would cancel out. From there RewriteLevel can
    // draw it in front of the power, making 「-sin^2 x」 -((sin x)^2).
    call.sign = 1;
    CalcToken wrapper = Wrapper(kCalcNothing, sign, std::move(call));
    CheckNesting(wrapper);
    for (CalcTokenList& exponent : leading) {
        behind.push_back(Operator('^'));
        for (CalcToken& t : exponent)
            behind.push_back(std::move(t));
    }
    return wrapper;
}

// Finds the closing mark before reading the contents. A bar closes a group in bars only outside
// inner parentheses: 「|(|x|)|」 passes over the inner pair, while 「||x||」 ends at the second bar
// and is refused as empty.
CalcToken TokenReader::ReadGroup(signed char sign)
{
    char open = Peek();
    ++pos_;
    std::size_t start = pos_;
    int level = 1;
    for (;; ++pos_) {
        if (AtEnd())
            CalcError(open == '(' ? "閉じ括弧が足りません" : "絶対値が足りません");
        char c = text_[pos_];
        if (c == '(') {
            ++level;
        } else if (c == ')') {
            if (open == '|' && level == 1)
                CalcError("絶対値の中の)が多すぎます");
            if (--level == 0)
                break;
        } else if (c == '|' && open == '|' && level == 1) {
            break;
        }
    }
    std::string_view contents = text_.substr(start, pos_ - start);
    ++pos_;
    CalcToken group{'F', sign, 0.0, open == '(' ? kCalcNothing : kCalcAbs, {}};
    TokenReader(contents, depth_ + 1).ReadAll(group.sub);
    CheckList(group.sub, kGroup);
    // 「((x))」 is 「(x)」 and 「(-(2))」 is 「-(2)」.
    while (group.sub.size() == 1 && group.sub[0].kind == 'F' && group.sub[0].index == group.index) {
        group.sign = static_cast<signed char>(group.sign * group.sub[0].sign);
        // Moved out first, because this list belongs to an element of the list being replaced.
        CalcTokenList inner = std::move(group.sub[0].sub);
        group.sub = std::move(inner);
    }
    CheckNesting(group);
    return group;
}

void TokenReader::ReadPostfix(CalcToken& operand)
{
    for (;;) {
        SkipSpaces();
        char c = Peek();
        if (c != '!' && c != '%')
            return;
        ++pos_;
        // Each operator wraps all that was read so far: 「5!%」 is the percent of 5!. The operand
        // keeps its sign inside, so 「-50%」 is the percent of -50.
        operand = Wrapper(c == '!' ? kCalcFactorial : kCalcPercent, 1, std::move(operand));
        CheckNesting(operand);
    }
}

// One level of the normalisation; the sub-lists are done by the caller. The
// level is written anew rather than changed in place: inserting or erasing
// in the middle would take time in the square of a long expression.
void RewriteLevel(CalcTokenList& list)
{
    CalcTokenList out;
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        CalcToken& token = list[i];
        switch (token.kind) {
            case '-':
                // 「5-3」 becomes 5 + -3, and 「5--3」 becomes 5 + 3 because the operand's own minus
                // is flipped back.
                token.kind = '+';
                if (i + 1 < list.size())
                    list[i + 1].sign = static_cast<signed char>(-list[i + 1].sign);
                break;
            case '^': {
                // 「-2^2」 is -(2^2). Inside a chain 「a^-b^c」 the sign stays with b
                // and the operation list makes the exponent -(b^c).
                std::size_t n = out.size();
                if (n > 0 && out[n - 1].sign < 0 && !(n >= 2 && out[n - 2].kind == '^')) {
                    out[n - 1].sign = 1;
                    // Goes in just before the base. In 「3-2^2」 the list so far is 3 + -2; it
                    // becomes 3 + -1 2, and with the power 3 + (-1)(2^2) = -1.
                    out.insert(out.end() - 1, CalcToken{'n', 1, -1.0, 0, {}});
                }
                break;
            }
            case '*':
                token = CalcToken{};
                break;
            // The divisor is the next operand with its whole chain of powers: 「6/2^3」 is 6 times
            // the reciprocal of 2^3. A product written without "*" is not part of it, so 「6/2x」 is
            // (6/2)x.
            case '/': {
                out.push_back(CalcToken{});
                if (i + 1 >= list.size())
                    continue;
                std::size_t end = i + 2;
                while (end + 1 < list.size() && list[end].kind == '^')
                    end += 2;
                CalcToken reciprocal{'F', 1, 0.0, kCalcReverse, {}};
                for (std::size_t k = i + 1; k < end; ++k)
                    reciprocal.sub.push_back(std::move(list[k]));
                // The divisor's tokens skip this level's "^" case, so they need a pass of their
                // own: 「6/-2^2」 has to divide by -1 2 ^ 2.
                RewriteLevel(reciprocal.sub);
                out.push_back(std::move(reciprocal));
                i = end - 1;
                continue;
            }
            default:
                break;
        }
        out.push_back(std::move(token));
    }
    list = std::move(out);
}

// The sign goes in front and a filler shows as "_", so 「2*-3」 prints as "2 _ -3".
void DumpToken(const CalcToken& t, std::ostream& out)
{
    if (t.sign < 0)
        out << '-';
    switch (t.kind) {
        case 'n':
            out << CalcNumberText(t.value);
            return;
        case 'V':
            out << CalcConstants()[static_cast<std::size_t>(t.index)].name;
            return;
        case 'v':
            out << CalcVariables()[static_cast<std::size_t>(t.index)].name;
            return;
        case 'F':
        case 'f':
            out << (t.kind == 'F' ? CalcBuiltins()[static_cast<std::size_t>(t.index)].name
                                  : std::string_view(CalcUserFunctions()[static_cast<std::size_t>(t.index)].name))
                << '(';
            CalcDumpTokens(t.sub, out);
            out << ')';
            return;
        case ' ':
            out << '_';
            return;
        default:
            out << t.kind;
            return;
    }
}

}  // namespace

// The list is checked before it is normalised, because the checks look for the "*", "/" and "-"
// that normalising removes, and the rewriting counts on operands standing around the operators.
CalcTokenList CalcCheckAndTokenize(std::string_view cp932Text)
{
    CheckCharacters(cp932Text);
    CalcTokenList tokens;
    TokenReader(cp932Text, 0).ReadAll(tokens);
    CheckList(tokens, kTopLevel);
    CalcNormalize(tokens);
    return tokens;
}

// Sub-lists come first: RewriteLevel moves operands into reciprocal calls without entering their
// sub-lists.
void CalcNormalize(CalcTokenList& tokens)
{
    for (CalcToken& t : tokens)
        CalcNormalize(t.sub);
    RewriteLevel(tokens);
}

std::string CalcNumberText(double value)
{
    // The shortest form of a double takes at most 24 characters. No terminator is written, so the
    // end comes from the result.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void CalcDumpTokens(const CalcTokenList& tokens, std::ostream& out)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0)
            out << ' ';
        DumpToken(tokens[i], out);
    }
}

}  // namespace jq
