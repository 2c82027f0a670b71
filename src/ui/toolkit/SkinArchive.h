#pragma once
// Reads a password-protected zip archive held in memory (the skin package). Entries are
// decrypted and inflated by libzip on each read; nothing is ever written to disk.
//
// Thread-safety: all members may be called from any thread (one lock around libzip).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>
#include <string>

struct zip;

namespace norvane::ui {

class SkinArchive {
public:
    // Entries larger than this are refused rather than allocated.
    static constexpr qint64 kMaxEntrySize = 64 * 1024 * 1024;

    SkinArchive() = default;
    ~SkinArchive();
    SkinArchive(const SkinArchive&) = delete;
    SkinArchive& operator=(const SkinArchive&) = delete;

    // Opens the archive in `data` (not copied: the bytes must outlive this object) with the
    // password for its encrypted entries. A wrong password shows only when an entry is read.
    bool open(const void* data, size_t size, const std::string& password,
              std::string* error = nullptr);
    void close();
    bool isOpen() const;

    // The contents of one entry. Paths use '/' ('\\' is accepted too); nothing when the entry
    // is missing, the password is wrong or the data is damaged.
    std::optional<QByteArray> read(const QString& path, std::string* error = nullptr) const;
    QStringList entries() const;

private:
    mutable std::mutex mMutex;  // guards mZip
    zip* mZip = nullptr;
};

// "xml\\res.xml" and "./xml/res.xml" name the entry "xml/res.xml".
QString NormalizeEntryPath(const QString& path);

}  // namespace norvane::ui
