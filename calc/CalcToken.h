#pragma once
// Reading the typed text: the character check, the token tree and its
// normalisation into sums of products. The text is in code page 932, so a
// double-byte character is reported by its first byte.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace jq {

// One token. Kinds: 'n' number, 'V' built-in constant, 'v' user variable,
// 'F' built-in call (also parentheses, bars and the postfix operators),
// 'f' user-defined call, the operators + - * / ^ , =, and ' ' a filler
// left where the normalisation dropped "*" or "/".
struct CalcToken {
    char kind = ' ';
    signed char sign = 0;        // +1 or -1 for operands, 1 for operators, 0 for fillers
    double value = 0.0;          // kind 'n'
    int index = 0;               // constant, built-in, variable or function entry
    std::vector<CalcToken> sub;  // argument or contents of 'F' and 'f'
};

using CalcTokenList = std::vector<CalcToken>;

// Checks the characters, reads every token, checks the top level and
// normalises. Unknown names are registered as they are read.
CalcTokenList CalcCheckAndTokenize(std::string_view cp932Text);

// Binary minus into plus with a negated operand, "*" dropped, division into a
// reciprocal call; recursive into every sub-list.
void CalcNormalize(CalcTokenList& tokens);

// The shortest text that reads back as the same number, for the dumps.
std::string CalcNumberText(double value);

// A developer's view of a token list on one line, e.g. "-1 2 ^ 2".
void CalcDumpTokens(const CalcTokenList& tokens, std::ostream& out = std::cout);

}  // namespace jq
