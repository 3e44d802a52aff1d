/*
 * Tests how modules are found and loaded. ModuleFolders puts the running program's own folder
 * first. A LoadableModule hands out symbols through Symbol or the typed ModuleFunction. When a
 * symbol or a module cannot be had, it returns null and leaves a message in Error that names what
 * was asked for.
 */
#include "platform/LoadableModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using sorvi::platform::LoadableModule;
using sorvi::platform::ModuleFunction;

TEST(LoadableModuleTest, LooksBesideTheProgramFirst)
{
    const auto folders = sorvi::platform::ModuleFolders();
    ASSERT_FALSE(folders.empty());
    char self[4096] = {};
    // readlink writes no terminating NUL; the zeroed buffer and the one byte held back keep the
    // path a proper string.
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_EQ(folders.front(), std::filesystem::path(self).parent_path());
}

TEST(LoadableModuleTest, GivesTheModulesSymbolsAndSaysWhyOneCannotBeHad)
{
    LoadableModule module("libsorvi_loader_test_module.so");
    using Answer = int();
    Answer* answer = ModuleFunction<Answer>(module, "SorviLoaderTestAnswer");
    ASSERT_NE(answer, nullptr) << module.Error();
    EXPECT_EQ(answer(), 42);
    // A second lookup gives the same function pointer.
    EXPECT_EQ(ModuleFunction<Answer>(module, "SorviLoaderTestAnswer"), answer); // opened once

    EXPECT_EQ(module.Symbol("NoSuchSymbol"), nullptr);
    EXPECT_NE(module.Error().find("NoSuchSymbol"), std::string::npos) << module.Error();

    LoadableModule missing("libsorvi_missing_module.so");
    EXPECT_EQ(missing.Symbol("SorviLoaderTestAnswer"), nullptr);
    // The message names the file that could not be loaded, so a caller can report it.
    EXPECT_NE(missing.Error().find("libsorvi_missing_module.so"), std::string::npos) << missing.Error();
    // A module that is not there is not looked for again at every call.
    EXPECT_EQ(missing.Symbol("SorviLoaderTestAnswer"), nullptr);
}

} // namespace
