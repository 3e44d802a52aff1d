// The libraries depend downward only, and the core never sees Qt. This test
// reads the quoted includes of every source file, finds the layer of the
// including and of the included file, and fails on an edge that the layer
// table below does not allow, on an include that is not written from the
// repository root, and on a Qt include in a Qt-free folder. A new source
// folder must be entered in the table before its files pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string folder;              // repository-relative folder
    bool qtAllowed;                  // a window layer may include Qt
    std::vector<std::string> mayUse; // folders of the layers below it
};

// The layer graph. Folders not listed here (tests/, fuzz/, bench/, tools/)
// sit above everything and may include anything; apps/ is the top of the
// programs.
const std::vector<Layer>& Layers()
{
    static const std::vector<Layer> layers = {
        // Core: C++20 and the standard library only.
        {"platform", false, {}},
        {"common", false, {"platform"}},
        {"common/canvas", false, {"common", "platform"}},
        {"estimate", false, {"common", "platform"}},
        {"layout/model", false, {"common", "platform"}},
        {"printing/pdf", false, {"common", "platform"}},
        {"printing/engine", false, {"printing/pdf", "common", "platform"}},
        {"printing/dialogs", false, {"printing/engine", "common", "platform"}},
        // Qt-free logic above the core.
        {"layout/designer-core", false, {"layout/model", "common", "platform"}},
        {"shell/screen", false, {"common", "platform", "printing/engine"}},
        {"shell/forms", false, {"shell/screen", "common", "platform"}},
        {"shell/masters", false, {"shell/screen", "shell/forms", "estimate", "common", "platform"}},
        {"shell/docwindow", false, {"shell/screen", "shell/forms", "common", "platform", "printing/engine"}},
        {"shell/startup", false, {"estimate", "common", "platform"}},
        {"shell/commands", false, {"shell/startup", "shell/screen", "estimate", "common", "platform"}},
        {"shell/dialogs", false, {"shell/commands", "shell/startup", "estimate", "common", "platform"}},
        {"editor",
         false,
         {"shell/commands", "shell/startup", "shell/screen", "shell/forms", "shell/masters", "shell/docwindow",
          "estimate", "printing/engine", "common", "platform"}},
        {"editor/screens",
         false,
         {"editor", "shell/commands", "shell/startup", "shell/screen", "shell/forms", "shell/masters", "estimate",
          "common", "platform"}},
        // Windows and programs.
        {"platform/qt", true, {"platform", "common"}},
        {"printing/ui", true, {"printing/dialogs", "printing/engine", "platform/qt", "common", "platform"}},
        {"shell/qt",
         true,
         {"shell/docwindow", "shell/startup", "shell/commands", "shell/dialogs", "shell/screen", "shell/forms",
          "shell/masters", "editor", "platform/qt", "estimate", "layout/model", "printing", "common", "platform"}},
        {"apps", true, {"platform/qt", "shell", "editor", "estimate", "layout", "printing", "common", "platform"}},
    };
    return layers;
}

// The layer whose folder is the longest prefix of the path; null for paths
// outside every layer.
const Layer* LayerOf(const std::string& path)
{
    const Layer* best = nullptr;
    for (const auto& layer : Layers()) {
        const auto& f = layer.folder;
        if (path.size() > f.size() && path.compare(0, f.size(), f) == 0 && path[f.size()] == '/' &&
            (!best || f.size() > best->folder.size()))
            best = &layer;
    }
    return best;
}

bool Within(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

struct Include {
    int line;
    std::string name;
    bool angled;
};

// Reads "#include <name>" or "#include \"name\"" (blanks allowed around
// '#') from one line. Plain parsing rather than std::regex: GCC 12 reports a
// false positive inside <regex> in the sanitizer builds.
bool ParseInclude(const std::string& line, std::string& name, bool& angled)
{
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#')
        return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0)
        return false;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '<' && line[i] != '"'))
        return false;
    const std::size_t end = line.find_first_of("\">", i + 1);
    if (end == std::string::npos || end == i + 1)
        return false;
    angled = line[i] == '<';
    name = line.substr(i + 1, end - i - 1);
    return true;
}

std::vector<Include> ReadIncludes(const std::string& text)
{
    std::vector<Include> out;
    int line = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        ++line;
        std::string name;
        bool angled = false;
        if (ParseInclude(text.substr(start, end - start), name, angled))
            out.push_back({line, name, angled});
        start = end + 1;
    }
    return out;
}

// Problems of one file's includes; `exists` tells whether a repository path
// names a file.
template <typename Exists>
void CheckFile(const std::string& file, const std::string& text, Exists exists, std::vector<std::string>& problems)
{
    const Layer* from = LayerOf(file);
    const bool inTable = from != nullptr;
    const bool freeFolder =
        Within(file, "tests") || Within(file, "fuzz") || Within(file, "bench") || Within(file, "tools");
    if (!inTable && !freeFolder) {
        problems.push_back(file + ": its folder is not in the layer table");
        return;
    }
    for (const auto& inc : ReadIncludes(text)) {
        const std::string where = file + ":" + std::to_string(inc.line) + ": ";
        if (inc.angled) {
            const bool qt = inc.name.rfind("Q", 0) == 0 || inc.name.rfind("qt", 0) == 0;
            if (qt && from && !from->qtAllowed)
                problems.push_back(where + "Qt include <" + inc.name + "> in a Qt-free folder");
            continue;
        }
        if (inc.name.rfind("sorvi/", 0) == 0) // generated in the build tree
            continue;
        if (!exists(inc.name)) {
            problems.push_back(where + "\"" + inc.name + "\" is not a path from the repository root");
            continue;
        }
        if (!from)
            continue;
        const Layer* to = LayerOf(inc.name);
        if (!to || to == from)
            continue;
        const bool allowed = std::any_of(from->mayUse.begin(), from->mayUse.end(), [&](const std::string& f) {
            return to->folder == f || Within(to->folder, f);
        });
        if (!allowed)
            problems.push_back(where + from->folder + " may not include " + to->folder + " (\"" + inc.name + "\")");
    }
}

} // namespace

TEST(LayerGraphCheck, FindsEdgesAgainstTheGraphPathsNotFromTheRootAndQtInTheCore)
{
    const std::set<std::string> files = {"common/text/Sjis.h", "estimate/document/KojiEstim.h", "platform/Shell.h",
                                         "shell/screen/WinManager.h"};
    const auto exists = [&](const std::string& p) { return files.count(p) > 0; };
    struct Case {
        const char* file;
        const char* text;
        std::size_t problems;
    };
    const Case cases[] = {
        {"estimate/files/A.cpp", "#include \"common/text/Sjis.h\"\n#include <vector>\n", 0},
        {"common/text/B.cpp", "  #  include \"estimate/document/KojiEstim.h\"\n", 1}, // upward edge
        {"common/text/C.cpp", "#include \"text/Sjis.h\"\n", 1},                       // not from the root
        {"shell/screen/D.cpp", "#include <QWidget>\n", 1},                            // Qt in the core
        {"platform/qt/E.cpp", "#include <QWidget>\n#include \"platform/Shell.h\"\n", 0},
        {"platform/F.cpp", "#include \"common/text/Sjis.h\"\n", 1}, // the old cycle
        {"tests/G.cpp", "#include \"shell/screen/WinManager.h\"\n", 0},
        {"newfolder/H.cpp", "", 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        CheckFile(c.file, c.text, exists, problems);
        EXPECT_EQ(problems.size(), c.problems) << c.file;
    }
}

TEST(LayerGraphCheck, RepositoryFollowsTheLayerGraph)
{
    const fs::path root = SORVI_SOURCE_DIR;
    const auto exists = [&](const std::string& p) { return fs::is_regular_file(root / p); };
    std::vector<std::string> problems;
    for (const char* folder : {"common", "estimate", "shell", "editor", "layout", "printing", "explorer", "platform",
                               "apps", "tests", "fuzz", "bench", "tools"}) {
        if (!fs::is_directory(root / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inc"))
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            CheckFile(fs::relative(entry.path(), root).generic_string(), text, exists, problems);
        }
    }
    for (const auto& p : problems)
        ADD_FAILURE() << p;
}
