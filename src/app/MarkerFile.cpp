/*
 * Tests a marker with stat; any failure of stat counts as the file being absent.
 */
#include "app/MarkerFile.h"

#include <sys/stat.h>

namespace norvane {

bool MarkerFileExists(const char* name) {
    if (!name || !*name) return false;
    struct stat st {};
    return ::stat(name, &st) == 0;
}

}  // namespace norvane
