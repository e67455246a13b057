/*
 * Writes the program's files as Windows-1252 text with CR LF line ends, through textModeBytes.
 * appendText opens in append mode and creates the file when missing. replaceFile writes a
 * QSaveFile temporary and commits it over the old file.
 */
#include "formats/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "formats/Windows1252.h"

namespace zaq {

QByteArray textModeBytes(const QString& text) {
    const QByteArray raw = encodeWindows1252(text);
    QByteArray bytes;
    // Each "\n" gains a "\r", so one extra byte is reserved per line end: "a\nb" becomes "a\r\nb",
    // 4 bytes.
    bytes.reserve(raw.size() + raw.count('\n'));
    for (const char c : raw) {
        if (c == '\n') {
            bytes += '\r';
        }
        bytes += c;
    }
    return bytes;
}

bool fileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

bool appendText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    const QByteArray bytes = textModeBytes(text);
    // A short write returns false, but the bytes already appended stay in the file.
    return file.write(bytes) == bytes.size();
}

bool appendLine(const QString& path, const QString& line) {
    return appendText(path, line + u'\n');
}

bool createWithHeader(const QString& path, const QString& header) {
    // An existing file, even an empty one, is left untouched and gives false.
    if (fileExists(path)) {
        return false;
    }
    return appendText(path, header);
}

bool replaceFile(const QString& path, const QByteArray& bytes,
                 QFileDevice::Permissions permissions) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The temporary file gets the final permissions before it takes the file's name.
    if (!file.setPermissions(permissions) || file.write(bytes) != bytes.size()) {
        // Discards the temporary, so the old file stays as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool replaceTextFile(const QString& path, const QString& text) {
    return replaceFile(path, textModeBytes(text));
}

}  // namespace zaq
