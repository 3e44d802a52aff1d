#include "shell/startup/DataFolderDefaults.h"

#include "common/io/AtomicFile.h"
#include "common/settings/Inform.h"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace sorvi::startup {

namespace fs = std::filesystem;

std::filesystem::path ShippedDefaultsFolder(const std::filesystem::path& programFile)
{
    return programFile.parent_path() / "defaults";
}

int FillDataFolder(const std::filesystem::path& defaults, const std::filesystem::path& dataFolder)
{
    std::error_code ec;
    if (fs::exists(dataFolder / INFORM::kFileName, ec) || !fs::is_directory(defaults, ec))
        return 0;
    int copied = 0;
    for (auto it = fs::recursive_directory_iterator(defaults, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const fs::path target = dataFolder / fs::relative(it->path(), defaults, ec);
        if (ec || fs::exists(target, ec))
            continue;
        fs::create_directories(target.parent_path(), ec);
        std::ifstream in(it->path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            continue;
        if (io::WriteFileAtomically(target, bytes))
            ++copied;
    }
    return copied;
}

} // namespace sorvi::startup
