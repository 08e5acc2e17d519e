#pragma once
// File names travel from the dialogs as QString; the core takes and gives std::filesystem paths.

#include <QDir>
#include <QFile>
#include <QString>

#include <filesystem>

inline std::filesystem::path ToPath(const QString& fileName) {
#ifdef _WIN32
    return std::filesystem::path(fileName.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
#endif
}

// A path from the core as the user reads it, with the system's separators.
inline QString FromPath(const std::filesystem::path& path) {
#ifdef _WIN32
    return QDir::toNativeSeparators(QString::fromStdWString(path.wstring()));
#else
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(path.string())));
#endif
}

inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
