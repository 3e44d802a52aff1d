// Replays a fuzz corpus through a fuzz target: every regular file under the
// folders (or files) named on the command line is passed to
// LLVMFuzzerTestOneInput once. Fails when a path is missing or the corpus is
// empty, so that a lost corpus does not pass silently.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool RunOne(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int files = 0;
    bool ok = true;
    for (int a = 1; a < argc; ++a) {
        const std::filesystem::path root(argv[a]);
        std::error_code ec;
        if (std::filesystem::is_regular_file(root, ec)) {
            ok = RunOne(root) && ok;
            ++files;
            continue;
        }
        if (!std::filesystem::is_directory(root, ec)) {
            std::fprintf(stderr, "no corpus at %s\n", root.c_str());
            return 1;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file())
                continue;
            ok = RunOne(entry.path()) && ok;
            ++files;
        }
    }
    std::printf("replayed %d inputs\n", files);
    return ok && files > 0 ? 0 : 1;
}
