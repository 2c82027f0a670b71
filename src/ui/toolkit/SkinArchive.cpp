/*
 * Wraps libzip to read the entries of a zip archive held in memory. open builds an archive over
 * the caller's bytes and sets a default password. read finds an entry by its normalised name,
 * checks its size against a limit, inflates it into a QByteArray and reports read and checksum
 * failures. One mutex serialises every use of the libzip handle.
 */
#include "ui/toolkit/SkinArchive.h"

#include <zip.h>

namespace norvane::ui {
namespace {

// Turns an error code, such as the one zip_fclose returns, into libzip's message.
std::string zipErrorText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

}  // namespace

// Example: ".\\xml\\res.xml" becomes "./xml/res.xml" and then "xml/res.xml".
QString NormalizeEntryPath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.startsWith(QLatin1String("./"))) p.remove(0, 2);
    while (p.startsWith(QLatin1Char('/'))) p.remove(0, 1);
    return p;
}

SkinArchive::~SkinArchive() {
    close();
}

bool SkinArchive::open(const void* data, size_t size, const std::string& password,
                       std::string* error) {
    close();
    zip_error_t err;
    zip_error_init(&err);
    // The last argument 0 tells libzip not to free the bytes, so the caller keeps ownership of
    // them.
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &err);
    if (!source) {
        if (error) *error = zip_error_strerror(&err);
        zip_error_fini(&err);
        return false;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!archive) {
        if (error) *error = zip_error_strerror(&err);
        zip_error_fini(&err);
        zip_source_free(source);  // still ours when the open failed
        return false;
    }
    zip_error_fini(&err);
    if (zip_set_default_password(archive, password.c_str()) != 0) {
        if (error) *error = zip_strerror(archive);
        zip_discard(archive);
        return false;
    }
    // The archive is built without the lock; only publishing the handle needs it.
    std::lock_guard lock(mMutex);
    mZip = archive;
    return true;
}

void SkinArchive::close() {
    std::lock_guard lock(mMutex);
    if (mZip) zip_discard(mZip);  // read-only: nothing to write back
    mZip = nullptr;
}

bool SkinArchive::isOpen() const {
    std::lock_guard lock(mMutex);
    return mZip != nullptr;
}

std::optional<QByteArray> SkinArchive::read(const QString& path, std::string* error) const {
    auto fail = [error](std::string message) -> std::optional<QByteArray> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    // The lock is held for the whole read, since the file handle and zip_strerror both use the
    // shared archive.
    std::lock_guard lock(mMutex);
    if (!mZip) return fail("no archive is open");
    const QByteArray name = NormalizeEntryPath(path).toUtf8();
    const zip_int64_t index = zip_name_locate(mZip, name.constData(), ZIP_FL_ENC_UTF_8);
    if (index < 0) return fail("no entry " + name.toStdString());
    zip_stat_t st;
    if (zip_stat_index(mZip, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE))
        return fail(zip_strerror(mZip));
    // The size is checked before the buffer is allocated, so a size field over 64 MiB never
    // reaches the allocation.
    if (st.size > static_cast<zip_uint64_t>(kMaxEntrySize)) return fail("entry too large");

    zip_file_t* file = zip_fopen_index(mZip, static_cast<zip_uint64_t>(index), 0);
    if (!file) return fail(name.toStdString() + ": " + zip_strerror(mZip));
    QByteArray out(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    zip_int64_t total = 0;
    // zip_fread may return fewer bytes than asked; a return of 0 or less ends the loop with the
    // data short.
    while (total < static_cast<zip_int64_t>(st.size)) {
        const zip_int64_t n =
            zip_fread(file, out.data() + total, st.size - static_cast<zip_uint64_t>(total));
        if (n <= 0) break;
        total += n;
    }
    std::string readError;
    // The message is taken before zip_fclose, which frees the file it comes from; a short read is
    // reported ahead of a close error.
    if (total != static_cast<zip_int64_t>(st.size)) readError = zip_file_strerror(file);
    // Closing checks the CRC (and the authentication code of AES entries).
    const int closeCode = zip_fclose(file);
    if (!readError.empty()) return fail(name.toStdString() + ": " + readError);
    if (closeCode != 0) return fail(name.toStdString() + ": " + zipErrorText(closeCode));
    return out;
}

QStringList SkinArchive::entries() const {
    std::lock_guard lock(mMutex);
    QStringList names;
    if (!mZip) return names;
    const zip_int64_t n = zip_get_num_entries(mZip, 0);
    // Entries without a name are skipped; the list follows the archive's order.
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* name = zip_get_name(mZip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS))
            names << QString::fromUtf8(name);
    return names;
}

}  // namespace norvane::ui
