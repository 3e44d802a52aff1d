#pragma once
// The drag-and-drop side of a fake folder tree: nodes added by the tests,
// drawn one a line of fixed height from the first visible node on, only
// those whose parents are all expanded; a client area of a chosen size; the
// drop mark and every scroll noted.
#include "explorer/core/FolderTree.h"
#include "platform/Clock.h"

#include <chrono>

#include <algorithm>
#include <map>
#include <vector>

namespace sorvi::explorer::test {

class FakeFolderRows : public FolderTree {
public:
    static constexpr int kRowHeight = 20;

    int width = 200;
    int height = 200;
    int scrolls = 0;

    // A node under a parent (none: a top node), after its siblings so far.
    void AddNode(const FolderNode& node, const FolderNode& parent = {}, bool expanded = false)
    {
        nodes_.push_back(node);
        parent_[node] = parent;
        expanded_[node] = expanded;
    }
    void SetFirstVisibleQuietly(const FolderNode& node) { first_ = node; }

    int ClientWidth() const override { return width; }
    int ClientHeight() const override { return height; }
    FolderNode NodeAt(int x, int y) const override
    {
        if (x < 0 || y < 0 || x > width || y > height)
            return {};
        const std::vector<FolderNode> shown = Shown();
        const auto start = std::find(shown.begin(), shown.end(), first_);
        const std::size_t line = static_cast<std::size_t>(y / kRowHeight);
        if (start == shown.end() || line >= static_cast<std::size_t>(shown.end() - start))
            return {};
        return *(start + static_cast<std::ptrdiff_t>(line));
    }
    void SetDropHighlight(const FolderNode& node) override { highlight_ = node; }
    FolderNode DropHighlight() const override { return highlight_; }
    bool HasChildren(const FolderNode& node) const override { return !Children(node).empty(); }
    bool IsExpanded(const FolderNode& node) const override
    {
        const auto it = expanded_.find(node);
        return it != expanded_.end() && it->second;
    }
    void ExpandOneLevel(const FolderNode& node) override { expanded_[node] = true; }
    FolderNode FirstVisible() const override { return first_; }
    void SetFirstVisible(const FolderNode& node) override
    {
        first_ = node;
        ++scrolls;
    }
    FolderNode NextVisible(const FolderNode& node) const override
    {
        const std::vector<FolderNode> shown = Shown();
        const auto it = std::find(shown.begin(), shown.end(), node);
        return it == shown.end() || it + 1 == shown.end() ? FolderNode() : *(it + 1);
    }
    FolderNode PreviousSibling(const FolderNode& node) const override
    {
        const auto parent = parent_.find(node);
        if (parent == parent_.end())
            return {};
        const std::vector<FolderNode> siblings = Children(parent->second);
        const auto it = std::find(siblings.begin(), siblings.end(), node);
        return it == siblings.begin() ? FolderNode() : *(it - 1);
    }
    FolderNode Parent(const FolderNode& node) const override
    {
        const auto it = parent_.find(node);
        return it == parent_.end() ? FolderNode() : it->second;
    }
    FolderNode LastChild(const FolderNode& node) const override
    {
        const std::vector<FolderNode> children = Children(node);
        return children.empty() ? FolderNode() : children.back();
    }

private:
    std::vector<FolderNode> Children(const FolderNode& node) const
    {
        std::vector<FolderNode> children;
        for (const FolderNode& n : nodes_)
            if (parent_.at(n) == node)
                children.push_back(n);
        return children;
    }
    // The nodes in drawing order, those under collapsed ones left out.
    std::vector<FolderNode> Shown() const
    {
        std::vector<FolderNode> shown;
        AddShown(FolderNode(), shown);
        return shown;
    }
    void AddShown(const FolderNode& parent, std::vector<FolderNode>& shown) const
    {
        for (const FolderNode& child : Children(parent)) {
            shown.push_back(child);
            if (IsExpanded(child))
                AddShown(child, shown);
        }
    }

    std::vector<FolderNode> nodes_;
    std::map<FolderNode, FolderNode> parent_;
    std::map<FolderNode, bool> expanded_;
    FolderNode first_;
    FolderNode highlight_;
};

// A clock the tests move by hand.
class ManualClock final : public sorvi::platform::Clock {
public:
    std::chrono::milliseconds Now() const override { return now; }
    std::chrono::milliseconds now{100000};
};

} // namespace sorvi::explorer::test
