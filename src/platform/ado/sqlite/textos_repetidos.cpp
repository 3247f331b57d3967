#include "platform/ado/sqlite/textos_repetidos.h"

#include <QHash>

#include <cstring>

namespace ado::sqlite {

namespace {
// Rows read before a column is judged, and the share of them that must have
// repeated an earlier text for it to go on looking.
constexpr int kMuestra = 256;
constexpr int kCuartosRepetidos = 1;
}  // namespace

QString TextosRepetidos::Texto(const char* utf8, qsizetype bytes) {
    const QByteArrayView b(utf8, bytes);
    if (!activo_ || !utf8 || bytes > kLargoMaximo) return QString::fromUtf8(b);
    Hueco& hueco = huecos_[qHash(b) & (kHuecos - 1)];
    ++leidos_;
    if (!hueco.texto.isNull() && hueco.largo == bytes && std::memcmp(hueco.bytes, utf8, size_t(bytes)) == 0) {
        ++repetidos_;
        return hueco.texto;
    }
    QString texto = QString::fromUtf8(b);
    if (leidos_ == kMuestra && repetidos_ * 4 < kMuestra * kCuartosRepetidos) {
        activo_ = false;
        huecos_ = {};
        return texto;
    }
    hueco.texto = texto;
    hueco.largo = bytes;
    std::memcpy(hueco.bytes, utf8, size_t(bytes));
    return texto;
}

}  // namespace ado::sqlite
