// The memory this process holds, for tests and benchmarks that watch it grow.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

// Resident memory of this process in kB, from /proc/self/status; -1 when it cannot be read.
inline long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}
