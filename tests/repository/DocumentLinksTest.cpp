// The documents a newcomer reads first link into the tree; a file that was
// moved or renamed must take its links along. This test reads every
// Markdown link of the README and of docs/ and fails on one whose target
// is not in the repository; it reads the paths the README and docs/ write
// as code (`printing/estimprint/`) the same way, and it holds the
// glossary's map of the folders to the tree: every folder there, and every
// folder of the tree there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The targets of the inline links "[text](target)" of a Markdown text,
// without their "#anchor".
std::vector<std::string> LinkTargets(const std::string& text)
{
    std::vector<std::string> targets;
    for (std::size_t at = text.find("]("); at != std::string::npos; at = text.find("](", at + 2)) {
        const std::size_t end = text.find(')', at + 2);
        if (end == std::string::npos)
            break;
        std::string target = text.substr(at + 2, end - at - 2);
        if (const auto hash = target.find('#'); hash != std::string::npos)
            target.erase(hash);
        if (!target.empty() && target.find("://") == std::string::npos && target.rfind("mailto:", 0) != 0)
            targets.push_back(target);
    }
    return targets;
}

// The texts of the code spans "`text`" of a Markdown text, in order.
std::vector<std::string> CodeSpans(const std::string& text)
{
    std::vector<std::string> spans;
    for (std::size_t at = text.find('`'); at != std::string::npos;) {
        const std::size_t end = text.find('`', at + 1);
        if (end == std::string::npos)
            break;
        spans.push_back(text.substr(at + 1, end - at - 1));
        at = text.find('`', end + 1);
    }
    return spans;
}

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folders at the top of the repository that hold its files (build
// folders and hidden ones aside).
std::set<std::string> TopFolders(const fs::path& root)
{
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && !name.starts_with('.') && !name.starts_with("build"))
            folders.insert(name);
    }
    return folders;
}

// A code span written as a path of the repository: its first part is a
// folder at the top of the repository ("printing/pdf/", "shell/qt/AppForm.h").
bool IsRepositoryPath(const std::string& span, const std::set<std::string>& top)
{
    const std::size_t slash = span.find('/');
    return slash != std::string::npos && span.find_first_of(" <>*$\\") == std::string::npos &&
           top.contains(span.substr(0, slash));
}

// A path names a file or folder, or the header and source of a class
// ("platform/qt/ModuleHttpClient").
bool Names(const fs::path& path)
{
    fs::path header = path;
    fs::path source = path;
    return fs::exists(path) || fs::exists(header += ".h") || fs::exists(source += ".cpp");
}

// A code span inside a line of the folder map that names something inside
// the line's folder: a sub-folder ("engine/") or a file ("start.sh").
bool IsMapPath(const std::string& span)
{
    if (span.empty() || span.find_first_of(" <>*$") != std::string::npos)
        return false;
    if (span.ends_with('/'))
        return true;
    const std::size_t dot = span.rfind('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < span.size() &&
           std::all_of(span.begin() + static_cast<std::ptrdiff_t>(dot) + 1, span.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// The section of a Markdown text under the heading, up to the next heading
// of its rank.
std::string Section(const std::string& text, const std::string& heading)
{
    const std::size_t start = text.find("\n" + heading + "\n");
    if (start == std::string::npos)
        return {};
    const std::size_t end = text.find("\n## ", start + 1);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

TEST(DocumentLinks, LinkTargetsAreReadWithoutAnchorsAndWebAddresses)
{
    const auto targets =
        LinkTargets("see [a](../a/B.h), [b](C.md#part), [c](https://example.org/x) and [d](#top) [e](dir/)");
    EXPECT_EQ(targets, (std::vector<std::string>{"../a/B.h", "C.md", "dir/"}));
}

TEST(DocumentLinks, EveryLinkOfTheReadmeAndTheDocsNamesAFileOrFolderOfTheRepository)
{
    const fs::path root = SORVI_SOURCE_DIR;
    std::vector<fs::path> documents = {root / "README.md"};
    for (const auto& entry : fs::directory_iterator(root / "docs"))
        if (entry.path().extension() == ".md")
            documents.push_back(entry.path());
    std::size_t links = 0;
    for (const auto& document : documents) {
        const std::string text = ReadText(document);
        for (const auto& target : LinkTargets(text)) {
            ++links;
            EXPECT_TRUE(fs::exists(document.parent_path() / target))
                << fs::relative(document, root).string() << " links to " << target << ", which does not exist";
        }
    }
    EXPECT_GT(links, 100u); // the glossary alone links every name to its file
}

TEST(DocumentLinks, PathsWrittenAsCodeAreReadFromTheRepositoryRoot)
{
    const std::set<std::string> top = {"common", "printing", "shell"};
    const auto spans = CodeSpans("`printing/pdf/` and `shell/qt/AppForm.h`, `common/`, `KojiEstim`, "
                                 "`$XDG_CONFIG_HOME/Sorvimax`, `SorviHelp/<topic>.html`, `update/`, `a b/c`");
    std::vector<std::string> paths;
    for (const auto& span : spans)
        if (IsRepositoryPath(span, top))
            paths.push_back(span);
    EXPECT_EQ(paths, (std::vector<std::string>{"printing/pdf/", "shell/qt/AppForm.h", "common/"}));
    EXPECT_TRUE(IsMapPath("engine/"));
    EXPECT_TRUE(IsMapPath("start.sh"));
    EXPECT_TRUE(IsMapPath("cp932_table_gen.cpp"));
    EXPECT_FALSE(IsMapPath("main()"));
    EXPECT_FALSE(IsMapPath("MainWindowPrintUi"));
    EXPECT_FALSE(IsMapPath("sorvimax"));
}

TEST(DocumentLinks, EveryPathTheReadmeAndTheDocsWriteAsCodeNamesAFileOrFolder)
{
    const fs::path root = SORVI_SOURCE_DIR;
    const std::set<std::string> top = TopFolders(root);
    std::vector<fs::path> documents = {root / "README.md"};
    for (const auto& entry : fs::directory_iterator(root / "docs"))
        if (entry.path().extension() == ".md")
            documents.push_back(entry.path());
    std::size_t paths = 0;
    for (const auto& document : documents)
        for (const auto& span : CodeSpans(ReadText(document)))
            if (IsRepositoryPath(span, top)) {
                ++paths;
                EXPECT_TRUE(Names(root / span))
                    << fs::relative(document, root).string() << " names " << span << ", which does not exist";
            }
    EXPECT_GT(paths, 50u); // the floors of the architecture page alone name thirty folders
}

// "Where things live": each line begins with a folder of the repository
// root; the sub-folders and files it names after that lie in that folder,
// and every sub-folder of it is named (the tests mirror the tree and are
// not listed one by one). Every top folder of the repository has its line.
TEST(DocumentLinks, TheGlossarysFolderMapMatchesTheTree)
{
    const fs::path root = SORVI_SOURCE_DIR;
    const std::string map = Section(ReadText(root / "docs" / "GLOSSARY.md"), "## Where things live");
    ASSERT_FALSE(map.empty()) << "docs/GLOSSARY.md has no section \"Where things live\"";
    std::set<std::string> mapped;
    std::istringstream lines(map);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("- `"))
            continue;
        const std::vector<std::string> spans = CodeSpans(line);
        const std::string& folder = spans.front();
        ASSERT_TRUE(folder.ends_with('/')) << "a line of the map begins with " << folder;
        EXPECT_TRUE(fs::is_directory(root / folder))
            << "the map places things in " << folder << ", which does not exist";
        mapped.insert(folder.substr(0, folder.find('/')));
        std::set<std::string> named;
        for (std::size_t i = 1; i < spans.size(); ++i) {
            if (!IsMapPath(spans[i]))
                continue;
            named.insert(spans[i].substr(0, spans[i].find('/')));
            EXPECT_TRUE(fs::exists(root / folder / spans[i]))
                << "the map's line of " << folder << " names " << spans[i] << ", which is not in " << folder;
        }
        if (folder == "tests/" || !fs::is_directory(root / folder))
            continue;
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(!entry.is_directory() || named.contains(name))
                << "the map's line of " << folder << " does not name its folder " << name;
        }
    }
    for (const std::string& folder : TopFolders(root))
        EXPECT_TRUE(mapped.contains(folder)) << "the map of docs/GLOSSARY.md has no line for " << folder << "/";
}
