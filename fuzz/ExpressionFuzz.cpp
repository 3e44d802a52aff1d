// Any text through the calculator: no crash, and a refused expression leaves
// the result as it was.
#include "common/calc/ExpressionEvaluator.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    double result = 777.0;
    if (EvaluateExpression(text, result) == 0 && result != 777.0)
        __builtin_trap();
    return 0;
}
