#pragma once
// The font files this process has mapped (FreeType maps each font file it
// opens), with how many times each is mapped, from the system's map of the
// process's memory; empty when the map cannot be read.
#include <QByteArray>
#include <QFile>

#include <map>
#include <string>

namespace sorvi::test {

inline std::map<std::string, int> MappedFontFiles()
{
    std::map<std::string, int> mapped;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return mapped;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf('/');
        if (at < 0)
            continue;
        const QByteArray path = line.mid(at);
        if (path.endsWith(".ttf") || path.endsWith(".otf") || path.endsWith(".ttc"))
            ++mapped[path.toStdString()];
    }
    return mapped;
}

} // namespace sorvi::test
