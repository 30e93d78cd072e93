// Files a test writes for the program under test and reads back: documents, configurations, scripts
// and deliberately damaged files.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Writes bytes to the file at path, replacing what it held and making its folders first. False when the
// file could not be opened or not all was written.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Writes text as UTF-8, as writeFile does.
inline bool writeText(const QString& path, const QString& text) {
    return writeFile(path, text.toUtf8());
}

// The file's content as UTF-8 text; empty when it cannot be read.
inline QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
