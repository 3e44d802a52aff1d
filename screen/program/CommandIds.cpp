/*
 * Builds the table of command ids from the SORVI_COMMAND_IDS list at compile time, rejects a
 * duplicate id there, and looks ids up by a linear scan in list order.
 */
#include "screen/program/CommandIds.h"

#include <array>

namespace sorvi::commands {

namespace {

#define SORVI_COMMAND_ID_DEF(name, id, sender) CommandIdDef{cmd::name, #name, CommandSender::sender},
constexpr std::array kCommandIds = {SORVI_COMMAND_IDS(SORVI_COMMAND_ID_DEF)};
#undef SORVI_COMMAND_ID_DEF

constexpr bool EachIdOnce()
{
    for (std::size_t i = 0; i < kCommandIds.size(); ++i)
        for (std::size_t j = i + 1; j < kCommandIds.size(); ++j)
            if (kCommandIds[i].id == kCommandIds[j].id)
                return false;
    return true;
}
// The build fails when two names share one id, so the first match in FindCommandId is the only
// one.
static_assert(EachIdOnce(), "two names for one command id");

} // namespace

std::span<const CommandIdDef> CommandIdTable()
{
    return kCommandIds;
}

const CommandIdDef* FindCommandId(int id)
{
    for (const CommandIdDef& def : kCommandIds)
        if (def.id == id)
            return &def;
    return nullptr;
}

} // namespace sorvi::commands
