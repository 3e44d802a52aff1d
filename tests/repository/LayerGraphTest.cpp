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

// The floors, from the bottom up. A folder stands on one floor and includes
// only from its own floor or lower ones, and only from the folders its
// entry names; windows (Qt) begin on the windows floor.
enum Floor {
    kPlatform,  // the operating system's services behind small interfaces
    kCore,      // text, money, files, the estimate model, layouts, the print engine
    kFramework, // the character-cell framework and the designer's logic
    kEditor,    // the estimate editor
    kProgram,   // the program above the editor, without Qt
    kWindows,   // Qt: the platform's Qt side and the windows
    kPrograms,  // the executables
};

struct Layer {
    std::string folder; // repository-relative folder
    Floor floor;
    std::vector<std::string> mayUse; // folders it includes from
};

bool QtAllowed(const Layer& layer)
{
    return layer.floor >= kWindows;
}

// The layer graph. Folders not listed here (tests/, fuzz/, bench/, tools/)
// sit above everything and may include anything. Every edge listed is used
// by some include (the repository test fails on one that is not).
const std::vector<Layer>& Layers()
{
    static const std::vector<Layer> layers = {
        {"platform", kPlatform, {}},
        {"common", kCore, {"platform"}},
        {"common/canvas", kCore, {"common"}},
        {"estimate", kCore, {"common", "platform"}},
        {"layout/model", kCore, {"common", "common/canvas"}},
        {"printing/pdf", kCore, {"common", "platform"}},
        {"printing/engine", kCore, {"printing/pdf", "common", "common/canvas", "platform"}},
        {"layout/designer-core", kFramework, {"layout/model", "common", "common/canvas", "platform"}},
        {"screen", kFramework, {"common", "platform", "printing/engine"}},
        {"screen/forms", kFramework, {"screen", "common"}},
        {"screen/masters", kFramework, {"screen", "estimate", "common"}},
        {"screen/docwindow", kFramework, {"screen", "common", "platform"}},
        {"screen/program", kFramework, {"screen"}},
        {"editor",
         kEditor,
         {"screen/program", "screen", "screen/forms", "screen/masters", "estimate", "common", "platform"}},
        {"editor/screens", kEditor, {"editor", "screen/program", "screen", "screen/forms", "estimate", "common"}},
        {"shell/startup/signature", kProgram, {}},
        {"shell/startup", kProgram, {"shell/startup/signature", "printing/engine", "estimate", "common", "platform"}},
        {"shell/commands", kProgram, {"shell/startup", "screen/program", "screen", "estimate", "common", "platform"}},
        {"shell/dialogs", kProgram, {"shell/startup", "screen/program", "estimate", "common", "platform"}},
        {"printing/dialogs", kProgram, {"printing/engine", "common"}},
        {"printing/estimprint",
         kProgram,
         {"layout/model", "estimate", "printing/engine", "printing/pdf", "common", "common/canvas"}},
        {"printing/reports", kProgram, {"printing/engine", "estimate", "common"}},
        {"printing/entry",
         kProgram,
         {"editor", "printing/reports", "printing/estimprint", "printing/engine", "screen", "common"}},
        {"explorer/core", kProgram, {"printing/reports", "printing/engine", "estimate", "common", "platform"}},
        {"platform/qt",
         kWindows,
         {"platform/qt/network", "platform/qt/print", "shell/startup", "platform", "common", "common/canvas"}},
        {"platform/qt/print", kWindows, {"common/canvas"}},
        {"platform/qt/network", kWindows, {"platform"}},
        {"printing/ui",
         kWindows,
         {"printing/dialogs", "printing/estimprint", "printing/engine", "platform/qt", "common", "platform"}},
        {"layout/designer",
         kWindows,
         {"layout/designer-core", "layout/model", "shell/startup", "platform/qt", "platform/qt/print", "common",
          "common/canvas", "platform"}},
        {"explorer/qt",
         kWindows,
         {"explorer/core", "printing/engine", "platform/qt", "common", "common/canvas", "platform"}},
        {"shell/qt/charts", kWindows, {"shell/dialogs", "shell/startup", "common"}},
        {"shell/qt",
         kWindows,
         {"shell/qt/charts", "explorer/qt", "shell/startup", "shell/commands", "shell/dialogs", "editor",
          "editor/screens", "screen/docwindow", "screen/program", "screen", "printing/ui", "printing/engine",
          "platform/qt", "estimate", "common", "common/canvas", "platform"}},
        {"apps",
         kPrograms,
         {"shell/qt", "layout/designer", "shell/startup", "platform/qt", "screen", "printing/engine", "printing/entry",
          "editor", "common", "platform"}},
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
// The folder of a repository path ("a/b/c.cpp" -> "a/b").
std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A file in a sub-folder that has no entry of its own takes the floor of
// the nearest folder above it that has one; where that folder's listed
// sub-folders stand on other floors, the unlisted one would mix floors
// unseen, so it must have an entry of its own.
bool MixesFloors(const std::string& file, const Layer& layer)
{
    if (FolderOf(file) == layer.folder)
        return false;
    return std::any_of(Layers().begin(), Layers().end(), [&](const Layer& other) {
        return Within(other.folder, layer.folder) && other.floor != layer.floor;
    });
}

using Edges = std::set<std::pair<std::string, std::string>>;

template <typename Exists>
void CheckFile(const std::string& file, const std::string& text, Exists exists, std::vector<std::string>& problems,
               Edges* used = nullptr)
{
    const Layer* from = LayerOf(file);
    const bool inTable = from != nullptr;
    const bool freeFolder =
        Within(file, "tests") || Within(file, "fuzz") || Within(file, "bench") || Within(file, "tools");
    if (!inTable && !freeFolder) {
        problems.push_back(file + ": its folder is not in the layer table");
        return;
    }
    if (from && MixesFloors(file, *from)) {
        problems.push_back(file + ": its folder has no entry in the layer table, and the sub-folders of " +
                           from->folder + " stand on other floors");
        return;
    }
    for (const auto& inc : ReadIncludes(text)) {
        const std::string where = file + ":" + std::to_string(inc.line) + ": ";
        if (inc.angled) {
            const bool qt = inc.name.rfind("Q", 0) == 0 || inc.name.rfind("qt", 0) == 0;
            if (qt && from && !QtAllowed(*from))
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
        if (to->floor > from->floor) {
            problems.push_back(where + from->folder + " includes " + to->folder +
                               ", which stands on a higher floor (\"" + inc.name + "\")");
            continue;
        }
        const bool allowed = std::find(from->mayUse.begin(), from->mayUse.end(), to->folder) != from->mayUse.end();
        if (!allowed)
            problems.push_back(where + from->folder + " may not include " + to->folder + " (\"" + inc.name + "\")");
        else if (used)
            used->insert({from->folder, to->folder});
    }
}

} // namespace

TEST(LayerGraphCheck, FindsEdgesAgainstTheGraphPathsNotFromTheRootAndQtInTheCore)
{
    const std::set<std::string> files = {
        "common/text/Sjis.h",     "estimate/document/KojiEstim.h", "platform/Shell.h",         "screen/WinManager.h",
        "editor/EditorRoutine.h", "shell/qt/MainFrame.h",          "shell/startup/Placement.h"};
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
        {"screen/D.cpp", "#include <QWidget>\n", 1},                                  // Qt in the core
        {"platform/qt/E.cpp", "#include <QWidget>\n#include \"platform/Shell.h\"\n", 0},
        {"platform/F.cpp", "#include \"common/text/Sjis.h\"\n", 1}, // the old cycle
        {"tests/G.cpp", "#include \"screen/WinManager.h\"\n", 0},
        {"newfolder/H.cpp", "", 1},
        {"screen/I.cpp", "#include \"editor/EditorRoutine.h\"\n", 1},      // the framework under the editor
        {"editor/J.cpp", "#include \"shell/startup/Placement.h\"\n", 1},   // the program above it
        {"shell/startup/K.cpp", "#include \"shell/qt/MainFrame.h\"\n", 1}, // a window, from below
        {"shell/commands/L.cpp", "#include \"common/text/Sjis.h\"\n", 0},
        {"editor/cells/M.cpp", "#include \"screen/WinManager.h\"\n", 0}, // on its parent's floor
        {"platform/newpart/N.cpp", "", 1},                               // platform's sub-folders stand on two floors
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        CheckFile(c.file, c.text, exists, problems);
        EXPECT_EQ(problems.size(), c.problems) << c.file;
    }
}

TEST(LayerGraphCheck, EveryEdgeOfTheTableLeadsToAListedFolderOnTheSameOrALowerFloor)
{
    for (const auto& layer : Layers()) {
        for (const auto& used : layer.mayUse) {
            const auto to = std::find_if(Layers().begin(), Layers().end(),
                                         [&](const Layer& other) { return other.folder == used; });
            if (to == Layers().end())
                ADD_FAILURE() << layer.folder << " names " << used << ", which has no entry";
            else if (to->floor > layer.floor)
                ADD_FAILURE() << layer.folder << " names " << used << ", which stands on a higher floor";
        }
    }
}

// Every top folder of the repository with sources, but the build folders.
std::vector<fs::path> SourceFolders(const fs::path& root)
{
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() || name.empty() || name[0] == '.' || fs::exists(entry.path() / "CMakeCache.txt") ||
            name.rfind("build", 0) == 0)
            continue;
        folders.push_back(entry.path());
    }
    return folders;
}

TEST(LayerGraphCheck, RepositoryFollowsTheLayerGraph)
{
    const fs::path root = SORVI_SOURCE_DIR;
    const auto exists = [&](const std::string& p) { return fs::is_regular_file(root / p); };
    std::vector<std::string> problems;
    Edges used;
    for (const auto& folder : SourceFolders(root)) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inc"))
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            CheckFile(fs::relative(entry.path(), root).generic_string(), text, exists, problems, &used);
        }
    }
    for (const auto& layer : Layers())
        for (const auto& to : layer.mayUse)
            if (!used.count({layer.folder, to}))
                problems.push_back(layer.folder + " may include " + to + ", but nothing does: drop the edge");
    for (const auto& p : problems)
        ADD_FAILURE() << p;
}
