/*
 * Keeps the process-wide item master as an immutable document: the constructor registers the
 * instance, Load and Clear build a new document and swap it in, and readers keep whichever one
 * they took.
 */
#include "estimate/masters/ItemMasterHolder.h"

#include "estimate/document/KojiEstim.h"

#include <atomic>

namespace {

std::atomic<ItemMasterHolder*> g_itemMaster{nullptr};

std::shared_ptr<const KojiEstim> EmptyDocument()
{
    auto document = std::make_shared<KojiEstim>();
    document->Clear();
    return document;
}

} // namespace

ItemMasterHolder::ItemMasterHolder() : document_(EmptyDocument())
{
    g_itemMaster.store(this);
}

ItemMasterHolder::~ItemMasterHolder()
{
    ItemMasterHolder* self = this;
    // Clears the global only while it still names this holder.
    g_itemMaster.compare_exchange_strong(self, nullptr);
}

ItemMasterHolder* ItemMasterHolder::Instance()
{
    return g_itemMaster.load();
}

int ItemMasterHolder::Load(const std::filesystem::path& path)
{
    auto document = std::make_shared<KojiEstim>();
    // An empty path loads nothing and counts as a failure, so 0 is returned and an empty document
    // is published.
    const int loaded = path.empty() ? 0 : document->Load(path, KojiEstim::LoadedFile::ItemMaster);
    if (loaded == 0)
        document->Clear();
    document_.Replace(std::move(document));
    return loaded;
}

void ItemMasterHolder::Clear()
{
    document_.Replace(EmptyDocument());
}
