/*
 * Moves layouts between files and an object store. ReadLayoutFile loads the whole file into memory
 * and passes it to ReadLayout, which reads the header and then one record after another into new
 * slots, numbering each live object's zOrder by its position. EncodeLayout puts the live objects
 * in z-order, renumbers them, and writes the header and the records into one string.
 * WriteLayoutFile hands that string to an AtomicFile.
 */
#include "layout/model/LayoutFile.h"

#include "common/io/AtomicFile.h"
#include "common/io/InputFile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

LayoutReadResult ReadLayout(std::span<const std::uint8_t> file, LayoutHeader& header, LayoutObjectStore& store)
{
    LayoutReadResult result;
    LayoutStream in(file);
    // If the header does not read, ok stays false and no slot is taken.
    if (!header.Read(in))
        return result;
    result.ok = true;
    const std::int32_t version = header.version;
    for (;;) {
        const int id = store.New();
        if (id < 0)
            break; // out of memory: the reading stops early
        EstimFormData& object = *store.Item(id);
        // This is taken before the read. A record that fails only because no bytes were left is
        // the normal end, so complete is true just then; a record that fails partway leaves
        // complete false.
        const bool atEnd = in.AtEnd();
        if (!object.Read(in, version)) {
            object.Clear();
            object.live = 0;
            result.complete = atEnd;
            break;
        }
        // Such an object keeps its slot, not live, and takes no z-order; reading goes on with the
        // next record.
        if (object.kind == LayoutObjectKind::Bitmap && object.Picture().empty()) {
            object.Clear();
            object.live = 0;
            continue;
        }
        object.live = 1;
        object.zOrder = result.objectCount++;
    }
    return result;
}

LayoutReadResult ReadLayoutFile(const std::filesystem::path& path, LayoutHeader& header, LayoutObjectStore& store)
{
    const auto in = sorvi::io::OpenInputFile(path);
    if (in == nullptr)
        return {};
    if (std::fseek(in.get(), 0, SEEK_END) != 0)
        return {};
    const long size = std::ftell(in.get());
    // The size is checked before anything is allocated; ftell gives -1 on failure.
    if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxLayoutFileSize)
        return {};
    std::rewind(in.get());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty file skips fread and goes to ReadLayout with no bytes.
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), in.get()) != bytes.size())
        return {};
    return ReadLayout(bytes, header, store);
}

std::string EncodeLayout(LayoutHeader& header, LayoutObjectStore& store)
{
    std::vector<int> ids;
    for (int id = 0; id < store.Count; ++id) {
        const EstimFormData& object = *store.Item(id);
        if (object.live != 0 && !(object.kind == LayoutObjectKind::Bitmap && object.Picture().empty()))
            ids.push_back(id);
    }
    // stable_sort keeps slot order among objects with equal z-orders.
    std::stable_sort(ids.begin(), ids.end(),
                     [&](int a, int b) { return store.Item(a)->zOrder < store.Item(b)->zOrder; });
    std::string out;
    header.Write(out);
    std::int32_t position = 0;
    for (const int id : ids) {
        EstimFormData& object = *store.Item(id);
        // The new numbers are written back into the store, so after a save the z-orders in memory
        // match the file.
        object.zOrder = position++;
        object.Write(out);
    }
    return out;
}

bool WriteLayoutFile(const std::filesystem::path& path, LayoutHeader& header, LayoutObjectStore& store)
{
    const std::string content = EncodeLayout(header, store);
    sorvi::io::AtomicFile file(path);
    return file.Open() && file.Write(content) && file.Commit();
}
