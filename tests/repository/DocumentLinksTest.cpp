// The documents a newcomer reads first link into the tree; a file that was
// moved or renamed must take its links along. This test reads every
// Markdown link of the README and of docs/ and fails on one whose target
// is not in the repository.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
        std::ifstream in(document, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const auto& target : LinkTargets(text)) {
            ++links;
            EXPECT_TRUE(fs::exists(document.parent_path() / target))
                << fs::relative(document, root).string() << " links to " << target << ", which does not exist";
        }
    }
    EXPECT_GT(links, 100u); // the glossary alone links every name to its file
}
