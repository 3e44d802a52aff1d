#pragma once
// The process-wide pool of per-row labour-rate amount blocks.
//
// A row has one fixed-point amount per labour-rate column; the column count
// is fixed for the run, so the amounts live in blocks of a paged pool
// (column count x 8 bytes a block) shared by the rows of every document.
// Most rows of an estimate hold no labour-rate amount at all: a row takes a
// block only once a non-zero amount is written into it (or an edit of an
// amount begins), and a row without one reads as all zeros. A block never
// moves, so the address a row keeps stays valid while the block is taken.
// Released blocks are handed out again in release order before the pool
// grows.
//
// Rows are made and destroyed on document threads and the user-interface
// thread alike: Take and Release are serialised by one mutex.
#include "common/containers/IndexIterator.h"
#include "common/containers/UntypedPool.h"

#include <atomic>
#include <memory>
#include <mutex>

struct KojiEstim_Tag;

// Labour-rate columns a block holds at most.
inline constexpr int kMaxLabourColumns = 100;

class BugakariArray {
public:
    BugakariArray();
    ~BugakariArray();
    BugakariArray(const BugakariArray&) = delete;
    BugakariArray& operator=(const BugakariArray&) = delete;

    // Gives the row a block with every amount 0: a released one (the oldest
    // release first) or a new one. The pool is created on the first take
    // with the labour-rate column count then in force. 0, with the row
    // unchanged, when memory runs out; else 1.
    int Take(KojiEstim_Tag& row);

    // Fixes the column count now, creating the pool without a block, unless
    // it is fixed already: every row of the run then agrees on it, whether
    // or not the row ever takes a block.
    void FixColumnCount();

    // Makes the blocks for `rows` more rows than the released ones waiting
    // for reuse can serve, without handing any out: a document that makes
    // many rows at once gets their blocks side by side (UntypedPool::MakeRoom).
    void Reserve(int rows);

    // Takes the row's block back (recorded for reuse unless the program is
    // closing) and leaves the row without one. Nothing for a row without a
    // block. Always 1.
    int Release(KojiEstim_Tag& row);

    // Columns per block: fixed when the pool is created; until then the
    // current labour-rate column count.
    int ColumnCount() const;
    // Blocks handed out by the pool so far (taken or released).
    int BlockCount() const;
    // Released blocks waiting for reuse.
    int FreeCount() const;

    // The one instance of the process.
    static BugakariArray& Global();

private:
    // Creates the block pool on first use; false when memory runs out.
    bool MakePoolLocked();

    mutable std::mutex mutex_;
    std::unique_ptr<UntypedPool> pool_;
    // Set once, with the pool; read without the lock, since every row asks
    // for it whenever it reads or writes its amounts.
    std::atomic<int> columns_{0};
    // Released ids in release order: the slots freeHead_ .. Used - 1 of the
    // list are waiting; taking one only moves freeHead_ on.
    TIndexIterator freeList_;
    int freeHead_ = 0;
};
