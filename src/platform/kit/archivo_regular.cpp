#include "platform/kit/archivo_regular.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

bool AbrirArchivoRegular(QFile& archivo, const QString& ruta) {
    if (archivo.isOpen()) archivo.close();
    if (ruta.isEmpty()) return false;
    const QByteArray nativa = QFile::encodeName(ruta);
    struct stat info {};
    if (::stat(nativa.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // Opened without waiting and looked at again: the name may have been
    // given to something else since.
    const int fd = ::open(nativa.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !archivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

}  // namespace kit
