// Every Japanese text literal must be written "..."_sj so that it is CP932 in
// the program. A plain narrow literal with non-ASCII characters would stay
// UTF-8 and corrupt every file and screen it reaches. This test reads every
// C++ source of the repository and fails on such literals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Finding {
    std::string file;
    int line;
    std::string literal;
};

bool IsIdentChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Scans C++ text for narrow string literals holding non-ASCII bytes and no
// _sj suffix. Comments, character literals, raw strings and u8/u/U/L
// literals are understood; a raw narrow string with non-ASCII text counts.
void Scan(const std::string& file, const std::string& src, std::vector<Finding>& out)
{
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = src.size();
    while (i < n) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            while (i < n && src[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(src[i] == '*' && src[i + 1] == '/')) {
                if (src[i] == '\n')
                    ++line;
                ++i;
            }
            i += 2;
        } else if (c == '\'' && !(i > 0 && src[i - 1] >= '0' && src[i - 1] <= '9')) { // not a digit separator
            ++i;
            while (i < n && src[i] != '\'' && src[i] != '\n') {
                if (src[i] == '\\')
                    ++i;
                ++i;
            }
            ++i;
        } else if (c == '"') {
            // Find the literal's prefix (u8, u, U, L, R, u8R ...).
            std::size_t p = i;
            while (p > 0 && IsIdentChar(src[p - 1]))
                --p;
            const std::string prefix = src.substr(p, i - p);
            const bool isRaw = !prefix.empty() && prefix.back() == 'R';
            const std::string enc = isRaw ? prefix.substr(0, prefix.size() - 1) : prefix;
            const bool narrow = enc.empty();
            const bool knownPrefix = enc.empty() || enc == "u8" || enc == "u" || enc == "U" || enc == "L";
            const int startLine = line;
            std::size_t start = i;
            bool nonAscii = false;
            if (isRaw && knownPrefix) {
                const std::size_t open = src.find('(', i);
                const std::string delim = ")" + src.substr(i + 1, open - i - 1) + "\"";
                const std::size_t close = src.find(delim, open);
                const std::size_t end = close == std::string::npos ? n : close + delim.size();
                for (std::size_t k = i; k < end; ++k) {
                    if (src[k] == '\n')
                        ++line;
                    if (static_cast<unsigned char>(src[k]) >= 0x80)
                        nonAscii = true;
                }
                i = end;
            } else {
                ++i;
                while (i < n && src[i] != '"' && src[i] != '\n') {
                    if (src[i] == '\\')
                        ++i;
                    else if (static_cast<unsigned char>(src[i]) >= 0x80)
                        nonAscii = true;
                    ++i;
                }
                ++i;
            }
            const bool sj = src.compare(i, 3, "_sj") == 0 && (i + 3 >= n || !IsIdentChar(src[i + 3]));
            if (narrow && nonAscii && !sj)
                out.push_back({file, startLine, src.substr(start, std::min<std::size_t>(i - start, 60))});
        } else {
            ++i;
        }
    }
}

std::vector<Finding> ScanTree(const std::filesystem::path& root)
{
    std::vector<Finding> findings;
    for (const char* folder : {"common", "estimate", "shell", "editor", "layout", "printing", "explorer", "platform",
                               "apps", "tests", "fuzz", "bench", "tools"}) {
        const auto dir = root / folder;
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc"))
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string src((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Scan(std::filesystem::relative(entry.path(), root).string(), src, findings);
        }
    }
    return findings;
}

} // namespace

TEST(SourceLiteralCheck, ScannerFindsOnlyBareNonAsciiNarrowLiterals)
{
    // Written as u8 text with \x22 for the quotes, so that this file itself
    // holds nothing that looks like a bare literal.
    const std::u8string sample8 = u8"const char* a = \x22見積\x22;\n"    // bare: found
                                  u8"const char* b = \x22見積\x22_sj;\n" // converted
                                  u8"auto c = u8\x22見積\x22;\n"         // meant as Unicode
                                  u8"// \x22見積\x22 in a comment\n"
                                  u8"/* \x22見積\x22 */ auto d = \x22plain\x22;\n"
                                  u8"auto e = R\x22x(見積)x\x22;\n" // raw and bare: found
                                  u8"char f = '\x22'; auto g = \x22ok\x22;\n"
                                  u8"auto h = \x22"
                                  u8"a\\\x22見\x22;\n"; // escaped quote inside: found
    const std::string sample(sample8.begin(), sample8.end());
    std::vector<Finding> findings;
    Scan("sample.cpp", sample, findings);
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].line, 1);
    EXPECT_EQ(findings[1].line, 6);
    EXPECT_EQ(findings[2].line, 8);
}

TEST(SourceLiteralCheck, RepositoryHasNoBareNonAsciiNarrowLiterals)
{
    const auto findings = ScanTree(SORVI_SOURCE_DIR);
    for (const auto& f : findings)
        ADD_FAILURE() << f.file << ":" << f.line << ": non-ASCII narrow literal without _sj: " << f.literal;
}
