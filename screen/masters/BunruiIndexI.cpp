/*
 * Builds the vendor search list and gives each thread its own list, refilled on every request.
 */
#include "screen/masters/BunruiIndexI.h"

#include "common/text/SjisLiteral.h"

BunruiIndexI::BunruiIndexI(int capacity)
    : CodedMasterIndexI(capacity, kBoxWidth, "該当する業者がありません."_sj, "業者の検索"_sj)
{
}

BunruiIndexI& BunruiSearchList()
{
    thread_local BunruiIndexI list;
    list.TakeCurrent();
    return list;
}
