#include "common/calc/ExpressionEvaluator.h"

#include "common/containers/Array.h"
#include "common/money/FixedPoint.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

namespace {

enum Kind : std::int32_t {
    kNumber = -1,
    kOpen = 0,
    kClose = 1,
    kMultiply = 2,
    kDivide = 3,
    kAdd = 4,
    kSubtract = 5,
    kNegate = 6, // a unary minus before '(': negates the whole group
};

constexpr std::size_t kMaxTokens = 50;

bool IsOperator(std::int32_t kind)
{
    return kind >= kMultiply && kind <= kSubtract;
}

int Precedence(std::int32_t kind)
{
    return kind == kMultiply || kind == kDivide ? 2 : 1;
}

// A real value as a fixed-point amount, rounded to the nearest; false when it
// does not fit.
bool ToFixed(double real, std::int64_t& out)
{
    const double scaled = std::nearbyint(real * 10000.0);
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (!std::isfinite(scaled) || scaled >= kLimit || scaled < -kLimit)
        return false;
    out = static_cast<std::int64_t>(scaled);
    return true;
}

class Tokens {
public:
    // False when the room for the tokens could not be allocated.
    bool Ready() const { return items_.Size == static_cast<int>(kMaxTokens); }
    bool Full() const { return count_ == kMaxTokens; }
    std::size_t Room() const { return kMaxTokens - count_; }
    bool Empty() const { return count_ == 0; }
    std::size_t Count() const { return count_; }
    const calcWork& operator[](std::size_t i) const { return items_[static_cast<int>(i)]; }
    const calcWork& Last() const { return (*this)[count_ - 1]; }
    void Push(std::int32_t kind, std::int64_t value = 0) { At(count_++) = calcWork{kind, value}; }
    // Replaces the count tokens from first on by one number.
    void Collapse(std::size_t first, std::size_t count, std::int64_t value)
    {
        At(first) = calcWork{kNumber, value};
        const std::size_t gone = count - 1;
        for (std::size_t i = first + 1; i + gone < count_; ++i)
            At(i) = At(i + gone);
        count_ -= gone;
    }

private:
    calcWork& At(std::size_t i) { return items_[static_cast<int>(i)]; }

    Array<calcWork> items_{static_cast<int>(kMaxTokens)};
    std::size_t count_ = 0;
};

bool IsNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '.';
}

bool Tokenize(std::string_view text, Tokens& tokens)
{
    int sign = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        if (tokens.Full())
            return false;
        const char c = text[i];
        const bool afterNumber = !tokens.Empty() && tokens.Last().kind == kNumber;
        const bool afterOperand = afterNumber || (!tokens.Empty() && tokens.Last().kind == kClose);
        if (c == '(' && sign < 0) {
            // A unary minus right before '(' negates the group.
            if (tokens.Room() < 2)
                return false;
            tokens.Push(kNegate);
            tokens.Push(kOpen);
            sign = 1;
            ++i;
        } else if (c == '(' || c == ')') {
            tokens.Push(c == '(' ? kOpen : kClose);
            ++i;
        } else if (c == '-' && (tokens.Empty() || tokens.Last().kind == kOpen)) {
            sign = -1; // unary minus of the next number literal or group
            ++i;
        } else if (c == '*' || c == '/' || c == '+' || c == '-') {
            if (!tokens.Empty() && !afterOperand)
                return false;
            tokens.Push(c == '*' ? kMultiply : c == '/' ? kDivide : c == '+' ? kAdd : kSubtract);
            ++i;
        } else if (IsNumberChar(c)) {
            if (afterNumber)
                return false;
            const std::size_t start = i;
            while (i < text.size() && IsNumberChar(text[i]))
                ++i;
            // The longest decimal number at the start of the run ("1.5.2"
            // reads 1.5); a run without one (".") is 0.
            double real = 0;
            const auto parsed = std::from_chars(text.data() + start, text.data() + i, real);
            if (parsed.ec == std::errc::result_out_of_range)
                return false;
            if (parsed.ec != std::errc{})
                real = 0;
            std::int64_t value = 0;
            if (!ToFixed(AddRoundingEpsilon(real * sign), value))
                return false;
            tokens.Push(kNumber, value);
            sign = 1;
        } else {
            if (afterNumber)
                return false;
            sign = 1;
            ++i;
        }
    }
    return true;
}

// Applies the operator at i to its neighbours; false on a division by zero or
// a result beyond the fixed-point range.
bool Apply(const calcWork& left, std::int32_t op, const calcWork& right, std::int64_t& out)
{
    const double a = static_cast<double>(left.value) * 0.0001;
    const double b = static_cast<double>(right.value) * 0.0001;
    double r = 0;
    switch (op) {
    case kMultiply: r = a * b; break;
    case kDivide:
        if (right.value == 0)
            return false;
        r = a / b;
        break;
    case kAdd: r = a + b; break;
    default: r = a - b; break;
    }
    return ToFixed(r, out);
}

enum class Step { kProgress, kStuck, kRefused };

// One reduction: the first "( number )", a negation whose group has become a
// number, or the first operator whose operands are numbers and that binds at
// least as tightly as its neighbours. A negation stands left of its group, so
// it is met before any operator that takes the group as its left operand.
Step ReduceOnce(Tokens& tokens)
{
    const std::size_t n = tokens.Count();
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t kind = tokens[i].kind;
        if (kind == kOpen && i + 2 < n && tokens[i + 1].kind == kNumber && tokens[i + 2].kind == kClose) {
            tokens.Collapse(i, 3, tokens[i + 1].value);
            return Step::kProgress;
        }
        if (kind == kNegate && i + 1 < n && tokens[i + 1].kind == kNumber) {
            const std::int64_t value = tokens[i + 1].value;
            if (value == std::numeric_limits<std::int64_t>::min())
                return Step::kRefused;
            tokens.Collapse(i, 2, -value);
            return Step::kProgress;
        }
        if (!IsOperator(kind) || i == 0 || i + 1 >= n || tokens[i - 1].kind != kNumber || tokens[i + 1].kind != kNumber)
            continue;
        if (i >= 2 && IsOperator(tokens[i - 2].kind) && Precedence(tokens[i - 2].kind) >= Precedence(kind))
            continue; // the operator on the left goes first
        if (i + 2 < n && IsOperator(tokens[i + 2].kind) && Precedence(tokens[i + 2].kind) > Precedence(kind))
            continue; // the operator on the right binds more tightly
        std::int64_t value = 0;
        if (!Apply(tokens[i - 1], kind, tokens[i + 1], value))
            return Step::kRefused;
        tokens.Collapse(i - 1, 3, value);
        return Step::kProgress;
    }
    return Step::kStuck;
}

} // namespace

int EvaluateExpression(std::string_view text, double& result)
{
    Tokens tokens;
    if (!tokens.Ready() || !Tokenize(text, tokens))
        return 0;
    for (;;) {
        if (tokens.Count() == 1 && tokens[0].kind == kNumber) {
            result = static_cast<double>(tokens[0].value) * 0.0001;
            return 1;
        }
        if (ReduceOnce(tokens) != Step::kProgress)
            return 0;
    }
}
