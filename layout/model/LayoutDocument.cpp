#include "layout/model/LayoutDocument.h"

#include "common/text/SjisLiteral.h"

#include <system_error>

LayoutDefaults::LayoutDefaults() : fontName("ＭＳ 明朝"_sj)
{
}

EstimFormData* LayoutDocument::Object(int id)
{
    if (id < 0 || id >= objects.Count)
        return nullptr;
    return objects.Item(id);
}

const EstimFormData* LayoutDocument::Object(int id) const
{
    if (id < 0 || id >= objects.Count)
        return nullptr;
    return objects.Item(id);
}

int LayoutDocument::NewObject()
{
    const int id = objects.New();
    if (id < 0)
        return -1;
    EstimFormData& object = *objects.Item(id);
    object.Clear();
    object.live = 1;
    object.page = currentPage;
    object.zOrder = TakeFrontOrder();
    return id;
}

void LayoutDocument::ClearLayout()
{
    selected = -1;
    modified = false;
    for (int id = 0; id < objects.Count; ++id)
        objects.Item(id)->Release();
    objects.Clear();
    header.Init();
}

bool LayoutDocument::LoadLayoutFile(const std::filesystem::path& path)
{
    ClearLayout();
    const LayoutReadResult result = ReadLayoutFile(path, header, objects);
    if (!result.ok) {
        // Nothing of a file that is not a layout stays in the document.
        ClearLayout();
        readWholeFile_ = false;
        return false;
    }
    readWholeFile_ = result.complete;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        full = std::filesystem::absolute(path, ec);
    fileName = ec ? path : full;
    modified = false;
    if (frontCounter < result.objectCount)
        frontCounter = result.objectCount;
    currentPage = 0;
    return true;
}

bool LayoutDocument::SaveLayoutFile(const std::filesystem::path& path)
{
    if (!WriteLayoutFile(path, header, objects))
        return false;
    modified = false;
    return true;
}
