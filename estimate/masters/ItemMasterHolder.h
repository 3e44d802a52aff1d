#pragma once
// The process-wide item master: the document of the chosen ".qzItm" file
// that the item pickers of the estimate windows copy rows from.
//
// Document threads read it while the user-interface thread loads another
// file, so it is never changed in place: a load builds a new document aside
// and makes it the current one, a reader takes the current one (Snapshot)
// and keeps reading the one it took for as long as it holds it, and a load
// never waits for a reader.
#include "estimate/masters/SharedTable.h"

#include <filesystem>
#include <memory>

class KojiEstim;

class ItemMasterHolder {
public:
    // An empty item master that becomes the process-wide one.
    ItemMasterHolder();
    ~ItemMasterHolder();
    ItemMasterHolder(const ItemMasterHolder&) = delete;
    ItemMasterHolder& operator=(const ItemMasterHolder&) = delete;

    // The current item master, kept alive for as long as the caller holds
    // it.
    std::shared_ptr<const KojiEstim> Snapshot() const { return document_.Snapshot(); }

    // Reads the file into a new document and makes it the current one; a
    // file that cannot be loaded leaves an empty one. 1 when it was loaded.
    // A file read only in part is loaded as far as it was read, after a
    // warning that names the item-master file.
    int Load(const std::filesystem::path& path);
    // Makes an empty document the current one.
    void Clear();

    // The process-wide item master, or null before it is made.
    static ItemMasterHolder* Instance();

private:
    SharedTable<KojiEstim> document_;
};
