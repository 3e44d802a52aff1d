#pragma once
// A document with a recording message line, a fresh in-memory clipboard and
// small helpers that build row trees, for the tests of the operations on
// parts of the tree.
#include "common/clipboard/ClipboardStream.h"
#include "estimate/document/KojiEstim.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "common/io/MemoryStream.h"
#include "platform/Clipboard.h"
#include "platform/MemoryClipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace sorvi::estimate::test {

class RowTreeTest : public EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        sorvi::platform::SetClipboard(&clipboard);
        sorvi::clip::ResetFormatTable();
        doc.Clear();
        doc.BuildChildOrder(-1, 1);
    }
    void TearDown() override
    {
        sorvi::platform::SetClipboard(nullptr);
        sorvi::clip::ResetFormatTable();
        EstimateTest::TearDown();
    }

    std::vector<int> View() const { return std::vector<int>(doc.Items, doc.Items + doc.Used); }

    // A live row under the parent (its child count kept up to date).
    int Add(int parent, int sequence, RowKind kind = RowItem, const char* name = "")
    {
        const int level = parent < 0 ? 0 : doc.Row(parent)->level + 1;
        const int id = doc.NewRow(level, parent, kind, sequence);
        EXPECT_GE(id, 0);
        doc.Row(id)->name.SetCut(name);
        if (parent >= 0)
            ++doc.Row(parent)->childCount;
        return id;
    }
    // A priced leaf: quantity and standard unit price in whole units, all
    // three sets alike.
    int Priced(int parent, int sequence, long long quantity, long long unitPrice, RowKind kind = RowItem)
    {
        const int id = Add(parent, sequence, kind);
        KojiEstim_Tag* row = doc.Row(id);
        row->budgetQuantity = row->standardQuantity = row->submittedQuantity = fixed::FromUnits(quantity);
        row->budgetUnitPrice = row->standardUnitPrice = row->submittedUnitPrice = fixed::FromUnits(unitPrice);
        row->budgetAmount = row->standardAmount = row->submittedAmount = fixed::FromUnits(quantity * unitPrice);
        return id;
    }
    // Frees a row as the editor's delete does.
    void Free(int id)
    {
        KojiEstim_Tag* row = doc.Row(id);
        if (row->parentId >= 0)
            --doc.Row(row->parentId)->childCount;
        row->inUse = 0;
        doc.NoteRowEdit();
    }

    // Live rows whose parent is missing or free: rows lost from the tree.
    std::vector<int> Orphans() const
    {
        std::vector<int> lost;
        for (int id = 0; id < doc.RowCount(); ++id) {
            const KojiEstim_Tag* row = doc.Row(id);
            if (!row->inUse || row->parentId == -1)
                continue;
            if (row->parentId < 0 || row->parentId >= doc.RowCount() || !doc.Row(row->parentId)->inUse)
                lost.push_back(id);
        }
        return lost;
    }
    // Live children of a row in sibling order.
    std::vector<int> Children(int parent) const
    {
        std::vector<int> ids;
        for (int id = 0; id < doc.RowCount(); ++id)
            if (doc.Row(id)->inUse && doc.Row(id)->parentId == parent)
                ids.push_back(id);
        std::stable_sort(ids.begin(), ids.end(),
                         [this](int a, int b) { return doc.Row(a)->sequence < doc.Row(b)->sequence; });
        return ids;
    }

    // An item-name record (a parent code and its name) in the document's table.
    void AddItemParent(const char* code, const char* name)
    {
        ItemParent_Tag record;
        std::strcpy(record.code, code);
        std::strcpy(record.name, name);
        ASSERT_EQ(doc.itemParents.Add(record), 1);
    }

    // The clipboard's bytes of a format of the table; empty when none.
    static std::string ClipboardBytes(int format)
    {
        sorvi::io::MemoryStream stream;
        if (!ClipboardGetStream(stream, format))
            return std::string();
        return std::string(stream.View());
    }
    // Another program's copy on the clipboard: text and a format of its own.
    // The identifier of that format.
    sorvi::platform::Clipboard::FormatId PutOtherProgramsCopy()
    {
        const auto html = clipboard.RegisterFormat("text/html");
        EXPECT_TRUE(clipboard.Open());
        EXPECT_TRUE(clipboard.SetData(sorvi::platform::Clipboard::kTextFormat, "other"));
        EXPECT_TRUE(clipboard.SetData(html, "<b>other</b>"));
        clipboard.Close();
        return html;
    }
    bool ClipboardHolds(sorvi::platform::Clipboard::FormatId format)
    {
        EXPECT_TRUE(clipboard.Open());
        const bool held = clipboard.HasFormat(format);
        clipboard.Close();
        return held;
    }
    static void PutText(const std::string& text)
    {
        sorvi::io::MemoryStream stream;
        stream.Write(text);
        stream.Write("", 1);
        ASSERT_TRUE(ClipboardPutStream(stream, sorvi::clip::kTextFormat));
    }

    sorvi::platform::MemoryClipboard clipboard;
    RecordingMessageLine line;
    KojiEstim doc{&line};
};

} // namespace sorvi::estimate::test
