#pragma once
// Shared pieces of the PDF writer tests: a scratch folder per test (also
// used as TMPDIR, so the writer's own scratch files land there), whole-file
// reading and running the PDF checking tools with an argument vector.
#include "common/containers/List.h"
#include "common/io/AtomicFile.h"
#include "printing/pdf/PdfDocument.h"
#include "tests/support/ExternalTool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pdftest {

namespace fs = std::filesystem;

class PdfFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("sorvi-pdf-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "tmp");
        if (const char* old = std::getenv("TMPDIR"))
            oldTmp_ = old;
        ::setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    }
    void TearDown() override
    {
        if (oldTmp_)
            ::setenv("TMPDIR", oldTmp_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    static std::unique_ptr<sorvi::io::AtomicFile> OpenOutput(const fs::path& target)
    {
        auto file = std::make_unique<sorvi::io::AtomicFile>(target);
        EXPECT_TRUE(file->Open());
        return file;
    }

    static std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static std::size_t EntryCount(const fs::path& folder)
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    fs::path dir_;
    std::optional<std::string> oldTmp_;
};

// The elements in use of a list.
template <class T>
std::vector<T> ToVector(const List<T>& list)
{
    return std::vector<T>(list.Data, list.Data + list.Count);
}

// The body of object n of a PDF file (between "n 0 obj\n" and "endobj\n").
std::string ObjectBody(const std::string& pdf, int n);

// Replaces every "D:yyyymmddhhnnss" date by "D:00000000000000".
std::string MaskDates(std::string pdf);

using sorvi::test::FindTool;
using sorvi::test::RunTool;
using sorvi::test::ToolResult;

} // namespace pdftest
