#pragma once
// The calculator of the estimate editor's input line: an arithmetic
// expression of decimal numbers, '(', ')', '*', '/', '+' and '-', evaluated in
// fixed-point arithmetic with four decimals.
#include <cstdint>
#include <string_view>

// One token of an expression.
struct calcWork {
    // -1 number, 0 '(', 1 ')', 2 '*', 3 '/', 4 '+', 5 '-' (subtraction),
    // 6 negation of the group that follows (a '-' right before '(')
    std::int32_t kind = -1;
    // The number of a number token, times 10000.
    std::int64_t value = 0;
};

// Evaluates text. Returns 1 and sets result to the value, or returns 0 and
// leaves result unchanged when the expression is refused: more than 50
// tokens, an operator without its operands, two numbers in a row (also with
// a blank between them), unbalanced parentheses, an empty expression, a
// division by zero, or a number beyond the fixed-point range.
//
// A '-' at the start or right after '(' is a unary minus: it belongs to the
// next number literal, or, right before '(', negates the whole group (one
// token), so "-(2+3)" gives -5 and "2*(-(1+1))" -4. '*' and '/' bind
// before '+' and '-', equal ones from left to right. Every number and every
// intermediate result is a fixed-point amount with four decimals, so 1/3*3
// gives 0.9999.
int EvaluateExpression(std::string_view text, double& result);
