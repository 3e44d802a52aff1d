/*
 * Builds the Dorna work-type search list and gives each thread its own list, refilled from the
 * master on every request.
 */
#include "screen/masters/DnKoshuIndexI.h"

#include "common/text/SjisLiteral.h"

DnKoshuIndexI::DnKoshuIndexI(int capacity)
    : CodedMasterIndexI(capacity, DNKOSHU::kListBoxWidth, "該当するDorna工種がありません."_sj, "Dorna工種の検索"_sj)
{
}

DnKoshuIndexI& DnKoshuSearchList()
{
    thread_local DnKoshuIndexI list;
    list.TakeCurrent();
    return list;
}
