#pragma once
// The process-wide pool of per-row labour-rate amount blocks.
//
// Every row carries one fixed-point amount per labour-rate column; the column
// count is fixed for the run, so the amounts live in blocks of a paged pool
// (one block per row, column count x 8 bytes) shared by the rows of every
// document. A block never moves, so the address a row keeps stays valid
// while the block is taken. Released blocks are handed out again in release
// order before the pool grows.
//
// Rows are made and destroyed on document threads and the user-interface
// thread alike: Take and Release are serialised by one mutex.
#include "common/containers/IndexIterator.h"
#include "common/containers/UntypedPool.h"

#include <atomic>
#include <memory>
#include <mutex>

struct KojiEstim_Tag;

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
