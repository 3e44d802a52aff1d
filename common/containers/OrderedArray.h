#pragma once
// Records kept in key order as they arrive: the records live in an owned
// paged pool and the order is an index list of their ids, kept sorted by a
// binary search on every insertion. A key equal to a stored record is merged
// into it by the merge callback, or stored beside it when there is none.
#include "common/containers/IndexIterator.h"
#include "common/containers/MArray.h"

#include <functional>
#include <memory>
#include <utility>

template <class T>
class TOrderdArray : public TIndexIterator {
public:
    // compare(key, record): negative, 0 or positive as key sorts before,
    // with or after the record.
    using CompareFunction = std::function<int(const T* key, const T* record)>;
    // merge(record, key): folds key into the equal stored record.
    using MergeFunction = std::function<int(T* record, const T* key)>;

    std::unique_ptr<MArray<T>> Pool; // the records; list ids index it
    CompareFunction Compare;         // may be empty: every key is appended
    MergeFunction Merge;             // may be empty: equal keys are stored beside
    int InsertPos = 0;               // list position the last search found for its key

    TOrderdArray(CompareFunction compare, MergeFunction merge)
        : TIndexIterator(256), Pool(std::make_unique<MArray<T>>()), Compare(std::move(compare)), Merge(std::move(merge))
    {
    }
    virtual ~TOrderdArray() = default;
    TOrderdArray(const TOrderdArray&) = delete;
    TOrderdArray& operator=(const TOrderdArray&) = delete;

    // The record at list position pos.
    T* RecordAt(int pos) const { return Pool->Item(Items[pos]); }

    // List position of a record equal to key, or -1. Sets InsertPos to the
    // position where key belongs (right after an equal record found).
    int Search(const T* key)
    {
        if (!Compare || Used == 0) {
            InsertPos = Used;
            return -1;
        }
        // Keys that arrive in order go after the last record: one comparison
        // instead of a search, with the position the search would find.
        if (Compare(key, RecordAt(Used - 1)) > 0) {
            InsertPos = Used;
            return -1;
        }
        int lo = 0;
        int hi = Used - 1;
        int mid = 0;
        int rc = 0;
        while (lo <= hi) {
            mid = (lo + hi) / 2;
            rc = Compare(key, RecordAt(mid));
            if (rc == 0) {
                InsertPos = mid + 1;
                return mid;
            }
            if (rc < 0)
                hi = mid - 1;
            else
                lo = mid + 1;
        }
        InsertPos = rc > 0 ? mid + 1 : mid;
        return -1;
    }

    // Merges key into an equal record when there is one and a merge callback
    // (the result is that record's position), or stores a copy of key as a
    // new record at its place in the order (the result is its position).
    // -1 when no record can be allocated, or when the new record cannot be
    // listed because the list cannot grow.
    int Insert(const T* key)
    {
        return Store(key, [key](T& record) { record = *key; });
    }

    // The same for records that own what they hold (std::unique_ptr): key is
    // moved into a new record, and is left as it was when it was merged or
    // no record could be allocated. A record that could not be listed stays
    // in the pool.
    int Insert(T&& key)
    {
        return Store(&key, [&key](T& record) { record = std::move(key); });
    }

private:
    template <class Put>
    int Store(const T* key, Put&& put)
    {
        const int found = Search(key);
        if (found >= 0 && Merge) {
            Merge(RecordAt(found), key);
            return found;
        }
        const int id = Pool->New();
        if (id < 0)
            return -1;
        put(*Pool->Item(id));
        ++ElementCount;
        if (!InsertAt(InsertPos, id))
            return -1;
        return InsertPos;
    }
};
