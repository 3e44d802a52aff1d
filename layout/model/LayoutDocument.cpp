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
    readWholeFile_ = true;
}

bool LayoutDocument::LoadLayoutFile(const std::filesystem::path& path)
{
    // The file is read beside the layout and takes its place only when it
    // is a layout: a file that is not one leaves the layout, its name and
    // its modified flag as they were, so that the next save cannot write an
    // empty layout over the former file.
    LayoutHeader incomingHeader;
    incomingHeader.Init();
    LayoutObjectStore incoming;
    const LayoutReadResult result = ReadLayoutFile(path, incomingHeader, incoming);
    if (!result.ok) {
        for (int id = 0; id < incoming.Count; ++id)
            incoming.Item(id)->Release();
        return false;
    }
    ClearLayout();
    header = incomingHeader;
    for (int id = 0; id < incoming.Count; ++id) {
        if (objects.New() < 0)
            break;
        EstimFormData& from = *incoming.Item(id);
        *objects.Item(id) = from;
        from.Release();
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
    readWholeFile_ = true;
    return true;
}
