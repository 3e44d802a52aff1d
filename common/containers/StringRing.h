#pragma once
// A ring of equal text slots carved from one block, handed out in turn and
// cleared on each hand-out. A slot's text stays valid until every other slot
// has been handed out once, so one expression can use several results
// without copying them.
#include "common/containers/List.h"

class STRING_RIGNGBUFF {
public:
    char* Block = nullptr; // count x size bytes, owned
    int NextSlot = 0;      // slot that Next hands out next
    int SlotSize = 0;      // bytes per slot, terminating zero included
    List<char*> Slots;     // slot addresses in block order; Count = slots

    STRING_RIGNGBUFF() = default;
    ~STRING_RIGNGBUFF();
    STRING_RIGNGBUFF(const STRING_RIGNGBUFF&) = delete;
    STRING_RIGNGBUFF& operator=(const STRING_RIGNGBUFF&) = delete;

    // Carves count slots of size bytes from one block (a ring initialised
    // before is released first). False, with the ring left empty, when
    // memory runs out or the arguments are not positive.
    bool Init(int count, int size);

    // The next slot in turn, all SlotSize bytes zeroed; after the last slot
    // the first comes again. Null for a ring without slots.
    char* Next();

private:
    void Release();
};

namespace sorvi::containers {

inline constexpr int TempRingSlotCount = 16;
inline constexpr int TempRingSlotSize = 512;

// The two rings of the temporary-string functions: one for copies of texts,
// one for scratch buffers (number texts, time stamps). Each thread has its
// own pair, initialised on its first request with 16 slots of 512 bytes.
STRING_RIGNGBUFF& TempCopyRing();
STRING_RIGNGBUFF& TempScratchRing();

} // namespace sorvi::containers
